// Times the dataset and a list window over 100,000 rows against the bare query on the same
// server: opening, the search (the rows found among those read are shown at once; the list is
// re-read in the background), sorting and filtering. Run with the variables of scripts/test.sh
// (TOKORA_TEST_HOST/PORT/USER/PASSWORD), for example: scripts/testdb.sh start DIR, then
// build/bench/bench_dataset.
#include "TestServer.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "db/KwDatasetReader.h"
#include "framework/ui/TfrmData.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
const int Rows = 100000;
const int Rounds = 5;

double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

// The longest time the window thread did not get to its event loop, measured by a 5 ms ticker.
struct StallMeter
{
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticker;
    StallMeter()
    {
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [this] { note(); });
        clock.start();
        ticker.start();
    }
    void note()
    {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    }
};

// Runs the event loop until the window's list has its rows (a background read ended).
void waitForRows(TfrmData& w)
{
    while (w.qryDaftar->isReading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Starts a step from the event loop, as a key or a menu does, and waits for the rows; the
// longest stall of the window thread meanwhile goes to `stall`.
double timedInLoop(TfrmData& w, const std::function<void()>& step, double& stall)
{
    QElapsedTimer t;
    t.start();
    StallMeter meter;
    QTimer::singleShot(0, [&] {
        meter.note();
        step();
        meter.note();
    });
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    waitForRows(w);
    const double ms = t.nsecsElapsed() / 1e6;
    meter.note();
    stall = double(meter.longest);
    return ms;
}

double bareQuery(const QString& sql)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q(QSqlDatabase::database("kwdb"));
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.exec(sql);
    const int n = q.record().count();
    qint64 sink = 0;
    while (q.next())
        for (int i = 0; i < n; ++i)
            sink += q.value(i).isNull() ? 0 : 1;
    Q_UNUSED(sink);
    return t.nsecsElapsed() / 1e6;
}

template <class F> double timed(F f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

class TfrmBench : public TfrmData
{
public:
    explicit TfrmBench(const QString& sql) { qryDaftar->setSQL(sql); }
};

void print(const char* what, double ms, double bare)
{
    std::printf("%-40s %9.1f ms   (%.2f x bare query)\n", what, ms, ms / bare);
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without TZ the C library looks at /etc/localtime for every date-time the driver reads;
    // "TOKORA_BENCH_TZ=0" measures that case.
    if (qgetenv("TOKORA_BENCH_TZ") != "0" && qgetenv("TZ").isEmpty())
        qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    if (!TestServer::available()) {
        std::fprintf(stderr, "TOKORA_TEST_PORT is not set: start a server with scripts/testdb.sh\n");
        return 1;
    }
    const QString dbName = TestServer::createDatabase("benchds");
    {
        TKwDB kwdb;
        kwdb.SetHost(TestServer::host());
        kwdb.SetPort(TestServer::port());
        kwdb.SetUser(TestServer::user());
        kwdb.SetPassword(TestServer::password());
        kwdb.SetDatabase(dbName);
        kwdb.Connect();
        ExecSQL(
            "CREATE TABLE barang (kodebarang VARCHAR(20) PRIMARY KEY, nama VARCHAR(100), merk VARCHAR(50),"
            " hargajual DECIMAL(19,4), stok INT, tgledit DATETIME, tutup TINYINT)");
        ExecSQL(
            QString("INSERT INTO barang SELECT CONCAT('BRG', LPAD(seq, 6, '0')), CONCAT('Barang nomor ', seq,"
                    " ' ', MD5(seq)), ELT(1 + seq MOD 5, 'Merk A', 'Merk B', 'Merk C', 'Merk D', 'Merk E'),"
                    " (seq MOD 9973) * 125.5, seq MOD 300, '2026-01-01' + INTERVAL seq MINUTE, seq MOD 2"
                    " FROM seq_1_to_%1")
                .arg(Rows));
        const QString sql = "select * from barang";
        KwDatasetReader::SetEnabled(true);

        // Rounds interleave the bare query and each step so that a busy machine slows all
        // of them alike; the medians are compared.
        QVector<double> bare, open, openTexts, refresh, windowOpen, searchShown, searchDone, syncSearch;
        QVector<double> openStall, searchStall;
        int found = 0;
        for (int round = 0; round < Rounds; ++round) {
            bare << bareQuery(sql);
            {
                TKwDataset ds;
                ds.setSQL(sql);
                open << timed([&] { ds.open(); });
            }
            TKwDataset ds;
            ds.setKeepSearchTexts(true);
            ds.setSQL(sql);
            openTexts << timed([&] { ds.open(); });
            refresh << timed([&] { RefreshData(&ds, 0); });

            TfrmBench w(sql);
            w.resize(1000, 700);
            w.show();
            double stall = 0;
            windowOpen << timedInLoop(
                w, [&] { w.MenuWindowCreated(); }, stall);
            openStall << stall;
            w.edtKeyword->setText("nomor 4242");
            double shown = 0;
            searchDone << timedInLoop(
                w, [&] { shown = timed([&] { w.RunSearch(); }); }, stall);
            searchStall << stall;
            searchShown << shown;
            found = w.qryDaftar->recordCount();
            w.edtKeyword->clear();
            w.RunSearch();
            waitForRows(w);
            w.SetBackgroundReading(false);
            w.edtKeyword->setText("nomor 4242");
            syncSearch << timed([&] { w.RunSearch(); });
        }
        // The search texts alone, built on one thread from rows already read.
        QVector<double> textsAlone;
        {
            const TKwRowSet rows = ReadRowSet(QSqlDatabase::database("kwdb"), sql, false);
            for (int round = 0; round < Rounds; ++round) {
                TKwSearchTexts texts;
                const TKwSearchTextWriter writer(rows.columns);
                textsAlone << timed([&] {
                    for (int r = 0; r < rows.rows; ++r)
                        texts.append(writer, rows.cells.data() + size_t(r) * rows.columns.size());
                });
            }
        }
        const double b = median(bare);
        std::printf("Rows: %d, rounds: %d (medians)\n", Rows, Rounds);
        print("bare query (read every value)", b, b);
        print("dataset open", median(open), b);
        print("search texts alone, one thread", median(textsAlone), b);
        print("dataset open with search texts", median(openTexts), b);
        print("dataset refresh keeping the row", median(refresh), b);
        print("list window open (rows in)", median(windowOpen), b);
        print("list window search: rows found shown", median(searchShown), b);
        print("list window search: re-read done", median(searchDone), b);
        print("list window search, read synchronously", median(syncSearch), b);
        std::printf("longest stall of the window thread: open %.0f ms, search %.0f ms\n", median(openStall),
                    median(searchStall));
        std::printf("   rows found: %d\n", found);

        TKwDataset ds;
        ds.setSQL(sql);
        ds.open();
        SetFieldFormats(&ds);
        print("sort by nama (text)", timed([&] { SortData(&ds, "nama"); }), b);
        print("sort by hargajual (decimal)", timed([&] { SortData(&ds, "hargajual"); }), b);
        print("sort toggle descending", timed([&] { SortData(&ds, "hargajual"); }), b);
        print("filter expression", timed([&] { ds.setFilterExpression("merk = 'Merk C' and stok > 100"); }),
              b);
        std::printf("   rows passing: %d\n", ds.recordCount());
    }
    KwDatasetReader::Shutdown();
    TestServer::dropDatabase(dbName);
    return 0;
}
