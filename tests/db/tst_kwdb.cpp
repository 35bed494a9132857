#include "ScriptedMessages.h"
#include "TestServer.h"
#include "db/KwDBModule.h"
#include "db/TypeUnit.h"

#include <QSqlError>
#include <QTemporaryDir>
#include <QtTest>

// The connection, the settings file, the statement helpers and the error reporter,
// against the test server.
class TestKwDB : public QObject
{
    Q_OBJECT
    QString m_dbName;
    TKwDB* m_db = nullptr;

    void connectTestServer(const QString& host = "localhost")
    {
        QVERIFY(
            m_db->Reconnect(host, TestServer::user(), TestServer::port(), m_dbName, TestServer::password()));
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_dbName = TestServer::createDatabase("kwdb");
        m_db = new TKwDB;
        QCOMPARE(KwDB, m_db);
        QCOMPARE(m_db->Host(), QString("localhost"));
        QCOMPARE(m_db->Port(), 9393);
        QCOMPARE(m_db->User(), QString("root"));
        QCOMPARE(m_db->Password(), QString("pavo418"));
        QCOMPARE(m_db->Database(), QString("kw_tokorav2"));
        QVERIFY(!m_db->Connected());
        connectTestServer();
        ExecSQL("CREATE TABLE induk (id INT PRIMARY KEY, nama VARCHAR(40) NOT NULL UNIQUE) ENGINE=InnoDB");
        ExecSQL("CREATE TABLE anak (id INT PRIMARY KEY, idinduk INT NOT NULL, "
                "FOREIGN KEY (idinduk) REFERENCES induk (id)) ENGINE=InnoDB");
        ExecSQL("CREATE TABLE teks (id INT PRIMARY KEY, isi TEXT, angka DECIMAL(18,4)) ENGINE=InnoDB");
    }
    void cleanupTestCase()
    {
        delete m_db;
        QVERIFY(!KwDB);
        if (!m_dbName.isEmpty())
            TestServer::dropDatabase(m_dbName);
    }

    void sessionIsPrepared()
    {
        QVERIFY(KwDB->Connected());
        QCOMPARE(KwDB->GetString("select @@character_set_connection"), QString("utf8mb4"));
        QVERIFY(!KwDB->GetString("select @@session.sql_mode").contains("NO_BACKSLASH_ESCAPES"));
        QCOMPARE(KwDB->GetString("select @@session.tx_isolation"), QString("READ-COMMITTED"));
        QCOMPARE(KwDB->GetString("select database()"), m_dbName);
    }

    void backslashModeIsRemovedFromSession()
    {
        ExecSQL("SET SESSION sql_mode = 'STRICT_TRANS_TABLES,NO_BACKSLASH_ESCAPES'");
        connectTestServer();
        QVERIFY(!KwDB->GetString("select @@session.sql_mode").contains("NO_BACKSLASH_ESCAPES"));
    }

    void serverTime()
    {
        const QDateTime server = KwDB->GetDateTime("select current_timestamp");
        QVERIFY(qAbs(KwDB->ServerTime().secsTo(server)) <= 2);
    }
};

QTEST_GUILESS_MAIN(TestKwDB)
#include "tst_kwdb.moc"
