#pragma once

#include "printing/KwReportTable.h"

#include <QString>
#include <QVariant>

// The dataset of every printed document kind (the kinds of TypeUnit's table).
//
// Each query gives one row per document line, the header's columns repeated on every
// row. Column names follow one rule across kinds: the header's own discounts, tax and
// totals keep their plain names (diskpersen, disknilai, pajaknominal, ...), the line's
// discounts end in "item" (diskpersenitem, ...), the header's memo is `memonota` and the
// line's `memo`, the header's stored subtotal is `subtotalnota` and `subtotal` is the
// line's computed subtotal. Computed columns carry the names the templates know
// (subtotalperitem, subtotal1, disktotal, total, totalbeli, qtyreal, qtyneed, selisih,
// totalstok). Stock and order figures come from scalar subqueries, so a line prints
// once however many warehouses, order lines or receipts it touches.
struct TNotaQuery
{
    int kind = 0;
    QString select;    // SELECT ... FROM ... joins, without a WHERE: windows may widen it
    QString condition; // "where j.nonota=": the number follows
    QString orderBy;   // line order, appended after the number
};

namespace NotaQuery {

// The query of a kind; false for a kind without one (11 and 12, or out of range).
bool find(int kind, TNotaQuery& out);
// The kind's template file name (TypeUnit's table); empty when the kind prints nothing.
QString templateName(int kind);
// Runs the kind's query for one document number, quoted with QuotedSQL.
// Raises EKwError "Setting nota belum tersedia" for a kind without a query.
TKwReportTablePtr open(int kind, const QVariant& number);

} // namespace NotaQuery
