#pragma once

#include "DocumentFixture.h"
#include "db/KwDBModule.h"
#include "framework/DocumentFile.h"
#include "outgoing/KeluarDocument.h"
#include "outgoing/OrderKeluarDocument.h"
#include "util/KwFunctions.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// Items, units, a warehouse, employees and stock for the outgoing documents, and the documents
// themselves saved through their logic from JSON text:
//
//   OutgoingFixture fx("keluar");
//   fx.stockIn("A1", "200");                       // pieces on the card of the warehouse
//   const QString order = fx.saveOrder(R"("orderkeluardetail": [{"kodebarang": "A1", "qty": 10, "idsatuan":
//   BOX}])"); fx.saveGoodsOut(order, R"([{"kodebarang": "A1", "qty": 60}])");
//
// In the JSON texts, PCS and BOX stand for the unit keys; A1 is counted in pieces (PCS) and
// has a box of 12 pieces, A2 has pieces only, J1 is a service ("Jasa").
class OutgoingFixture : public DocumentFixture
{
public:
    explicit OutgoingFixture(const QString& prefix) : DocumentFixture(prefix)
    {
        pcs = unit("PCS");
        box = unit("BOX");
        item("A1", "Sabun", pcs, "1500");
        conversion("A1", box, "12");
        item("A2", "Sikat", pcs, "800");
        item("J1", "Jasa antar", pcs, "5000", "Jasa");
        gudang = warehouse("Utama");
        cabang = warehouse("Cabang");
        pemohon = employee("Budi");
        kepada = employee("Sari");
    }

    int pcs = 0, box = 0;
    int gudang = 0, cabang = 0;
    int pemohon = 0, kepada = 0;

    // Pieces put on the stock card of a warehouse (the main one by default).
    void stockIn(const QString& code, const QString& qty, int idgudang = 0)
    {
        const QString g = QString::number(idgudang ? idgudang : gudang);
        ExecSQL("INSERT INTO barang_stok (kodebarang, idgudang) VALUES (" + QuotedSQL(code) + ", " + g +
                ") ON DUPLICATE KEY UPDATE idgudang=idgudang");
        ExecSQL("INSERT INTO kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, "
                "harga_in, "
                "stok_out, harga_out, jenistransaksi, harga_saldo, iduser) SELECT " +
                QuotedSQL(code) + ", " + g + ", COALESCE(MAX(nourut),0)+1, 'AWAL', '2026-01-01', " + qty +
                ", 1000, 0, 0, 4, 0, 1 FROM kartu_stok WHERE kodebarang=" + QuotedSQL(code) +
                " AND idgudang=" + g);
    }
    // The JSON text with PCS, BOX, GUDANG, PEMOHON and KEPADA replaced by their keys.
    QJsonObject json(const QString& text) const
    {
        QString t = text;
        t.replace("PCS", QString::number(pcs))
            .replace("BOX", QString::number(box))
            .replace("GUDANG", QString::number(gudang))
            .replace("PEMOHON", QString::number(pemohon))
            .replace("KEPADA", QString::number(kepada));
        return QJsonDocument::fromJson(t.toUtf8()).object();
    }

    // An outgoing order with the given lines (a JSON array), saved; returns its number.
    QString saveOrder(const QString& lines)
    {
        TOrderKeluarDocument doc;
        DocumentFile::Read(doc, json(R"({"tanggal": "2026-03-02", "idpemohon": PEMOHON, "idkaryawan": KEPADA,
                                         "orderkeluardetail": )" +
                                     lines + "}"));
        return doc.Save();
    }
    // Goods out of the order from the main warehouse with the given lines; returns its number.
    QString saveGoodsOut(const QString& order, const QString& lines)
    {
        TKeluarDocument doc;
        DocumentFile::Read(doc, goodsOutFile(order, lines));
        return doc.Save();
    }
    // The JSON object of goods out of the order with the given lines.
    QJsonObject goodsOutFile(const QString& order, const QString& lines) const
    {
        return json(R"({"tanggal": "2026-03-03", "idgudang": GUDANG, "noorderkeluar": ")" + order +
                    R"(", "keluardetail": )" + lines + "}");
    }

    // The order's flags as "sebagian/penuh" ("1/0").
    QString flags(const QString& order) const
    {
        const QVariantMap row = GetRow(
            "SELECT keluarsebagian, keluarpenuh FROM orderkeluar WHERE noorderkeluar=" + QuotedSQL(order));
        return row.value("keluarsebagian").toString() + "/" + row.value("keluarpenuh").toString();
    }
};
