#include "outgoing/KeluarDocument.h"

#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "db/TypeUnit.h"
#include "outgoing/OrderIssues.h"
#include "outgoing/OutgoingLines.h"
#include "trade/ItemUnits.h"
#include "util/KwFunctions.h"

const char* const TKeluarDocument::MsgQty =
    "qty tidak boleh kurang dari 0 ,lebih dari order atau lebih dari stok";
const char* const TKeluarDocument::MsgUsed = "Data sudah digunakan, jadi tidak bisa dihapus";

namespace {

const QString Working = QStringLiteral("keluardetailtemp");

TDocumentColumn In(const QString& name, TColumnKind kind = TColumnKind::Text, bool insertOnly = false)
{
    return {name, kind, TDocumentColumn::Input, insertOnly};
}
TDocumentColumn Out(const QString& name, TColumnKind kind = TColumnKind::Integer)
{
    return {name, kind, TDocumentColumn::Computed, false};
}

// The lines of one item together, in the item's base unit, beside what they may take.
struct ItemTotal
{
    QString code;
    QString grup;
    QString satuan; // the base unit's name
    bool inOrder = false;
    Decimal qty;   // the lines together
    Decimal open;  // ordered less what every other goods out of the order issued
    Decimal stock; // the warehouse's stock, the document's own card rows left out
};

// The lines of `source` (alias l) that meet `where`, summed per item: the query and what it
// read.
QString ItemTotalsSQL(const QString& source, const QString& where, const QString& noorder,
                      const QVariant& idgudang, const QString& leftOut)
{
    const QString order = noorder.isEmpty() ? QStringLiteral("NULL") : QuotedSQL(noorder);
    const QString warehouse = SqlLiteral(TColumnKind::Integer, idgudang);
    // The lines, the order and its goods out are each summed per item once and joined by item;
    // only the stock is read per item, from the card's key. The per-item sums are each made once
    // (the order's goods out through their order's index), not again for every item.
    return "SET STATEMENT optimizer_switch='split_materialized=off' FOR SELECT t.kodebarang, t.grup, "
           "t.satuan, "
           "t.qtybase, oi.kodebarang IS NOT NULL inorder, "
           "COALESCE(oi.qtybase,0)-COALESCE(ii.qtybase,0) openbase, " +
           OrderIssues::StockSQL("t.kodebarang", warehouse, leftOut) +
           " stok FROM (SELECT l.kodebarang, MAX(COALESCE(l_b.grup,'')) grup, MAX(COALESCE(s.satuan,'')) "
           "satuan, "
           "SUM((l.qty)*" +
           OrderIssues::JoinedFactorSQL("l") + ") qtybase FROM " + source + " l" +
           OrderIssues::FactorJoinsSQL("l") + " LEFT JOIN satuan s ON s.idsatuan=l_b.idsatuan WHERE " +
           where + " GROUP BY l.kodebarang) t LEFT JOIN " + OrderIssues::OrderedPerItemSQL(order) +
           " oi ON oi.kodebarang=t.kodebarang LEFT JOIN " + OrderIssues::IssuedPerItemSQL(order, leftOut) +
           " ii ON ii.kodebarang=t.kodebarang ORDER BY t.kodebarang";
}

QList<ItemTotal> ItemTotalsFrom(const QList<QVariantMap>& rows)
{
    QList<ItemTotal> totals;
    for (const QVariantMap& r : rows) {
        ItemTotal t;
        t.code = r.value("kodebarang").toString();
        t.grup = r.value("grup").toString();
        t.satuan = r.value("satuan").toString();
        t.inOrder = r.value("inorder").toInt() == 1;
        t.qty = Decimal::fromVariant(r.value("qtybase"));
        t.open = Decimal::fromVariant(r.value("openbase"));
        t.stock = Decimal::fromVariant(r.value("stok"));
        totals << t;
    }
    return totals;
}

QList<ItemTotal> ItemTotals(const QString& source, const QString& where, const QString& noorder,
                            const QVariant& idgudang, const QString& leftOut)
{
    return ItemTotalsFrom(GetRows(ItemTotalsSQL(source, where, noorder, idgudang, leftOut)));
}

bool OverStock(const ItemTotal& t)
{
    return t.grup != "Jasa" && t.qty > t.stock;
}

// Refuses the first item whose lines take more than the warehouse's stock.
void CheckStock(const QList<ItemTotal>& totals)
{
    for (const ItemTotal& t : totals)
        if (OverStock(t))
            throw EKwError("Qty barang " + t.code + " melebihi stok persediaan (tersedia " +
                           OutgoingLines::ShownQty(t.stock) + " " + t.satuan + ")");
}

QString BaseUnitName(const QString& item)
{
    return KwDB->GetString("SELECT COALESCE(s.satuan,'') FROM barang b LEFT JOIN satuan s ON "
                           "s.idsatuan=b.idsatuan WHERE b.kodebarang=" +
                           QuotedSQL(item));
}

// Refuses the first item of the lines (rows of LinesAgainstOrderSQL) that is not on the order
// or takes more than is open on it. Returns whether every item of the order is then issued in
// full: the order's flags as the recompute from the stored goods out gives them.
bool CheckAgainstOrder(const QList<QVariantMap>& items, const QString& noorder)
{
    for (const QVariantMap& r : items) {
        const QString code = r.value("kodebarang").toString();
        const Decimal qty = Decimal::fromVariant(r.value("qtybase"));
        const Decimal ordered = Decimal::fromVariant(r.value("orderedbase"));
        const Decimal issued = Decimal::fromVariant(r.value("otherbase"));
        if (r.value("inlines").toInt() == 1) {
            if (r.value("inorder").toInt() != 1)
                throw EKwError("Barang " + code + " tidak ada dalam order " + noorder);
            if (qty > ordered - issued)
                throw EKwError("Qty barang " + code + " melebihi order (sisa " +
                               OutgoingLines::ShownQty(ordered - issued) + " " + BaseUnitName(code) + ")");
        }
    }
    return ItemUnits::OrderCoveredInFull(items);
}

// The order's row locked; a new goods out takes only a posted order that is not fully issued.
QString LockOrderSQL(const QString& noorder)
{
    return "SELECT noorderkeluar, posting, keluarpenuh FROM orderkeluar WHERE noorderkeluar=" +
           QuotedSQL(noorder) + " FOR UPDATE";
}

void CheckOrder(const QString& noorder, const QVariantMap& order, bool newDocument)
{
    if (order.isEmpty())
        throw EKwError("Order " + noorder + " tidak ditemukan");
    if (!newDocument)
        return;
    if (order.value("posting").toInt() != 1)
        throw EKwError("Order " + noorder + " belum diposting");
    if (order.value("keluarpenuh").toInt() == 1)
        throw EKwError("Order " + noorder + " sudah keluar penuh");
}

void LockOrder(const QString& noorder, bool newDocument)
{
    if (!noorder.isEmpty())
        CheckOrder(noorder, GetRow(LockOrderSQL(noorder)), newDocument);
}

QString StoredCondition(const QString& number)
{
    return "l.nonota=" + QuotedSQL(number);
}

// Before a stored goods out is changed, deleted or unposted: no return names it; its order is
// locked. The store locks its items next, before anything of them is read or written.
void CheckChange(const TStoredDocument& stored, TDocumentChange)
{
    if (KwDB->GetInt("SELECT COUNT(*) FROM returkeluar WHERE nonota=" + QuotedSQL(stored.number) +
                     " LOCK IN SHARE MODE") > 0)
        throw EKwError(TKeluarDocument::MsgUsed);
    LockOrder(stored.row.value("noorderkeluar").toString(), false);
}

// Posting again books the stock once more: what the lines take must still be on hand (read
// under the items' locks, which the store took before this check).
void CheckPost(const TStoredDocument& stored)
{
    LockOrder(stored.row.value("noorderkeluar").toString(), false);
    CheckStock(ItemTotals("keluardetail", StoredCondition(stored.number), QString(),
                          stored.row.value("idgudang"), stored.number));
}

void UpdateOrderFlags(const TStoredDocument& stored)
{
    OrderIssues::LockAndUpdateFlags(stored.row.value("noorderkeluar").toString());
}

TDocumentDef MakeDef()
{
    TDocumentDef def;
    def.kind = "keluar";
    def.keyField = "nonota";
    def.caption = "Barang Keluar";
    def.header = {{"nonota", TColumnKind::Text, TDocumentColumn::Key, false},
                  In("noorderkeluar", TColumnKind::Text, true),
                  In("nofaktur"),
                  In("tanggal", TColumnKind::Date),
                  In("idkaryawan", TColumnKind::Integer),
                  Out("idpelanggan"),
                  In("idgudang", TColumnKind::Integer),
                  Out("idtermin"),
                  Out("jatuhtempo", TColumnKind::DateTime),
                  Out("subtotal", TColumnKind::Decimal),
                  In("diskpersen", TColumnKind::Decimal),
                  Out("disknominal", TColumnKind::Decimal),
                  In("disknilai", TColumnKind::Decimal),
                  In("pajakpersen", TColumnKind::Decimal),
                  Out("pajaknominal", TColumnKind::Decimal),
                  In("diskabc"),
                  Out("diskabcnominal", TColumnKind::Decimal),
                  In("memo"),
                  Out("iduser"),
                  Out("tgledit", TColumnKind::DateTime),
                  Out("posting"),
                  Out("penerimaan"),
                  Out("retur"),
                  Out("bayar", TColumnKind::Decimal),
                  In("idpemohon", TColumnKind::Integer)};
    def.lines = {TradeLineTableDef(TradeDocument::Keluar)};
    def.numberKind = dkBarangKeluar;
    def.stockProcedure = "sp_kartu_stok_keluar";
    def.cardKinds = {1};
    def.menuId = 20;
    def.menuAction = "_BarangKeluar";
    def.notaKind = dkBarangKeluar;
    def.changeRules = {{"COALESCE(h.retur,0)=0", "Barang keluar ini sudah diretur, tidak bisa diubah",
                        TKeluarDocument::MsgUsed}};
    def.unpostRules = {
        {"COALESCE(h.retur,0)=0", "Barang keluar ini sudah diretur, tidak bisa di-unposting", QString()},
        {"COALESCE(h.penerimaan,0)=0",
         "Barang keluar ini sudah diterima pembayarannya, tidak bisa di-unposting", QString()}};
    def.checkChange = CheckChange;
    def.checkPost = CheckPost;
    def.afterPosting = UpdateOrderFlags;
    def.afterDelete = UpdateOrderFlags;
    return def;
}

// "Tersedia" and "Qty Kurang" of the working lines (alias w), in each line's own unit.
QString LimitsAssignments(const QString& noorder, const QVariant& idgudang, const QString& leftOut)
{
    const QString order = noorder.isEmpty() ? QStringLiteral("NULL") : QuotedSQL(noorder);
    const QString factor = ItemUnits::FactorSQL("w.idsatuan", "w.kodebarang");
    return "w.qtyada=ROUND(" +
           OrderIssues::StockSQL("w.kodebarang", SqlLiteral(TColumnKind::Integer, idgudang), leftOut) + "/" +
           factor + ",4), w.qtykurang=ROUND((" + OrderIssues::OrderedBaseSQL(order, "w.kodebarang") + "-" +
           OrderIssues::IssuedBaseSQL(order, "w.kodebarang", leftOut) + ")/" + factor + ",4)";
}

} // namespace

const TDocumentDef& TKeluarDocument::Def()
{
    static const TDocumentDef def = MakeDef();
    return def;
}

TKeluarDocument::TKeluarDocument() : TTradeDocument(Def(), TradeDocument::Keluar) {}

void TKeluarDocument::New()
{
    TTradeDocument::New();
    SetValue("tanggal", KwDB->ServerTime().date());
}

void TKeluarDocument::LoadLines(const QString& number)
{
    TTradeDocument::LoadLines(number);
    // Goods out are priced at 0 whatever unit a line takes: the price per base unit stays 0.
    ExecSQL("UPDATE " + Working +
            " w JOIN barang b ON b.kodebarang=w.kodebarang SET w.grup=b.grup, w.hargaasli=w.hargajual, "
            "w.hargajualtemp=0, " +
            LimitsAssignments(OrderNumber(), Value("idgudang"), number));
}

void TKeluarDocument::ChooseOrder(const QString& noorder)
{
    if (noorder != OrderNumber())
        Lines().Clear();
    SetValue("noorderkeluar", noorder);
    const QVariantMap order =
        GetRow("SELECT idpemohon, idkaryawan FROM orderkeluar WHERE noorderkeluar=" + QuotedSQL(noorder));
    if (!order.isEmpty()) {
        SetValue("idpemohon", order.value("idpemohon"));
        SetValue("idkaryawan", order.value("idkaryawan"));
    }
    RefreshLimits();
    RecalcTotals();
}

void TKeluarDocument::ChooseWarehouse(const QVariant& idgudang)
{
    SetValue("idgudang", idgudang);
    RefreshLimits();
}

void TKeluarDocument::RefreshLineLimits()
{
    TKwDataset& ds = *Lines().lines();
    ds.checkBrowseMode();
    const QString code = ds.isEmpty() ? QString() : ds["kodebarang"].asString();
    if (code.isEmpty())
        return;
    const QString item = QuotedSQL(code);
    const QString unit = SqlLiteral(TColumnKind::Integer, ds["idsatuan"].value());
    const QString order = OrderNumber().isEmpty() ? QStringLiteral("NULL") : QuotedSQL(OrderNumber());
    const QString factor = ItemUnits::FactorSQL(unit, item);
    const QVariantMap limits =
        GetRow("SELECT ROUND(" +
               OrderIssues::StockSQL(item, SqlLiteral(TColumnKind::Integer, Value("idgudang")), Number()) +
               "/" + factor + ",4) qtyada, ROUND((" + OrderIssues::OrderedBaseSQL(order, item) + "-" +
               OrderIssues::IssuedBaseSQL(order, item, Number()) + ")/" + factor + ",4) qtykurang");
    const Decimal ada = Decimal::fromVariant(limits.value("qtyada"));
    const Decimal kurang = Decimal::fromVariant(limits.value("qtykurang"));
    if (Decimal::fromVariant(ds["qtyada"].value()) == ada &&
        Decimal::fromVariant(ds["qtykurang"].value()) == kurang)
        return;
    ds.edit();
    ds["qtyada"].setValue(ada.toString());
    ds["qtykurang"].setValue(kurang.toString());
    ds.post();
}

void TKeluarDocument::RefreshLimits()
{
    Lines().lines()->checkBrowseMode();
    ExecSQL("UPDATE " + Working + " w SET " + LimitsAssignments(OrderNumber(), Value("idgudang"), Number()) +
            " WHERE w.kodebarang<>''");
    Lines().Reread();
}

QString TKeluarDocument::ItemPickerSQL() const
{
    const QString order = QuotedSQL(OrderNumber());
    const QString warehouse = SqlLiteral(TColumnKind::Integer, Value("idgudang"));
    // The picker's own rows are emptied by the first condition; the union lists the order's
    // items kept in the warehouse, with their stock there and what is open on the order.
    return " AND b.`kodebarang` = NULL UNION  SELECT DISTINCT b.*, m.merk, t.tipe, s.satuan, k.kategori, "
           "bs.idgudang, 0, g.asalgudang, 0, IF(b.grup='Stok', " +
           OrderIssues::StockSQL("b.kodebarang", "bs.idgudang", Number()) + ", 0), " +
           OrderIssues::OrderedBaseSQL(order, "b.kodebarang") + "-" +
           OrderIssues::IssuedBaseSQL(order, "b.kodebarang", Number()) +
           " FROM (SELECT DISTINCT od.kodebarang FROM orderkeluardetail od WHERE od.noorderkeluar=" + order +
           ") oi JOIN barang b ON b.kodebarang=oi.kodebarang JOIN barang_stok bs ON "
           "bs.kodebarang=b.kodebarang "
           "AND bs.idgudang=" +
           warehouse +
           " LEFT JOIN gudang g ON g.idgudang=bs.idgudang LEFT JOIN satuan s ON s.idsatuan=b.idsatuan "
           "LEFT JOIN kategori k ON k.idkategori=b.idkategori LEFT JOIN merk m ON m.idmerk=b.idmerk "
           "LEFT JOIN tipe t ON t.idtipe=b.idtipe";
}

bool TKeluarDocument::FillLineFromOrder(const TDataBarang& item)
{
    TKwDataset& ds = *Lines().lines();
    // Filling a line is no change by the user: the grid does not recompute while it happens.
    ds.disableControls();
    struct Enable
    {
        TKwDataset& ds;
        ~Enable() { ds.enableControls(); }
    } enable{ds};
    if (!ds.isEditing())
        ds.edit();
    ds["kodebarang"].setValue(item.kodebarang);
    ds["namabarang"].setValue(item.nama);
    ds["grup"].setValue(item.grup);
    ds["idsatuan"].setValue(item.idsatuan);
    ds["satuan"].setValue(item.satuan);
    for (const char* f : {"hargajual", "hargajualtemp", "hargaasli", "diskpersen", "disknominal", "disknilai",
                          "diskabcnominal", "disktotal", "subtotal"})
        ds[f].setValue("0");
    ds["diskabc"].setValue("0");
    ds["qtyada"].setValue(item.totalstok.toString());
    ds["qtykurang"].setValue(item.stokorder.toString());
    ds["qty"].setValue("1");
    ds.post();
    if (CheckLine() == LineCheck::Ok)
        return true;
    ZeroLine();
    return false;
}

TKeluarDocument::LineCheck TKeluarDocument::CheckLine()
{
    TKwDataset& ds = *Lines().lines();
    ds.checkBrowseMode();
    if (ds.isEmpty())
        return LineCheck::Ok;
    const QString code = ds["kodebarang"].asString();
    if (code.isEmpty())
        return LineCheck::Ok;
    if (Decimal::fromVariant(ds["qty"].value()) < Decimal())
        return LineCheck::Negative;
    const QList<ItemTotal> totals =
        ItemTotals(Working, "l.kodebarang=" + QuotedSQL(code), OrderNumber(), Value("idgudang"), Number());
    if (totals.isEmpty())
        return LineCheck::Ok;
    const ItemTotal& t = totals.first();
    if (!t.inOrder || t.qty > t.open)
        return LineCheck::OverOrder;
    if (OverStock(t))
        return LineCheck::OverStock;
    return LineCheck::Ok;
}

void TKeluarDocument::ZeroLine()
{
    TKwDataset& ds = *Lines().lines();
    if (ds.isEmpty())
        return;
    ds.edit();
    ds["qty"].setValue("0");
    Lines().RecalcLine();
}

QString TKeluarDocument::MissingField() const
{
    auto empty = [this](const char* column) { return Value(column).toString().trimmed().isEmpty(); };
    if (empty("idkaryawan"))
        return "Karyawan";
    if (empty("idpemohon"))
        return "Pemohon";
    if (empty("idgudang"))
        return "Gudang";
    if (IsNew() && empty("noorderkeluar"))
        return "No Order";
    return QString();
}

void TKeluarDocument::PrepareSave()
{
    const QString missing = MissingField();
    if (!missing.isEmpty())
        throw EKwError(missing + " harus diisi");
    TTradeDocument::PrepareSave();
}

void TKeluarDocument::AddPrepareColumns(QStringList& columns) const
{
    // Against an order, the lines are checked with the order's lines, in one pass over both
    // (LockAndCheck); PrepareSave then reads nothing.
    if (!InputCheckedWithOrder())
        AllPrepareColumns(columns);
}

void TKeluarDocument::AllPrepareColumns(QStringList& columns) const
{
    TTradeDocument::AddPrepareColumns(columns);
    columns << OutgoingLines::CheckInputColumns();
}

bool TKeluarDocument::InputCheckedWithOrder() const
{
    return !OrderNumber().isEmpty();
}

QVariantMap TKeluarDocument::InputRow(QVariantMap summary, const QList<QVariantMap>& items)
{
    // The first line (in line order) of each fault: the smallest of its items' first such lines.
    QMap<QString, QPair<qlonglong, QString>> firsts;
    auto note = [&firsts](const char* fault, const QVariant& line, const QString& item) {
        auto found = firsts.find(fault);
        if (found == firsts.end() || line.toLongLong() < found->first)
            firsts.insert(fault, {line.toLongLong(), item});
    };
    for (const QVariantMap& item : items) {
        if (item.value("inlines").toInt() != 1)
            continue;
        const QString code = item.value("kodebarang").toString();
        if (item.value("noitem").toInt() == 1)
            note("unknown", item.value("firstline"), code);
        if (!item.value("firstnegative").isNull())
            note("negative", item.value("firstnegative"), code);
        if (!item.value("firstnoconversion").isNull())
            note("noconversion", item.value("firstnoconversion"), code);
    }
    for (auto first = firsts.cbegin(); first != firsts.cend(); ++first)
        summary.insert(first.key(), first.value().second);
    return summary;
}

void TKeluarDocument::CheckPrepared(const QVariantMap& row)
{
    TTradeDocument::CheckPrepared(row);
    OutgoingLines::CheckInputRow(row);
}

void TKeluarDocument::LockAndCheck(TDocumentSave& save)
{
    const QString noorder = save.isNew ? OrderNumber() : save.stored.row.value("noorderkeluar").toString();
    // The items of the lines, stored and new, are locked first (the store's lock, in the same
    // round trip), then the order, then the lines are read beside the order: what other
    // workstations committed meanwhile is counted. The stock on hand is checked after the
    // stock-card procedure, from the balance it reads under the items' locks (AfterStockSQL).
    const bool input = InputCheckedWithOrder();
    if (noorder.isEmpty()) {
        if (input) {
            QStringList columns;
            AllPrepareColumns(columns);
            CheckPrepared(GetRow("SELECT " + columns.join(", ") + " FROM " + PrepareFrom()));
        }
        return;
    }
    // The checks of the typed lines come first, as they would before the transaction.
    const QList<QList<QVariantMap>> results = save.RunChecks(CheckReads(save));
    if (input)
        CheckPrepared(InputRow(results.value(2).value(0), results.value(1)));
    CheckOrder(noorder, results.value(0).value(0), save.isNew);
    save.extra.insert("noorder", noorder);
    save.extra.insert("issuedInFull", CheckAgainstOrder(results.value(1), noorder));
}

QStringList TKeluarDocument::CheckReads(const TDocumentSave& save) const
{
    const QString noorder = save.isNew ? OrderNumber() : save.stored.row.value("noorderkeluar").toString();
    if (noorder.isEmpty())
        return QStringList();
    // The order's row, the lines beside the order and, when PrepareSave left the checks of the
    // typed lines here, the line count and the line sum (TTradeDocument's columns, over the
    // lines alone); the rest of those checks read from the lines beside the order.
    QStringList reads{LockOrderSQL(noorder), OrderIssues::LinesAgainstOrderSQL(
                                                 Working, noorder, save.isNew ? QString() : save.number)};
    if (InputCheckedWithOrder()) {
        QStringList summary;
        TTradeDocument::AddPrepareColumns(summary);
        reads << "SELECT " + summary.join(", ") + " FROM " + Working + " w";
    }
    return reads;
}

bool TKeluarDocument::SavesInFewRoundTrips(const TDocumentSave&) const
{
    return true;
}

void TKeluarDocument::FillHeader(TKwFieldValues& row, const TDocumentSave& save) const
{
    TTradeDocument::FillHeader(row, save);
    row.textOrNull("nofaktur", Value("nofaktur").toString());
    row.integer("idpelanggan", 1).integer("idtermin", 1).raw("jatuhtempo", "NOW()");
}

QStringList TKeluarDocument::AfterLinesSQL(const TDocumentSave& save) const
{
    const QString noorder = save.extra.value("noorder").toString();
    if (noorder.isEmpty())
        return QStringList();
    // The order's row stays locked from the check on: its flags follow from what the check read.
    return {OrderIssues::SetFlagsSQL(noorder, save.extra.value("issuedInFull").toBool())};
}

QStringList TKeluarDocument::AfterStockSQL(const TDocumentSave&) const
{
    return {"CALL sp_kartu_stok_cek_keluar()"};
}

void TKeluarDocument::RefusedAfterStock(const EDatabaseError& error) const
{
    if (error.code() != 1644 || !error.message().contains("stok tidak cukup"))
        return;
    // The card rows the procedure listed outlive the rollback (a session table): the first
    // item short, with the balance read under its lock, in its base unit.
    const QVariantMap shortItem = GetRow(
        "SELECT t.kodebarang, MAX(COALESCE(s.satuan,'')) satuan, MAX(COALESCE(t.saldo_awal,0)) stok "
        "FROM tmp_kartu_stok_baris t LEFT JOIN barang b ON b.kodebarang=t.kodebarang LEFT JOIN satuan s "
        "ON s.idsatuan=b.idsatuan WHERE t.tulis=1 AND COALESCE(b.grup,'')<>'Jasa' GROUP BY t.kodebarang, "
        "t.idgudang HAVING SUM(t.qty)>MAX(COALESCE(t.saldo_awal,0)) ORDER BY t.kodebarang LIMIT 1");
    if (shortItem.isEmpty())
        return;
    throw EKwError("Qty barang " + shortItem.value("kodebarang").toString() +
                   " melebihi stok persediaan (tersedia " +
                   OutgoingLines::ShownQty(Decimal::fromVariant(shortItem.value("stok"))) + " " +
                   shortItem.value("satuan").toString() + ")");
}

void TKeluarDocument::CompleteFromFile(const QJsonObject& file)
{
    if (Value("tanggal").isNull() || !Value("tanggal").isValid())
        SetValue("tanggal", KwDB->ServerTime().date());
    // Choosing the order fills the requester and the employee, unless the file names them.
    const QString noorder = OrderNumber();
    if (IsNew() && !noorder.isEmpty()) {
        const QVariantMap order =
            GetRow("SELECT idpemohon, idkaryawan FROM orderkeluar WHERE noorderkeluar=" + QuotedSQL(noorder));
        for (const char* column : {"idpemohon", "idkaryawan"})
            if (!file.contains(column))
                SetValue(column, order.value(column));
    }
    OutgoingLines::CompleteItems(Working);
    ExecSQL("UPDATE " + Working + " w SET w.hargajual=0, w.hargajualtemp=0, w.hargaasli=0, " +
            LimitsAssignments(noorder, Value("idgudang"), Number()) + " WHERE w.kodebarang<>''");
    TTradeDocument::CompleteFromFile(file);
}
