/*
 * Binds a template to its data and shows it in one of three ways. Show runs OnPrepare, then
 * collectInput reads the main rows from the dataset, the provider or the fixed table, plus the
 * further named datasets and the variables. Depending on ShowFor, Show then opens the designer,
 * prints through a renderer with a progress box, or builds a preview. The preview is embedded in
 * PreviewIn or sits in a modal dialog. The QPointer members track what is open, so ClosePreview
 * and the destructor can tear it down. PrintNota builds a one-off report from a nota kind's input.
 */
#include "printing/ui/KwReports.h"

#include "db/KwDataset.h"
#include "printing/NotaPrint.h"
#include "printing/NotaQuery.h"
#include "printing/ui/KwReportDesignerWindow.h"
#include "printing/ui/KwReportPreview.h"
#include "printing/ui/KwReportProgressBox.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"
#include "util/ui/TKwScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QVBoxLayout>

namespace {

// Holds a dataset's controls while the report reads it and gives them back in every case.
class ControlsHeld
{
public:
    // A null dataset holds nothing; Show passes null when ControlEnable is set.
    explicit ControlsHeld(TKwDataset* dataset) : m_dataset(dataset)
    {
        if (m_dataset)
            m_dataset->disableControls();
    }
    ~ControlsHeld()
    {
        if (m_dataset)
            m_dataset->enableControls();
    }

private:
    TKwDataset* m_dataset;
};

} // namespace

// The hourglass while rows are read and pages generated (a long list takes seconds).
class TKwReport::WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { release(); }
    // release restores the cursor only once, so an early release followed by the destructor does
    // not pop a second override cursor.
    void release()
    {
        if (m_active)
            QApplication::restoreOverrideCursor();
        m_active = false;
    }

private:
    bool m_active = true;
};

namespace {

TKwReportTablePtr rowsOf(TKwDataset* dataset)
{
    // A closed dataset is opened so that its rows can be read at this moment.
    if (!dataset->isActive())
        dataset->open();
    return TKwReportTable::fromDataset(*dataset);
}

} // namespace

TKwReport::TKwReport(QObject* owner) : QObject(owner) {}

TKwReport::~TKwReport()
{
    // An embedded preview goes with its binding; an open designer stays (it edits a file
    // and outlives a one-off print such as PrintNota's).
    if (m_preview && PreviewIn)
        PreviewIn->removeEventFilter(this);
    delete m_preview.data();
}

void TKwReport::SetDataset(TKwDataset* dataset)
{
    // The three setters exclude each other: each clears the other two sources, so collectInput
    // uses whichever was set last.
    m_dataset = dataset;
    m_rows.reset();
    m_provider = nullptr;
}

void TKwReport::SetDataset(TKwReportTablePtr rows)
{
    m_dataset = nullptr;
    m_rows = std::move(rows);
    m_provider = nullptr;
}

void TKwReport::SetDatasetProvider(std::function<TKwReportTablePtr()> provider)
{
    m_dataset = nullptr;
    m_rows.reset();
    m_provider = std::move(provider);
}

void TKwReport::SetVariables(const QStringList& names, const QVariantList& values)
{
    m_variables.SetVariables(names, values);
}

void TKwReport::AddDataset(TKwReportTablePtr rows, const QString& name)
{
    // The lambda keeps the shared table, so every show gets the same rows.
    m_further.append({name, [rows] { return rows; }});
}

void TKwReport::AddDataset(TKwDataset* dataset, const QString& name)
{
    // If the dataset is deleted before the report is shown, the name gets an empty table instead
    // of a dangling read.
    QPointer<TKwDataset> guard(dataset);
    m_further.append(
        {name, [guard] { return guard ? rowsOf(guard.data()) : std::make_shared<TKwReportTable>(); }});
}

void TKwReport::ClearDatasets()
{
    m_further.clear();
}

TKwReportInput TKwReport::collectInput()
{
    TKwReportInput input;
    input.alias = Alias;
    // The dataset comes first, then the provider, then the fixed rows. A null result becomes an
    // empty table, so callers can always call rowCount on main.
    if (m_dataset)
        input.main = rowsOf(m_dataset);
    else if (m_provider)
        input.main = m_provider();
    else
        input.main = m_rows;
    if (!input.main)
        input.main = std::make_shared<TKwReportTable>();
    for (const auto& further : m_further)
        input.further.insert(further.first, further.second());
    input.variables = m_variables;
    return input;
}

// Runs OnPrepare as Show does, but without holding the controls or setting the wait cursor.
std::unique_ptr<TKwReportRenderer> TKwReport::MakeRenderer()
{
    if (OnPrepare)
        OnPrepare();
    TKwReportTemplate reportTemplate = TKwReportTemplate::load(FileName);
    return std::make_unique<TKwReportRenderer>(std::move(reportTemplate), collectInput());
}

void TKwReport::Show()
{
    // Whatever is open (preview, its dialog, designer) is closed first, so each show starts with
    // nothing open.
    ClosePreview();
    {
        // This block ends the wait cursor and gives back the dataset's controls before the dataset
        // moves to its first row and OnAfterShow runs.
        WaitCursor wait;
        ControlsHeld held(ControlEnable ? nullptr : m_dataset);
        if (OnPrepare)
            OnPrepare();
        TKwReportInput input = collectInput();
        // The designer opens on an empty dataset too: that is how a template is laid out
        // before any document exists.
        if (ShowFor == srDesign) {
            showDesigner(input);
            wait.release();
        } else if (input.main->rowCount() > 0) {
            auto renderer = std::make_unique<TKwReportRenderer>(TKwReportTemplate::load(FileName), input);
            if (ShowFor == srPrint) {
                // Checked before any progress box appears.
                if (QPrinterInfo::availablePrinters().isEmpty())
                    throw EKwError(QStringLiteral("Tidak ada printer yang terpasang"));
                QPrinter printer(QPrinter::HighResolution);
                // The box lives through toPrinter and then detaches the renderer in its
                // destructor.
                TKwReportProgressBox progress(PreviewIn ? PreviewIn->window() : nullptr);
                progress.Attach(renderer.get());
                renderer->toPrinter(printer);
            } else {
                showPreview(std::move(renderer), wait);
            }
        }
    }
    if (m_dataset && m_dataset->isActive() && !m_dataset->isEmpty())
        m_dataset->first();
    if (OnAfterShow)
        OnAfterShow();
}

void TKwReport::Preview()
{
    ShowFor = srPreview;
    Show();
}

void TKwReport::Design()
{
    ShowFor = srDesign;
    Show();
}

bool TKwReport::IsShowing() const
{
    // The QPointers turn null when their widgets are deleted, so this is true only while one still
    // exists.
    return m_preview || m_designer;
}

void TKwReport::ClosePreview()
{
    // reject ends the exec loop that showPreview is waiting in.
    if (m_previewDialog) {
        m_previewDialog->reject();
        m_previewDialog->deleteLater();
    }
    if (m_preview) {
        // The filter is removed before the embedded preview is deleted, so resizes stop being
        // forwarded.
        if (PreviewIn)
            PreviewIn->removeEventFilter(this);
        delete m_preview.data();
    }
    if (m_designer)
        m_designer->close();
}

void TKwReport::showPreview(std::unique_ptr<TKwReportRenderer> renderer, WaitCursor& wait)
{
    if (PreviewIn) {
        TKwReportPreview* preview = nullptr;
        {
            // A long list takes seconds to lay out: show how far it has come.
            // (the callback outlives the box harmlessly: it answers "go on" once the box is gone)
            TKwReportProgressBox progress(PreviewIn->window());
            renderer->setProgress(progress.Callback());
            preview = new TKwReportPreview(std::move(renderer), PreviewIn);
        }
        m_preview = preview;
        preview->setEmbedded(true);
        // With a layout, the preview takes a place in it. Without one, it covers PreviewIn's whole
        // rect, and the event filter keeps it that size.
        if (PreviewIn->layout()) {
            PreviewIn->layout()->addWidget(preview);
        } else {
            preview->setGeometry(PreviewIn->rect());
            PreviewIn->installEventFilter(this);
        }
        preview->show();
        preview->raise();
        preview->setFocus();
        // The hourglass ends once the preview is visible, before OnPreview runs.
        wait.release();
        if (OnPreview)
            OnPreview();
        return;
    }
    // Without PreviewIn, the preview goes into a modal dialog that blocks Show until it closes.
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("dlgPratinjau"));
    dialog.setWindowTitle(QStringLiteral("Pratinjau - %1").arg(QFileInfo(FileName).completeBaseName()));
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    TKwReportPreview* preview = nullptr;
    {
        TKwReportProgressBox progress(QApplication::activeWindow());
        renderer->setProgress(progress.Callback());
        preview = new TKwReportPreview(std::move(renderer), &dialog);
    }
    layout->addWidget(preview);
    connect(preview, &TKwReportPreview::closeRequested, &dialog, &QDialog::accept);
    m_preview = preview;
    // m_previewDialog is set while exec runs, so ClosePreview can end the dialog.
    m_previewDialog = &dialog;
    dialog.resize(1000, 750);
    TKwScreenFit::KeepOnScreen(&dialog);
    // The cursor is released before exec; otherwise the hourglass would stay over the interactive
    // dialog.
    wait.release();
    if (OnPreview)
        OnPreview();
    dialog.exec();
    // After exec both pointers are cleared, since the dialog and its child preview go when this
    // function returns.
    m_previewDialog = nullptr;
    m_preview = nullptr;
}

void TKwReport::showDesigner(const TKwReportInput& input)
{
    auto* window = new TKwReportDesignerWindow(FileName, input);
    m_designer = window;
    window->show();
    window->raise();
}

bool TKwReport::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes are acted on, and only while the preview exists; the event then passes on
    // unchanged.
    if (watched == PreviewIn && m_preview && event->type() == QEvent::Resize)
        m_preview->setGeometry(PreviewIn->rect());
    return QObject::eventFilter(watched, event);
}

void PrintNota(int kind, const QVariant& number, int mode)
{
    // Outside design mode, a null or empty number returns without any message.
    const bool design = mode == 2;
    if (!design && (number.isNull() || number.toString().isEmpty()))
        return;
    const QVariant key = design ? NotaPrint::designNumber(number) : number;
    TNotaQuery query;
    // Both a query setting and a template name are needed for the kind.
    if (!NotaQuery::find(kind, query) || NotaQuery::templateName(kind).isEmpty()) {
        ShowWarning(QStringLiteral("Setting nota belum tersedia"));
        return;
    }
    const TKwReportInput input = NotaPrint::input(kind, key);
    // Design mode goes on with no rows, so the template can be laid out.
    if (input.main->rowCount() == 0 && !design) {
        ShowWarning(QStringLiteral("Data tidak ditemukan"));
        return;
    }
    // The report lives only for this call. Its preview is modal because PreviewIn is unset, so
    // Show returns only after the preview closes. A designer window stays open past the report.
    TKwReport report;
    report.FileName = NotaPrint::templateFile(kind);
    report.Alias = input.alias;
    report.SetDataset(input.main);
    report.SetVariables(input.variables);
    for (auto it = input.further.cbegin(); it != input.further.cend(); ++it)
        report.AddDataset(it.value(), it.key());
    // Mode 1 prints at once; any mode other than 1 or 2 previews.
    report.ShowFor = design ? srDesign : (mode == 1 ? srPrint : srPreview);
    report.Show();
}
