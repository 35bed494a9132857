#pragma once

#include "db/KwFieldValues.h"
#include "framework/DocumentDef.h"
#include "trade/TradeAmounts.h"

#include <QString>
#include <memory>

class TKwDataset;

// The four documents with priced lines.
enum class TradeDocument
{
    OrderBeli,   // purchase order: orderbelitemp, "Harga Beli"
    Terima,      // goods receipt: terimadetailtemp, "Harga Beli"
    OrderKeluar, // outgoing order: orderkeluardetailtemp, "Harga Jual"
    Keluar       // goods out: keluardetailtemp, "Harga Jual"
};

TradeSide SideOf(TradeDocument doc);
QString WorkingTableName(TradeDocument doc);
QString PriceFieldName(TradeDocument doc); // "hargabeli" or "hargajual"
QString PriceCaption(TradeDocument doc);   // "Harga Beli" or "Harga Jual"
QString AbcKind(TradeDocument doc);        // "beli" or "jual" for the ABC dialog
// Purchase documents also recompute a line when its "a+b+c" text changes.
bool RecalcOnAbcText(TradeDocument doc);

// The line table of the document and its working table, from one column list each:
// orderbelidetail / orderbelitemp, terimadetail / terimadetailtemp, orderkeluardetail /
// orderkeluardetailtemp, keluardetail / keluardetailtemp.
const TLineTableDef& TradeLineTableDef(TradeDocument doc);

// "CREATE temporary table if not exists ..." of the document's working line table.
QString WorkingTableCreateSQL(TradeDocument doc);

// SQL: the rows of a working line table (alias w), each with its item (alias b, NULL when
// there is none) and the conversion row of its unit (alias bk, NULL when there is none): one
// row per line. The checks of the typed lines read them in one pass as aggregates.
QString WorkingLinesWithItemsSQL(const QString& workingTable);
// SQL: an aggregate over WorkingLinesWithItemsSQL: the item of the first line (in line order)
// that has an item and meets `condition`, NULL when none does.
QString FirstWorkingLineSQL(const QString& condition);

// The unit list of an outgoing line's "Satuan" cell: every conversion unit of the item and
// its base unit, each with jumlahkonv and jumlahasli (1 for the base unit).
QString OutgoingUnitsSQL(const QString& kodebarang);

// The one INSERT ... SELECT that writes a document's lines from its working table on save,
// naming its columns and leaving out lines without an item code. Goods out, the outgoing
// order and the receipt's selling price are written rounded to whole numbers; purchase
// prices as they stand.
QString SaveLinesSQL(TradeDocument doc, const QString& number);

// The header amounts written on save, from the summary: subtotal, diskpersen, disknominal,
// disknilai, pajakpersen, pajaknominal (SQL numbers with "."), diskabc (the trimmed "a+b+c"
// text, quoted) and diskabcnominal.
TKwFieldValues HeaderAmounts(const TradeTotals& totals);

// The working line table of an entry window: a session temporary table edited through a
// dataset, with the line recompute and the document summary of priced documents.
class TradeLineTable
{
public:
    explicit TradeLineTable(TradeDocument doc);
    ~TradeLineTable();

    TradeDocument document() const { return m_doc; }
    QString tableName() const { return WorkingTableName(m_doc); }

    // Creates the working table if missing, empties it and opens the line dataset on it.
    void Create();
    // Opens (or re-reads) the line dataset on the working table as it is.
    void Open();
    // Empties the table ("DELETE FROM") and re-reads it.
    void Clear();
    // Re-reads the lines, keeping the current one.
    void Reread();

    TKwDataset* lines() const { return m_lines.get(); }

    // The current line's amounts as they stand.
    TradeLine CurrentLine() const;
    // Recomputes the current line after qty, price or a discount changed, and stores it.
    void RecalcLine();
    // The user picked another unit for the current line (jumlahasli base units in one).
    void ChangeUnit(int idsatuan, const QString& satuan, Decimal jumlahasli);
    // The line ABC dialog returned.
    void ApplyLineAbc(const QString& text, Decimal amount);

    // The sum of the line amounts (lines without an item code included), and its query.
    Decimal LineSum() const;
    QString LineSumSQL() const;
    // Recomputes the document summary from the working table.
    void RecalcTotals(TradeTotals& totals) const;

private:
    void writeAmounts(const TradeLine& line);
    void storeLine();

    TradeDocument m_doc;
    std::unique_ptr<TKwDataset> m_lines;
};
