/*
 * The stock transfer document, mutasistok, built on TDocument. MakeDef describes the header, the
 * detail table with its working copy, the stock card procedure and the posting check. Lines are
 * edited in the working table mutasistok_detailtemp through m_lines, and many methods write that
 * table directly with SQL and then reopen m_lines, so a pending edit is cancelled or posted before
 * each such write. qtyada holds, for each line, how much the source warehouse can give in the
 * line's unit, and readAvailable refreshes it whenever the date, item or unit changes. Saving runs
 * PrepareSave's field and line checks, then LockAndCheck locks the items and checks the stock
 * again with a locking read; posting repeats that stock check through CheckBeforePosting.
 */
#include "stock/MutasiStokDocument.h"

#include "db/ItemLock.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "db/TypeUnit.h"
#include "purchasing/OrderReceipts.h"
#include "stock/StockLines.h"
#include "util/KwFunctions.h"

#include <QHash>

const char* const TMutasiStokDocument::MsgSameWarehouse = "Gudang asal dan gudang tujuan tidak boleh sama.";
const char* const TMutasiStokDocument::MsgQtyOver = "Qty melebihi stok persediaan";
const char* const TMutasiStokDocument::MsgQtyMinus = "Qty tidak boleh minus.";

namespace {

const QString Working = QStringLiteral("mutasistok_detailtemp");
const QString Quantity = QStringLiteral("decimal(19,4)");

// A header column the user enters; Out below marks computed ones.
TDocumentColumn In(const QString& name, TColumnKind kind = TColumnKind::Text)
{
    return {name, kind, TDocumentColumn::Input, false};
}
TDocumentColumn Out(const QString& name, TColumnKind kind = TColumnKind::Integer)
{
    return {name, kind, TDocumentColumn::Computed, false};
}

TLineTableDef MakeLines()
{
    TLineTableDef def;
    def.table = "mutasistok_detail";
    def.link = "nomutasistok";
    def.workingTable = Working;
    // stored, input
    def.columns = {{"nourut", "int(11) NOT NULL AUTO_INCREMENT", false, false, QString()},
                   {"kodebarang", "varchar(20) NOT NULL", true, true, QString()},
                   {"namabarang", "varchar(50)", false, false, QString()},
                   {"qty", Quantity, true, true, QString()},
                   {"qtyada", Quantity, false, false, QString()},
                   {"idsatuan", "int(11)", true, true, QString()},
                   {"satuan", "varchar(30) NOT NULL DEFAULT ''", false, false, QString()}};
    // nourut is the working table's key. checkUnique, readAvailable and FillLineFromItem pick out
    // a single line by it.
    def.workingKeys = "PRIMARY KEY (`nourut`)";
    def.emptyMessage = "detail barang tidak boleh kosong";
    def.orderBy = "kodebarang";
    return def;
}

// SQL that gives a line's qty converted into the item's base unit.
QString BaseQty(const QString& line)
{
    return OrderReceipts::BaseQtySQL(line + ".qty", line + ".idsatuan", line + ".kodebarang");
}

// Refuses a line (kodebarang, qtybase, satuan: its base unit) that would take the source
// warehouse below 0 at the transfer's date or as the card stands now. The items are locked
// already; the card rows summed are read with a locking read, so no other document adds or
// takes away a row of them until the transfer is booked. The transfer's own rows are left out.
void CheckSourceStock(const QList<QVariantMap>& lines, const QVariant& source, const QDate& date,
                      const QString& number)
{
    QStringList codes;
    for (const QVariantMap& line : lines)
        codes << QuotedSQL(line.value("kodebarang").toString());
    // With no lines there is no query, since an empty IN list would be invalid SQL.
    if (codes.isEmpty())
        return;
    QHash<QString, QPair<Decimal, Decimal>> stock;
    // Comparing with "<" against the date plus one day takes every card row up to the end of the
    // transfer's day, even rows with a time part; rows dated later count only in sekarang. Rows of
    // this transfer's own number are left out, so an earlier booking of it does not count against
    // it.
    for (const QVariantMap& row :
         GetRows("SELECT k.kodebarang, COALESCE(SUM(CASE WHEN k.tanggal<DATE_ADD(" +
                 StockLines::DateLiteral(date) +
                 ", INTERVAL 1 DAY) THEN k.stok_in-k.stok_out ELSE 0 END),0) padatanggal, "
                 "COALESCE(SUM(k.stok_in-k.stok_out),0) sekarang FROM kartu_stok k WHERE k.idgudang=" +
                 SqlLiteral(TColumnKind::Integer, source) + " AND k.kodebarang IN (" + codes.join(", ") +
                 ") AND k.kodetransaksi<>" + QuotedSQL(number) + " GROUP BY k.kodebarang FOR UPDATE"))
        stock.insert(row.value("kodebarang").toString(), {Decimal::fromVariant(row.value("padatanggal")),
                                                          Decimal::fromVariant(row.value("sekarang"))});
    for (const QVariantMap& line : lines) {
        const QString code = line.value("kodebarang").toString();
        const Decimal qty = Decimal::fromVariant(line.value("qtybase"));
        // An item with no card rows in the warehouse gets the default pair of zeros, so any
        // positive quantity fails.
        const QPair<Decimal, Decimal> held = stock.value(code);
        // Example: 10 held at the date and 6 now, because later moves took 4. A quantity of 8
        // fails with 6 "saat ini"; a quantity of 12 fails with 10 "pada tanggal mutasi".
        const bool atDate = qty > held.first;
        if (atDate || qty > held.second)
            throw EKwError(QString(TMutasiStokDocument::MsgQtyOver) + ": barang " + code +
                           " di gudang asal tersedia " + FormatDecimal(atDate ? held.first : held.second, 2) +
                           " " + line.value("satuan").toString() +
                           (atDate ? " pada tanggal mutasi" : " saat ini"));
    }
}

QStringList Codes(const QList<QVariantMap>& lines)
{
    QStringList codes;
    for (const QVariantMap& line : lines)
        codes << line.value("kodebarang").toString();
    return codes;
}

// The lines of a stored transfer in base units.
QList<QVariantMap> StoredLines(const QString& number)
{
    // The unit name comes from the item's base unit (b.idsatuan), matching qtybase, which is in
    // base units.
    return GetRows("SELECT d.kodebarang, " + BaseQty("d") +
                   " qtybase, s.satuan FROM mutasistok_detail d JOIN barang b ON b.kodebarang=d.kodebarang "
                   "LEFT JOIN satuan s ON s.idsatuan=b.idsatuan WHERE d.nomutasistok=" +
                   QuotedSQL(number));
}

// Posting again takes the stock again: checked as a save checks it.
void CheckBeforePosting(const TStoredDocument& stored)
{
    // The items are locked before their stock is read, in the same order of steps as LockAndCheck.
    const QList<QVariantMap> lines = StoredLines(stored.number);
    ItemLock::Lock(Codes(lines));
    CheckSourceStock(lines, stored.row.value("idgudang_asal"),
                     StockLines::DateOf(stored.row.value("tanggal")), stored.number);
}

TDocumentDef MakeDef()
{
    TDocumentDef def;
    def.kind = "mutasistok";
    def.keyField = "nomutasistok";
    def.caption = "Mutasi Barang";
    def.header = {{"nomutasistok", TColumnKind::Text, TDocumentColumn::Key, false},
                  In("tanggal", TColumnKind::Date),
                  In("idgudang_asal", TColumnKind::Integer),
                  In("idgudang_tujuan", TColumnKind::Integer),
                  In("memo"),
                  In("idkaryawan", TColumnKind::Integer),
                  Out("iduser"),
                  Out("tgledit", TColumnKind::DateTime),
                  Out("posting")};
    def.lines = {MakeLines()};
    def.numberKind = dkMutasi;
    def.stockProcedure = "sp_kartu_stok_mutasi";
    def.cardKinds = {3};
    def.menuId = 17;
    def.menuAction = "_MutasiStok";
    def.notaKind = dkMutasi;
    def.checkPost = CheckBeforePosting;
    return def;
}

// True only for a value that converts to a non-zero int. Null, empty or non-numeric values give
// false.
bool IsSet(const QVariant& id)
{
    bool ok = false;
    return id.toInt(&ok) != 0 && ok;
}

} // namespace

const TDocumentDef& TMutasiStokDocument::Def()
{
    // Built once, on first use, and shared by every document.
    static const TDocumentDef def = MakeDef();
    return def;
}

const TLineTableDef& TMutasiStokDocument::LineDef()
{
    return Def().lines[0];
}

TMutasiStokDocument::TMutasiStokDocument() : TDocument(Def()), m_lines(std::make_unique<TKwDataset>())
{
    // An item appears once in a transfer.
    m_lines->beforePost = [this](TKwDataset& d) { checkUnique(d["kodebarang"].asString()); };
}

TMutasiStokDocument::~TMutasiStokDocument() = default;

void TMutasiStokDocument::openLines()
{
    StockLines::Open(*m_lines, LineDef());
}

void TMutasiStokDocument::ClearLines()
{
    // Cancelling first keeps a pending edit from being posted into rows the DELETE is about to
    // remove. Reopening then shows the empty table.
    m_lines->cancel();
    ExecSQL("DELETE FROM " + Working);
    openLines();
}

int TMutasiStokDocument::ItemLineCount() const
{
    // Only lines with an item are counted; blank rows are not.
    return KwDB->GetInt("SELECT COUNT(*) FROM " + Working + " WHERE kodebarang<>''");
}

void TMutasiStokDocument::New()
{
    TDocument::New();
    // A new document's date comes from the server's clock.
    SetValue("tanggal", KwDB->ServerTime().date());
    openLines();
}

void TMutasiStokDocument::Load(const QString& number)
{
    TDocument::Load(number);
    openLines();
}

void TMutasiStokDocument::LoadLines(const QString& number)
{
    TDocument::LoadLines(number);
    // Names and unit texts are filled in after the stored lines have been copied into the working
    // table. A unit missing from satuan leaves '', because the column is NOT NULL.
    ExecSQL("UPDATE " + Working +
            " w LEFT JOIN barang b ON b.kodebarang=w.kodebarang LEFT JOIN satuan s ON s.idsatuan=w.idsatuan "
            "SET w.namabarang=b.nama, w.satuan=COALESCE(s.satuan,'')");
    readAvailable("true");
}

QDate TMutasiStokDocument::Date() const
{
    return StockLines::DateOf(Value("tanggal"));
}

void TMutasiStokDocument::readAvailable(const QString& where)
{
    // A source that is not set becomes the literal null in the SQL.
    const QString source = IsSet(Source()) ? QString::number(Source().toInt()) : QStringLiteral("null");
    const QString own = QuotedSQL(Number());
    const QString atDate = StockLines::StockSQL("w.kodebarang", source, StockLines::DateLiteral(Date()), own);
    // Both figures leave out this document's own rows, and the smaller of the two limits the line,
    // matching what CheckSourceStock tests at save. For example, 10 base units in a unit worth 3
    // gives 3.3333, and 3.3333*3 = 9.9999, which does not exceed 10.
    const QString now = StockLines::StockSQL("w.kodebarang", source, QString(), own);
    // In the line's unit, cut (not rounded) to four places: a quantity up to it never takes
    // more base units than there are.
    ExecSQL("UPDATE " + Working + " w SET w.qtyada=TRUNCATE(LEAST(" + atDate + ", " + now + ")/" +
            OrderReceipts::BaseQtySQL("1", "w.idsatuan", "w.kodebarang") +
            ",4) WHERE w.kodebarang<>'' AND (" + where + ")");
}

QString TMutasiStokDocument::SetDate(const QDate& date)
{
    SetValue("tanggal", date);
    // Cancelling drops a pending edit before the SQL updates below rewrite the table.
    m_lines->cancel();
    readAvailable("true");
    // Lines asking for more than is available at the new date are lowered to qtyada, or to 0 if
    // qtyada is negative. The number of rows changed decides whether the caller gets MsgQtyOver.
    const int over =
        ExecSQLCount("UPDATE " + Working + " SET qty=GREATEST(qtyada,0) WHERE kodebarang<>'' AND qty>qtyada");
    openLines();
    return over > 0 ? QString(MsgQtyOver) : QString();
}

bool TMutasiStokDocument::SetSource(const QVariant& idgudang)
{
    // Compared as text, so null and an empty value count as the same warehouse. A real change
    // clears every line, because qtyada and the items offered depend on the source; true tells the
    // caller the lines are gone.
    const bool differs = Source().toString() != idgudang.toString();
    SetValue("idgudang_asal", idgudang);
    if (!differs)
        return false;
    ClearLines();
    return true;
}

void TMutasiStokDocument::SetDestination(const QVariant& idgudang)
{
    // Checked only when both warehouses are set. A missing warehouse passes here and is caught by
    // PrepareSave.
    if (IsSet(idgudang) && IsSet(Source()) && idgudang.toInt() == Source().toInt())
        throw EKwError(MsgSameWarehouse);
    SetValue("idgudang_tujuan", idgudang);
}

QString TMutasiStokDocument::ItemPickerSQL() const
{
    const QString source = IsSet(Source()) ? QString::number(Source().toInt()) : QStringLiteral("null");
    // A tail for the item picker's query that keeps only items with stock in the source warehouse.
    // With no source, "bs.idgudang=null" is never true, so nothing is offered.
    return " and bs.idgudang=" + source + " group by b.kodebarang having totalstok>0";
}

void TMutasiStokDocument::checkUnique(const QString& kodebarang) const
{
    if (kodebarang.isEmpty())
        return;
    // The current line's own row is excluded. A new row has no nourut yet, which gives null, and
    // "NOT (nourut <=> null)" is then true for every stored row, so all of them are compared.
    const TKwField* nourut = m_lines->isActive() ? m_lines->findField("nourut") : nullptr;
    const QString self =
        nourut && !nourut->value().isNull() ? nourut->value().toString() : QStringLiteral("null");
    if (KwDB->GetInt("SELECT COUNT(*) FROM " + Working + " WHERE kodebarang=" + QuotedSQL(kodebarang) +
                     " AND NOT (nourut <=> " + self + ")") > 0)
        throw EKwError("Barang " + kodebarang + " sudah ada pada baris lain");
}

void TMutasiStokDocument::FillLineFromItem(const TDataBarang& item)
{
    // Checked before editing, so a duplicate item leaves the line as it was.
    checkUnique(item.kodebarang);
    TKwDataset& ds = *m_lines;
    if (!ds.isEditing())
        ds.edit();
    ds["kodebarang"].setValue(item.kodebarang);
    ds["namabarang"].setValue(item.nama);
    ds["idsatuan"].setValue(item.idsatuan);
    ds["satuan"].setValue(item.satuan);
    // The quantity starts at 0 for the new item. After the post assigns nourut, readAvailable
    // fills qtyada for this line alone.
    ds["qty"].setValue("0");
    ds.post();
    readAvailable("w.nourut=" + ds["nourut"].asString());
    openLines();
}

QString TMutasiStokDocument::SetLineUnit(const QVariant& idsatuan, const QString& satuan)
{
    TKwDataset& ds = *m_lines;
    if (!ds.isEditing())
        ds.edit();
    ds["idsatuan"].setValue(idsatuan);
    ds["satuan"].setValue(satuan);
    // After the post, CheckLineQty reads qtyada again in the new unit and cuts qty down to it.
    ds.post();
    return CheckLineQty();
}

QString TMutasiStokDocument::CheckLineQty()
{
    TKwDataset& ds = *m_lines;
    // Posts any pending edit, so the SQL below sees it.
    ds.checkBrowseMode();
    if (ds.isEmpty() || ds["kodebarang"].asString().isEmpty())
        return QString();
    readAvailable("w.nourut=" + ds["nourut"].asString());
    openLines();
    const Decimal qty = Decimal::fromVariant(ds["qty"].value());
    const Decimal available = Decimal::fromVariant(ds["qtyada"].value());
    QString message;
    Decimal corrected = qty;
    // A negative quantity becomes 0. A quantity over the available amount becomes that amount, or
    // 0 when it is negative. For example, qty 5 with qtyada 3.5 becomes 3.5 with MsgQtyOver.
    if (qty < Decimal()) {
        message = MsgQtyMinus;
        corrected = Decimal();
    } else if (qty > available) {
        message = MsgQtyOver;
        corrected = available < Decimal() ? Decimal() : available;
    }
    if (!message.isEmpty()) {
        ds.edit();
        ds["qty"].setValue(corrected.toString());
        ds.post();
    }
    return message;
}

QString TMutasiStokDocument::MissingField() const
{
    // Checked in this order, so the message names the first missing field.
    auto empty = [this](const char* column) { return Value(column).toString().trimmed().isEmpty(); };
    if (empty("idkaryawan"))
        return "Karyawan";
    if (empty("idgudang_asal"))
        return "Gudang Asal";
    if (empty("idgudang_tujuan"))
        return "Gudang Tujuan";
    return QString();
}

void TMutasiStokDocument::PrepareSave()
{
    m_lines->checkBrowseMode();
    const QString missing = MissingField();
    if (!missing.isEmpty())
        throw EKwError(missing + " harus diisi");
    // Compared as text; the missing-field test above has already ensured both are set.
    if (Source().toString() == Destination().toString())
        throw EKwError(MsgSameWarehouse);
    if (!Date().isValid())
        throw EKwError("Tanggal harus diisi");
    // Both warehouses and the employee must still exist. TDocument's own checks run after these
    // header checks and before the checks on the working lines.
    for (const char* column : {"idgudang_asal", "idgudang_tujuan"})
        if (KwDB->GetInt("SELECT COUNT(*) FROM gudang WHERE idgudang=" +
                         SqlLiteral(TColumnKind::Integer, Value(column))) == 0)
            throw EKwError(QString(column) == "idgudang_asal" ? "Gudang asal tidak ditemukan"
                                                              : "Gudang tujuan tidak ditemukan");
    if (KwDB->GetInt("SELECT COUNT(*) FROM karyawan WHERE idkaryawan=" +
                     SqlLiteral(TColumnKind::Integer, Value("idkaryawan"))) == 0)
        throw EKwError("Karyawan tidak ditemukan");
    TDocument::PrepareSave();

    const QString unknown = KwDB->GetString("SELECT w.kodebarang FROM " + Working +
                                            " w LEFT JOIN barang b ON b.kodebarang=w.kodebarang "
                                            "WHERE w.kodebarang<>'' AND b.kodebarang IS NULL LIMIT 1");
    if (!unknown.isEmpty())
        throw EKwError("Barang " + unknown + " tidak ditemukan");
    const QString twice =
        KwDB->GetString("SELECT kodebarang FROM " + Working +
                        " WHERE kodebarang<>'' GROUP BY kodebarang HAVING COUNT(*)>1 LIMIT 1");
    if (!twice.isEmpty())
        throw EKwError("Barang " + twice + " ada lebih dari satu baris");
    const QString noQty = KwDB->GetString("SELECT kodebarang FROM " + Working +
                                          " WHERE kodebarang<>'' AND qty IS NULL LIMIT 1");
    if (!noQty.isEmpty())
        throw EKwError("Qty barang " + noQty + " harus diisi");
    const QString negative =
        KwDB->GetString("SELECT kodebarang FROM " + Working + " WHERE kodebarang<>'' AND qty<0 LIMIT 1");
    if (!negative.isEmpty())
        throw EKwError(QString(MsgQtyMinus) + " (barang " + negative + ")");
    // What the picker offers: items kept in the source warehouse.
    const QString notKept =
        KwDB->GetString("SELECT w.kodebarang FROM " + Working +
                        " w LEFT JOIN barang_stok bs ON bs.kodebarang=w.kodebarang AND bs.idgudang=" +
                        SqlLiteral(TColumnKind::Integer, Source()) +
                        " WHERE w.kodebarang<>'' AND bs.kodebarang IS NULL LIMIT 1");
    if (!notKept.isEmpty())
        throw EKwError("Barang " + notKept + " tidak ada di gudang asal");
    // Lines without a unit take the item's base unit before the conversion test below, so they
    // pass it.
    ExecSQL("UPDATE " + Working +
            " w JOIN barang b ON b.kodebarang=w.kodebarang SET w.idsatuan=COALESCE(w.idsatuan,b.idsatuan)");
    // A unit without a conversion would be booked on the stock card unconverted.
    const QString noConversion = KwDB->GetString(
        "SELECT w.kodebarang FROM " + Working +
        " w JOIN barang b ON b.kodebarang=w.kodebarang WHERE w.kodebarang<>'' AND w.idsatuan<>b.idsatuan AND "
        "NOT EXISTS (SELECT 1 FROM barang_satuan bs WHERE bs.kodebarang=w.kodebarang AND "
        "bs.idsatuan_konv=w.idsatuan) LIMIT 1");
    if (!noConversion.isEmpty())
        throw EKwError("Satuan barang " + noConversion + " tidak punya konversi ke satuan dasarnya");
}

void TMutasiStokDocument::LockAndCheck(TDocumentSave& save)
{
    const QList<QVariantMap> lines =
        GetRows("SELECT w.kodebarang, " + BaseQty("w") + " qtybase, s.satuan FROM " + Working +
                " w JOIN barang b ON b.kodebarang=w.kodebarang LEFT JOIN satuan s ON s.idsatuan=b.idsatuan "
                "WHERE w.kodebarang<>''");
    QStringList items = Codes(lines);
    // For an edited transfer, the items of the stored version are locked as well, which covers
    // items removed from the transfer.
    if (!save.isNew)
        items += Codes(StoredLines(save.number));
    ItemLock::Lock(items);
    // Runs after the locks, so the stock read belongs to items already locked.
    CheckSourceStock(lines, Source(), Date(), save.number);
}

void TMutasiStokDocument::Saved(const TDocumentSave& save)
{
    TDocument::Saved(save);
    openLines();
}

void TMutasiStokDocument::CompleteFromFile(const QJsonObject& file)
{
    TDocument::CompleteFromFile(file);
    // A file without a valid date takes the server's date.
    if (!Date().isValid())
        SetValue("tanggal", KwDB->ServerTime().date());
    // Units default to the item's base unit and names are taken from barang. Because the join is
    // inner, lines with an unknown item keep what the file gave. The unit text then comes through
    // a left join, giving '' when no unit matches.
    ExecSQL("UPDATE " + Working +
            " w JOIN barang b ON b.kodebarang=w.kodebarang SET w.idsatuan=COALESCE(w.idsatuan,b.idsatuan), "
            "w.namabarang=b.nama");
    ExecSQL("UPDATE " + Working +
            " w LEFT JOIN satuan s ON s.idsatuan=w.idsatuan SET w.satuan=COALESCE(s.satuan,'')");
    readAvailable("true");
    openLines();
}
