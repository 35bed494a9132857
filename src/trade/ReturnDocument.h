#pragma once

#include "framework/Document.h"
#include "util/Decimal.h"

#include <QString>
#include <memory>

class TKwDataset;

// The document a return gives goods back of (a goods receipt, goods out), as the return sees it.
struct TReturnSourceDef
{
    QString table;        // "terima"
    QString key;          // its number ("nofaktur")
    QString lines;        // its line table ("terimadetail")
    QString price;        // the price column of its lines ("hargabeli")
    QString link;         // the return header's column naming it ("nofaktur")
    QString caption;      // how messages name it: "Penerimaan" ("Penerimaan X belum diposting")
    QString limitColumn;  // the working column of the most a line may take ("qtybeli")
    QString limitCaption; // how messages name that quantity ("qty terima")
};

// A return of goods (the purchase return, the return of goods out): quantities only, one line
// per item, each line limited to what the returned document holds of the item less what the
// other returns of it took, every quantity turned into the item's base unit first. A return
// always names a posted document; the document's `retur` flag is 1 while any return of it is
// stored, so it cannot be unposted or changed meanwhile.
//
// The limit is checked while the user types (CheckLine) and again when the return is saved or
// posted, inside the transaction and under the lock of the returned document's row, so that
// two workstations returning the same goods at once never return more than came or went.
//
// A line takes the unit of the returned document's lines of its item (the item's base unit
// when those lines differ in unit); its limit is shown in that unit.
class TReturnDocument : public TDocument
{
public:
    TReturnDocument(const TDocumentDef& def, const TReturnSourceDef& source);
    ~TReturnDocument() override;

    const TReturnSourceDef& Source() const { return m_source; }
    QString SourceNumber() const { return Value(m_source.link).toString(); }

    // The working lines, for the entry window's grid.
    TKwDataset* Lines() const { return m_lines.get(); }

    // The returned document chosen: when it is another one, the lines are removed (the window
    // asks first). A stored return keeps its document.
    virtual void ChooseSource(const QString& number);

    // The item picker's suffix: its own rows emptied, one row per item of the returned
    // document instead, with the returnable quantity (in the line's unit) as its stock.
    QString ItemPickerSQL() const;
    // The current line takes the item of the returned document: name, unit, quantity 0 and its
    // limit. EKwError when the item is not on the document or already on another line.
    void FillLine(const QString& kodebarang);

    enum class LineCheck
    {
        Ok,
        Negative, // below 0: "Qty tidak boleh minus."
        OverLimit // above what may still be returned: "Qty melebihi stok"
    };
    // Checks the current line's quantity against 0 and its limit; the line is stored first.
    LineCheck CheckLine();
    // The current line's quantity set (after a refused check: 0 or its limit) and stored.
    void SetLineQty(Decimal qty);
    Decimal LineLimit() const;
    // The limit of every line recomputed (another workstation may have returned meanwhile).
    void RefreshLimits();

    // The first required header field that is empty, by its caption; empty when all are given.
    virtual QString MissingField() const = 0;

    void New() override;
    void Load(const QString& number) override;
    void PrepareSave() override;
    void LockAndCheck(TDocumentSave& save) override;
    void AfterLines(const TDocumentSave& save) override;
    void CompleteFromFile(const QJsonObject& file) override;

    static const char* const MsgNegative;  // "Qty tidak boleh minus."
    static const char* const MsgOverLimit; // "Qty melebihi stok"

    // The working line table of a return: kodebarang, namabarang, qty, the limit column,
    // idsatuan, satuan and memo, one row per item.
    static TLineTableDef LineTable(const QString& table, const QString& link, const QString& workingTable,
                                   const QString& limitColumn);

    // For the kind's description: the returned document's row locked and its `retur` flag set
    // to whether any return of it is stored (after a delete).
    static void UpdateSourceFlag(const TReturnSourceDef& source, const TDocumentDef& def,
                                 const QString& number);
    // Before a stored return is posted again: the returned document is locked and still
    // posted, and the return's lines still within what may be returned.
    static void CheckStored(const TReturnSourceDef& source, const TDocumentDef& def,
                            const TStoredDocument& stored);

protected:
    void LoadLines(const QString& number) override;
    // Inside the save's transaction, after the returned document's row is locked (row: that
    // row): header values the return takes from it (the receipt's warehouse).
    virtual void TakeFromSource(const QVariantMap& row, TDocumentSave& save);

private:
    void openLines();
    void fillNamesAndUnits();
    QString workingTable() const;

    TReturnSourceDef m_source;
    std::unique_ptr<TKwDataset> m_lines;
};
