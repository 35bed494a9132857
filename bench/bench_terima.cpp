// Goods receipt figures over a stock card of 1,000,000 rows:
//   1. a receipt of 100 lines against an order, saved through the document logic (the order
//      locked and checked line by line, header, lines, the order's flags, the credit check and
//      the stock-card procedure), beside the stock-card procedure alone on the same lines;
//   2. two processes each saving 50 free receipts (each with its automatic order) of the same
//      ten items at once: wall time, retries after a deadlock or lock wait, failures.
// Needs a server: run under scripts/testdb.sh, e.g.
//   scripts/testdb.sh start /tmp/benchdb    (prints PORT PID)
//   TOKORA_TEST_PORT=PORT TOKORA_TEST_PASSWORD=tokora-test build/bench/bench_terima [card rows]
//   scripts/testdb.sh stop /tmp/benchdb

#include "DocumentFixture.h"
#include "TestServer.h"
#include "access/TUser.h"
#include "db/KwDBModule.h"
#include "framework/DocumentFile.h"
#include "framework/DocumentStore.h"
#include "purchasing/OrderBeliDocument.h"
#include "purchasing/TerimaDocument.h"
#include "util/KwFunctions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <cstdio>

namespace {

const int Items = 10000;
const int Warehouses = 5;
const int Lines = 100;
const int Repeats = 15; // the median of many: one save is a few milliseconds on a shared machine
const int Workers = 2;
const int ReceiptsPerWorker = 50;
// Worker receipts use only B000000 to B000009, so both processes book the same stock rows.
const int SharedItems = 10;

double Milliseconds(const QElapsedTimer& timer)
{
    // nsecsElapsed divided by 1e6 keeps fractions of a millisecond, which elapsed() would round
    // away.
    return timer.nsecsElapsed() / 1e6;
}

double Median(QVector<double> values)
{
    // The vector is taken by value, so the caller's figures stay unsorted; with an even count the
    // upper middle value is taken, and with 15 repeats it is index 7.
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

QString Code(int n)
{
    // Zero-padded to six digits to match the CONCAT('B', LPAD(seq, 6, '0')) codes filled in main:
    // 7 gives B000007.
    return QString("B%1").arg(n, 6, 10, QChar('0'));
}

// The items of the benchmark's receipts: spread through the item list.
QStringList DocumentItems()
{
    QStringList items;
    for (int n = 0; n < Lines; ++n)
        items << Code(n * (Items / Lines) + 7);
    return items;
}

QJsonArray LinesOf(const QStringList& items, const QString& qty)
{
    QJsonArray lines;
    for (const QString& item : items)
        lines.append(QJsonObject{{"kodebarang", item}, {"qty", qty}, {"hargabeli", "1200"}});
    return lines;
}

// The stock-card procedure alone: the same 100 lines written as a receipt of their own,
// booked and rolled back.
double ProcedureAlone(int supplier, int gudang, int pcs, int round)
{
    // The round number makes each round's receipt number distinct.
    const QString number = QString("TRBENCH%1").arg(round);
    KwTransaction trans;
    ExecSQL("INSERT INTO terima (nofaktur, tanggal, idsupplier, idgudang, iduser) VALUES ('" + number +
            "', '2026-03-03', " + QString::number(supplier) + ", " + QString::number(gudang) + ", 1)");
    QStringList rows;
    int nourut = 0;
    for (const QString& item : DocumentItems())
        rows << QString("('%1', %2, '%3', 1, %4, 1200, 1500)").arg(number).arg(++nourut).arg(item).arg(pcs);
    ExecSQL("INSERT INTO terimadetail (nofaktur, nourut, kodebarang, qty, idsatuan, hargabeli, hargajual) "
            "VALUES " +
            rows.join(", "));
    // The timer starts after both inserts, so only the stock-card procedure is measured.
    QElapsedTimer timer;
    timer.start();
    ExecSQL("CALL sp_kartu_stok_terima('" + number + "')");
    return Milliseconds(timer); // not committed: rolled back
}

// One workstation of the concurrency figure: saves its free receipts of the shared items and
// prints its failures and retries.
int RunWorker(const QString& database, int worker, int supplier, int gudang, int karyawan)
{
    TKwDB db;
    // Each worker process opens its own connection to the database named on its command line.
    db.Reconnect(TestServer::host(), TestServer::user(), TestServer::port(), database,
                 TestServer::password());
    // The session user id is set to 1, the same iduser that the fill writes.
    TUser.IdUser = 1;
    int failures = 0;
    for (int i = 0; i < ReceiptsPerWorker; ++i) {
        QStringList items;
        for (int n = 0; n < SharedItems; ++n)
            items << Code((n + i + worker) % SharedItems);
        try {
            TTerimaDocument doc;
            // Without a noorder this is a free receipt.
            DocumentFile::Read(doc, QJsonObject{{"tanggal", "2026-03-04"},
                                                {"idsupplier", supplier},
                                                {"idtermin", 1},
                                                {"idkaryawan", karyawan},
                                                {"idgudang", gudang},
                                                {"terimadetail", LinesOf(items, "1")}});
            doc.Save();
        } catch (const std::exception& e) {
            // A failed save is counted and its message is written to stderr; the loop goes on with
            // the next receipt.
            ++failures;
            std::fprintf(stderr, "%s\n", e.what());
        }
    }
    // This one line, "failures retries", is what TwoWorkstations reads back by splitting it on
    // spaces.
    std::printf("%d %d\n", failures, DocumentStore::RetryCount());
    return failures == 0 ? 0 : 1;
}

void SaveBeside(int supplier, int gudang, int karyawan, int pcs)
{
    // One order asking for plenty of each item, so that every receipt below fits.
    TOrderBeliDocument order;
    // The order asks for 1000 of each item and every receipt takes 1, so the 15 receipts made
    // against it stay within it.
    DocumentFile::Read(order, QJsonObject{{"tanggal", "2026-03-02"},
                                          {"idsupplier", supplier},
                                          {"idtermin", 1},
                                          {"idkaryawan1", karyawan},
                                          {"idgudang", gudang},
                                          {"orderbelidetail", LinesOf(DocumentItems(), "1000")}});
    // Save returns the order's number, which each receipt below names as its noorder.
    const QString noorder = order.Save();

    QVector<double> saves, procedures;
    for (int round = 0; round < Repeats; ++round) {
        TTerimaDocument doc;
        DocumentFile::Read(doc, QJsonObject{{"tanggal", "2026-03-03"},
                                            {"noorder", noorder},
                                            {"idsupplier", supplier},
                                            {"idtermin", 1},
                                            {"idkaryawan", karyawan},
                                            {"idgudang", gudang},
                                            {"terimadetail", LinesOf(DocumentItems(), "1")}});
        QElapsedTimer timer;
        timer.start();
        // Only Save is inside the timing; the unpost and delete come after the reading.
        const QString number = doc.Save();
        saves << Milliseconds(timer);
        // Each round's receipt is unposted and then deleted, so receipts do not pile up across
        // rounds.
        DocumentStore::Unpost(TTerimaDocument::Def(), number);
        DocumentStore::Delete(TTerimaDocument::Def(), number);
        // The procedure alone runs on the same 100 lines in the same round, so the two medians
        // compare like with like.
        procedures << ProcedureAlone(supplier, gudang, pcs, round);
    }
    // Each series has its own median, so the ratio is of medians, not a median of per-round
    // ratios.
    const double save = Median(saves), procedure = Median(procedures);
    std::printf("%28s %10s %12s\n", "", "ms", "ms per line");
    std::printf("%28s %10.1f %12.2f\n", "save through the logic", save, save / Lines);
    std::printf("%28s %10.1f %12.2f\n", "stock-card procedure alone", procedure, procedure / Lines);
    // For example, a save of 30.0 ms against a procedure of 20.0 ms prints 1.50, which is at the
    // target.
    std::printf("%28s %10.2f   (target: within 1.5)\n", "ratio", save / procedure);
}

void TwoWorkstations(const DocumentFixture& fx, int supplier, int gudang, int karyawan)
{
    // Counting the rows before and after gives the receipts saved by the workers alone,
    // independent of what they report.
    const int before = fx.count("SELECT COUNT(*) FROM terima");
    QElapsedTimer wall;
    wall.start();
    QVector<QProcess*> workers;
    for (int w = 0; w < Workers; ++w) {
        auto* p = new QProcess;
        p->setProcessChannelMode(QProcess::SeparateChannels);
        // The child is this same executable with --worker and its arguments, which main sends to
        // RunWorker. Both are started before any wait, so they run at once.
        p->start(QCoreApplication::applicationFilePath(),
                 {"--worker", fx.database(), QString::number(w), QString::number(supplier),
                  QString::number(gudang), QString::number(karyawan)});
        workers << p;
    }
    int failures = 0, retries = 0;
    for (QProcess* p : workers) {
        // A wait of -1 has no timeout; both channels are read only after the process has ended.
        p->waitForFinished(-1);
        const QStringList out = QString::fromUtf8(p->readAllStandardOutput()).split(' ', Qt::SkipEmptyParts);
        const QString errors = QString::fromUtf8(p->readAllStandardError()).trimmed();
        if (out.size() < 2) {
            std::fprintf(stderr, "worker ended without figures: %s\n", qPrintable(errors));
            // A worker that printed no figures line counts as all 50 of its receipts failed.
            failures += ReceiptsPerWorker;
        } else {
            failures += out.at(0).toInt();
            retries += out.at(1).toInt();
        }
        if (!errors.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(errors));
        delete p;
    }
    // The wall time includes starting the processes and their connections.
    const double ms = Milliseconds(wall);
    const int saved = fx.count("SELECT COUNT(*) FROM terima") - before;
    std::printf("\n%d processes each saving %d free receipts of the same %d items at once:\n", Workers,
                ReceiptsPerWorker, SharedItems);
    std::printf("  wall time %.1f s, %d receipts saved, %d retries, %d failures (target: 0 failures)\n",
                ms / 1000, saved, retries, failures);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Worker mode is checked before the server test and the fixture, because a worker gets its
    // database and ids from argv: the program name, --worker and five values, seven in all.
    if (argc >= 7 && QString(argv[1]) == "--worker")
        return RunWorker(QString::fromLocal8Bit(argv[2]), QString(argv[3]).toInt(), QString(argv[4]).toInt(),
                         QString(argv[5]).toInt(), QString(argv[6]).toInt());
    if (!TestServer::available()) {
        std::fprintf(stderr, "no server: set TOKORA_TEST_PORT (see the comment at the top of this file)\n");
        return 1;
    }
    const qint64 cardRows = argc > 1 ? QString(argv[1]).toLongLong() : 1000000;
    DocumentFixture fx("bench_terima");
    const int pcs = fx.unit("PCS");
    const int karyawan = fx.employee("Budi");
    const int supplier = fx.supplier("PT Maju");
    for (int w = 1; w <= Warehouses; ++w)
        fx.warehouse(QString("Gudang %1").arg(w));
    // The card fill adds 0 to 4 to this id, so it relies on the five warehouse ids following one
    // another from the lowest.
    const int gudang = KwDB->GetInt("SELECT MIN(idgudang) FROM gudang");

    QElapsedTimer fill;
    fill.start();
    // seq_0_to_N is MariaDB's sequence table and includes N, hence Items - 1, which gives exactly
    // 10000 items.
    ExecSQL(QString("INSERT INTO barang (kodebarang, nama, grup, idsatuan, hargapokok) SELECT CONCAT('B', "
                    "LPAD(seq, 6, '0')), CONCAT('Barang ', seq), 'Stok', %1, 1000 FROM seq_0_to_%2")
                .arg(pcs)
                .arg(Items - 1));
    ExecSQL(
        QString("INSERT INTO barang_harga (kodebarang, idharga, idsatuan, hargajual) SELECT kodebarang, 1, "
                "%1, 1500 FROM barang")
            .arg(pcs));
    // One stock row per item and warehouse: 10000 × 5 = 50000 rows.
    ExecSQL("INSERT INTO barang_stok (kodebarang, idgudang) SELECT kodebarang, idgudang FROM barang, gudang");
    // Card rows spread evenly over every item and warehouse.
    const qint64 pairs = qint64(Items) * Warehouses;
    // For seq 123456: 123456 MOD 10000 = 3456 gives item B003456, 12 MOD 5 = 2 gives warehouse
    // gudang + 2, and 123456 DIV 50000 + 1 gives nourut 3. Each block of 50000 seqs covers every
    // pair once, so 1,000,000 rows give nourut 1 to 20 per pair.
    ExecSQL(QString("INSERT INTO kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, "
                    "harga_in, jenistransaksi, harga_saldo, iduser) "
                    "SELECT CONCAT('B', LPAD(seq MOD %1, 6, '0')), %2 + (seq DIV %1) MOD %3, seq DIV %4 + 1, "
                    "'AWAL', '2026-01-01', 10, 1000, 4, 10000, 1 FROM seq_0_to_%5")
                .arg(Items)
                .arg(gudang)
                .arg(Warehouses)
                .arg(pairs)
                .arg(cardRows - 1));
    // ANALYZE TABLE refreshes the key statistics after the bulk insert and before any timing.
    ExecSQL("ANALYZE TABLE kartu_stok");
    std::printf("%lld card rows over %d items and %d warehouses (filled in %.1f s); receipt of %d lines, "
                "median of %d\n",
                cardRows, Items, Warehouses, Milliseconds(fill) / 1000, Lines, Repeats);

    SaveBeside(supplier, gudang, karyawan, pcs);
    // This runs after SaveBeside; its count baseline is taken at its own start.
    TwoWorkstations(fx, supplier, gudang, karyawan);
    return 0;
}
