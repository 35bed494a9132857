#pragma once

#include <QString>

// What the goods out of an outgoing order took of it, and the stock they take from. Every
// quantity here is in the item's base unit (ItemUnits), so an order line in boxes, goods-out
// lines in pieces and the stock card compare as exact decimals, whatever units were typed.
namespace OrderIssues {

// SQL: the quantity of the item on the order (all its lines of the item), in base units.
// Arguments are SQL expressions of the outer query.
QString OrderedBaseSQL(const QString& noorder, const QString& item);

// SQL: what every goods out of the order took of the item, in base units; one goods out (the
// one being changed) may be left out.
QString IssuedBaseSQL(const QString& noorder, const QString& item, const QString& leftOut = QString());

// SQL: a derived table (kodebarang, qtybase) of what the order asks per item, in base units,
// read in one pass over the order's lines; join it by item where many items are checked at once.
QString OrderedPerItemSQL(const QString& noorder);

// SQL: a derived table (kodebarang, qtybase) of what the goods out of the order took per item,
// in base units, read in one pass from the order's goods out; one goods out may be left out.
QString IssuedPerItemSQL(const QString& noorder, const QString& leftOut = QString());

// SQL: the factor from the unit of the lines of `lines` (alias) to their item's base unit, with
// the joins that read it (ItemUnits::FactorSQL's value, read by joins instead of subqueries).
QString JoinedFactorSQL(const QString& lines);
QString FactorJoinsSQL(const QString& lines);

// SQL: the stock of the item in the warehouse, summed from the stock card; the rows of one
// document may be left out.
QString StockSQL(const QString& item, const QString& warehouse, const QString& leftOut = QString());

// SQL: the stock of the item over all warehouses.
QString TotalStockSQL(const QString& item);

// Sets the order's flags from its stored goods out, in the caller's transaction:
// keluarsebagian = 1 while any goods out of the order exists; keluarpenuh = 1 when, in
// addition, every item of the order is issued in full (in base units).
void UpdateFlags(const QString& noorder);
// The statement of UpdateFlags.
QString UpdateFlagsSQL(const QString& noorder);

// SQL: the lines of the working table `lines` (rows with an item) beside the order and what
// its other goods out took (`leftOut` left out), per item in base units:
// ItemUnits::ItemsBesideOrderSQL, otherbase being what the other goods out issued.
QString LinesAgainstOrderSQL(const QString& lines, const QString& noorder, const QString& leftOut);

// The statement that sets the flags of an order that goods out are saved against, when it is
// known whether every item of the order is issued in full with them (UpdateFlags' outcome).
QString SetFlagsSQL(const QString& noorder, bool full);

// Locks the order's row (FOR UPDATE) and recomputes its flags; nothing when there is none.
void LockAndUpdateFlags(const QString& noorder);

} // namespace OrderIssues
