#pragma once

#include "framework/DocumentDef.h"
#include "util/Decimal.h"

#include <QDate>
#include <QString>
#include <QVariant>

class TKwDataset;

// What the two stock documents (adjustment and transfer) share about their lines and the
// stock card they read.
namespace StockLines {

// Opens (or re-reads, an edit in progress cancelled) the dataset over a document's working
// lines, keyed by nourut, in the order they were entered; quantities and prices show two
// decimals.
void Open(TKwDataset& lines, const TLineTableDef& def);

// The SQL of an item's stock in a warehouse summed from the stock card, the rows of one
// document left out: up to and including a date when one is given (an SQL date literal), or
// as the card stands now. Arguments are SQL expressions of the outer query.
QString StockSQL(const QString& item, const QString& warehouse, const QString& dateLiteral,
                 const QString& leftOutDocument);

// The value of StockSQL for one item and warehouse.
Decimal Stock(const QString& kodebarang, const QVariant& idgudang, const QDate& date,
              const QString& leftOutDocument);

// A date as an SQL literal ('yyyy-mm-dd'), null when it is not valid.
QString DateLiteral(const QDate& date);
// A header value holding a date (or a date and time) as a date.
QDate DateOf(const QVariant& value);

} // namespace StockLines
