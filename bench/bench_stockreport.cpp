// Stock report per date and item activity at shop scale: 10,000 items in 5 warehouses with
// 1,000,000 stock-card rows. Prints, for report 0 on a date, the bare aggregate over the card
// beside the report's dataset preparation (its card summed in two halves on side connections
// while the rest is read, as tokora-admin and the window do), the card summed in one read and
// completed after it, and the time to write its PDF with the shipped template; for one
// item with 10,000 movements, the bare UNION of the eleven document line tables beside the
// item activity list as the window reads it. Options: --no-pdf, --pdf-only; BENCH_KEEP=1 keeps the filled
// database, BENCH_DB=name uses a kept one. Needs a server: run under scripts/testdb.sh, e.g.
//   scripts/testdb.sh start /tmp/benchdb    (prints PORT PID)
//   TOKORA_TEST_PORT=PORT TOKORA_TEST_PASSWORD=tokora-test build/bench/bench_stockreport
//   scripts/testdb.sh stop /tmp/benchdb

#include "../tests/db/tst_stockcard_database.h"
#include "db/KwDataset.h"
#include "db/TypeUnit.h"
#include "printing/KwReportQuery.h"
#include "printing/KwReportRenderer.h"
#include "stock/ItemActivity.h"
#include "stock/StockReport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

const int Items = 10000;
const int Warehouses = 5;
const qint64 CardRows = 1000000;
const int Movements = 10000;
const int Repeats = 3;
const QDate ReportDate(2025, 9, 30);

double Milliseconds(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// Processor time of this program (its own work, whatever else the machine is doing).
double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

template <class F> double Median(F run)
{
    QVector<double> times;
    for (int i = 0; i < Repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times << Milliseconds(timer);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// Reads every row of a query as plain values, as a bare client would.
int ReadAll(const QString& sql)
{
    QSqlQuery q(testdb::Connection());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(sql))
        throw std::runtime_error(sql.left(200).toStdString());
    int rows = 0;
    const int columns = q.record().count();
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            q.value(c);
        ++rows;
    }
    return rows;
}

void FillShop()
{
    testdb::Exec("INSERT INTO satuan (idsatuan, kode, satuan) VALUES (1, 'PCS', 'Pieces')");
    testdb::Exec("INSERT INTO merk (idmerk, merk) SELECT seq, CONCAT('Merk ', seq) FROM seq_1_to_20");
    testdb::Exec("INSERT INTO tipe (idtipe, tipe) SELECT seq, CONCAT('Tipe ', seq) FROM seq_1_to_10");
    testdb::Exec("INSERT INTO kategori (idkategori, tipe, KodeKategori, kategori) "
                 "SELECT seq, 'Stok', CONCAT('K', seq), CONCAT('Kategori ', seq) FROM seq_1_to_30");
    testdb::Exec(
        "INSERT INTO gudang (idgudang, asalgudang) SELECT seq, CONCAT('Gudang ', seq) FROM seq_1_to_5");
    testdb::Exec("INSERT INTO supplier (idsupplier, nama) VALUES (1, 'Pemasok')");
    testdb::Exec(QString("INSERT INTO barang (kodebarang, nama, grup, idsatuan, idmerk, idtipe, idkategori, "
                         "hargapokok) SELECT CONCAT('B', LPAD(seq, 6, '0')), CONCAT('Barang nomor ', seq), "
                         "'Stok', 1, seq MOD 20 + 1, seq MOD 10 + 1, seq MOD 30 + 1, 1000 + seq MOD 5000 "
                         "FROM seq_0_to_%1")
                     .arg(Items - 1));
    testdb::Exec("INSERT INTO barang_harga (kodebarang, idharga, hargajual, idsatuan) "
                 "SELECT kodebarang, 1, hargapokok * 1.2, 1 FROM barang");
    testdb::Exec(
        "INSERT INTO barang_stok (kodebarang, idgudang) SELECT kodebarang, idgudang FROM barang, gudang");
    // card rows spread over every pair and over the year 2025, numbered per pair
    const qint64 pairs = qint64(Items) * Warehouses;
    testdb::Exec(
        QString("INSERT INTO kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, "
                "stok_out, jenistransaksi) "
                "SELECT CONCAT('B', LPAD(seq MOD %1, 6, '0')), (seq DIV %1) MOD %2 + 1, seq DIV %3 + 1, "
                "'AWAL', '2025-01-01' + INTERVAL (seq * 7919) MOD 365 DAY, IF(seq MOD 3 = 0, 0, 10), "
                "IF(seq MOD 3 = 0, 4, 0), 4 FROM seq_0_to_%4")
            .arg(Items)
            .arg(Warehouses)
            .arg(pairs)
            .arg(CardRows - 1));
    testdb::Exec("ANALYZE TABLE kartu_stok, barang, barang_stok");
}

// One item moved by 10,000 lines of goods out, receipts and transfers among other items' lines.
void FillMovements()
{
    const int out = Movements / 2, in = Movements * 3 / 10, moved = Movements - out - in;
    testdb::Exec(QString("INSERT INTO keluar (nonota, tanggal, idgudang) SELECT CONCAT('K', seq), "
                         "'2025-01-01' + INTERVAL seq MOD 365 DAY, seq MOD 5 + 1 FROM seq_1_to_%1")
                     .arg(out));
    testdb::Exec(
        QString("INSERT INTO keluardetail (nonota, nourut, kodebarang, qty, idsatuan) "
                "SELECT CONCAT('K', k.seq), n.seq, IF(n.seq = 1, 'B000007', CONCAT('B', LPAD(k.seq * n.seq "
                "MOD 9001 + 100, 6, '0'))), 2, 1 FROM seq_1_to_%1 k, seq_1_to_5 n")
            .arg(out));
    testdb::Exec(
        QString("INSERT INTO terima (nofaktur, tanggal, idsupplier, idgudang) SELECT CONCAT('R', seq), "
                "'2025-01-01' + INTERVAL seq MOD 365 DAY, 1, seq MOD 5 + 1 FROM seq_1_to_%1")
            .arg(in));
    testdb::Exec(
        QString("INSERT INTO terimadetail (nofaktur, nourut, kodebarang, qty, idsatuan) "
                "SELECT CONCAT('R', k.seq), n.seq, IF(n.seq = 1, 'B000007', CONCAT('B', LPAD(k.seq * n.seq "
                "MOD 9001 + 100, 6, '0'))), 5, 1 FROM seq_1_to_%1 k, seq_1_to_5 n")
            .arg(in));
    testdb::Exec(QString("INSERT INTO mutasistok (nomutasistok, tanggal, idgudang_asal, idgudang_tujuan) "
                         "SELECT CONCAT('M', seq), '2025-01-01' + INTERVAL seq MOD 365 DAY, 1, 2 "
                         "FROM seq_1_to_%1")
                     .arg(moved / 2));
    testdb::Exec(QString("INSERT INTO mutasistok_detail (nomutasistok, kodebarang, qty, idsatuan) "
                         "SELECT CONCAT('M', seq), 'B000007', 1, 1 FROM seq_1_to_%1")
                     .arg(moved / 2));
    testdb::Exec("ANALYZE TABLE keluardetail, terimadetail, mutasistok_detail");
}

// The eleven line tables with their headers, restricted to the item and the year: the same
// selection as the item activity without its names.
QString BareUnion(const QString& item, const TRegisterPeriod& period)
{
    const QVector<QPair<QString, QString>> parts = {
        {"select l.qty, h.tanggal, h.nonota n from keluardetail l join keluar h on h.nonota=l.nonota",
         "h.tanggal"},
        {"select l.qty, h.tanggal, h.nofaktur from terimadetail l join terima h on h.nofaktur=l.nofaktur",
         "h.tanggal"},
        {"select l.qty, h.tanggal, h.nostoktaking from stoktaking_detail l join stoktaking h "
         "on h.nostoktaking=l.nostoktaking",
         "h.tanggal"},
        {"select l.qty, h.tanggal, h.nomutasistok from mutasistok_detail l join mutasistok h "
         "on h.nomutasistok=l.nomutasistok",
         "h.tanggal"},
        {"select l.qty, h.tanggal, h.nomutasistok from mutasistok_detail l join mutasistok h "
         "on h.nomutasistok=l.nomutasistok",
         "h.tanggal"},
        {"select l.qty, h.tanggal, h.noreturjual from returkeluar_detail l join returkeluar h "
         "on h.noreturjual=l.noreturjual",
         "h.tanggal"},
        {"select l.qty, h.tanggal, h.noreturbeli from returterima_detail l join returterima h "
         "on h.noreturbeli=l.noreturbeli",
         "h.tanggal"},
        {"select l.qty, h.tglpengembalian, h.nopenukaransupplier from penukaran_supplier_bs l "
         "join penukaran_supplier h on h.nopenukaransupplier=l.nopenukaransupplier",
         "h.tglpengembalian"},
        {"select l.qty, h.tglpenukaran, h.nopenukaransupplier from penukaran_supplier_standart l "
         "join penukaran_supplier h on h.nopenukaransupplier=l.nopenukaransupplier",
         "h.tglpenukaran"},
        {"select l.qty, h.tglpengembalian, h.nopenukaranpelanggan from penukaran_pelanggan_bs l "
         "join penukaran_pelanggan h on h.nopenukaranpelanggan=l.nopenukaranpelanggan",
         "h.tglpengembalian"},
        {"select l.qty, h.tglpenukaran, h.nopenukaranpelanggan from penukaran_pelanggan_standart l "
         "join penukaran_pelanggan h on h.nopenukaranpelanggan=l.nopenukaranpelanggan",
         "h.tglpenukaran"}};
    QStringList selects;
    for (const auto& p : parts)
        selects << QString("%1 where l.kodebarang='%2' and %3 between '%4' and '%5'")
                       .arg(p.first, item, p.second, period.from.toString(Qt::ISODate),
                            period.to.toString(Qt::ISODate));
    return selects.join(" union all ");
}

// The shop's database: a fresh one filled here, or the one an earlier run kept (BENCH_DB).
QString OpenShop()
{
    QString database = qEnvironmentVariable("BENCH_DB");
    if (database.isEmpty()) {
        QElapsedTimer fill;
        fill.start();
        database = testdb::Install("bench_stockreport");
        FillShop();
        FillMovements();
        std::printf(
            "%d items, %d warehouses, %lld card rows, one item with %d movements (filled in %.1f s)\n", Items,
            Warehouses, CardRows, Movements, Milliseconds(fill) / 1000);
    } else {
        new TKwDB;
        KwDB->SetHost(TestServer::host());
        KwDB->SetPort(TestServer::port());
        KwDB->SetUser(TestServer::user());
        KwDB->SetPassword(TestServer::password());
        KwDB->SetDatabase(database);
        KwDB->Connect();
    }
    std::printf("times are the median of %d runs\n", Repeats);
    return database;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!TestServer::available()) {
        std::fprintf(stderr, "no server: set TOKORA_TEST_PORT (see the comment at the top of this file)\n");
        return 1;
    }
    const QStringList args = app.arguments();
    const bool pdf = !args.contains("--no-pdf");
    const bool queries = !args.contains("--pdf-only");
    SetAppDirs(QCoreApplication::applicationDirPath() + "/..");
    const QString database = OpenShop();

    const TRegisterPeriod day{ReportDate, ReportDate};
    TKwReportTablePtr rows = StockReport::Open(StockReport::srStokPertanggal, day);
    if (queries) {
        const QString bare = QString("SELECT kodebarang, idgudang, SUM(stok_in - stok_out) FROM kartu_stok "
                                     "WHERE tanggal < '%1' GROUP BY kodebarang, idgudang")
                                 .arg(ReportDate.addDays(1).toString(Qt::ISODate));
        int bareRows = 0;
        const double bareMs = Median([&] { bareRows = ReadAll(bare); });
        const double prepMs = Median([&] { rows = StockReport::Open(StockReport::srStokPertanggal, day); });
        // the first step alone: the card summed for the report's rows, read as a bare client would
        int readRows = 0;
        const double readMs =
            Median([&] { readRows = ReadAll(StockReport::SQL(StockReport::srStokPertanggal, day)); });
        std::printf("stock per date: the report's card sum read bare %.0f ms (%d rows)\n", readMs, readRows);
        // the card summed in one read and the rows completed after it, one step after the other
        const double oneReadMs = Median([&] {
            const auto read = KwReportQuery::open(StockReport::SQL(StockReport::srStokPertanggal, day));
            rows = StockReport::Complete(StockReport::srStokPertanggal, read, day);
        });
        std::printf("stock per date: the card summed in one read, then completed %.0f ms (%d rows)\n",
                    oneReadMs, rows->rowCount());
        std::printf(
            "stock per date: bare aggregate %.0f ms (%d rows), report dataset %.0f ms (%d rows): %.2fx\n",
            bareMs, bareRows, prepMs, rows->rowCount(), prepMs / bareMs);
        std::fflush(stdout);

        const QString item = "B000007";
        const TRegisterPeriod year{QDate(2025, 1, 1), QDate(2025, 12, 31)};
        int unionRows = 0, activityRows = 0;
        const double unionMs = Median([&] { unionRows = ReadAll(BareUnion(item, year)); });
        const double activityMs = Median([&] {
            TKwDataset ds;
            ds.setReadOnly(true);
            ItemActivity::Prepare(ds, item, year);
            ds.open();
            activityRows = ds.recordCount();
        });
        std::printf(
            "item activity: bare union %.0f ms (%d rows), item activity list %.0f ms (%d rows): %.2fx\n",
            unionMs, unionRows, activityMs, activityRows, activityMs / unionMs);
        std::fflush(stdout);
    }
    if (pdf) {
        QTemporaryDir dir;
        TKwReportInput input;
        input.main = rows;
        input.alias = StockReport::Alias();
        QElapsedTimer timer;
        timer.start();
        const double cpu = CpuSeconds();
        TKwReportRenderer renderer(TKwReportTemplate::load(ReportDir + StockReport::TemplateName(0)), input);
        if (qEnvironmentVariableIsSet("BENCH_GEN")) {
            const double c0 = CpuSeconds();
            auto doc = renderer.generate();
            std::printf("  generate only: %.1f s cpu, %d pages\n", CpuSeconds() - c0, doc->pageCount());
            const double c1 = CpuSeconds();
            doc.reset();
            std::printf("  free document: %.1f s cpu\n", CpuSeconds() - c1);
            timer.restart();
        }
        const double c2 = CpuSeconds();
        renderer.toPdf(dir.filePath("stok.pdf"));
        if (qEnvironmentVariableIsSet("BENCH_GEN"))
            std::printf("  toPdf: %.1f s cpu\n", CpuSeconds() - c2);
        std::printf("stock per date PDF: %d rows in %.1f s, %.1f s of processor time (%lld bytes)\n",
                    rows->rowCount(), Milliseconds(timer) / 1000, CpuSeconds() - cpu,
                    QFileInfo(dir.filePath("stok.pdf")).size());
    }
    if (qEnvironmentVariableIsSet("BENCH_KEEP") || qEnvironmentVariableIsSet("BENCH_DB")) {
        std::printf("database kept: BENCH_DB=%s\n", qPrintable(database));
        return 0;
    }
    testdb::Remove(database);
    return 0;
}
