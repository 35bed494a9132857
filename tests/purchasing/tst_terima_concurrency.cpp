// Two workstations receiving the same items at the same moment: two processes, each with its
// own connection, save receipts through the document logic. Both succeed, every number is
// drawn once, and the stock is exactly what was received.

#include "DocumentFixture.h"
#include "TestServer.h"
#include "access/TUser.h"
#include "db/KwDBModule.h"
#include "framework/DocumentFile.h"
#include "framework/DocumentStore.h"
#include "purchasing/TerimaDocument.h"

#include <QJsonDocument>
#include <QProcess>
#include <QtTest>

namespace {

// Each worker saves this many receipts, so the two workers save 24 in all.
const int ReceiptsPerWorker = 12;
const QStringList Items{"K1", "K2", "K3", "K4", "K5"};

// One workstation: saves its receipts of every item, each in an order of its own, and prints
// the failures and the retries on standard output.
int RunWorker(const QString& database, int worker)
{
    TKwDB db;
    db.Reconnect(TestServer::host(), TestServer::user(), TestServer::port(), database,
                 TestServer::password());
    // Sets the user id that the save records for this process.
    TUser.IdUser = 1;
    int failures = 0;
    for (int i = 0; i < ReceiptsPerWorker; ++i) {
        QStringList lines;
        // Every receipt has each of the five items once, so no line key repeats. The start of the
        // list is rotated by i + worker, so the two workers lock the same items in different
        // orders.
        for (int n = 0; n < Items.size(); ++n)
            lines << QString(R"({"kodebarang": "%1", "qty": 1, "hargabeli": 100})")
                         .arg(Items[(n + i + worker) % Items.size()]);
        try {
            TTerimaDocument doc;
            DocumentFile::Read(doc,
                               QJsonDocument::fromJson(QString(R"({"tanggal": "2026-03-02", "idsupplier": 1,
                "idtermin": 1, "idkaryawan": 1, "idgudang": 1, "terimadetail": [%1]})")
                                                           .arg(lines.join(","))
                                                           .toUtf8())
                                   .object());
            doc.Save();
        } catch (const std::exception& e) {
            ++failures;
            fprintf(stderr, "%s\n", e.what());
        }
    }
    // Prints the failure count and the store's retry count. The parent logs these whatever the
    // outcome.
    printf("%d %d\n", failures, DocumentStore::RetryCount());
    return failures == 0 ? 0 : 1;
}

} // namespace

class TestTerimaConcurrency : public QObject
{
    Q_OBJECT
    std::unique_ptr<DocumentFixture> m_fx;

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_fx = std::make_unique<DocumentFixture>("terimaconc");
        const int pcs = m_fx->unit("PCS");
        for (const QString& item : Items)
            m_fx->item(item, "Barang " + item, pcs, "500");
        m_fx->supplier("PT Maju");
        m_fx->warehouse("Utama");
        m_fx->employee("Budi");
    }
    void cleanupTestCase() { m_fx.reset(); }

    void twoWorkstationsBothSucceed()
    {
        QProcess a, b;
        for (QProcess* p : {&a, &b}) {
            p->setProcessChannelMode(QProcess::SeparateChannels);
            // Starts this same executable in worker mode, with the fixture's database and worker
            // number 0 or 1.
            p->start(QCoreApplication::applicationFilePath(),
                     {"--worker", m_fx->database(), QString::number(p == &a ? 0 : 1)});
        }
        for (QProcess* p : {&a, &b}) {
            // Each worker has up to 180000 ms (three minutes) to finish.
            QVERIFY(p->waitForFinished(180000));
            const QString out = QString::fromUtf8(p->readAllStandardOutput()).trimmed();
            QVERIFY2(p->exitCode() == 0,
                     qPrintable(out + " " + QString::fromUtf8(p->readAllStandardError())));
            qInfo() << "failures and retries:" << out;
        }
        const int receipts = 2 * ReceiptsPerWorker;
        QCOMPARE(KwDB->GetInt("SELECT COUNT(DISTINCT nofaktur) FROM terima"), receipts);
        QCOMPARE(KwDB->GetInt("SELECT COUNT(DISTINCT nonota) FROM terima"), receipts);
        // Each free receipt writes its own automatic order, fully received, so there are 24 such
        // orders.
        QCOMPARE(KwDB->GetInt("SELECT COUNT(DISTINCT noorder) FROM orderbeli WHERE diterimapenuh=1"),
                 receipts);
        for (const QString& item : Items) {
            // Each receipt has qty 1 of every item, so each item's stock in warehouse 1 is 24.
            QCOMPARE(m_fx->stock(item, 1), Decimal(receipts));
            // The card of each item is numbered without a gap or a repeat.
            QCOMPARE(
                KwDB->GetInt("SELECT COUNT(DISTINCT nourut) FROM kartu_stok WHERE kodebarang='" + item + "'"),
                receipts);
        }
    }
};

int main(int argc, char* argv[])
{
    // With "--worker", a database and a number, the process runs one worker and exits. Otherwise
    // it runs the test, which starts those workers.
    if (argc >= 4 && QString(argv[1]) == "--worker") {
        QCoreApplication app(argc, argv);
        return RunWorker(QString::fromLocal8Bit(argv[2]), QString(argv[3]).toInt());
    }
    QCoreApplication app(argc, argv);
    TestTerimaConcurrency test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_terima_concurrency.moc"
