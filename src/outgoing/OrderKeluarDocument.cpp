/*
 * The outgoing order document: its definition (header columns, line table, numbering, menu,
 * unposting rules, delete guard) and the window's steps on the working table
 * orderkeluardetailtemp. Loading and importing give the working lines the base price and
 * "Tersedia", the stock over all warehouses in the line's unit. Picking an item fills the current
 * line, and LimitLineToStock caps it so that the item's lines together stay within that stock. A
 * save checks the required fields and that every item is of grup 'Stok'. It then takes shared
 * locks on the items and, for a changed order, checks that the order still covers what its goods
 * out issued. Saving and posting both recompute the order's flags.
 */
#include "outgoing/OrderKeluarDocument.h"

#include "access/TUser.h"
#include "db/ItemLock.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "db/TypeUnit.h"
#include "outgoing/OrderIssues.h"
#include "outgoing/OutgoingLines.h"
#include "trade/ItemUnits.h"
#include "util/KwFunctions.h"

// Thrown by CheckChange when an order that goods out already use is deleted.
const char* const TOrderKeluarDocument::MsgUsed = "Data Sudah digunakan, tidak bisa dihapus";

namespace {

const QString Working = QStringLiteral("orderkeluardetailtemp");

// In marks a column the user fills; Out marks a computed column and defaults to Integer.
TDocumentColumn In(const QString& name, TColumnKind kind = TColumnKind::Text)
{
    return {name, kind, TDocumentColumn::Input, false};
}
TDocumentColumn Out(const QString& name, TColumnKind kind = TColumnKind::Integer)
{
    return {name, kind, TDocumentColumn::Computed, false};
}

// An order with goods out issued against it is kept: neither its flags nor a stored goods out
// may name it any more once it is gone (goods out keep no key to it).
void CheckChange(const TStoredDocument& order, TDocumentChange change)
{
    // Only deletion is guarded; edits of an order with goods out pass.
    if (change != TDocumentChange::Delete)
        return;
    const bool flagged =
        order.row.value("keluarsebagian").toInt() == 1 || order.row.value("keluarpenuh").toInt() == 1;
    // A goods out of the order locks the order's row before it is written, so under that lock
    // what is committed is all there is.
    if (flagged ||
        KwDB->GetInt("SELECT COUNT(*) FROM keluar WHERE noorderkeluar=" + QuotedSQL(order.number)) > 0)
        throw EKwError(TOrderKeluarDocument::MsgUsed);
}

TDocumentDef MakeDef()
{
    TDocumentDef def;
    def.kind = "orderkeluar";
    def.keyField = "noorderkeluar";
    def.caption = "Permintaan Barang Keluar";
    // idpelanggan, idtermin and jatuhtempo are not typed: FillHeader writes fixed values for them.
    def.header = {{"noorderkeluar", TColumnKind::Text, TDocumentColumn::Key, false},
                  In("nofaktur"),
                  In("tanggal", TColumnKind::Date),
                  In("idkaryawan", TColumnKind::Integer),
                  Out("idpelanggan"),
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
                  Out("keluarsebagian"),
                  Out("keluarpenuh"),
                  In("idpemohon", TColumnKind::Integer)};
    def.lines = {TradeLineTableDef(TradeDocument::OrderKeluar)};
    def.numberKind = dkOrderBarangKeluar;
    def.menuId = 27;
    def.menuAction = "_OrderBarangKeluar";
    def.notaKind = dkOrderBarangKeluar;
    // Each rule is a condition on the stored header (alias h) and the message shown when unposting
    // is refused. A returned order or one with payment received stays posted.
    def.unpostRules = {
        {"COALESCE(h.retur,0)=0", "Order ini sudah diretur, tidak bisa di-unposting", QString()},
        {"COALESCE(h.penerimaan,0)=0", "Order ini sudah diterima pembayarannya, tidak bisa di-unposting",
         QString()}};
    def.checkChange = CheckChange;
    // Posting recomputes the flags from the goods out already stored against the order.
    def.afterPosting = [](const TStoredDocument& order) { OrderIssues::UpdateFlags(order.number); };
    return def;
}

// "Tersedia" of the working lines: the stock over all warehouses in the line's unit.
QString AvailableSQL(const QString& line)
{
    // Example: 24 pieces in stock over all warehouses and a line in boxes of 12 give 2.0000,
    // rounded to 4 decimals.
    return "ROUND(" + OrderIssues::TotalStockSQL(line + ".kodebarang") + "/" +
           ItemUnits::FactorSQL(line + ".idsatuan", line + ".kodebarang") + ",4)";
}

} // namespace

const TDocumentDef& TOrderKeluarDocument::Def()
{
    // Built once, on first use.
    static const TDocumentDef def = MakeDef();
    return def;
}

TOrderKeluarDocument::TOrderKeluarDocument() : TTradeDocument(Def(), TradeDocument::OrderKeluar) {}

QString TOrderKeluarDocument::ItemPickerSQL()
{
    // The picker's own rows are emptied by the first condition; the union lists every stock
    // item once, priced per base unit, with its stock over all warehouses.
    return " AND b.`kodebarang` = NULL UNION  SELECT DISTINCT b.*, m.merk, t.tipe, s.satuan, k.kategori, "
           "NULL, NULL, NULL, " +
           OutgoingLines::BasePriceSQL("b.kodebarang") + ", " + OrderIssues::TotalStockSQL("b.kodebarang") +
           ", 0 FROM barang b LEFT JOIN satuan s ON s.idsatuan=b.idsatuan LEFT JOIN kategori k ON "
           "k.idkategori=b.idkategori LEFT JOIN merk m ON m.idmerk=b.idmerk LEFT JOIN tipe t ON "
           "t.idtipe=b.idtipe WHERE b.grup='Stok'";
}

void TOrderKeluarDocument::New()
{
    TTradeDocument::New();
    // The date comes from the database server's clock. The employee is the logged-in user's, when
    // the user has one.
    SetValue("tanggal", KwDB->ServerTime().date());
    if (TUser.IdKaryawan > 0)
        SetValue("idkaryawan", TUser.IdKaryawan);
}

void TOrderKeluarDocument::Load(const QString& number)
{
    TTradeDocument::Load(number);
}

void TOrderKeluarDocument::LoadLines(const QString& number)
{
    TTradeDocument::LoadLines(number);
    // The inner join leaves lines whose item no longer exists untouched. hargaasli keeps the
    // stored price, while hargajualtemp takes the current price per base unit.
    ExecSQL("UPDATE " + Working +
            " w JOIN barang b ON b.kodebarang=w.kodebarang SET w.grup=b.grup, w.hargaasli=w.hargajual, "
            "w.hargajualtemp=" +
            OutgoingLines::BasePriceSQL("w.kodebarang") + ", w.qtyada=" + AvailableSQL("w"));
}

// The picked item fills the line at its own unit and price, with quantity 1, no discount, subtotal
// equal to the price and "Tersedia" from the item's total stock. The line is posted at once.
void TOrderKeluarDocument::FillLineFromItem(const TDataBarang& item)
{
    TKwDataset& ds = *Lines().lines();
    if (!ds.isEditing())
        ds.edit();
    ds["kodebarang"].setValue(item.kodebarang);
    ds["namabarang"].setValue(item.nama);
    ds["grup"].setValue(item.grup);
    ds["idsatuan"].setValue(item.idsatuan);
    ds["satuan"].setValue(item.satuan);
    ds["hargajual"].setValue(item.hargajual.toString());
    ds["hargajualtemp"].setValue(item.hargajual.toString());
    ds["hargaasli"].setValue(item.hargajual.toString());
    ds["qtyada"].setValue(item.totalstok.toString());
    ds["qty"].setValue("1");
    for (const char* f : {"diskpersen", "disknominal", "disknilai", "diskabcnominal", "disktotal"})
        ds[f].setValue("0");
    ds["diskabc"].setValue("0");
    ds["subtotal"].setValue(item.hargajual.toString());
    ds.post();
}

bool TOrderKeluarDocument::LimitLineToStock()
{
    TKwDataset& ds = *Lines().lines();
    // The pending edit is ended before the working table is read, so the query below sees the
    // typed quantity.
    ds.checkBrowseMode();
    if (ds.isEmpty())
        return false;
    const QString code = ds["kodebarang"].asString();
    const QString nourut = ds["nourut"].asString();
    if (code.isEmpty() || nourut.isEmpty())
        return false;
    const QString item = QuotedSQL(code);
    const QVariantMap line =
        GetRow("SELECT w.qty, b.grup, " + ItemUnits::FactorSQL("w.idsatuan", "w.kodebarang") + " faktor, " +
               OrderIssues::TotalStockSQL("w.kodebarang") + " stok FROM " + Working +
               " w JOIN barang b ON b.kodebarang=w.kodebarang WHERE w.nourut=" + nourut);
    // A missing line or a "Jasa" item is never capped, so false is returned.
    if (line.isEmpty() || line.value("grup").toString() == "Jasa")
        return false;
    // The other lines of the same item, in base units; this line is kept out by its nourut.
    const Decimal others = KwDB->GetDecimal(
        "SELECT COALESCE(SUM(" + ItemUnits::BaseQtySQL("w.qty", "w.idsatuan", "w.kodebarang") + "),0) FROM " +
        Working + " w WHERE w.kodebarang=" + item + " AND w.nourut<>" + nourut);
    const Decimal factor = Decimal::fromVariant(line.value("faktor"));
    const Decimal stock = Decimal::fromVariant(line.value("stok"));
    const Decimal qty = Decimal::fromVariant(line.value("qty"));
    if (qty * factor + others <= stock)
        return false;
    // What is left for this line, in its unit, rounded down so that it never exceeds the stock.
    const Decimal left = KwDB->GetDecimal("SELECT GREATEST(TRUNCATE((" + (stock - others).toString() + ")/" +
                                          factor.toString() + ",4),0)");
    ds.edit();
    ds["qty"].setValue(left.toString());
    // The line's amounts are recomputed for its new quantity; true tells the window the quantity
    // was lowered.
    Lines().RecalcLine();
    return true;
}

void TOrderKeluarDocument::RefreshAvailable()
{
    Lines().lines()->checkBrowseMode();
    // Only lines with an item are recomputed; Reread brings the new values into the dataset.
    ExecSQL("UPDATE " + Working + " w SET w.qtyada=" + AvailableSQL("w") + " WHERE w.kodebarang<>''");
    Lines().Reread();
}

QString TOrderKeluarDocument::MissingField() const
{
    // A value of spaces counts as empty. Pemohon is reported before Kepada.
    auto empty = [this](const char* column) { return Value(column).toString().trimmed().isEmpty(); };
    if (empty("idpemohon"))
        return "Pemohon";
    if (empty("idkaryawan"))
        return "Kepada";
    return QString();
}

void TOrderKeluarDocument::PrepareSave()
{
    const QString missing = MissingField();
    // A missing field stops the save before the base class prepares anything.
    if (!missing.isEmpty())
        throw EKwError(missing + " harus diisi");
    TTradeDocument::PrepareSave();
    OutgoingLines::CheckInput(Working);
    // COALESCE makes an item without a group count as not being stock. The first such item found
    // is named.
    const QString notStock =
        KwDB->GetString("SELECT w.kodebarang FROM " + Working +
                        " w JOIN barang b ON b.kodebarang=w.kodebarang "
                        "WHERE w.kodebarang<>'' AND COALESCE(b.grup,'')<>'Stok' LIMIT 1");
    if (!notStock.isEmpty())
        throw EKwError("Barang " + notStock + " bukan barang stok");
}

void TOrderKeluarDocument::LockAndCheck(TDocumentSave& save)
{
    // For a changed order, the stored lines are locked as well, so an item removed from the order
    // is covered too.
    QStringList items = OutgoingLines::WorkingItems(Working);
    if (!save.isNew)
        items += OutgoingLines::StoredItems("orderkeluardetail", "noorderkeluar", save.number);
    ItemLock::Lock(items, ItemLock::Shared);
    // A new order has no goods out against it yet, so there is nothing to cover.
    if (save.isNew)
        return;
    // A changed order still covers what its goods out issued, item by item in base units.
    const QString no = QuotedSQL(save.number);
    // Each item any goods out of this order issued is compared, in base units, with the sum of the
    // order's working lines; an item removed from the order counts as 0. Example: 24 pieces issued
    // against an order now holding 1 box of 12 is refused, showing 24 in the item's base unit. The
    // first such item by code is reported.
    const QVariantMap short_ = GetRow(
        "SELECT x.kodebarang, x.issued, COALESCE(s.satuan,'') satuan FROM (SELECT i.kodebarang, " +
        OrderIssues::IssuedBaseSQL(no, "i.kodebarang") + " issued, COALESCE((SELECT SUM(" +
        ItemUnits::BaseQtySQL("w.qty", "w.idsatuan", "w.kodebarang") + ") FROM " + Working +
        " w WHERE w.kodebarang=i.kodebarang),0) ordered FROM (SELECT DISTINCT kd.kodebarang FROM "
        "keluardetail "
        "kd JOIN keluar k ON k.nonota=kd.nonota WHERE k.noorderkeluar=" +
        no +
        ") i) x LEFT JOIN barang b ON b.kodebarang=x.kodebarang LEFT JOIN satuan s ON s.idsatuan=b.idsatuan "
        "WHERE x.issued>x.ordered ORDER BY x.kodebarang LIMIT 1");
    if (!short_.isEmpty())
        throw EKwError("Qty barang " + short_.value("kodebarang").toString() +
                       " kurang dari yang sudah dikeluarkan (" +
                       OutgoingLines::ShownQty(Decimal::fromVariant(short_.value("issued"))) + " " +
                       short_.value("satuan").toString() + ")");
}

void TOrderKeluarDocument::FillHeader(TKwFieldValues& row, const TDocumentSave& save) const
{
    TTradeDocument::FillHeader(row, save);
    row.textOrNull("nofaktur", Value("nofaktur").toString());
    // The customer and the term are fixed at 1, and the due date is the database's NOW() at save
    // time.
    row.integer("idpelanggan", 1).integer("idtermin", 1).raw("jatuhtempo", "NOW()");
}

void TOrderKeluarDocument::AfterLines(const TDocumentSave& save)
{
    // For a changed order, the flags are recomputed after its lines are written, so a quantity
    // raised or lowered can change keluarpenuh.
    if (!save.isNew)
        OrderIssues::UpdateFlags(save.number);
}

void TOrderKeluarDocument::CompleteFromFile(const QJsonObject& file)
{
    // The date is filled only when the file left it empty, and the employee only for a new
    // document whose file does not name one.
    if (Value("tanggal").isNull() || !Value("tanggal").isValid())
        SetValue("tanggal", KwDB->ServerTime().date());
    if (IsNew() && !file.contains("idkaryawan") && TUser.IdKaryawan > 0)
        SetValue("idkaryawan", TUser.IdKaryawan);
    OutgoingLines::CompleteItems(Working);
    // The window prices a line at the item's price per base unit times its unit's jumlahasli.
    ExecSQL("UPDATE " + Working + " w SET w.hargajualtemp=" + OutgoingLines::BasePriceSQL("w.kodebarang") +
            ", w.qtyada=" + AvailableSQL("w") + " WHERE w.kodebarang<>''");
    ExecSQL("UPDATE " + Working + " w SET w.hargajual=w.hargajualtemp*" +
            OutgoingLines::PriceFactorSQL("w.idsatuan", "w.kodebarang") + " WHERE w.kodebarang<>''");
    // Unlike the two updates above, this one applies to every working row, including rows without
    // an item.
    ExecSQL("UPDATE " + Working + " SET hargaasli=hargajual");
    TTradeDocument::CompleteFromFile(file);
}
