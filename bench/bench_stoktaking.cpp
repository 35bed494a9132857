// A stock opname of a whole shelf: an adjustment of 500 lines over a stock card of 1,000,000
// rows. Times reading every line's sebelum at the document's date and saving the adjustment
// (checks, items and card rows locked, sebelum read again, header, lines, stock card), beside
// the stock-card procedure alone booking the same lines. Target: the whole save within 1.5 x
// the procedure, and under 1 s.
// Needs a server: run under scripts/testdb.sh, e.g.
//   scripts/testdb.sh start /tmp/benchdb    (prints PORT PID)
//   TOKORA_TEST_PORT=PORT TOKORA_TEST_PASSWORD=tokora-test build/bench/bench_stoktaking
//   scripts/testdb.sh stop /tmp/benchdb

#include "DocumentFixture.h"
#include "TestServer.h"
#include "db/KwDBModule.h"
#include "framework/DocumentStore.h"
#include "stock/StokTakingDocument.h"
#include "util/KwFunctions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace {

const int Items = 10000;
const int Warehouses = 5;
const qint64 CardRows = 1000000;
const int Lines = 500;
const int Repeats = 5;

double Milliseconds(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

double Median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// 500 lines of items spread through the item list, each in one of the warehouses, counted
// near what the card holds.
QString LinesSelect(int round)
{
    return QString(
               "SELECT CONCAT('B', LPAD((seq * %1 + %2) MOD %3, 6, '0')), seq MOD %4 + 1, 180 + seq MOD 40, "
               "1000 FROM seq_1_to_%5")
        .arg(Items / Lines)
        .arg(round)
        .arg(Items)
        .arg(Warehouses)
        .arg(Lines);
}

// The procedure alone on the same lines, their differences written as a save would write
// them; rolled back.
double ProcedureAlone(int round)
{
    ExecSQL("START TRANSACTION");
    const QString number = QString("PYBENCH%1").arg(round);
    ExecSQL("INSERT INTO stoktaking (nostoktaking, tanggal, idtipe, idkaryawan, iduser, posting) VALUES ('" +
            number + "', '2026-03-15', 5, 1, 1, 1)");
    ExecSQL(
        "INSERT INTO stoktaking_detail (nostoktaking, nourut, kodebarang, idgudang, qty, idsatuan, harga) "
        "SELECT '" +
        number + "', seq, CONCAT('B', LPAD((seq * " + QString::number(Items / Lines) + " + " +
        QString::number(round) + ") MOD " + QString::number(Items) + ", 6, '0')), seq MOD " +
        QString::number(Warehouses) + " + 1, CAST(seq MOD 40 AS SIGNED) - 20, 1, 1000 FROM seq_1_to_" +
        QString::number(Lines));
    QElapsedTimer timer;
    timer.start();
    ExecSQL("CALL sp_kartu_stok_taking('" + number + "')");
    const double ms = Milliseconds(timer);
    ExecSQL("ROLLBACK");
    return ms;
}

struct SaveTimes
{
    double sebelum;
    double save;
};

// The whole adjustment: lines given, every sebelum read at the date, saved; then taken away
// again (not timed) so that the card keeps its size.
SaveTimes WholeSave(int round)
{
    TStokTakingDocument doc;
    doc.New();
    doc.SetValue("idtipe", 5);
    doc.SetValue("idkaryawan", 1);
    ExecSQL("INSERT INTO stoktaking_detailtemp (kodebarang, idgudang, sekarang, harga) " +
            LinesSelect(round));
    QElapsedTimer timer;
    timer.start();
    doc.SetDate(QDate(2026, 3, 15));
    const double sebelum = Milliseconds(timer);
    timer.start();
    const QString number = doc.Save();
    const double save = Milliseconds(timer);
    DocumentStore::Unpost(TStokTakingDocument::Def(), number);
    DocumentStore::Delete(TStokTakingDocument::Def(), number);
    return {sebelum, save};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!TestServer::available()) {
        std::fprintf(stderr, "no server: set TOKORA_TEST_PORT (see the comment at the top of this file)\n");
        return 1;
    }
    DocumentFixture fx("bench_stoktaking");
    QElapsedTimer fill;
    fill.start();
    ExecSQL("INSERT INTO satuan (idsatuan, kode, satuan) VALUES (1, 'PCS', 'Pieces')");
    ExecSQL("INSERT INTO gudang (idgudang, asalgudang) SELECT seq, CONCAT('Gudang ', seq) FROM seq_1_to_" +
            QString::number(Warehouses));
    ExecSQL("INSERT INTO karyawan (idkaryawan, nik, nama) VALUES (1, 'K1', 'Penghitung')");
    ExecSQL(QString("INSERT INTO barang (kodebarang, nama, grup, idsatuan, hargapokok) "
                    "SELECT CONCAT('B', LPAD(seq, 6, '0')), CONCAT('Barang ', seq), 'Stok', 1, 1000 "
                    "FROM seq_0_to_%1")
                .arg(Items - 1));
    ExecSQL("INSERT INTO barang_stok (kodebarang, idgudang) SELECT kodebarang, idgudang FROM barang, gudang");
    // 20 rows a pair, dated through the first half of the year: about half of them after the
    // adjustment's date.
    const qint64 pairs = qint64(Items) * Warehouses;
    ExecSQL(QString("INSERT INTO kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, "
                    "stok_out, harga_in, jenistransaksi, harga_saldo, iduser) "
                    "SELECT CONCAT('B', LPAD(seq MOD %1, 6, '0')), (seq DIV %1) MOD %2 + 1, seq DIV %3 + 1, "
                    "'AWAL', DATE_ADD('2026-01-01', INTERVAL seq DIV %3 * 9 DAY), 20, 10, 1000, 2, 0, 1 "
                    "FROM seq_0_to_%4")
                .arg(Items)
                .arg(Warehouses)
                .arg(pairs)
                .arg(CardRows - 1));
    ExecSQL("ANALYZE TABLE kartu_stok");
    std::printf("%lld card rows over %d items in %d warehouses (filled in %.1f s); adjustments of %d lines, "
                "median of %d\n",
                CardRows, Items, Warehouses, Milliseconds(fill) / 1000, Lines, Repeats);

    QVector<double> procedure, sebelum, save, whole;
    for (int round = 0; round < Repeats; ++round) {
        procedure << ProcedureAlone(round);
        const SaveTimes t = WholeSave(round);
        sebelum << t.sebelum;
        save << t.save;
        whole << t.sebelum + t.save;
    }
    const double p = Median(procedure), w = Median(whole);
    std::printf("%-52s %9.1f ms\n", "stock-card procedure alone", p);
    std::printf("%-52s %9.1f ms\n", "every sebelum read at the date (window, file)", Median(sebelum));
    std::printf("%-52s %9.1f ms\n", "save (checks, locks, sebelum again, lines, card)", Median(save));
    std::printf("%-52s %9.1f ms  = %.2f x the procedure (target <= 1.5 x, < 1000 ms)\n", "whole", w, w / p);
    return 0;
}
