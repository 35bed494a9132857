/*
 * Creates a scratch database, then fills a table with text that has quotes, a backslash and
 * non-ASCII characters, and adds a stored procedure. The tests then check the backup file name,
 * compressed and plain dumps, restores into the same database and into another one, refusal of
 * other extensions, empty dumps and a failing dump tool. TEMP is pointed at a folder whose name
 * has spaces, and the tests check which intermediate dump is left there. The slots share one
 * database and run in declared order, so later slots expect the two rows that earlier restores
 * brought back.
 */
#include "TestServer.h"
#include "db/KwBackup.h"
#include "db/KwDBModule.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Backup and restore through the command-line tools against the test server.
class TestKwDBBackup : public QObject
{
    Q_OBJECT
    QString m_dbName;
    TKwDB* m_db = nullptr;
    QTemporaryDir m_dir;
    QString m_temp;
    // Quotes, a backslash and characters beyond ASCII must survive dump and restore unchanged.
    const QString m_text = QString::fromUtf8("O'Brien \\ \"ü\" 😀");

    // Wraps Backup with the test server's host, port, user and database; the password can be
    // overridden so a test can make the dump tool fail.
    bool backup(const QString& file, bool compress, const QString& password = TestServer::password())
    {
        return Backup(file, "localhost", compress, TestServer::port(), m_dbName, password,
                      TestServer::user());
    }
    bool restore(const QString& file, const QString& database)
    {
        return Restore(file, "localhost", TestServer::port(), database, TestServer::password(),
                       TestServer::user());
    }
    // Intermediate dump inside the folder set as TEMP; tests check whether it exists to see what
    // backup and restore leave behind.
    QString dumpInTemp() const { return m_temp + "/backupdatabase.sql"; }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        QVERIFY(m_dir.isValid());
        m_temp = m_dir.path() + "/t m p"; // a folder name with spaces
        QVERIFY(QDir().mkpath(m_temp));
        // Set before any backup or restore, so the intermediate dump checked by dumpInTemp lands
        // in the folder with spaces.
        qputenv("TEMP", m_temp.toLocal8Bit());
        m_dbName = TestServer::createDatabase("kwbackup");
        m_db = new TKwDB;
        QVERIFY(m_db->Reconnect("localhost", TestServer::user(), TestServer::port(), m_dbName,
                                TestServer::password()));
        ExecSQL(
            "CREATE TABLE barang (id INT PRIMARY KEY, nama VARCHAR(60)) ENGINE=InnoDB CHARACTER SET utf8mb4");
        InsertRow("barang", {"id", "nama"}, true, {"1", m_text});
        InsertRow("barang", {"id", "nama"}, true, {"2", "Pensil"});
        ExecSQL("CREATE PROCEDURE sp_jumlah() BEGIN SELECT count(*) AS n FROM barang; END");
    }
    void cleanupTestCase()
    {
        delete m_db;
        if (!m_dbName.isEmpty()) {
            TestServer::dropDatabase(m_dbName);
            TestServer::dropDatabase(m_dbName + "_salinan");
        }
    }

    void fileName()
    {
        // The expected name joins folder, host, port, database and the date and time to the
        // minute, dropping the seconds: 14:05:31 becomes 1405.
        QCOMPARE(BackupFileName("/cadangan", "localhost", 9393, "kw_tokorav2",
                                QDateTime(QDate(2016, 1, 27), QTime(14, 5, 31))),
                 QString("/cadangan/localhost_9393_kw_tokorav2_20160127_1405.sql"));
    }

    void compressedRoundTrip()
    {
        const QString file = m_dir.path() + "/cadangan.sql";
        // With compression the dump ends up only as the file name plus ".kwb"; neither the plain
        // file nor the copy in TEMP remains.
        QVERIFY(backup(file, true));
        QVERIFY(QFile::exists(file + ".kwb"));
        QVERIFY(!QFile::exists(file));
        QVERIFY(!QFile::exists(dumpInTemp()));

        // Wiping the rows and the procedure proves that the restore brings back both data and
        // routines.
        ExecSQL("delete from barang");
        ExecSQL("drop procedure sp_jumlah");
        QVERIFY(restore(file + ".kwb", m_dbName));
        QVERIFY(!QFile::exists(dumpInTemp()));
        // The program's connection was reopened on the recreated database.
        QCOMPARE(KwDB->GetInt("select count(*) from barang"), 2);
        QCOMPARE(KwDB->GetString("select nama from barang where id=1"), m_text);
        // CallProc returns result sets; the first cell of the first row holds the count from
        // sp_jumlah.
        QCOMPARE(CallProc("sp_jumlah").first().Rows.first().first().toInt(), 2);
    }

    void plainDumpIntoAnotherDatabase()
    {
        const QString file = m_dir.path() + "/polos.SQL";
        QVERIFY(backup(file, false));
        QVERIFY(QFileInfo(file).size() > 0);
        // Restores into a second database, which cleanupTestCase drops; the final count shows the
        // global connection still reads the original database.
        QVERIFY(restore(file, m_dbName + "_salinan"));
        QVERIFY(QFile::exists(dumpInTemp())); // the copy of a plain dump stays
        QCOMPARE(KwDB->GetString("select nama from `" + m_dbName + "_salinan`.barang where id=1"), m_text);
        QCOMPARE(KwDB->GetInt("select count(*) from barang"), 2);
    }

    void otherExtensionDoesNothing()
    {
        const QString file = m_dir.path() + "/catatan.txt";
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("drop table barang;");
        f.close();
        // A .txt file is refused with false, and its drop statement never runs, so both rows
        // remain.
        QVERIFY(!restore(file, m_dbName));
        QCOMPARE(KwDB->GetInt("select count(*) from barang"), 2);
    }

    void emptyDumpLeavesDatabase()
    {
        const QString file = m_dir.path() + "/kosong.sql";
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // An empty dump throws EKwError rather than restoring nothing, and the existing rows are
        // untouched.
        QVERIFY_EXCEPTION_THROWN(restore(file, m_dbName), EKwError);
        QCOMPARE(KwDB->GetInt("select count(*) from barang"), 2);
    }

    void failingToolIsReported()
    {
        const QString file = m_dir.path() + "/gagal.sql";
        try {
            // A wrong password makes the dump tool fail; the error must name mysqldump, and
            // neither a partial dump nor an archive may be left.
            backup(file, true, "salah");
            QFAIL("no error raised");
        } catch (const EKwError& e) {
            QVERIFY2(e.message().contains("mysqldump"), qPrintable(e.message()));
        }
        QVERIFY(!QFile::exists(dumpInTemp()));
        QVERIFY(!QFile::exists(file + ".kwb"));
    }
};

QTEST_GUILESS_MAIN(TestKwDBBackup)
#include "tst_kwdbbackup.moc"
