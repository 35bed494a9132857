#pragma once

#include "framework/ui/TDocumentLineGrid.h"
#include "trade/TradeLineTable.h"

class TKwGridFooter;

using TradeUnitChoice = TDocumentUnit;

// The line grid of a priced document: the document line grid over the working line table
// with two-line discount titles, read-only computed columns, the line recompute on every
// change of qty, price or a discount, the ABC dialog on "Diskon|(a+b+c)" and a footer with the
// running sum of the line amounts.
class TTradeLineGrid : public TDocumentLineGrid
{
    Q_OBJECT
public:
    TTradeLineGrid(TradeLineTable* table, QWidget* parent = nullptr);

    TradeLineTable* table() const { return m_table; }

    // A footer under the grid: "Subtotal =" under "Diskon|Total" and the sum under "Subtotal".
    TKwGridFooter* createFooter(QWidget* parent);
    void refreshFooter();

    // Opens the ABC dialog for the current line and applies its result.
    void editLineAbc();
    // Purchase documents keep the price, outgoing ones take it from the price per base unit.
    void chooseUnit(const TDocumentUnit& unit) override;

protected:
    void afterStore() override;

private:
    void onFieldChanged(int field);
    bool recomputes(const QString& fieldName) const;

    TradeLineTable* m_table;
    TKwGridFooter* m_footer = nullptr;
    bool m_recalculating = false;
};

// The columns of a priced document's line grid ("Kode" ... "Memo").
QVector<TKwColumn> TradeLineColumns(TradeDocument doc);
