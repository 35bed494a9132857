#pragma once

#include "framework/TDataBarang.h"
#include "trade/TradeDocument.h"

// The purchase order (orderbeli): priced lines (orderbelidetail, working table orderbelitemp)
// and, for a production order, raw-material lines (orderbelimentah, orderbelimentahtemp).
//
// Header values by column: tanggal (date and time), idsupplier, kirimke ("gudang" or
// "supplier"), idgudang (delivery to a warehouse) or idsupplier_terima (to a supplier),
// idkaryawan1..3, idtermin, jatuhtempo, produksi (0/1), memo, and the summary's inputs.
class TOrderBeliDocument : public TTradeDocument
{
public:
    TOrderBeliDocument();

    static const TDocumentDef& Def();
    static const TLineTableDef& RawMaterials(); // orderbelimentah / orderbelimentahtemp

    bool DeliversToSupplier() const { return Value("kirimke").toString() == "supplier"; }
    bool IsProduction() const { return Value("produksi").toInt() == 1; }

    // The item groups the order's lines may hold: "Stok" and "Jasa" for delivery to a
    // warehouse, "Non-Stok" and "Jasa" for delivery to a supplier; raw materials "Non-Stok"
    // and "Jasa". As a condition on barang (alias b), in parentheses.
    QString ItemGroupCondition() const;
    static QString RawMaterialGroupCondition();

    // The current working line takes the picked item: its base unit, the item's cost price as
    // purchase price, quantity 1, no discounts, its selling price kept as hargajual and
    // hargajual_lama.
    void FillLineFromItem(const TDataBarang& item);
    static QString UnitsSQL(const QString& kodebarang); // the base unit alone

    void New() override;
    void PrepareSave() override;
    void LockAndCheck(TDocumentSave& save) override;
    void FillHeader(TKwFieldValues& row, const TDocumentSave& save) const override;
    void CompleteFromFile(const QJsonObject& file) override;

    // The first required header field that is empty, by its caption ("Supplier", "Termin
    // Pembayaran", "Karyawan", "Gudang", "Supplier" for the receiving supplier); empty when
    // all are given.
    QString MissingField() const;
};
