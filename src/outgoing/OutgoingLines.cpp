/*
 * Shared checks and fill-ins for the working line table of an outgoing document, driven by SQL
 * over that table. CheckInput, or CheckInputColumns read in a caller's own query and then
 * CheckInputRow, refuses the first faulty line. CompleteItems fills units, unit names, groups and
 * names. BasePriceSQL and PriceFactorSQL give SQL expressions that callers embed to price a line.
 * WorkingItems and StoredItems list the item codes involved, and ShownQty formats a quantity for
 * messages.
 */
#include "outgoing/OutgoingLines.h"

#include "db/KwDBModule.h"
#include "trade/ItemUnits.h"
#include "trade/TradeLineTable.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"

namespace OutgoingLines {

// Each expression is given its alias, so CheckInputRow can read the results by name.
QStringList CheckInputColumns()
{
    // The first line of each fault, refused in this order.
    return {FirstWorkingLineSQL("b.kodebarang IS NULL") + " unknown",
            FirstWorkingLineSQL("w.qty IS NULL OR w.qty<0") + " negative",
            FirstWorkingLineSQL(ItemUnits::JoinedWithoutConversionSQL()) + " noconversion"};
}

void CheckInput(const QString& workingTable)
{
    // The aliases w and b used by the three expressions come from WorkingLinesWithItemsSQL.
    CheckInputRow(GetRow("SELECT " + CheckInputColumns().join(", ") + " FROM " +
                         WorkingLinesWithItemsSQL(workingTable)));
}

void CheckInputRow(const QVariantMap& first)
{
    // An empty value means no line has that fault. An unknown item is refused before a negative
    // quantity, and that before a missing conversion.
    const QString unknown = first.value("unknown").toString();
    if (!unknown.isEmpty())
        throw EKwError("Barang " + unknown + " tidak ditemukan");
    const QString negative = first.value("negative").toString();
    if (!negative.isEmpty())
        throw EKwError("Qty barang " + negative + " tidak boleh kurang dari 0");
    const QString noConversion = first.value("noconversion").toString();
    if (!noConversion.isEmpty())
        throw EKwError("Satuan barang " + noConversion + " tidak punya konversi ke satuan dasarnya");
}

QString BasePriceSQL(const QString& item)
{
    // The lowest idharga is used. For a price of 12000 per box, with a box of jumlahasli 12, the
    // result is 1000 per base unit. With no price row, or a price unit without a conversion row
    // (NULL division), the result is 0.
    return "COALESCE((SELECT IF(pb.idsatuan=ph.idsatuan, ph.hargajual, ph.hargajual/pt.jumlahasli) "
           "FROM barang pb JOIN barang_harga ph ON ph.kodebarang=pb.kodebarang LEFT JOIN barang_satuan pt ON "
           "pt.kodebarang=ph.kodebarang AND pt.idsatuan_konv=ph.idsatuan WHERE pb.kodebarang=" +
           item + " ORDER BY ph.idharga LIMIT 1),0)";
}

QString PriceFactorSQL(const QString& unit, const QString& item)
{
    // A base price of 1000 becomes 12000 on a box of jumlahasli 12. A unit without a conversion
    // row falls back to 1.
    return "(CASE WHEN " + unit + "=(SELECT fb.idsatuan FROM barang fb WHERE fb.kodebarang=" + item +
           ") THEN 1 ELSE COALESCE((SELECT MAX(fs.jumlahasli) FROM barang_satuan fs WHERE fs.kodebarang=" +
           item + " AND fs.idsatuan_konv=" + unit + "),1) END)";
}

void CompleteItems(const QString& workingTable)
{
    // This must run before the second update, so that a line just given the base unit also gets
    // that unit's name. A line whose item is unknown keeps a NULL unit, because of the inner join.
    ExecSQL("UPDATE " + workingTable +
            " w JOIN barang b ON b.kodebarang=w.kodebarang SET w.idsatuan=COALESCE(w.idsatuan,b.idsatuan)");
    // The LEFT JOINs keep lines with an unknown item or unit: satuan becomes '', and grup and a
    // missing name stay NULL.
    ExecSQL("UPDATE " + workingTable +
            " w LEFT JOIN satuan s ON s.idsatuan=w.idsatuan LEFT JOIN barang b ON b.kodebarang=w.kodebarang "
            "SET w.satuan=COALESCE(s.satuan,''), w.grup=b.grup, "
            "w.namabarang=COALESCE(NULLIF(w.namabarang,''), b.nama)");
}

QStringList WorkingItems(const QString& workingTable)
{
    QStringList items;
    // DISTINCT lists an item held on several lines once. Empty and NULL codes are skipped.
    for (const QVariantMap& row :
         GetRows("SELECT DISTINCT kodebarang FROM " + workingTable + " WHERE kodebarang<>''"))
        items << row.value("kodebarang").toString();
    return items;
}

QStringList StoredItems(const QString& table, const QString& link, const QString& number)
{
    QStringList items;
    for (const QVariantMap& row :
         GetRows("SELECT DISTINCT kodebarang FROM " + table + " WHERE `" + link + "`=" + QuotedSQL(number)))
        items << row.value("kodebarang").toString();
    return items;
}

QString ShownQty(Decimal qty)
{
    // Trailing zeros are trimmed only after a decimal comma, so the zeros of "1.250" stay. For
    // example, 0.5 becomes "0,5000", then "0,5". 12 becomes "12,0000", then "12,", then "12".
    QString text = FormatDecimal(qty, 4);
    if (text.contains(',')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith(','))
            text.chop(1);
    }
    return text;
}

} // namespace OutgoingLines
