/*
 * Checks KwTransaction, a scoped transaction on the program's connection. While one is alive,
 * autocommit is off and Active is true; Commit makes the rows lasting, and leaving the scope
 * without Commit rolls back. Either way autocommit is turned back on. A second connection named
 * "other" sees only committed rows, which is how the tests tell a commit from pending work. Nested
 * transactions join the outermost one: only its Commit publishes, and an inner one that ends
 * without Commit makes the outer Commit throw.
 */
#include "TestServer.h"
#include "db/KwDBModule.h"

#include <QSqlQuery>
#include <QtTest>

// Scoped transactions: all or nothing, autocommit back on in every case.
class TestKwDBTransaction : public QObject
{
    Q_OBJECT
    QString m_dbName;
    TKwDB* m_db = nullptr;

    int rows() { return KwDB->GetInt("select count(*) from t"); }
    // What another session sees: only committed rows.
    int committedRows()
    {
        QSqlQuery q(QSqlDatabase::database("other"));
        // Returns -1 when the query fails, a value no expected count matches.
        if (!q.exec("select count(*) from t") || !q.next())
            return -1;
        return q.value(0).toInt();
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_dbName = TestServer::createDatabase("kwtrans");
        m_db = new TKwDB;
        QVERIFY(m_db->Reconnect("localhost", TestServer::user(), TestServer::port(), m_dbName,
                                TestServer::password()));
        ExecSQL("CREATE TABLE t (id INT PRIMARY KEY) ENGINE=InnoDB");
        QSqlDatabase other = QSqlDatabase::addDatabase("QMYSQL", "other");
        other.setHostName(TestServer::host());
        other.setPort(TestServer::port());
        other.setUserName(TestServer::user());
        other.setPassword(TestServer::password());
        other.setDatabaseName(m_dbName);
        QVERIFY(other.open());
    }
    void init()
    {
        // Runs before every slot and empties t, so each slot starts from zero rows.
        if (KwDB)
            ExecSQL("delete from t");
    }
    void cleanupTestCase()
    {
        delete m_db;
        if (!m_dbName.isEmpty())
            TestServer::dropDatabase(m_dbName);
    }

    void commitKeepsEverything()
    {
        {
            KwTransaction trans;
            QVERIFY(KwTransaction::Active());
            QCOMPARE(KwDB->GetInt("select @@autocommit"), 0);
            ExecSQL("insert into t values (1)");
            ExecSQL("insert into t values (2)");
            // The rows are still uncommitted, so the other session sees none.
            QCOMPARE(committedRows(), 0);
            trans.Commit();
        }
        QVERIFY(!KwTransaction::Active());
        QCOMPARE(committedRows(), 2);
        QCOMPARE(KwDB->GetInt("select @@autocommit"), 1);
    }

    void errorRollsBackEverything()
    {
        try {
            KwTransaction trans;
            ExecSQL("insert into t values (1)");
            ExecSQL("insert into t values (1)"); // duplicate key
            trans.Commit();
            QFAIL("no error raised");
        } catch (const EDatabaseError& e) {
            QCOMPARE(e.code(), 1062);
        }
        // Leaving the scope through the exception rolled back the first insert too.
        QCOMPARE(rows(), 0);
        QCOMPARE(KwDB->GetInt("select @@autocommit"), 1);
        QVERIFY(!KwTransaction::Active());
    }

    void innerFailureDoomsOuter()
    {
        try {
            KwTransaction outer;
            ExecSQL("insert into t values (1)");
            try {
                KwTransaction inner;
                ExecSQL("insert into t values (2)");
                // The inner transaction ends without Commit because of this exception.
                throw EKwError("batal");
            } catch (const EKwError&) {
                // swallowed by a careless caller: the outer one must not commit half
            }
            ExecSQL("insert into t values (3)");
            // Must throw, because the inner transaction failed; the message names Transaksi, and
            // all three inserts are rolled back.
            outer.Commit();
            QFAIL("the outer transaction committed");
        } catch (const EKwError& e) {
            QVERIFY(e.message().contains("Transaksi"));
        }
        QCOMPARE(rows(), 0);
        QCOMPARE(KwDB->GetInt("select @@autocommit"), 1);
    }

    void nestedCommitsJoinOuter()
    {
        {
            KwTransaction outer;
            {
                KwTransaction inner;
                ExecSQL("insert into t values (1)");
                inner.Commit();
            }
            QCOMPARE(committedRows(), 0); // the inner commit is part of the outer one
            // Only this outer Commit makes the inner insert visible to the other session.
            outer.Commit();
        }
        QCOMPARE(committedRows(), 1);
    }
};

QTEST_GUILESS_MAIN(TestKwDBTransaction)
#include "tst_kwdbtransaction.moc"
