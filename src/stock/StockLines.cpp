/*
 * Sets up the working-lines dataset of a stock document and builds the stock-card SQL that both
 * stock documents read. Open either re-reads an open dataset or opens it over the working table,
 * then gives every decimal field two places. StockSQL composes a subquery that sums stok_in minus
 * stok_out, optionally bounded by a date and leaving one document's rows out. Stock runs that
 * subquery for one item, and DateLiteral and DateOf convert dates for it.
 */
#include "stock/StockLines.h"

#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "util/KwFunctions.h"

namespace StockLines {

void Open(TKwDataset& lines, const TLineTableDef& def)
{
    // An open dataset keeps its SQL and key; cancel drops an unposted edit so that refresh can
    // re-read the rows.
    if (lines.isActive()) {
        lines.cancel();
        lines.refresh();
    } else {
        lines.setSQL("select * from " + def.workingTable + " order by nourut");
        lines.setUpdateTable(def.workingTable);
        lines.setKeyFields({"nourut"});
        lines.open();
    }
    // The formats are set again after every open or refresh, for each field of the Decimal type.
    QStringList names, formats;
    for (int i = 0; i < lines.fieldCount(); ++i)
        if (lines.field(i)->type() == TKwFieldType::Decimal) {
            names << lines.field(i)->fieldName();
            formats << ",0.00";
        }
    SetFieldFormats(&lines, names, formats);
}

QString StockSQL(const QString& item, const QString& warehouse, const QString& dateLiteral,
                 const QString& leftOutDocument)
{
    // Card rows carry the document's date at midnight, or its time of day where the document
    // has one: "up to and including the date" is "before the next day".
    return "COALESCE((SELECT SUM(ks.stok_in-ks.stok_out) FROM kartu_stok ks WHERE ks.kodebarang=" + item +
           " AND ks.idgudang=" + warehouse +
           (dateLiteral.isEmpty() ? QString()
                                  : " AND ks.tanggal<DATE_ADD(" + dateLiteral + ", INTERVAL 1 DAY)") +
           " AND ks.kodetransaksi<>" + leftOutDocument + "),0)";
}

Decimal Stock(const QString& kodebarang, const QVariant& idgudang, const QDate& date,
              const QString& leftOutDocument)
{
    bool ok = false;
    const int gudang = idgudang.toInt(&ok);
    // An empty code or a warehouse that is not an integer gives a default Decimal without
    // querying.
    if (kodebarang.isEmpty() || !ok)
        return Decimal();
    // An invalid date is passed as an empty literal, which means no date bound; DateLiteral's null
    // would instead match no card rows.
    return KwDB->GetDecimal("SELECT " + StockSQL(QuotedSQL(kodebarang), QString::number(gudang),
                                                 date.isValid() ? DateLiteral(date) : QString(),
                                                 QuotedSQL(leftOutDocument)));
}

QString DateLiteral(const QDate& date)
{
    return date.isValid() ? QuotedSQL(date.toString("yyyy-MM-dd")) : QStringLiteral("null");
}

QDate DateOf(const QVariant& value)
{
    if (value.type() == QVariant::DateTime)
        return value.toDateTime().date();
    if (value.type() == QVariant::Date)
        return value.toDate();
    // Any other value is read from its first ten characters; text that does not parse gives an
    // invalid QDate.
    return QDate::fromString(value.toString().left(10), "yyyy-MM-dd");
}

} // namespace StockLines
