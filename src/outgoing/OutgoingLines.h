#pragma once

#include "util/Decimal.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

// What the two outgoing documents (the outgoing order and goods out) check and fill in on
// their working lines alike.
namespace OutgoingLines {

// The checks of the typed lines that need no lock, each refusing with EKwError: an item that
// does not exist ("Barang X tidak ditemukan"), a quantity below 0 ("Qty barang X tidak boleh
// kurang dari 0"), a unit the item has no conversion for ("Satuan barang X tidak punya
// konversi ke satuan dasarnya").
void CheckInput(const QString& workingTable);
// The same in two steps, for a document that reads them with its other checks: the columns
// (unknown, negative, noconversion), aggregates over WorkingLinesWithItemsSQL, and the
// refusals of the row they gave.
QStringList CheckInputColumns();
void CheckInputRow(const QVariantMap& row);

// SQL: the selling price of the item per base unit, from its lowest price level:
// COALESCE(IF(base unit = price unit, price, price / jumlahasli of the price unit), 0).
QString BasePriceSQL(const QString& item);

// SQL: jumlahasli of the unit of the item (1 for its base unit): what a price per base unit is
// multiplied by when a line changes to that unit.
QString PriceFactorSQL(const QString& unit, const QString& item);

// Lines given without a unit take the item's base unit; every line takes its unit's name, its
// item's group and, when not given, the item's name.
void CompleteItems(const QString& workingTable);

// The item codes of the working lines, and of a stored document's lines.
QStringList WorkingItems(const QString& workingTable);
QStringList StoredItems(const QString& table, const QString& link, const QString& number);

// A quantity in a message: "12", "0,5", "1.250".
QString ShownQty(Decimal qty);

} // namespace OutgoingLines
