// Times the dataset and a list window over 100,000 rows against the bare query on the same
// server. Run with the variables of scripts/test.sh (TOKORA_TEST_HOST/PORT/USER/PASSWORD),
// for example: scripts/testdb.sh start DIR, then build/bench/bench_dataset.
#include "TestServer.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "framework/ui/TfrmData.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

namespace {
const int Rows = 100000;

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

        std::printf("Rows: %d\n", Rows);
        const double bare = bareQuery(sql);
        print("bare query (read every value)", bare, bare);

        TKwDataset ds;
        ds.setSQL(sql);
        print("dataset open", timed([&] { ds.open(); }), bare);
        SetFieldFormats(&ds);
        print("dataset refresh keeping the row", timed([&] { RefreshData(&ds, 0); }), bare);
        print("sort by nama (text)", timed([&] { SortData(&ds, "nama"); }), bare);
        print("sort by hargajual (decimal)", timed([&] { SortData(&ds, "hargajual"); }), bare);
        print("sort toggle descending", timed([&] { SortData(&ds, "hargajual"); }), bare);
        print("filter expression", timed([&] { ds.setFilterExpression("merk = 'Merk C' and stok > 100"); }),
              bare);
        std::printf("   rows passing: %d\n", ds.recordCount());
        ds.setFilterExpression("");

        TfrmBench w(sql);
        w.resize(1000, 700);
        w.show();
        print("list window open (first row)", timed([&] { w.MenuWindowCreated(); }), bare);
        w.edtKeyword->setText("nomor 4242");
        print("list window search (re-read + test)", timed([&] { w.RunSearch(); }), bare);
        std::printf("   rows found: %d\n", w.qryDaftar->recordCount());
        w.edtKeyword->clear();
        print("list window search cleared", timed([&] { w.RunSearch(); }), bare);
    }
    TestServer::dropDatabase(dbName);
    return 0;
}
