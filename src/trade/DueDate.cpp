/*
 * Computes due dates from payment terms, given either directly or read by id from the termin
 * table.
 */
#include "trade/DueDate.h"

#include "db/KwDBModule.h"

QDate DueDate(const QDate& date, int hari, int bulan, int tahun)
{
    return date.addYears(tahun).addMonths(bulan).addDays(hari);
}

QDate DueDateOnTerms(const QDate& date, const QVariant& idtermin)
{
    bool ok = false;
    const int id = idtermin.toInt(&ok);
    // A null or non-numeric id leaves the date unchanged without a query.
    if (!ok)
        return date;
    const QVariantMap terms =
        GetRow("SELECT hari, bulan, tahun FROM termin WHERE idtermin=" + QString::number(id));
    if (terms.isEmpty())
        return date;
    return DueDate(date, terms.value("hari").toInt(), terms.value("bulan").toInt(),
                   terms.value("tahun").toInt());
}
