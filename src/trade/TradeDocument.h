#pragma once

#include "framework/Document.h"
#include "trade/TradeLineTable.h"

// A document with priced lines (purchase order, goods receipt, outgoing order, goods out):
// its lines in the working table of TradeLineTable and the summary of the document.
//
// The summary's inputs ("Disk %", "Disk Nilai", "Disk A+B+C" with its amount, "Pajak") are
// header values (diskpersen, disknilai, diskabc, diskabcnominal, pajakpersen); everything
// else of the summary is computed from the lines by RecalcTotals, and written on save.
class TTradeDocument : public TDocument
{
public:
    TTradeDocument(const TDocumentDef& def, TradeDocument lines);

    TradeLineTable& Lines() { return m_lines; }
    const TradeLineTable& Lines() const { return m_lines; }
    // The summary as last computed.
    const TradeTotals& Totals() const { return m_totals; }

    // The summary's inputs; each recomputes the summary.
    void SetDiscountPercent(Decimal percent);
    void SetDiscountValue(Decimal value);
    void SetTaxPercent(Decimal percent);
    // The document's ABC discount as the dialog returned it (the amount stays fixed while the
    // lines change, until the dialog is used again).
    void SetDocumentAbc(const QString& text, Decimal amount);

    // Recomputes the summary from the working table and the inputs.
    const TradeTotals& RecalcTotals();
    // The same from the line sum read already.
    const TradeTotals& RecalcTotals(Decimal lineSum);

    void New() override;
    void Load(const QString& number) override;
    void PrepareSave() override;
    void FillHeader(TKwFieldValues& row, const TDocumentSave& save) const override;

    // Computes what the program fills into lines given by a file: the unit's name, the
    // item's name (when not given), the discount amounts (the ABC amount from its text) and
    // the line amounts. Lines are stored back into the working table.
    void CompleteLines();
    void CompleteFromFile(const QJsonObject& file) override;

protected:
    void LoadLines(const QString& number) override;
    // PrepareSave: the summary from the line sum, read with the checks.
    void AddPrepareColumns(QStringList& columns) const override;
    void CheckPrepared(const QVariantMap& row) override;
    // The working lines with their items (WorkingLinesWithItemsSQL): a document's checks of
    // its typed lines are aggregates over them (FirstWorkingLineSQL).
    QString PrepareFrom() const override;
    // The items of the lines as the dataset holds them; false while it is not open.
    bool KnownItems(QStringList& items) const override;

private:
    TradeLineTable m_lines;
    TradeTotals m_totals;
};
