/*
 * Builds a register window from a TRegisterDef. On the left is an option panel with period
 * controls and action buttons; the read-only list grid shows the rows, and a lines grid below it
 * shows the current row's lines. A period action or Filter sets the dates and calls FilterExecute,
 * which builds the SQL through ListQuery, re-reads the list and reloads the lines. ListQuery
 * combines the definition's query, the period condition while m_usePeriod holds, and any fixed
 * conditions. For documents, posting, unposting and deleting go through DocumentStore, followed by
 * a new filter; notas and extra reports are printed using the current key and period.
 */
#include "framework/ui/TfrmDataDtlOpt.h"

#include "access/HakAkses.h"
#include "access/TUser.h"
#include "db/KwDBModule.h"
#include "db/TypeUnit.h"
#include "framework/DocumentStore.h"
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
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

TfrmDataDtlOpt::TfrmDataDtlOpt(const TRegisterDef& def, QWidget* parent) : TfrmDataDtl(parent), m_def(def)
{
    // The actions are created first because buildOptionPanel places them on its buttons.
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
    _Reprint->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_F11)); // beside the nota's layout
    // Reprint is shown only for a positive notaKind, and Posting only when the definition has a
    // document.
    _Reprint->setVisible(m_def.notaKind > 0);
    _Posting =
        makeAction("_Posting", "&Posting", "Posting / Unposting", biSimpan, [this] { PostingExecute(); });
    _Posting->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_F5));
    _Posting->setVisible(m_def.document != nullptr);
    _Lihat->setVisible(bool(m_def.onLihat));
    connect(_Lihat, &QAction::triggered, this, [this] {
        Run([this] {
            // The definition's view handler runs only when there is a current row key.
            if (m_def.onLihat && !CurrentKey().isNull())
                m_def.onLihat(this);
        });
    });
    if (m_def.document) {
        // Document registers also get the Ctrl+F1, Ctrl+F2 and Ctrl+F3 shortcuts next to Insert,
        // F2 and Shift+Delete.
        _Insert->setShortcuts({QKeySequence(Qt::CTRL + Qt::Key_F1), QKeySequence(Qt::Key_Insert)});
        _Edit->setShortcuts({QKeySequence(Qt::CTRL + Qt::Key_F2), QKeySequence(Qt::Key_F2)});
        _Delete->setShortcuts(
            {QKeySequence(Qt::CTRL + Qt::Key_F3), QKeySequence(Qt::SHIFT + Qt::Key_Delete)});
    }
    if (!m_def.insertCaption.isEmpty())
        _Insert->setText(m_def.insertCaption);

    pnlButton->setVisible(false);
    // This panel is shown only while a row is being edited.
    SetDetailVisible(false);
    buildOptionPanel();
    buildLines();

    // The initial period is the month containing today. It is set before any query is built, so
    // ListQuery has dates to use.
    SetPeriod(MonthPeriod(PeriodToday()));

    if (!m_def.caption.isEmpty())
        setWindowTitle(m_def.caption);
    if (!m_def.menuAction.isEmpty())
        ShowTitleOfAction(TMdiFrame::MainAction(m_def.menuAction));
    if (!m_def.query.isEmpty()) {
        // FBaseSQL keeps the definition's SQL without the period or fixed conditions.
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
    if (FReport)
        FReport->SetRows([this]() -> TKwReportTablePtr {
            // The report uses ReportSQL's rows when it returns SQL, otherwise the rows already in
            // the list.
            const QString sql = ReportSQL();
            if (sql.isEmpty())
                return TKwReportTable::fromDataset(*qryDaftar);
            QSqlQuery rows = RunQuery(sql);
            return TKwReportTable::fromQuery(rows);
        });
    if (m_def.onDelete)
        OnDelete = [this] { m_def.onDelete(this); };
}

QAction* TfrmDataDtlOpt::makeAction(const QString& name, const QString& caption, const QString& hint,
                                    int image, const std::function<void()>& handler)
{
    QAction* a = MakeAction(name, caption, hint, QKeySequence(), image, nullptr);
    // Every handler made here runs through Run. MakeAction receives no shortcut; shortcuts are
    // added afterwards where needed.
    connect(a, &QAction::triggered, this, [this, handler]() { Run(handler); });
    return a;
}

// --- layout ---------------------------------------------------------------------------------------------

void TfrmDataDtlOpt::buildOptionPanel()
{
    m_option = new TKwOptionPanel(pnlMain);
    // The pnl…/lbl…/dtp…/btn… fields point into the option panel and period panel, so other code
    // can reach these parts by field name.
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
    // Sets the button's text back to "Cetak" whenever the _Cetak action changes.
    connect(_Cetak, &QAction::changed, btnOptCetak, [this] { btnOptCetak->setText("Cetak"); });
    btnOptPosting = MakeOptionButton(pnlOptButton, _Posting, "btnOptPosting");
    for (QToolButton* b :
         {btnOptTambah, btnOptLihat, btnOptUbah, btnOptHapus, btnOptPosting, btnOptReprint, btnOptCetak})
        buttons->addWidget(b);
    m_option->AddToContent(pnlOptButton);

    // The register's own panels go below (AddOptionButton); the panel sits left of the grid.
    auto* mainLayout = static_cast<QHBoxLayout*>(pnlMain->layout());
    // Inserted at index 0, left of the grid, and hidden until MenuWindowCreated or ShowRegister
    // shows it.
    mainLayout->insertWidget(0, pnlOption);
    pnlOption->setVisible(false);
    m_option->BindToggleKey(this, [this] { return dbgDaftar; });
}

void TfrmDataDtlOpt::buildLines()
{
    qryDetail = new TKwDataset(this);
    qryDetail->setObjectName("qryDetail");
    // The lines dataset is read-only. Its grid sits below the list at 120–200 pixels high and is
    // hidden when the definition has no lines query.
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
    // A row change reloads the lines only for a new key, while a reset always reloads them.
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
    // Added below the built-in buttons and named "btnOpt" plus the action's object name.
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
    // The new period is computed from the action, the current dates and today, and the list is
    // then re-read.
    SetPeriod(ApplyPeriodAction(action, Period(), PeriodToday()));
    FilterExecute();
}

void TfrmDataDtlOpt::Filter()
{
    Run([this] { FilterExecute(); });
}

void TfrmDataDtlOpt::MenuWindowCreated()
{
    // Shows the option panel and reads the list.
    pnlOption->setVisible(true);
    Filter();
}

void TfrmDataDtlOpt::SetFixedConditions(const QStringList& conditions)
{
    // Fixed conditions replace the period condition. The SQL is updated only when the definition
    // has a query, and rows are not re-read until FilterExecute.
    m_fixedConditions = conditions;
    m_usePeriod = false;
    if (!m_def.query.isEmpty())
        qryDaftar->setSQL(ListQuery().SQL());
}

void TfrmDataDtlOpt::SetListQuery(const TRegisterQuery& query)
{
    // Replaces the list query and drops both the period condition and any fixed conditions.
    m_def.query = query;
    m_usePeriod = false;
    m_fixedConditions.clear();
    qryDaftar->setSQL(ListQuery().SQL());
}

TRegisterQuery TfrmDataDtlOpt::ListQuery() const
{
    // Built on a copy, so m_def.query itself never gains conditions. AdjustListQuery is applied
    // last and sees every condition.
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
    // Without a query there is nothing to read.
    if (m_def.query.isEmpty())
        return;
    const QString sql = ListQuery().SQL();
    // The dataset is closed and its SQL replaced only when the text changed; otherwise it is
    // simply refreshed.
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
    // The key is null for a closed or empty list, when there is no keyField, or when the list
    // lacks that field.
    if (!qryDaftar->isActive() || qryDaftar->isEmpty() || m_def.keyField.isEmpty())
        return QVariant();
    const TKwField* f = qryDaftar->findField(m_def.keyField);
    return f ? f->value() : QVariant();
}

void TfrmDataDtlOpt::ReloadLines(bool force)
{
    // The lines are not reloaded while a row is being edited or when there is no lines query.
    if (m_def.lines.isEmpty() || qryDaftar->isEditing())
        return;
    const QVariant key = CurrentKey();
    // m_linesLoaded makes the first call load even when the key is null. Without force, a second
    // call for the same key "A1" returns here.
    if (!force && m_linesLoaded && key == m_linesKey)
        return;
    m_linesKey = key;
    m_linesLoaded = true;
    // A null key gives "linesLink=null". In SQL that comparison is never true, so the grid is left
    // empty.
    const QString link = key.isNull() ? QStringLiteral("null") : QuotedSQL(key.toString());
    TRegisterQuery q = m_def.lines;
    q.where(m_def.linesLink + QStringLiteral("=") + link);
    const QString sql = q.SQL();
    if (qryDetail->sql() != sql)
        qryDetail->setSQL(sql);
    RefreshData(qryDetail, 2);
    // Amounts and quantities of a document's lines show two decimals.
    QStringList names, formats;
    // Every Decimal column of the lines gets the ",0.00" format.
    for (int i = 0; i < qryDetail->fieldCount(); ++i)
        if (qryDetail->field(i)->type() == TKwFieldType::Decimal) {
            names << qryDetail->field(i)->fieldName();
            formats << ",0.00";
        }
    SetFieldFormats(qryDetail, names, formats);
}

// --- actions --------------------------------------------------------------------------------------------

void TfrmDataDtlOpt::UpdateActions()
{
    TfrmDataDtl::UpdateActions();
    if (!isVisible())
        return;
    const bool filled = qryDaftar->isActive() && !qryDaftar->isEmpty();
    // Printing requires the action to be visible, the print right, and a non-empty list.
    _Cetak->setEnabled(_Cetak->isVisible() && FCanPrint && filled);
    _Reprint->setEnabled(_Reprint->isVisible() && FCanPrint && filled);
    // Row-state rules apply only to documents or to definitions with their own rowState.
    if (!m_def.document && !m_def.rowState)
        return;
    const TRegisterRowState row = CurrentRowState();
    // ANDed with the current state, so the row state can only narrow what the base step allowed.
    _Edit->setEnabled(_Edit->isEnabled() && row.canEdit);
    _Delete->setEnabled(_Delete->isEnabled() && row.canDelete);
    _Posting->setText(row.posted ? QStringLiteral("&Unposting") : QStringLiteral("&Posting"));
    // Posting and unposting are granted by the delete right, not the edit right.
    _Posting->setEnabled(_Posting->isVisible() && FCanDelete && filled && row.canPost);
}

TRegisterRowState TfrmDataDtlOpt::CurrentRowState() const
{
    // A closed or empty list gives a state with every flag false.
    if (!qryDaftar->isActive() || qryDaftar->isEmpty())
        return TRegisterRowState{false, false, false, false};
    return m_def.rowState ? m_def.rowState(*qryDaftar) : PostingRowState(*qryDaftar);
}

void TfrmDataDtlOpt::PostingExecute()
{
    // Toggles the current row: a posted row is unposted and any other row is posted. The list is
    // re-read afterwards.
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
    // When the definition has its own delete handler or no document, the base delete is used.
    if (m_def.onDelete || !m_def.document) {
        TfrmDataDtl::DeleteExecute();
        return;
    }
    if (CurrentKey().isNull())
        return;
    if (!FCanDelete)
        ShowError(MsgTidakBerhak, true);
    // Declining the confirmation stops the action with EAbort.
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
    // TfrmData::InsertExecute is called directly rather than TfrmDataDtl's, so no row is inserted
    // into the read-only list; onNew takes over.
    TfrmData::InsertExecute();
    if (m_def.onNew)
        m_def.onNew(this);
}

void TfrmDataDtlOpt::EditExecute()
{
    TfrmData::EditExecute();
    // onEdit runs only when there is a current row.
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
    // Mode 2, used by the layout action, may run without a current row; other modes need a key.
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

void TfrmDataDtlOpt::ShowRegisterReport(const QString& fileName, const QString& alias, const QString& sql,
                                        const QStringList& names, const QVariantList& values, bool design)
{
    if (!FCanPrint)
        ShowError(MsgTidakBerhak, true);
    // A single extra report is created on first use and reused; each call resets its file, alias,
    // rows, variables and datasets.
    if (!m_extraReport)
        m_extraReport = new TKwReport(this);
    m_extraReport->FileName = ReportDir + fileName;
    m_extraReport->Alias = alias;
    // sql is captured by value, so the provider does not depend on the caller's string.
    m_extraReport->SetDatasetProvider([sql]() {
        QSqlQuery rows = RunQuery(sql);
        return TKwReportTable::fromQuery(rows);
    });
    m_extraReport->SetVariables(names, values);
    m_extraReport->ClearDatasets();
    m_extraReport->AddDataset(TKwCompanyDataset::Open({{"NamaPerusahaan", Company[cpNama]},
                                                       {"AlamatPerusahaan", Company[cpAlamat]},
                                                       {"TelpPerusahaan", Company[cpTelp]},
                                                       {"Judul", windowTitle()},
                                                       {"Tgl1", Period().from},
                                                       {"Tgl2", Period().to},
                                                       {"NamaUser", TUser.Nama}}),
                              "Company");
    if (design)
        m_extraReport->Design();
    else
        m_extraReport->Preview();
}

void TfrmDataDtlOpt::PrepareReport()
{
    if (!FReport)
        return;
    const TRegisterPeriod period = Period();
    // Tgl1/Tgl2 and Tanggal1/Tanggal2 both carry the period's start and end.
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
    // The datasets are cleared first, so repeated calls leave only a single Company dataset.
    FReport->ClearDatasets();
    FReport->AddDataset(company, "Company");
}

// --- rules ---------------------------------------------------------------------------------------------

TRegisterRowState PostingRowState(const TKwDataset& list)
{
    const TKwField* posting = list.findField("posting");
    // A missing posting field, or any value other than 1, counts as not posted; the fourth member
    // is always true.
    const bool posted = posting && posting->asInteger() == 1;
    return TRegisterRowState{!posted, !posted, posted, true};
}

QString DocumentDeleteMessage(const std::exception& e)
{
    // Error code 1451 gets a fixed message. Any other non-zero code shows the database message and
    // code, for example "…\r\nError Code : 1062". Code 0 falls through to the general cases.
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
    // A user without the haStatus right for the menu gets the no-rights message and no window.
    if (def.menuId > 0 && !CekHakAkses(def.menuId, {haStatus})) {
        ShowTidakBerhak();
        return nullptr;
    }
    for (TfrmBase* child : TMdiFrame::Children()) {
        auto* open = qobject_cast<TfrmDataDtlOpt*>(child);
        // An open window is reused only if its caption matches and its exact type is
        // TfrmDataDtlOpt, so windows of derived classes are never reused. It is brought to front,
        // maximised and re-filtered.
        if (open && open->Def().caption == def.caption && typeid(*open) == typeid(TfrmDataDtlOpt)) {
            TMdiFrame::BringToFront(open);
            open->pnlOption->setVisible(true);
            open->SetChildWindowState(Qt::WindowMaximized);
            open->Filter();
            return open;
        }
    }
    // Otherwise a new window is registered with the frame under the definition's menu action,
    // maximised and shown.
    auto* window = new TfrmDataDtlOpt(def);
    TMdiFrame::AddChild(window, TMdiFrame::MainAction(def.menuAction));
    window->SetChildWindowState(Qt::WindowMaximized);
    window->show();
    return window;
}
