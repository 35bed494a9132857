#pragma once

#include "trade/ReturnDocument.h"

// The return of goods out (returkeluar, lines returkeluar_detail in the working table
// returkeluar_detailtemp): goods that one posted goods out issued, taken back into the return
// warehouse on the stock card (sp_kartu_stok_returkeluar, kind 6).
//
// Header values by column: nonota (the goods out, kept once written), tanggal, idkaryawan,
// idgudangretur (the return warehouse; the goods out's own is proposed), memo. An item that
// the goods out holds on several lines is returned once, against the lines together.
class TReturKeluarDocument : public TReturnDocument
{
public:
    TReturKeluarDocument();

    static const TDocumentDef& Def();
    static const TReturnSourceDef& SourceDef();

    // The goods out chosen: its warehouse is proposed as the return warehouse when none is
    // chosen yet; lines of another goods out go.
    void ChooseSource(const QString& nonota) override;

    // What the window shows of the return's goods out, employee and warehouse: tanggaljual,
    // pemohon, deptpemohon, namakaryawan, asalgudang (empty values when none is chosen).
    QVariantMap Shown() const;

    // "Nomor Nota", "Karyawan", "Gudang Retur".
    QString MissingField() const override;

    void CompleteFromFile(const QJsonObject& file) override;
};
