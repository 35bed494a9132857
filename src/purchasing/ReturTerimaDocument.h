#pragma once

#include "trade/ReturnDocument.h"

// The purchase return (returterima, lines returterima_detail in the working table
// returterima_detailtemp): goods of one posted goods receipt sent back to the supplier, taken
// off the stock card of the receipt's warehouse (sp_kartu_stok_returterima, kind 5).
//
// Header values by column: nofaktur (the receipt, kept once written), tanggal, idkaryawan, memo;
// idgudang is the receipt's warehouse, taken from the receipt when the return is saved.
class TReturTerimaDocument : public TReturnDocument
{
public:
    TReturTerimaDocument();

    static const TDocumentDef& Def();
    static const TReturnSourceDef& SourceDef();

    // The receipt chosen: its warehouse becomes the return's; lines of another receipt go.
    void ChooseSource(const QString& nofaktur) override;

    // What the window shows of the return's receipt and employee: tanggalbeli, namasupplier,
    // alamat, asalgudang, namakaryawan (empty values when none is chosen).
    QVariantMap Shown() const;

    // "Nomor Faktur", "Karyawan", "Gudang".
    QString MissingField() const override;

    void FillHeader(TKwFieldValues& row, const TDocumentSave& save) const override;
    void CompleteFromFile(const QJsonObject& file) override;

protected:
    void TakeFromSource(const QVariantMap& row, TDocumentSave& save) override;
};
