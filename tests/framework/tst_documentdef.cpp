// The texts the document groundwork builds, pinned: register queries from their parts, the
// working table and the save statement of a line table from its one column list, and the
// field/value pairs of a row.

#include "db/KwFieldValues.h"
#include "framework/RegisterPeriod.h"
#include "framework/RegisterQuery.h"
#include "trade/TradeLineTable.h"

#include <QtTest>

class TestDocumentDef : public QObject
{
    Q_OBJECT
private slots:
    // Each row builds its SQL from a copy of an earlier query, so the cases stack: period adds a
    // condition to the base query, and category adds a join, another condition and a group by on
    // top of period.
    void registerQuery_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        TRegisterQuery q;
        q.select = "bl.nofaktur, bl.tanggal";
        q.from = "terima bl left join supplier s on s.idsupplier=bl.idsupplier";
        q.orderBy = "bl.tanggal desc, bl.nonota desc";
        // Every expected text starts with the select list and the from clause joined by single
        // spaces, exactly as assigned above.
        const QString head = "select bl.nofaktur, bl.tanggal from terima bl left join supplier s on "
                             "s.idsupplier=bl.idsupplier";
        // With no condition and no group by, only the order by clause follows the from clause.
        QTest::newRow("no condition") << q.SQL() << head + " order by bl.tanggal desc, bl.nonota desc";

        TRegisterQuery period = q;
        // PeriodCondition turns the two dates into a between on the column, written as ISO dates,
        // so both the first and the last day are included.
        period.where(PeriodCondition("bl.tanggal", {QDate(2026, 3, 1), QDate(2026, 3, 31)}));
        QTest::newRow("period") << period.SQL()
                                << head + " where bl.tanggal between '2026-03-01' and '2026-03-31' order by "
                                          "bl.tanggal desc, bl.nonota desc";

        TRegisterQuery picker = q;
        // A cleared orderBy leaves out the order by clause entirely, so this expected text ends
        // with the conditions.
        picker.orderBy.clear();
        picker.where("ob.diterimapenuh = 0 AND ob.posting = 1");
        // Conditions are joined with " and "; this one contains OR, so the expected text wraps it
        // in parentheses, while the first, with only AND, stays bare.
        picker.where("grup = \"Stok\" OR grup = \"Jasa\"");
        QTest::newRow("fixed conditions, an or kept inside")
            << picker.SQL()
            << head +
                   " where ob.diterimapenuh = 0 AND ob.posting = 1 and (grup = \"Stok\" OR grup = \"Jasa\")";

        TRegisterQuery category = period;
        // The expected text shows the clause order: joins after the from clause, then where, group
        // by and order by, with the new condition appended after the period one.
        category.join("LEFT JOIN terimadetail bd ON bd.nofaktur=bl.nofaktur");
        category.where("m.idmerk = '3'");
        category.groupBy = "bl.nofaktur";
        QTest::newRow("category with group by")
            << category.SQL()
            << head + " LEFT JOIN terimadetail bd ON bd.nofaktur=bl.nofaktur where bl.tanggal between "
                      "'2026-03-01' and '2026-03-31' and m.idmerk = '3' group by bl.nofaktur order by "
                      "bl.tanggal "
                      "desc, bl.nonota desc";
    }
    void registerQuery()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        // The SQL is built while the data rows are made, so a failure here names the row whose
        // text differs.
        QCOMPARE(sql, expected);
    }

    // The receipt's lines are written naming every column, its selling price rounded.
    void lineTableStatementsNameTheirColumns()
    {
        // The receipt line table is held by reference; both statements below come from its one
        // column list.
        const TLineTableDef& t = TradeLineTableDef(TradeDocument::Terima);
        // The number replaces the link column as a quoted literal, hargajual is rounded, and lines
        // with an empty kodebarang are skipped; the working-only columns satuan, disktotal,
        // subtotal, qtyorder and qtykurang are not written.
        QCOMPARE(
            t.saveSQL("RI0000001"),
            QString("INSERT INTO terimadetail (`nofaktur`, `nourut`, `kodebarang`, `namabarang`, `qty`, "
                    "`idsatuan`, `hargabeli`, `diskpersen`, `disknominal`, `disknilai`, `diskabc`, "
                    "`diskabcnominal`, `hargajual`, `memo`, `hargajual_lama`) SELECT 'RI0000001', nourut, "
                    "kodebarang, namabarang, qty, idsatuan, hargabeli, diskpersen, disknominal, disknilai, "
                    "diskabc, diskabcnominal, round(hargajual), memo, hargajual_lama FROM terimadetailtemp "
                    "WHERE kodebarang<>''"));
        // The working table is temporary with nourut as its auto-increment key, and "if not
        // exists" lets the statement run again without failing when the table is already there.
        QCOMPARE(
            t.createWorkingSQL(),
            QString(
                "CREATE temporary table if not exists terimadetailtemp (`nourut` int(11) NOT NULL "
                "AUTO_INCREMENT, `kodebarang` varchar(20) NOT NULL, `namabarang` varchar(50), `qty` "
                "decimal(19,4), `idsatuan` int(11), `satuan` varchar(30) NOT NULL, `hargabeli` "
                "decimal(19,4) DEFAULT '0.0000', `diskpersen` decimal(19,4) DEFAULT '0.0000', "
                "`disknominal` decimal(19,4) DEFAULT '0.0000', `disknilai` decimal(19,4) DEFAULT "
                "'0.0000', `diskabc` varchar(20) DEFAULT '0', `diskabcnominal` decimal(19,4) DEFAULT "
                "'0.0000', `disktotal` decimal(19,4), `hargajual` decimal(19,4) DEFAULT '0.0000', "
                "`subtotal` decimal(19,4), `memo` varchar(50), `hargajual_lama` decimal(19,4) DEFAULT "
                "'0.0000', `qtyorder` decimal(19,4), `qtykurang` decimal(19,4), PRIMARY KEY (`nourut`))"));
        // Goods out writes from another working table into its own columns.
        QCOMPARE(
            SaveLinesSQL(TradeDocument::Keluar, "BK1"),
            QString("INSERT INTO keluardetail (`nonota`, `nourut`, `kodebarang`, `namabarang`, `qty`, "
                    "`idsatuan`, `hargajual`, `diskpersen`, `disknominal`, `disknilai`, `diskabc`, "
                    "`diskabcnominal`, `memo`) SELECT 'BK1', nourut, kodebarang, namabarang, qty, idsatuan, "
                    "round(hargajual), diskpersen, disknominal, disknilai, diskabc, diskabcnominal, memo "
                    "FROM keluardetailtemp WHERE kodebarang<>''"));
    }

    void fieldValuesWriteEachValueBesideItsColumn()
    {
        // The setters return the row itself, so they chain; fields keep the order in which they
        // were first set.
        TKwFieldValues row;
        // A single quote in text is doubled, so RI'1 is written as 'RI''1'.
        row.text("nofaktur", "RI'1")
            .id("idsupplier", QVariant("7"))
            .id("idgudang", QVariant())
            .number("subtotal", Decimal::fromString("1500.5"))
            .date("tanggal", QDate(2026, 2, 28))
            .textOrNull("nosuratjalan", "  ")
            .raw("tgledit", "NOW()");
        QCOMPARE(row.assignments(), QString("nofaktur='RI''1', idsupplier=7, idgudang=null, subtotal=1500.5, "
                                            "tanggal='2026-02-28', nosuratjalan=null, tgledit=NOW()"));
        // Setting subtotal again replaces its value in place, so it keeps its position in
        // fields().
        row.number("subtotal", Decimal(2));
        QCOMPARE(row.without({"nofaktur", "tgledit"}).fields(),
                 QStringList({"idsupplier", "idgudang", "subtotal", "tanggal", "nosuratjalan"}));
        // value gives the text written for the column, so Decimal(2) reads back as "2".
        QCOMPARE(row.value("subtotal"), QString("2"));
    }
};

QTEST_GUILESS_MAIN(TestDocumentDef)
#include "tst_documentdef.moc"
