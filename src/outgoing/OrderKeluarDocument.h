#pragma once

#include "framework/TDataBarang.h"
#include "trade/TradeDocument.h"

// The outgoing order, a request for goods (orderkeluar, lines orderkeluardetail in the working
// table orderkeluardetailtemp). It moves no stock; goods out are issued against it while it is
// posted, and its flags keluarsebagian / keluarpenuh follow what they issued (OrderIssues).
//
// Header values by column: nofaktur (the reference, null when none), tanggal, idkaryawan
// ("Kepada"), idpemohon ("Pemohon"), memo and the summary's inputs. Lines hold items of the
// group "Stok", priced at the item's selling price per base unit times the unit's jumlahasli.
class TOrderKeluarDocument : public TTradeDocument
{
public:
    TOrderKeluarDocument();

    static const TDocumentDef& Def();

    // The item picker's suffix: every item of the group "Stok" once, with its selling price
    // per base unit and its stock over all warehouses.
    static QString ItemPickerSQL();

    // The current working line takes the picked item: its base unit, its price, the stock over
    // all warehouses ("Tersedia"), quantity 1. Stored.
    void FillLineFromItem(const TDataBarang& item);
    // After the current line's quantity or unit changed: when the item's lines together come
    // to more than its stock over all warehouses (in base units), the line keeps only what is
    // left for it and true is returned (the window says "Qty melebihi stok persediaan").
    bool LimitLineToStock();
    // "Tersedia" of every line, in the line's own unit (after a unit changed).
    void RefreshAvailable();

    // The first required header field that is empty, by its caption: "Pemohon", "Kepada";
    // empty when both are given.
    QString MissingField() const;

    void New() override;
    void Load(const QString& number) override;
    void PrepareSave() override;
    void LockAndCheck(TDocumentSave& save) override;
    void FillHeader(TKwFieldValues& row, const TDocumentSave& save) const override;
    void AfterLines(const TDocumentSave& save) override;
    void CompleteFromFile(const QJsonObject& file) override;

    // A delete refused because goods out were issued against the order.
    static const char* const MsgUsed; // "Data Sudah digunakan, tidak bisa dihapus"

protected:
    void LoadLines(const QString& number) override;
};
