/*
 * A period report window: a roll-out option panel holds a report menu, the period pickers and the
 * Pratinjau and Layout buttons, and a data area shows the preview in place of a hint label.
 * Reports are registered with AddLaporan and picked from the menu, which shows that report's own
 * options and sets its caption, alias and template. Pratinjau and Layout first rebuild the data
 * through PrepareDataset, either as a query read into qryLap or as a TKwReportReading whose rows
 * are kept in m_completed and take precedence. Slow reads wait in a nested event loop under a
 * cancellable progress box, and a cancel ends in Abort.
 */
#include "framework/ui/TfrmLap.h"

#include "access/HakAkses.h"
#include "access/TUser.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "db/TypeUnit.h"
#include "framework/ui/ButtonImages.h"
#include "framework/ui/TKwOptionPanel.h"
#include "printing/KwPeriodReport.h"
#include "printing/ui/KwReportDesignerWindow.h"
#include "printing/ui/KwReportPreview.h"
#include "printing/ui/KwReportProgressBox.h"
#include "printing/ui/KwReports.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"

#include <QApplication>
#include <QDateEdit>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The hourglass and the action held for the length of a step, given back in every case.
class BusyAction
{
public:
    // Each override cursor set here is matched by exactly one restore, which the destructor does
    // even when the guarded step throws.
    explicit BusyAction(QAction* action) : m_action(action)
    {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_action->setEnabled(false);
    }
    ~BusyAction()
    {
        m_action->setEnabled(true);
        QApplication::restoreOverrideCursor();
    }

private:
    QAction* m_action;
};

} // namespace

TfrmLap::TfrmLap(QWidget* parent) : TfrmBase(parent)
{
    setObjectName("frmLap");
    setMinimumSize(700, 500);
    // Ctrl+P previews; each period action only moves the pickers through ApplyPeriod and reads no
    // data.
    _Cetak = makeAction("_Cetak", "Pratinjau", "Pratinjau Laporan", biPratinjau, [this] { CetakExecute(); });
    _Cetak->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_P));
    _ThisMonth = makeAction("_ThisMonth", "Bulan Ini", "", biHariIni, [this] { ApplyPeriod(paThisMonth); });
    _PrevMonth = makeAction("_PrevMonth", "", "", biSebelum, [this] { ApplyPeriod(paPrevMonth); });
    _NextMonth = makeAction("_NextMonth", "", "", biBerikut, [this] { ApplyPeriod(paNextMonth); });
    _Today = makeAction("_Today", "Hari Ini", "", biHariIni, [this] { ApplyPeriod(paToday); });
    _PrevDay = makeAction("_PrevDay", "", "", biSebelum, [this] { ApplyPeriod(paPrevDay); });
    _NextDay = makeAction("_NextDay", "", "", biBerikut, [this] { ApplyPeriod(paNextDay); });
    _Layout = makeAction("_Layout", "Layout", "Atur Layout Laporan", biLayout, [this] { LayoutExecute(); });
    _Layout->setShortcut(QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_F12));
    _PrepareDataset = makeAction("_PrepareDataset", "Prepare", "", -1, [this] { PrepareDataset(); });

    qryLap = new TKwDataset(this);
    qryLap->setObjectName("qryLap");
    qryLap->setReadOnly(true);
    Report = new TKwReport(this);

    auto* layout = new QHBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildOptionPanel();
    buildData();
    layout->addWidget(pnlOption);
    layout->addWidget(pnlData, 1);

    // The panel's toggle key is given the preview widget while a preview is shown, and null
    // otherwise.
    pnlOption->BindToggleKey(this, [this]() -> QWidget* {
        return PreviewShown() ? static_cast<QWidget*>(Report->PreviewWidget()) : nullptr;
    });
    // Previews are drawn inside pnlData, and the hint label is hidden as soon as one appears.
    Report->PreviewIn = pnlData;
    Report->OnPreview = [this] { lblPetunjuk->hide(); };
    SetPeriod(MonthPeriod(PeriodToday()));
}

TfrmLap::~TfrmLap()
{
    // The preview points at rows of the binding: let it go before the query.
    delete Report;
    // Nulling the pointer makes PreviewShown report false for anything called during the rest of
    // destruction.
    Report = nullptr;
}

QAction* TfrmLap::makeAction(const QString& name, const QString& caption, const QString& hint, int image,
                             const std::function<void()>& handler)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    a->setToolTip(hint.isEmpty() ? caption : hint);
    if (image >= 0)
        a->setIcon(ButtonImages::icon(image));
    // Shortcuts fire only while focus is in this window or its children, so several open report
    // windows do not compete for Ctrl+P.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    connect(a, &QAction::triggered, this, [this, handler] { RunAction(this, handler); });
    return a;
}

// --- layout ---------------------------------------------------------------------------------------------

void TfrmLap::buildOptionPanel()
{
    pnlOption = new TKwOptionPanel(clientArea());
    QWidget* content = pnlOption->Content();

    btnPilihan = new QPushButton("Pilih Laporan", content);
    btnPilihan->setObjectName("btnPilihan");
    QFont bold = btnPilihan->font();
    bold.setBold(true);
    btnPilihan->setFont(bold);
    pmLaporan = new QMenu(btnPilihan);
    pmLaporan->setObjectName("pmLaporan");
    btnPilihan->setMenu(pmLaporan);
    pnlOption->AddToContent(btnPilihan);

    // The six period actions become the period panel's buttons; dtp1 and dtp2 point at its
    // pickers.
    pnlOptTanggal =
        new TKwPeriodPanel({_PrevMonth, _ThisMonth, _NextMonth, _PrevDay, _Today, _NextDay}, content);
    dtp1 = pnlOptTanggal->dtp1;
    dtp2 = pnlOptTanggal->dtp2;
    pnlOption->AddToContent(pnlOptTanggal);

    pnlOptButton = new QWidget(content);
    pnlOptButton->setObjectName("pnlOptButton");
    auto* buttons = new QHBoxLayout(pnlOptButton);
    buttons->setContentsMargins(0, 8, 0, 0);
    btnCetak = MakeOptionButton(pnlOptButton, _Cetak, "btnCetak");
    btnLayout = MakeOptionButton(pnlOptButton, _Layout, "btnLayout");
    buttons->addWidget(btnCetak);
    buttons->addWidget(btnLayout);
    pnlOption->AddToContent(pnlOptButton);

    // This widget holds each report's own option widget: AddLaporan reparents them here, and
    // PilihLaporan shows only the chosen one.
    pnlLaporanOptions = new QWidget(content);
    pnlLaporanOptions->setObjectName("pnlLaporanOptions");
    auto* options = new QVBoxLayout(pnlLaporanOptions);
    options->setContentsMargins(0, 8, 0, 0);
    pnlOption->AddToContent(pnlLaporanOptions);
}

void TfrmLap::buildData()
{
    pnlData = new QWidget(clientArea());
    pnlData->setObjectName("pnlData");
    auto* layout = new QVBoxLayout(pnlData);
    layout->setContentsMargins(0, 0, 0, 0);
    lblPetunjuk = new QLabel("Pilih laporan, atur tanggalnya, lalu tekan Pratinjau (Ctrl+P).", pnlData);
    lblPetunjuk->setObjectName("lblPetunjuk");
    lblPetunjuk->setAlignment(Qt::AlignCenter);
    lblPetunjuk->setEnabled(false);
    layout->addWidget(lblPetunjuk);
}

// --- reports --------------------------------------------------------------------------------------------

int TfrmLap::AddLaporan(const TLapReport& report)
{
    // A report's number is its index in m_reports. It names the menu entry and is what
    // PilihLaporan receives, so the first report is 0.
    const int number = m_reports.size();
    m_reports.append(report);
    QAction* a = pmLaporan->addAction(report.caption);
    a->setObjectName(QStringLiteral("mnuLaporan%1").arg(number));
    connect(a, &QAction::triggered, this,
            [this, number] { RunAction(this, [this, number] { PilihLaporan(number); }); });
    m_reportActions.append(a);
    if (report.options) {
        report.options->setParent(pnlLaporanOptions);
        pnlLaporanOptions->layout()->addWidget(report.options);
        report.options->hide();
    }
    return number;
}

void TfrmLap::PilihLaporan(int number)
{
    if (number < 0 || number >= m_reports.size())
        return;
    m_chosen = number;
    const TLapReport& chosen = m_reports.at(number);
    for (const TLapReport& r : m_reports) {
        // Widgets are compared by pointer, so reports that share one options widget keep it
        // visible.
        if (r.options && r.options != chosen.options)
            r.options->hide();
    }
    if (chosen.options)
        chosen.options->show();
    // A report that does not use a start date hides the first picker and its label.
    pnlOptTanggal->lblDari->setVisible(chosen.usesStartDate);
    dtp1->setVisible(chosen.usesStartDate);
    SetLapJudul(chosen.caption);
    SetLapAlias(chosen.alias);
    SetLapFile(ReportDir + chosen.fileName);
    dtp2->setFocus();
}

void TfrmLap::SetLapSQL(const QString& sql)
{
    // Dropping the completed rows makes LapRows and the emptiness check fall back to qryLap.
    m_completed.reset();
    qryLap->close();
    qryLap->setSQL(sql);
    readRows();
    Report->SetDataset(qryLap);
}

TKwReportTablePtr TfrmLap::LapRows() const
{
    return m_completed ? m_completed : TKwReportTable::fromDataset(*qryLap);
}

void TfrmLap::readRows()
{
    // A year of stock card takes a second or two to sum: the rows are read on the background
    // reader while a box shows that the program is working (read at once where there is none).
    qryLap->readInBackground(2);
    if (!qryLap->isReading()) {
        if (!qryLap->isActive())
            qryLap->open();
        return;
    }
    // A nested event loop waits until reading stops, fails or is cancelled. The flags are captured
    // by reference so a failure can be rethrown after the loop.
    QEventLoop loop;
    int failedCode = 0;
    QString failedMessage;
    bool failed = false;
    const auto ended = connect(qryLap, &TKwDataset::readingChanged, &loop, [&loop](bool reading) {
        if (!reading)
            loop.quit();
    });
    const auto failure =
        connect(qryLap, &TKwDataset::readFailed, &loop, [&](int code, const QString& message) {
            failed = true;
            failedCode = code;
            failedMessage = message;
            loop.quit();
        });
    // waitWithBox enters the loop only while reading is still going, so a read that finished
    // between the calls does not hang.
    const bool cancelled = waitWithBox(loop, [this] { return qryLap->isReading(); });
    // Both connections are removed before any throw, so the lambdas, which refer to this
    // function's locals, can no longer be called.
    disconnect(ended);
    disconnect(failure);
    if (failed)
        throw EDatabaseError(failedCode, failedMessage);
    // A cancel, or a read that ended without an active query, ends the step through Abort.
    if (cancelled || !qryLap->isActive()) {
        qryLap->close(); // rows that come later are void
        Abort();
    }
}

void TfrmLap::readRows(TKwReportReading& reading)
{
    // The slow part runs on connections of its own while the rest is read here; the window then
    // waits for it with its box, and a cancel stops it on the server.
    try {
        reading.Prepare();
    } catch (...) {
        reading.Cancel(); // nothing waits for sums that will not be used
        throw;
    }
    // Readiness is polled every 10 ms rather than awaited through a signal.
    if (!reading.Ready()) {
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, &loop, [&loop, &reading] {
            if (reading.Ready())
                loop.quit();
        });
        poll.start();
        // A cancel counts only if the reading is still not ready; a reading that finished just as
        // the box was cancelled keeps its rows.
        if (waitWithBox(loop, [&reading] { return !reading.Ready(); }) && !reading.Ready()) {
            reading.Cancel();
            Abort();
        }
    }
    // LapRows and the preview then use these rows instead of qryLap.
    m_completed = reading.Rows();
}

bool TfrmLap::waitWithBox(QEventLoop& loop, const std::function<bool()>& stillReading)
{
    TKwReportProgressBox progress(this, QStringLiteral("Mengambil data laporan"));
    // Cancelling the box quits the waiting loop, and Cancelled() tells the caller whether that is
    // why it ended.
    connect(progress.Dialog(), &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    if (stillReading())
        loop.exec();
    return progress.Cancelled();
}

void TfrmLap::SetLapJudul(const QString& caption)
{
    m_judul = caption;
    QString plain = caption;
    plain.remove(QLatin1Char('&'));
    // Before the first show the window title itself is the prefix; afterwards the prefix saved in
    // showEvent is used, so repeated picks replace the report part instead of stacking up.
    // Example: prefix "Laporan" and caption "&Stok" give "Laporan :: Stok".
    const QString prefix = m_shown ? m_titlePrefix : windowTitle();
    ShowTitle(prefix + QStringLiteral(" :: ") + plain, TitleAction() ? TitleAction()->icon() : QIcon());
}

void TfrmLap::SetLapAlias(const QString& alias)
{
    if (Report->Alias != alias)
        Report->Alias = alias;
}

void TfrmLap::SetLapFile(const QString& fileName)
{
    if (Report->FileName != fileName)
        Report->FileName = fileName;
}

// The menu entry is kept for the checks in CetakExecute and LayoutExecute, and both actions are
// enabled only with the print right.
void TfrmLap::SetMenuRights(int menuId)
{
    m_menuId = menuId;
    const bool canPrint = CekHakAkses(menuId, {haCetak});
    _Cetak->setEnabled(canPrint);
    _Layout->setEnabled(canPrint);
}

// --- period ---------------------------------------------------------------------------------------------

TRegisterPeriod TfrmLap::Period() const
{
    return pnlOptTanggal->Period();
}

void TfrmLap::SetPeriod(const TRegisterPeriod& period)
{
    pnlOptTanggal->SetPeriod(period);
}

void TfrmLap::ApplyPeriod(NPeriodAction action)
{
    SetPeriod(ApplyPeriodAction(action, Period(), PeriodToday()));
}

// --- preparing, previewing, designing -------------------------------------------------------------------

void TfrmLap::PrepareDataset()
{
    if (m_chosen < 0)
        ShowWarning(QStringLiteral("Laporan belum dipilih"), true);
    const TLapReport& chosen = m_reports.at(m_chosen);
    // A report with a read function uses a TKwReportReading. Only without one does its sql
    // function build the query, and with neither, an empty SQL is set.
    const std::unique_ptr<TKwReportReading> reading = chosen.read ? chosen.read(Period()) : nullptr;
    const QString sql = !reading && chosen.sql ? chosen.sql(Period()) : QString();
    // PrepareBase clears the report's datasets, so the variables and the Company dataset are set
    // before the data.
    PrepareBase();
    SetLapAlias(chosen.alias);
    SetLapFile(ReportDir + chosen.fileName);
    if (!reading) {
        SetLapSQL(sql);
        return;
    }
    // The old rows are dropped before the reading starts, so LapRows cannot return them while it
    // runs.
    m_completed.reset();
    qryLap->close();
    Report->SetDataset(qryLap); // nothing of an earlier preparation is left to show
    readRows(*reading);
    Report->SetDataset(m_completed);
}

void TfrmLap::PrepareBase()
{
    const TRegisterPeriod p = Period();
    Report->SetVariables(KwPeriodReport::Variables(windowTitle(), p.from, p.to, TUser.Nama));
    TKwReportTablePtr company = KwPeriodReport::Company(windowTitle(), p.from, p.to, TUser.Nama);
    Report->ClearDatasets();
    Report->AddDataset(company, QStringLiteral("Company"));
}

void TfrmLap::runGuarded(QAction* action, const std::function<void()>& steps)
{
    // The action stays disabled and the wait cursor shown until the steps return or throw.
    BusyAction busy(action);
    PrepareDataset();
    // For a query report, the query is opened if needed and placed on its first row before the
    // steps run.
    if (!m_completed) {
        if (!qryLap->isActive())
            qryLap->open();
        if (!qryLap->isEmpty())
            qryLap->first();
    }
    steps();
}

void TfrmLap::CetakExecute()
{
    // With a menu entry set, the print right is checked again when the action runs; a window with
    // m_menuId 0 skips the check.
    if (m_menuId > 0 && !CekHakAkses(m_menuId, {haCetak}))
        ShowError(MsgTidakBerhak, true);
    // The previous preview is closed before the data is rebuilt, since it shows rows of the
    // binding about to be replaced.
    closePreview();
    runGuarded(_Cetak, [this] {
        // An empty result warns instead of previewing. The count comes from the completed rows
        // when a reading supplied them.
        if (m_completed ? m_completed->rowCount() == 0 : qryLap->isEmpty())
            ShowWarning(QStringLiteral("Data tidak ditemukan"), true);
        Report->Preview();
    });
    // closePreview brings the hint label back, so it is hidden again once a preview is up.
    if (PreviewShown())
        lblPetunjuk->hide();
}

void TfrmLap::LayoutExecute()
{
    if (m_menuId > 0 && !CekHakAkses(m_menuId, {haCetak}))
        ShowError(MsgTidakBerhak, true);
    runGuarded(_Layout, [this] { Report->Design(); });
}

bool TfrmLap::PreviewShown() const
{
    return Report && Report->PreviewWidget() != nullptr;
}

void TfrmLap::closePreview()
{
    if (PreviewShown())
        Report->ClosePreview();
    lblPetunjuk->show();
}

void TfrmLap::btnCloseClick()
{
    // The first press of Close takes down an open preview and puts focus back on Pratinjau; only a
    // second press closes the window.
    if (PreviewShown()) {
        closePreview();
        btnCetak->setFocus();
        return;
    }
    CloseWindow();
}

void TfrmLap::showEvent(QShowEvent* event)
{
    // The title at the first show is kept as the prefix that SetLapJudul uses.
    if (!m_shown) {
        m_shown = true;
        m_titlePrefix = windowTitle();
    }
    TfrmBase::showEvent(event);
}
