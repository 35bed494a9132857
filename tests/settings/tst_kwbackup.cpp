#include "TestDatabase.h"
#include "TestServer.h"
#include "app/AdminCommand.h"
#include "db/KwBackup.h"
#include "db/KwDBModule.h"
#include "settings/AdminBackup.h"
#include "util/KwFunctions.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// Backup and restore through the command-line tools against the test server, from the
// program's functions and from tokora-admin.
class TestKwBackup : public QObject
{
    Q_OBJECT
    QString m_dbName;
    TKwDB* m_db = nullptr;
    QTemporaryDir m_dir;
    QString m_temp;
    const QString m_text = QString::fromUtf8("O'Brien \\ \"ü\" 😀\r\nbaris; kedua");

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

    // CHECKSUM TABLE of every table of the database.
    static QMap<QString, qlonglong> checksums(const QString& database)
    {
        return TestDatabase::Checksums(database);
    }

    void writeFile(const QString& file, const QByteArray& content)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray readFile(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    struct Outcome
    {
        int status;
        QString out;
        QString err;
    };
    Outcome admin(const QStringList& arguments)
    {
        const QList<AdminCommand> commands = {{"backup", "backup", AdminBackup},
                                              {"restore", "restore", AdminRestore}};
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        const QStringList options = {
            "--host", TestServer::host(), "--port",     QString::number(TestServer::port()),
            "--user", TestServer::user(), "--database", m_dbName};
        const int status = RunAdmin(options + arguments, commands, outStream, errStream);
        outStream.flush();
        errStream.flush();
        return {status, out, err};
    }

    // The real tokora-admin (progress goes to its stderr).
    Outcome program(const QStringList& arguments)
    {
        const QString path = QCoreApplication::applicationDirPath() + "/../tokora-admin";
        if (!QFile::exists(path))
            return {-1, QString(), "tokora-admin is not built"};
        QProcess process;
        process.start(path,
                      QStringList{"--host", TestServer::host(), "--port", QString::number(TestServer::port()),
                                  "--user", TestServer::user(), "--database", m_dbName} +
                          arguments);
        process.waitForFinished(300000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        QVERIFY(m_dir.isValid());
        m_temp = m_dir.path() + "/t m p"; // a folder name with spaces
        QVERIFY(QDir().mkpath(m_temp));
        qputenv("TEMP", m_temp.toLocal8Bit());
        qputenv("TOKORA_DB_PASSWORD", TestServer::password().toUtf8());
        m_dbName = TestServer::createDatabase("kwbackup");
        m_db = new TKwDB;
        QVERIFY(m_db->Reconnect("localhost", TestServer::user(), TestServer::port(), m_dbName,
                                TestServer::password()));
        ExecSQL(
            "CREATE TABLE gudang (id INT PRIMARY KEY, nama VARCHAR(60)) ENGINE=InnoDB CHARACTER SET utf8mb4");
        ExecSQL("CREATE TABLE barang (id INT PRIMARY KEY, nama VARCHAR(60), harga DECIMAL(15,4), data BLOB, "
                "idgudang INT, FOREIGN KEY (idgudang) REFERENCES gudang(id)) ENGINE=InnoDB CHARACTER SET "
                "utf8mb4");
        ExecSQL("CREATE TABLE catatan (id INT AUTO_INCREMENT PRIMARY KEY, isi TEXT) ENGINE=InnoDB");
        ExecSQL("INSERT INTO gudang VALUES (1, 'Utama'), (2, NULL)");
        InsertRow("barang", {"id", "nama", "harga", "idgudang"}, true, {"1", m_text, "1234567.8912", "1"});
        ExecSQL("INSERT INTO barang VALUES (2, 'Pensil', NULL, 0x00FF27225C0D0A1A, 2)");
        ExecSQL("INSERT INTO barang SELECT seq + 10, concat('Barang ', seq), seq / 7, NULL, 1 FROM "
                "seq_1_to_3000");
        ExecSQL("CREATE PROCEDURE sp_jumlah() BEGIN SELECT count(*) AS n FROM barang; END");
        ExecSQL("CREATE VIEW v_barang AS SELECT id, nama FROM barang");
        ExecSQL(
            "CREATE TRIGGER tr_catatan BEFORE INSERT ON catatan FOR EACH ROW SET NEW.isi = upper(NEW.isi)");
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
        QCOMPARE(BackupFileName("/cadangan", "localhost", 9393, "kw_tokorav2",
                                QDateTime(QDate(2016, 1, 27), QTime(14, 5, 31))),
                 QString("/cadangan/localhost_9393_kw_tokorav2_20160127_1405.sql"));
    }

    void compressedRoundTripKeepsEveryTable()
    {
        const QMap<QString, qlonglong> before = checksums(m_dbName);
        QCOMPARE(before.size(), 3);
        const QString file = path("cadangan.sql");
        QStringList steps;
        QVERIFY(Backup(file, "localhost", true, TestServer::port(), m_dbName, TestServer::password(),
                       TestServer::user(), [&steps](const QString& step, int) { steps << step; }));
        QVERIFY(QFile::exists(file + ".kwb"));
        QVERIFY(!QFile::exists(file));
        QVERIFY(!steps.isEmpty());
        QCOMPARE(QDir(m_temp).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());

        ExecSQL("DELETE FROM barang WHERE id > 100");
        ExecSQL("UPDATE gudang SET nama = 'Lain'");
        ExecSQL("DROP PROCEDURE sp_jumlah");
        QVERIFY(restore(file + ".kwb", m_dbName));
        // Nothing of the restore stays in the temporary folder.
        QCOMPARE(QDir(m_temp).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        // The program's connection was reopened on the recreated database.
        QCOMPARE(checksums(m_dbName), before);
        QCOMPARE(KwDB->GetString("select nama from barang where id=1"), m_text);
        QCOMPARE(CallProc("sp_jumlah").first().Rows.first().first().toInt(), 3002);
        QCOMPARE(KwDB->GetInt("select count(*) from v_barang"), 3002);
        ExecSQL("INSERT INTO catatan (isi) VALUES ('kecil')");
        QCOMPARE(KwDB->GetString("select isi from catatan"), QString("KECIL"));
        ExecSQL("DELETE FROM catatan");
    }

    void plainDumpIntoAnotherDatabase()
    {
        const QString file = path("polos.SQL");
        QVERIFY(backup(file, false));
        QVERIFY(QFileInfo(file).size() > 0);
        QVERIFY(!QFile::exists(file + ".part"));
        QVERIFY(restore(file, m_dbName + "_salinan"));
        QCOMPARE(checksums(m_dbName + "_salinan"), checksums(m_dbName));
        QCOMPARE(QDir(m_temp).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    // Procedures, views and triggers made by an account the restoring server does not know
    // still work after the restore.
    void definersOfAnotherServerAreDropped()
    {
        const QString file = path("lain.sql");
        QVERIFY(backup(file, false));
        QByteArray dump = readFile(file);
        const QByteArray account = "`root`@`127.0.0.1`";
        QVERIFY(dump.contains("DEFINER=" + account));
        dump.replace("DEFINER=" + account, "DEFINER=`kasir`@`server-lama`");
        writeFile(file, dump);
        QVERIFY(restore(file, m_dbName + "_salinan"));
        KwDB->Reconnect("localhost", TestServer::user(), TestServer::port(), m_dbName + "_salinan",
                        TestServer::password());
        QCOMPARE(CallProc("sp_jumlah").first().Rows.first().first().toInt(), 3002);
        QCOMPARE(KwDB->GetInt("select count(*) from v_barang"), 3002);
        ExecSQL("INSERT INTO catatan (isi) VALUES ('a')");
        QCOMPARE(KwDB->GetString("select isi from catatan"), QString("A"));
        KwDB->Reconnect("localhost", TestServer::user(), TestServer::port(), m_dbName,
                        TestServer::password());
    }

    void damagedFileLeavesDatabase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("damage"); // 0 flip bytes, 1 cut in half, 2 empty, 3 switches database
        QTest::newRow("kwb bytes changed") << "rusak.kwb" << 0;
        QTest::newRow("kwb cut") << "potong.kwb" << 1;
        QTest::newRow("kwb empty") << "kosong.kwb" << 2;
        QTest::newRow("sql cut inside a statement") << "potong.sql" << 1;
        QTest::newRow("sql empty") << "kosong.sql" << 2;
        QTest::newRow("sql of another database") << "lain_db.sql" << 3;
    }
    void damagedFileLeavesDatabase()
    {
        QFETCH(QString, name);
        QFETCH(int, damage);
        const bool kwb = name.endsWith(".kwb");
        const QString base = path("utuh.sql");
        QVERIFY(backup(base, kwb));
        QByteArray content = readFile(kwb ? base + ".kwb" : base);
        if (damage == 0)
            for (int i = content.size() / 2; i < content.size() / 2 + 16; ++i)
                content[i] = char(content[i] ^ 0x5a);
        else if (damage == 1)
            content.truncate(content.size() / 2);
        else if (damage == 2)
            content.clear();
        else
            content = "CREATE DATABASE /*!32312 IF NOT EXISTS*/ `lain`;\nUSE `lain`;\n" + content;
        writeFile(path(name), content);

        const QMap<QString, qlonglong> before = checksums(m_dbName);
        QVERIFY_EXCEPTION_THROWN(restore(path(name), m_dbName), EKwError);
        QCOMPARE(checksums(m_dbName), before);
        QCOMPARE(QDir(m_temp).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    void otherExtensionDoesNothing()
    {
        const QString file = path("catatan.txt");
        writeFile(file, "drop table barang;");
        QVERIFY(!restore(file, m_dbName));
        QCOMPARE(KwDB->GetInt("select count(*) from barang"), 3002);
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
        const QString file = path(compress ? "gagal.sql" : "gagal_polos.sql");
        const QString target = compress ? file + ".kwb" : file;
        try {
            backup(file, compress, "salah");
            QFAIL("no error raised");
        } catch (const EKwError& e) {
            QVERIFY2(e.message().contains("mysqldump"), qPrintable(e.message()));
        }
        QVERIFY(!QFile::exists(target));
        QVERIFY(!QFile::exists(file + ".part"));
        QCOMPARE(QDir(m_temp).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());

        // An older backup of the same name stays as it was.
        writeFile(target, "lama");
        QVERIFY_EXCEPTION_THROWN(backup(file, compress, "salah"), EKwError);
        QCOMPARE(readFile(target), QByteArray("lama"));
    }

    // A statement the server refuses ends the restore with an error, not with success.
    void failingStatementIsReported()
    {
        const QString file = path("salah.sql");
        writeFile(file,
                  "CREATE TABLE a (i INT);\nINSERT INTO tidak_ada VALUES (1);\nCREATE TABLE b (i INT);\n");
        try {
            restore(file, m_dbName + "_salinan");
            QFAIL("no error raised");
        } catch (const EKwError& e) {
            QVERIFY2(e.message().contains("mysql") && e.message().contains("tidak_ada"),
                     qPrintable(e.message()));
        }
        QCOMPARE(KwDB->GetInt("select count(*) from information_schema.tables where table_schema=" +
                              QuotedSQL(m_dbName + "_salinan") + " and table_name='b'"),
                 0);
    }

    // The tools get the password through their environment only, and "localhost" as TCP.
    void passwordStaysOffTheCommandLine()
    {
        const QString bin = path("bin");
        QVERIFY(QDir().mkpath(bin));
        const QString log = path("argumen.txt");
        const QString script = "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + log +
                               "'\necho \"MYSQL_PWD=$MYSQL_PWD\" >> '" + log +
                               "'\nfor a in \"$@\"; do case \"$a\" in --result-file=*) echo 'SELECT 1;' > "
                               "\"${a#--result-file=}\";; esac; done\necho 'SELECT 1;'\n";
        writeFile(bin + "/mysqldump", script.toUtf8());
        QFile(bin + "/mysqldump").setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", bin.toLocal8Bit() + ":" + oldPath);
        const bool done = Backup(path("palsu.sql"), "localhost", true, 3307, "db", "r4hasia", "kasir");
        qputenv("PATH", oldPath);
        QVERIFY(done);
        const QStringList lines = QString::fromUtf8(readFile(log)).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.filter("r4hasia"), QStringList{"MYSQL_PWD=r4hasia"});
        QVERIFY(lines.contains("--host=127.0.0.1"));
        QVERIFY(lines.contains("--port=3307"));
        QVERIFY(lines.contains("--user=kasir"));
        QCOMPARE(lines.first(), QString("--no-defaults"));
    }

    // A dump that breaks off after writing part of its output leaves no container behind.
    void dumpFailingMidwayLeavesNoFile()
    {
        const QString bin = path("bin_putus");
        QVERIFY(QDir().mkpath(bin));
        writeFile(bin + "/mysqldump",
                  "#!/bin/sh\nhead -c 3000000 /dev/zero | tr '\\0' 'x'\necho 'putus' >&2\nexit 2\n");
        QFile(bin + "/mysqldump").setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const QString target = path("putus.sql.kwb");
        writeFile(target, "lama");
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
        QCOMPARE(readFile(target), QByteArray("lama"));
        QCOMPARE(QDir(path(".")).entryList({"putus*"}, QDir::Files | QDir::Hidden),
                 QStringList{"putus.sql.kwb"});
    }

    void adminBackupAndRestore()
    {
        const QString folder = path("terjadwal");
        QVERIFY(QDir().mkpath(folder));
        Outcome outcome = program({"backup", folder});
        QVERIFY2(outcome.status == aeOk, qPrintable(outcome.err));
        const QStringList files = QDir(folder).entryList({"*.kwb"});
        QCOMPARE(files.size(), 1);
        QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(TestServer::host()) + "_" +
                                    QString::number(TestServer::port()) + "_" + m_dbName +
                                    "_\\d{8}_\\d{4}\\.sql\\.kwb$")
                     .match(files.first())
                     .hasMatch(),
                 qPrintable(files.first()));
        QCOMPARE(outcome.out.trimmed(), QDir(folder).filePath(files.first()));
        QVERIFY(outcome.err.contains("Membuat dump database"));

        const QMap<QString, qlonglong> before = checksums(m_dbName);
        ExecSQL("DELETE FROM barang WHERE id > 10");
        outcome = program({"restore", QDir(folder).filePath(files.first())});
        QVERIFY2(outcome.status == aeOk, qPrintable(outcome.err));
        QVERIFY(outcome.err.contains("Memulihkan data"));
        QCOMPARE(checksums(m_dbName), before);

        // A damaged backup: failure status, database untouched.
        const QString damaged = path("rusak_admin.kwb");
        writeFile(damaged, readFile(QDir(folder).filePath(files.first())).left(1000));
        outcome = program({"restore", damaged});
        QCOMPARE(outcome.status, int(aeFailed));
        QCOMPARE(checksums(m_dbName), before);
    }

    void adminFailures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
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
        const Outcome outcome = admin(arguments);
        QCOMPARE(outcome.status, int(aeFailed));
        QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
    }

    void adminWrongPasswordFails()
    {
        qputenv("TOKORA_DB_PASSWORD", "salah");
        const QString folder = path("salah");
        QVERIFY(QDir().mkpath(folder));
        const Outcome outcome = admin({"backup", folder});
        qputenv("TOKORA_DB_PASSWORD", TestServer::password().toUtf8());
        QCOMPARE(outcome.status, int(aeFailed));
        QVERIFY2(outcome.err.contains("mysqldump"), qPrintable(outcome.err));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestKwBackup)
#include "tst_kwbackup.moc"
