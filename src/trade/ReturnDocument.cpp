/*
 * Records a return of goods against a posted source document whose number sits in the header
 * column named by the source's link. Lines are edited in a session working table, one per item.
 * Each line has a limit: what the source document holds of the item less what its other returns
 * took, in the unit the return line takes. ChooseSource and FillLine set up lines, and CheckLine
 * and SetLineQty act while typing. PrepareSave refuses unknown items and negative quantities, and
 * LockAndCheck locks the source row and checks units and limits under that lock. AfterLines marks
 * the source as returned; UpdateSourceFlag and CheckStored serve returns already stored.
 */
#include "trade/ReturnDocument.h"

#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "trade/ItemUnits.h"
#include "util/KwFunctions.h"

const char* const TReturnDocument::MsgNegative = "Qty tidak boleh minus.";
const char* const TReturnDocument::MsgOverLimit = "Qty melebihi stok";

namespace {

// A quantity in a message: "6", "0,5".
QString Shown(Decimal qty)
{
    // The zeros are trimmed only when there is a decimal point, so "10" keeps its zero: "0.5000"
    // becomes "0.5" and then "0,5", and "6.0000" becomes "6." and then "6".
    QString text = qty.toString();
    if (text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    return text.replace('.', ',');
}

// What the other returns of the document took of an item, in base units; one return (the one
// being changed) left out. `item` is an expression of the outer query.
QString ReturnedBaseSQL(const TDocumentDef& def, const TReturnSourceDef& source, const QString& number,
                        const QString& item, const QString& leftOut)
{
    // Only the first line table of the return kind is summed, each line converted to base units.
    // The return named by leftOut is skipped, so its old stored lines do not count against the
    // lines now being saved for it.
    const TLineTableDef& lines = def.lines.first();
    return "(SELECT COALESCE(SUM(" + ItemUnits::BaseQtySQL("rl.qty", "rl.idsatuan", "rl.kodebarang") +
           "),0) FROM " + lines.table + " rl JOIN " + def.kind + " rh ON rh.`" + def.keyField + "`=rl.`" +
           lines.link + "` WHERE rh.`" + source.link + "`=" + QuotedSQL(number) +
           " AND rl.kodebarang=" + item +
           (leftOut.isEmpty() ? QString() : " AND rh.`" + def.keyField + "`<>" + QuotedSQL(leftOut)) + ")";
}

// One row per item of the returned document: kodebarang, idsatuan (the unit a return line
// takes: that of the document's lines of the item, the base unit when they differ), harga,
// qtybase (what the document holds of the item, base units) and returbase (what the other
// returns of it took, base units). A derived table, to be given an alias.
QString SourceItemsSQL(const TDocumentDef& def, const TReturnSourceDef& source, const QString& number,
                       const QString& leftOut)
{
    // An item held in one unit on all its source lines keeps that unit; lines in boxes and in
    // pieces fall back to the item's base unit. qtybase adds every line in base units, e.g. 2
    // boxes of 12 plus 3 pieces gives 27.
    return "(SELECT sl.kodebarang, IF(COUNT(DISTINCT sl.idsatuan)=1, MIN(sl.idsatuan), MIN(ib.idsatuan)) "
           "idsatuan, MIN(sl.`" +
           source.price + "`) harga, SUM(" + ItemUnits::BaseQtySQL("sl.qty", "sl.idsatuan", "sl.kodebarang") +
           ") qtybase, " + ReturnedBaseSQL(def, source, number, "sl.kodebarang", leftOut) +
           " returbase FROM " + source.lines +
           " sl JOIN barang ib ON ib.kodebarang=sl.kodebarang WHERE sl.`" + source.key +
           "`=" + QuotedSQL(number) + " GROUP BY sl.kodebarang)";
}

// What may still be returned of the item of row x, in its return unit.
QString LimitSQL(const QString& x)
{
    // The remaining base quantity is divided by the return unit's factor, e.g. qtybase 24 and
    // returbase 6 in boxes of 12 give 1.5. Nothing clamps it, so an over-returned item gives a
    // negative limit here.
    return "ROUND((" + x + ".qtybase-" + x + ".returbase)/" +
           ItemUnits::FactorSQL(x + ".idsatuan", x + ".kodebarang") + ",4)";
}

// The returned document's row, locked.
QVariantMap LockSource(const TReturnSourceDef& source, const QString& number)
{
    // FOR UPDATE makes a second save of a return on the same document wait for this lock, so the
    // later read of the other returns includes what that save stored.
    const QVariantMap row = GetRow("SELECT * FROM " + source.table + " WHERE `" + source.key +
                                   "`=" + QuotedSQL(number) + " FOR UPDATE");
    if (row.isEmpty())
        throw EKwError(source.caption + " " + number + " tidak ditemukan");
    return row;
}

// Every line of `lines` (alias l, rows without an item left out) is an item of the returned
// document, in the unit its return line takes, and within what may still be returned of it.
void CheckLines(const TDocumentDef& def, const TReturnSourceDef& source, const QString& number,
                const QString& lines, const QString& where, const QString& leftOut)
{
    // The LEFT JOIN keeps lines whose item is not in the source document; they show up with a NULL
    // insource. The checks run per line in a fixed order: item in the source, quantity not
    // negative, unit equal to the source's, base quantity within the remainder. A negative
    // remainder is shown as 0, in the item's base unit.
    const QList<QVariantMap> rows =
        GetRows("SELECT l.kodebarang, l.qty, l.idsatuan, x.kodebarang insource, x.idsatuan unitsource, "
                "COALESCE(s.satuan,'') satuansource, COALESCE(bs.satuan,'') satuandasar, " +
                ItemUnits::BaseQtySQL("l.qty", "l.idsatuan", "l.kodebarang") +
                " qtybase, x.qtybase-x.returbase sisabase FROM " + lines + " l LEFT JOIN " +
                SourceItemsSQL(def, source, number, leftOut) +
                " x ON x.kodebarang=l.kodebarang LEFT JOIN satuan s ON s.idsatuan=x.idsatuan "
                "LEFT JOIN barang b ON b.kodebarang=l.kodebarang LEFT JOIN satuan bs ON "
                "bs.idsatuan=b.idsatuan WHERE " +
                where + " ORDER BY l.kodebarang");
    for (const QVariantMap& r : rows) {
        const QString code = r.value("kodebarang").toString();
        if (r.value("insource").isNull())
            throw EKwError("Barang " + code + " tidak ada dalam " + source.caption.toLower() + " " + number);
        if (Decimal::fromVariant(r.value("qty")) < Decimal())
            throw EKwError(QString(TReturnDocument::MsgNegative) + " (" + code + ")");
        if (r.value("idsatuan").toString() != r.value("unitsource").toString())
            throw EKwError("Satuan barang " + code + " harus " + r.value("satuansource").toString() +
                           " seperti pada " + source.caption.toLower());
        const Decimal left = Decimal::fromVariant(r.value("sisabase"));
        if (Decimal::fromVariant(r.value("qtybase")) > left)
            throw EKwError("Qty retur barang " + code + " melebihi " + source.limitCaption + " (sisa " +
                           Shown(left < Decimal() ? Decimal() : left) + " " +
                           r.value("satuandasar").toString() + ")");
    }
}

void RequirePosted(const TReturnSourceDef& source, const QString& number, const QVariantMap& row)
{
    // Any posting value other than 1 counts as unposted, a NULL included.
    if (row.value("posting").toInt() != 1)
        throw EKwError(source.caption + " " + number + " belum diposting");
}

} // namespace

TReturnDocument::TReturnDocument(const TDocumentDef& def, const TReturnSourceDef& source)
    : TDocument(def), m_source(source), m_lines(std::make_unique<TKwDataset>())
{
}

TReturnDocument::~TReturnDocument() = default;

TLineTableDef TReturnDocument::LineTable(const QString& table, const QString& link,
                                         const QString& workingTable, const QString& limitColumn)
{
    TLineTableDef def;
    def.table = table;
    def.link = link;
    def.workingTable = workingTable;
    // name, type, stored in the line table, typed by the user (or given by a file)
    def.columns = {{"nourut", "int(11) NOT NULL AUTO_INCREMENT", false, false, QString()},
                   {"kodebarang", "varchar(20) NOT NULL", true, true, QString()},
                   {"namabarang", "varchar(50)", false, false, QString()},
                   {"qty", "decimal(19,4) DEFAULT '0.0000'", true, true, QString()},
                   {limitColumn, "decimal(19,4) DEFAULT '0.0000'", false, false, QString()},
                   {"idsatuan", "int(11)", true, false, QString()},
                   {"satuan", "varchar(20)", false, false, QString()},
                   {"memo", "varchar(50)", true, true, QString()}};
    // The unique key on kodebarang is a second guard, besides FillLine's check, that the working
    // table holds each item only once.
    def.workingKeys = "PRIMARY KEY (`nourut`), UNIQUE KEY (`kodebarang`)";
    def.keepRows = "kodebarang<>''";
    def.emptyMessage = "detail barang tidak boleh kosong";
    def.orderBy = "kodebarang";
    return def;
}

QString TReturnDocument::workingTable() const
{
    return Def().lines.first().workingTable;
}

void TReturnDocument::openLines()
{
    // A dataset that is already open is only reset: pending edits are dropped and its rows are
    // read again, keeping its SQL, key and formats.
    if (m_lines->isActive()) {
        m_lines->cancel();
        m_lines->refresh();
        return;
    }
    m_lines->setSQL("select * from " + workingTable());
    m_lines->setUpdateTable(workingTable());
    m_lines->setKeyFields({"nourut"});
    m_lines->open();
    SetFieldFormats(m_lines.get(), {"qty", m_source.limitColumn}, {",0.00", ",0.00"});
}

void TReturnDocument::New()
{
    TDocument::New();
    SetValue("tanggal", KwDB->ServerTime().date());
    openLines();
}

void TReturnDocument::Load(const QString& number)
{
    // The base Load runs LoadLines, which leaves the working table filled, before the lines are
    // opened on it.
    TDocument::Load(number);
    openLines();
}

void TReturnDocument::LoadLines(const QString& number)
{
    // Only the stored columns come back from the line table, so names, unit captions and limits
    // are computed afterwards. The limits leave this return out, so its own lines do not reduce
    // them.
    TDocument::LoadLines(number);
    fillNamesAndUnits();
    RefreshLimits();
}

void TReturnDocument::fillNamesAndUnits()
{
    // Subqueries, not a join: a consistent read locks no item row of another workstation.
    ExecSQL("UPDATE " + workingTable() +
            " w SET w.namabarang=(SELECT b.nama FROM barang b WHERE b.kodebarang=w.kodebarang), "
            "w.satuan=COALESCE((SELECT s.satuan FROM satuan s WHERE s.idsatuan=w.idsatuan),'')");
}

void TReturnDocument::RefreshLimits()
{
    // A pending edit is posted first so that the UPDATE below does not overwrite it. Items not in
    // the source document get a limit of 0.
    if (m_lines->isActive())
        m_lines->checkBrowseMode();
    ExecSQL("UPDATE " + workingTable() + " w LEFT JOIN " +
            SourceItemsSQL(Def(), m_source, SourceNumber(), Number()) +
            " x ON x.kodebarang=w.kodebarang SET w.`" + m_source.limitColumn + "`=COALESCE(" + LimitSQL("x") +
            ",0) WHERE w.kodebarang<>''");
    if (m_lines->isActive())
        RefreshData(m_lines.get(), 0);
}

void TReturnDocument::ChooseSource(const QString& number)
{
    // Changing the source of a stored return is refused here without a message, and LockAndCheck
    // refuses it at save. Choosing the current source again keeps the lines.
    if (!IsNew() || number == SourceNumber())
        return;
    m_lines->cancel();
    // Lines of the old source would carry its units and limits, so they are all removed.
    ExecSQL("DELETE FROM " + workingTable());
    SetValue(m_source.link, number);
    m_lines->refresh();
}

QString TReturnDocument::ItemPickerSQL() const
{
    const QString number = SourceNumber();
    // The picker's own rows are emptied by the first condition; the union lists the items of
    // the returned document with what may still be returned of each as its stock.
    return " and b.kodebarang=null union select b.*, m.merk, t.tipe, s.satuan, k.kategori, h.idgudang, 0, "
           "g.asalgudang, x.harga, " +
           LimitSQL("x") + " stok, 0 from " + SourceItemsSQL(Def(), m_source, number, Number()) +
           " x join barang b on b.kodebarang=x.kodebarang join " + m_source.table + " h on h.`" +
           m_source.key + "`=" + QuotedSQL(number) +
           " left join gudang g on g.idgudang=h.idgudang left join satuan s on s.idsatuan=x.idsatuan "
           "left join kategori k on k.idkategori=b.idkategori LEFT JOIN merk m ON m.idmerk=b.idmerk "
           "LEFT JOIN tipe t ON t.idtipe=b.idtipe";
}

void TReturnDocument::FillLine(const QString& kodebarang)
{
    TKwDataset& ds = *m_lines;
    // An empty list or a line not yet posted has no nourut. Using -1 then still finds every other
    // line, and re-picking the item already on the current line is not counted as a duplicate.
    const QVariant current = ds.isEmpty() ? QVariant() : ds["nourut"].value();
    const QString self = current.isNull() ? QStringLiteral("-1") : current.toString();
    if (KwDB->GetInt("SELECT COUNT(*) FROM " + workingTable() + " WHERE kodebarang=" + QuotedSQL(kodebarang) +
                     " AND nourut<>" + QuotedSQL(self)) > 0)
        throw EKwError("Barang " + kodebarang + " sudah ada dalam daftar retur");
    const QVariantMap line =
        GetRow("SELECT b.nama, x.idsatuan, COALESCE(s.satuan,'') satuan, " + LimitSQL("x") + " sisa FROM " +
               SourceItemsSQL(Def(), m_source, SourceNumber(), Number()) +
               " x LEFT JOIN barang b ON b.kodebarang=x.kodebarang LEFT JOIN satuan s ON "
               "s.idsatuan=x.idsatuan WHERE x.kodebarang=" +
               QuotedSQL(kodebarang));
    if (line.isEmpty())
        throw EKwError("Barang " + kodebarang + " tidak ada dalam " + m_source.caption.toLower() + " " +
                       SourceNumber());
    if (ds.isEmpty())
        ds.append();
    else if (!ds.isEditing())
        ds.edit();
    ds["kodebarang"].setValue(kodebarang);
    ds["namabarang"].setValue(line.value("nama"));
    ds["idsatuan"].setValue(line.value("idsatuan"));
    ds["satuan"].setValue(line.value("satuan"));
    // A newly picked item starts at quantity 0, while its limit is read fresh from the source
    // document.
    ds["qty"].setValue("0");
    ds[m_source.limitColumn].setValue(Decimal::fromVariant(line.value("sisa")).toString());
    ds.post();
}

TReturnDocument::LineCheck TReturnDocument::CheckLine()
{
    TKwDataset& ds = *m_lines;
    // The pending edit is posted first, so the check sees what was typed. A line without an item
    // is not checked.
    ds.checkBrowseMode();
    if (ds.isEmpty() || ds["kodebarang"].asString().isEmpty())
        return LineCheck::Ok;
    const Decimal qty = Decimal::fromVariant(ds["qty"].value());
    if (qty < Decimal())
        return LineCheck::Negative;
    // The quantity and the limit are both in the line's own unit, so they compare without
    // conversion; a negative quantity is reported before an excess.
    if (qty > LineLimit())
        return LineCheck::OverLimit;
    return LineCheck::Ok;
}

Decimal TReturnDocument::LineLimit() const
{
    // An empty list has a limit of 0.
    if (m_lines->isEmpty())
        return Decimal();
    return Decimal::fromVariant((*m_lines)[m_source.limitColumn].value());
}

void TReturnDocument::SetLineQty(Decimal qty)
{
    TKwDataset& ds = *m_lines;
    if (ds.isEmpty())
        return;
    if (!ds.isEditing())
        ds.edit();
    ds["qty"].setValue(qty.toString());
    ds.post();
}

void TReturnDocument::PrepareSave()
{
    // Pending typing is posted before the checks read the working table. Limits are not checked
    // here; LockAndCheck checks them under the source lock.
    if (m_lines->isActive())
        m_lines->checkBrowseMode();
    const QString missing = MissingField();
    if (!missing.isEmpty())
        throw EKwError(missing + " harus diisi");
    TDocument::PrepareSave();
    const QString working = workingTable();
    const QString unknown = KwDB->GetString("SELECT w.kodebarang FROM " + working +
                                            " w LEFT JOIN barang b ON b.kodebarang=w.kodebarang "
                                            "WHERE w.kodebarang<>'' AND b.kodebarang IS NULL LIMIT 1");
    if (!unknown.isEmpty())
        throw EKwError("Barang " + unknown + " tidak ditemukan");
    const QString negative =
        KwDB->GetString("SELECT kodebarang FROM " + working + " WHERE kodebarang<>'' AND qty<0 LIMIT 1");
    if (!negative.isEmpty())
        throw EKwError(QString(MsgNegative) + " (" + negative + ")");
}

// An empty hook, given the locked source row during LockAndCheck, for return kinds that take
// values from their source.
void TReturnDocument::TakeFromSource(const QVariantMap&, TDocumentSave&) {}

void TReturnDocument::LockAndCheck(TDocumentSave& save)
{
    // A stored return is checked against the source it was stored with, so a changed header value
    // in the window cannot move it to another document.
    const QString number = save.isNew ? SourceNumber() : save.stored.row.value(m_source.link).toString();
    if (!save.isNew && SourceNumber() != number)
        throw EKwError("Retur yang sudah disimpan tidak bisa pindah ke " + m_source.caption.toLower() +
                       " lain");
    const QVariantMap row = LockSource(m_source, number);
    RequirePosted(m_source, number, row);
    // Read after the lock: the returns that other workstations saved meanwhile are counted.
    CheckLines(Def(), m_source, number, workingTable(), "l.kodebarang<>''",
               save.isNew ? QString() : save.number);
    // The source number is kept in save.extra for AfterLines, which marks that document.
    save.extra.insert("source", number);
    TakeFromSource(row, save);
}

void TReturnDocument::AfterLines(const TDocumentSave& save)
{
    ExecSQL("UPDATE " + m_source.table + " SET retur=1 WHERE `" + m_source.key +
            "`=" + QuotedSQL(save.extra.value("source").toString()));
}

void TReturnDocument::CompleteFromFile(const QJsonObject&)
{
    // A missing or invalid date from the file becomes the server's current date.
    if (Value("tanggal").isNull() || !Value("tanggal").isValid())
        SetValue("tanggal", KwDB->ServerTime().date());
    // What the window fills in when an item is picked: its name, the unit of the returned
    // document's lines and the limit.
    ExecSQL("UPDATE " + workingTable() + " w SET w.idsatuan=COALESCE((SELECT x.idsatuan FROM " +
            SourceItemsSQL(Def(), m_source, SourceNumber(), Number()) +
            " x WHERE x.kodebarang=w.kodebarang), (SELECT b.idsatuan FROM barang b WHERE "
            "b.kodebarang=w.kodebarang)) WHERE w.kodebarang<>''");
    fillNamesAndUnits();
    RefreshLimits();
}

void TReturnDocument::UpdateSourceFlag(const TReturnSourceDef& source, const TDocumentDef& def,
                                       const QString& number)
{
    // A return without a source number changes nothing.
    if (number.isEmpty())
        return;
    LockSource(source, number);
    // The flag is recomputed from whether any return of this kind still refers to the document, so
    // it goes back to 0 once the last one is gone.
    ExecSQL("UPDATE " + source.table + " SET retur=IF(EXISTS(SELECT 1 FROM " + def.kind + " WHERE `" +
            source.link + "`=" + QuotedSQL(number) + "),1,0) WHERE `" + source.key +
            "`=" + QuotedSQL(number));
}

void TReturnDocument::CheckStored(const TReturnSourceDef& source, const TDocumentDef& def,
                                  const TStoredDocument& stored)
{
    // The lines are read from the stored line table instead of the working table. The return
    // itself is left out of what the other returns took, so its own stored quantities are not
    // counted twice.
    const QString number = stored.row.value(source.link).toString();
    const QVariantMap row = LockSource(source, number);
    RequirePosted(source, number, row);
    const TLineTableDef& lines = def.lines.first();
    CheckLines(def, source, number, lines.table, "l.`" + lines.link + "`=" + QuotedSQL(stored.number),
               stored.number);
}
