/*
 * Defines the purchase-order document: its header columns, the trade line table plus a
 * raw-material line table, and rules that block changes once anything has been received.
 * TOrderBeliDocument builds on TTradeDocument. New sets the destination defaults. PrepareSave
 * normalises the destination and checks the working tables. LockAndCheck draws the display number
 * and checks credit, and FillHeader resets the status flags. CompleteFromFile fills in what a file
 * left out. The definition is built once and shared.
 */
#include "purchasing/OrderBeliDocument.h"

#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "db/Numbering.h"
#include "db/TypeUnit.h"
#include "purchasing/PurchaseDebt.h"
#include "trade/DueDate.h"
#include "util/KwFunctions.h"

namespace {

const char* const MsgReceived = "Order sudah diterima, tidak bisa diubah";

// In makes an input column and Out a computed one; the insertOnly flag is set here only for nonota
// and iduser.
TDocumentColumn In(const QString& name, TColumnKind kind = TColumnKind::Text)
{
    return {name, kind, TDocumentColumn::Input, false};
}
TDocumentColumn Out(const QString& name, TColumnKind kind = TColumnKind::Integer, bool insertOnly = false)
{
    return {name, kind, TDocumentColumn::Computed, insertOnly};
}

// The working table keys raw-material lines by an auto-increment nourut, and its unique kodebarang
// lets each item appear at most once.
TLineTableDef MakeRawMaterials()
{
    TLineTableDef def;
    def.table = "orderbelimentah";
    def.link = "noorder";
    def.workingTable = "orderbelimentahtemp";
    def.columns = {{"nourut", "int(11) NOT NULL AUTO_INCREMENT", true, false, QString()},
                   {"kodebarang", "varchar(20) NOT NULL", true, true, QString()},
                   {"namabarang", "varchar(50)", true, false, QString()},
                   {"qty", "decimal(19,4)", true, true, QString()},
                   {"idsatuan", "int(11)", true, true, QString()},
                   {"satuan", "varchar(30) NOT NULL", false, false, QString()},
                   {"memo", "varchar(50)", true, true, QString()}};
    def.workingKeys = "PRIMARY KEY (`nourut`), UNIQUE KEY(kodebarang)";
    return def;
}

// Nothing may have been received against the order: its flags (kept by every receipt save
// under the order's lock) and, read with a locking read, no receipt naming it.
void CheckNothingReceived(const TStoredDocument& order, TDocumentChange change)
{
    // The locking read holds the matched receipt rows until the transaction ends, so the count
    // stays valid while the change goes on.
    const int receipts = KwDB->GetInt("SELECT COUNT(*) FROM terima WHERE noorder=" + QuotedSQL(order.number) +
                                      " LOCK IN SHARE MODE");
    if (receipts == 0)
        return;
    // Each kind of change gets its own message; Save reuses the change rule's message.
    switch (change) {
    case TDocumentChange::Delete:
        throw EKwError("Data Sudah digunakan, tidak bisa dihapus");
    case TDocumentChange::Unpost:
        throw EKwError("Order sudah diterima, tidak bisa di-unposting");
    case TDocumentChange::Save:
        throw EKwError(MsgReceived);
    }
}

TDocumentDef MakeDef()
{
    TDocumentDef def;
    def.kind = "orderbeli";
    def.keyField = "noorder";
    def.caption = "Order Pembelian";
    def.header = {{"noorder", TColumnKind::Text, TDocumentColumn::Key, false},
                  Out("nonota", TColumnKind::Text, true),
                  In("tanggal", TColumnKind::DateTime),
                  In("idsupplier", TColumnKind::Integer),
                  In("kirimke"),
                  In("idsupplier_terima", TColumnKind::Integer),
                  In("idgudang", TColumnKind::Integer),
                  In("idkaryawan1", TColumnKind::Integer),
                  In("idkaryawan2", TColumnKind::Integer),
                  In("idkaryawan3", TColumnKind::Integer),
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
                  Out("iduser", TColumnKind::Integer, true),
                  Out("tgledit", TColumnKind::DateTime),
                  Out("posting"),
                  In("produksi", TColumnKind::Integer),
                  Out("diterimapenuh"),
                  Out("diterimasebagian"),
                  Out("pembayaran"),
                  Out("tutup")};
    // RawMaterials reads lines[1], so the raw-material table must stay second.
    def.lines = {TradeLineTableDef(TradeDocument::OrderBeli), MakeRawMaterials()};
    def.numberKind = dkOrderBeli;
    def.displayKind = dkNotaOrderBeli;
    def.menuId = 26;
    def.menuAction = "_Order";
    def.notaKind = dkOrderBeli;
    // The condition is written against the header alias h and allows a change only while both
    // receive flags are 0 or null. Unposting reuses the condition with its own message and no
    // delete message.
    const TDocumentRule nothingReceived{"COALESCE(h.diterimasebagian,0)=0 AND COALESCE(h.diterimapenuh,0)=0",
                                        MsgReceived, "Data Sudah digunakan, tidak bisa dihapus"};
    def.changeRules = {nothingReceived};
    def.unpostRules = {
        {nothingReceived.condition, "Order sudah diterima, tidak bisa di-unposting", QString()}};
    def.checkChange = CheckNothingReceived;
    return def;
}

} // namespace

const TDocumentDef& TOrderBeliDocument::Def()
{
    // A function-local static, built on the first call and shared afterwards.
    static const TDocumentDef def = MakeDef();
    return def;
}

const TLineTableDef& TOrderBeliDocument::RawMaterials()
{
    return Def().lines[1];
}

TOrderBeliDocument::TOrderBeliDocument() : TTradeDocument(Def(), TradeDocument::OrderBeli) {}

void TOrderBeliDocument::New()
{
    TTradeDocument::New();
    // A new order goes to the warehouse and is not a production order.
    SetValue("kirimke", "gudang");
    SetValue("produksi", 0);
}

void TOrderBeliDocument::FillLineFromItem(const TDataBarang& item)
{
    TKwDataset& ds = *Lines().lines();
    // Filling a line is no change by the user: the grid does not recompute while it happens.
    ds.disableControls();
    // Enable gives the controls back even when a setValue or post throws.
    struct Enable
    {
        TKwDataset& ds;
        ~Enable() { ds.enableControls(); }
    } enable{ds};
    // Edit mode is entered only when the dataset is not already inserting or editing.
    if (!ds.isEditing())
        ds.edit();
    ds["kodebarang"].setValue(item.kodebarang);
    ds["namabarang"].setValue(item.nama);
    ds["idsatuan"].setValue(item.idsatuan);
    ds["satuan"].setValue(item.satuan);
    // With qty 1 and every discount 0, the subtotal equals the cost price; for example, a cost of
    // 12500 gives a subtotal of 12500.
    ds["hargabeli"].setValue(item.hargapokok.toString());
    ds["qty"].setValue("1");
    for (const char* f : {"diskpersen", "disknominal", "disknilai", "diskabcnominal", "disktotal"})
        ds[f].setValue("0");
    ds["diskabc"].setValue("0");
    ds["hargajual"].setValue(item.hargajual.toString());
    // The old selling price starts equal to the current one.
    ds["hargajual_lama"].setValue(item.hargajual.toString());
    ds["subtotal"].setValue(item.hargapokok.toString());
    ds.post();
}

QString TOrderBeliDocument::UnitsSQL(const QString& kodebarang)
{
    return "SELECT b.idsatuan, s.satuan, 1 jumlahasli FROM barang b LEFT JOIN satuan s ON "
           "s.idsatuan=b.idsatuan "
           "WHERE b.kodebarang=" +
           QuotedSQL(kodebarang);
}

QString TOrderBeliDocument::ItemGroupCondition() const
{
    // Jasa items are allowed for either destination. An order delivered to a supplier takes
    // Non-Stok items; one delivered to the warehouse takes Stok items.
    return DeliversToSupplier() ? "(b.grup = \"Non-Stok\" OR b.grup = \"Jasa\")"
                                : "(b.grup = \"Stok\" OR b.grup = \"Jasa\")";
}

QString TOrderBeliDocument::RawMaterialGroupCondition()
{
    return "(b.grup = \"Non-Stok\" OR b.grup = \"Jasa\")";
}

QString TOrderBeliDocument::MissingField() const
{
    // Blank text counts as empty. Only the first missing field is named, and both supplier columns
    // report as "Supplier".
    auto empty = [this](const char* column) { return Value(column).toString().trimmed().isEmpty(); };
    if (empty("idsupplier"))
        return "Supplier";
    if (empty("idtermin"))
        return "Termin Pembayaran";
    if (empty("idkaryawan1"))
        return "Karyawan";
    if (!DeliversToSupplier() && empty("idgudang"))
        return "Gudang";
    if (DeliversToSupplier() && empty("idsupplier_terima"))
        return "Supplier";
    return QString();
}

void TOrderBeliDocument::PrepareSave()
{
    // An empty destination becomes "gudang"; any value other than gudang or supplier is rejected.
    const QString kirimke = Value("kirimke").toString().isEmpty() ? "gudang" : Value("kirimke").toString();
    if (kirimke != "gudang" && kirimke != "supplier")
        throw EKwError("Tujuan order harus gudang atau supplier");
    SetValue("kirimke", kirimke);
    SetValue("produksi", IsProduction() ? 1 : 0);
    if (IsProduction() && DeliversToSupplier())
        throw EKwError("Order produksi hanya bisa dikirim ke gudang");
    // The other destination's field is cleared, so a stored order names only one destination.
    if (DeliversToSupplier())
        SetValue("idgudang", QVariant());
    else
        SetValue("idsupplier_terima", QVariant());
    const QString missing = MissingField();
    if (!missing.isEmpty())
        throw EKwError(missing + " harus diisi");
    // For a non-production order, the raw-material working table is emptied, so leftover raw lines
    // are never saved.
    if (!IsProduction())
        ExecSQL("TRUNCATE " + RawMaterials().workingTable);

    TTradeDocument::PrepareSave();
    // Counted after the base PrepareSave; a production order needs at least one raw line.
    if (IsProduction() && KwDB->GetInt(RawMaterials().keptCountSQL()) == 0)
        throw EKwError("detail barang mentah tidak boleh kosong");

    // What the pickers offer, checked again: a file names items directly.
    const QString lines = Lines().tableName();
    // The LEFT JOIN also catches codes that have no row in barang. Blank codes are skipped, and
    // only the first bad code is reported.
    const QString wrongItem = KwDB->GetString(
        "SELECT w.kodebarang FROM " + lines + " w LEFT JOIN barang b ON b.kodebarang=w.kodebarang WHERE " +
        "w.kodebarang<>'' AND (b.kodebarang IS NULL OR NOT " + ItemGroupCondition() + ") LIMIT 1");
    if (!wrongItem.isEmpty())
        throw EKwError("Barang " + wrongItem + " tidak bisa diorder untuk tujuan ini");
    const QString wrongRaw = KwDB->GetString("SELECT w.kodebarang FROM " + RawMaterials().workingTable +
                                             " w LEFT JOIN barang b ON b.kodebarang=w.kodebarang WHERE "
                                             "w.kodebarang<>'' AND (b.kodebarang IS NULL OR "
                                             "NOT " +
                                             RawMaterialGroupCondition() + ") LIMIT 1");
    if (!wrongRaw.isEmpty())
        throw EKwError("Barang " + wrongRaw + " tidak bisa menjadi barang mentah");
    // A missing unit is filled with the item's base unit, and any other unit is then rejected. A
    // line with idsatuan NULL takes the base unit; a line with unit 3 on an item whose base unit
    // is 1 throws.
    for (const QString& table : {lines, RawMaterials().workingTable}) {
        ExecSQL("UPDATE " + table +
                " w JOIN barang b ON b.kodebarang=w.kodebarang SET w.idsatuan=b.idsatuan WHERE w.idsatuan IS "
                "NULL");
        const QString wrongUnit = KwDB->GetString(
            "SELECT w.kodebarang FROM " + table +
            " w JOIN barang b ON b.kodebarang=w.kodebarang WHERE w.idsatuan<>b.idsatuan LIMIT 1");
        if (!wrongUnit.isEmpty())
            throw EKwError("Satuan barang " + wrongUnit + " harus satuan dasarnya");
    }
    // Only the trade lines are checked here, since raw lines carry no price.
    const QString negative = KwDB->GetString("SELECT kodebarang FROM " + lines +
                                             " WHERE kodebarang<>'' AND (qty<0 OR hargabeli<0) LIMIT 1");
    if (!negative.isEmpty())
        throw EKwError("Qty dan harga barang " + negative + " tidak boleh negatif");
}

void TOrderBeliDocument::LockAndCheck(TDocumentSave& save)
{
    // The display counter moves on at every save, also when a stored order keeps its number.
    if (!save.isNew)
        Numbering::DrawDisplayNumber(dkNotaOrderBeli);
    // A stored order passes its own number, and a new order passes an empty list.
    PurchaseDebt::CheckCreditLimit(Value("idsupplier"), Value("idtermin"), Totals().total,
                                   save.isNew ? QStringList() : QStringList{save.number});
}

void TOrderBeliDocument::FillHeader(TKwFieldValues& row, const TDocumentSave& save) const
{
    TTradeDocument::FillHeader(row, save);
    // Every save stamps the server time and resets the status flags: posted set to 1, and
    // received, payment and closed set to 0.
    row.raw("tgledit", "NOW()");
    row.integer("posting", 1);
    row.integer("diterimapenuh", 0);
    row.integer("diterimasebagian", 0);
    row.integer("pembayaran", 0);
    row.integer("tutup", 0);
}

void TOrderBeliDocument::CompleteFromFile(const QJsonObject& file)
{
    // A missing or null date becomes the server time.
    if (!Value("tanggal").isValid() || Value("tanggal").isNull())
        SetValue("tanggal", KwDB->ServerTime());
    // The due date is computed only when the file lacks it. It takes the date shifted by the terms
    // and keeps the time of tanggal.
    if (!file.contains("jatuhtempo") || file.value("jatuhtempo").isNull())
        SetValue("jatuhtempo",
                 QDateTime(DueDateOnTerms(Value("tanggal").toDateTime().date(), Value("idtermin")),
                           Value("tanggal").toDateTime().time()));
    // COALESCE keeps values the file gave and fills only a missing unit or name from barang.
    for (const QString& table : {Lines().tableName(), RawMaterials().workingTable})
        ExecSQL(
            "UPDATE " + table +
            " w JOIN barang b ON b.kodebarang=w.kodebarang SET w.idsatuan=COALESCE(w.idsatuan,b.idsatuan), "
            "w.namabarang=COALESCE(w.namabarang,b.nama)");
    // The raw lines get their unit text from the unit id, or an empty string when the unit is
    // unknown.
    ExecSQL("UPDATE " + RawMaterials().workingTable +
            " w LEFT JOIN satuan s ON s.idsatuan=w.idsatuan SET w.satuan=COALESCE(s.satuan,'')");
    // A line's selling price is the item's level-1 price when the file gives none.
    ExecSQL(
        "UPDATE " + Lines().tableName() +
        " w JOIN barang_harga bh ON bh.kodebarang=w.kodebarang AND bh.idharga=1 SET w.hargajual=bh.hargajual "
        "WHERE COALESCE(w.hargajual,0)=0");
    // Runs after the level-1 price has been filled in, so the old price copies the final selling
    // price on every line.
    ExecSQL("UPDATE " + Lines().tableName() + " SET hargajual_lama=hargajual");
    // The base completion runs last, on the filled tables.
    TTradeDocument::CompleteFromFile(file);
}
