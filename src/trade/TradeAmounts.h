#pragma once

#include "util/Decimal.h"

#include <QString>

// The amounts of one priced document line. Every discount is an amount per unit; the line
// amount is the discounted unit price times the quantity. Line fields keep four decimals,
// like the working line table's DECIMAL(19,4) columns.
struct TradeLine
{
    Decimal qty;
    Decimal price; // hargabeli on purchase documents, hargajual on outgoing ones
    Decimal diskpersen;
    Decimal disknominal; // price * diskpersen / 100, computed
    Decimal disknilai;
    QString diskabc = "0";
    Decimal diskabcnominal; // set only by the ABC dialog
    Decimal disktotal;      // computed
    Decimal subtotal;       // computed
};

// Which side of trade a document is on: purchase documents keep the price when the unit
// changes, outgoing documents derive it from the price per base unit.
enum class TradeSide
{
    Purchase,
    Outgoing
};

// Recomputes disknominal, disktotal and subtotal, in that order.
void RecalcLine(TradeLine& line);

// Recomputes disktotal and subtotal with disknominal as it stands (after the ABC dialog, or
// after a unit change, when a percent discount keeps the amount of the old price).
void RecalcLineKeepingPercentAmount(TradeLine& line);

// The user picked another unit for the line. Outgoing documents price the line at
// jumlahasli units of the price per base unit; purchase documents keep the price.
// The amount is recomputed with the discount amounts as they stand.
void ApplyUnitChange(TradeLine& line, TradeSide side, Decimal jumlahasli, Decimal pricePerBaseUnit);

// The ABC discount dialog returned: the line takes its text and amount.
void ApplyLineAbc(TradeLine& line, const QString& abcText, Decimal abcAmount);

// The summary of a document. Every shown amount has two decimals and each later step uses
// the shown value, so subtotal, disknominal, pajaknominal and total are rounded to two places
// (halves away from zero) before the next step uses them.
struct TradeTotals
{
    Decimal subtotal; // S, the sum of the line amounts
    Decimal diskpersen;
    Decimal disknominal;
    Decimal disknilai;
    QString diskabc = "0+0+0";
    Decimal diskabcnominal; // fixed when the document ABC dialog sets it
    Decimal pajakpersen;
    Decimal pajaknominal;
    Decimal total;

    Decimal discounts() const { return disknominal + disknilai + diskabcnominal; }
};

// Recomputes the summary from the sum of the line amounts.
void RecalcTotals(TradeTotals& totals, Decimal lineSum);

// The total of a stored header: subtotal - (disknominal + disknilai + diskabcnominal) + pajaknominal.
Decimal DocumentTotal(Decimal subtotal, Decimal disknominal, Decimal disknilai, Decimal diskabcnominal,
                      Decimal pajaknominal);
