/*
 * Tests the global database module against a live test server. It covers the session prepared on
 * connect, the settings file round trip, typed value reads with their defaults for no row or NULL,
 * statement errors, quoting of awkward values, and the error reporter's messages and reconnects.
 * The single TKwDB made in initTestCase becomes the global KwDB, and the ExecSQL, InsertRow,
 * UpdateRows, DeleteRows and ShowDBError calls here all act through it. Deleting it clears KwDB
 * again. The tables created at the start are shared by every test, so the tests that need known
 * rows delete the old ones first.
 */
#include "ScriptedMessages.h"
#include "TestServer.h"
#include "db/KwDBModule.h"
#include "db/TypeUnit.h"

#include "util/KwFunctions.h"

#include <QSettings>
#include <QSqlError>
#include <QTemporaryDir>
#include <QtTest>

// The connection, the settings file, the statement helpers and the error reporter,
// against the test server.
class TestKwDB : public QObject
{
    Q_OBJECT
    QString m_dbName;
    // Set to the module created in initTestCase and deleted in cleanupTestCase; deleting it also
    // empties the global KwDB.
    TKwDB* m_db = nullptr;

    // Connects with the test server's account to this run's own database. On failure, QVERIFY
    // returns only from this helper, so the caller's own checks decide the outcome.
    void connectTestServer(const QString& host = "localhost")
    {
        QVERIFY(
            m_db->Reconnect(host, TestServer::user(), TestServer::port(), m_dbName, TestServer::password()));
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        // Each run gets a fresh database; its name is kept for init, the error message checks and
        // cleanup.
        m_dbName = TestServer::createDatabase("kwdb");
        m_db = new TKwDB;
        // Constructing the module registers it as the global KwDB and fills the defaults checked
        // next. These hold until connectTestServer or init replaces them.
        QCOMPARE(KwDB, m_db);
        QCOMPARE(m_db->Host(), QString("localhost"));
        QCOMPARE(m_db->Port(), 9393);
        QCOMPARE(m_db->User(), QString("root"));
        QCOMPARE(m_db->Password(), QString("pavo418"));
        QCOMPARE(m_db->Database(), QString("kw_tokorav2"));
        // A new module stays unconnected until Reconnect is called.
        QVERIFY(!m_db->Connected());
        connectTestServer();
        // The unique nama lets the reporter test provoke a duplicate entry, and anak's foreign key
        // lets it provoke a parent still in use. InnoDB is the engine that enforces that key.
        ExecSQL("CREATE TABLE induk (id INT PRIMARY KEY, nama VARCHAR(40) NOT NULL UNIQUE) ENGINE=InnoDB");
        ExecSQL("CREATE TABLE anak (id INT PRIMARY KEY, idinduk INT NOT NULL, "
                "FOREIGN KEY (idinduk) REFERENCES induk (id)) ENGINE=InnoDB");
        // angka is DECIMAL(18,4), so 12.3456 fits exactly while 1e20 overflows it; isi takes the
        // awkward text values.
        ExecSQL("CREATE TABLE teks (id INT PRIMARY KEY, isi TEXT, angka DECIMAL(18,4)) ENGINE=InnoDB");
    }
    // Every test starts with the test server's settings (the connection stays open).
    void init()
    {
        // When initTestCase stopped before creating the module, there is nothing to reset.
        if (!KwDB)
            return;
        // Settings tests overwrite these values in memory. Resetting them keeps a later Reconnect
        // or settings check from seeing a previous test's values.
        KwDB->SetHost("localhost");
        KwDB->SetUser(TestServer::user());
        KwDB->SetPassword(TestServer::password());
        KwDB->SetPort(TestServer::port());
        KwDB->SetDatabase(m_dbName);
    }
    void cleanupTestCase()
    {
        // The check after the delete proves that destroying the module resets KwDB.
        delete m_db;
        QVERIFY(!KwDB);
        // When the server was unavailable no database was created, so none is dropped.
        if (!m_dbName.isEmpty())
            TestServer::dropDatabase(m_dbName);
    }

    void sessionIsPrepared()
    {
        QVERIFY(KwDB->Connected());
        // The module prepares every session on connect: utf8mb4, READ-COMMITTED, the chosen
        // database and no NO_BACKSLASH_ESCAPES.
        QCOMPARE(KwDB->GetString("select @@character_set_connection"), QString("utf8mb4"));
        QVERIFY(!KwDB->GetString("select @@session.sql_mode").contains("NO_BACKSLASH_ESCAPES"));
        QCOMPARE(KwDB->GetString("select @@session.tx_isolation"), QString("READ-COMMITTED"));
        QCOMPARE(KwDB->GetString("select database()"), m_dbName);
    }

    void backslashModeIsRemovedFromSession()
    {
        // The flag set on this session is absent again once connectTestServer has reconnected.
        ExecSQL("SET SESSION sql_mode = 'STRICT_TRANS_TABLES,NO_BACKSLASH_ESCAPES'");
        connectTestServer();
        QVERIFY(!KwDB->GetString("select @@session.sql_mode").contains("NO_BACKSLASH_ESCAPES"));
    }

    void serverTime()
    {
        const QDateTime server = KwDB->GetDateTime("select current_timestamp");
        // Two seconds allow for the time between the two reads.
        QVERIFY(qAbs(KwDB->ServerTime().secsTo(server)) <= 2);
    }

    // --- settings file ----------------------------------------------------------------

    void settingsRoundTrip()
    {
        QTemporaryDir dir;
        // The settings file goes to a temporary directory, so setting.ini is written and read
        // there and is removed with the directory.
        SetAppDirs(dir.path());
        // The password mixes non-ASCII text, INI separators, quotes, a backslash and a comment
        // sign; it must come back unchanged.
        const QString password = QString::fromUtf8("pässwörd ✓ 日本; =,\"'\\ #x");
        KwDB->SetHost("server-toko");
        KwDB->SetUser("kasir");
        KwDB->SetPassword(password);
        KwDB->SetDatabase("kw_toko_ü");
        KwDB->SetPort(3307);
        KwDB->SaveSettings();
        QVERIFY(QFile::exists(dir.path() + "/setting.ini"));
        QFile file(dir.path() + "/setting.ini");
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The raw file bytes must not contain the plain password.
        QVERIFY2(!file.readAll().contains(password.toUtf8()), "the password is stored obscured");

        // Every field is overwritten, so LoadSettings has to restore each one from the file.
        KwDB->SetHost("x");
        KwDB->SetUser("x");
        KwDB->SetPassword("x");
        KwDB->SetDatabase("x");
        KwDB->SetPort(1);
        QVERIFY(KwDB->LoadSettings());
        QCOMPARE(KwDB->Host(), QString("server-toko"));
        QCOMPARE(KwDB->User(), QString("kasir"));
        QCOMPARE(KwDB->Password(), password);
        QCOMPARE(KwDB->Database(), QString::fromUtf8("kw_toko_ü"));
        QCOMPARE(KwDB->Port(), 3307);

        // An explicit file name.
        KwDB->SetPort(4406);
        // Given a file name, SaveSettings writes there. QSettings then reads the port and server
        // keys from the database group.
        KwDB->SaveSettings(dir.path() + "/lain.ini");
        QSettings other(dir.path() + "/lain.ini", QSettings::IniFormat);
        QCOMPARE(other.value("database/port").toInt(), 4406);
        QCOMPARE(other.value("database/server").toString(), QString("server-toko"));
    }

    void settingsWithoutFile()
    {
        QTemporaryDir dir;
        SetAppDirs(dir.path());
        KwDB->SetHost("tetap");
        KwDB->SetUser("pengguna");
        KwDB->SetPassword("rahasia");
        KwDB->SetDatabase("basisdata");
        KwDB->SetPort(1234);
        // Without setting.ini LoadSettings returns false. Only the port goes back to the default
        // seen in initTestCase; host, user, password and database keep their values.
        QVERIFY(!KwDB->LoadSettings());
        QCOMPARE(KwDB->Port(), 9393);
        QCOMPARE(KwDB->Host(), QString("tetap"));
        QCOMPARE(KwDB->User(), QString("pengguna"));
        QCOMPARE(KwDB->Password(), QString("rahasia"));
        QCOMPARE(KwDB->Database(), QString("basisdata"));
    }

    void settingsWithEmptyDatabaseName()
    {
        QTemporaryDir dir;
        SetAppDirs(dir.path());
        QFile file(dir.path() + "/setting.ini");
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A hand-written file with CRLF lines, an empty databasename and no port key; the password
        // is stored through Obscure.
        file.write("[database]\r\nserver=192.168.1.5\r\ndatabasename=\r\nusername=gudang\r\npassword=" +
                   Obscure("kunci").toUtf8() + "\r\n");
        file.close();
        KwDB->SetPort(1234);
        // An empty database name makes LoadSettings report failure. Host, user and password are
        // still taken from the file, the database becomes empty and the missing port falls back to
        // the default.
        QVERIFY(!KwDB->LoadSettings());
        QCOMPARE(KwDB->Host(), QString("192.168.1.5"));
        QCOMPARE(KwDB->User(), QString("gudang"));
        QCOMPARE(KwDB->Password(), QString("kunci"));
        QCOMPARE(KwDB->Database(), QString());
        QCOMPARE(KwDB->Port(), 9393);
    }

    // --- reading values ---------------------------------------------------------------

    void getValue_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("expected");
        // This query returns no row, so it yields the default GetValue gives for each kind.
        const QString none = "select 1 from dual where 1=0";
        QTest::newRow("string") << "select 'abc'" << int(QMetaType::QString) << QVariant("abc");
        // A DECIMAL read as a string keeps the column's four decimals, "12.5000"; read as a double
        // it is plain 12.5.
        QTest::newRow("decimal as exact text")
            << "select cast(12.5 as decimal(18,4))" << int(QMetaType::QString) << QVariant("12.5000");
        QTest::newRow("decimal as double")
            << "select cast(12.5 as decimal(18,4))" << int(QMetaType::Double) << QVariant(12.5);
        QTest::newRow("integer") << "select 42" << int(QMetaType::Int) << QVariant(42);
        QTest::newRow("large integer")
            << "select 9000000000" << int(QMetaType::LongLong) << QVariant(Q_INT64_C(9000000000));
        QTest::newRow("boolean") << "select 1" << int(QMetaType::Bool) << QVariant(true);
        QTest::newRow("date") << "select date('2026-01-02')" << int(QMetaType::QDate)
                              << QVariant(QDate(2026, 1, 2));
        QTest::newRow("date-time") << "select timestamp('2026-01-02 03:04:05')" << int(QMetaType::QDateTime)
                                   << QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        QTest::newRow("no row: string") << none << int(QMetaType::QString) << QVariant(QString(""));
        QTest::newRow("no row: integer") << none << int(QMetaType::Int) << QVariant(0);
        QTest::newRow("no row: large integer") << none << int(QMetaType::LongLong) << QVariant(Q_INT64_C(0));
        QTest::newRow("no row: small integer")
            << none << int(QMetaType::Short) << QVariant::fromValue(short(0));
        QTest::newRow("no row: float") << none << int(QMetaType::Double) << QVariant(0.0);
        QTest::newRow("no row: boolean") << none << int(QMetaType::Bool) << QVariant(false);
        QTest::newRow("no row: date") << none << int(QMetaType::QDate) << QVariant(QDate());
        QTest::newRow("no row: date-time") << none << int(QMetaType::QDateTime) << QVariant(QDateTime());
        // Decimal::fromUnits takes the value scaled by 10^4: 12345678901234.5678 becomes
        // 123456789012345678 units, exact where a double would round.
        QTest::newRow("decimal exact")
            << "select cast(12345678901234.5678 as decimal(19,4))" << int(TKwDB::KindDecimal())
            << QVariant::fromValue(Decimal::fromUnits(Q_INT64_C(123456789012345678)));
        QTest::newRow("no row: decimal")
            << none << int(TKwDB::KindDecimal()) << QVariant::fromValue(Decimal());
        // A kind with no default of its own gives an invalid QVariant when there is no row.
        QTest::newRow("no row: other kind") << none << int(QMetaType::QByteArray) << QVariant();
        // SQL NULL reads like a missing row: the kind's empty value, here an empty string.
        QTest::newRow("null value: string")
            << "select null" << int(QMetaType::QString) << QVariant(QString(""));
        QTest::newRow("null value: integer") << "select null" << int(QMetaType::Int) << QVariant(0);
    }
    void getValue()
    {
        QFETCH(QString, sql);
        QFETCH(int, kind);
        QFETCH(QVariant, expected);
        const QVariant value = KwDB->GetValue(sql, QMetaType::Type(kind));
        // The type is compared first because QVariant equality alone would let, say, an int 0
        // match a short 0.
        QCOMPARE(value.userType(), expected.userType());
        QCOMPARE(value, expected);
    }

    // --- statements and their errors -----------------------------------------------------

    void execSQLErrors_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("code");
        QTest::newRow("missing table") << "select * from tidakada" << 1146;
        // An error in the second statement of the text still raises, so statements after the first
        // are checked too.
        QTest::newRow("error in a later statement of the text") << "select 1; select * from tidakada" << 1146;
        QTest::newRow("syntax") << "selec 1" << 1064;
        QTest::newRow("column count") << "insert into induk values (1)" << 1136;
    }
    void execSQLErrors()
    {
        QFETCH(QString, sql);
        QFETCH(int, code);
        try {
            ExecSQL(sql);
            QFAIL("no error raised");
        } catch (const EDatabaseError& e) {
            QCOMPARE(e.code(), code);
            QVERIFY(!e.message().isEmpty());
        }
        // After each error, the same connection still answers a query.
        QCOMPARE(KwDB->GetInt("select 7"), 7); // the connection is still usable
    }

    void withoutModuleNothingRuns()
    {
        TKwDB* saved = KwDB;
        KwDB = nullptr;
        // With KwDB cleared, ExecSQL returns false instead of raising.
        const bool ran = ExecSQL("insert into induk values (99, 'tidak')");
        // KwDB is restored before any check, since a failing QVERIFY returns at once and would
        // leave the global empty for the later tests.
        KwDB = saved;
        QVERIFY(!ran);
        // The count shows the insert never reached the server.
        QCOMPARE(KwDB->GetInt("select count(*) from induk where id=99"), 0);
    }

    void buildFailureIsReported()
    {
        try {
            // Two columns are paired with a single value. The failure to build this statement
            // carries code 0 and a message naming the table.
            UpdateRows("induk", {"id", "nama"}, true, {"1"}, {"id"}, {"1"});
            QFAIL("no error raised");
        } catch (const EDatabaseError& e) {
            QCOMPARE(e.code(), 0);
            QVERIFY(e.message().contains("induk"));
        }
    }

    // Values that break naive quoting are stored and read back unchanged, and as keys
    // they select exactly their own row.
    void hostileValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("single quote") << "O'Brien";
        QTest::newRow("doubled quotes") << "''";
        QTest::newRow("double quote") << "say \"hi\"";
        QTest::newRow("backslash") << "C:\\data\\file";
        QTest::newRow("trailing backslash") << "akhir\\";
        QTest::newRow("backslash quote") << "\\'";
        QTest::newRow("injection") << "x'); DROP TABLE teks; --";
        QTest::newRow("injection after backslash") << "x\\'); DROP TABLE teks; --";
        // An embedded NUL and control characters must round-trip like any other character.
        QTest::newRow("NUL") << QString("a") + QChar(0) + QString("b");
        QTest::newRow("control characters") << "tab\tcr\rlf\n\x1a";
        QTest::newRow("wildcards") << "50% _x_";
        QTest::newRow("non-ASCII") << QString::fromUtf8("Ünïcödé — 日本語 😀");
        QTest::newRow("word null quoted inside") << "'null'";
    }
    void hostileValues()
    {
        QFETCH(QString, value);
        ExecSQL("delete from teks");
        InsertRow("teks", {"id", "isi"}, true, {"1", value});
        QCOMPARE(KwDB->GetString("select isi from teks where id=1"), value);

        // Doubling the value gives a stored text that differs visibly from the first one. The same
        // text is then used as data and, through QuotedSQL, as a key.
        const QString other = value + "|" + value;
        UpdateRows("teks", {"isi"}, true, {other}, {"id"}, {"1"});
        QCOMPARE(KwDB->GetString("select isi from teks where id=1"), other);
        // Exactly one row matches, so the quoted key is compared as literal text.
        QCOMPARE(KwDB->GetInt("select count(*) from teks where isi=" + QuotedSQL(other)), 1);

        // A second row shows that DeleteRows removes only the row whose isi equals the value.
        InsertRow("teks", {"id", "isi"}, true, {"2", "lain"});
        DeleteRows("teks", {"isi"}, true, {other});
        QCOMPARE(KwDB->GetInt("select count(*) from teks"), 1);
        QCOMPARE(KwDB->GetString("select isi from teks"), QString("lain"));
    }

    void nullWordIsStoredAsNull()
    {
        ExecSQL("delete from teks");
        // The word null, in any letter case, is stored as SQL NULL, while the numeric text is
        // stored unchanged. A value with quotes around the word stays text, as in hostileValues.
        InsertRow("teks", {"id", "isi", "angka"}, true, {"1", "NuLL", "12.3456"});
        // UnknownType asks for the raw value, so the NULL is not turned into an empty string.
        QVERIFY(KwDB->GetValue("select isi from teks", QMetaType::UnknownType).isNull());
        QCOMPARE(KwDB->GetString("select angka from teks"), QString("12.3456"));
    }

    // --- the error reporter -------------------------------------------------------------

    void reporterMessagesFromServerErrors()
    {
        ScriptedMessages messages;
        ExecSQL("delete from anak");
        ExecSQL("delete from induk");
        InsertRow("induk", {"id", "nama"}, true, {"1", "Satu"});
        // A child row referring to parent 1, so deleting that parent hits the foreign key.
        InsertRow("anak", {"id", "idinduk"}, false, {"1", "1"});

        // The one warning an action's error produces.
        auto report = [&](const std::function<void()>& action) -> QString {
            // The action's exception goes to ShowDBError. Anything other than exactly one Warning
            // returns a descriptive text, which makes the following comparison fail.
            messages.clear();
            try {
                action();
            } catch (const std::exception& e) {
                ShowDBError(nullptr, e);
            }
            if (messages.shown.size() != 1 || messages.shown.first().first != MessageService::Warning)
                return "not one warning: " + messages.texts().join(" | ");
            return messages.last();
        };

        // Inserting the same nama again breaks its unique key.
        QString text = report([] { InsertRow("induk", {"id", "nama"}, true, {"2", "Satu"}); });
        QVERIFY2(text.startsWith("Terjadi duplikasi data\r\nPesan : Duplicate entry 'Satu'"),
                 qPrintable(text));

        text = report([] { DeleteRows("induk", {"id"}, false, {"1"}); });
        QCOMPARE(text, QString("Data tidak dapat dihapus karena sudah digunakan dalam proses"));

        // The word null becomes SQL NULL, which the NOT NULL nama column refuses.
        text = report([] { InsertRow("induk", {"id", "nama"}, true, {"3", "null"}); });
        QCOMPARE(text, QString("Data masih kosong\r\nPesan : Column 'nama' cannot be null"));

        // A text longer than its column, a number too large or not a number: named by column.
        text = report([] { InsertRow("induk", {"id", "nama"}, true, {"4", QString(41, 'x')}); });
        // A 41-character text in the VARCHAR(40) column; the message names the column taken from
        // the server's error.
        QCOMPARE(text, QString("Data terlalu panjang untuk kolom nama"));
        text = report([] { InsertRow("teks", {"id", "angka"}, false, {"9", "1e20"}); });
        // 1e20 does not fit DECIMAL(18,4), which allows at most 14 digits before the point.
        QCOMPARE(text, QString("Nilai angka terlalu besar untuk kolom angka"));
        text = report([] { InsertRow("teks", {"id", "angka"}, true, {"9", "abc"}); });
        QCOMPARE(text, QString("Nilai tidak sah untuk kolom angka"));
        // None of the failed inserts left a row behind.
        QCOMPARE(KwDB->GetInt("select count(*) from induk where id=4"), 0);

        text = report([] { ExecSQL("select * from tidakada"); });
        // Errors with no specific message show the server's text, with the table qualified by the
        // database, followed by the code.
        QCOMPARE(text, "Terjadi kesalahan \r\nPesan : Table '" + m_dbName +
                           ".tidakada' doesn't exist\r\nKode : 1146");
    }

    void reporterReconnectsLostConnection()
    {
        ScriptedMessages messages;
        const int before = KwDB->GetInt("select connection_id()");
        // Killing this session from an admin connection makes the next statement fail as a lost
        // connection.
        TestServer::adminExec("KILL CONNECTION " + QString::number(before));
        int code = 0;
        try {
            ExecSQL("select 1");
            QFAIL("no error raised");
        } catch (const EDatabaseError& e) {
            code = e.code();
            ShowDBError(this, e);
        }
        qInfo("a killed connection reports code %d", code);
        // The code a killed connection gives varies, so any of the three is accepted and the one
        // seen is logged.
        QVERIFY2(code == 2006 || code == 2013 || code == 1927, qPrintable(QString::number(code)));
        // ShowDBError announces the reconnect and then performs it. The new connection id and the
        // prepared character set confirm this.
        QCOMPARE(messages.texts(), QStringList{"Database terputus, sedang mencoba koneksi ulang"});
        QVERIFY(KwDB->Connected());
        const int after = KwDB->GetInt("select connection_id()");
        QVERIFY(after != before);
        QCOMPARE(KwDB->GetString("select @@character_set_connection"), QString("utf8mb4"));
    }

    void closedConnectionIsReopenedByReporter()
    {
        ScriptedMessages messages;
        // A deliberately closed connection reports the same 2006 code as a lost one and is
        // reopened the same way.
        KwDB->Disconnect();
        QVERIFY(!KwDB->Connected());
        try {
            ExecSQL("select 1");
            QFAIL("no error raised");
        } catch (const EDatabaseError& e) {
            QCOMPARE(e.code(), 2006);
            ShowDBError(nullptr, e);
        }
        QCOMPARE(messages.texts(), QStringList{"Database terputus, sedang mencoba koneksi ulang"});
        QVERIFY(KwDB->Connected());
    }

    void reporterOtherErrors_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no server code")
            << "db0" << QStringList{"Terjadi kesalahan \r\nPesan : Gagal\r\nKode : 0"};
        QTest::newRow("cannot connect 2003")
            << "db2003" << QStringList{"Tidak dapat terkonesi dengan database"};
        // Code 18 gets the same connect-failure message as 2003.
        QTest::newRow("cannot connect 18") << "db18" << QStringList{"Tidak dapat terkonesi dengan database"};
        QTest::newRow("program message") << "kw" << QStringList{"Kode barang harus diisi"};
        QTest::newRow("any exception") << "std" << QStringList{"kehabisan"};
        // EAbort produces no message at all, hence the empty expected list.
        QTest::newRow("abort is silent") << "abort" << QStringList();
    }
    void reporterOtherErrors()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, expected);
        ScriptedMessages messages;
        if (kind == "db0")
            ShowDBError(nullptr, EDatabaseError(0, "Gagal"));
        else if (kind == "db2003")
            ShowDBError(nullptr, EDatabaseError(2003, "Can't connect"));
        else if (kind == "db18")
            ShowDBError(nullptr, EDatabaseError(18, "x"));
        else if (kind == "kw")
            ShowDBError(nullptr, EKwError("Kode barang harus diisi"));
        else if (kind == "std")
            ShowDBError(nullptr, std::runtime_error("kehabisan"));
        else
            ShowDBError(nullptr, EAbort());
        QCOMPARE(messages.texts(), expected);
    }

    void connectFailures()
    {
        // Port 1 is assumed to have no listener, so the connect is refused with 2003.
        const int closedPort = 1; // nothing listens there
        try {
            KwDB->Reconnect("localhost", TestServer::user(), closedPort, m_dbName, TestServer::password());
            QFAIL("connected to a closed port");
        } catch (const EDatabaseError& e) {
            QCOMPARE(e.code(), 2003);
            QCOMPARE(DBErrorMessage(e), QString("Tidak dapat terkonesi dengan database"));
        }
        // A failed Reconnect leaves the module disconnected.
        QVERIFY(!KwDB->Connected());
        try {
            KwDB->Reconnect("127.0.0.1", TestServer::user(), TestServer::port(), m_dbName, "salah");
            QFAIL("connected with a wrong password");
        } catch (const EDatabaseError& e) {
            // A wrong password gives 1045; an unknown database, tried next, gives 1049.
            QCOMPARE(e.code(), 1045);
        }
        try {
            KwDB->Reconnect("localhost", TestServer::user(), TestServer::port(), "tidak_ada_db",
                            TestServer::password());
            QFAIL("connected to a missing database");
        } catch (const EDatabaseError& e) {
            QCOMPARE(e.code(), 1049);
        }
        // Restores the working connection that the remaining tests rely on.
        connectTestServer();
        QVERIFY(KwDB->Connected());
    }
};

QTEST_GUILESS_MAIN(TestKwDB)
#include "tst_kwdb.moc"
