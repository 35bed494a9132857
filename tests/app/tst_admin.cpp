/*
 * Drives the admin command runner in this process through RunAdmin with a two-command table,
 * capturing the status, stdout and stderr, and also launches the built program to check its real
 * exit codes. All tests share one live server. Databases made by newName or createDatabase are
 * recorded and dropped after the last test, and the global connection is reconnected before each
 * direct query because tableCount moves it to another schema. The server password reaches the
 * runner only through TOKORA_DB_PASSWORD, which is set at start and restored by the one test that
 * changes it. Settings-file tests write setting.ini into the temporary application folder and
 * delete it right after the run.
 */
#include "TestServer.h"
#include "app/AdminCommand.h"
#include "db/KwDBModule.h"
#include "db/TypeUnit.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// tokora-admin: options, settings file, password from the environment, create and upgrade.
class TestAdmin : public QObject
{
    Q_OBJECT

    TKwDB* m_db = nullptr;
    // Lives as long as the test object, so the folder handed to SetAppDirs stays valid until the
    // last test.
    QTemporaryDir m_appDir;
    // Database names for cleanupTestCase to drop; filled by newName and by programExitStatus.
    QStringList m_dropAtEnd;

    // Command table handed to RunAdmin: each entry ties a command word to its handler, so only
    // create and upgrade are known and any other word must be reported as unknown.
    const QList<AdminCommand> m_commands = {{"create", "create", AdminCreate},
                                            {"upgrade", "upgrade", AdminUpgrade}};

    // Suffixes the prefix with the clock in milliseconds modulo 100000000, at most eight digits:
    // at 1700001234567 ms, admincreate becomes admincreate_1234567. The name is recorded before
    // use, so it is dropped even if the test fails midway.
    QString newName(const QString& prefix)
    {
        const QString name = prefix + "_" + QString::number(QDateTime::currentMSecsSinceEpoch() % 100000000);
        m_dropAtEnd << name;
        return name;
    }

    // Connection options for the runner. The password is left out, since the runner takes it only
    // from the environment.
    QStringList serverOptions(const QString& database)
    {
        return {"--host", TestServer::host(), "--port",     QString::number(TestServer::port()),
                "--user", TestServer::user(), "--database", database};
    }

    // Exit status and the text the runner wrote to each stream.
    struct Outcome
    {
        int status;
        QString out;
        QString err;
    };

    // Runs the command in this process with both streams writing into strings. The flushes push
    // buffered text into out and err before the strings are copied.
    Outcome run(const QStringList& arguments)
    {
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        const int status = RunAdmin(arguments, m_commands, outStream, errStream);
        outStream.flush();
        errStream.flush();
        return {status, out, err};
    }

    // Counts a schema's tables through information_schema. It first reconnects the shared
    // connection to the mysql schema, so callers that query their own database afterwards must
    // reconnect to it.
    int tableCount(const QString& database)
    {
        KwDB->Reconnect(TestServer::host(), TestServer::user(), TestServer::port(), "mysql",
                        TestServer::password());
        return KwDB->GetInt("select count(*) from information_schema.tables where table_schema='" + database +
                            "'");
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_db = new TKwDB(this);
        // No settings file beside the "program" unless a test writes one.
        SetAppDirs(m_appDir.path());
        // The runner reads the server password from this variable, so every run below connects
        // with the right one unless a test overrides it.
        qputenv("TOKORA_DB_PASSWORD", TestServer::password().toUtf8());
    }

    // Drops every recorded database, including those left behind by tests that failed.
    void cleanupTestCase()
    {
        for (const QString& name : m_dropAtEnd)
            TestServer::dropDatabase(name);
    }

    // Each row gives the arguments, the expected status and a fragment that stderr must contain.
    // Every row here expects the usage status.
    void wrongCommandLines_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const int usage = aeUsage;
        QTest::newRow("no command") << QStringList{} << usage << "Pemakaian";
        QTest::newRow("unknown command") << QStringList{"hapus"} << usage << "Perintah tidak dikenal: hapus";
        QTest::newRow("unknown option")
            << QStringList{"--verbose", "create"} << usage << "Pilihan tidak dikenal: --verbose";
        // A password on the command line is refused, and the message points to the environment
        // variable instead.
        QTest::newRow("password option")
            << QStringList{"--password", "x", "create"} << usage << "TOKORA_DB_PASSWORD";
        // --port is the last word, so no value follows it.
        QTest::newRow("missing value") << QStringList{"create", "--port"} << usage << "Pemakaian";
        QTest::newRow("bad port") << QStringList{"--port", "abc", "upgrade"} << usage
                                  << "Port tidak valid: abc";
    }

    void wrongCommandLines()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        const Outcome outcome = run(arguments);
        QCOMPARE(outcome.status, status);
        QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
    }

    // Even with --force, the mixed-case name MySQL must be refused as the server's own schema. The
    // table count afterwards shows that mysql was not emptied.
    void systemDatabaseIsNeverCreatedOver()
    {
        const Outcome outcome = run(QStringList{"--force"} << serverOptions("MySQL") << "create");
        QCOMPARE(outcome.status, int(aeFailed));
        QVERIFY2(outcome.err.contains("milik server"), qPrintable(outcome.err));
        QVERIFY(tableCount("mysql") > 0);
    }

    void help()
    {
        // --help needs no connection options and prints the usage, which names the upgrade
        // command, on stdout with success.
        const Outcome outcome = run({"--help"});
        QCOMPARE(outcome.status, int(aeOk));
        QVERIFY(outcome.out.contains("upgrade"));
    }

    void createRefusesATableUnlessForced()
    {
        const QString name = newName("admincreate");
        Outcome outcome = run(serverOptions(name) << "create");
        QVERIFY2(outcome.status == aeOk, qPrintable(outcome.err));
        QVERIFY(outcome.out.contains("Database berhasil dibuat"));
        // A fresh database gets 54 tables.
        QCOMPARE(tableCount(name), 54);

        // Data that a second creation would destroy.
        TestServer::adminExec("insert into `" + name + "`.gudang (asalgudang) values ('Utama')");
        // Without --force, create must refuse a database that already has tables, and the inserted
        // row must survive.
        outcome = run(serverOptions(name) << "create");
        QCOMPARE(outcome.status, int(aeFailed));
        QVERIFY2(outcome.err.contains("sudah berisi tabel"), qPrintable(outcome.err));
        // tableCount left the connection on the mysql schema, so reconnect to this database before
        // counting.
        KwDB->Reconnect(TestServer::host(), TestServer::user(), TestServer::port(), name,
                        TestServer::password());
        QCOMPARE(KwDB->GetInt("select count(*) from gudang"), 1);

        // --force recreates the tables, which leaves gudang empty again.
        outcome = run(QStringList{"--force"} << serverOptions(name) << "create");
        QVERIFY2(outcome.status == aeOk, qPrintable(outcome.err));
        KwDB->Reconnect(TestServer::host(), TestServer::user(), TestServer::port(), name,
                        TestServer::password());
        QCOMPARE(KwDB->GetInt("select count(*) from gudang"), 0);
    }

    void createThenUpgradeTwice()
    {
        const QString name = newName("adminupgrade");
        QCOMPARE(run(serverOptions(name) << "create").status, int(aeOk));
        // every document kind can be numbered before any upgrade
        KwDB->Reconnect(TestServer::host(), TestServer::user(), TestServer::port(), name,
                        TestServer::password());
        // Right after create, tempnomor has 14 rows whose noakhir values sum to 0; both figures
        // are read back as the one string 14:0.
        QCOMPARE(KwDB->GetString("select concat_ws(':',count(*),sum(noakhir)) from tempnomor"),
                 QString("14:0"));
        Outcome outcome = run(serverOptions(name) << "upgrade");
        QVERIFY2(outcome.status == aeOk, qPrintable(outcome.err));
        QVERIFY(outcome.out.contains("diperbarui"));
        // A second upgrade has nothing to do, says so, and still succeeds.
        outcome = run(serverOptions(name) << "upgrade");
        QCOMPARE(outcome.status, int(aeOk));
        QVERIFY(outcome.out.contains("sudah terbaru"));
        KwDB->Reconnect(TestServer::host(), TestServer::user(), TestServer::port(), name,
                        TestServer::password());
        // Exactly one applog row exists after one create and two upgrades.
        QCOMPARE(KwDB->GetInt("select count(*) from applog"), 1);
        // Rows 13 and 14 carry the prefixes PP and PS, and the total stays at 14, so upgrading
        // adds no duplicate numbering rows.
        QCOMPARE(
            KwDB->GetString("select group_concat(concat(idnomor,prefix) order by idnomor) from tempnomor "
                            "where idnomor > 12"),
            QString("13PP,14PS"));
        QCOMPARE(KwDB->GetInt("select count(*) from tempnomor"), 14);
    }

    void passwordComesFromTheEnvironment()
    {
        qputenv("TOKORA_DB_PASSWORD", "salah");
        const Outcome outcome = run(serverOptions(newName("adminpwd")) << "create");
        // The right password is restored before any check, so a failed comparison cannot leave
        // later tests connecting with the wrong one. 1045 is the server's access-denied error
        // code.
        qputenv("TOKORA_DB_PASSWORD", TestServer::password().toUtf8());
        QCOMPARE(outcome.status, int(aeFailed));
        QVERIFY2(outcome.err.contains("1045"), qPrintable(outcome.err));
    }

    void unsetOptionsComeFromTheSettingsFile()
    {
        // Server, port, user and database from the file; the password from the environment
        // (the file's is wrong): the server then only misses the database.
        const QString name = newName("adminini");
        KwDB->SetHost(TestServer::host());
        KwDB->SetPort(TestServer::port());
        KwDB->SetUser(TestServer::user());
        KwDB->SetPassword("not-this-one");
        KwDB->SetDatabase(name);
        // The file holds the host, port, user, a wrong password and the new database name.
        // Database and port are then reset in memory, so the runner can only get them from the
        // file.
        KwDB->SaveSettings(AppDir + "setting.ini");
        KwDB->SetDatabase("kw_tokorav2");
        KwDB->SetPort(TKwDB::DefaultPort);

        // With no options, error 1049 (unknown database) naming this database shows two things:
        // the file supplied host, port, user and database, and the environment password got past
        // login.
        const Outcome outcome = run({"upgrade"});
        // The file is removed before the checks, so a failed check cannot leave it for the next
        // test.
        QFile::remove(AppDir + "setting.ini");
        QCOMPARE(outcome.status, int(aeFailed));
        QVERIFY2(outcome.err.contains("1049") && outcome.err.contains(name), qPrintable(outcome.err));
    }

    void settingsFileWithoutDatabase()
    {
        // The same file with an empty database name must be refused with the runner's own message
        // rather than a server error.
        KwDB->SetDatabase("");
        KwDB->SaveSettings(AppDir + "setting.ini");
        KwDB->SetDatabase("kw_tokorav2");
        const Outcome outcome = run({"upgrade"});
        QFile::remove(AppDir + "setting.ini");
        QCOMPARE(outcome.status, int(aeFailed));
        QVERIFY2(outcome.err.contains("Nama Database harus diisi"), qPrintable(outcome.err));
    }

    // The real program: exit status and message on stderr.
    void programExitStatus_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("password option")
            << QStringList{"--password=x", "create"} << int(aeUsage) << "TOKORA_DB_PASSWORD";
        QTest::newRow("database with tables")
            << QStringList{"create"} << int(aeFailed) << "sudah berisi tabel";
    }

    void programExitStatus()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        // The built program is expected one folder above the test's folder; the test is skipped
        // when it is absent.
        const QString program = QCoreApplication::applicationDirPath() + "/../tokora-admin";
        if (!QFile::exists(program))
            QSKIP("tokora-admin is not built");
        const QString name = TestServer::createDatabase("adminexe");
        m_dropAtEnd << name;
        // One table in the new database makes a plain create fail in the second row.
        TestServer::adminExec("create table `" + name + "`.catatan (isi int)");

        QProcess process;
        // The child inherits this process's environment, so its password still comes from
        // TOKORA_DB_PASSWORD. This checks that the --password=x form is refused as well.
        process.start(program, serverOptions(name) + arguments);
        // Fails the test if the program has not ended within 120 seconds.
        QVERIFY(process.waitForFinished(120000));
        QCOMPARE(process.exitCode(), status);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.contains(message), qPrintable(err));
    }
};

// Runs the tests under a core application, without a GUI.
QTEST_GUILESS_MAIN(TestAdmin)
#include "tst_admin.moc"
