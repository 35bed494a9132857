#pragma once

#include "framework/TDataBarang.h"
#include "trade/TradeDocument.h"

// The goods receipt (terima, lines terimadetail in the working table terimadetailtemp).
//
// Every receipt belongs to a purchase order. In order mode it receives against a posted order
// that is not fully received: its lines are the order's open lines, in the order line's unit,
// at the order line's purchase price and discounts, each limited to what is still open. In
// free mode the goods are entered freely and the save writes an automatic order with the
// same header and lines, in the same transaction.
//
// Header values by column: noorder, nosuratjalan (null when none), tanggal, idsupplier,
// idkaryawan, idgudang, idtermin, jatuhtempo, memo and the summary's inputs.
class TTerimaDocument : public TTradeDocument
{
public:
    TTerimaDocument();

    static const TDocumentDef& Def();

    // Order mode (receiving against the order in noorder) or free mode.
    bool OrderMode() const { return m_orderMode; }
    void SetOrderMode(bool on);
    QString OrderNumber() const { return Value("noorder").toString(); }

    // Order mode: the order chosen; its supplier becomes the receipt's and the lines are
    // replaced by the order's open lines (quantity 1, at most what is open).
    void ChooseOrder(const QString& noorder);
    // The open lines of the order in noorder replace the lines.
    void LoadOpenLines();
    // The item picker's suffix listing the open lines of the order (order mode).
    QString OpenLinePickerSQL() const;
    // Order mode: the current working line becomes the order's open line of that item.
    void FillLineFromOrder(const QString& kodebarang);
    // Free mode: the current working line takes the picked item in its base unit.
    void FillLineFromItem(const TDataBarang& item);
    // Free mode: the units a line of the item may take: its base unit and the units it has a
    // conversion for (idsatuan, satuan, jumlahasli = base units in one).
    QString UnitsSQL(const QString& kodebarang) const;
    // The most a line may take (order mode): the quantity still open on its order line,
    // this receipt's own stored lines left out (in the line's unit).
    Decimal OpenQuantity(const QString& kodebarang) const;

    // The first required header field that is empty, by caption: "Supplier", "Karyawan",
    // "Termin Pembayaran", "Gudang"; empty when all are given.
    QString MissingField() const;

    void New() override;
    void Load(const QString& number) override;
    void PrepareSave() override;
    void LockAndCheck(TDocumentSave& save) override;
    bool SavesInFewRoundTrips(const TDocumentSave& save) const override;
    QStringList CheckReads(const TDocumentSave& save) const override;
    void FillHeader(TKwFieldValues& row, const TDocumentSave& save) const override;
    QStringList AfterLinesSQL(const TDocumentSave& save) const override;
    void CompleteFromFile(const QJsonObject& file) override;

    // The order-mode message of a quantity below 1 or above what is open.
    static const char* const MsgQtyOrder; // "qty tidak boleh kurang dari 1 atau lebih dari order"

protected:
    void LoadLines(const QString& number) override;
    void AddPrepareColumns(QStringList& columns) const override;
    void CheckPrepared(const QVariantMap& row) override;

private:
    // The order's row locked (FOR UPDATE) and the working lines beside the order and its other
    // receipts (the receipt being changed left out), then the checks on what they read, which
    // return whether every line of the order is then received in full.
    QStringList orderCheckSQL(const QString& noorder, const QString& receipt) const;
    bool checkAgainstOrder(const QString& noorder, const QVariantMap& order, QList<QVariantMap> items,
                           bool newReceipt) const;
    void writeAutomaticOrder(TDocumentSave& save) const;

    bool m_orderMode = true;
};
