/*
 * Checks TKwScriptRunner::Split without a server on quoting, comments, executable comments and
 * delimiter changes. It then runs a script through TKwScriptRunner and calls the procedures it
 * created with TKwProc and CallProc. The server slots share one scratch database, which init
 * creates on the first slot that needs it. Those slots depend on order, because
 * runsProcedureScript creates the procedures that later slots call. Failures surface as
 * EDatabaseError carrying the server's code, and the runner either stops at the first failure or
 * collects failures and goes on.
 */
#include "TestServer.h"
#include "db/KwDBModule.h"

#include <QtTest>

// The script runner (splitting and running) and stored-procedure calls.
class TestKwDBScript : public QObject
{
    Q_OBJECT
    QString m_dbName;
    TKwDB* m_db = nullptr;

private slots:
    void split_data()
    {
        // Each row gives a script, the starting delimiter and the statements Split must return,
        // trimmed and without their delimiters.
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("plain") << "a; b;\n c"
                               << ";" << QStringList{"a", "b", "c"};
        QTest::newRow("delimiter inside quotes and names")
            << "select ';'; select \"x;y\"; select `c;d`"
            << ";" << QStringList{"select ';'", "select \"x;y\"", "select `c;d`"};
        // Doubled quotes and backslash-escaped quotes stay inside the literal, while an escaped
        // backslash does not: in 'back\'; slash' the ";" is quoted, but '\\' closes after the
        // pair.
        QTest::newRow("doubled and escaped quotes")
            << "select 'it''s; ok'; select 'back\\'; slash'; select '\\\\'; select 2"
            << ";"
            << QStringList{"select 'it''s; ok'", "select 'back\\'; slash'", "select '\\\\'", "select 2"};
        // A comment before a statement is kept as part of that statement, but a delimiter inside
        // the comment does not split.
        QTest::newRow("comments hide delimiters")
            << "-- a; b\nselect 1; # c; d\nselect 2; /* e; f */ select 3"
            << ";" << QStringList{"-- a; b\nselect 1", "# c; d\nselect 2", "/* e; f */ select 3"};
        // A "--" directly followed by a digit is not a comment, so the ";" after it still ends the
        // statement.
        QTest::newRow("double dash without space is an operator")
            << "select 5--1; select 2"
            << ";" << QStringList{"select 5--1", "select 2"};
        // Pieces that are empty or hold only comments are dropped entirely.
        QTest::newRow("empty and comment-only statements skipped")
            << "select 1;\n-- only a comment;\n ; ;\n/* nothing */;"
            << ";" << QStringList{"select 1"};
        // Executable comments, including the M! form, stay whole as one statement even when they
        // contain the delimiter.
        QTest::newRow("executable comments kept whole")
            << "/*!40101 SET @x=1 */;\n/*!50003 select 1; select 2 */;\n/*M!100100 select 3 */;"
            << ";"
            << QStringList{"/*!40101 SET @x=1 */", "/*!50003 select 1; select 2 */",
                           "/*M!100100 select 3 */"};
        // The delimiter is "$$" from the start, so the ";" inside the procedure bodies do not
        // split, and the space before "$$" is trimmed.
        QTest::newRow("procedure delimiter")
            << "CREATE PROCEDURE p() BEGIN SELECT 1; SELECT 2; END $$\nCREATE PROCEDURE q() BEGIN END$$\n"
            << "$$"
            << QStringList{"CREATE PROCEDURE p() BEGIN SELECT 1; SELECT 2; END",
                           "CREATE PROCEDURE q() BEGIN END"};
        // DELIMITER lines switch the delimiter in either letter case and produce no statement of
        // their own.
        QTest::newRow("DELIMITER lines")
            << "select 1;\nDELIMITER $$\nCREATE PROCEDURE p() BEGIN SELECT 1; END$$\ndelimiter ;\nselect 2;"
            << ";" << QStringList{"select 1", "CREATE PROCEDURE p() BEGIN SELECT 1; END", "select 2"};
        // Text after the last delimiter is returned as it is, even with an unclosed quote.
        QTest::newRow("unterminated last statement") << "select 1;select 'a"
                                                     << ";" << QStringList{"select 1", "select 'a"};
    }
    void split()
    {
        QFETCH(QString, script);
        QFETCH(QString, delimiter);
        QFETCH(QStringList, expected);
        QCOMPARE(TKwScriptRunner::Split(script, delimiter), expected);
    }

    void init()
    {
        // Only the server tests need the connection.
        if (QLatin1String(QTest::currentTestFunction()) == QLatin1String("split"))
            return;
        TOKORA_REQUIRE_SERVER();
        // init runs before every slot; the database and connection are made once, on the first
        // server slot, and reused after that.
        if (KwDB)
            return;
        m_dbName = TestServer::createDatabase("kwscript");
        m_db = new TKwDB;
        QVERIFY(m_db->Reconnect("localhost", TestServer::user(), TestServer::port(), m_dbName,
                                TestServer::password()));
    }
    void cleanupTestCase()
    {
        delete m_db;
        if (!m_dbName.isEmpty())
            TestServer::dropDatabase(m_dbName);
    }

    void runsProcedureScript()
    {
        TKwScriptRunner runner;
        // "$$" keeps the procedure bodies, which contain ";", whole: two executable comments, one
        // DROP and four CREATE statements make 7.
        runner.Delimiter = "$$";
        runner.Script =
            "/*!40101 SET @lama_mode = @@SQL_MODE */$$\n"
            "DROP PROCEDURE IF EXISTS sp_uji $$\n"
            "-- a procedure with results and OUT values; its body holds ';'\n"
            "CREATE PROCEDURE sp_uji(IN a INT, OUT b VARCHAR(20), INOUT c INT)\n"
            "BEGIN\n"
            "  /* comment inside; with a delimiter */\n"
            "  SELECT a AS nilai, 'x;y' AS huruf;\n"
            "  SELECT 2 AS dua UNION ALL SELECT 3;\n"
            "  SET b = CONCAT('kode', a);\n"
            "  SET c = c + a;\n"
            "END $$\n"
            "CREATE PROCEDURE sp_gagal() BEGIN SELECT 1 AS satu; SELECT * FROM tidakada; END$$\n"
            "CREATE PROCEDURE sp_diam(OUT b INT) BEGIN END$$\n"
            "CREATE PROCEDURE sp_desimal() BEGIN SELECT CAST(1.10 AS DECIMAL(10,2)) AS harga; END$$\n"
            "/*!40101 SET SQL_MODE = @lama_mode */$$";
        QList<int> progress;
        // Called once per statement with the running count and the total, so the counts run from 1
        // to 7.
        runner.Progress = [&](int done, int total) {
            QCOMPARE(total, 7);
            progress << done;
        };
        QCOMPARE(runner.Execute(), 7);
        QCOMPARE(progress, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
        // Exactly four procedures exist afterwards, since the DROP IF EXISTS found none.
        QCOMPARE(
            KwDB->GetInt("select count(*) from information_schema.routines where routine_schema=database()"),
            4);
    }

    void procedureResultsAndOutValues()
    {
        TKwProc proc("sp_uji");
        // Arg passes a literal, while Out and InOut bind the session variables @b and @c; InOut
        // sets @c to 3 before the call.
        proc.Arg("7").Out("b").InOut("c", "3");
        QCOMPARE(proc.CallSQL(), QString("CALL sp_uji(7, @b, @c)"));
        proc.Exec();
        // The two SELECTs in sp_uji give two result sets; the second holds the rows 2 and 3.
        QCOMPARE(proc.ResultSets().size(), 2);
        QCOMPARE(proc.ResultSets()[0].Columns, (QStringList{"nilai", "huruf"}));
        QCOMPARE(proc.ResultSets()[0].Rows, (QList<QVariantList>{{7, "x;y"}}));
        QCOMPARE(proc.ResultSets()[1].Rows.size(), 2);
        QCOMPARE(proc.ResultSets()[1].Rows[1][0].toInt(), 3);
        QCOMPARE(proc.OutValue("b").toString(), QString("kode7"));
        // c started at 3 and the procedure adds a = 7, giving 10.
        QCOMPARE(proc.OutValue("c").toInt(), 10);
        QCOMPARE(KwDB->GetInt("select 1"), 1); // nothing left pending on the connection
    }

    void procedureOutValueIsNotStale()
    {
        // A leftover @b of 99 must not show through: sp_diam never sets b, so its OUT value reads
        // back as null.
        ExecSQL("SET @b = 99");
        TKwProc proc("sp_diam");
        proc.Out("b");
        proc.Exec();
        QVERIFY(proc.OutValue("b").isNull());
    }

    void procedureErrorAfterFirstResult()
    {
        try {
            // The first SELECT succeeds before the query on the missing table fails; the error
            // still surfaces, and the connection stays usable afterwards.
            CallProc("sp_gagal");
            QFAIL("no error raised");
        } catch (const EDatabaseError& e) {
            QCOMPARE(e.code(), 1146);
        }
        QCOMPARE(KwDB->GetInt("select 2"), 2);
    }

    void procedureDecimalsAreExact()
    {
        const QList<TKwResultSet> sets = CallProc("sp_desimal");
        QCOMPARE(sets.size(), 1);
        // The DECIMAL value keeps both decimals as text: 1.10, not 1.1.
        QCOMPARE(sets[0].Rows[0][0].toString(), QString("1.10"));
    }

    void procedureRefusesBadVariableName()
    {
        TKwProc proc("sp_diam");
        // Out throws EDatabaseError for a variable name that carries extra SQL.
        QVERIFY_EXCEPTION_THROWN(proc.Out("b; DROP TABLE x"), EDatabaseError);
    }

    void failuresStopOrAreCollected()
    {
        ExecSQL("CREATE TABLE t (id INT PRIMARY KEY)");
        TKwScriptRunner runner;
        // The second insert repeats key 1, so without IgnoreErrors the runner stops there and only
        // the first row is stored.
        runner.Script = "insert into t values (1);\ninsert into t values (1);\ninsert into t values (2);";
        try {
            runner.Execute();
            QFAIL("no error raised");
        } catch (const EDatabaseError& e) {
            QCOMPARE(e.code(), 1062);
        }
        QCOMPARE(KwDB->GetInt("select count(*) from t"), 1);

        ExecSQL("delete from t");
        // With IgnoreErrors the runner goes on and records the failure; Execute returns 2, the
        // statements that succeeded, and Index 1 is the zero-based position of the second
        // statement.
        runner.IgnoreErrors = true;
        QCOMPARE(runner.Execute(), 2);
        QCOMPARE(runner.Failures.size(), 1);
        QCOMPARE(runner.Failures[0].Index, 1);
        QCOMPARE(runner.Failures[0].Code, 1062);
        QCOMPARE(runner.Failures[0].Statement, QString("insert into t values (1)"));
        QCOMPARE(KwDB->GetInt("select count(*) from t"), 2);
    }
};

QTEST_GUILESS_MAIN(TestKwDBScript)
#include "tst_kwdbscript.moc"
