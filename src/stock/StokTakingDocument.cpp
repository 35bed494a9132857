/*
 * Keeps a stock adjustment document: a header with date, adjustment type and employee, and lines
 * each pairing an item with one warehouse, held in a working table while edited. Each line stores
 * qty as the difference between the counted quantity (sekarang) and the card's stock before the
 * document (sebelum), so sebelum is reread whenever the date, item or warehouse changes, and
 * sekarang is rebuilt as sebelum + qty when a stored document is loaded. Saving runs PrepareSave's
 * checks on header and lines; LockAndCheck locks the items and rereads sebelum from the card, so
 * qty is figured against the locked card.
 */
#include "stock/StokTakingDocument.h"

#include "db/ItemLock.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "db/TypeUnit.h"
#include "stock/StockLines.h"
#include "util/KwFunctions.h"

// Raised by PrepareSave when a line has an item but no warehouse.
const char* const TStokTakingDocument::MsgLineIncomplete = "Detail data barang ada yang belum diisi";

namespace {

// The working table named in the line definition; the SQL statements below read and change it
// directly, beside the lines dataset.
const QString Working = QStringLiteral("stoktaking_detailtemp");
// The card's precision, used for the counted, previous and difference quantities and for the
// price.
const QString Quantity = QStringLiteral("decimal(19,4)");

TDocumentColumn In(const QString& name, TColumnKind kind = TColumnKind::Text)
{
    return {name, kind, TDocumentColumn::Input, false};
}
TDocumentColumn Out(const QString& name, TColumnKind kind = TColumnKind::Integer)
{
    return {name, kind, TDocumentColumn::Computed, false};
}

// What a stored line's sebelum is: the card of its item in its warehouse up to the
// document's date, the document's own rows left out.
QString StoredSebelumSQL()
{
    return StockLines::StockSQL("d.kodebarang", "d.idgudang", "h.tanggal", "d.nostoktaking");
}

TLineTableDef MakeLines()
{
    TLineTableDef def;
    def.table = "stoktaking_detail";
    def.link = "nostoktaking";
    def.workingTable = Working;
    // stored, input
    def.columns = {{"nourut", "int(11) NOT NULL AUTO_INCREMENT", true, false, QString()},
                   {"kodebarang", "varchar(20) NOT NULL", true, true, QString()},
                   {"idgudang", "int(11) NOT NULL", true, true, QString()},
                   {"asalgudang", "varchar(50)", false, false, QString()},
                   {"namabarang", "varchar(50)", true, false, QString()},
                   {"sekarang", Quantity, false, true, QString()},
                   {"sebelum", Quantity, false, false, QString()},
                   {"qty", Quantity, true, false, QString()},
                   {"idsatuan", "int(11)", true, false, QString()},
                   {"satuan", "varchar(30)", false, false, QString()},
                   {"harga", Quantity, true, true, QString()},
                   {"memo", "varchar(50)", true, true, QString()}};
    def.workingKeys = "PRIMARY KEY (`nourut`)";
    def.emptyMessage = "detail barang tidak boleh kosong";
    // Only qty is stored, so a stored line shows sebelum from the card and sekarang as that plus
    // qty: a card stock of 8 and a stored qty of -3 show a count of 5.
    def.shownColumns = {{"sebelum", StoredSebelumSQL()}, {"sekarang", StoredSebelumSQL() + "+d.qty"}};
    return def;
}

TDocumentDef MakeDef()
{
    TDocumentDef def;
    def.kind = "stoktaking";
    def.keyField = "nostoktaking";
    def.caption = "Penyesuaian Stok";
    def.header = {{"nostoktaking", TColumnKind::Text, TDocumentColumn::Key, false},
                  In("tanggal", TColumnKind::Date),
                  In("idtipe", TColumnKind::Integer),
                  In("memo"),
                  Out("total", TColumnKind::Decimal),
                  In("idkaryawan", TColumnKind::Integer),
                  Out("iduser"),
                  Out("tgledit", TColumnKind::DateTime),
                  Out("posting")};
    def.lines = {MakeLines()};
    def.numberKind = dkPenyesuaian;
    def.stockProcedure = "sp_kartu_stok_taking";
    def.cardKinds = {4};
    def.menuId = 16;
    def.menuAction = "_PenyesuaianStok";
    def.notaKind = dkPenyesuaian;
    return def;
}

QStringList Codes(const QString& sql)
{
    QStringList codes;
    // Takes the kodebarang column of every row, in the order the query returns them.
    for (const QVariantMap& row : GetRows(sql))
        codes << row.value("kodebarang").toString();
    return codes;
}

bool HasWarehouse(const QVariant& idgudang)
{
    // Null, 0 and text that is not a number all count as no warehouse; toInt runs first, so ok is
    // set before it is read.
    bool ok = false;
    return idgudang.toInt(&ok) != 0 && ok;
}

} // namespace

const TDocumentDef& TStokTakingDocument::Def()
{
    // Built once on first use and shared by every document; LineDef reads its single line table.
    static const TDocumentDef def = MakeDef();
    return def;
}

const TLineTableDef& TStokTakingDocument::LineDef()
{
    return Def().lines[0];
}

TStokTakingDocument::TStokTakingDocument() : TDocument(Def()), m_lines(std::make_unique<TKwDataset>())
{
    // An item appears once per warehouse: a line is refused when it is stored with the pair of
    // another line.
    m_lines->beforePost = [this](TKwDataset& d) {
        checkUnique(d["kodebarang"].asString(), d["idgudang"].value());
    };
}

TStokTakingDocument::~TStokTakingDocument() = default;

void TStokTakingDocument::openLines()
{
    StockLines::Open(*m_lines, LineDef());
}

void TStokTakingDocument::ClearLines()
{
    m_lines->cancel();
    ExecSQL("DELETE FROM " + Working);
    openLines();
}

int TStokTakingDocument::ItemLineCount() const
{
    // Rows with an empty item code are not counted as lines.
    return KwDB->GetInt("SELECT COUNT(*) FROM " + Working + " WHERE kodebarang<>''");
}

bool TStokTakingDocument::HasIncompleteLine() const
{
    // A warehouse of 0 is what FillLineFromItem writes for an item picked without one, so such a
    // line is caught here as well as a null one.
    return KwDB->GetInt("SELECT COUNT(*) FROM " + Working +
                        " WHERE kodebarang<>'' AND COALESCE(idgudang,0)=0") > 0;
}

void TStokTakingDocument::New()
{
    TDocument::New();
    // A new adjustment starts on the server's date, not the workstation's.
    SetValue("tanggal", KwDB->ServerTime().date());
    openLines();
}

void TStokTakingDocument::Load(const QString& number)
{
    TDocument::Load(number);
    openLines();
}

void TStokTakingDocument::LoadLines(const QString& number)
{
    TDocument::LoadLines(number);
    // Only an unposted adjustment is changed, so the card holds none of its rows; they are
    // left out all the same.
    ExecSQL("UPDATE " + Working +
            " w LEFT JOIN gudang g ON g.idgudang=w.idgudang LEFT JOIN satuan s ON s.idsatuan=w.idsatuan "
            "SET w.asalgudang=g.asalgudang, w.satuan=s.satuan");
    // One table, so that the count is made from the sebelum just read.
    ExecSQL("UPDATE " + Working + " w SET w.sebelum=" +
            StockLines::StockSQL("w.kodebarang", "w.idgudang", StockLines::DateLiteral(Date()),
                                 QuotedSQL(number)) +
            ", w.sekarang=w.sebelum+w.qty");
}

QDate TStokTakingDocument::Date() const
{
    return StockLines::DateOf(Value("tanggal"));
}

void TStokTakingDocument::SetDate(const QDate& date)
{
    // Every line's sebelum depends on the date, so pending edits are dropped, all lines are reread
    // at the new date and qty is refigured against the unchanged count, then the dataset is
    // reopened: counted 10 with a card stock of 7 on the new date gives qty 3.
    SetValue("tanggal", date);
    m_lines->cancel();
    readSebelum("true");
    openLines();
}

void TStokTakingDocument::readSebelum(const QString& where)
{
    // where is raw SQL joined into the statement. Assignments run left to right, so qty uses the
    // sebelum just read; a line with no count is taken as counted 0, giving qty = -sebelum. The
    // document's own number leaves its card rows out.
    ExecSQL("UPDATE " + Working + " w SET w.sebelum=" +
            StockLines::StockSQL("w.kodebarang", "w.idgudang", StockLines::DateLiteral(Date()),
                                 QuotedSQL(Number())) +
            ", w.qty=COALESCE(w.sekarang,0)-w.sebelum WHERE w.kodebarang<>'' AND (" + where + ")");
}

void TStokTakingDocument::readCurrentLine()
{
    TKwDataset& ds = *m_lines;
    if (!ds.isEditing())
        ds.edit();
    // The stock for the line's current item and warehouse at the document's date, this document
    // left out; the post below runs the beforePost duplicate check.
    const Decimal sebelum =
        StockLines::Stock(ds["kodebarang"].asString(), ds["idgudang"].value(), Date(), Number());
    ds["sebelum"].setValue(sebelum.toString());
    ds["qty"].setValue((Decimal::fromVariant(ds["sekarang"].value()) - sebelum).toString());
    ds.post();
}

void TStokTakingDocument::checkUnique(const QString& kodebarang, const QVariant& idgudang) const
{
    // A line without an item or warehouse cannot clash yet; HasIncompleteLine and PrepareSave
    // catch it later.
    if (kodebarang.isEmpty() || !HasWarehouse(idgudang))
        return;
    // The edited row is excluded by its nourut. A row not yet stored has none, and with the
    // null-safe <=> against null every stored row counts as another: rows 1 and 2 holding item A
    // in warehouse 3, editing row 2 counts only row 1, gets 1 and refuses.
    const TKwField* nourut = m_lines->isActive() ? m_lines->findField("nourut") : nullptr;
    const QString self =
        nourut && !nourut->value().isNull() ? nourut->value().toString() : QStringLiteral("null");
    const int others = KwDB->GetInt(
        "SELECT COUNT(*) FROM " + Working + " WHERE kodebarang=" + QuotedSQL(kodebarang) +
        " AND idgudang=" + QString::number(idgudang.toInt()) + " AND NOT (nourut <=> " + self + ")");
    if (others > 0)
        throw EKwError("Barang " + kodebarang + " di gudang " +
                       KwDB->GetString("SELECT asalgudang FROM gudang WHERE idgudang=" +
                                       QString::number(idgudang.toInt())) +
                       " sudah ada pada baris lain");
}

// The fragment is appended to the picker's own query. Through the left joins, an item with no
// barang_stok entry still appears once with null warehouse columns; the stock column is read at
// the document's date without this document's rows.
QString TStokTakingDocument::ItemPickerSQL() const
{
    // The picker's own rows are emptied by the first condition; the union lists each item
    // with every warehouse it is kept in.
    return " and b.kodebarang=null union select b.*, m.`merk`, t.tipe, s.satuan, k.kategori, bs.idgudang, 1, "
           "g.asalgudang, b.hargapokok, " +
           StockLines::StockSQL("b.kodebarang", "g.idgudang", StockLines::DateLiteral(Date()),
                                QuotedSQL(Number())) +
           ",0 from barang b left join barang_stok bs on bs.kodebarang=b.kodebarang"
           " left join gudang g on g.idgudang=bs.idgudang left join satuan s on s.idsatuan=b.idsatuan"
           " left join kategori k on k.idkategori=b.idkategori LEFT JOIN merk m ON m.idmerk=b.idmerk"
           " LEFT JOIN tipe t ON t.idtipe=b.idtipe";
}

void TStokTakingDocument::FillLineFromItem(const TDataBarang& item)
{
    TKwDataset& ds = *m_lines;
    const bool kept = HasWarehouse(item.idgudang);
    // Checked before the line is touched, so a refused pair leaves the line as it was; the picked
    // row's warehouse wins, otherwise the line keeps its own.
    checkUnique(item.kodebarang, kept ? item.idgudang : ds["idgudang"].value());
    if (!ds.isEditing())
        ds.edit();
    ds["kodebarang"].setValue(item.kodebarang);
    ds["namabarang"].setValue(item.nama);
    if (kept) {
        ds["idgudang"].setValue(item.idgudang);
        ds["asalgudang"].setValue(item.asalgudang);
    } else if (ds["idgudang"].value().isNull()) {
        // 0 marks the line as incomplete instead of leaving it null.
        ds["idgudang"].setValue(0);
    }
    ds["idsatuan"].setValue(item.idsatuan);
    ds["satuan"].setValue(item.satuan);
    ds["harga"].setValue(item.hargapokok.toString());
    // An empty count becomes 0, so a newly picked item starts with qty equal to minus its card
    // stock.
    if (ds["sekarang"].value().isNull() || ds["sekarang"].asString().isEmpty())
        ds["sekarang"].setValue("0");
    readCurrentLine();
}

void TStokTakingDocument::SetLineWarehouse(const QVariant& idgudang, const QString& asalgudang)
{
    TKwDataset& ds = *m_lines;
    // Checked first; then sebelum is reread for the new pair.
    checkUnique(ds["kodebarang"].asString(), idgudang);
    if (!ds.isEditing())
        ds.edit();
    ds["idgudang"].setValue(idgudang);
    ds["asalgudang"].setValue(asalgudang);
    readCurrentLine();
}

void TStokTakingDocument::RecalcLine()
{
    TKwDataset& ds = *m_lines;
    if (!ds.isEditing())
        ds.edit();
    // After the count changes, qty is refigured from the sebelum already on the line without
    // rereading the card; the post runs the duplicate check.
    ds["qty"].setValue(
        (Decimal::fromVariant(ds["sekarang"].value()) - Decimal::fromVariant(ds["sebelum"].value()))
            .toString());
    ds.post();
}

Decimal TStokTakingDocument::Total() const
{
    // The value of the counted stock, not of the difference: 5 counted at 2000 adds 10000. Rows
    // whose count or price is null add nothing, and no rows give 0.
    return KwDB->GetDecimal("SELECT COALESCE(SUM(sekarang*harga),0) FROM " + Working +
                            " WHERE kodebarang<>''");
}

QString TStokTakingDocument::MissingField() const
{
    // Whitespace counts as empty; Tipe is reported before Karyawan, one field at a time.
    auto empty = [this](const char* column) { return Value(column).toString().trimmed().isEmpty(); };
    if (empty("idtipe"))
        return "Tipe";
    if (empty("idkaryawan"))
        return "Karyawan";
    return QString();
}

void TStokTakingDocument::PrepareSave()
{
    m_lines->checkBrowseMode();
    const QString missing = MissingField();
    if (!missing.isEmpty())
        throw EKwError(missing + " harus diisi");
    if (!Date().isValid())
        throw EKwError("Tanggal harus diisi");
    // Header fields are checked before the base class's own preparation; the line checks follow
    // it, each naming the first offending item it finds.
    if (KwDB->GetInt("SELECT COUNT(*) FROM stoktaking_tipe WHERE id=" +
                     SqlLiteral(TColumnKind::Integer, Value("idtipe"))) == 0)
        throw EKwError("Tipe penyesuaian tidak ditemukan");
    if (KwDB->GetInt("SELECT COUNT(*) FROM karyawan WHERE idkaryawan=" +
                     SqlLiteral(TColumnKind::Integer, Value("idkaryawan"))) == 0)
        throw EKwError("Karyawan tidak ditemukan");
    TDocument::PrepareSave();

    if (HasIncompleteLine())
        throw EKwError(MsgLineIncomplete);
    const QString unknown = KwDB->GetString("SELECT w.kodebarang FROM " + Working +
                                            " w LEFT JOIN barang b ON b.kodebarang=w.kodebarang "
                                            "WHERE w.kodebarang<>'' AND b.kodebarang IS NULL LIMIT 1");
    if (!unknown.isEmpty())
        throw EKwError("Barang " + unknown + " tidak ditemukan");
    const QString noWarehouse = KwDB->GetString("SELECT w.kodebarang FROM " + Working +
                                                " w LEFT JOIN gudang g ON g.idgudang=w.idgudang "
                                                "WHERE w.kodebarang<>'' AND g.idgudang IS NULL LIMIT 1");
    if (!noWarehouse.isEmpty())
        throw EKwError("Gudang barang " + noWarehouse + " tidak ditemukan");
    // Repeats over the whole table the rule beforePost keeps per line, naming one item and
    // warehouse that appear on several rows.
    const QVariantMap twice =
        GetRow("SELECT w.kodebarang, g.asalgudang FROM " + Working +
               " w LEFT JOIN gudang g ON g.idgudang=w.idgudang WHERE w.kodebarang<>'' "
               "GROUP BY w.kodebarang, w.idgudang, g.asalgudang HAVING COUNT(*)>1 LIMIT 1");
    if (!twice.isEmpty())
        throw EKwError("Barang " + twice.value("kodebarang").toString() + " di gudang " +
                       twice.value("asalgudang").toString() + " ada lebih dari satu baris");
    const QString noCount = KwDB->GetString("SELECT kodebarang FROM " + Working +
                                            " WHERE kodebarang<>'' AND sekarang IS NULL LIMIT 1");
    if (!noCount.isEmpty())
        throw EKwError("Qty sekarang barang " + noCount + " harus diisi");
    // Counts and prices may be 0 but not below it; qty, the difference, may be negative.
    const QString negative = KwDB->GetString("SELECT kodebarang FROM " + Working +
                                             " WHERE kodebarang<>'' AND (sekarang<0 OR harga<0) LIMIT 1");
    if (!negative.isEmpty())
        throw EKwError("Qty sekarang dan harga barang " + negative + " tidak boleh negatif");
    // Counted in the item's base unit, under the item's own name.
    ExecSQL("UPDATE " + Working +
            " w JOIN barang b ON b.kodebarang=w.kodebarang SET w.namabarang=b.nama, w.idsatuan=b.idsatuan, "
            "w.harga=COALESCE(w.harga,0)");
}

void TStokTakingDocument::LockAndCheck(TDocumentSave& save)
{
    // The items first, in code order, as the stock-card procedure takes them; then the card
    // rows counted, with a locking read: no other document can add, change or take away a
    // row of these items until the adjustment is booked.
    QStringList items = Codes("SELECT DISTINCT kodebarang FROM " + Working + " WHERE kodebarang<>''");
    // For a stored document its saved lines' items are locked too, covering items dropped from the
    // lines; a code may appear in both lists.
    if (!save.isNew)
        items +=
            Codes("SELECT kodebarang FROM stoktaking_detail WHERE nostoktaking=" + QuotedSQL(save.number));
    ItemLock::Lock(items);
    // The left join gives 0 for a line whose item has no card row in that warehouse; rows booked
    // under this document's number are left out, and the day after the date bounds the sum so the
    // whole day counts.
    const QList<QVariantMap> counted = GetRows(
        "SELECT w.nourut, w.kodebarang, w.idgudang, COALESCE(SUM(k.stok_in-k.stok_out),0) sebelum FROM " +
        Working +
        " w LEFT JOIN kartu_stok k ON k.kodebarang=w.kodebarang AND k.idgudang=w.idgudang "
        "AND k.tanggal<DATE_ADD(" +
        StockLines::DateLiteral(Date()) + ", INTERVAL 1 DAY) AND k.kodetransaksi<>" + QuotedSQL(save.number) +
        " WHERE w.kodebarang<>'' GROUP BY w.nourut, w.kodebarang, w.idgudang FOR UPDATE");
    QStringList values;
    for (const QVariantMap& line : counted)
        values << "(" + line.value("nourut").toString() + ", " +
                      QuotedSQL(line.value("kodebarang").toString()) + ", " +
                      line.value("idgudang").toString() + ", " +
                      Decimal::fromVariant(line.value("sebelum")).toString() + ")";
    // No item lines means nothing to reread.
    if (values.isEmpty())
        return;
    // One statement updates every line's sebelum: the rows carry existing nourut values, so the
    // primary key turns each insert into an update of sebelum only.
    ExecSQL("INSERT INTO " + Working + " (nourut, kodebarang, idgudang, sebelum) VALUES " +
            values.join(", ") + " ON DUPLICATE KEY UPDATE sebelum=VALUES(sebelum)");
    // qty is refigured against the locked card: counted 12 with the card now at 9 gives 3,
    // whatever sebelum the form showed before.
    ExecSQL("UPDATE " + Working + " SET qty=sekarang-sebelum WHERE kodebarang<>''");
}

void TStokTakingDocument::FillHeader(TKwFieldValues& row, const TDocumentSave& save) const
{
    TDocument::FillHeader(row, save);
    // The total is recomputed from the working table when the header is filled, not taken from a
    // value typed in.
    row.number("total", Total());
}

void TStokTakingDocument::Saved(const TDocumentSave& save)
{
    TDocument::Saved(save);
    openLines(); // sebelum and the difference as they were booked
}

void TStokTakingDocument::CompleteFromFile(const QJsonObject& file)
{
    TDocument::CompleteFromFile(file);
    // A file without a valid date takes the server's date, which the sebelum read below then uses.
    if (!Date().isValid())
        SetValue("tanggal", KwDB->ServerTime().date());
    // Unlike PrepareSave, a price missing from the file falls back to the item's cost price; the
    // unit becomes the base unit before the next update names it.
    ExecSQL("UPDATE " + Working +
            " w JOIN barang b ON b.kodebarang=w.kodebarang SET w.namabarang=b.nama, w.idsatuan=b.idsatuan, "
            "w.harga=COALESCE(w.harga,b.hargapokok)");
    ExecSQL("UPDATE " + Working +
            " w LEFT JOIN gudang g ON g.idgudang=w.idgudang LEFT JOIN satuan s ON s.idsatuan=w.idsatuan "
            "SET w.asalgudang=g.asalgudang, w.satuan=s.satuan");
    // With names and units in place, every line's sebelum and qty are read at the document's date.
    readSebelum("true");
    openLines();
}
