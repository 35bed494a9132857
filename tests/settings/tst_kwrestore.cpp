/*
 * Checks that the admin program's restore, fed hostile dump files or killed while it runs, leaves
 * every database's tables as they were and leaves nothing behind. initTestCase points TEMP at a
 * private folder, fills the shop's database, makes a plain backup of it and creates a second
 * database with two rows. Each data row turns that dump into an attack, either by text injected
 * before one table or by a hand-built ".kwb" container. Each test records CHECKSUM TABLE values
 * first, runs the restore through Admin or as a child process, and then compares checksums,
 * leftover staging objects, working files and client processes.
 */
#include "RestoreFixture.h"
#include "TestDatabase.h"
#include "TestServer.h"
#include "app/AdminCommand.h"
#include "db/KwBackup.h"
#include "db/KwDBModule.h"
#include "util/KwFunctions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <csignal>
#include <zlib.h>

using namespace RestoreFixture;

// Restores from hostile files and under faults: whatever a file holds and however the restore
// ends, the shop's database and every other database keep every table as it was (CHECKSUM
// TABLE), no command of the file reaches the file system, and nothing of the restore is left
// behind: no staging database, no temporary account, no working file, no client.
class TestKwRestore : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_shop;
    QString m_victim; // another database of the server
    QTemporaryDir m_dir;
    // The folder TEMP points at; tempFiles() lists it, so an empty list means the restore removed
    // its working files.
    QString m_temp;
    QByteArray m_dump; // a plain dump of the shop's database

    QString path(const QString& name) const { return m_dir.path() + "/" + name; }
    QStringList tempFiles() const
    {
        // Hidden entries are included because a leftover working file may start with a dot; "."
        // and ".." are excluded so that an empty folder gives an empty list.
        return QDir(m_temp).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    }
    static QMap<QString, qlonglong> checksums(const QString& database)
    {
        return TestDatabase::Checksums(database);
    }

    // The shop's dump with text put in before the table named.
    QByteArray injected(const QByteArray& text, const QByteArray& beforeTable = "bank") const
    {
        // The text goes just before that table's DROP line, so the tables before it have already
        // been imported when the injected text runs; initTestCase verifies that the default `bank`
        // marker is present.
        const int at = m_dump.indexOf("DROP TABLE IF EXISTS `" + beforeTable + "`;");
        return m_dump.left(at) + text + m_dump.mid(at);
    }

    // A ".kwb" holding one member, laid out by hand, data deflated by zlib itself.
    static QByteArray le32(quint32 value)
    {
        // Four little-endian bytes, so le32(1) gives 01 00 00 00.
        QByteArray bytes(4, '\0');
        qToLittleEndian(value, bytes.data());
        return bytes;
    }
    static QByteArray container(const QByteArray& name, const QByteArray& data)
    {
        // compressBound gives zlib's worst-case size for the input, and the buffer is then shrunk
        // to the length compress2 wrote, at level 9.
        uLongf length = compressBound(uLong(data.size()));
        QByteArray packed(int(length), '\0');
        compress2(reinterpret_cast<Bytef*>(packed.data()), &length,
                  reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), 9);
        packed.resize(int(length));
        // The layout is a member count of 1, the name's length, the name, the uncompressed size
        // and the zlib stream; for "backupdatabase.sql", 18 bytes, the size field starts at 4 + 4
        // + 18 = 26.
        return le32(1) + le32(quint32(name.size())) + name + le32(quint32(data.size())) + packed;
    }

    // Waits until the restore's client runs the statement that sleeps; the staging database.
    static QString waitForSleepingClient(QProcess& restore)
    {
        QElapsedTimer timer;
        timer.start();
        // Polls every 100 ms for up to 120 s, and stops early if the restore process ends, so an
        // empty result means a timeout or an exit.
        while (timer.elapsed() < 120000 && restore.state() == QProcess::Running) {
            // The C++ "\\\\" becomes two backslashes in the SQL literal and one in the LIKE
            // pattern, so the underscores match only literal underscores and not any character.
            QSqlQuery q = RunQuery("select user from information_schema.processlist where user like "
                                   "'tokora\\\\_restore\\\\_%' and info like 'SELECT SLEEP%'");
            while (q.next()) {
                // The client of this restore (an earlier one's may still sleep on the server).
                if (!ClientProcesses(q.value(0).toString()).isEmpty())
                    return q.value(0).toString();
            }
            QTest::qWait(100);
        }
        return QString();
    }

    // Checks done() at least once and then every 100 ms, and returns false once more than the
    // given milliseconds have passed without it holding.
    static bool waitUntil(const std::function<bool()>& done, int milliseconds = 10000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > milliseconds)
                return false;
            QTest::qWait(100);
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        QVERIFY(m_dir.isValid());
        m_temp = m_dir.path() + "/temp";
        QVERIFY(QDir().mkpath(m_temp));
        // Working files of the restore land in m_temp, where tempFiles() can count them.
        qputenv("TEMP", m_temp.toLocal8Bit());
        qputenv("TOKORA_DB_PASSWORD", TestServer::password().toUtf8());
        m_shop = std::make_unique<TestDatabase>("kwrestore", TestDatabase::ProgramSchema);
        Fill();
        CleanRestoreLeftovers(); // of test runs stopped before their end
        m_victim = TestServer::createDatabase("korban");
        // The second database gets a table with rows so that its checksums can show any change
        // made by the restore.
        TestServer::adminExec("CREATE TABLE `" + m_victim + "`.t (i INT PRIMARY KEY, s VARCHAR(20))");
        TestServer::adminExec("INSERT INTO `" + m_victim + "`.t VALUES (1, 'milik orang lain'), (2, 'x')");
        QVERIFY(Backup(path("toko.sql"), TestServer::host(), false, TestServer::port(), m_shop->name,
                       TestServer::password(), TestServer::user()));
        m_dump = ReadFile(path("toko.sql"));
        // Every injected() row with the default table relies on this marker being in the dump.
        QVERIFY(m_dump.contains("DROP TABLE IF EXISTS `bank`;"));
    }
    void cleanupTestCase()
    {
        if (!m_victim.isEmpty())
            TestServer::dropDatabase(m_victim);
        m_shop.reset();
    }

    void hostileFiles_data()
    {
        QTest::addColumn<QString>("fileName");
        // Each placeholder is replaced in hostileFiles(); SOURCE becomes a file that drops the
        // other database's table.
        QTest::addColumn<QByteArray>("content"); // VICTIM: the other database, SIDE: a file to stay absent
        QTest::addColumn<QString>("message");

        // Each expected message is matched as a fragment of the restore's error output, not as the
        // whole text.
        const QString client = "memuat perintah klien mysql";
        const QString databases = "memilih atau membuat database sendiri (USE / CREATE DATABASE)";
        const QString denied =
            "menyentuh database lain atau memerlukan hak yang tidak diberikan kepada restore";
        auto add = [](const char* name, const QString& file, const QByteArray& content,
                      const QString& message) { QTest::newRow(name) << file << content << message; };
        add("shell command", "a.sql", injected("\\! touch SIDE\n"), client + " \"\\!\"");
        add("system command", "a.sql", injected("system touch SIDE\n"), client + " \"system\"");
        add("source command", "a.sql", injected("source SOURCE\n"), client + " \"source\"");
        add("use command", "a.sql", injected("\\u VICTIM\n"), client + " \"\\u\"");
        // Injected before kartu_stok, so part of the dump is already imported when the client
        // would quit; the shop's database must still be unchanged.
        add("quit half-way", "a.sql", injected("\\q\n", "kartu_stok"), client + " \"\\q\"");
        // These four rows hide USE behind a leading blank, a tab, a versioned comment or earlier
        // statements on the same line.
        add("use after a blank", "a.sql", injected(" USE `VICTIM`;\n"), databases);
        add("use after a tab", "a.sql", injected("USE\tVICTIM;\n"), databases);
        add("use in a versioned comment", "a.sql", injected("/*!40000 USE VICTIM*/;\n"), databases);
        add("use after other statements", "a.sql", injected("SELECT 1; USE VICTIM; DROP TABLE t;\n"),
            databases);
        add("create schema", "a.sql", injected("CREATE SCHEMA VICTIM_baru;\n"), databases);
        add("drop database", "a.sql", injected("DROP DATABASE mysql;\n"), "mengubah atau menghapus database");
        add("drop table of another database", "a.sql", injected("DROP TABLE VICTIM.t;\n"), denied);
        add("write into another database", "a.sql", injected("INSERT INTO `VICTIM`.`t` VALUES (9, 'x');\n"),
            denied);
        add("write a file", "a.sql", injected("SELECT 1 INTO OUTFILE 'SIDE';\n"), denied);
        add("grant", "a.sql", injected("GRANT ALL ON *.* TO CURRENT_USER;\n"),
            "tidak termasuk backup database");
        add("bad statement half-way", "a.sql", injected("INSERT INTO tidak_ada VALUES (1);\n", "kartu_stok"),
            "ditolak server (kode 1146)");
        // Ends cleanly at a statement boundary, so only the missing rest of the dump shows the
        // cut.
        add("cut at a statement half-way", "a.sql",
            m_dump.left(m_dump.indexOf("DROP TABLE IF EXISTS `kartu_stok`")), "tidak lengkap (terpotong)");
        // Ends 5000 bytes into the kartu_stok INSERT, in the middle of a statement.
        add("cut inside a statement", "a.sql", m_dump.left(m_dump.indexOf("INSERT INTO `kartu_stok`") + 5000),
            "tidak lengkap (terpotong)");
        add("no table of the program", "a.sql", "CREATE TABLE a (i INT);\nINSERT INTO a VALUES (1);\n",
            "bukan backup database Tokora: 54 dari 54 tabel program tidak ada");
        // The trailing SET line gives the file a normal-looking end even though the later program
        // tables are missing.
        add("some tables only", "a.sql",
            m_dump.left(m_dump.indexOf("DROP TABLE IF EXISTS `kartu_stok`")) +
                "/*!40111 SET SQL_NOTES=@OLD_SQL_NOTES */;\n",
            "bukan backup database Tokora");
        add("empty", "a.sql", QByteArray(), "tidak berisi data database");
        add("client command in a kwb", "a.kwb", container("backupdatabase.sql", injected("\\! touch SIDE\n")),
            client + " \"\\!\"");
        // Sixteen bytes in the middle of the compressed stream are XORed with 0x5a, so the
        // container's header is intact but its data is not.
        QByteArray damaged = container("backupdatabase.sql", m_dump);
        for (int i = damaged.size() / 2; i < damaged.size() / 2 + 16; ++i)
            damaged[i] = char(damaged[i] ^ 0x5a);
        add("kwb damaged", "a.kwb", damaged, "File backup rusak");
        // damaged has the same length as an undamaged container, so half of it cuts the zlib
        // stream in the middle.
        add("kwb cut", "a.kwb", container("backupdatabase.sql", m_dump).left(damaged.size() / 2),
            "File backup rusak");
        add("kwb without the dump", "a.kwb", container("lain.sql", m_dump),
            "tidak berisi backupdatabase.sql");
        QByteArray bomb = container("backupdatabase.sql", "SELECT 1;\n");
        // Overwrites the size field at offset 26, which holds the length of "SELECT 1;\n", with 1
        // GiB, while the packed data stays tiny.
        bomb.replace(4 + 4 + 18, 4, le32(1024u * 1024 * 1024));
        add("kwb expanding far beyond its size", "a.kwb", bomb, "File backup ditolak");
    }
    void hostileFiles()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString side = path("side-effect");
        const QString source = path("sumber.sql");
        // Written for every row, but only the "source" row refers to it.
        WriteFile(source, "DROP TABLE `" + m_victim.toUtf8() + "`.t;\n");
        content.replace("VICTIM", m_victim.toUtf8())
            .replace("SIDE", side.toUtf8())
            .replace("SOURCE", source.toUtf8());
        WriteFile(path(fileName), content);

        const QMap<QString, qlonglong> shop = checksums(m_shop->name);
        const QMap<QString, qlonglong> victim = checksums(m_victim);
        // The restore must fail for every row; the checks that follow prove that it also changed
        // nothing and left nothing behind.
        const Outcome outcome = Admin(m_shop->name, {"restore", path(fileName)});
        QCOMPARE(outcome.status, int(aeFailed));
        QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
        QVERIFY2(outcome.err.contains("Database tidak diubah."), qPrintable(outcome.err));
        QCOMPARE(checksums(m_shop->name), shop);
        QCOMPARE(checksums(m_victim), victim);
        // The shell, system and INTO OUTFILE rows would create this file if their command reached
        // the file system.
        QVERIFY(!QFile::exists(side));
        QCOMPARE(Leftovers(), QStringList());
        QCOMPARE(tempFiles(), QStringList());
        // After the failed restore the module must still be connected to the shop's database.
        QCOMPARE(KwDB->Database(), m_shop->name);
    }

    // A dump made with --databases is refused before anything is touched, with the way to make a
    // plain one.
    void databasesDumpIsRefused()
    {
        QProcess dump;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The password travels in MYSQL_PWD rather than on the command line, and --no-defaults
        // keeps local option files out of the dump.
        env.insert("MYSQL_PWD", TestServer::password());
        dump.setProcessEnvironment(env);
        dump.setStandardOutputFile(path("semua.sql"));
        dump.start("mysqldump",
                   {"--no-defaults", "--host=" + TestServer::host(),
                    "--port=" + QString::number(TestServer::port()), "--user=" + TestServer::user(),
                    "--routines", "--databases", m_shop->name, m_victim});
        QVERIFY(dump.waitForFinished(120000) && dump.exitCode() == 0);
        const QMap<QString, qlonglong> shop = checksums(m_shop->name);
        const Outcome outcome = Admin(m_shop->name, {"restore", path("semua.sql")});
        QCOMPARE(outcome.status, int(aeFailed));
        QVERIFY2(outcome.err.contains("mysqldump --databases atau --all-databases") &&
                     outcome.err.contains("mysqldump --routines NAMA_DATABASE > backup.sql"),
                 qPrintable(outcome.err));
        QCOMPARE(checksums(m_shop->name), shop);
        QCOMPARE(Leftovers(), QStringList());
    }

    // The restore is killed while its client imports (SIGKILL: nothing can clean up; SIGTERM:
    // the restore cleans up and then ends). The shop's database stays as it was and the client
    // ends with it; what a killed restore leaves is removed at the next start.
    void killedRestore_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGKILL") << int(SIGKILL);
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }
    void killedRestore()
    {
        QFETCH(int, signal);
        QVERIFY(QFile::exists(AdminProgram()));
        // The sleep is injected before kartu_stok, so the client pauses in the middle of the
        // import and the test has 20 s to kill the restore.
        WriteFile(path("lambat.sql"), injected("SELECT SLEEP(20);\n", "kartu_stok"));
        const QMap<QString, qlonglong> shop = checksums(m_shop->name);
        QProcess restore;
        restore.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        restore.start(AdminProgram(), AdminArguments(m_shop->name, {"restore", path("lambat.sql")}));
        QVERIFY(restore.waitForStarted());
        // The name found here is used to find the restore's client processes and its staging
        // objects.
        const QString staging = waitForSleepingClient(restore);
        QVERIFY2(!staging.isEmpty(), "the client never reached the statement that sleeps");
        QVERIFY(!ClientProcesses(staging).isEmpty());

        ::kill(restore.processId(), signal);
        QVERIFY(restore.waitForFinished(30000));
        QCOMPARE(restore.exitStatus(), QProcess::CrashExit);
        // The client ends with the restore, also when the restore could do nothing about it.
        QVERIFY2(waitUntil([&] { return ClientProcesses(staging).isEmpty(); }), qPrintable(staging));
        QCOMPARE(checksums(m_shop->name), shop);
        QCOMPARE(tempFiles(), QStringList());
        if (signal == SIGTERM) {
            // It cleaned up before it ended.
            QCOMPARE(Leftovers(), QStringList());
        } else {
            // Requires leftovers to be visible first, so that the cleanup below is shown to remove
            // something real.
            QVERIFY(waitUntil([&] { return !Leftovers().isEmpty(); }));
            CleanRestoreLeftovers(); // as the program does at start
            QCOMPARE(Leftovers(), QStringList());
        }
        QCOMPARE(checksums(m_shop->name), shop);
    }

    // What a restore still running elsewhere holds is kept; once it has ended it is removed.
    void leftoversOfARunningRestoreAreKept()
    {
        // Shaped like a restore's staging name, so CleanRestoreLeftovers considers it.
        const QString name = "tokora_restore_0000beef";
        // A separate named connection, so this session holds the lock independently of the
        // module's connection.
        QSqlDatabase other = QSqlDatabase::addDatabase("QMYSQL", "restore-elsewhere");
        other.setHostName(TestServer::host());
        other.setPort(TestServer::port());
        other.setUserName(TestServer::user());
        other.setPassword(TestServer::password());
        QVERIFY2(other.open(), qPrintable(other.lastError().text()));
        QSqlQuery lock(other);
        // A timeout of 0 takes the lock at once; while this session holds it, the staging objects
        // count as belonging to a restore still running.
        QVERIFY(lock.exec("select get_lock('" + name + "', 0)"));
        TestServer::adminExec("CREATE DATABASE " + name);
        TestServer::adminExec("CREATE DATABASE " + name + "_lama");
        TestServer::adminExec("CREATE USER '" + name + "'@'127.0.0.1' IDENTIFIED BY 'x-Y1-rahasia'");
        CleanRestoreLeftovers();
        // Two databases match the prefix, the name itself and its "_lama" copy, and both must
        // survive the cleanup.
        QCOMPARE(KwDB->GetInt("select count(*) from information_schema.schemata where schema_name like '" +
                              name + "%'"),
                 2);
        QCOMPARE(KwDB->GetInt("select count(*) from mysql.user where user = '" + name + "'"), 1);

        // The same database restored by another computer meanwhile: refused, nothing touched.
        const QString targetLock =
            "tokora_restore:" +
            QCryptographicHash::hash(m_shop->name.toUtf8(), QCryptographicHash::Md5).toHex();
        QVERIFY(lock.exec("select get_lock('" + targetLock + "', 0)"));
        const QMap<QString, qlonglong> shop = checksums(m_shop->name);
        const Outcome outcome = Admin(m_shop->name, {"restore", path("toko.sql")});
        QCOMPARE(outcome.status, int(aeFailed));
        QVERIFY2(outcome.err.contains("sedang berjalan dari komputer lain"), qPrintable(outcome.err));
        QCOMPARE(checksums(m_shop->name), shop);

        // Closing the session releases both locks on the server.
        other.close();
        // Retries the cleanup because the server may take a moment to notice that the session has
        // ended.
        QVERIFY(waitUntil([&] {
            CleanRestoreLeftovers();
            return KwDB->GetInt("select count(*) from information_schema.schemata where schema_name like '" +
                                name + "%'") == 0;
        }));
        QCOMPARE(KwDB->GetInt("select count(*) from mysql.user where user = '" + name + "'"), 0);
    }
};

QTEST_GUILESS_MAIN(TestKwRestore)
#include "tst_kwrestore.moc"
