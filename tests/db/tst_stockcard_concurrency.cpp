// Several workstations at once: document numbers never repeat, and documents booking the
// same items wait for each other instead of failing, whatever the order of their lines.

#include "TestServer.h"
#include "db/ItemLock.h"
#include "tst_stockcard_database.h"

#include <QSet>
#include <QtTest>
#include <functional>
#include <thread>

namespace {

const QStringList Items{"A", "B", "C", "D"};

// A workstation of its own: one connection, used only by the thread that runs it.
class Workstation
{
public:
    using Work = std::function<void(Workstation&)>;

    Workstation(const QString& name, const QString& database) : m_name(name), m_database(database) {}

    // Runs work on a connection of its own (in the calling thread).
    void Run(const Work& work)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QMYSQL", m_name);
            db.setHostName(TestServer::host());
            db.setPort(TestServer::port());
            db.setUserName(TestServer::user());
            db.setPassword(TestServer::password());
            db.setDatabaseName(m_database);
            if (db.open()) {
                m_db = &db;
                Exec("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED");
                work(*this);
                m_db = nullptr;
            } else {
                m_errors << db.lastError().text();
            }
        }
        QSqlDatabase::removeDatabase(m_name);
    }

    // One statement (its results drained); false and the error noted when it fails.
    bool Exec(const QString& sql)
    {
        QSqlQuery q(*m_db);
        if (!q.exec(sql)) {
            m_errors << sql.left(80) + ": " + q.lastError().text();
            return false;
        }
        while (q.nextResult()) {
        }
        return true;
    }

    QString Value(const QString& sql)
    {
        QSqlQuery q(*m_db);
        if (!q.exec(sql) || !q.next()) {
            m_errors << sql.left(80) + ": " + q.lastError().text();
            return QString();
        }
        return q.value(0).toString();
    }

    // One save: every statement in one transaction, rolled back at the first error.
    void Save(const QStringList& statements)
    {
        Exec("START TRANSACTION");
        for (const QString& sql : statements)
            if (!Exec(sql)) {
                Exec("ROLLBACK");
                return;
            }
        Exec("COMMIT");
    }

    QStringList Errors() const { return m_errors; }
    QStringList Drawn; // numbers drawn by this workstation

private:
    QString m_name;
    QString m_database;
    QSqlDatabase* m_db = nullptr;
    QStringList m_errors;
};

// Runs one work per workstation, all at once; returns every error met.
QString RunAtOnce(const QString& database, QList<Workstation>& stations,
                  const QList<Workstation::Work>& works)
{
    std::vector<std::thread> threads;
    for (int i = 0; i < works.size(); ++i)
        stations << Workstation(QString("workstation-%1").arg(i + 1), database);
    for (int i = 0; i < works.size(); ++i)
        threads.emplace_back([&stations, &works, i] { stations[i].Run(works[i]); });
    for (std::thread& thread : threads)
        thread.join();
    QStringList errors;
    for (const Workstation& station : stations)
        errors << station.Errors();
    return errors.join("\n");
}

// The items in an order of the workstation's own: forwards, backwards, or rotated.
QStringList LineOrder(int station, int document)
{
    QStringList order;
    for (int n = 0; n < Items.size(); ++n)
        order << Items.at((n + document) % Items.size());
    if (station % 2 == 1)
        std::reverse(order.begin(), order.end());
    return order;
}

// A goods receipt of every item (10 of each) under a number of the workstation's own, saved
// as the document store saves it: the items locked, header, lines, then the stock card, told
// that the items are locked already.
QStringList ReceiptStatements(int station, int document)
{
    const QString number = QString("W%1-%2").arg(station).arg(document, 4, 10, QChar('0'));
    QStringList lines;
    int nourut = 0;
    for (const QString& item : LineOrder(station, document))
        lines << QString("('%1', %2, '%3', 10, 1, 100, 150)").arg(number).arg(++nourut).arg(item);
    return {ItemLock::LockSQL(LineOrder(station, document)),
            QString("INSERT INTO terima (nofaktur, tanggal, idsupplier, idgudang, iduser) "
                    "VALUES ('%1', CURDATE(), 1, 1, 1)")
                .arg(number),
            "INSERT INTO terimadetail (nofaktur, nourut, kodebarang, qty, idsatuan, hargabeli, hargajual) "
            "VALUES " +
                lines.join(", "),
            QString("SET @kw_barang_terkunci = '%1'").arg(number),
            QString("CALL sp_kartu_stok_terima('%1')").arg(number)};
}

// A goods-out document of every item (1 of each) drawing its number from sp_kode.
QStringList GoodsOutStatements(int station, int document)
{
    QStringList lines;
    int nourut = 0;
    for (const QString& item : LineOrder(station, document))
        lines << QString("(@k, %1, '%2', 1, 1, 100)").arg(++nourut).arg(item);
    return {
        ItemLock::LockSQL(LineOrder(station, document)),
        "CALL sp_kode('BarangKeluar', @k)",
        "INSERT INTO keluar (nonota, tanggal, idgudang, iduser, subtotal) VALUES (@k, CURDATE(), 1, 1, 400)",
        "INSERT INTO keluardetail (nonota, nourut, kodebarang, qty, idsatuan, hargajual) VALUES " +
            lines.join(", "),
        "SET @kw_barang_terkunci = @k",
        "CALL sp_kartu_stok_keluar(@k)"};
}

// A stock adjustment of every item (+5 each) under a number of the workstation's own, written
// beforehand (without its card rows) so that the workstation only posts it.
QString AdjustmentNumber(int station, int document)
{
    return QString("W%1-%2").arg(station).arg(document, 4, 10, QChar('0'));
}
void WriteAdjustment(int station, int document)
{
    const QString number = AdjustmentNumber(station, document);
    QStringList lines;
    int nourut = 0;
    for (const QString& item : LineOrder(station, document))
        lines << QString("('%1', %2, '%3', 1, 5, 1, 100)").arg(number).arg(++nourut).arg(item);
    testdb::Exec(QString("INSERT INTO stoktaking (nostoktaking, tanggal, iduser) VALUES ('%1', CURDATE(), 1)")
                     .arg(number));
    testdb::Exec("INSERT INTO stoktaking_detail (nostoktaking, nourut, kodebarang, idgudang, qty, idsatuan, "
                 "harga) VALUES " +
                 lines.join(", "));
}

// What workstation s does with its document d: saves receipts on the first two, goods out on
// the third, and posts stock adjustments on the fourth without locking the items first (the
// procedure locks them).
QStringList DocumentStatements(int station, int document)
{
    switch (station) {
    case 0:
    case 1:
        return ReceiptStatements(station, document);
    case 2:
        return GoodsOutStatements(station, document);
    default:
        return {QString("UPDATE stoktaking SET posting = 1 WHERE nostoktaking = '%1'")
                    .arg(AdjustmentNumber(station, document)),
                QString("CALL sp_kartu_stok_taking('%1')").arg(AdjustmentNumber(station, document))};
    }
}

// Every item's card in warehouse 1: "rows|first nourut|last nourut|balance".
QStringList Cards()
{
    QStringList cards;
    for (const QString& item : Items)
        cards << testdb::Value("SELECT CONCAT_WS('|', COUNT(*), MIN(nourut), MAX(nourut), "
                               "SUM(stok_in - stok_out)) FROM kartu_stok WHERE kodebarang = '" +
                               item + "' AND idgudang = 1");
    return cards;
}

} // namespace

class TestStockCardConcurrency : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void numbersNeverRepeat();
    void documentsOfTheSameItemsInOppositeOrders();
    void itemsLockedUnlessTheCallerNamesTheDocument_data();
    void itemsLockedUnlessTheCallerNamesTheDocument();

private:
    QString m_database;
};

void TestStockCardConcurrency::initTestCase()
{
    TOKORA_REQUIRE_SERVER();
    m_database = testdb::Install("stockcard_concurrency");
    testdb::Exec("INSERT INTO satuan (idsatuan, kode, satuan) VALUES (1, 'PCS', 'Pieces')");
    testdb::Exec("INSERT INTO gudang (idgudang, asalgudang) VALUES (1, 'Utama')");
    testdb::Exec("INSERT INTO supplier (idsupplier, nama) VALUES (1, 'Pemasok')");
    for (const QString& item : Items)
        testdb::Exec("INSERT INTO barang (kodebarang, nama, grup, idsatuan) VALUES ('" + item +
                     "', 'x', 'Stok', 1)");
}

void TestStockCardConcurrency::cleanupTestCase()
{
    if (!m_database.isEmpty())
        testdb::Remove(m_database);
}

void TestStockCardConcurrency::init()
{
    for (const char* table : {"kartu_stok", "barang_stok", "barang_harga", "terimadetail", "terima",
                              "keluardetail", "keluar", "stoktaking_detail", "stoktaking", "tempnomor"})
        testdb::Exec(QString("DELETE FROM %1").arg(table));
    testdb::Exec(
        "INSERT INTO tempnomor (idnomor, tabel, noakhir, prefix) VALUES (1, 'BarangKeluar', 0, 'BK'), "
        "(2, 'Terima', 0, 'RI')");
}

// Four workstations draw numbers of one kind, each now outside a transaction (every
// statement commits by itself) and now inside one: no number is handed out twice.
void TestStockCardConcurrency::numbersNeverRepeat()
{
    const int draws = 120;
    QList<Workstation> stations;
    QList<Workstation::Work> works;
    for (int s = 0; s < 4; ++s)
        works << [draws, s](Workstation& w) {
            for (int i = 0; i < draws; ++i) {
                const bool inTransaction = (i + s) % 2 == 1;
                if (inTransaction)
                    w.Exec("START TRANSACTION");
                w.Exec("CALL sp_kode('Terima', @k)");
                w.Drawn << w.Value("SELECT @k");
                if (inTransaction)
                    w.Exec("COMMIT");
            }
        };

    QCOMPARE(RunAtOnce(m_database, stations, works), QString());

    QSet<QString> distinct;
    for (const Workstation& station : stations)
        for (const QString& number : station.Drawn)
            distinct.insert(number);
    QCOMPARE(distinct.size(), 4 * draws);
    QVERIFY(distinct.contains("RI0000001"));
    QVERIFY(distinct.contains(QString("RI%1").arg(4 * draws, 7, 10, QChar('0'))));
    QCOMPARE(testdb::Value("SELECT noakhir FROM tempnomor WHERE tabel = 'Terima'"),
             QString::number(4 * draws));
}

// Two workstations save receipts under numbers of their own (nothing queues them) while a
// third saves goods out and a fourth posts stock adjustments; each document's lines run in
// an order of its own. None may fail, and every item's card counts each movement once,
// numbered without a gap.
void TestStockCardConcurrency::documentsOfTheSameItemsInOppositeOrders()
{
    const int documents = 15;
    for (int d = 0; d < documents; ++d)
        WriteAdjustment(3, d);
    QList<Workstation> stations;
    QList<Workstation::Work> works;
    for (int s = 0; s < 4; ++s)
        works << [documents, s](Workstation& w) {
            for (int d = 0; d < documents; ++d)
                w.Save(DocumentStatements(s, d));
        };

    QCOMPARE(RunAtOnce(m_database, stations, works), QString());

    const int rows = 4 * documents;
    const int balance = documents * (10 + 10 - 1 + 5);
    QStringList expected;
    for (int i = 0; i < Items.size(); ++i)
        expected << QString("%1|1|%1|%2.0000").arg(rows).arg(balance);
    QCOMPARE(Cards(), expected);
    QCOMPARE(testdb::Value("SELECT COUNT(DISTINCT nonota) FROM keluar"), QString::number(documents));
}

void TestStockCardConcurrency::itemsLockedUnlessTheCallerNamesTheDocument_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<bool>("locks");
    QTest::newRow("no mark") << QStringList() << true;
    QTest::newRow("another document named") << QStringList{"SET @kw_barang_terkunci = 'BK2'"} << true;
    QTest::newRow("mark taken by an earlier call")
        << QStringList{"SET @kw_barang_terkunci = 'BK1'", "CALL sp_kartu_stok_keluar('BK2')"} << true;
    QTest::newRow("the document named") << QStringList{"SET @kw_barang_terkunci = 'BK1'"} << false;
}

// The goods out BK1 (of item A) is booked and left uncommitted; another workstation then asks
// for a shared lock on A without waiting. The procedure holds A exclusively (the other is
// refused) unless its caller named BK1 just before the call, saying it locked the items itself:
// then only the shared locks of the rows written are held.
void TestStockCardConcurrency::itemsLockedUnlessTheCallerNamesTheDocument()
{
    QFETCH(QStringList, before);
    QFETCH(bool, locks);
    testdb::Exec(
        "INSERT INTO keluar (nonota, tanggal, idgudang, iduser, subtotal) VALUES ('BK1', CURDATE(), 1, "
        "1, 0), ('BK2', CURDATE(), 1, 1, 0)");
    testdb::Exec("INSERT INTO keluardetail (nonota, nourut, kodebarang, qty, idsatuan, hargajual) VALUES "
                 "('BK1', 1, 'A', 1, 1, 0), ('BK2', 1, 'B', 1, 1, 0)");
    QStringList refused;
    Workstation booker("booker", m_database);
    booker.Run([&](Workstation& b) {
        b.Exec("START TRANSACTION");
        for (const QString& sql : before)
            b.Exec(sql);
        b.Exec("CALL sp_kartu_stok_keluar('BK1')");
        Workstation other("other", m_database);
        other.Run([](Workstation& o) {
            o.Exec("START TRANSACTION");
            o.Exec("SELECT kodebarang FROM barang WHERE kodebarang = 'A' LOCK IN SHARE MODE NOWAIT");
            o.Exec("ROLLBACK");
        });
        refused = other.Errors();
        b.Exec("ROLLBACK");
    });
    QCOMPARE(booker.Errors(), QStringList());
    QCOMPARE(refused.size(), locks ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestStockCardConcurrency)
#include "tst_stockcard_concurrency.moc"
