/*
 * Implements the goods-receipt document, which runs either against a purchase order (order mode)
 * or free. A free receipt gets an automatic, fully received order written during its save. Lines
 * live in the working table terimadetailtemp and are filled from order lines (LoadOpenLines,
 * FillLineFromOrder, CompleteFromFile) or from items. The save path shares state through
 * m_orderMode and save.extra: CheckReads lists the locking reads, and LockAndCheck uses their
 * results to check the order and the credit limit, writes the automatic order and stores noorder
 * and receivedInFull. FillHeader and AfterLinesSQL then read those values to link the receipt, set
 * the order's flags and update the paid marks.
 */
#include "purchasing/TerimaDocument.h"

#include "access/TUser.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "db/Numbering.h"
#include "db/TypeUnit.h"
#include "framework/CariBarangSQL.h"
#include "purchasing/OrderBeliDocument.h"
#include "purchasing/OrderReceipts.h"
#include "purchasing/PurchaseDebt.h"
#include "trade/DueDate.h"
#include "trade/ItemUnits.h"
#include "util/KwFunctions.h"

#include <algorithm>

// checkAgainstOrder appends the item code in parentheses to this message.
const char* const TTerimaDocument::MsgQtyOrder = "qty tidak boleh kurang dari 1 atau lebih dari order";

namespace {

// Every line statement in this file reads or writes this working table through the alias w.
const QString Working = QStringLiteral("terimadetailtemp");

TDocumentColumn In(const QString& name, TColumnKind kind = TColumnKind::Text, bool insertOnly = false)
{
    return {name, kind, TDocumentColumn::Input, insertOnly};
}
TDocumentColumn Out(const QString& name, TColumnKind kind = TColumnKind::Integer, bool insertOnly = false)
{
    return {name, kind, TDocumentColumn::Computed, insertOnly};
}

// The item's level-1 selling price for a unit: the price row's own price when it is of that
// unit, otherwise turned into the unit through the base unit.
QString Level1PriceSQL(const QString& item, const QString& unit)
{
    // Example: if BaseQtySQL gives 12 for the price row's unit and 1 for the requested unit, a
    // price of 120 becomes ROUND(120/12*1,4)=10. An item without a level-1 price row gives 0.
    return "COALESCE((SELECT ROUND(IF(bh.idsatuan=" + unit + ", bh.hargajual, bh.hargajual/" +
           OrderReceipts::BaseQtySQL("1", "bh.idsatuan", item) + "*" +
           OrderReceipts::BaseQtySQL("1", unit, item) +
           "),4) FROM barang_harga bh WHERE bh.kodebarang=" + item + " AND bh.idharga=1),0)";
}

// A value of the working line's order line, read by a subquery (a consistent read that locks
// nothing, unlike a join of the UPDATE).
QString FromOrderLine(const QString& noorder, const QString& expression)
{
    // Gives NULL when the order has no line for the working line's item.
    return "(SELECT " + expression + " FROM orderbelidetail od WHERE od.noorder=" + QuotedSQL(noorder) +
           " AND od.kodebarang=w.kodebarang)";
}

// After a delete: the order's flags follow its remaining receipts.
void AfterReceiptDeleted(const TStoredDocument& receipt)
{
    // A receipt without an order leaves nothing to update.
    const QString noorder = receipt.row.value("noorder").toString();
    if (noorder.isEmpty())
        return;
    // The order row is locked, and the result discarded, before its flags are recomputed, so that
    // a concurrent save of another receipt of the same order waits.
    GetRow("SELECT noorder FROM orderbeli WHERE noorder=" + QuotedSQL(noorder) + " FOR UPDATE");
    OrderReceipts::UpdateFlags(noorder);
}

TDocumentDef MakeDef()
{
    TDocumentDef def;
    def.kind = "terima";
    def.keyField = "nofaktur";
    def.caption = "Penerimaan Barang";
    // noorder and nonota are insertOnly, so a stored receipt keeps its order link; LockAndCheck
    // relies on this when it reads noorder from the stored row.
    def.header = {{"nofaktur", TColumnKind::Text, TDocumentColumn::Key, false},
                  In("noorder", TColumnKind::Text, true),
                  Out("nonota", TColumnKind::Text, true),
                  In("nosuratjalan"),
                  In("tanggal", TColumnKind::Date),
                  In("idsupplier", TColumnKind::Integer),
                  In("idkaryawan", TColumnKind::Integer),
                  In("idgudang", TColumnKind::Integer),
                  In("idtermin", TColumnKind::Integer),
                  In("jatuhtempo", TColumnKind::DateTime),
                  Out("subtotal", TColumnKind::Decimal),
                  In("diskpersen", TColumnKind::Decimal),
                  Out("disknominal", TColumnKind::Decimal),
                  In("disknilai", TColumnKind::Decimal),
                  In("diskabc"),
                  Out("diskabcnominal", TColumnKind::Decimal),
                  In("pajakpersen", TColumnKind::Decimal),
                  Out("pajaknominal", TColumnKind::Decimal),
                  In("memo"),
                  Out("iduser"),
                  Out("tgledit", TColumnKind::DateTime),
                  Out("posting"),
                  Out("pembayaran"),
                  Out("retur")};
    def.lines = {TradeLineTableDef(TradeDocument::Terima)};
    def.numberKind = dkTerima;
    def.displayKind = dkNotaTerima;
    def.stockProcedure = "sp_kartu_stok_terima";
    def.cardKinds = {2};
    def.menuId = 19;
    def.menuAction = "_PenerimaanBarang";
    def.notaKind = dkTerima;
    // Unposting is refused while the receipt is marked as returned or as paid, each with its own
    // message.
    def.unpostRules = {
        {"COALESCE(h.retur,0)=0", "Penerimaan ini sudah diretur, tidak bisa di-unposting", QString()},
        {"COALESCE(h.pembayaran,0)=0", "Penerimaan ini sudah dibayar, tidak bisa di-unposting", QString()}};
    def.afterDelete = AfterReceiptDeleted;
    return def;
}

} // namespace

const TDocumentDef& TTerimaDocument::Def()
{
    // Built on the first call and shared by every instance.
    static const TDocumentDef def = MakeDef();
    return def;
}

TTerimaDocument::TTerimaDocument() : TTradeDocument(Def(), TradeDocument::Terima) {}

void TTerimaDocument::New()
{
    TTradeDocument::New();
    // A new receipt starts against an order; SetOrderMode(false) or CompleteFromFile switches it
    // to free.
    m_orderMode = true;
}

void TTerimaDocument::Load(const QString& number)
{
    TTradeDocument::Load(number);
    m_orderMode = true; // a stored receipt is changed against its order
}

void TTerimaDocument::SetOrderMode(bool on)
{
    // Leaving order mode clears noorder, so a free receipt carries no order number into
    // PrepareSave or CheckReads.
    m_orderMode = on;
    if (!on)
        SetValue("noorder", QVariant());
}

void TTerimaDocument::LoadLines(const QString& number)
{
    // After the base load, each working line gets qtykurang as the ordered quantity and qtyorder
    // as OutstandingSQL computed with this receipt's number. Lines whose item is not on the order,
    // or a receipt without an order, get NULL in both.
    TTradeDocument::LoadLines(number);
    const QString noorder = Value("noorder").toString();
    ExecSQL("UPDATE " + Working + " w SET w.qtykurang=" + FromOrderLine(noorder, "od.qty") +
            ", w.qtyorder=" + FromOrderLine(noorder, OrderReceipts::OutstandingSQL(number)));
}

void TTerimaDocument::ChooseOrder(const QString& noorder)
{
    // The supplier is copied only when the order exists; the open lines are reloaded in either
    // case.
    SetValue("noorder", noorder);
    const QVariantMap order = GetRow("SELECT idsupplier FROM orderbeli WHERE noorder=" + QuotedSQL(noorder));
    if (!order.isEmpty())
        SetValue("idsupplier", order.value("idsupplier"));
    LoadOpenLines();
}

void TTerimaDocument::LoadOpenLines()
{
    // A pending edit is cancelled before the working table is emptied, so no posted edit can write
    // into it afterwards.
    Lines().lines()->cancel();
    ExecSQL("TRUNCATE " + Working);
    const QString noorder = Value("noorder").toString();
    if (!noorder.isEmpty()) {
        const QString open = OrderReceipts::OutstandingSQL();
        // qty takes at most 1 of what is open. Example: 0.5 open gives 0.5, and 7 open gives 1.
        const QString qty = "LEAST(1," + open + ")";
        const QString price = Level1PriceSQL("od.kodebarang", "od.idsatuan");
        // Only order lines with something open are inserted, in order-line order. hargajual_lama
        // gets the same level-1 price as hargajual, subtotal is qty times hargabeli less the three
        // discounts, qtyorder is what is open, and qtykurang is the ordered quantity.
        ExecSQL(
            "INSERT INTO " + Working +
            " (kodebarang, namabarang, qty, idsatuan, satuan, hargabeli, diskpersen, disknominal, disknilai, "
            "diskabc, diskabcnominal, disktotal, hargajual, subtotal, hargajual_lama, qtyorder, qtykurang) "
            "SELECT od.kodebarang, b.nama, " +
            qty + ", od.idsatuan, COALESCE(s.satuan,''), od.hargabeli, od.diskpersen, od.disknominal, " +
            "od.disknilai, od.diskabc, od.diskabcnominal, od.disknominal+od.disknilai+od.diskabcnominal, " +
            price + ", " + qty + "*(od.hargabeli-(od.disknominal+od.disknilai+od.diskabcnominal)), " + price +
            ", " + open +
            ", od.qty FROM orderbelidetail od LEFT JOIN barang b ON b.kodebarang=od.kodebarang "
            "LEFT JOIN satuan s ON s.idsatuan=od.idsatuan WHERE od.noorder=" +
            QuotedSQL(noorder) + " AND " + open + ">0 ORDER BY od.nourut");
    }
    // The line grid is reopened on the refilled table, then the totals follow.
    Lines().Open();
    RecalcTotals();
}

// The text is appended to the item picker's own SQL. A comparison with null is never true in SQL,
// so the picker's rows vanish and only order lines with stok above 0 remain.
QString TTerimaDocument::OpenLinePickerSQL() const
{
    // The picker's own rows are emptied by the first condition; the union lists one row per
    // open order line, with what is open as its stock and the ordered quantity as stokorder.
    return " and b.kodebarang=null union select b.*, m.merk, t.tipe, s.satuan, k.kategori, NULL, 0, NULL, " +
           Level1PriceSQL("bd.kodebarang", "bd.idsatuan") + ", " +
           OrderReceipts::OutstandingSQL(QString(), "bd") +
           " stok, bd.qty stokorder from orderbelidetail bd left join barang b on b.kodebarang=bd.kodebarang "
           "left join satuan s on s.idsatuan=bd.idsatuan left join kategori k on k.idkategori=b.idkategori "
           "LEFT JOIN merk m ON m.idmerk=b.idmerk LEFT JOIN tipe t ON t.idtipe=b.idtipe where bd.noorder=" +
           QuotedSQL(Value("noorder").toString()) + " having stok>0";
}

void TTerimaDocument::FillLineFromOrder(const QString& kodebarang)
{
    // OutstandingSQL gets this receipt's number, as in LoadLines and OpenQuantity.
    const QString open = OrderReceipts::OutstandingSQL(Number());
    const QVariantMap line =
        GetRow("SELECT b.nama, od.idsatuan, COALESCE(s.satuan,'') satuan, od.hargabeli, od.diskpersen, "
               "od.disknominal, "
               "od.disknilai, od.diskabc, od.diskabcnominal, " +
               Level1PriceSQL("od.kodebarang", "od.idsatuan") + " hargajual, " + open +
               " terbuka, od.qty FROM orderbelidetail od LEFT JOIN barang b ON b.kodebarang=od.kodebarang "
               "LEFT JOIN satuan s ON s.idsatuan=od.idsatuan WHERE od.noorder=" +
               QuotedSQL(Value("noorder").toString()) + " AND od.kodebarang=" + QuotedSQL(kodebarang));
    // Only an item on the chosen order can be filled this way.
    if (line.isEmpty())
        throw EKwError("Barang " + kodebarang + " tidak ada dalam order " + Value("noorder").toString());
    TKwDataset& ds = *Lines().lines();
    // Filling a line is no change by the user: the grid does not recompute while it happens.
    ds.disableControls();
    struct Enable
    {
        TKwDataset& ds;
        // The destructor re-enables controls on every exit, including when setValue or post
        // throws.
        ~Enable() { ds.enableControls(); }
    } enable{ds};
    if (!ds.isEditing())
        ds.edit();
    const Decimal open1 = Decimal::fromVariant(line.value("terbuka"));
    // Example: 0.25 open gives qty 0.25, and 4 open gives 1.
    const Decimal qty = open1 < Decimal(1) ? open1 : Decimal(1);
    ds["kodebarang"].setValue(kodebarang);
    ds["namabarang"].setValue(line.value("nama"));
    ds["idsatuan"].setValue(line.value("idsatuan"));
    ds["satuan"].setValue(line.value("satuan"));
    for (const char* f : {"hargabeli", "diskpersen", "disknominal", "disknilai", "diskabc", "diskabcnominal"})
        ds[f].setValue(line.value(f));
    ds["hargajual"].setValue(line.value("hargajual"));
    ds["hargajual_lama"].setValue(line.value("hargajual"));
    ds["qty"].setValue(qty.toString());
    ds["qtyorder"].setValue(open1.toString());
    ds["qtykurang"].setValue(line.value("qty"));
    // The discounts and subtotal are recomputed from the values just set, and only the two results
    // are written back before posting.
    TradeLine amounts = Lines().CurrentLine();
    RecalcLineKeepingPercentAmount(amounts);
    ds["disktotal"].setValue(amounts.disktotal.toString());
    ds["subtotal"].setValue(amounts.subtotal.toString());
    ds.post();
}

// Fills a free line from an item. qty is 1 with no discounts, so subtotal equals hargapokok, and
// qtyorder holds the item's total stock instead of an order quantity.
void TTerimaDocument::FillLineFromItem(const TDataBarang& item)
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
    ds["idsatuan"].setValue(item.idsatuan);
    ds["satuan"].setValue(item.satuan);
    ds["hargabeli"].setValue(item.hargapokok.toString());
    ds["qty"].setValue("1");
    for (const char* f : {"diskpersen", "disknominal", "disknilai", "diskabcnominal", "disktotal"})
        ds[f].setValue("0");
    ds["diskabc"].setValue("0");
    ds["hargajual"].setValue(item.hargajual.toString());
    ds["hargajual_lama"].setValue(item.hargajual.toString());
    ds["qtyorder"].setValue(item.totalstok.toString());
    ds["qtykurang"].setValue("0");
    ds["subtotal"].setValue(item.hargapokok.toString());
    ds.post();
}

QString TTerimaDocument::UnitsSQL(const QString& kodebarang) const
{
    const QString code = QuotedSQL(kodebarang);
    // Lists the base unit with factor 1, then each conversion with jumlahkonv*jumlahasli. The base
    // unit is left out of the conversions, so it is not listed twice with a different factor.
    return "SELECT s.idsatuan, s.satuan, 1 jumlahasli FROM barang b JOIN satuan s ON s.idsatuan=b.idsatuan "
           "WHERE b.kodebarang=" +
           code +
           " UNION SELECT s.idsatuan, s.satuan, bs.jumlahkonv*bs.jumlahasli FROM barang_satuan bs "
           "JOIN barang b ON b.kodebarang=bs.kodebarang JOIN satuan s ON s.idsatuan=bs.idsatuan_konv "
           "WHERE bs.kodebarang=" +
           code + " AND bs.idsatuan_konv<>b.idsatuan";
}

Decimal TTerimaDocument::OpenQuantity(const QString& kodebarang) const
{
    // The same open quantity as FillLineFromOrder uses, for one item of the current order.
    return KwDB->GetDecimal(
        "SELECT " + OrderReceipts::OutstandingSQL(Number()) + " FROM orderbelidetail od WHERE od.noorder=" +
        QuotedSQL(Value("noorder").toString()) + " AND od.kodebarang=" + QuotedSQL(kodebarang));
}

QString TTerimaDocument::MissingField() const
{
    // Checks the columns in this order and returns the first empty one; a value of only spaces
    // counts as empty.
    auto empty = [this](const char* column) { return Value(column).toString().trimmed().isEmpty(); };
    if (empty("idsupplier"))
        return "Supplier";
    if (empty("idkaryawan"))
        return "Karyawan";
    if (empty("idtermin"))
        return "Termin Pembayaran";
    if (empty("idgudang"))
        return "Gudang";
    return QString();
}

void TTerimaDocument::PrepareSave()
{
    // Required fields come first, then the order number in order mode, then the base preparation.
    const QString missing = MissingField();
    if (!missing.isEmpty())
        throw EKwError(missing + " harus diisi");
    if (m_orderMode && OrderNumber().isEmpty())
        throw EKwError("No. Order harus diisi");
    TTradeDocument::PrepareSave();
}

void TTerimaDocument::AddPrepareColumns(QStringList& columns) const
{
    TTradeDocument::AddPrepareColumns(columns);
    // Each column gives the item of the first working line matching the condition, and
    // CheckPrepared names it in its message.
    columns << FirstWorkingLineSQL("b.kodebarang IS NULL") + " AS kw_unknown"
            << FirstWorkingLineSQL("w.qty<0 OR w.hargabeli<0 OR w.hargajual<0") + " AS kw_negative";
    // Only free receipts are checked for conversions; lines against an order are checked against
    // the order's unit in checkAgainstOrder.
    if (!m_orderMode)
        // A unit without a conversion would be booked on the stock card unconverted.
        columns << FirstWorkingLineSQL(ItemUnits::JoinedWithoutConversionSQL()) + " AS kw_noconversion";
}

void TTerimaDocument::CheckPrepared(const QVariantMap& row)
{
    TTradeDocument::CheckPrepared(row);
    // Checks run in order: unknown item, then negative values, then missing conversion. An empty
    // column means no line failed that check.
    const QString unknown = row.value("kw_unknown").toString();
    if (!unknown.isEmpty())
        throw EKwError("Barang " + unknown + " tidak ditemukan");
    const QString negative = row.value("kw_negative").toString();
    if (!negative.isEmpty())
        throw EKwError("Qty dan harga barang " + negative + " tidak boleh negatif");
    const QString noConversion = row.value("kw_noconversion").toString();
    if (!noConversion.isEmpty())
        throw EKwError("Satuan barang " + noConversion + " tidak punya konversi ke satuan dasarnya");
}

QStringList TTerimaDocument::orderCheckSQL(const QString& noorder, const QString& receipt) const
{
    // The order row is locked first; the second read, given an empty receipt number for a new
    // receipt, gives the per-item rows that checkAgainstOrder reads.
    return {"SELECT noorder, idsupplier, posting, diterimapenuh FROM orderbeli WHERE noorder=" +
                QuotedSQL(noorder) + " FOR UPDATE",
            OrderReceipts::LinesAgainstOrderSQL(Working, noorder, receipt)};
}

bool TTerimaDocument::checkAgainstOrder(const QString& noorder, const QVariantMap& order,
                                        QList<QVariantMap> items, bool newReceipt) const
{
    if (order.isEmpty())
        throw EKwError("Order " + noorder + " tidak ditemukan");
    // Only a new receipt must find the order posted, not yet fully received and of the same
    // supplier; a stored receipt skips these checks.
    if (newReceipt) {
        if (order.value("posting").toInt() != 1)
            throw EKwError("Order " + noorder + " belum diposting");
        if (order.value("diterimapenuh").toInt() == 1)
            throw EKwError("Order " + noorder + " sudah diterima penuh");
        if (order.value("idsupplier").toString() != Value("idsupplier").toString())
            throw EKwError("Order " + noorder + " bukan order dari supplier ini");
    }
    // Every line is a line of the order, in its unit, and takes no more than is open; the
    // items are checked in the order of their first lines.
    std::stable_sort(items.begin(), items.end(), [](const QVariantMap& a, const QVariantMap& b) {
        return a.value("firstline").toLongLong() < b.value("firstline").toLongLong();
    });
    for (const QVariantMap& item : items) {
        const QString code = item.value("kodebarang").toString();
        const Decimal ordered = Decimal::fromVariant(item.value("orderedbase"));
        const Decimal other = Decimal::fromVariant(item.value("otherbase"));
        // Only items that appear on the receipt's lines are checked.
        if (item.value("inlines").toInt() == 1) {
            if (item.value("inorder").toInt() != 1)
                throw EKwError("Barang " + code + " tidak ada dalam order " + noorder);
            if (item.value("inorderunit").toInt() != 1)
                throw EKwError(
                    "Satuan barang " + code + " harus " +
                    KwDB->GetString("SELECT COALESCE(s.satuan,'') FROM orderbelidetail od LEFT JOIN "
                                    "satuan s ON s.idsatuan=od.idsatuan WHERE od.noorder=" +
                                    QuotedSQL(noorder) + " AND od.kodebarang=" + QuotedSQL(code)) +
                    " seperti pada order");
            // Each line needs a quantity above 0, and its largest base quantity must not exceed
            // what other receipts left open. Example: ordered 10, other receipts 6 and a line of 5
            // give 5 > 4, which is refused.
            if (Decimal::fromVariant(item.value("minqty")) <= Decimal() ||
                Decimal::fromVariant(item.value("maxlinebase")) > ordered - other)
                throw EKwError(QString(MsgQtyOrder) + " (" + code + ")");
        }
    }
    // The result becomes receivedInFull, which AfterLinesSQL turns into the order's flags.
    return ItemUnits::OrderCoveredInFull(items);
}

void TTerimaDocument::writeAutomaticOrder(TDocumentSave& save) const
{
    // Both numbers are drawn here, after the checks, which is why SavesInFewRoundTrips is false
    // for this case.
    const QPair<QString, QString> numbers = Numbering::DrawWithDisplayNumber(dkOrderBeli, dkNotaOrderBeli);
    const QString noorder = numbers.first;
    // The receipt date with the server's current time. A date-time value is cut to its date first.
    const QDateTime date(Value("tanggal").toDate().isValid() ? Value("tanggal").toDate()
                                                             : Value("tanggal").toDateTime().date(),
                         KwDB->ServerTime().time());
    TKwFieldValues order;
    order.text("noorder", noorder)
        .text("nonota", numbers.second)
        .dateTime("tanggal", date)
        .id("idsupplier", Value("idsupplier"))
        .text("kirimke", "gudang")
        .null("idsupplier_terima")
        .id("idgudang", Value("idgudang"))
        .id("idkaryawan1", Value("idkaryawan"))
        .null("idkaryawan2")
        .null("idkaryawan3")
        .id("idtermin", Value("idtermin"))
        .raw("jatuhtempo", SqlLiteral(TColumnKind::DateTime, Value("jatuhtempo")));
    // The order carries the receipt's amounts, so its outstanding measure matches the receipt.
    const TKwFieldValues amounts = HeaderAmounts(Totals());
    for (const QString& field : amounts.fields())
        order.raw(field, amounts.value(field));
    order.raw("memo", SqlLiteral(TColumnKind::Text, Value("memo")))
        .integer("iduser", TUser.IdUser)
        .raw("tgledit", "NOW()")
        .integer("posting", 1)
        .integer("produksi", 0)
        .integer("diterimapenuh", 1)
        .integer("diterimasebagian", 1)
        .integer("pembayaran", 0)
        .integer("tutup", 0);
    InsertRow("orderbeli", order);
    // The order lines are copied from the same working table through the order document's line
    // definition.
    ExecSQL(TOrderBeliDocument::Def().lines[0].saveSQL(noorder, Working));
    // FillHeader and AfterLinesSQL read this number to link the receipt and update the new order.
    save.extra.insert("noorder", noorder);
}

void TTerimaDocument::LockAndCheck(TDocumentSave& save)
{
    // A stored receipt takes noorder from its stored row, because the column is insertOnly.
    const QString noorder = save.isNew ? OrderNumber() : save.stored.row.value("noorder").toString();
    // A stored receipt with an order is always checked against it; a new one only in order mode.
    const bool againstOrder = !noorder.isEmpty() && (m_orderMode || !save.isNew);
    const QStringList reads = CheckReads(save);
    const QList<QList<QVariantMap>> results = save.RunChecks(reads);
    if (againstOrder)
        save.extra.insert("receivedInFull", checkAgainstOrder(noorder, results.value(0).value(0),
                                                              results.value(1), save.isNew));
    // The supplier row is the last read. The receipt's own order is left out of the debt so that
    // its amount is not counted together with this receipt's total.
    PurchaseDebt::CheckCreditLimit(results.value(reads.size() - 1).value(0), Value("idsupplier"),
                                   Value("idtermin"), Totals().total,
                                   noorder.isEmpty() ? QStringList() : QStringList{noorder});
    if (save.isNew && !m_orderMode)
        writeAutomaticOrder(save);
    else
        save.extra.insert("noorder", noorder);
}

QStringList TTerimaDocument::CheckReads(const TDocumentSave& save) const
{
    const QString noorder = save.isNew ? OrderNumber() : save.stored.row.value("noorder").toString();
    // The order locked and its lines checked, then the supplier locked: one round trip, the
    // locks taken in that order.
    QStringList reads;
    // This condition must match againstOrder in LockAndCheck, which reads the results by position.
    if (!noorder.isEmpty() && (m_orderMode || !save.isNew))
        reads << orderCheckSQL(noorder, save.isNew ? QString() : save.number);
    reads << PurchaseDebt::LockSupplierSQL(Value("idsupplier"));
    return reads;
}

bool TTerimaDocument::SavesInFewRoundTrips(const TDocumentSave& save) const
{
    // A new free receipt draws its automatic order's numbers after its checks, before its own.
    return m_orderMode || !save.isNew;
}

void TTerimaDocument::FillHeader(TKwFieldValues& row, const TDocumentSave& save) const
{
    TTradeDocument::FillHeader(row, save);
    row.textOrNull("nosuratjalan", Value("nosuratjalan").toString());
    // save.extra's noorder is the checked order or the automatic one; an empty number is written
    // as NULL.
    row.textOrNull("noorder", save.extra.value("noorder").toString());
}

QStringList TTerimaDocument::AfterLinesSQL(const TDocumentSave& save) const
{
    const QString noorder = save.extra.value("noorder").toString();
    if (noorder.isEmpty())
        return QStringList();
    // Against an order, its row stays locked from the check on: its flags follow from what the
    // check read. The automatic order of a free receipt is recomputed from its receipt.
    const QString flags =
        save.extra.contains("receivedInFull")
            ? OrderReceipts::SetFlagsSQL(noorder, save.extra.value("receivedInFull").toBool())
            : OrderReceipts::UpdateFlagsSQL(noorder);
    // The paid marks follow the flags, so the new receipt takes its order's mark.
    return QStringList{flags} + PurchaseDebt::UpdatePaidMarksSQL({noorder});
}

void TTerimaDocument::CompleteFromFile(const QJsonObject& file)
{
    if (IsNew())
        SetOrderMode(file.contains("noorder") && !file.value("noorder").toString().trimmed().isEmpty());
    if (Value("tanggal").isNull() || !Value("tanggal").isValid())
        SetValue("tanggal", KwDB->ServerTime().date());
    // A due date absent or null in the file is derived from the date and terms, at midnight.
    if (!file.contains("jatuhtempo") || file.value("jatuhtempo").isNull())
        SetValue("jatuhtempo",
                 QDateTime(DueDateOnTerms(Value("tanggal").toDate(), Value("idtermin")), QTime(0, 0)));
    const QString noorder = OrderNumber();
    if (m_orderMode && !noorder.isEmpty()) {
        // The supplier is taken from the order only when the file gave none; an unknown order
        // leaves it invalid for MissingField to report.
        if (Value("idsupplier").isNull() || !Value("idsupplier").isValid()) {
            const QVariantMap order =
                GetRow("SELECT idsupplier FROM orderbeli WHERE noorder=" + QuotedSQL(noorder));
            SetValue("idsupplier", order.value("idsupplier"));
        }
        // Lines taken from an order carry the order line's unit, price and discounts, and the
        // item's current selling price, so that receiving leaves that price as it is.
        auto from = [&noorder](const QString& expression) { return FromOrderLine(noorder, expression); };
        // Only working lines whose item is on the order are updated. A unit given by the file is
        // kept, and the other values are replaced by the order line's.
        ExecSQL("UPDATE " + Working + " w SET w.idsatuan=COALESCE(w.idsatuan, " + from("od.idsatuan") +
                "), w.hargabeli=" + from("od.hargabeli") + ", w.diskpersen=" + from("od.diskpersen") +
                ", w.disknilai=" + from("od.disknilai") + ", w.diskabc=" + from("od.diskabc") +
                ", w.hargajual=" + from(Level1PriceSQL("od.kodebarang", "od.idsatuan")) + ", w.qtykurang=" +
                from("od.qty") + ", w.qtyorder=" + from(OrderReceipts::OutstandingSQL(Number())) +
                " WHERE EXISTS (SELECT 1 FROM orderbelidetail od WHERE od.noorder=" + QuotedSQL(noorder) +
                " AND od.kodebarang=w.kodebarang)");
    } else {
        // Free lines without a unit take the item's base unit, and a zero or missing selling price
        // takes the level-1 price in that unit.
        ExecSQL("UPDATE " + Working +
                " w SET w.idsatuan=COALESCE(w.idsatuan,(SELECT b.idsatuan FROM barang b WHERE "
                "b.kodebarang=w.kodebarang))");
        ExecSQL("UPDATE " + Working + " w SET w.hargajual=" + Level1PriceSQL("w.kodebarang", "w.idsatuan") +
                " WHERE COALESCE(w.hargajual,0)=0");
    }
    // Runs after both branches, so the old selling price of every line equals its final hargajual.
    ExecSQL("UPDATE " + Working + " SET hargajual_lama=hargajual");
    TTradeDocument::CompleteFromFile(file);
}
