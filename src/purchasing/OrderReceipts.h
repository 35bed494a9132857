#pragma once

#include <QString>

// What the receipts of a purchase order took of it. Quantities of different units meet here
// (an order line in boxes, a receipt line in pieces): both are turned into the item's base
// unit (the quantity times jumlahkonv * jumlahasli of the unit's conversion, 1 for the base
// unit) and compared as exact decimals by the server.
namespace OrderReceipts {

// The SQL expression of a quantity in the item's base unit:
//   (qty * (CASE WHEN unit = <the item's base unit> THEN 1 ELSE <its conversion, 1 when none> END))
QString BaseQtySQL(const QString& qty, const QString& unit, const QString& item);

// What all receipts of the order took of the item, in its base unit; a receipt may be left
// out (the one being changed). Expressions of the outer query: order number and item code.
QString ReceivedBaseSQL(const QString& noorder, const QString& item,
                        const QString& leftOutReceipt = QString());

// What the receipts of the order (an SQL value) took of each item, in its base unit, as a
// derived table (kodebarang, qtybase) to join by item; a receipt may be left out. The order's
// receipts are read once through their order, not again for every line.
QString ReceivedPerItemSQL(const QString& noorder, const QString& leftOutReceipt = QString());

// The outstanding quantity of an order line (alias of orderbelidetail in the outer query), in
// the order line's own unit (rounded to four places), the given receipt left out.
QString OutstandingSQL(const QString& leftOutReceipt = QString(), const QString& line = QStringLiteral("od"));

// SQL: the lines of the working table `lines` (rows with an item) beside the order and what
// its other receipts took (`leftOutReceipt` left out), per item in base units:
// ItemUnits::LinesBesideOrderSQL, otherbase being what the other receipts received.
QString LinesAgainstOrderSQL(const QString& lines, const QString& noorder, const QString& leftOutReceipt);

// The statement that sets the flags of an order a receipt is saved against, when it is known
// whether every line of the order is then received in full (UpdateFlags' outcome).
QString SetFlagsSQL(const QString& noorder, bool full);

// Sets the order's flags from its receipts, in the caller's transaction:
// diterimasebagian = 1 while any receipt of the order exists; diterimapenuh = 1 when, in
// addition, every line's received quantity in base units reaches its ordered quantity.
void UpdateFlags(const QString& noorder);
// The statement of UpdateFlags.
QString UpdateFlagsSQL(const QString& noorder);

} // namespace OrderReceipts
