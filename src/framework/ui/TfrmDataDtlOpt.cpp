#include "framework/ui/TfrmDataDtlOpt.h"

#include "access/HakAkses.h"
#include "access/TUser.h"
#include "db/TypeUnit.h"
#include "framework/DocumentStore.h"
#include "framework/ui/ButtonImages.h"
#include "printing/KwCompanyDataset.h"
#include "printing/ui/KwReportDesignerWindow.h"
#include "printing/ui/KwReportPreview.h"
#include "printing/ui/KwReports.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"

#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const int OptionOpenWidth = 265;
const int OptionClosedWidth = 22;

QToolButton* toolButton(QWidget* parent, QAction* action, const QString& name, Qt::ToolButtonStyle style)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setDefaultAction(action);
    b->setToolButtonStyle(style);
    b->setAutoRaise(false);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

QDateEdit* datePicker(QWidget* parent, const QString& name)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setDisplayFormat("dd MMMM yyyy");
    d->setCalendarPopup(true);
    return d;
}
} // namespace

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
    _Posting =
        makeAction("_Posting", "&Posting", "Posting / Unposting", biSimpan, [this] { PostingExecute(); });
    _Posting->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_F5));
    _Posting->setVisible(m_def.document != nullptr);
    _Lihat->setVisible(bool(m_def.onLihat));
    connect(_Lihat, &QAction::triggered, this, [this] {
        Run([this] {
            if (m_def.onLihat && !CurrentKey().isNull())
                m_def.onLihat(this);
        });
    });
    if (m_def.document) {
        _Insert->setShortcuts({QKeySequence(Qt::CTRL + Qt::Key_F1), QKeySequence(Qt::Key_Insert)});
        _Edit->setShortcuts({QKeySequence(Qt::CTRL + Qt::Key_F2), QKeySequence(Qt::Key_F2)});
        _Delete->setShortcuts(
            {QKeySequence(Qt::CTRL + Qt::Key_F3), QKeySequence(Qt::SHIFT + Qt::Key_Delete)});
    }
    if (!m_def.insertCaption.isEmpty())
        _Insert->setText(m_def.insertCaption);

    pnlButton->setVisible(false);
    SetDetailVisible(false);
    buildOptionPanel();
    buildLines();

    SetPeriod(MonthPeriod(PeriodToday()));

    if (!m_def.caption.isEmpty())
        setWindowTitle(m_def.caption);
    if (!m_def.menuAction.isEmpty())
        ShowTitleOfAction(TMdiFrame::MainAction(m_def.menuAction));
    if (!m_def.query.isEmpty()) {
        FBaseSQL = m_def.query.SQL();
        qryDaftar->setSQL(FBaseSQL);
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
    pnlOption = new QWidget(pnlMain);
    pnlOption->setObjectName("pnlOption");
    auto* outer = new QVBoxLayout(pnlOption);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(4);
    lblOptionCaption = new QLabel("Klik untuk menyembunyikan/menampilkan pilihan >>>", pnlOption);
    lblOptionCaption->setObjectName("lblOptionCaption");
    lblOptionCaption->setWordWrap(true);
    lblOptionCaption->setCursor(Qt::PointingHandCursor);
    lblOptionCaption->setFrameShape(QFrame::StyledPanel);
    lblOptionCaption->setToolTip(lblOptionCaption->text());
    lblOptionCaption->installEventFilter(this);
    outer->addWidget(lblOptionCaption);

    pnlOptContent = new QWidget(pnlOption);
    pnlOptContent->setObjectName("pnlOptContent");
    auto* content = new QVBoxLayout(pnlOptContent);
    content->setContentsMargins(0, 0, 0, 0);

    pnlOptTanggal = new QWidget(pnlOptContent);
    pnlOptTanggal->setObjectName("pnlOptTanggal");
    auto* tanggal = new QGridLayout(pnlOptTanggal);
    tanggal->setContentsMargins(0, 0, 0, 0);
    dtp1 = datePicker(pnlOptTanggal, "dtp1");
    dtp2 = datePicker(pnlOptTanggal, "dtp2");
    auto* lblDari = new QLabel("Dari", pnlOptTanggal);
    auto* lblSampai = new QLabel("Sampai", pnlOptTanggal);
    lblDari->setBuddy(dtp1);
    lblSampai->setBuddy(dtp2);
    btnFilter = toolButton(pnlOptTanggal, _Filter, "btnFilter", Qt::ToolButtonTextUnderIcon);
    btnFilter->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    btnFilter->setFixedWidth(52);
    tanggal->addWidget(lblDari, 0, 0, 1, 3);
    tanggal->addWidget(dtp1, 1, 0, 1, 3);
    tanggal->addWidget(lblSampai, 2, 0, 1, 3);
    tanggal->addWidget(dtp2, 3, 0, 1, 3);
    tanggal->addWidget(btnFilter, 0, 3, 4, 1);
    btnPrevMonth = toolButton(pnlOptTanggal, _PrevMonth, "btnPrevMonth", Qt::ToolButtonIconOnly);
    btnThisMonth = toolButton(pnlOptTanggal, _ThisMonth, "btnThisMonth", Qt::ToolButtonTextBesideIcon);
    btnNextMonth = toolButton(pnlOptTanggal, _NextMonth, "btnNextMonth", Qt::ToolButtonIconOnly);
    btnPrevDay = toolButton(pnlOptTanggal, _PrevDay, "btnPrevDay", Qt::ToolButtonIconOnly);
    btnToday = toolButton(pnlOptTanggal, _Today, "btnToday", Qt::ToolButtonTextBesideIcon);
    btnNextDay = toolButton(pnlOptTanggal, _NextDay, "btnNextDay", Qt::ToolButtonIconOnly);
    tanggal->addWidget(btnPrevMonth, 4, 0);
    tanggal->addWidget(btnThisMonth, 4, 1, 1, 2);
    tanggal->addWidget(btnNextMonth, 4, 3);
    tanggal->addWidget(btnPrevDay, 5, 0);
    tanggal->addWidget(btnToday, 5, 1, 1, 2);
    tanggal->addWidget(btnNextDay, 5, 3);
    content->addWidget(pnlOptTanggal);

    pnlOptButton = new QWidget(pnlOptContent);
    pnlOptButton->setObjectName("pnlOptButton");
    auto* buttons = new QVBoxLayout(pnlOptButton);
    buttons->setContentsMargins(0, 8, 0, 0);
    const Qt::ToolButtonStyle beside = Qt::ToolButtonTextBesideIcon;
    btnOptTambah = toolButton(pnlOptButton, _Insert, "btnOptTambah", beside);
    btnOptLihat = toolButton(pnlOptButton, _Lihat, "btnOptLihat", beside);
    btnOptUbah = toolButton(pnlOptButton, _Edit, "btnOptUbah", beside);
    btnOptHapus = toolButton(pnlOptButton, _Delete, "btnOptHapus", beside);
    btnOptReprint = toolButton(pnlOptButton, _Reprint, "btnOptReprint", beside);
    btnOptCetak = toolButton(pnlOptButton, _Cetak, "btnOptCetak", beside);
    btnOptCetak->setText("Cetak");
    connect(_Cetak, &QAction::changed, btnOptCetak, [this] { btnOptCetak->setText("Cetak"); });
    btnOptPosting = toolButton(pnlOptButton, _Posting, "btnOptPosting", beside);
    for (QToolButton* b :
         {btnOptTambah, btnOptLihat, btnOptUbah, btnOptHapus, btnOptPosting, btnOptReprint, btnOptCetak})
        buttons->addWidget(b);
    content->addWidget(pnlOptButton);
    content->addStretch();
    outer->addWidget(pnlOptContent, 1);

    // The register's own panels go below (AddOptionButton); the panel sits left of the grid.
    auto* mainLayout = static_cast<QHBoxLayout*>(pnlMain->layout());
    mainLayout->insertWidget(0, pnlOption);
    pnlOption->setVisible(false);
    SetOptionOpen(true);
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
    dbgDetail->setVisible(!m_def.lines.isEmpty());
    connect(qryDaftar, &TKwDataset::currentRowChanged, this, [this] { Run([this] { ReloadLines(); }); });
    connect(qryDaftar, &TKwDataset::reset, this, [this] { Run([this] { ReloadLines(true); }); });
}

void TfrmDataDtlOpt::SetOptionOpen(bool open)
{
    m_optionOpen = open;
    pnlOptContent->setVisible(open);
    pnlOption->setFixedWidth(open ? OptionOpenWidth : OptionClosedWidth);
    lblOptionCaption->setText(open ? QStringLiteral("Klik untuk menyembunyikan/menampilkan pilihan >>>")
                                   : QStringLiteral(">"));
}

bool TfrmDataDtlOpt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblOptionCaption && event->type() == QEvent::MouseButtonRelease) {
        SetOptionOpen(!m_optionOpen);
        return true;
    }
    return TfrmDataDtl::eventFilter(watched, event);
}

QToolButton* TfrmDataDtlOpt::AddOptionButton(QAction* action)
{
    QToolButton* b =
        toolButton(pnlOptButton, action, "btnOpt" + action->objectName(), Qt::ToolButtonTextBesideIcon);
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

void TfrmDataDtlOpt::SetFixedConditions(const QStringList& conditions)
{
    m_fixedConditions = conditions;
    m_usePeriod = false;
}

TRegisterQuery TfrmDataDtlOpt::ListQuery() const
{
    TRegisterQuery q = m_def.query;
    if (m_usePeriod && !m_def.dateColumn.isEmpty())
        q.where(PeriodCondition(m_def.dateColumn, Period(), m_def.dateTimeColumn));
    for (const QString& c : m_fixedConditions)
        q.where(c);
    AdjustListQuery(q);
    return q;
}

void TfrmDataDtlOpt::FilterExecute()
{
    if (m_def.query.isEmpty())
        return;
    const QString sql = ListQuery().SQL();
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
    if (m_def.lines.isEmpty() || qryDaftar->isEditing())
        return;
    const QVariant key = CurrentKey();
    if (!force && m_linesLoaded && key == m_linesKey)
        return;
    m_linesKey = key;
    m_linesLoaded = true;
    const QString link = key.isNull() ? QStringLiteral("null") : QuotedSQL(key.toString());
    TRegisterQuery q = m_def.lines;
    q.where(m_def.linesLink + QStringLiteral("=") + link);
    const QString sql = q.SQL();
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
    if (!m_def.document && !m_def.rowState)
        return;
    const TRegisterRowState row = CurrentRowState();
    _Edit->setEnabled(_Edit->isEnabled() && row.canEdit);
    _Delete->setEnabled(_Delete->isEnabled() && row.canDelete);
    _Posting->setText(row.posted ? QStringLiteral("&Unposting") : QStringLiteral("&Posting"));
    _Posting->setEnabled(_Posting->isVisible() && FCanDelete && filled && row.canPost);
}

TRegisterRowState TfrmDataDtlOpt::CurrentRowState() const
{
    if (!qryDaftar->isActive() || qryDaftar->isEmpty())
        return TRegisterRowState{false, false, false, false};
    return m_def.rowState ? m_def.rowState(*qryDaftar) : PostingRowState(*qryDaftar);
}

void TfrmDataDtlOpt::PostingExecute()
{
    if (!m_def.document || CurrentKey().isNull())
        return;
    if (!FCanDelete)
        ShowError(MsgTidakBerhak, true);
    const TRegisterRowState row = CurrentRowState();
    if (!row.canPost)
        return;
    const QString number = CurrentKey().toString();
    if (row.posted)
        DocumentStore::Unpost(*m_def.document, number);
    else
        DocumentStore::Post(*m_def.document, number);
    FilterExecute();
}

void TfrmDataDtlOpt::DeleteExecute()
{
    if (m_def.onDelete || !m_def.document) {
        TfrmDataDtl::DeleteExecute();
        return;
    }
    if (CurrentKey().isNull())
        return;
    if (!FCanDelete)
        ShowError(MsgTidakBerhak, true);
    if (!ShowConfirm("Yakin ingin menghapus data?"))
        throw EAbort();
    try {
        DocumentStore::Delete(*m_def.document, CurrentKey().toString());
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        ShowWarning(DocumentDeleteMessage(e));
        throw EAbort();
    }
    FilterExecute();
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

// --- rules ---------------------------------------------------------------------------------------------

TRegisterRowState PostingRowState(const TKwDataset& list)
{
    const TKwField* posting = list.findField("posting");
    const bool posted = posting && posting->asInteger() == 1;
    return TRegisterRowState{!posted, !posted, posted, true};
}

QString DocumentDeleteMessage(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const EDatabaseError*>(&e)) {
        if (db->code() == 1451)
            return QStringLiteral("Data sudah digunakan, jadi tidak bisa dihapus");
        if (db->code() != 0)
            return QStringLiteral("Terjadi kesalahan\r\n") + db->message() +
                   QStringLiteral("\r\nError Code : ") + QString::number(db->code());
    }
    if (const auto* kw = dynamic_cast<const EKwError*>(&e))
        return kw->message();
    return QStringLiteral("Terjadi kesalahan\r\n") + QString::fromUtf8(e.what());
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
