/*
 * Builds the purchase order register and its order picker. Register fills a TRegisterDef with the
 * header list, the line list and the callbacks that open the order window, and the constructor
 * adds the detail-print actions and the category panel. The panel's conditions use the aliases od,
 * b, m, tp, g, sk and s. AdjustListQuery joins the line, item, brand and type tables only when a
 * condition is set, and the two report queries append the same conditions through
 * categoryConditions. RowState decides per list row which actions are open, and CariOrder reuses
 * the register in pick mode and returns the chosen row as a TDataOrder.
 */
#include "purchasing/ui/TfrmDataOrder.h"

#include "access/HakAkses.h"
#include "db/KwDBModule.h"
#include "db/TypeUnit.h"
#include "framework/TDataBarang.h"
#include "framework/ui/ButtonImages.h"
#include "framework/ui/TKwOptionPanel.h"
#include "framework/ui/TRegisterCategoryPanel.h"
#include "framework/ui/TfrmCariBarang.h"
#include "master/ui/TfrmDataGudang.h"
#include "master/ui/TfrmDataMerk.h"
#include "master/ui/TfrmDataSupplier.h"
#include "master/ui/TfrmDataTipe.h"
#include "purchasing/OrderBeliDocument.h"
#include "purchasing/OrderReceipts.h"
#include "purchasing/ui/TfrmOrder.h"
#include "util/KwFunctions.h"

#include <QAction>

namespace {

// Register's menuId and ShowDataOrder both use this id, so they refer to the same register window.
const int MenuOrder = 26;

// Each category pairs a caption with the condition prefix that the found key is appended to. Its
// lookup turns the typed keyword into that key and a display name, and returns false when nothing
// is found. "Dikirim ke Supplier" and "Per Supplier" share one lookup but test different aliases:
// sk is the idsupplier_terima join and s is the ordering supplier.
QVector<TRegisterCategory> Categories()
{
    auto gudang = [](const QString& k, QVariant& key, QString& name) {
        TDataGudang d;
        if (!CariGudang(k, d))
            return false;
        key = d.idgudang;
        name = d.asalgudang;
        return true;
    };
    auto supplier = [](const QString& k, QVariant& key, QString& name) {
        TDataSupplier d;
        if (!CariSupplier(k, d))
            return false;
        key = d.idsupplier;
        name = d.nama;
        return true;
    };
    auto merk = [](const QString& k, QVariant& key, QString& name) {
        TDataMerk d;
        if (!CariMerk(k, d))
            return false;
        key = d.idmerk;
        name = d.merk;
        return true;
    };
    auto tipe = [](const QString& k, QVariant& key, QString& name) {
        TDataTipe d;
        if (!CariTipe(k, d))
            return false;
        key = d.idtipe;
        name = d.tipe;
        return true;
    };
    // The result of CariBarang is not checked. An empty kodebarang afterwards counts as nothing
    // found, so the key becomes null and the lookup returns false. The search is given " group by
    // kodebarang " as its suffix.
    auto barang = [](const QString& k, QVariant& key, QString& name) {
        TDataBarang d;
        CariBarang(k, " group by kodebarang ", d);
        key = d.kodebarang.isEmpty() ? QVariant() : QVariant(d.kodebarang);
        name = d.nama;
        return !d.kodebarang.isEmpty();
    };
    return {{"Dikirim ke Gudang", "g.idgudang = ", gudang},
            {"Dikirim ke Supplier", "sk.`idsupplier` = ", supplier},
            {"Per Merk", "m.idmerk = ", merk},
            {"Per Tipe", "tp.idtipe = ", tipe},
            {"Per Supplier", "s.idsupplier = ", supplier},
            {"Per Barang", "od.kodebarang = ", barang}};
}

// Net total of a header alias: subtotal, less the three discount amounts, plus tax. If any of
// these columns is null the sum is null, and COALESCE then yields 0. Example: subtotal 1000,
// disknominal 100, disknilai 50, diskabcnominal 0 and pajaknominal 85 give 935.
QString Total(const QString& a)
{
    return "COALESCE((" + a + ".`subtotal`-" + a + ".`disknominal`-" + a + ".`disknilai`-" + a +
           ".`diskabcnominal`+" + a + ".`pajaknominal`),0)";
}

} // namespace

TRegisterDef TfrmDataOrder::Register()
{
    TRegisterDef def;
    def.caption = "Data Order Pembelian";
    def.menuId = MenuOrder;
    def.menuAction = "_Order";
    // The constant columns totalygdibayarkan and sisaHutang are always 0 in this list. They keep
    // the row shape the same as a caller's own list given to the second CariOrder, where
    // sisaHutang carries an amount.
    def.query.select =
        "ob.`noorder`, ob.`nonota`, ob.`idsupplier`, ob.`tanggal`, ob.`diskpersen`, ob.`disknominal`, "
        "ob.`disknilai`, (ob.`disknominal`+ob.`disknilai`+ob.`diskabcnominal`) disktotal, " +
        Total("ob") +
        " total, s.`nama` namasuplier, s.`alamat` alamatsup, s.`telp` telpsupplier, ob.`posting`, "
        "ob.`pembayaran`, ob.`idgudang`, g.`asalgudang`, 0 totalygdibayarkan, 0 sisaHutang, "
        "ob.`kirimke`, ob.`diterimasebagian`, ob.`diterimapenuh`, ob.`produksi`";
    // Every join is LEFT, so an order with no matching supplier, warehouse, staff or term is still
    // listed. The sk join on idsupplier_terima exists so the "Dikirim ke Supplier" category has a
    // table to test.
    def.query.from = "orderbeli ob LEFT JOIN supplier s ON s.idsupplier=ob.idsupplier "
                     "LEFT JOIN gudang g ON g.idgudang=ob.idgudang "
                     "LEFT JOIN karyawan k1 ON k1.idkaryawan=ob.idkaryawan1 "
                     "LEFT JOIN karyawan k2 ON k2.idkaryawan=ob.idkaryawan2 "
                     "LEFT JOIN karyawan k3 ON k3.idkaryawan=ob.idkaryawan3 "
                     "LEFT JOIN termin t ON t.idtermin=ob.idtermin "
                     "LEFT JOIN supplier sk ON sk.idsupplier=ob.idsupplier_terima";
    def.query.orderBy = "ob.tanggal desc, ob.noorder desc";
    def.dateColumn = "ob.tanggal";
    // Takes the column by value, sets its group header and returns the copy, so it can be used
    // inline inside the initializer list.
    auto group = [](TKwColumn c, const QString& g) {
        c.group = g;
        return c;
    };
    def.columns = {{"noorder", "No. Order Pembelian", 120},
                   {"tanggal", "Tanggal", 90},
                   {"namasuplier", "Nama Suplier", 200},
                   {"kirimke", "Tujuan", 70},
                   {"disktotal", "Total Diskon", 100},
                   {"total", "Total", 110},
                   TKwColumn::Check("produksi", "Produksi", 60),
                   TKwColumn::Check("posting", "Posting", 60),
                   group(TKwColumn::Check("diterimasebagian", "Sebagian", 65), "Diterima"),
                   group(TKwColumn::Check("diterimapenuh", "Penuh", 55), "Diterima"),
                   TKwColumn::Check("pembayaran", "Pembayaran", 75)};
    def.keyField = "noorder";
    // The line subtotal multiplies qty by the price less the three per-unit discount amounts.
    // Example: qty 3, hargabeli 100, disknominal 10, disknilai 5 and diskabcnominal 0 give 3 × 85
    // = 255.
    def.lines.select =
        "bd.nourut, bd.kodebarang, b.nama, bd.qty, s.satuan, bd.hargabeli, bd.diskpersen, bd.disknilai, "
        "bd.diskabc, (bd.`disknominal`+bd.`disknilai`+bd.`diskabcnominal`) disktotal, "
        "COALESCE(bd.qty*(bd.hargabeli-bd.disknominal-bd.disknilai-bd.diskabcnominal),0) subtotalDetail, "
        "bd.memo";
    def.lines.from = "orderbelidetail bd LEFT JOIN satuan s ON s.idsatuan=bd.idsatuan "
                     "LEFT JOIN barang b ON b.kodebarang=bd.kodebarang LEFT JOIN merk m ON m.idmerk=b.idmerk "
                     "LEFT JOIN tipe t ON t.idtipe=b.idtipe";
    def.lines.orderBy = "bd.nourut";
    def.linesLink = "bd.noorder";
    // The three discount inputs are hidden but grouped under "Diskon"; disktotal shows their
    // combined amount.
    TKwColumn persen("diskpersen", "%", 50), nilai("disknilai", "Nilai", 70), abc("diskabc", "(a+b+c)", 70);
    for (TKwColumn* c : {&persen, &nilai, &abc}) {
        c->group = "Diskon";
        c->visible = false;
    }
    def.lineColumns = {{"nourut", "No.", 35},
                       {"kodebarang", "Kode", 90},
                       {"nama", "Barang", 200},
                       {"qty", "Qty", 70},
                       {"satuan", "Satuan", 70},
                       {"hargabeli", "Harga Beli", 100},
                       persen,
                       nilai,
                       abc,
                       {"disktotal", "Total Diskon", 90},
                       {"subtotalDetail", "Subtotal", 110},
                       {"memo", "Memo", 150}};
    def.reportFile = "DataOrderBeli.fr3";
    def.reportAlias = "OrderBeli";
    def.notaKind = dkOrderBeli;
    def.document = &TOrderBeliDocument::Def();
    def.insertCaption = "ORDER BARANG";
    def.rowState = RowState;
    def.onNew = [](TfrmDataDtlOpt* w) { ShowOrder(QString(), w->_Filter, w); };
    def.onEdit = [](TfrmDataDtlOpt* w) { ShowOrder(w->CurrentKey().toString(), w->_Filter, w); };
    def.onLihat = [](TfrmDataDtlOpt* w) { ShowOrder(w->CurrentKey().toString(), nullptr, w, true); };
    return def;
}

// An order received partly or fully gets false for every flag except the posted one. Otherwise the
// first two flags hold only while the order is unposted and the last is true. Example: a posted
// order with no receipt gives {false, false, true, true}.
TRegisterRowState TfrmDataOrder::RowState(const TKwDataset& list)
{
    const bool posted = list["posting"].asInteger() == 1;
    if (list["diterimasebagian"].asInteger() == 1 || list["diterimapenuh"].asInteger() == 1)
        return TRegisterRowState{false, false, posted, false};
    return TRegisterRowState{!posted, !posted, posted, true};
}

TfrmDataOrder::TfrmDataOrder(QWidget* parent) : TfrmDataDtlOpt(Register(), parent)
{
    // Both actions run cetakDetail through Run; the layout action opens the designer instead. Only
    // Cetak Detail gets an option button. Layout Detail is added to the window with addAction so
    // that its Ctrl+Shift+F9 shortcut still works.
    _CetakDetail = new QAction("Cetak Detail", this);
    _CetakDetail->setObjectName("_CetakDetail");
    _LayoutDetail = new QAction("Layout Detail", this);
    _LayoutDetail->setObjectName("_LayoutDetail");
    _LayoutDetail->setShortcut(QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_F9));
    addAction(_LayoutDetail);
    connect(_CetakDetail, &QAction::triggered, this, [this] { Run([this] { cetakDetail(false); }); });
    connect(_LayoutDetail, &QAction::triggered, this, [this] { Run([this] { cetakDetail(true); }); });
    AddOptionButton(_CetakDetail);

    // A filter request from the panel calls Filter, which rebuilds the list through
    // AdjustListQuery with the panel's current conditions.
    pnlSortir = new TRegisterCategoryPanel(Categories(), OptionPanel()->Content());
    OptionPanel()->AddToContent(pnlSortir);
    connect(pnlSortir, &TRegisterCategoryPanel::filterRequested, this, [this] { Filter(); });
}

QString TfrmDataOrder::categoryConditions(const QString& lineAlias) const
{
    QString out;
    for (QString c : pnlSortir->Conditions())
        out += " AND " + c.replace("od.", lineAlias + ".");
    return out;
}

// With no condition the query stays one row per order. Joining the lines gives one row per order
// line, so grouping by ob.noorder collapses the result back to one row per order.
void TfrmDataOrder::AdjustListQuery(TRegisterQuery& query) const
{
    const QStringList conditions = pnlSortir->Conditions();
    if (conditions.isEmpty())
        return;
    query.join("LEFT JOIN `orderbelidetail` od ON od.`noorder` = ob.`noorder`");
    query.join("LEFT JOIN barang b ON b.kodebarang=od.`kodebarang`");
    query.join("LEFT JOIN merk m ON m.idmerk=b.idmerk");
    query.join("LEFT JOIN tipe tp ON tp.idtipe=b.idtipe");
    for (const QString& c : conditions)
        query.where(c);
    query.groupBy = "ob.noorder";
}

// The inner JOIN on orderbelidetail gives one row per order line, so an order with no lines is
// left out. The warehouse category is tested on the order's own idgudang column instead of the
// gudang join.
QString TfrmDataOrder::ReportSQL() const
{
    const TRegisterPeriod p = Period();
    return "SELECT o.noorder, o.nonota, o.idsupplier, o.tanggal, o.subtotal, o.diskpersen, o.disknominal, "
           "o.disknilai, o.diskabc, o.diskabcnominal, (o.diskabcnominal+o.disknilai+o.disknominal) "
           "disktotal, "
           "o.pajakpersen, o.pajaknominal, " +
           Total("o") +
           " total, s.nama namasupplier, s.alamat, o.posting, o.pembayaran, o.idgudang, g.asalgudang "
           "namagudang, "
           "o.kirimke, o.diterimasebagian, o.diterimapenuh, od.nourut, od.kodebarang, od.namabarang, od.qty, "
           "od.hargabeli, od.diskpersen diskpersendetail, od.disknilai disknilaidetail, od.memo, "
           "COALESCE(od.qty*(od.hargabeli-od.disknominal-od.disknilai-od.diskabcnominal),0) subtotalDetail, "
           "sat.satuan, o.jatuhtempo, t.termin, t.hari, t.bulan, t.tahun FROM orderbeli o "
           "JOIN orderbelidetail od ON od.noorder=o.noorder LEFT JOIN supplier s ON "
           "s.idsupplier=o.idsupplier "
           "LEFT JOIN gudang g ON g.idgudang=o.idgudang LEFT JOIN supplier sk ON "
           "sk.idsupplier=o.idsupplier_terima "
           "LEFT JOIN satuan sat ON sat.idsatuan=od.idsatuan LEFT JOIN termin t ON t.idtermin=o.idtermin "
           "LEFT JOIN barang b ON b.kodebarang=od.kodebarang LEFT JOIN merk m ON m.idmerk=b.idmerk "
           "LEFT JOIN tipe tp ON tp.idtipe=b.idtipe WHERE " +
           PeriodCondition("o.tanggal", p) + categoryConditions("od").replace("g.idgudang", "o.idgudang") +
           " ORDER BY o.tanggal, o.noorder, od.nourut";
}

// In design mode the report opens even with no current order, so the layout can be edited.
// qtyDiterima is the ReceivedBaseSQL value divided by the BaseQtySQL value for 1 of the line's
// unit, rounded to 4 places, and YangbelumDiterima is qty minus that. Example: 36 over 12 gives 3
// received, and a qty of 5 leaves 2.
void TfrmDataOrder::cetakDetail(bool design)
{
    const QString number = CurrentKey().toString();
    if (!design && number.isEmpty())
        return;
    const QString received = OrderReceipts::ReceivedBaseSQL("o.noorder", "od.kodebarang") + "/" +
                             OrderReceipts::BaseQtySQL("1", "od.idsatuan", "od.kodebarang");
    const QString sql =
        "SELECT o.noorder, o.tanggal, o.idgudang, g.asalgudang, s.nama NamaSuplier, o.diskpersen, "
        "o.disknominal, "
        "o.disknilai, o.diskabc, o.diskabcnominal, o.pajakpersen, o.pajaknominal, "
        "(o.`disknominal`+o.`disknilai`+o.`diskabcnominal`) disktotal, o.subtotal, "
        "(o.`subtotal`-(o.`disknominal`+o.`disknilai`+o.`diskabcnominal`)+o.`pajaknominal`) totalsemua, 0 "
        "total, "
        "od.nourut, od.kodebarang, od.namabarang, od.qty, od.hargabeli, od.diskpersen diskpersendetail, "
        "od.disknilai disknilaidetail, od.hargajual, od.memo, sat.satuan, m.merk, tp.tipe, "
        "(od.qty*(od.hargabeli-(od.disknominal+od.disknilai+od.diskabcnominal))) subtotalperitem, "
        "ROUND(" +
        received + ",4) qtyDiterima, od.qty-ROUND(" + received +
        ",4) YangbelumDiterima FROM orderbeli o JOIN orderbelidetail od ON od.noorder=o.noorder "
        "LEFT JOIN supplier s ON s.idsupplier=o.idsupplier LEFT JOIN gudang g ON g.idgudang=o.idgudang "
        "LEFT JOIN supplier sk ON sk.idsupplier=o.idsupplier_terima LEFT JOIN satuan sat ON "
        "sat.idsatuan=od.idsatuan LEFT JOIN barang b ON b.kodebarang=od.kodebarang LEFT JOIN merk m ON "
        "m.idmerk=b.idmerk LEFT JOIN tipe tp ON tp.idtipe=b.idtipe WHERE o.noorder=" +
        QuotedSQL(number) + categoryConditions("od").replace("g.idgudang", "o.idgudang") +
        " ORDER BY od.nourut";
    const TRegisterPeriod p = Period();
    // The parameter names pair with the values list by position.
    ShowRegisterReport("LaporanDetailBarangOrder&Diterima.Fr3", "CetakDetail", sql,
                       {"NamaPerusahaan", "AlamatPerusahaan", "TelpPerusahaan", "tgl1", "tgl2"},
                       {windowTitle(), Company[cpAlamat], Company[cpTelp], p.from, p.to}, design);
}

// The base class updates its actions first. A hidden window stops there. Cetak Detail needs the
// print right and a current row.
void TfrmDataOrder::UpdateActions()
{
    TfrmDataDtlOpt::UpdateActions();
    if (!isVisible())
        return;
    _CetakDetail->setEnabled(FCanPrint && !CurrentKey().isNull());
}

// ShowRegister may return null, so the sort panel is collapsed only when a window came back.
TfrmDataOrder* ShowDataOrder(QAction* action)
{
    TfrmDataOrder* w = ShowRegister<TfrmDataOrder>(MenuOrder, action);
    if (w)
        w->pnlSortir->SetExpanded(false);
    return w;
}

namespace {
// data is reset first, so any false return leaves noorder empty. The option panel is hidden in
// pick mode. A chosen row with an empty noorder also counts as nothing picked.
bool Pick(TfrmDataOrder& window, const QString& keyword, TDataOrder& data)
{
    data = TDataOrder();
    window.pnlOption->setVisible(false);
    if (!window.ExecPick(keyword))
        return false;
    data = TDataOrder::FromRow(*window.qryDaftar);
    return !data.noorder.isEmpty();
}
} // namespace

// The window is local and exists only for the length of the pick. The caller's conditions stay
// fixed on its list.
bool CariOrder(const QString& keyword, const QStringList& conditions, TDataOrder& data)
{
    TfrmDataOrder window;
    window.SetFixedConditions(conditions);
    return Pick(window, keyword, data);
}

// Replaces the register's list query with the caller's, whose columns must match what
// TDataOrder::FromRow reads.
bool CariOrder(const QString& keyword, const TRegisterQuery& list, TDataOrder& data)
{
    TfrmDataOrder window;
    window.SetListQuery(list);
    return Pick(window, keyword, data);
}
