#pragma once

#include "framework/TDataBarang.h"
#include "trade/TradeDocument.h"

// Goods out (keluar, lines keluardetail in the working table keluardetailtemp): goods issued
// from one warehouse against a posted outgoing order, taken off the stock card at once
// (sp_kartu_stok_keluar, kind 1).
//
// Header values by column: noorderkeluar (the order, kept once written), nofaktur (the
// reference, null when none), tanggal, idgudang, idkaryawan ("Kepada"), idpemohon ("Pemohon"),
// memo and the summary's inputs. Lines are priced at 0.
//
// Nobody issues more than is on hand or more than was asked: the lines of an item together,
// in the item's base unit, stay within the stock of the warehouse and the quantity still open
// on the order. The window checks it while the user types; the save checks it again inside its
// transaction after locking the order and the items, and so does a posting.
class TKeluarDocument : public TTradeDocument
{
public:
    TKeluarDocument();

    static const TDocumentDef& Def();

    QString OrderNumber() const { return Value("noorderkeluar").toString(); }

    // The order chosen: its requester and its employee become the document's "Pemohon" and
    // "Kepada"; lines of another order are removed.
    void ChooseOrder(const QString& noorder);
    // The warehouse chosen: "Tersedia" of the lines follows it.
    void ChooseWarehouse(const QVariant& idgudang);

    // The item picker's suffix: one row per item of the order that is kept in the chosen
    // warehouse, with its stock there and what is still open on the order (base unit); none
    // without a warehouse.
    QString ItemPickerSQL() const;
    // The current working line takes the picked item of the order in its base unit, priced
    // at 0, with quantity 1 when the item's lines then stay within stock and order, otherwise
    // 0 (false is returned and the window warns). Stored.
    bool FillLineFromOrder(const TDataBarang& item);

    // What the current line's item asks of its lines together.
    enum class LineCheck
    {
        Ok,
        Negative,  // the line's quantity is below 0
        OverOrder, // more than is still open on the order, or not on the order
        OverStock  // more than the stock of the warehouse (items outside "Jasa")
    };
    LineCheck CheckLine();
    // The current line's quantity becomes 0 (after a refused check), recomputed and stored.
    void ZeroLine();
    // "Tersedia" (stock of the warehouse) and "Qty Kurang" (open on the order) of every line,
    // in the line's own unit; of the current line only (after its unit changed).
    void RefreshLimits();
    void RefreshLineLimits();

    // The first required field that is empty, by its caption: "Karyawan" ("Kepada"),
    // "Pemohon", "Gudang", "No Order"; empty when all are given.
    QString MissingField() const;

    void New() override;
    void PrepareSave() override;
    void LockAndCheck(TDocumentSave& save) override;
    bool SavesInFewRoundTrips(const TDocumentSave& save) const override;
    QStringList CheckReads(const TDocumentSave& save) const override;
    void FillHeader(TKwFieldValues& row, const TDocumentSave& save) const override;
    QStringList AfterLinesSQL(const TDocumentSave& save) const override;
    QStringList AfterStockSQL(const TDocumentSave& save) const override;
    void RefusedAfterStock(const EDatabaseError& error) const override;
    void CompleteFromFile(const QJsonObject& file) override;

    static const char* const MsgQty; // "qty tidak boleh kurang dari 0 ,lebih dari order atau lebih dari stok"
    static const char* const MsgUsed; // "Data sudah digunakan, jadi tidak bisa dihapus"

protected:
    void LoadLines(const QString& number) override;
    void AddPrepareColumns(QStringList& columns) const override;
    void CheckPrepared(const QVariantMap& row) override;

private:
    // The columns of the checks of the typed lines as PrepareSave reads them without an order.
    void AllPrepareColumns(QStringList& columns) const;
    // Whether the checks of the typed lines are left to LockAndCheck (a goods out of an order).
    bool InputCheckedWithOrder() const;
    // The row CheckPrepared reads: the summary (line count and sum) with the first line of
    // each fault, found in the items of LinesAgainstOrderSQL.
    static QVariantMap InputRow(QVariantMap summary, const QList<QVariantMap>& items);
};
