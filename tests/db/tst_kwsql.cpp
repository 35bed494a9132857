/*
 * Checks the SQL text that TKwSQL builds from its public fields and added rows. Each `_data` slot
 * lists the inputs next to the exact string expected, and the matching slot fetches one row, fills
 * a fresh TKwSQL and compares the result. The same rule for breaking long lists shows up in
 * JoinList and in the insert layouts: once the item lengths since the last break pass 50, "\r\n\t"
 * follows the separator. Input that cannot make a statement is expected to give an empty string
 * rather than partial SQL: no rows, no fields, a blank table, or value or key lists that differ in
 * length.
 */
#include "db/KwSQL.h"

#include <QtTest>

namespace {
// Lengths are picked around the 50-character limit: A30 plus B20 is exactly 50, and A30 plus B21
// is 51.
const QString A30(30, 'a');
const QString B20(20, 'b');
const QString B21(21, 'b');
const QString C30(30, 'c');
const QString D21(21, 'd');
// Gives n items of ten repeated letters starting at 'k', each item a different letter, so a
// misplaced item is visible in a failed comparison; n up to 16 stays within lowercase letters ('k'
// + 15 is 'z').
QStringList tens(int n)
{
    QStringList items;
    for (int i = 0; i < n; ++i)
        items << QString(10, QChar('k' + i));
    return items;
}
} // namespace

class TestKwSQL : public QObject
{
    Q_OBJECT
private slots:
    void joinList_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short") << QStringList{"a", "b"} << ", "
                               << "a, b";
        // 30 + 20 = 50 does not pass the limit, so no break is inserted.
        QTest::newRow("exactly 50 stays") << QStringList{A30, B20, "c"} << ", " << A30 + ", " + B20 + ", c";
        // 30 + 21 = 51 passes 50, so the break comes after the separator that follows B21, and
        // that line still ends in ", ".
        QTest::newRow("51 breaks after the separator")
            << QStringList{A30, B21, "c"} << ", " << A30 + ", " + B21 + ", \r\n\tc";
        // The count starts again after each break: C30 + D21 = 51 breaks a second time, whereas a
        // running total would already be 81 after C30 and break one item early.
        QTest::newRow("count starts again after a break")
            << QStringList{A30, B21, C30, D21, "e"} << ", "
            << A30 + ", " + B21 + ", \r\n\t" + C30 + ", " + D21 + ", \r\n\te";
        const QStringList t = tens(7);
        // Counting items alone reaches 60 after the sixth ten-character item, so the break follows
        // it; counting ", " as well would give 58 after five items and break one item sooner.
        QTest::newRow("separators not counted")
            << t << ", " << QStringList(t.mid(0, 6)).join(", ") + ", \r\n\t" + t[6];
        // A single item longer than 50 breaks at once, and the " AND " separator stays in front of
        // the break.
        QTest::newRow("long first item")
            << QStringList{QString(60, 'x'), "y"} << " AND " << QString(60, 'x') + " AND \r\n\ty";
        // No break is added after the last item, however long it is.
        QTest::newRow("last item never followed by a break")
            << QStringList{QString(60, 'x')} << ", " << QString(60, 'x');
    }
    void joinList()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, separator);
        QFETCH(QString, expected);
        QCOMPARE(TKwSQL::JoinList(items, separator), expected);
    }

    void insertSQL_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("quote");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QStringList>("noUpdate");
        QTest::addColumn<QString>("expected");
        using Rows = QList<QStringList>;
        // Layout: the field list and the row list each go on their own indented line, and the
        // statement ends with "\r\n\t" even when nothing follows.
        QTest::newRow("plain quoted")
            << 0 << true << "barang" << QStringList{"kode", "nama"} << Rows{{"B01", "Buku"}} << QStringList()
            << "INSERT INTO barang \r\n\t(kode, nama)\r\n VALUES \r\n\t('B01', 'Buku')\r\n\t";
        // Mode 1 adds IGNORE; with Quote off, values go in bare, and rows are separated by ", ".
        QTest::newRow("ignore, two rows, bare")
            << 1 << false << "t" << QStringList{"a", "b"} << Rows{{"1", "2"}, {"3", "null"}} << QStringList()
            << "INSERT IGNORE INTO t \r\n\t(a, b)\r\n VALUES \r\n\t(1, 2), (3, null)\r\n\t";
        QTest::newRow("null in any case bare, quotes doubled, backslash escaped")
            << 0 << true << "t" << QStringList{"a", "b", "c", "d", "e"}
            << Rows{{"NULL", "Null", "nulls", "o'k", "c:\\x\\"}} << QStringList()
            << "INSERT INTO t \r\n\t(a, b, c, d, e)\r\n VALUES \r\n\t(NULL, Null, 'nulls', 'o''k', "
               "'c:\\\\x\\\\')\r\n\t";
        // Mode 2 appends an update clause that overwrites every field not listed in noUpdate with
        // VALUES(field), so a is kept and b and c are replaced.
        QTest::newRow("overwrite on duplicate")
            << 2 << false << "t" << QStringList{"a", "b", "c"} << Rows{{"1", "2", "3"}} << QStringList{"a"}
            << "INSERT INTO t \r\n\t(a, b, c)\r\n VALUES \r\n\t(1, 2, 3)\r\n\t"
               "\r\nON DUPLICATE KEY UPDATE \r\n\tb=VALUES(b), c=VALUES(c)";
        // Mode 3 adds the incoming value to the stored one for each field; noUpdate is empty here,
        // so both fields are listed.
        QTest::newRow("add on duplicate")
            << 3 << false << "t" << QStringList{"a", "b"} << Rows{{"1", "2"}} << QStringList()
            << "INSERT INTO t \r\n\t(a, b)\r\n VALUES \r\n\t(1, 2)\r\n\t"
               "\r\nON DUPLICATE KEY UPDATE \r\n\ta=a+VALUES(a), b=b+VALUES(b)";
        // When every field is excluded, the clause still gets one assignment: the first field set
        // to itself, which leaves the row unchanged.
        QTest::newRow("every column kept on duplicate")
            << 2 << false << "t" << QStringList{"a", "b"} << Rows{{"1", "2"}} << QStringList{"a", "b"}
            << "INSERT INTO t \r\n\t(a, b)\r\n VALUES \r\n\t(1, 2)\r\n\t\r\nON DUPLICATE KEY UPDATE "
               "\r\n\ta=a";
        const QString v30(28, 'v'); // quoted: 30 characters
        // Each quoted v30 is 30 characters, so after two of them the count is 60 and 'x' moves to
        // a new line; the whole first row is also longer than 50, so the second row starts on its
        // own line, and nothing breaks after that last row.
        QTest::newRow("long values and rows break")
            << 0 << true << "t" << QStringList{"a", "b", "c"} << Rows{{v30, v30, "x"}, {"1", "2", "3"}}
            << QStringList()
            << "INSERT INTO t \r\n\t(a, b, c)\r\n VALUES \r\n\t('" + v30 + "', '" + v30 +
                   "', \r\n\t'x'), \r\n\t('1', '2', '3')\r\n\t";
        // No rows, no fields or a table name of only spaces each give an empty string.
        QTest::newRow("no rows") << 0 << true << "t" << QStringList{"a"} << Rows{} << QStringList() << "";
        QTest::newRow("no fields") << 0 << true << "t" << QStringList() << Rows{{"1"}} << QStringList() << "";
        QTest::newRow("blank table") << 0 << true << "  " << QStringList{"a"} << Rows{{"1"}} << QStringList()
                                     << "";
    }
    void insertSQL()
    {
        QFETCH(int, mode);
        QFETCH(bool, quote);
        QFETCH(QString, table);
        QFETCH(QStringList, fields);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QStringList, noUpdate);
        QFETCH(QString, expected);
        TKwSQL sql;
        sql.Table = table;
        sql.InsertMode = mode;
        sql.Quote = quote;
        sql.SetFields(fields);
        for (const QStringList& row : rows)
            sql.AddRow(row);
        sql.SetNoUpdateFields(noUpdate);
        QCOMPARE(sql.InsertSQL(), expected);
    }

    void insertSelectSQL_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("noUpdate");
        QTest::addColumn<QString>("expected");
        // The select text is placed after the field list on its own line, followed by "\r\n".
        QTest::newRow("plain") << 0 << QStringList{"a", "b"} << QStringList()
                               << "INSERT INTO t \r\n\t(a, b)\r\nSELECT x, y FROM s\r\n";
        QTest::newRow("ignore") << 1 << QStringList{"a", "b"} << QStringList()
                                << "INSERT IGNORE INTO t \r\n\t(a, b)\r\nSELECT x, y FROM s\r\n";
        // Unlike the VALUES form, the update clause here qualifies every column with the table
        // name, as in t.b=VALUES(t.b).
        QTest::newRow("overwrite") << 2 << QStringList{"a", "b"} << QStringList{"a"}
                                   << "INSERT INTO t \r\n\t(a, b)\r\nSELECT x, y FROM s\r\n"
                                      "\r\nON DUPLICATE KEY UPDATE \r\n\tt.b=VALUES(t.b)";
        QTest::newRow("add") << 3 << QStringList{"a", "b"} << QStringList()
                             << "INSERT INTO t \r\n\t(a, b)\r\nSELECT x, y FROM s\r\n"
                                "\r\nON DUPLICATE KEY UPDATE \r\n\tt.a=t.a+VALUES(t.a), t.b=t.b+VALUES(t.b)";
        // Without fields there is no statement, even though SelectText is set.
        QTest::newRow("no fields") << 0 << QStringList() << QStringList() << "";
    }
    void insertSelectSQL()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, noUpdate);
        QFETCH(QString, expected);
        TKwSQL sql;
        sql.Table = "t";
        sql.InsertMode = mode;
        sql.SetFields(fields);
        sql.SetNoUpdateFields(noUpdate);
        sql.SelectText = "SELECT x, y FROM s";
        QCOMPARE(sql.InsertSelectSQL(), expected);
    }

    void updateSQL_data()
    {
        QTest::addColumn<bool>("quote");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("keyFields");
        QTest::addColumn<QStringList>("keyValues");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("expected");
        // SET pairs each field with the value at the same position of the first row; the key pairs
        // form the WHERE clause, joined by AND.
        QTest::newRow("one key") << true << QStringList{"a", "b"} << QStringList{"1", "x"}
                                 << QStringList{"id"} << QStringList{"5"} << ""
                                 << "UPDATE t SET \r\n\ta='1', b='x'\r\nWHERE id='5'";
        // Extra goes on its own line after the WHERE clause; a null value stays bare even with
        // Quote on.
        QTest::newRow("two keys, extra, null")
            << true << QStringList{"a", "b"} << QStringList{"null", "x"} << QStringList{"id", "k"}
            << QStringList{"5", "6"} << "AND posting=0"
            << "UPDATE t SET \r\n\ta=null, b='x'\r\nWHERE id='5' AND k='6'\r\nAND posting=0";
        // Without keys no WHERE clause is written, so the statement touches every row; Quote off
        // lets the expression a+1 through unquoted.
        QTest::newRow("no keys updates every row")
            << false << QStringList{"a"} << QStringList{"a+1"} << QStringList() << QStringList() << ""
            << "UPDATE t SET \r\n\ta=a+1";
        // Three fields with two values give an empty string, and so do key lists of different
        // lengths.
        QTest::newRow("fewer values than fields")
            << true << QStringList{"a", "b", "c"} << QStringList{"1", "2"} << QStringList{"id"}
            << QStringList{"1"} << ""
            << "";
        QTest::newRow("key lists differ") << true << QStringList{"a"} << QStringList{"1"}
                                          << QStringList{"id", "k"} << QStringList{"1"} << ""
                                          << "";
    }
    void updateSQL()
    {
        QFETCH(bool, quote);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, values);
        QFETCH(QStringList, keyFields);
        QFETCH(QStringList, keyValues);
        QFETCH(QString, extra);
        QFETCH(QString, expected);
        TKwSQL sql;
        sql.Table = "t";
        sql.Quote = quote;
        sql.SetFields(fields);
        // UpdateSQL reads its values from the single row added here.
        sql.AddRow(values);
        sql.SetKeyFields(keyFields);
        sql.SetKeyValues(keyValues);
        sql.Extra = extra;
        QCOMPARE(sql.UpdateSQL(), expected);
    }

    void deleteSQL_data()
    {
        QTest::addColumn<bool>("quote");
        QTest::addColumn<QStringList>("keyFields");
        QTest::addColumn<QStringList>("keyValues");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("expected");
        // The statement always ends with "\r\n\t " followed by Extra, so a trailing space remains
        // when Extra is empty.
        QTest::newRow("one key bare") << false << QStringList{"id"} << QStringList{"5"} << ""
                                      << "DELETE FROM t \r\nWHERE id=5\r\n\t ";
        // Quote doubling applies to key values as well: o'k becomes 'o''k'.
        QTest::newRow("two keys quoted, extra")
            << true << QStringList{"id", "k"} << QStringList{"5", "o'k"} << "AND posting=0"
            << "DELETE FROM t \r\nWHERE id='5' AND k='o''k'\r\n\t AND posting=0";
        // Without keys the WHERE line is left out, so the statement deletes every row of t.
        QTest::newRow("no keys") << true << QStringList() << QStringList() << ""
                                 << "DELETE FROM t \r\n\t ";
        // One key name with no key value gives an empty string instead of a condition that is only
        // half built.
        QTest::newRow("key lists differ") << true << QStringList{"id"} << QStringList() << ""
                                          << "";
    }
    void deleteSQL()
    {
        QFETCH(bool, quote);
        QFETCH(QStringList, keyFields);
        QFETCH(QStringList, keyValues);
        QFETCH(QString, extra);
        QFETCH(QString, expected);
        TKwSQL sql;
        sql.Table = "t";
        sql.Quote = quote;
        sql.SetKeyFields(keyFields);
        sql.SetKeyValues(keyValues);
        sql.Extra = extra;
        QCOMPARE(sql.DeleteSQL(), expected);
    }

    void rowsAndClear()
    {
        TKwSQL sql;
        sql.Table = "t";
        sql.SetFields({"a"});
        // AddRow returns the index of the new row: 0, 1, 2 in turn.
        QCOMPARE(sql.AddRow({"1"}), 0);
        QCOMPARE(sql.AddRow({"2"}), 1);
        QCOMPARE(sql.AddRow({"3"}), 2);
        // DeleteRow takes an index; removing 1 drops "2", and "3" moves down to index 1.
        sql.DeleteRow(1);
        QCOMPARE(sql.Rows, (QList<QStringList>{{"1"}, {"3"}}));
        sql.Quote = true;
        sql.InsertMode = TKwSQL::imAdd;
        sql.Extra = "x";
        // Clear resets Table, Fields, Rows and Extra to empty, Quote to false and InsertMode to
        // imInsert.
        sql.Clear();
        QVERIFY(sql.Table.isEmpty() && sql.Fields.isEmpty() && sql.Rows.isEmpty() && sql.Extra.isEmpty());
        QVERIFY(!sql.Quote);
        QCOMPARE(sql.InsertMode, int(TKwSQL::imInsert));
    }
};

QTEST_GUILESS_MAIN(TestKwSQL)
#include "tst_kwsql.moc"
