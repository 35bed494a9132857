/*
 * Implements the arithmetic declared beside it: a line turns its percent discount into an amount,
 * adds its discounts per unit and multiplies the discounted price by the quantity; the summary
 * rounds each shown step to two places before the next step uses it.
 */
#include "trade/TradeAmounts.h"

namespace {
const Decimal Hundred(100);

Decimal shown(Decimal value)
{
    return value.rounded(2);
}
} // namespace

void RecalcLine(TradeLine& line)
{
    // Example: price 12000 at diskpersen 10 gives disknominal 1200, with no rounding at line
    // level.
    line.disknominal = line.price * line.diskpersen / Hundred;
    RecalcLineKeepingPercentAmount(line);
}

void RecalcLineKeepingPercentAmount(TradeLine& line)
{
    line.disktotal = line.disknominal + line.disknilai + line.diskabcnominal;
    line.subtotal = line.qty * (line.price - line.disktotal);
}

void ApplyUnitChange(TradeLine& line, TradeSide side, Decimal jumlahasli, Decimal pricePerBaseUnit)
{
    // disktotal is not recomputed here, so the old unit's discount amounts stay on the new price;
    // purchase lines keep their price and only the subtotal follows.
    if (side == TradeSide::Outgoing)
        line.price = jumlahasli * pricePerBaseUnit;
    line.subtotal = line.qty * (line.price - line.disktotal);
}

void ApplyLineAbc(TradeLine& line, const QString& abcText, Decimal abcAmount)
{
    line.diskabc = abcText;
    line.diskabcnominal = abcAmount;
    RecalcLineKeepingPercentAmount(line);
}

void RecalcTotals(TradeTotals& totals, Decimal lineSum)
{
    totals.subtotal = shown(lineSum);
    // Example: line sum 1000, diskpersen 2.5 and no other discounts gives disknominal 25.00;
    // pajakpersen 10 on 975.00 gives pajaknominal 97.50 and total 1072.50.
    totals.disknominal = shown(totals.diskpersen / Hundred * totals.subtotal);
    totals.pajaknominal = shown((totals.subtotal - totals.discounts()) * totals.pajakpersen / Hundred);
    totals.total = shown(totals.subtotal - totals.discounts() + totals.pajaknominal);
}

Decimal DocumentTotal(Decimal subtotal, Decimal disknominal, Decimal disknilai, Decimal diskabcnominal,
                      Decimal pajaknominal)
{
    return subtotal - (disknominal + disknilai + diskabcnominal) + pajaknominal;
}
