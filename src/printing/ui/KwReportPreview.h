#pragma once

#include "printing/KwReportRenderer.h"

#include <QWidget>

#include <memory>

class KReportView;
class QLabel;
class QAction;
class QKeyEvent;
class QToolButton;

// The print preview of a report: its pages with a toolbar to print (with or without the
// print dialog), to export (PDF, PNG, JPEG, CSV, Excel) and to leaf through the pages.
// Shown inside a window's panel or in a modal dialog (TKwReport decides). Esc or "Tutup"
// closes it.
class TKwReportPreview : public QWidget
{
    Q_OBJECT
public:
    TKwReportPreview(std::unique_ptr<TKwReportRenderer> renderer, QWidget* parent = nullptr);
    ~TKwReportPreview() override;

    int pageCount() const;
    int currentPage() const;
    const TKwReportRenderer& renderer() const { return *m_renderer; }

    // Exports, each from a freshly generated document (or from the rows for CSV/XLSX).
    void exportPdf(const QString& fileName);
    QStringList exportImages(const QString& fileName, const char* format);
    void exportCsv(const QString& fileName);
    void exportXlsx(const QString& fileName);

    // Inside a window: "Tutup" is hidden and Esc goes on to the window, which closes the
    // preview itself (Esc first closes an open preview, then the window).
    void setEmbedded(bool embedded);

    // Prints on the default printer, or after the print dialog when askPrinter is set.
    void print(bool askPrinter);

signals:
    void closeRequested();

protected:
    // Inside the preview Ctrl+P prints (after the print dialog) and Alt+E opens the export menu.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildToolBar();
    void askAndExport(const QString& caption, const QString& filter, const QString& suffix,
                      const std::function<void(const QString&)>& write);
    void updatePageLabel();
    void guarded(const std::function<void()>& action);
    static bool ownKey(QKeyEvent* event);

    std::unique_ptr<TKwReportRenderer> m_renderer;
    std::unique_ptr<TKwReportDocument> m_document;
    KReportView* m_view = nullptr;
    QLabel* m_pageLabel = nullptr;
    QAction* m_closeAction = nullptr;
    QToolButton* m_exportButton = nullptr;
    bool m_embedded = false;
};
