#include "framework/ui/TfrmDataDtlOpt.h"

#include "access/HakAkses.h"
#include "access/TUser.h"
#include "db/TypeUnit.h"
#include "framework/ui/ButtonImages.h"
#include "framework/ui/TKwOptionPanel.h"
#include "printing/KwCompanyDataset.h"
#include "printing/ui/KwReportDesignerWindow.h"
#include "printing/ui/KwReportPreview.h"
#include "printing/ui/KwReports.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

TfrmDataDtlOpt::TfrmDataDtlOpt(const TRegisterDef& def, QWidget* parent) : TfrmDataDtl(parent), m_def(def)
{
    _ThisMonth = makeAction("_ThisMonth", "Bulan ini", "", biHariIni, [this] { ApplyPeriod(paThisMonth); });
    _PrevMonth =
        makeAction("_PrevMonth", "", "Bulan sebelumnya", biSebelum, [this] { ApplyPeriod(paPrevMonth); });
    _NextMonth =
        makeAction("_NextMonth", "", "Bulan berikutnya", biBerikut, [this] { ApplyPeriod(paNextMonth); });
    _Today = makeAction("_Today", "Hari ini", "Hari ini", biHariIni, [this] { ApplyPeriod(paToday); });
    _PrevDay = makeAction("_PrevDay", "", "Hari sebelumnya", biSebelum, [this] { ApplyPeriod(paPrevDay); });
    _NextDay = makeAction("_NextDay", "", "Hari berikutnya", biBerikut, [this] { ApplyPeriod(paNextDay); });
    _Filter = makeAction("_Filter", "Filter", "Filter data", biFilter, [this] { FilterExecute(); });
    _Reprint = makeAction("_Reprint", "Cetak Nota", "", biSimpan, [this] { ReprintExecute(); });
    _LayoutNota =
        makeAction("_LayoutNota", "Layout", "Atur Layout Laporan", biLayout, [this] { LayoutNotaExecute(); });
    _LayoutNota->setShortcut(QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_F11));
    _Reprint->setVisible(m_def.notaKind > 0);

    pnlButton->setVisible(false);
    SetDetailVisible(false);
    buildOptionPanel();
    buildLines();

    SetPeriod(MonthPeriod(PeriodToday()));

    if (!m_def.caption.isEmpty())
        setWindowTitle(m_def.caption);
    if (!m_def.menuAction.isEmpty())
        ShowTitleOfAction(TMdiFrame::MainAction(m_def.menuAction));
    if (!m_def.listSQL.isEmpty()) {
        qryDaftar->setSQL(m_def.listSQL);
        FBaseSQL = m_def.listSQL;
    }
    qryDaftar->setReadOnly(true);
    if (!m_def.columns.isEmpty())
        dbgDaftar->setColumns(m_def.columns);
    if (!m_def.lineColumns.isEmpty())
        dbgDetail->setColumns(m_def.lineColumns);
    if (m_def.menuId > 0)
        SetMenuRights(m_def.menuId);
    if (!m_def.reportFile.isEmpty())
        SetReport(ReportDir + m_def.reportFile, m_def.reportAlias);
    if (m_def.onDelete)
        OnDelete = [this] { m_def.onDelete(this); };
}

QAction* TfrmDataDtlOpt::makeAction(const QString& name, const QString& caption, const QString& hint,
                                    int image, const std::function<void()>& handler)
{
    QAction* a = MakeAction(name, caption, hint, QKeySequence(), image, nullptr);
    connect(a, &QAction::triggered, this, [this, handler]() { Run(handler); });
    return a;
}

// --- layout ---------------------------------------------------------------------------------------------

void TfrmDataDtlOpt::buildOptionPanel()
{
    m_option = new TKwOptionPanel(pnlMain);
    pnlOption = m_option;
    lblOptionCaption = m_option->Caption();
    pnlOptContent = m_option->Content();

    auto* period = new TKwPeriodPanel(
        {_PrevMonth, _ThisMonth, _NextMonth, _PrevDay, _Today, _NextDay, _Filter}, pnlOptContent);
    pnlOptTanggal = period;
    dtp1 = period->dtp1;
    dtp2 = period->dtp2;
    btnFilter = period->btnFilter;
    btnPrevMonth = period->btnPrevMonth;
    btnThisMonth = period->btnThisMonth;
    btnNextMonth = period->btnNextMonth;
    btnPrevDay = period->btnPrevDay;
    btnToday = period->btnToday;
    btnNextDay = period->btnNextDay;
    m_option->AddToContent(pnlOptTanggal);

    pnlOptButton = new QWidget(pnlOptContent);
    pnlOptButton->setObjectName("pnlOptButton");
    auto* buttons = new QVBoxLayout(pnlOptButton);
    buttons->setContentsMargins(0, 8, 0, 0);
    btnOptTambah = MakeOptionButton(pnlOptButton, _Insert, "btnOptTambah");
    btnOptLihat = MakeOptionButton(pnlOptButton, _Lihat, "btnOptLihat");
    btnOptUbah = MakeOptionButton(pnlOptButton, _Edit, "btnOptUbah");
    btnOptHapus = MakeOptionButton(pnlOptButton, _Delete, "btnOptHapus");
    btnOptReprint = MakeOptionButton(pnlOptButton, _Reprint, "btnOptReprint");
    btnOptCetak = MakeOptionButton(pnlOptButton, _Cetak, "btnOptCetak");
    btnOptCetak->setText("Cetak");
    connect(_Cetak, &QAction::changed, btnOptCetak, [this] { btnOptCetak->setText("Cetak"); });
    for (QToolButton* b : {btnOptTambah, btnOptLihat, btnOptUbah, btnOptHapus, btnOptReprint, btnOptCetak})
        buttons->addWidget(b);
    m_option->AddToContent(pnlOptButton);

    // The register's own panels go below (AddOptionButton); the panel sits left of the grid.
    auto* mainLayout = static_cast<QHBoxLayout*>(pnlMain->layout());
    mainLayout->insertWidget(0, pnlOption);
    pnlOption->setVisible(false);
}

void TfrmDataDtlOpt::buildLines()
{
    qryDetail = new TKwDataset(this);
    qryDetail->setObjectName("qryDetail");
    qryDetail->setReadOnly(true);
    dbgDetail = new TKwDBGrid(pnlGrid);
    dbgDetail->setObjectName("dbgDetail");
    dbgDetail->setDataset(qryDetail);
    dbgDetail->setTitleSort(false);
    dbgDetail->setMinimumHeight(120);
    dbgDetail->setMaximumHeight(200);
    auto* gridLayout = static_cast<QVBoxLayout*>(pnlGrid->layout());
    gridLayout->addWidget(dbgDetail);
    dbgDetail->setVisible(!m_def.linesSQL.isEmpty());
    connect(qryDaftar, &TKwDataset::currentRowChanged, this, [this] { Run([this] { ReloadLines(); }); });
    connect(qryDaftar, &TKwDataset::reset, this, [this] { Run([this] { ReloadLines(true); }); });
}

void TfrmDataDtlOpt::SetOptionOpen(bool open)
{
    m_option->SetOpen(open);
}

bool TfrmDataDtlOpt::OptionOpen() const
{
    return m_option->IsOpen();
}

QToolButton* TfrmDataDtlOpt::AddOptionButton(QAction* action)
{
    QToolButton* b = MakeOptionButton(pnlOptButton, action, "btnOpt" + action->objectName());
    pnlOptButton->layout()->addWidget(b);
    return b;
}

// --- period ---------------------------------------------------------------------------------------------

TRegisterPeriod TfrmDataDtlOpt::Period() const
{
    return {dtp1->date(), dtp2->date()};
}

void TfrmDataDtlOpt::SetPeriod(const TRegisterPeriod& period)
{
    dtp1->setDate(period.from);
    dtp2->setDate(period.to);
}

void TfrmDataDtlOpt::ApplyPeriod(NPeriodAction action)
{
    SetPeriod(ApplyPeriodAction(action, Period(), PeriodToday()));
    FilterExecute();
}

void TfrmDataDtlOpt::Filter()
{
    Run([this] { FilterExecute(); });
}

void TfrmDataDtlOpt::MenuWindowCreated()
{
    pnlOption->setVisible(true);
    Filter();
}

void TfrmDataDtlOpt::FilterExecute()
{
    if (FBaseSQL.isEmpty())
        FBaseSQL = qryDaftar->sql();
    if (m_def.dateColumn.isEmpty() || FBaseSQL.isEmpty())
        return;
    FWhereSQL = PeriodWhereSQL(m_def.dateColumn, Period(), m_def.dateTimeColumn) + m_def.orderBy;
    const QString sql = FBaseSQL + FWhereSQL;
    if (qryDaftar->sql() != sql) {
        qryDaftar->close();
        qryDaftar->setSQL(sql);
    }
    RefreshData(qryDaftar, 0);
    ReloadLines();
}

// --- lines ----------------------------------------------------------------------------------------------

QVariant TfrmDataDtlOpt::CurrentKey() const
{
    if (!qryDaftar->isActive() || qryDaftar->isEmpty() || m_def.keyField.isEmpty())
        return QVariant();
    const TKwField* f = qryDaftar->findField(m_def.keyField);
    return f ? f->value() : QVariant();
}

void TfrmDataDtlOpt::ReloadLines(bool force)
{
    if (m_def.linesSQL.isEmpty() || qryDaftar->isEditing())
        return;
    const QVariant key = CurrentKey();
    if (!force && m_linesLoaded && key == m_linesKey)
        return;
    m_linesKey = key;
    m_linesLoaded = true;
    const QString link = key.isNull() ? QStringLiteral("null") : QuotedSQL(key.toString());
    const QString sql = m_def.linesSQL + QStringLiteral(" where ") + m_def.linesLink + QStringLiteral("=") +
                        link + m_def.linesOrder;
    if (qryDetail->sql() != sql)
        qryDetail->setSQL(sql);
    RefreshData(qryDetail, 2);
}

// --- actions --------------------------------------------------------------------------------------------

void TfrmDataDtlOpt::UpdateActions()
{
    TfrmDataDtl::UpdateActions();
    if (!isVisible())
        return;
    const bool filled = qryDaftar->isActive() && !qryDaftar->isEmpty();
    _Cetak->setEnabled(_Cetak->isVisible() && FCanPrint && filled);
    _Reprint->setEnabled(_Reprint->isVisible() && FCanPrint && filled);
}

void TfrmDataDtlOpt::InsertExecute()
{
    TfrmData::InsertExecute();
    if (m_def.onNew)
        m_def.onNew(this);
}

void TfrmDataDtlOpt::EditExecute()
{
    TfrmData::EditExecute();
    if (qryDaftar->isActive() && !qryDaftar->isEmpty() && m_def.onEdit)
        m_def.onEdit(this);
}

void TfrmDataDtlOpt::ReprintExecute()
{
    if (!FCanPrint)
        ShowError(MsgTidakBerhak, true);
    printNota(0);
}

void TfrmDataDtlOpt::LayoutNotaExecute()
{
    printNota(2);
}

void TfrmDataDtlOpt::printNota(int mode)
{
    if (m_def.notaKind <= 0)
        return;
    const QVariant key = CurrentKey();
    if (mode != 2 && key.isNull())
        return;
    try {
        PrintNota(m_def.notaKind, key, mode);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("Tidak bisa mencetak nota\r\nPesan kesalahan : ") +
                    QString::fromUtf8(e.what()));
    }
}

void TfrmDataDtlOpt::PrepareReport()
{
    if (!FReport)
        return;
    const TRegisterPeriod period = Period();
    FReport->SetVariables({"NamaPerusahaan", "AlamatPerusahaan", "TelpPerusahaan", "Judul", "Tgl1", "Tgl2",
                           "Tanggal1", "Tanggal2", "NamaUser"},
                          {Company[cpNama], Company[cpAlamat], Company[cpTelp], windowTitle(), period.from,
                           period.to, period.from, period.to, TUser.Nama});
    TKwReportTablePtr company = TKwCompanyDataset::Open({{"NamaPerusahaan", Company[cpNama]},
                                                         {"AlamatPerusahaan", Company[cpAlamat]},
                                                         {"TelpPerusahaan", Company[cpTelp]},
                                                         {"Judul", windowTitle()},
                                                         {"Tgl1", period.from},
                                                         {"Tgl2", period.to},
                                                         {"NamaUser", TUser.Nama}});
    FReport->ClearDatasets();
    FReport->AddDataset(company, "Company");
}

// --- show procedure -------------------------------------------------------------------------------------

TfrmDataDtlOpt* ShowRegister(const TRegisterDef& def)
{
    if (def.menuId > 0 && !CekHakAkses(def.menuId, {haStatus})) {
        ShowTidakBerhak();
        return nullptr;
    }
    for (TfrmBase* child : TMdiFrame::Children()) {
        auto* open = qobject_cast<TfrmDataDtlOpt*>(child);
        if (open && open->Def().caption == def.caption && typeid(*open) == typeid(TfrmDataDtlOpt)) {
            TMdiFrame::BringToFront(open);
            open->pnlOption->setVisible(true);
            open->SetChildWindowState(Qt::WindowMaximized);
            open->Filter();
            return open;
        }
    }
    auto* window = new TfrmDataDtlOpt(def);
    TMdiFrame::AddChild(window, TMdiFrame::MainAction(def.menuAction));
    window->SetChildWindowState(Qt::WindowMaximized);
    window->show();
    return window;
}
