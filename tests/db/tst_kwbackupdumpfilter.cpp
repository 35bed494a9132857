/*
 * KwBackupDumpFilter is run over dumps fed in pieces of varied sizes, through a helper that
 * collects what feed and finish return, or the message of the thrown EKwError. Builders put
 * together a mysqldump-style frame, a table block whose strings look like commands, and a routine
 * block with DEFINER clauses. The tests check that a dump passes with only its definers stripped,
 * the message for each refused line, early refusal of several-database dumps through
 * contentStarted, and hand-made scripts without the frame. Refusals are tried at several piece
 * sizes, so the result must not depend on where the input is cut.
 */
#include "db/KwBackupDumpFilter.h"
#include "util/KwExceptions.h"

#include <QtTest>

// The reading of a dump on its way to the client, without a server: what passes unchanged,
// what is refused and with which message, whatever way the dump is cut into pieces.
class TestKwBackupDumpFilter : public QObject
{
    Q_OBJECT

    // The dump fed in pieces of the given size; the text the client gets, or the error.
    static QString run(const QByteArray& dump, int piece, QByteArray* out = nullptr)
    {
        // The name given here is the start of every refusal message, which refused() checks as
        // "File backup cadangan.sql ".
        KwBackupDumpFilter filter("cadangan.sql");
        QByteArray passed;
        try {
            // mid past the end returns the shorter tail, so the last piece may be short; an empty
            // dump skips the loop and goes straight to finish.
            for (int at = 0; at < dump.size(); at += piece)
                passed += filter.feed(dump.mid(at, piece));
            // finish is called after the last piece, so whatever the filter still holds is
            // appended, and checks that need the whole input can throw here.
            passed += filter.finish();
        } catch (const EKwError& e) {
            // On an error the output gathered so far is dropped and out is left untouched; an
            // empty return means the dump passed.
            return e.message();
        }
        if (out)
            *out = passed;
        return QString();
    }

    // The start and end of a mysqldump dump around the given statements.
    static QByteArray mysqldump(const QByteArray& body)
    {
        // The closing FOREIGN_KEY_CHECKS line is where "mysqldump cut at a statement" cuts, to
        // show that a missing end of the frame is noticed.
        return "/*M!999999\\- enable the sandbox mode */ \n\n"
               "/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;\n"
               "/*!40101 SET NAMES utf8mb4 */;\n"
               "/*!40014 SET @OLD_FOREIGN_KEY_CHECKS=@@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS=0 */;\n"
               "/*!40111 SET @OLD_SQL_NOTES=@@SQL_NOTES, SQL_NOTES=0 */;\n" +
               body +
               "/*!40014 SET FOREIGN_KEY_CHECKS=@OLD_FOREIGN_KEY_CHECKS */;\n"
               "/*!40111 SET SQL_NOTES=@OLD_SQL_NOTES */;\n";
    }

    static QByteArray table()
    {
        // The INSERT's strings hold text that looks like client commands, USE, comments and
        // escaped quotes; it is data, and dumpPassesWithoutDefiners expects it unchanged.
        return "DROP TABLE IF EXISTS `barang`;\n"
               "CREATE TABLE `barang` (\n  `kodebarang` varchar(20) NOT NULL,\n  `nama` text\n);\n"
               "/*!40000 ALTER TABLE `barang` DISABLE KEYS */;\n"
               "INSERT INTO `barang` VALUES ('A1','USE victim; \\\\! id \\' \\\"; system x'),"
               "('A2','baris\\nkedua -- bukan komentar # juga bukan /* ini */'),('A3',\"kutip \\\" ganda; "
               "USE x\");\n"
               "/*!40000 ALTER TABLE `barang` ENABLE KEYS */;\n";
    }

    static QByteArray procedure()
    {
        // After DELIMITER ;; the semicolons inside the body, one of them in a -- comment, do not
        // end the statement; the two DEFINER clauses, one inside a versioned comment, are what the
        // filter strips.
        return "DELIMITER ;;\n"
               "CREATE DEFINER=`root`@`127.0.0.1` PROCEDURE `sp_kode`(IN tabel2 VARCHAR(30))\n"
               "BEGIN\n  DECLARE n INT;\n  SELECT 1 INTO n; -- komentar; USE victim\n  UPDATE tempnomor SET "
               "nomor = n;\n"
               "END ;;\n"
               "DELIMITER ;\n"
               "/*!50001 CREATE ALGORITHM=UNDEFINED */\n"
               "/*!50013 DEFINER=`kasir`@`server-lama` SQL SECURITY DEFINER */\n"
               "/*!50001 VIEW `v` AS select 1 AS `a` */;\n";
    }

private slots:
    // A dump of the program passes unchanged but for the accounts that created routines and views.
    void dumpPassesWithoutDefiners_data()
    {
        QTest::addColumn<int>("piece");
        // 1 << 20 is 1048576 bytes, more than the dump, so the whole dump goes in one feed; 1 and
        // 7 bytes cut tokens and strings at odd places.
        QTest::newRow("whole") << (1 << 20);
        QTest::newRow("1 byte") << 1;
        QTest::newRow("7 bytes") << 7;
        QTest::newRow("4096 bytes") << 4096;
    }
    void dumpPassesWithoutDefiners()
    {
        QFETCH(int, piece);
        const QByteArray dump = mysqldump(table() + procedure());
        QByteArray out;
        QCOMPARE(run(dump, piece, &out), QString());
        QByteArray expected = dump;
        // The expected text is the dump with each DEFINER clause and its trailing space removed,
        // nothing else.
        expected.replace("DEFINER=`root`@`127.0.0.1` ", "").replace("DEFINER=`kasir`@`server-lama` ", "");
        QCOMPARE(out, expected);
        // Checks that no other form of definer clause survived.
        QVERIFY(!out.contains("DEFINER="));
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<QString>("message");
        const QString databases = "memilih atau membuat database sendiri (USE / CREATE DATABASE)";
        const QString client = "memuat perintah klien mysql";
        auto add = [](const char* name, const QByteArray& line, const QString& message) {
            // Each refused line sits between two table blocks inside the full frame, so it is
            // caught in the middle of valid content, not at an edge.
            QTest::newRow(name) << mysqldump(table() + line + "\n" + table()) << message;
        };
        // The message quotes the command found; "quit word" shows QUIT quoted in lowercase, while
        // "use command" without a semicolon gets the database message, not the client one.
        add("shell", "\\! id > /tmp/f", client + " \"\\!\"");
        add("shell after a statement", "SELECT 1; \\! id", client + " \"\\!\"");
        add("system", "system touch f", client + " \"system\"");
        add("source", "source /tmp/lain.sql", client + " \"source\"");
        add("connect", "  connect victim", client + " \"connect\"");
        add("use command", "use victim", databases);
        add("short use", "\\u victim", client + " \"\\u\"");
        add("quit", "\\q", client + " \"\\q\"");
        add("quit word", "QUIT", client + " \"quit\"");
        add("pager", "pager cat > /tmp/f", client + " \"pager\"");
        add("use", "USE victim;", databases);
        add("use after a blank", " USE victim;", databases);
        add("use after a tab", "USE\tvictim;", databases);
        add("use quoted", "USE`victim`;", databases);
        add("use over lines", "USE\nvictim;", databases);
        add("use in a versioned comment", "/*!40000 USE victim*/;", databases);
        add("use in a MariaDB comment", "/*M!100000 USE victim*/;", databases);
        add("use after a comment", "/* x */ USE victim;", databases);
        add("use after other statements", "SELECT 1; USE victim; DROP TABLE t;", databases);
        add("create database", "CREATE DATABASE x;", databases);
        add("create schema", "CREATE SCHEMA x;", databases);
        add("create or replace database", "CREATE OR REPLACE DATABASE x;", databases);
        // The message quotes the statement uppercased, "DROP DATABASE MYSQL".
        add("drop database", "DROP DATABASE mysql;",
            "mengubah atau menghapus database (DROP DATABASE MYSQL)");
        add("drop schema in a comment", "/*!50000 DROP SCHEMA x */;", "mengubah atau menghapus database");
        add("alter database", "ALTER DATABASE x CHARACTER SET latin1;", "mengubah atau menghapus database");
        add("grant", "GRANT ALL ON *.* TO 'x'@'%';", "tidak termasuk backup database (GRANT ALL ON");
        add("create user", "CREATE USER x IDENTIFIED BY 'y';", "tidak termasuk backup database (CREATE USER");
        add("load data", "LOAD DATA LOCAL INFILE '/etc/passwd' INTO TABLE barang;",
            "tidak termasuk backup database");
        add("set global", "SET GLOBAL general_log = 1;", "tidak termasuk backup database");
        add("sql mode without escapes", "SET sql_mode = 'NO_BACKSLASH_ESCAPES';",
            "mode SQL yang tidak didukung");
        // Once DELIMITER // is in force, a USE ended by // is still caught.
        add("delimiter then use", "DELIMITER //\nUSE victim//\nDELIMITER ;", databases);

        // mysqldump's several-database output, CREATE DATABASE with a versioned IF NOT EXISTS and
        // then USE, gets its own message naming those options.
        QTest::newRow("dump of several databases")
            << mysqldump("CREATE DATABASE /*!32312 IF NOT EXISTS*/ `toko` /*!40100 DEFAULT CHARACTER SET "
                         "utf8mb4 */;\n"
                         "USE `toko`;\n" +
                         table())
            << "mysqldump --databases atau --all-databases";
        QTest::newRow("cut inside a statement")
            << mysqldump(table()).left(300) << "tidak lengkap (terpotong)";
        // No frame here: the cut falls after "'A2", inside the quoted literal, since indexOf finds
        // the opening quote and 3 more bytes are kept.
        QTest::newRow("cut inside a string")
            << table().left(table().indexOf("'A2'") + 3) << "berakhir di dalam teks";
        QTest::newRow("mysqldump cut at a statement")
            << mysqldump(table()).left(mysqldump(table()).indexOf("/*!40014 SET FOREIGN_KEY_CHECKS=@OLD"))
            << "akhir dump dari mysqldump tidak ada";
        // Comments and blank lines alone are refused as holding no database data, the same as an
        // empty file.
        QTest::newRow("nothing but comments")
            << QByteArray("-- kosong\n/* juga */\n\n") << "tidak berisi data database";
        QTest::newRow("empty") << QByteArray() << "tidak berisi data database";
    }
    void refused()
    {
        QFETCH(QByteArray, dump);
        QFETCH(QString, message);
        for (int piece : {1, 5, 1 << 20}) {
            const QString error = run(dump, piece);
            // Every refusal has the same frame: the file-name prefix and the closing "Database
            // tidak diubah.".
            QVERIFY2(error.startsWith("File backup cadangan.sql "), qPrintable(error));
            QVERIFY2(error.contains(message), qPrintable(error));
            QVERIFY2(error.contains("Database tidak diubah."), qPrintable(error));
        }
    }

    // A dump of several databases is refused while its start is read, before a table appears.
    void databasesDumpSeenAtTheStart()
    {
        KwBackupDumpFilter filter("x.sql");
        // feed itself throws here, before finish, as soon as the start shows CREATE DATABASE and
        // USE.
        QVERIFY_EXCEPTION_THROWN(filter.feed(mysqldump("CREATE DATABASE `toko`;\nUSE `toko`;\n")), EKwError);
        KwBackupDumpFilter plain("y.sql");
        // The first 200 bytes are only frame comments and SET lines, so content has not started;
        // the table's statements then start it.
        plain.feed(mysqldump("").left(200));
        QVERIFY(!plain.contentStarted());
        plain.feed(table());
        QVERIFY(plain.contentStarted());
    }

    // A hand-made dump without mysqldump's frame needs only to end after a statement.
    void plainScriptPasses()
    {
        QCOMPARE(run("CREATE TABLE a (i INT);\nINSERT INTO a VALUES (1)", 3),
                 QString("File backup cadangan.sql tidak lengkap (terpotong): perintah terakhir (baris 2) "
                         "tidak diakhiri ;. Database tidak diubah."));
        // A -- comment and a # comment after the last semicolon still count as a properly ended
        // script.
        QCOMPARE(run("CREATE TABLE a (i INT);\nINSERT INTO a VALUES (1); -- selesai\n# juga\n", 3),
                 QString());
        // \N, a doubled backtick and a doubled double quote must not throw off the tracking of
        // quotes, even fed 2 bytes at a time.
        QCOMPARE(run("SELECT '\\N', \\N, `a``b`, \"c\"\"d\";", 2), QString());
    }
};

QTEST_GUILESS_MAIN(TestKwBackupDumpFilter)
#include "tst_kwbackupdumpfilter.moc"
