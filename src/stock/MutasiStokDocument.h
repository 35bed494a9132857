#pragma once

#include "framework/Document.h"
#include "framework/TDataBarang.h"
#include "util/Decimal.h"

#include <QDate>
#include <memory>

class TKwDataset;

// The stock transfer (mutasistok, lines mutasistok_detail in the working table
// mutasistok_detailtemp): quantities of items moved from a source warehouse to a destination.
//
// A line never moves more than the source holds. What a line may take (qtyada, in the line's
// unit) is the least of the item's stock in the source at the transfer's date and as the card
// stands now, the transfer's own rows left out: a back-dated transfer can't take stock that
// was issued after its date. Quantities are compared in the item's base unit; the check runs
// whenever a line's item, unit or quantity or the date changes, and again inside the saving
// (and posting) transaction with the items and their card rows locked.
//
// Header values by column: tanggal, idgudang_asal, idgudang_tujuan, idkaryawan, memo.
class TMutasiStokDocument : public TDocument
{
public:
    TMutasiStokDocument();
    ~TMutasiStokDocument() override;

    static const TDocumentDef& Def();
    static const TLineTableDef& LineDef();

    // The working lines, open after New and Load.
    TKwDataset* Lines() const { return m_lines.get(); }
    // Every line taken away (an edit in progress cancelled).
    void ClearLines();
    // The number of lines that name an item.
    int ItemLineCount() const;

    QDate Date() const;
    // A new date: what each line may take is read again; returns the correction message when
    // a line had to be lowered to it (empty when none).
    QString SetDate(const QDate& date);

    QVariant Source() const { return Value("idgudang_asal"); }
    QVariant Destination() const { return Value("idgudang_tujuan"); }
    // A source warehouse chosen: the lines are emptied when it differs from the current one
    // (returns true then).
    bool SetSource(const QVariant& idgudang);
    // A destination chosen; EKwError MsgSameWarehouse when it is the source.
    void SetDestination(const QVariant& idgudang);

    // The item picker's suffix: the items kept in the source warehouse with stock there.
    QString ItemPickerSQL() const;
    // The current line takes the picked item in its base unit with a quantity of 0 and what it
    // may take. EKwError when the item is on another line (the line stays as it was).
    void FillLineFromItem(const TDataBarang& item);
    // The current line is counted in another unit: what it may take is read in that unit and
    // its quantity checked. Returns the correction message, as CheckLineQty.
    QString SetLineUnit(const QVariant& idsatuan, const QString& satuan);
    // The current line's quantity was typed: above what it may take it becomes that
    // (MsgQtyOver), below 0 it becomes 0 (MsgQtyMinus); the line is stored. Returns the
    // message of the correction, empty when the quantity stands.
    QString CheckLineQty();

    // The first required header field that is empty, by caption ("Karyawan", "Gudang Asal",
    // "Gudang Tujuan").
    QString MissingField() const;

    void New() override;
    void Load(const QString& number) override;
    void PrepareSave() override;
    void LockAndCheck(TDocumentSave& save) override;
    void Saved(const TDocumentSave& save) override;
    void CompleteFromFile(const QJsonObject& file) override;

    static const char* const MsgSameWarehouse; // "Gudang asal dan gudang tujuan tidak boleh sama."
    static const char* const MsgQtyOver;       // "Qty melebihi stok persediaan"
    static const char* const MsgQtyMinus;      // "Qty tidak boleh minus."

protected:
    void LoadLines(const QString& number) override;

private:
    // What the working lines matching a condition (alias w) may take, read from the card.
    void readAvailable(const QString& where);
    void checkUnique(const QString& kodebarang) const;
    void openLines();

    std::unique_ptr<TKwDataset> m_lines;
};
