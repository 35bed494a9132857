#pragma once

// Stock-card rows written straight into the card, as another workstation's documents would
// leave them: the stock a stock document finds.

#include "db/KwDBModule.h"
#include "util/KwFunctions.h"

namespace StockCardRows {

// One row of kind jenis (2 a receipt, 1 goods out) for an item in a warehouse on a date; the
// pair is added to barang_stok.
inline void Add(const QString& item, int gudang, const QString& date, const QString& in, const QString& out,
                const QString& number = "RI-LAIN", int jenis = 2)
{
    const QString g = QString::number(gudang);
    ExecSQL("INSERT IGNORE INTO barang_stok (kodebarang, idgudang) VALUES (" + QuotedSQL(item) + ", " + g +
            ")");
    ExecSQL(
        "INSERT INTO kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, stok_out, "
        "jenistransaksi) SELECT " +
        QuotedSQL(item) + ", " + g + ", COALESCE(MAX(nourut),0)+1, " + QuotedSQL(number) + ", " +
        QuotedSQL(date) + ", " + in + ", " + out + ", " + QString::number(jenis) +
        " FROM kartu_stok WHERE kodebarang=" + QuotedSQL(item) + " AND idgudang=" + g);
}

// Every row of the card, for comparing before and after.
inline QString Snapshot()
{
    QStringList rows;
    for (const QVariantMap& r :
         GetRows("SELECT kodebarang, idgudang, nourut, kodetransaksi, stok_in, stok_out, "
                 "jenistransaksi FROM kartu_stok ORDER BY kodebarang, idgudang, nourut"))
        rows << QStringList{r.value("kodebarang").toString(),    r.value("idgudang").toString(),
                            r.value("nourut").toString(),        r.value("kodetransaksi").toString(),
                            r.value("stok_in").toString(),       r.value("stok_out").toString(),
                            r.value("jenistransaksi").toString()}
                    .join("|");
    return rows.join("\n");
}

} // namespace StockCardRows
