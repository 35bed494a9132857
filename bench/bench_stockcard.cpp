// Stock-card figures at growing card sizes: booking a 100-line goods receipt through
// sp_kartu_stok_terima, the balance of one item in one warehouse, and the balances of all
// items; then, on the largest card, booking receipts of growing length (a time per line that
// stays level as the document grows). Needs a server: run under scripts/testdb.sh, e.g.
//   scripts/testdb.sh start /tmp/benchdb    (prints PORT PID)
//   TOKORA_TEST_PORT=PORT TOKORA_TEST_PASSWORD=tokora-test build/bench/bench_stockcard [items]
//   scripts/testdb.sh stop /tmp/benchdb

#include "../tests/db/tst_stockcard_database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace {

// The warehouse ids 1 to 5 made by seq_1_to_5 in main must agree with this modulus in GrowCard.
const int Warehouses = 5;
const int LinesPerReceipt = 100;
const int Repeats = 5;

double Milliseconds(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// Takes its vector by value, so sorting leaves the caller's copy alone; with Repeats = 5 it
// returns index 2, the third smallest.
double Median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Card rows 1..rows spread evenly over every item and warehouse, appended after those there.
void GrowCard(qint64 from, qint64 to, int items)
{
    // One pass over all pairs is items × 5 rows, and nourut counts passes. With items = 10000,
    // pairs = 50000 and seq 123456 gives B003456, warehouse (12 mod 5) + 1 = 3, nourut 3. Because
    // `from` continues at the earlier count, numbering carries on across calls.
    const qint64 pairs = qint64(items) * Warehouses;
    testdb::Exec(
        QString("INSERT INTO kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, "
                "harga_in, jenistransaksi, harga_saldo, iduser) "
                "SELECT CONCAT('B', LPAD(seq MOD %1, 6, '0')), (seq DIV %1) MOD %2 + 1, seq DIV %3 + 1, "
                "'AWAL', '2026-01-01', 10, 1000, 4, 10000, 1 FROM seq_%4_to_%5")
            .arg(items)
            .arg(Warehouses)
            .arg(pairs)
            .arg(from)
            .arg(to));
}

// One receipt of `lines` lines over items spread through the item list, booked and rolled back.
double BookReceipt(int items, int round, int lines = LinesPerReceipt)
{
    // The receipt is booked inside a transaction and rolled back, so the card keeps its size
    // between rounds and the number RIBENCH<round> can be reused.
    testdb::Exec("START TRANSACTION");
    const QString number = QString("RIBENCH%1").arg(round);
    testdb::Exec("INSERT INTO terima (nofaktur, tanggal, idsupplier, idgudang, iduser) VALUES ('" + number +
                 "', '2026-03-01', 1, 1, 1)");
    testdb::Exec(
        QString(
            "INSERT INTO terimadetail (nofaktur, nourut, kodebarang, qty, idsatuan, hargabeli, hargajual) "
            "SELECT '%1', seq, CONCAT('B', LPAD((seq * %2 + %3) MOD %4, 6, '0')), 5, 1, 1200, 1500 "
            "FROM seq_1_to_%5")
            .arg(number)
            .arg(items / lines)
            .arg(round)
            .arg(items)
            .arg(lines));
    // Only the procedure call is timed; inserting the header and lines is not.
    QElapsedTimer timer;
    timer.start();
    CallProc("sp_kartu_stok_terima", {"'" + number + "'"});
    const double ms = Milliseconds(timer);
    testdb::Exec("ROLLBACK");
    return ms;
}

// The time covers running the query and reading its rows through testdb::Rows.
double Timed(const QString& sql)
{
    QElapsedTimer timer;
    timer.start();
    testdb::Rows(sql);
    return Milliseconds(timer);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!TestServer::available()) {
        std::fprintf(stderr, "no server: set TOKORA_TEST_PORT (see the comment at the top of this file)\n");
        return 1;
    }
    const int items = argc > 1 ? QString(argv[1]).toInt() : 10000;
    const QString database = testdb::Install("bench_stockcard");
    testdb::Exec("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED");
    testdb::Exec("INSERT INTO satuan (idsatuan, kode, satuan) VALUES (1, 'PCS', 'Pieces')");
    testdb::Exec(
        "INSERT INTO gudang (idgudang, asalgudang) SELECT seq, CONCAT('Gudang ', seq) FROM seq_1_to_5");
    testdb::Exec("INSERT INTO supplier (idsupplier, nama) VALUES (1, 'Pemasok')");
    // Codes B000000 to B(items−1) match the `seq MOD items` codes GrowCard and BookReceipt
    // produce.
    testdb::Exec(QString("INSERT INTO barang (kodebarang, nama, grup, idsatuan, hargapokok) "
                         "SELECT CONCAT('B', LPAD(seq, 6, '0')), CONCAT('Barang ', seq), 'Stok', 1, 1000 "
                         "FROM seq_0_to_%1")
                     .arg(items - 1));
    // The cross join gives every item a stock row in every warehouse.
    testdb::Exec(
        "INSERT INTO barang_stok (kodebarang, idgudang) SELECT kodebarang, idgudang FROM barang, gudang");

    std::printf("%d items, %d warehouses, receipts of %d lines (median of %d)\n", items, Warehouses,
                LinesPerReceipt, Repeats);
    std::printf("%12s %14s %16s %18s %18s\n", "card rows", "fill (s)", "booking/line ms", "one balance ms",
                "all balances ms");
    qint64 rows = 0;
    // Targets are cumulative: each pass adds only the rows from the previous count up to target −
    // 1, that is 10,000, then 90,000, then 900,000.
    for (const qint64 target : {10000LL, 100000LL, 1000000LL}) {
        QElapsedTimer fill;
        fill.start();
        GrowCard(rows, target - 1, items);
        rows = target;
        // Refreshing statistics lets the timed queries be planned for the card's new size.
        testdb::Exec("ANALYZE TABLE kartu_stok");
        const double fillSeconds = Milliseconds(fill) / 1000;

        QVector<double> booking, one, all;
        for (int round = 0; round < Repeats; ++round) {
            booking << BookReceipt(items, round) / LinesPerReceipt;
            // The item is round × 37 mod items, padded like LPAD: rounds 0 to 4 read B000000,
            // B000037, B000074, B000111 and B000148 in warehouse 3.
            one << Timed(QString("SELECT SUM(stok_in - stok_out) FROM kartu_stok WHERE kodebarang = 'B%1' "
                                 "AND idgudang = 3")
                             .arg(QString::number(round * 37 % items).rightJustified(6, '0')));
            all << Timed("SELECT kodebarang, SUM(stok_in - stok_out) FROM kartu_stok GROUP BY kodebarang");
        }
        std::printf("%12lld %14.1f %16.3f %18.3f %18.1f\n", rows, fillSeconds, Median(booking), Median(one),
                    Median(all));
        std::fflush(stdout);
    }
    std::printf("\n%12s %16s\n", "lines", "booking/line ms");
    // Runs on the largest card from the loop above. Lines are capped at the item count, so the
    // step items / lines stays at least 1 and each line names a different item.
    for (const int lines : {100, 1000, 3000}) {
        QVector<double> booking;
        for (int round = 0; round < 3; ++round)
            booking << BookReceipt(items, round, std::min(lines, items)) / std::min(lines, items);
        std::printf("%12d %16.3f\n", std::min(lines, items), Median(booking));
        std::fflush(stdout);
    }
    // Drops the database that Install created for this run.
    testdb::Remove(database);
    return 0;
}
