/*
 * Implements the goods-receipt register. Its TRegisterDef lists receipts with a computed discount
 * and total, takes lines from terimadetail, and uses a per-row state to decide which of change,
 * delete, post and unpost apply. The constructor adds "&Retur", "Cetak Detail" and "Layout Detail"
 * and a category panel. The panel's conditions feed both AdjustListQuery, for the list on screen,
 * and ReceiptLinesSQL, for both reports. "&Retur" goes through a replaceable hook, and CariTerima
 * reuses the same window as a modal picker.
 */
#include "purchasing/ui/TfrmDataTerima.h"

#include "access/HakAkses.h"
#include "db/KwDBModule.h"
#include "db/TypeUnit.h"
#include "framework/TDataBarang.h"
#include "framework/ui/TKwOptionPanel.h"
#include "framework/ui/TRegisterCategoryPanel.h"
#include "framework/ui/TfrmCariBarang.h"
#include "master/ui/TfrmDataGudang.h"
#include "master/ui/TfrmDataMerk.h"
#include "master/ui/TfrmDataSupplier.h"
#include "master/ui/TfrmDataTipe.h"
#include "purchasing/TerimaDocument.h"
#include "purchasing/ui/TfrmTerimaBarang.h"
#include "util/KwFunctions.h"

#include <QAction>

namespace {

// Menu ids for rights checks; MenuReturTerima must match the constant in TfrmDataReturTerima.cpp.
const int MenuTerima = 19;
const int MenuReturTerima = 22;

// Turns a lookup dialog into a category. The lambda runs cari on the typed text and, on success,
// copies the chosen record's key and display name out through the member pointers. A failed lookup
// leaves chosen and shown untouched.
template <class TData>
TRegisterCategory Category(const QString& caption, const QString& condition,
                           bool (*cari)(const QString&, TData&), QVariant TData::*key, QString TData::*name)
{
    return {caption, condition, [cari, key, name](const QString& k, QVariant& chosen, QString& shown) {
                TData d;
                if (!cari(k, d))
                    return false;
                chosen = d.*key;
                shown = d.*name;
                return true;
            }};
}

// Each condition uses an alias (g, m, t, s, bd) that is defined both by the list query after
// AdjustListQuery's joins and by ReceiptLinesSQL, so the same strings work in both.
QVector<TRegisterCategory> Categories()
{
    // CariBarang reports no choice by leaving kodebarang empty rather than by returning false. An
    // empty code therefore clears the key and counts as not chosen.
    auto barang = [](const QString& k, QVariant& key, QString& name) {
        TDataBarang d;
        CariBarang(k, " group by kodebarang ", d);
        key = d.kodebarang.isEmpty() ? QVariant() : QVariant(d.kodebarang);
        name = d.nama;
        return !d.kodebarang.isEmpty();
    };
    return {Category<TDataGudang>("Per Gudang", "g.idgudang = ", CariGudang, &TDataGudang::idgudang,
                                  &TDataGudang::asalgudang),
            Category<TDataMerk>("Per Merk", "m.idmerk = ", CariMerk, &TDataMerk::idmerk, &TDataMerk::merk),
            Category<TDataTipe>("Per Tipe", "t.idtipe = ", CariTipe, &TDataTipe::idtipe, &TDataTipe::tipe),
            Category<TDataSupplier>("Per Supplier", "s.idsupplier = ", CariSupplier,
                                    &TDataSupplier::idsupplier, &TDataSupplier::nama),
            {"Per Barang", "bd.kodebarang = ", barang}};
}

// Net total for alias a: subtotal less the three discount amounts plus tax, or 0 if any part is
// NULL. For example, 1000 - 100 - 50 - 0 + 85 = 935.
QString Total(const QString& a)
{
    return "COALESCE((" + a + ".`subtotal`-" + a + ".`disknominal`-" + a + ".`disknilai`-" + a +
           ".`diskabcnominal`+" + a + ".`pajaknominal`),0)";
}

} // namespace

TRegisterDef TfrmDataTerima::Register()
{
    TRegisterDef def;
    def.caption = "Data Penerimaan Barang";
    def.menuId = MenuTerima;
    def.menuAction = "_PenerimaanBarang";
    // disknominal is recomputed here from diskpersen and subtotal, for example 10 on 500000 gives
    // 50000. disktotal and total use the stored disknominal column instead.
    def.query.select =
        "bl.nofaktur, bl.nonota, bl.nosuratjalan, bl.idgudang, g.asalgudang, g.asalgudang namagudang, "
        "bl.idsupplier, s.nama namasupplier, bl.tanggal, bl.diskpersen, "
        "((bl.diskpersen/100)*bl.subtotal) disknominal, bl.disknilai, "
        "(bl.`disknominal`+bl.`disknilai`+bl.`diskabcnominal`) disktotal, " +
        Total("bl") + " total, s.alamat, bl.posting, bl.pembayaran, bl.retur, bl.noorder";
    def.query.from = "terima bl LEFT JOIN supplier s ON s.idsupplier=bl.idsupplier "
                     "LEFT JOIN gudang g ON g.idgudang=bl.idgudang";
    def.query.orderBy = "bl.tanggal desc, bl.nonota desc";
    def.dateColumn = "bl.tanggal";
    TKwColumn diskon("disktotal", "Diskon Total", 100), total("total", "Total", 110),
        bayar = TKwColumn::Check("pembayaran", "Pembayaran", 75);
    diskon.visible = total.visible = bayar.visible = false;
    def.columns = {{"nofaktur", "No. Penerimaan", 120},
                   {"nonota", "No. Nota", 150},
                   {"nosuratjalan", "No.Surat Jalan", 120},
                   {"tanggal", "Tanggal", 90},
                   {"namasupplier", "Supplier", 200},
                   diskon,
                   total,
                   TKwColumn::Check("posting", "Posting", 60),
                   bayar,
                   TKwColumn::Check("retur", "Retur", 50),
                   {"noorder", "No. Order", 120}};
    def.keyField = "nofaktur";
    // subtotalDetail is qty times the unit price net of the three per-unit discount amounts. For
    // example, qty 3 at 10000 less 1000, 500 and 0 gives 25500.
    def.lines.select = "bd.nourut, bd.kodebarang, b.nama, bd.qty, s.satuan, bd.hargabeli, bd.diskpersen, "
                       "bd.disknilai, bd.diskabc, "
                       "COALESCE(bd.qty*(bd.hargabeli-bd.disknominal-bd.disknilai-bd.diskabcnominal),0) "
                       "subtotalDetail, bd.memo";
    def.lines.from = "terimadetail bd LEFT JOIN satuan s ON s.idsatuan=bd.idsatuan "
                     "LEFT JOIN barang b ON b.kodebarang=bd.kodebarang LEFT JOIN merk m ON m.idmerk=b.idmerk "
                     "LEFT JOIN tipe t ON t.idtipe=b.idtipe";
    def.lines.orderBy = "bd.nourut";
    def.linesLink = "bd.nofaktur";
    TKwColumn harga("hargabeli", "Harga Beli", 100), persen("diskpersen", "%", 50),
        nilai("disknilai", "Nilai", 70), abc("diskabc", "(a+b+c)", 70),
        sub("subtotalDetail", "Subtotal", 110);
    // The three discount columns share the "Diskon" header group; price, discounts and subtotal
    // start hidden.
    for (TKwColumn* c : {&persen, &nilai, &abc})
        c->group = "Diskon";
    for (TKwColumn* c : {&harga, &persen, &nilai, &abc, &sub})
        c->visible = false;
    def.lineColumns = {{"nourut", "No.", 35},
                       {"kodebarang", "Kode", 90},
                       {"nama", "Barang", 220},
                       {"qty", "Qty", 80},
                       {"satuan", "Satuan", 70},
                       harga,
                       persen,
                       nilai,
                       abc,
                       sub,
                       {"memo", "Memo", 200}};
    def.reportFile = "DataTerimaBarang.fr3";
    def.reportAlias = "TerimaBarang";
    def.notaKind = dkTerima;
    def.document = &TTerimaDocument::Def();
    def.insertCaption = "PENERIMAAN";
    def.rowState = RowState;
    def.onNew = [](TfrmDataDtlOpt* w) { ShowTerimaBarang(QString(), w->_Filter, w); };
    def.onEdit = [](TfrmDataDtlOpt* w) { ShowTerimaBarang(w->CurrentKey().toString(), w->_Filter, w); };
    def.onLihat = [](TfrmDataDtlOpt* w) { ShowTerimaBarang(w->CurrentKey().toString(), nullptr, w, true); };
    return def;
}

// The first flag is canEdit and the third is posted; both are read further down. A posted row only
// offers unposting, and only when neither retur nor pembayaran is 1. For example, posting 1, retur
// 0, pembayaran 1 gives false as the last flag.
TRegisterRowState TfrmDataTerima::RowState(const TKwDataset& list)
{
    if (list["posting"].asInteger() == 1) {
        const bool unpostable = list["retur"].asInteger() != 1 && list["pembayaran"].asInteger() != 1;
        return TRegisterRowState{false, false, true, unpostable};
    }
    return TRegisterRowState{true, true, false, true};
}

// A function-local static, so all register windows share one hook, created on first use. Callers
// replace it by assigning through the returned reference; until then the default only shows a
// message.
std::function<void(const QString&, QAction*)>& TfrmDataTerima::ShowReturHook()
{
    static std::function<void(const QString&, QAction*)> hook = [](const QString&, QAction*) {
        ShowInfo("Jendela Retur Penerimaan belum tersedia");
    };
    return hook;
}

TfrmDataTerima::TfrmDataTerima(QWidget* parent) : TfrmDataDtlOpt(Register(), parent)
{
    _Retur = new QAction("&Retur", this);
    _Retur->setObjectName("_Retur");
    _Retur->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_F7));
    addAction(_Retur);
    // Ctrl+F7 works anywhere in the window because the action is added to the window as well as
    // shown as an option button.
    connect(_Retur, &QAction::triggered, this, [this] { Run([this] { returExecute(); }); });
    AddOptionButton(_Retur);
    _CetakDetail = new QAction("Cetak Detail", this);
    _CetakDetail->setObjectName("_CetakDetail");
    // Layout Detail has no button, only Ctrl+Shift+F9, and runs the same report as Cetak Detail
    // with design set to true.
    _LayoutDetail = new QAction("Layout Detail", this);
    _LayoutDetail->setObjectName("_LayoutDetail");
    _LayoutDetail->setShortcut(QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_F9));
    addAction(_LayoutDetail);
    connect(_CetakDetail, &QAction::triggered, this, [this] { Run([this] { cetakDetail(false); }); });
    connect(_LayoutDetail, &QAction::triggered, this, [this] { Run([this] { cetakDetail(true); }); });
    AddOptionButton(_CetakDetail);

    // The panel lives in the option panel's content; its filterRequested reruns Filter() so the
    // list picks up the new conditions.
    pnlSortir = new TRegisterCategoryPanel(Categories(), OptionPanel()->Content());
    OptionPanel()->AddToContent(pnlSortir);
    connect(pnlSortir, &TRegisterCategoryPanel::filterRequested, this, [this] { Filter(); });
}

// Produces " AND c1 AND c2", to be appended after the period condition in the report SQL; empty
// when no category is set.
QString TfrmDataTerima::categoryConditions() const
{
    QString out;
    for (const QString& c : pnlSortir->Conditions())
        out += " AND " + c;
    return out;
}

// With no category set, the list is left as one row per receipt. Otherwise lines, items, brands
// and types are joined so the conditions can see them. Grouping by nofaktur then folds a receipt
// that matches on several lines back into one row.
void TfrmDataTerima::AdjustListQuery(TRegisterQuery& query) const
{
    const QStringList conditions = pnlSortir->Conditions();
    if (conditions.isEmpty())
        return;
    query.join("LEFT JOIN terimadetail bd ON bd.nofaktur=bl.nofaktur");
    query.join("LEFT JOIN barang b ON b.kodebarang=bd.kodebarang");
    query.join("LEFT JOIN merk m ON m.idmerk=b.idmerk");
    query.join("LEFT JOIN tipe t ON t.idtipe=b.idtipe");
    for (const QString& c : conditions)
        query.where(c);
    query.groupBy = "bl.nofaktur";
}

namespace {
// The period's receipts with their lines, for "Cetak" and "Cetak Detail".
QString ReceiptLinesSQL(const TRegisterPeriod& period, const QString& conditions)
{
    // disknominal here is the stored column, unlike the list's recomputed one. The inner join to
    // terimadetail leaves out receipts without lines. Alias b is terima and br is barang, unlike
    // the list query. The conditions come already prefixed with AND.
    return "SELECT b.nofaktur, b.nonota, b.idsupplier, b.tanggal, b.subtotal, b.diskpersen, b.disknominal, "
           "b.disknilai, b.diskabc, b.diskabcnominal, (b.diskabcnominal+b.disknilai+b.disknominal) "
           "disktotal, "
           "b.pajakpersen, b.pajaknominal, "
           "COALESCE((b.subtotal-(b.diskabcnominal+b.disknilai+b.disknominal)+b.pajaknominal),0) total, "
           "s.nama namasupplier, s.alamat, b.posting, b.pembayaran, b.retur, b.idgudang, g.asalgudang "
           "namagudang, "
           "bd.nourut, bd.kodebarang, bd.namabarang, bd.qty, bd.idsatuan, bd.hargabeli, "
           "bd.diskpersen diskpersendetail, bd.disknominal disknominaldetail, bd.disknilai disknilaidetail, "
           "bd.diskabc diskabcdetail, bd.diskabcnominal diskabcnominaldetail, "
           "(bd.disknominal+bd.disknilai+bd.diskabcnominal) diskontotal, bd.hargajual, bd.memo, "
           "COALESCE(bd.qty*(bd.hargabeli-bd.disknominal-bd.disknilai-bd.diskabcnominal),0) subtotalDetail, "
           "sat.satuan, b.jatuhtempo, tr.termin, tr.hari, tr.bulan, tr.tahun FROM terima b "
           "JOIN terimadetail bd ON bd.nofaktur=b.nofaktur LEFT JOIN supplier s ON s.idsupplier=b.idsupplier "
           "LEFT JOIN gudang g ON g.idgudang=b.idgudang LEFT JOIN satuan sat ON sat.idsatuan=bd.idsatuan "
           "LEFT JOIN termin tr ON tr.idtermin=b.idtermin LEFT JOIN barang br ON br.kodebarang=bd.kodebarang "
           "LEFT JOIN merk m ON m.idmerk=br.idmerk LEFT JOIN tipe t ON t.idtipe=br.idtipe WHERE " +
           PeriodCondition("b.tanggal", period) + conditions + " ORDER BY b.tanggal, b.nofaktur, bd.nourut";
}
} // namespace

QString TfrmDataTerima::ReportSQL() const
{
    return ReceiptLinesSQL(Period(), categoryConditions());
}

// Same rows as ReportSQL; the two prints differ only in their layout file.
QString TfrmDataTerima::DetailSQL() const
{
    return ReceiptLinesSQL(Period(), categoryConditions());
}

void TfrmDataTerima::cetakDetail(bool design)
{
    const TRegisterPeriod p = Period();
    // The window title fills the company-name slot, and tgl1 and tgl2 carry the period bounds.
    // design is false from Cetak Detail and true from Layout Detail.
    ShowRegisterReport("LapTerimaBarangDetail.Fr3", "CetakDetail", DetailSQL(),
                       {"NamaPerusahaan", "AlamatPerusahaan", "TelpPerusahaan", "tgl1", "tgl2"},
                       {windowTitle(), Company[cpAlamat], Company[cpTelp], p.from, p.to}, design);
}

void TfrmDataTerima::returExecute()
{
    // canEdit is false exactly for posted rows in RowState, so this is the posted check.
    if (CurrentKey().isNull() || CurrentRowState().canEdit)
        return; // returns are made of posted receipts only
    // The rights checked are the return menu's, not this register's.
    if (!CekHakAkses(MenuReturTerima, THakSet{haStatus}))
        ShowError(MsgTidakBerhak, true);
    // The receipt number and _Filter go to the hook so the return window can refresh this list.
    ShowReturHook()(CurrentKey().toString(), _Filter);
}

void TfrmDataTerima::UpdateActions()
{
    TfrmDataDtlOpt::UpdateActions();
    // A hidden window keeps only the base's action states.
    if (!isVisible())
        return;
    const bool filled = !CurrentKey().isNull();
    // Cetak Detail needs FCanPrint and a current row. _Retur also needs to be visible, which
    // CariTerima turns off.
    _CetakDetail->setEnabled(FCanPrint && filled);
    // A return takes goods off the card: offered for posted receipts only.
    _Retur->setEnabled(_Retur->isVisible() && filled && CurrentRowState().posted);
}

TfrmDataTerima* ShowDataTerima(QAction* action)
{
    TfrmDataTerima* w = ShowRegister<TfrmDataTerima>(MenuTerima, action);
    if (w)
        w->pnlSortir->SetExpanded(false);
    return w;
}

bool CariTerima(const QString& keyword, TDataTerima& data, const QStringList& conditions)
{
    // Reset first, so a cancelled pick leaves an empty record.
    data = TDataTerima();
    // A local modal window. Its return action and option panel are hidden, and the fixed
    // conditions narrow the list before ExecPick shows it with the keyword.
    TfrmDataTerima window;
    window._Retur->setVisible(false);
    window.SetFixedConditions(conditions);
    window.pnlOption->setVisible(false);
    if (!window.ExecPick(keyword))
        return false;
    // The chosen row is read from the window's list dataset before the window is destroyed on
    // return.
    data = TDataTerima::FromRow(*window.qryDaftar);
    return !data.nofaktur.isEmpty();
}
