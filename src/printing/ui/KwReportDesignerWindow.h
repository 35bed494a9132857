#pragma once

#include "printing/KwReportRenderer.h"

#include <QMainWindow>

class KReportDesigner;
class KPropertyEditorView;

// The report designer on one template file: the band designer with its item toolbar,
// the property editor and the save action. The field lists offer the columns of the
// report's rows, its further datasets ("Company.Logo") and its variables. Closing with
// unsaved changes asks whether to save them. The window frees itself when closed.
class TKwReportDesignerWindow : public QMainWindow
{
    Q_OBJECT
public:
    TKwReportDesignerWindow(const QString& fileName, const TKwReportInput& sample, QWidget* parent = nullptr);

    QString fileName() const { return m_fileName; }
    KReportDesigner* designer() const { return m_designer; }
    bool isModified() const;
    // Writes the design into the template file.
    void save();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildActions();
    void preview();

    QString m_fileName;
    TKwReportInput m_sample;
    KReportDesigner* m_designer = nullptr;
    KPropertyEditorView* m_properties = nullptr;
};
