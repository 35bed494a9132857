#include "trade/TradeLineTable.h"

#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "util/KwFunctions.h"

namespace {

const char* const Money = " DECIMAL(19,4) DEFAULT '0.0000'";

QString PurchaseColumns()
{
    return QStringLiteral(
               "`nourut` int(11) NOT NULL AUTO_INCREMENT, `kodebarang` varchar(20) NOT NULL, "
               "`namabarang` varchar(50), `qty` decimal(19,4), `idsatuan` int(11), "
               "`satuan` varchar(30) NOT NULL, `hargabeli`%1, `diskpersen`%1, `disknominal`%1, "
               "`disknilai`%1, `diskabc` varchar(20) DEFAULT '0', `diskabcnominal`%1, "
               "`disktotal` decimal(19,4), `hargajual`%1, `subtotal` decimal(19,4), `memo` varchar(50), "
               "`hargajual_lama`%1")
        .arg(Money);
}

QString OutgoingColumns()
{
    return QStringLiteral("`nourut` INT(11) NOT NULL AUTO_INCREMENT, `kodebarang` VARCHAR(20) NOT NULL, "
                          "`namabarang` VARCHAR(50), `grup` VARCHAR(50), `qty` DECIMAL(19,4), "
                          "`qtyada` DECIMAL(19,4), `idsatuan` INT(11), `satuan` VARCHAR(30) NOT NULL, "
                          "`hargajual`%1, `hargajualtemp`%1, `hargaasli`%1, `diskpersen`%1, `disknominal`%1, "
                          "`disknilai`%1, `diskabc` VARCHAR(20) DEFAULT '0', `diskabcnominal`%1, "
                          "`disktotal` DECIMAL(19,4), `subtotal` DECIMAL(19,4), `memo` VARCHAR(50)")
        .arg(Money);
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

TradeSide SideOf(TradeDocument doc)
{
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

QString WorkingTableCreateSQL(TradeDocument doc)
{
    QString columns;
    switch (doc) {
    case TradeDocument::OrderBeli:
        columns = PurchaseColumns() + ", PRIMARY KEY (`nourut`), UNIQUE KEY(kodebarang)";
        break;
    case TradeDocument::Terima:
        columns = PurchaseColumns() +
                  ", `qtyorder` decimal(19,4), `qtykurang` decimal(19,4), PRIMARY KEY (`nourut`)";
        break;
    case TradeDocument::OrderKeluar:
        columns = OutgoingColumns() + ", PRIMARY KEY (`nourut`)";
        break;
    case TradeDocument::Keluar:
        columns = OutgoingColumns() + ", `qtykurang` DECIMAL(19,4), PRIMARY KEY (`nourut`)";
        break;
    }
    return "CREATE temporary table if not exists " + WorkingTableName(doc) + " (" + columns + ")";
}

QString OutgoingUnitsSQL(const QString& kodebarang)
{
    const QString code = QuotedSQL(kodebarang);
    return "SELECT bs.*, s.idsatuan, s.satuan  FROM barang_satuan bs  LEFT JOIN satuan s ON "
           "s.idsatuan=bs.idsatuan_konv  WHERE bs.kodebarang= " +
           code + "  AND (bs.idsatuan_konv<>(SELECT idsatuan FROM barang WHERE kodebarang= " + code +
           ")) UNION  SELECT b.kodebarang,1,b.idsatuan,1,b.idsatuan,s.idsatuan,s.satuan  FROM barang b  "
           "LEFT JOIN satuan s ON s.idsatuan=b.idsatuan  WHERE b.kodebarang= " +
           code;
}

QString SaveLinesSQL(TradeDocument doc, const QString& number)
{
    const QString no = QuotedSQL(number);
    const QString skipEmpty = " where kodebarang<>\"\"";
    switch (doc) {
    case TradeDocument::OrderBeli:
        return "INSERT INTO `orderbelidetail` (`noorder`, `nourut`, `kodebarang`, `namabarang`, `qty`, "
               "`idsatuan`, `hargabeli`, `diskpersen`, `disknominal`, `disknilai`, `diskabc`, "
               "`diskabcnominal`, `hargajual`, `memo`, `hargajual_lama`) SELECT " +
               no +
               ",nourut,kodebarang,namabarang,qty,idsatuan,hargabeli,diskpersen,disknominal  "
               ",disknilai,diskabc,"
               "diskabcnominal,hargajual,memo,hargajual_lama FROM orderbelitemp" +
               skipEmpty;
    case TradeDocument::Terima:
        return "insert into terimadetail select " + no +
               ",nourut,kodebarang,namabarang,qty,idsatuan,hargabeli,diskpersen,disknominal,disknilai,"
               "diskabc,"
               "diskabcnominal,round(hargajual),memo,hargajual_lama from terimadetailtemp" +
               skipEmpty;
    case TradeDocument::OrderKeluar:
    case TradeDocument::Keluar: {
        const QString table = doc == TradeDocument::Keluar ? "keluardetail" : "orderkeluardetail";
        return "insert into " + table + " select " + no +
               ",nourut,kodebarang,namabarang,qty,idsatuan,round(hargajual),diskpersen, disknominal, "
               "disknilai, "
               "diskabc, diskabcnominal, memo from " +
               WorkingTableName(doc) + skipEmpty;
    }
    }
    return {};
}

QStringList HeaderAmountFields()
{
    return {"subtotal",    "diskpersen",   "disknominal", "disknilai",
            "pajakpersen", "pajaknominal", "diskabc",     "diskabcnominal"};
}

QStringList HeaderAmountValues(const TradeTotals& totals)
{
    return {totals.subtotal.toString(),          totals.diskpersen.toString(),
            totals.disknominal.toString(),       totals.disknilai.toString(),
            totals.pajakpersen.toString(),       totals.pajaknominal.toString(),
            QuotedSQL(totals.diskabc.trimmed()), totals.diskabcnominal.toString()};
}

TradeLineTable::TradeLineTable(TradeDocument doc) : m_doc(doc), m_lines(std::make_unique<TKwDataset>()) {}

TradeLineTable::~TradeLineTable() = default;

void TradeLineTable::Create()
{
    ExecSQL(WorkingTableCreateSQL(m_doc));
    ExecSQL("TRUNCATE " + tableName());
    m_lines->setSQL("select * from " + tableName());
    m_lines->setUpdateTable(tableName());
    m_lines->setKeyFields({"nourut"});
    m_lines->open();
}

void TradeLineTable::Clear()
{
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
    if (!ds.isEditing())
        ds.edit();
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
    if (SideOf(m_doc) == TradeSide::Outgoing)
        perBaseUnit = DecimalOf(*m_lines, "hargajualtemp");
    ApplyUnitChange(line, SideOf(m_doc), jumlahasli, perBaseUnit);
    writeAmounts(line);
    (*m_lines)["idsatuan"].setValue(idsatuan);
    (*m_lines)["satuan"].setValue(satuan);
    storeLine();
}

void TradeLineTable::ApplyLineAbc(const QString& text, Decimal amount)
{
    TradeLine line = CurrentLine();
    ::ApplyLineAbc(line, text, amount);
    writeAmounts(line);
    storeLine();
}

Decimal TradeLineTable::LineSum() const
{
    return KwDB->GetDecimal("select sum(subtotal) from " + tableName() + " where nourut <> ''");
}

void TradeLineTable::RecalcTotals(TradeTotals& totals) const
{
    ::RecalcTotals(totals, LineSum());
}
