/*
 * Tests backup and restore of a filled shop database on the shared test server: through the
 * program's Backup and Restore functions, through the admin command run in this process, and
 * through the built tokora-admin binary. initTestCase creates the database once and fills it. Most
 * tests then take table checksums, damage or copy the data, restore, and compare. Restored copies
 * under other names are recorded by copyName and dropped in cleanupTestCase. TEMP points at a
 * folder whose name has spaces, and tempFiles checks it is empty after each operation. Some tests
 * put fake mysqldump scripts first on PATH and put PATH back right after the call.
 */
#include "RestoreFixture.h"
#include "TestDatabase.h"
#include "TestServer.h"
#include "app/AdminCommand.h"
#include "db/DatabaseCreator.h"
#include "db/KwBackup.h"
#include "db/KwDBModule.h"
#include "util/KwFunctions.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace RestoreFixture;

// Backup and restore through the command-line tools against the test server, from the
// program's functions and from tokora-admin, on a database of the program's schema.
class TestKwBackup : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_shop;
    // The name TestDatabase chose for the shop; copies are named from it plus a suffix.
    QString m_dbName;
    QTemporaryDir m_dir;
    QString m_temp;
    // Every database made through copyName, so the copies outlive their test until
    // cleanupTestCase.
    QStringList m_dropAtEnd;

    // The password parameter lets failure tests pass a wrong one while the others use the server's
    // password.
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
    QString path(const QString& name) const { return m_dir.path() + "/" + name; }
    // The name is recorded before it is returned, so a copy is dropped at the end even if the test
    // stops halfway. For example, "_salinan" gives m_dbName + "_salinan".
    QString copyName(const QString& suffix)
    {
        m_dropAtEnd << m_dbName + suffix;
        return m_dbName + suffix;
    }
    // Hidden entries are listed too, so a leftover dot-file in TEMP also makes the list non-empty.
    QStringList tempFiles() const
    {
        return QDir(m_temp).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    }
    static QMap<QString, qlonglong> checksums(const QString& database)
    {
        return TestDatabase::Checksums(database);
    }
    // Returns 1 when sp_kode gave a non-empty code in @k, and 0 otherwise. The tests use it to
    // show the program's procedure is installed and runs.
    static int callKode()
    {
        ExecSQL("CALL sp_kode('Terima', @k)");
        return KwDB->GetString("SELECT @k").isEmpty() ? 0 : 1;
    }

    // The real tokora-admin (progress goes to its stderr).
    Outcome program(const QStringList& arguments)
    {
        // Status -1 with a message makes the status checks fail clearly when the binary has not
        // been built.
        if (!QFile::exists(AdminProgram()))
            return {-1, QString(), "tokora-admin is not built"};
        QProcess process;
        process.start(AdminProgram(), AdminArguments(m_dbName, arguments));
        // The wait is capped at 300000 ms, five minutes.
        process.waitForFinished(300000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        QVERIFY(m_dir.isValid());
        // The spaces check that paths handed to the command-line tools are not split.
        m_temp = m_dir.path() + "/t m p"; // a folder name with spaces
        QVERIFY(QDir().mkpath(m_temp));
        qputenv("TEMP", m_temp.toLocal8Bit());
        qputenv("TOKORA_DB_PASSWORD", TestServer::password().toUtf8());
        m_shop = std::make_unique<TestDatabase>("kwbackup", TestDatabase::ProgramSchema);
        m_dbName = m_shop->name;
        Fill();
    }
    void cleanupTestCase()
    {
        for (const QString& name : m_dropAtEnd)
            TestServer::dropDatabase(name);
        m_shop.reset();
    }

    void fileName()
    {
        // The name is folder/host_port_database_yyyyMMdd_hhmm.sql, with the seconds dropped:
        // 14:05:31 on 27 January 2016 gives 20160127_1405.
        QCOMPARE(BackupFileName("/cadangan", "localhost", 9393, "kw_tokorav2",
                                QDateTime(QDate(2016, 1, 27), QTime(14, 5, 31))),
                 QString("/cadangan/localhost_9393_kw_tokorav2_20160127_1405.sql"));
    }

    void compressedRoundTripKeepsEveryTable()
    {
        const QMap<QString, qlonglong> before = checksums(m_dbName);
        // At least 54 checksum entries, so the round trip covers the whole schema and not only the
        // tables Fill wrote into.
        QVERIFY(before.size() >= 54);
        const QString file = path("cadangan.sql");
        QStringList steps;
        // With compression on, the result is file + ".kwb" and the plain .sql must not stay
        // behind. The callback records each progress step.
        QVERIFY(Backup(file, "localhost", true, TestServer::port(), m_dbName, TestServer::password(),
                       TestServer::user(), [&steps](const QString& step, int) { steps << step; }));
        QVERIFY(QFile::exists(file + ".kwb"));
        QVERIFY(OwnerOnly(file + ".kwb"));
        QVERIFY(!QFile::exists(file));
        QVERIFY(!steps.isEmpty());
        QCOMPARE(tempFiles(), QStringList());

        ExecSQL("DELETE FROM kartu_stok WHERE nourut > 100");
        ExecSQL("UPDATE barang SET nama = 'Lain'");
        // Dropping sp_kode shows the restore brings back the routines along with the tables.
        ExecSQL("DROP PROCEDURE sp_kode");
        steps.clear();
        QVERIFY(Restore(file + ".kwb", "localhost", TestServer::port(), m_dbName, TestServer::password(),
                        TestServer::user(), [&steps](const QString& step, int) { steps << step; }));
        // The steps must include "Memulihkan data..." and end with "Restore selesai"; on failure
        // the whole sequence is printed.
        QVERIFY2(steps.contains("Memulihkan data...") && steps.last() == "Restore selesai",
                 qPrintable(steps.join('|')));
        // Nothing of the restore stays behind, on disk or on the server.
        QCOMPARE(tempFiles(), QStringList());
        QCOMPARE(Leftovers(), QStringList());
        // The program's connection is back on the database and sees the restored tables.
        QCOMPARE(KwDB->Database(), m_dbName);
        QCOMPARE(checksums(m_dbName), before);
        QCOMPARE(KwDB->GetString("select memo from barang where kodebarang='A1'"), AwkwardText());
        // The program's procedures are there again.
        QCOMPARE(callKode(), 1);
    }

    // A plain dump restores into a database that does not exist yet.
    void plainDumpIntoAnotherDatabase()
    {
        // The upper-case extension checks that ".SQL" is still taken as a plain dump.
        const QString file = path("polos.SQL");
        QVERIFY(backup(file, false));
        QVERIFY(QFileInfo(file).size() > 0);
        QVERIFY(OwnerOnly(file));
        const QString copy = copyName("_salinan");
        // The target does not exist yet, so the restore has to create it.
        QVERIFY(restore(file, copy));
        QCOMPARE(checksums(copy), checksums(m_dbName));
        QCOMPARE(tempFiles(), QStringList());
        // The procedure has to exist in the copy as well, not only the tables.
        QCOMPARE(KwDB->GetInt("select count(*) from information_schema.routines where routine_schema=" +
                              QuotedSQL(copy) + " and routine_name='sp_kode'"),
                 1);
    }

    // A backup made before the exchange documents existed comes back with the schema of today,
    // as the upgrade at start would bring it.
    void olderBackupIsUpgraded()
    {
        // A database that looks older is built from a current dump: the six exchange tables are
        // dropped, jenistransaksi loses its rows from id 7 up, and applog's aupdate is set back to
        // 2016. That database is then backed up compressed.
        const QString old = copyName("_lama");
        QVERIFY(backup(path("kini.sql"), false));
        QVERIFY(restore(path("kini.sql"), old));
        for (const char* table :
             {"penukaran_pelanggan_bs", "penukaran_pelanggan_standart", "penukaran_pelanggan",
              "penukaran_supplier_bs", "penukaran_supplier_standart", "penukaran_supplier"})
            TestServer::adminExec(QString("DROP TABLE `%1`.`%2`").arg(old, table));
        TestServer::adminExec("DELETE FROM `" + old + "`.jenistransaksi WHERE id >= 7");
        TestServer::adminExec("UPDATE `" + old + "`.applog SET aupdate = '2016-01-01'");
        QVERIFY(Backup(path("lama.sql"), "localhost", true, TestServer::port(), old, TestServer::password(),
                       TestServer::user()));

        const QString copy = copyName("_baru");
        QVERIFY(restore(path("lama.sql.kwb"), copy));
        QCOMPARE(checksums(copy).size(), checksums(m_dbName).size());
        // The restored copy has all four jenistransaksi rows from id 7 up again, and as many
        // tables as the shop.
        QCOMPARE(KwDB->GetInt("select count(*) from `" + copy + "`.jenistransaksi where id >= 7"), 4);
        // An aupdate later than the day after the old stamp shows the upgrade ran and stamped the
        // database.
        QVERIFY(KwDB->GetDateTime("select aupdate from `" + copy + "`.applog where aid=1") >
                QDateTime(QDate(2016, 1, 28), QTime(0, 0)));
    }

    // Procedures made by an account the restoring server does not know: the program's own are
    // installed, and they work.
    void definersOfAnotherServerAreDropped()
    {
        const QString file = path("lain.sql");
        QVERIFY(backup(file, false));
        QByteArray dump = ReadFile(file);
        QVERIFY(dump.contains("DEFINER="));
        // Every DEFINER in the dump is rewritten to an account and host this server does not have.
        dump = QString::fromUtf8(dump)
                   .replace(QRegularExpression("DEFINER=`[^`]*`@`[^`]*`"), "DEFINER=`kasir`@`server-lama`")
                   .toUtf8();
        WriteFile(file, dump);
        const QString copy = copyName("_salinan");
        QVERIFY(restore(file, copy));
        // callKode runs on the module's current database, so the connection moves to the copy. It
        // then moves back so later tests work on the shop again.
        KwDB->Reconnect("localhost", TestServer::user(), TestServer::port(), copy, TestServer::password());
        QCOMPARE(callKode(), 1);
        KwDB->Reconnect("localhost", TestServer::user(), TestServer::port(), m_dbName,
                        TestServer::password());
    }

    void otherExtensionDoesNothing()
    {
        const QString file = path("catatan.txt");
        // The file holds a statement that would drop a table; the restore must refuse it by its
        // extension and change nothing.
        WriteFile(file, "drop table barang;");
        const QMap<QString, qlonglong> before = checksums(m_dbName);
        QVERIFY(!restore(file, m_dbName));
        QCOMPARE(checksums(m_dbName), before);
    }

    void failingDumpLeavesNoFile_data()
    {
        QTest::addColumn<bool>("compress");
        QTest::newRow("compressed") << true;
        QTest::newRow("plain") << false;
    }
    void failingDumpLeavesNoFile()
    {
        QFETCH(bool, compress);
        // Each row gets its own file name, so the two rows cannot see each other's files.
        const QString file = path(compress ? "gagal.sql" : "gagal_polos.sql");
        const QString target = compress ? file + ".kwb" : file;
        try {
            // A wrong password makes mysqldump fail, and Backup must raise EKwError with a message
            // naming the tool.
            backup(file, compress, "salah");
            QFAIL("no error raised");
        } catch (const EKwError& e) {
            QVERIFY2(e.message().contains("mysqldump"), qPrintable(e.message()));
        }
        QVERIFY(!QFile::exists(target));
        // No hidden file starting with ".gagal" may remain in the folder.
        QCOMPARE(QDir(m_dir.path()).entryList({".gagal*"}, QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(tempFiles(), QStringList());

        // An older backup of the same name stays as it was.
        WriteFile(target, "lama");
        QVERIFY_EXCEPTION_THROWN(backup(file, compress, "salah"), EKwError);
        QCOMPARE(ReadFile(target), QByteArray("lama"));
    }

    // The tools get the password through their environment only, and "localhost" as TCP.
    void passwordStaysOffTheCommandLine()
    {
        const QString bin = path("bin");
        QVERIFY(QDir().mkpath(bin));
        const QString log = path("argumen.txt");
        // The fake mysqldump writes each argument on its own line plus MYSQL_PWD to the log. It
        // prints one SQL statement and exits normally, so Backup succeeds.
        const QString script = "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + log +
                               "'\necho \"MYSQL_PWD=$MYSQL_PWD\" >> '" + log + "'\necho 'SELECT 1;'\n";
        WriteFile(bin + "/mysqldump", script.toUtf8());
        QFile(bin + "/mysqldump").setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const QByteArray oldPath = qgetenv("PATH");
        // The fake comes first on PATH only for this one Backup call; the real tool is back for
        // the tests that follow.
        qputenv("PATH", bin.toLocal8Bit() + ":" + oldPath);
        const bool done = Backup(path("palsu.sql"), "localhost", true, 3307, "db", "r4hasia", "kasir");
        qputenv("PATH", oldPath);
        QVERIFY(done);
        const QStringList lines = QString::fromUtf8(ReadFile(log)).split('\n', Qt::SkipEmptyParts);
        // The password appears only on the environment line, never as an argument.
        QCOMPARE(lines.filter("r4hasia"), QStringList{"MYSQL_PWD=r4hasia"});
        QVERIFY(lines.contains("--host=127.0.0.1"));
        QVERIFY(lines.contains("--port=3307"));
        QVERIFY(lines.contains("--user=kasir"));
        // --no-defaults has to be the very first argument.
        QCOMPARE(lines.first(), QString("--no-defaults"));
    }

    // A dump that breaks off after writing part of its output leaves no container behind.
    void dumpFailingMidwayLeavesNoFile()
    {
        const QString bin = path("bin_putus");
        QVERIFY(QDir().mkpath(bin));
        // The fake writes 3,000,000 'x' bytes to stdout, then "putus" to stderr, and exits with
        // status 2.
        WriteFile(bin + "/mysqldump",
                  "#!/bin/sh\nhead -c 3000000 /dev/zero | tr '\\0' 'x'\necho 'putus' >&2\nexit 2\n");
        QFile(bin + "/mysqldump").setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const QString target = path("putus.sql.kwb");
        WriteFile(target, "lama");
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", bin.toLocal8Bit() + ":" + oldPath);
        QString error;
        try {
            Backup(path("putus.sql"), "localhost", true, 3307, "db", "x", "kasir");
        } catch (const EKwError& e) {
            error = e.message();
        }
        qputenv("PATH", oldPath);
        QVERIFY2(error.contains("mysqldump") && error.contains("putus"), qPrintable(error));
        QCOMPARE(ReadFile(target), QByteArray("lama"));
        // Only the earlier file remains; no partial or hidden file with "putus" in its name is
        // left.
        QCOMPARE(QDir(path(".")).entryList({"*putus*"}, QDir::Files | QDir::Hidden),
                 QStringList{"putus.sql.kwb"});
    }

    void adminBackupAndRestore()
    {
        const QString folder = path("terjadwal");
        QVERIFY(QDir().mkpath(folder));
        // Runs the built binary; its progress lines go to stderr.
        Outcome outcome = program({"backup", folder});
        QVERIFY2(outcome.status == aeOk, qPrintable(outcome.err));
        const QStringList files = QDir(folder).entryList({"*.kwb"});
        QCOMPARE(files.size(), 1);
        // The file name must be host_port_database, then eight and four digits, then .sql.kwb; the
        // host is escaped because it may contain dots.
        QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(TestServer::host()) + "_" +
                                    QString::number(TestServer::port()) + "_" + m_dbName +
                                    "_\\d{8}_\\d{4}\\.sql\\.kwb$")
                     .match(files.first())
                     .hasMatch(),
                 qPrintable(files.first()));
        // The path printed on stdout must be the file that is actually in the folder.
        QCOMPARE(outcome.out.trimmed(), QDir(folder).filePath(files.first()));
        QVERIFY(outcome.err.contains("Membuat dump database"));
        QVERIFY(OwnerOnly(QDir(folder).filePath(files.first())));

        const QMap<QString, qlonglong> before = checksums(m_dbName);
        ExecSQL("DELETE FROM kartu_stok WHERE nourut > 10");
        outcome = program({"restore", QDir(folder).filePath(files.first())});
        QVERIFY2(outcome.status == aeOk, qPrintable(outcome.err));
        QVERIFY(outcome.err.contains("Memulihkan data"));
        QCOMPARE(checksums(m_dbName), before);

        // A damaged backup: failure status, database untouched.
        const QString damaged = path("rusak_admin.kwb");
        // The first 1000 bytes of a good backup, saved with a .kwb extension, make a damaged
        // container.
        WriteFile(damaged, ReadFile(QDir(folder).filePath(files.first())).left(1000));
        outcome = program({"restore", damaged});
        QCOMPARE(outcome.status, int(aeFailed));
        QCOMPARE(checksums(m_dbName), before);
    }

    void adminFailures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // Each row gives the admin arguments and a phrase its stderr must contain.
        QTest::newRow("backup without folder") << QStringList{"backup"} << "Sebutkan satu folder";
        QTest::newRow("backup into missing folder")
            << QStringList{"backup", "/tidak/ada"} << "tidak ditemukan";
        QTest::newRow("restore another extension")
            << QStringList{"restore", "/tmp/catatan.txt"} << ".kwb atau .sql";
        QTest::newRow("restore missing file")
            << QStringList{"restore", "/tidak/ada.kwb"} << "tidak ditemukan";
    }
    void adminFailures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // Runs in this process, so these rows do not need the built binary.
        const Outcome outcome = Admin(m_dbName, arguments);
        QCOMPARE(outcome.status, int(aeFailed));
        QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
    }

    void adminWrongPasswordFails()
    {
        qputenv("TOKORA_DB_PASSWORD", "salah");
        const QString folder = path("salah");
        QVERIFY(QDir().mkpath(folder));
        const Outcome outcome = Admin(m_dbName, {"backup", folder});
        // The right password is put back before any check, so a failing comparison does not leave
        // the wrong one for later tests.
        qputenv("TOKORA_DB_PASSWORD", TestServer::password().toUtf8());
        QCOMPARE(outcome.status, int(aeFailed));
        QVERIFY2(outcome.err.contains("mysqldump"), qPrintable(outcome.err));
        // The failed backup must leave no file at all, hidden ones included.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestKwBackup)
#include "tst_kwbackup.moc"
