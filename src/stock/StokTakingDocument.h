#pragma once

#include "framework/Document.h"
#include "framework/TDataBarang.h"
#include "util/Decimal.h"

#include <QDate>
#include <memory>

class TKwDataset;

// The stock adjustment (stoktaking, lines stoktaking_detail in the working table
// stoktaking_detailtemp): the quantities counted of items in warehouses, booked as their
// difference against the stock card.
//
// A line holds the counted quantity (sekarang, typed), the stock the card holds for its item
// in its warehouse up to and including the document's date (sebelum) and their difference
// (qty, what the line table stores). Sebelum is read again whenever the line's item or
// warehouse or the document's date changes, and once more inside the saving transaction with
// the items and their card rows locked, so that the stored difference is the one against the
// card it is booked on. Lines are counted in the item's base unit.
//
// Header values by column: tanggal, idtipe, idkaryawan, memo.
class TStokTakingDocument : public TDocument
{
public:
    TStokTakingDocument();
    ~TStokTakingDocument() override;

    static const TDocumentDef& Def();
    static const TLineTableDef& LineDef();

    // The working lines, open after New and Load.
    TKwDataset* Lines() const { return m_lines.get(); }
    // Every line taken away (an edit in progress cancelled).
    void ClearLines();
    // The number of lines that name an item.
    int ItemLineCount() const;
    // A line names an item and no warehouse (MsgLineIncomplete at save).
    bool HasIncompleteLine() const;

    QDate Date() const;
    // A new date: every line's sebelum and difference are read again at it.
    void SetDate(const QDate& date);

    // The item picker's suffix: each item with every warehouse it is kept in, its cost price
    // as hargajual and as totalstok its stock there up to the document's date.
    QString ItemPickerSQL() const;
    // The current line takes the picked item (and the warehouse it was picked in, when it is
    // kept in one), its base unit, its cost price as price and a count of 0 when none was
    // typed; sebelum and the difference are read again. EKwError when the item is on another
    // line in that warehouse (the line stays as it was).
    void FillLineFromItem(const TDataBarang& item);
    // The current line's warehouse chosen; sebelum read again. EKwError as above.
    void SetLineWarehouse(const QVariant& idgudang, const QString& asalgudang);
    // The current line's count or price was typed: its difference follows, and the line is
    // stored.
    void RecalcLine();
    // Counted quantity times price over the lines.
    Decimal Total() const;

    // The first required header field that is empty, by caption ("Tipe", "Karyawan").
    QString MissingField() const;

    void New() override;
    void Load(const QString& number) override;
    void PrepareSave() override;
    void LockAndCheck(TDocumentSave& save) override;
    void FillHeader(TKwFieldValues& row, const TDocumentSave& save) const override;
    void Saved(const TDocumentSave& save) override;
    void CompleteFromFile(const QJsonObject& file) override;

    // "Detail data barang ada yang belum diisi": a line with an item and no warehouse.
    static const char* const MsgLineIncomplete;

protected:
    void LoadLines(const QString& number) override;

private:
    // Sebelum and the difference of the working lines matching a condition (alias w), read
    // from the card.
    void readSebelum(const QString& where);
    void readCurrentLine();
    void checkUnique(const QString& kodebarang, const QVariant& idgudang) const;
    void openLines();

    std::unique_ptr<TKwDataset> m_lines;
};
