#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

// Quantities of an item in different units. An order line in boxes, a goods-out line in pieces
// and the stock card (always in the item's base unit) meet only after each quantity is turned
// into the base unit: the quantity times jumlahkonv * jumlahasli of the unit's conversion row
// (barang_satuan), 1 for the base unit itself. The server computes these as exact decimals.
namespace ItemUnits {

// SQL: the base units in one <unit> of <item> (1 for the base unit and for a unit without a
// conversion row, which the stock-card procedures also book unconverted). Arguments are SQL
// expressions of the outer query.
QString FactorSQL(const QString& unit, const QString& item);

// SQL: <qty> in the item's base unit, (<qty>)*<FactorSQL>.
QString BaseQtySQL(const QString& qty, const QString& unit, const QString& item);

// SQL: the condition that <unit> is neither the base unit of <item> nor a unit the item has a
// conversion for (such a line would be booked on the stock card unconverted).
QString WithoutConversionSQL(const QString& unit, const QString& item);

// SQL: the lines of a document beside its order and the order's other documents of the same
// kind, per item, read in one pass over the three and turned into base units once per item
// and unit. Each argument is a query of (kodebarang, idsatuan, qty); the lines' also gives
// nourut. One row per item of any of them, in code order:
//   kodebarang; qtybase, orderedbase, otherbase: the lines, the order and the other documents
//   together in base units; inlines, inorder: 1 or 0; minqty: the smallest line quantity in
//   its own unit; maxlinebase: the largest line in base units; inorderunit: 1 when every line
//   is in a unit the order has the item in (NULL without lines); firstline: the smallest
//   nourut of the lines; noitem: 1 when there is no such item; firstnegative: the nourut of
//   the first line with a quantity below 0 or none; firstnoconversion: of the first line in a
//   unit without a conversion (WithoutConversionSQL). (Unit names, for a refusal, are read
//   when one is made.)
QString LinesBesideOrderSQL(const QString& lines, const QString& order, const QString& others);

// SQL: LinesBesideOrderSQL without the columns of a line's own unit (minqty, maxlinebase and
// inorderunit), in about half its time.
QString ItemsBesideOrderSQL(const QString& lines, const QString& order, const QString& others);

// Whether, with the lines saved, every item of the order (rows of LinesBesideOrderSQL) has
// reached its ordered quantity in base units, counting the order's other documents: the order's
// "in full" flag as the recompute from the stored documents gives it.
bool OrderCoveredInFull(const QList<QVariantMap>& rows);

// SQL: WithoutConversionSQL of the lines of WorkingLinesWithItemsSQL (aliases w, b and bk).
QString JoinedWithoutConversionSQL();

} // namespace ItemUnits
