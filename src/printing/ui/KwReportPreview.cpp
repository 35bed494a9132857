/*
 * Shows a rendered report as pages in a KReportView, with a toolbar for printing, exporting and
 * paging. The constructor generates the document once; printing and PDF export reuse those pages.
 * Image export goes back to the renderer, and CSV and XLSX write the input's main rows. User
 * actions run through guarded, so EAbort ends an action silently and EKwError becomes a warning.
 * event and keyPressEvent keep Ctrl+P and Alt+E for the preview even when the surrounding window
 * has the same shortcuts; Esc either emits closeRequested or is left to an embedding window.
 */
#include "printing/ui/KwReportPreview.h"

#include "printing/KwReportExport.h"
#include "printing/ui/KwReportProgressBox.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"
#include "util/MessageService.h"

#include <KReportView>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TKwReportPreview::TKwReportPreview(std::unique_ptr<TKwReportRenderer> renderer, QWidget* parent)
    : QWidget(parent), m_renderer(std::move(renderer))
{
    setObjectName(QStringLiteral("KwReportPreview"));
    // The document is generated once and kept for the preview's lifetime; the view, printing and
    // PDF export all use these same pages.
    m_document = m_renderer->generate();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // buildToolBar adds the bar through layout(), which the QVBoxLayout above has already set, so
    // the bar sits above the view; stretch 1 then gives the view all spare height.
    buildToolBar();
    m_view = new KReportView(this);
    m_view->setDocument(m_document->pages());
    layout->addWidget(m_view, 1);
    m_view->moveToFirstPage();
    // The label can be filled only now that m_view exists; before this point updatePageLabel does
    // nothing.
    updatePageLabel();
    setFocusPolicy(Qt::StrongFocus);
}

TKwReportPreview::~TKwReportPreview()
{
    // The view points at the pages: let it go first.
    delete m_view;
    // With m_view null, currentPage returns 0 and updatePageLabel does nothing for the rest of
    // destruction.
    m_view = nullptr;
}

int TKwReportPreview::pageCount() const
{
    return m_document->pageCount();
}

int TKwReportPreview::currentPage() const
{
    return m_view ? m_view->currentPage() : 0;
}

void TKwReportPreview::buildToolBar()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbPreview"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Ctrl+P: the window around the preview may have its own Ctrl+P (its Pratinjau); inside
    // the preview the key prints (see event()), so the button only names it.
    QAction* printAction =
        bar->addAction(QStringLiteral("Cetak..."), this, [this] { guarded([this] { print(true); }); });
    printAction->setObjectName(QStringLiteral("actCetak"));
    printAction->setToolTip(QStringLiteral("Cetak (Ctrl+P)"));
    QAction* directAction =
        bar->addAction(QStringLiteral("Cetak Langsung"), this, [this] { guarded([this] { print(false); }); });
    directAction->setObjectName(QStringLiteral("actCetakLangsung"));

    auto* exportMenu = new QMenu(this);
    exportMenu->setObjectName(QStringLiteral("mnuExport"));
    // Each export item gives askAndExport a dialog caption, a file filter, the suffix added when
    // none is typed, and the writer to run.
    exportMenu->addAction(QStringLiteral("&PDF..."), this, [this] {
        askAndExport(QStringLiteral("Simpan sebagai PDF"), QStringLiteral("PDF (*.pdf)"),
                     QStringLiteral("pdf"), [this](const QString& f) { exportPdf(f); });
    });
    exportMenu->addAction(QStringLiteral("Gambar P&NG..."), this, [this] {
        askAndExport(QStringLiteral("Simpan sebagai gambar PNG"), QStringLiteral("PNG (*.png)"),
                     QStringLiteral("png"), [this](const QString& f) { exportImages(f, "PNG"); });
    });
    exportMenu->addAction(QStringLiteral("Gambar &JPEG..."), this, [this] {
        askAndExport(QStringLiteral("Simpan sebagai gambar JPEG"), QStringLiteral("JPEG (*.jpg)"),
                     QStringLiteral("jpg"), [this](const QString& f) { exportImages(f, "JPG"); });
    });
    exportMenu->addAction(QStringLiteral("&CSV..."), this, [this] {
        askAndExport(QStringLiteral("Simpan sebagai CSV"), QStringLiteral("CSV (*.csv)"),
                     QStringLiteral("csv"), [this](const QString& f) { exportCsv(f); });
    });
    exportMenu->addAction(QStringLiteral("E&xcel (XLSX)..."), this, [this] {
        askAndExport(QStringLiteral("Simpan sebagai Excel"), QStringLiteral("Excel (*.xlsx)"),
                     QStringLiteral("xlsx"), [this](const QString& f) { exportXlsx(f); });
    });
    auto* exportButton = new QToolButton(bar);
    exportButton->setObjectName(QStringLiteral("btnExport"));
    exportButton->setText(QStringLiteral("Ekspor"));
    exportButton->setMenu(exportMenu);
    exportButton->setPopupMode(QToolButton::InstantPopup);
    exportButton->setToolTip(QStringLiteral("Ekspor ke file (Alt+E)"));
    bar->addWidget(exportButton);
    // Kept so Alt+E in keyPressEvent can pop up the same menu.
    m_exportButton = exportButton;
    bar->addSeparator();

    // Each paging action refreshes the label itself after moving the view.
    bar->addAction(QStringLiteral("|<"), this, [this] {
        m_view->moveToFirstPage();
        updatePageLabel();
    });
    bar->addAction(QStringLiteral("<"), this, [this] {
        m_view->moveToPreviousPage();
        updatePageLabel();
    });
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(QStringLiteral("lblHalaman"));
    bar->addWidget(m_pageLabel);
    bar->addAction(QStringLiteral(">"), this, [this] {
        m_view->moveToNextPage();
        updatePageLabel();
    });
    bar->addAction(QStringLiteral(">|"), this, [this] {
        m_view->moveToLastPage();
        updatePageLabel();
    });
    bar->addSeparator();
    // The owner decides what closing means: in the designer's preview dialog this accepts the
    // dialog.
    m_closeAction = bar->addAction(QStringLiteral("Tutup"), this, [this] { emit closeRequested(); });
    m_closeAction->setObjectName(QStringLiteral("actTutup"));
    static_cast<QVBoxLayout*>(layout())->addWidget(bar);
}

void TKwReportPreview::setEmbedded(bool embedded)
{
    m_embedded = embedded;
    // An embedded preview has no Tutup button; its host window closes it, and Esc is passed up to
    // that window.
    m_closeAction->setVisible(!embedded);
}

void TKwReportPreview::updatePageLabel()
{
    if (m_pageLabel && m_view)
        m_pageLabel->setText(
            QStringLiteral(" Halaman %1 dari %2 ").arg(m_view->currentPage()).arg(pageCount()));
}

// EAbort ends the action with no message, and EKwError shows its message as a warning; exceptions
// of any other type pass through.
void TKwReportPreview::guarded(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EAbort&) {
    } catch (const EKwError& e) {
        ShowWarning(e.message());
    }
}

void TKwReportPreview::askAndExport(const QString& caption, const QString& filter, const QString& suffix,
                                    const std::function<void(const QString&)>& write)
{
    guarded([&] {
        // The report's title is offered as the proposed file name.
        const QString title = m_renderer->reportTemplate().content().firstChildElement("report:title").text();
        QString file = MessageService::instance()->saveFileName(caption, title, filter);
        if (file.isEmpty())
            return;
        // A name typed without a suffix gets the format's suffix: "januari" becomes "januari.pdf",
        // while "januari.txt" is kept as typed.
        if (QFileInfo(file).suffix().isEmpty())
            file += QLatin1Char('.') + suffix;
        write(file);
        // Shown only if the writer returned; a writer that throws ends in guarded's warning
        // instead.
        ShowInfo(QStringLiteral("Laporan telah disimpan di %1").arg(file));
    });
}

void TKwReportPreview::exportPdf(const QString& fileName)
{
    // The pages shown are written as they are: no second layout of a long list.
    TKwReportProgressBox progress(this);
    progress.Attach(m_renderer.get());
    m_renderer->toPdf(*m_document, fileName);
}

QStringList TKwReportPreview::exportImages(const QString& fileName, const char* format)
{
    return m_renderer->toImages(fileName, format);
}

void TKwReportPreview::exportCsv(const QString& fileName)
{
    // CSV and XLSX are written from the renderer input's main table, not from the rendered pages;
    // XLSX also receives the alias.
    KwReportExport::toCsv(*m_renderer->input().main, fileName);
}

void TKwReportPreview::exportXlsx(const QString& fileName)
{
    KwReportExport::toXlsx(*m_renderer->input().main, fileName, m_renderer->input().alias);
}

void TKwReportPreview::print(bool askPrinter)
{
    // This runs inside guarded, so with no printer installed the user gets a warning and nothing
    // is printed.
    if (QPrinterInfo::availablePrinters().isEmpty())
        throw EKwError(QStringLiteral("Tidak ada printer yang terpasang"));
    QPrinter printer(QPrinter::HighResolution);
    if (askPrinter) {
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(QStringLiteral("Cetak"));
        // The dialog's page range is limited to 1 through the document's page count.
        dialog.setMinMax(1, pageCount());
        // Cancelling the dialog prints nothing. Direct printing skips the dialog and uses the
        // QPrinter as constructed.
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    // The progress box is attached to the renderer only while toPrinter runs and goes away when
    // print returns.
    TKwReportProgressBox progress(this);
    progress.Attach(m_renderer.get());
    m_renderer->toPrinter(*m_document, printer);
}

bool TKwReportPreview::event(QEvent* event)
{
    // The preview's own keys win over shortcuts of the window around it.
    if (event->type() == QEvent::ShortcutOverride && ownKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool TKwReportPreview::ownKey(QKeyEvent* event)
{
    // Only Print and Alt+E are claimed. Esc and the page keys are not, so shortcuts of the
    // surrounding window still win for those.
    return event->matches(QKeySequence::Print) ||
           (event->key() == Qt::Key_E && event->modifiers() == Qt::AltModifier);
}

void TKwReportPreview::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Print)) {
        guarded([this] { print(true); });
        return;
    }
    // The modifiers must be exactly Alt, so Alt+Shift+E does not open the menu.
    if (event->key() == Qt::Key_E && event->modifiers() == Qt::AltModifier) {
        m_exportButton->showMenu();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // An ignored event propagates to the parent widget, which is how the embedding window
        // receives the Esc.
        if (m_embedded) {
            event->ignore(); // the window closes its preview
            return;
        }
        emit closeRequested();
        return;
    }
    // PageDown and PageUp page the view just like the > and < buttons, including the label
    // refresh.
    if (event->key() == Qt::Key_PageDown) {
        m_view->moveToNextPage();
        updatePageLabel();
        return;
    }
    if (event->key() == Qt::Key_PageUp) {
        m_view->moveToPreviousPage();
        updatePageLabel();
        return;
    }
    // Any other key gets QWidget's default handling.
    QWidget::keyPressEvent(event);
}
