#include "TestDatabase.h"
#include "TestServer.h"
#include "db/KwDBModule.h"
#include "db/KwSideRead.h"
#include "db/KwTransaction.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

// The rows as "a|b" lines, a null as "<null>".
QStringList lines(const TKwRowSet& rows)
{
    QStringList out;
    const int columns = rows.columns.size();
    for (int r = 0; r < rows.rows; ++r) {
        QStringList values;
        for (int c = 0; c < columns; ++c) {
            const QVariant& v = rows.cells[size_t(r * columns + c)];
            values << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        out << values.join('|');
    }
    return out;
}

bool sideConnectionsLeft()
{
    for (const QString& name : QSqlDatabase::connectionNames())
        if (name.startsWith("kwdb-side"))
            return true;
    return false;
}

} // namespace

// A read beside the program's connection: the same rows as on it, what a transaction on it
// holds, its errors, and no connection left behind.
class TestKwSideRead : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_db = std::make_unique<TestDatabase>("sideread");
        ExecSQL(
            "CREATE TABLE satuan (idsatuan INT PRIMARY KEY, kode VARCHAR(10) NOT NULL, harga DECIMAL(19,4))");
        ExecSQL("INSERT INTO satuan VALUES (1, 'BOX', 1250.5), (2, 'kilogram é', NULL)");
    }
    void cleanupTestCase() { m_db.reset(); }

    void readsWhatTheProgramReads()
    {
        const QString sql = "select idsatuan, kode, harga from satuan order by idsatuan";
        TKwSideRead side(sql);
        ExecSQL("select 1"); // the program's connection is free meanwhile
        const QStringList expected = {"1|BOX|1250.5000", "2|kilogram é|<null>"};
        QCOMPARE(lines(side.rows()), expected);
        QVERIFY(!sideConnectionsLeft());
        // on a connection of its own, set as the program's
        const QString program = KwDB->GetString("select connection_id()");
        QVERIFY(TKwSideRead("select connection_id()").rows().cells.at(0).toString() != program);
        const QString session = "select @@session.tx_isolation, @@session.character_set_client, "
                                "@@session.sql_mode like '%NO_BACKSLASH_ESCAPES%'";
        QCOMPARE(lines(TKwSideRead(session).rows()), QStringList{"READ-COMMITTED|utf8mb4|0"});
    }

    // A setting of the program's session, whatever changed it, holds on the side connection
    // too: values read and compare the same on both.
    void sessionOfTheProgramIsCarriedOver_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::newRow("time zone") << "time_zone"
                                   << "+07:00";
        QTest::newRow("isolation") << "tx_isolation"
                                   << "SERIALIZABLE";
        QTest::newRow("results") << "character_set_results"
                                 << "latin1";
        QTest::newRow("collation") << "collation_connection"
                                   << "utf8mb4_bin";
        QTest::newRow("sql_mode") << "sql_mode"
                                  << "ANSI_QUOTES";
        QTest::newRow("empty sql_mode") << "sql_mode"
                                        << "";
    }
    void sessionOfTheProgramIsCarriedOver()
    {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        const QString read = "select @@session." + variable;
        const QString before = KwDB->GetString(read);
        ExecSQL("SET @@session." + variable + "=" + QuotedSQL(value));
        const QString side = TKwSideRead(read).rows().cells.at(0).toString();
        ExecSQL("SET @@session." + variable + "=" + QuotedSQL(before));
        QCOMPARE(side, value);
        QVERIFY(!sideConnectionsLeft());
    }

    // Rows of an open transaction are seen: the read is then done on the program's connection.
    void seesTheOpenTransaction()
    {
        KwTransaction trans; // rolled back
        ExecSQL("INSERT INTO satuan VALUES (3, 'PCS', 0)");
        TKwSideRead side("select kode from satuan order by idsatuan");
        QCOMPARE(lines(side.rows()), QStringList({"BOX", "kilogram é", "PCS"}));
        const QString program = KwDB->GetString("select connection_id()");
        QCOMPARE(TKwSideRead("select connection_id()").rows().cells.at(0).toString(), program);
    }

    // A caller that stays responsive asks ready(); a cancelled read stops on the server at once
    // and gives no rows.
    void readyAndCancelled()
    {
        TKwSideRead done("select 1");
        QTRY_VERIFY(done.ready());
        QCOMPARE(lines(done.rows()), QStringList{"1"});

        QElapsedTimer took;
        took.start();
        {
            TKwSideRead slow("select sleep(20)");
            QTRY_COMPARE(KwDB->GetInt("select count(*) from information_schema.processlist "
                                      "where info='select sleep(20)'"),
                         1); // its query has begun
            QVERIFY(!slow.ready());
            slow.cancel();
            QTRY_VERIFY(slow.ready());
            QVERIFY_EXCEPTION_THROWN(slow.rows(), EAbort);
        }
        QVERIFY(took.elapsed() < 10000);
        QVERIFY(!sideConnectionsLeft());
    }

    void errorsAreThrown()
    {
        TKwSideRead side("select nothing from tabel_tidak_ada");
        try {
            side.rows();
            QFAIL("no error");
        } catch (const EDatabaseError& e) {
            QCOMPARE(e.code(), 1146);
        }
        QVERIFY(!sideConnectionsLeft());
        // a read that is never taken is waited for when it goes
        {
            TKwSideRead unused("select sleep(0.2)");
        }
        QVERIFY(!sideConnectionsLeft());
    }
};

QTEST_GUILESS_MAIN(TestKwSideRead)
#include "tst_kwsideread.moc"
