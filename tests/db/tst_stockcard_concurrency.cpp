// Two workstations booking the same items at once: both wait for each other instead of
// failing, and the card stays numbered without gaps.

#include "TestServer.h"
#include "tst_stockcard_database.h"

#include <QtTest>
#include <atomic>
#include <thread>

namespace {

const int DocumentsPerWorker = 15;
const QStringList Items{"A", "B", "C", "D"};

// A workstation of its own: one connection used only by the thread that made it.
class Workstation
{
public:
    Workstation(const QString& name, const QString& database) : m_name(name), m_database(database) {}

    // Posts each document (stock adjustments, then goods out drawing their numbers);
    // returns the errors met.
    QStringList Run(const QStringList& adjustments, int goodsOut)
    {
        QStringList errors;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QMYSQL", m_name);
            db.setHostName(TestServer::host());
            db.setPort(TestServer::port());
            db.setUserName(TestServer::user());
            db.setPassword(TestServer::password());
            db.setDatabaseName(m_database);
            if (!db.open())
                return {db.lastError().text()};
            QSqlQuery q(db);
            q.exec("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED");
            for (const QString& number : adjustments)
                Save(db, {"CALL sp_kartu_stok_taking('" + number + "')"}, errors);
            for (int i = 0; i < goodsOut; ++i)
                Save(db, GoodsOutStatements(i), errors);
            m_numbers = Numbers(db);
        }
        QSqlDatabase::removeDatabase(m_name);
        return errors;
    }

private:
    // One save: every statement in one transaction.
    void Save(QSqlDatabase& db, const QStringList& statements, QStringList& errors)
    {
        QSqlQuery q(db);
        q.exec("START TRANSACTION");
        for (const QString& sql : statements) {
            if (!q.exec(sql)) {
                errors << sql + ": " + q.lastError().text();
                q.exec("ROLLBACK");
                return;
            }
            while (q.nextResult()) {
            }
        }
        q.exec("COMMIT");
    }

    // A goods-out document of every item, its lines in an order of its own.
    QStringList GoodsOutStatements(int i)
    {
        QStringList lines;
        for (int n = 0; n < Items.size(); ++n) {
            const QString item = Items.at((n + i) % Items.size());
            lines << QString("('%1', %2, '%3', 1, 1, 100)").arg("@k").arg(n + 1).arg(item);
        }
        return {"CALL sp_kode('BarangKeluar', @k)",
                "INSERT INTO keluar (nonota, tanggal, idgudang, iduser, subtotal) VALUES (@k, CURDATE(), 1, "
                "1, 400)",
                "INSERT INTO keluardetail (nonota, nourut, kodebarang, qty, idsatuan, hargajual) VALUES " +
                    lines.join(", ").replace("'@k'", "@k"),
                "CALL sp_kartu_stok_keluar(@k)"};
    }

    QStringList Numbers(QSqlDatabase& db)
    {
        QSqlQuery q(db);
        q.exec("SELECT nonota FROM keluar");
        QStringList numbers;
        while (q.next())
            numbers << q.value(0).toString();
        return numbers;
    }

    QString m_name;
    QString m_database;
    QStringList m_numbers;
};

} // namespace

class TestStockCardConcurrency : public QObject
{
    Q_OBJECT

private slots:
    void twoWorkstationsBookTheSameItems();
};

void TestStockCardConcurrency::twoWorkstationsBookTheSameItems()
{
    TOKORA_REQUIRE_SERVER();
    const QString database = testdb::Install("stockcard_concurrency");
    testdb::Exec("INSERT INTO satuan (idsatuan, kode, satuan) VALUES (1, 'PCS', 'Pieces')");
    testdb::Exec("INSERT INTO gudang (idgudang, asalgudang) VALUES (1, 'Utama')");
    for (const QString& item : Items)
        testdb::Exec("INSERT INTO barang (kodebarang, nama, grup, idsatuan) VALUES ('" + item +
                     "', 'x', 'Stok', 1)");
    testdb::Exec(
        "INSERT INTO tempnomor (idnomor, tabel, noakhir, prefix) VALUES (1, 'BarangKeluar', 0, 'BK')");

    // stock adjustments of +10 for every item, posted from two registers at once
    QStringList adjustments[2];
    for (int i = 0; i < 2 * DocumentsPerWorker; ++i) {
        const QString number = QString("PY%1").arg(i + 1, 7, 10, QChar('0'));
        adjustments[i % 2] << number;
        testdb::Exec("INSERT INTO stoktaking (nostoktaking, tanggal, iduser) VALUES ('" + number +
                     "', CURDATE(), 1)");
        for (int n = 0; n < Items.size(); ++n)
            testdb::Exec(
                QString("INSERT INTO stoktaking_detail (nostoktaking, nourut, kodebarang, idgudang, qty, "
                        "idsatuan, harga) VALUES ('%1', %2, '%3', 1, 10, 1, 100)")
                    .arg(number)
                    .arg(n + 1)
                    .arg(Items.at((n + i) % Items.size())));
    }

    Workstation first("workstation-1", database);
    Workstation second("workstation-2", database);
    QStringList errors[2];
    std::thread one([&] { errors[0] = first.Run(adjustments[0], DocumentsPerWorker); });
    std::thread two([&] { errors[1] = second.Run(adjustments[1], DocumentsPerWorker); });
    one.join();
    two.join();

    QCOMPARE(errors[0].join("\n"), QString());
    QCOMPARE(errors[1].join("\n"), QString());
    QCOMPARE(testdb::Value("SELECT COUNT(DISTINCT nonota) FROM keluar"),
             QString::number(2 * DocumentsPerWorker));
    const int rowsPerItem = 4 * DocumentsPerWorker;
    for (const QString& item : Items) {
        // numbered 1..n without a gap or a duplicate, and every movement counted once
        QCOMPARE(testdb::Value(
                     "SELECT CONCAT_WS('|', COUNT(*), MIN(nourut), MAX(nourut), SUM(stok_in - stok_out)) "
                     "FROM kartu_stok WHERE kodebarang = '" +
                     item + "' AND idgudang = 1"),
                 QString("%1|1|%1|%2.0000").arg(rowsPerItem).arg(2 * DocumentsPerWorker * (10 - 1)));
    }
    testdb::Remove(database);
}

QTEST_GUILESS_MAIN(TestStockCardConcurrency)
#include "tst_stockcard_concurrency.moc"
