/*
 * Describes the working line table of each of the four priced documents: its columns (typed,
 * filled in by the program, or working-only), its stored table and its link column. Builds the SQL
 * around that table: creating it, saving it, joining it with items and unit conversions, and
 * listing an item's units. TradeLineTable wraps one working table and its dataset. Create empties
 * the table, and Open reads it into the grid with two-decimal formats. Each line operation reads
 * the current row into a TradeLine, applies the TradeAmounts arithmetic, then writes and posts the
 * row back.
 */
#include "trade/TradeLineTable.h"

#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "util/KwFunctions.h"

namespace {

// Money columns default to zero; Amount columns (quantities and computed amounts) have no default.
const QString Money = QStringLiteral("decimal(19,4) DEFAULT '0.0000'");
const QString Amount = QStringLiteral("decimal(19,4)");

// A column of the line table, typed by the user (or a file).
TWorkColumn Typed(const QString& name, const QString& type, const QString& saveAs = QString())
{
    // The first flag marks a column of the line table and the second one typed by the user, as
    // Filled and Working show by contrast.
    return TWorkColumn{name, type, true, true, saveAs};
}
// A column of the line table that the program fills in.
TWorkColumn Filled(const QString& name, const QString& type)
{
    return TWorkColumn{name, type, true, false, QString()};
}
// A column of the working table only, computed for the grid.
TWorkColumn Working(const QString& name, const QString& type)
{
    return TWorkColumn{name, type, false, false, QString()};
}

QVector<TWorkColumn> PurchaseColumns(bool roundSellingPrice)
{
    // Only the goods receipt (roundSellingPrice true) gives hargajual the saveAs round(hargajual);
    // the purchase order gives it none. nourut is the working row's key.
    return {Filled("nourut", "int(11) NOT NULL AUTO_INCREMENT"),
            Typed("kodebarang", "varchar(20) NOT NULL"),
            Filled("namabarang", "varchar(50)"),
            Typed("qty", Amount),
            Typed("idsatuan", "int(11)"),
            Working("satuan", "varchar(30) NOT NULL"),
            Typed("hargabeli", Money),
            Typed("diskpersen", Money),
            Filled("disknominal", Money),
            Typed("disknilai", Money),
            Typed("diskabc", "varchar(20) DEFAULT '0'"),
            Filled("diskabcnominal", Money),
            Working("disktotal", Amount),
            Typed("hargajual", Money, roundSellingPrice ? "round(hargajual)" : QString()),
            Working("subtotal", Amount),
            Typed("memo", "varchar(50)"),
            Filled("hargajual_lama", Money)};
}

QVector<TWorkColumn> OutgoingColumns(bool withOpenQuantity)
{
    QVector<TWorkColumn> columns{Filled("nourut", "int(11) NOT NULL AUTO_INCREMENT"),
                                 Typed("kodebarang", "varchar(20) NOT NULL"),
                                 Filled("namabarang", "varchar(50)"),
                                 Working("grup", "varchar(50)"),
                                 Typed("qty", Amount),
                                 Working("qtyada", Amount),
                                 Typed("idsatuan", "int(11)"),
                                 Working("satuan", "varchar(30) NOT NULL"),
                                 Typed("hargajual", Money, "round(hargajual)"),
                                 Working("hargajualtemp", Money),
                                 Working("hargaasli", Money),
                                 Typed("diskpersen", Money),
                                 Filled("disknominal", Money),
                                 Typed("disknilai", Money),
                                 Typed("diskabc", "varchar(20) DEFAULT '0'"),
                                 Filled("diskabcnominal", Money),
                                 Working("disktotal", Amount),
                                 Working("subtotal", Amount),
                                 Typed("memo", "varchar(50)")};
    // Only goods out asks for qtykurang here; the receipt adds its own qtykurang together with
    // qtyorder.
    if (withOpenQuantity)
        columns << Working("qtykurang", Amount);
    return columns;
}

TLineTableDef MakeLineTable(TradeDocument doc)
{
    TLineTableDef def;
    def.workingTable = WorkingTableName(doc);
    // Only rows with a kodebarang are kept.
    def.keepRows = "kodebarang<>''";
    switch (doc) {
    case TradeDocument::OrderBeli:
        def.table = "orderbelidetail";
        def.link = "noorder";
        def.columns = PurchaseColumns(false);
        // Only the purchase order's working table declares keys here; its UNIQUE kodebarang
        // refuses a second row of the same item.
        def.workingKeys = "PRIMARY KEY (`nourut`), UNIQUE KEY(kodebarang)";
        break;
    case TradeDocument::Terima:
        def.table = "terimadetail";
        def.link = "nofaktur";
        def.columns = PurchaseColumns(true);
        def.columns << Working("qtyorder", Amount) << Working("qtykurang", Amount);
        break;
    case TradeDocument::OrderKeluar:
        def.table = "orderkeluardetail";
        def.link = "noorderkeluar";
        def.columns = OutgoingColumns(false);
        break;
    case TradeDocument::Keluar:
        def.table = "keluardetail";
        def.link = "nonota";
        def.columns = OutgoingColumns(true);
        break;
    }
    def.emptyMessage = "detail barang tidak boleh kosong";
    return def;
}

Decimal DecimalOf(const TKwDataset& ds, const QString& field)
{
    return Decimal::fromVariant(ds[field].value());
}

void SetDecimal(TKwDataset& ds, const QString& field, Decimal value)
{
    ds[field].setValue(value.toString());
}

} // namespace

// LEFT joins keep lines whose item or unit has no row; for those lines the b and bk columns are
// NULL.
QString WorkingLinesWithItemsSQL(const QString& workingTable)
{
    // (kodebarang, idsatuan_konv) is the conversion's key: at most one row joins.
    return workingTable + " w LEFT JOIN barang b ON b.kodebarang=w.kodebarang LEFT JOIN barang_satuan bk ON "
                          "bk.kodebarang=w.kodebarang AND bk.idsatuan_konv=w.idsatuan";
}

QString FirstWorkingLineSQL(const QString& condition)
{
    // The LIMIT 1 in GROUP_CONCAT yields the kodebarang of the first matching line by nourut, or
    // NULL when no line matches. Because it is an aggregate, it can share a single row with the
    // other checks.
    return "GROUP_CONCAT(CASE WHEN w.kodebarang<>'' AND (" + condition +
           ") THEN w.kodebarang END ORDER BY w.nourut SEPARATOR '' LIMIT 1)";
}

TradeSide SideOf(TradeDocument doc)
{
    // OrderBeli and Terima are purchase documents; OrderKeluar and Keluar are outgoing.
    return doc == TradeDocument::OrderBeli || doc == TradeDocument::Terima ? TradeSide::Purchase
                                                                           : TradeSide::Outgoing;
}

QString WorkingTableName(TradeDocument doc)
{
    switch (doc) {
    case TradeDocument::OrderBeli:
        return "orderbelitemp";
    case TradeDocument::Terima:
        return "terimadetailtemp";
    case TradeDocument::OrderKeluar:
        return "orderkeluardetailtemp";
    case TradeDocument::Keluar:
        return "keluardetailtemp";
    }
    // This is reached only for a value outside the enum, and it gives an empty name.
    return {};
}

QString PriceFieldName(TradeDocument doc)
{
    return SideOf(doc) == TradeSide::Purchase ? "hargabeli" : "hargajual";
}

QString PriceCaption(TradeDocument doc)
{
    return SideOf(doc) == TradeSide::Purchase ? "Harga Beli" : "Harga Jual";
}

QString AbcKind(TradeDocument doc)
{
    return SideOf(doc) == TradeSide::Purchase ? "beli" : "jual";
}

bool RecalcOnAbcText(TradeDocument doc)
{
    return SideOf(doc) == TradeSide::Purchase;
}

const TLineTableDef& TradeLineTableDef(TradeDocument doc)
{
    // The definitions are built once, on the first call. defs[int(doc)] picks one, so the order of
    // this array must match the integer values of TradeDocument.
    static const TLineTableDef defs[] = {
        MakeLineTable(TradeDocument::OrderBeli), MakeLineTable(TradeDocument::Terima),
        MakeLineTable(TradeDocument::OrderKeluar), MakeLineTable(TradeDocument::Keluar)};
    return defs[int(doc)];
}

QString WorkingTableCreateSQL(TradeDocument doc)
{
    return TradeLineTableDef(doc).createWorkingSQL();
}

QString OutgoingUnitsSQL(const QString& kodebarang)
{
    const QString code = QuotedSQL(kodebarang);
    // The first SELECT lists the item's conversions other than its base unit. The UNION adds the
    // base unit from barang, with constants in barang_satuan's column positions, so bs.* must have
    // exactly five columns in that order.
    return "SELECT bs.*, s.idsatuan, s.satuan  FROM barang_satuan bs  LEFT JOIN satuan s ON "
           "s.idsatuan=bs.idsatuan_konv  WHERE bs.kodebarang= " +
           code + "  AND (bs.idsatuan_konv<>(SELECT idsatuan FROM barang WHERE kodebarang= " + code +
           ")) UNION  SELECT b.kodebarang,1,b.idsatuan,1,b.idsatuan,s.idsatuan,s.satuan  FROM barang b  "
           "LEFT JOIN satuan s ON s.idsatuan=b.idsatuan  WHERE b.kodebarang= " +
           code;
}

QString SaveLinesSQL(TradeDocument doc, const QString& number)
{
    return TradeLineTableDef(doc).saveSQL(number);
}

TKwFieldValues HeaderAmounts(const TradeTotals& totals)
{
    // diskabc is stored trimmed, and every other summary field is stored as a number.
    return TKwFieldValues()
        .number("subtotal", totals.subtotal)
        .number("diskpersen", totals.diskpersen)
        .number("disknominal", totals.disknominal)
        .number("disknilai", totals.disknilai)
        .number("pajakpersen", totals.pajakpersen)
        .number("pajaknominal", totals.pajaknominal)
        .text("diskabc", totals.diskabc.trimmed())
        .number("diskabcnominal", totals.diskabcnominal);
}

TradeLineTable::TradeLineTable(TradeDocument doc) : m_doc(doc), m_lines(std::make_unique<TKwDataset>()) {}

TradeLineTable::~TradeLineTable() = default;

void TradeLineTable::Create()
{
    // The table is emptied after it is created, so no rows of an earlier document remain.
    ExecSQL(WorkingTableCreateSQL(m_doc));
    ExecSQL("TRUNCATE " + tableName());
    // A dataset open on the old rows is closed so that Open takes its first-open branch and
    // rebinds.
    if (m_lines->isActive())
        m_lines->close();
    Open();
}

void TradeLineTable::Open()
{
    // If the dataset is already open, a pending edit is dropped and the rows are reread. Otherwise
    // the dataset is bound to the table, with nourut as its key for updates.
    if (m_lines->isActive()) {
        m_lines->cancel();
        m_lines->refresh();
    } else {
        m_lines->setSQL("select * from " + tableName());
        m_lines->setUpdateTable(tableName());
        m_lines->setKeyFields({"nourut"});
        m_lines->open();
    }
    // Amounts and quantities of a document window show two decimals.
    QStringList names, formats;
    for (int i = 0; i < m_lines->fieldCount(); ++i)
        if (m_lines->field(i)->type() == TKwFieldType::Decimal) {
            names << m_lines->field(i)->fieldName();
            formats << ",0.00";
        }
    SetFieldFormats(m_lines.get(), names, formats);
}

void TradeLineTable::Clear()
{
    // A pending edit is cancelled before every row is deleted, empty kodebarang rows included, and
    // the dataset is then refreshed.
    m_lines->cancel();
    ExecSQL("DELETE FROM " + tableName());
    m_lines->refresh();
}

void TradeLineTable::Reread()
{
    RefreshData(m_lines.get(), 0);
}

TradeLine TradeLineTable::CurrentLine() const
{
    const TKwDataset& ds = *m_lines;
    TradeLine line;
    line.qty = DecimalOf(ds, "qty");
    // The price field follows the side: hargabeli on purchase documents, hargajual on outgoing
    // ones.
    line.price = DecimalOf(ds, PriceFieldName(m_doc));
    line.diskpersen = DecimalOf(ds, "diskpersen");
    line.disknominal = DecimalOf(ds, "disknominal");
    line.disknilai = DecimalOf(ds, "disknilai");
    line.diskabc = ds["diskabc"].asString();
    line.diskabcnominal = DecimalOf(ds, "diskabcnominal");
    line.disktotal = DecimalOf(ds, "disktotal");
    line.subtotal = DecimalOf(ds, "subtotal");
    return line;
}

void TradeLineTable::writeAmounts(const TradeLine& line)
{
    TKwDataset& ds = *m_lines;
    // The row is left in edit; each caller sets any further fields and then posts it with
    // storeLine.
    if (!ds.isEditing())
        ds.edit();
    // The price is written back because ApplyUnitChange may have changed it on outgoing lines.
    SetDecimal(ds, PriceFieldName(m_doc), line.price);
    SetDecimal(ds, "disknominal", line.disknominal);
    ds["diskabc"].setValue(line.diskabc);
    SetDecimal(ds, "diskabcnominal", line.diskabcnominal);
    SetDecimal(ds, "disktotal", line.disktotal);
    SetDecimal(ds, "subtotal", line.subtotal);
}

void TradeLineTable::storeLine()
{
    m_lines->post();
}

void TradeLineTable::RecalcLine()
{
    TradeLine line = CurrentLine();
    ::RecalcLine(line);
    writeAmounts(line);
    storeLine();
}

void TradeLineTable::ChangeUnit(int idsatuan, const QString& satuan, Decimal jumlahasli)
{
    TradeLine line = CurrentLine();
    Decimal perBaseUnit;
    // Outgoing lines read hargajualtemp as the price per base unit; for example, jumlahasli 12 at
    // 1500 gives price 18000. Purchase lines pass zero, which ApplyUnitChange does not use.
    if (SideOf(m_doc) == TradeSide::Outgoing)
        perBaseUnit = DecimalOf(*m_lines, "hargajualtemp");
    ApplyUnitChange(line, SideOf(m_doc), jumlahasli, perBaseUnit);
    writeAmounts(line);
    (*m_lines)["idsatuan"].setValue(idsatuan);
    (*m_lines)["satuan"].setValue(satuan);
    // The unit and the amounts are set in the same edit, so a single post stores them together.
    storeLine();
}

void TradeLineTable::ApplyLineAbc(const QString& text, Decimal amount)
{
    TradeLine line = CurrentLine();
    ::ApplyLineAbc(line, text, amount);
    writeAmounts(line);
    storeLine();
}

QString TradeLineTable::LineSumSQL() const
{
    // Rows with an empty nourut are left out, as they are in the prepare statement's kw_linesum.
    return "select sum(subtotal) from " + tableName() + " where nourut <> ''";
}

Decimal TradeLineTable::LineSum() const
{
    // The working table is queried on each call, so only rows already posted count.
    return KwDB->GetDecimal(LineSumSQL());
}

void TradeLineTable::RecalcTotals(TradeTotals& totals) const
{
    ::RecalcTotals(totals, LineSum());
}
