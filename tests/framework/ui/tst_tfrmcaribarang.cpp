/*
 * Tests the item search on a fixture database. It first checks the CariBarangSQL base query
 * directly, with SQL suffixes appended. It then drives CariBarang and CariBarangTransaksi from the
 * keyboard alone. Each picker runs a modal loop, so whenPickerOpens is called before the picker
 * call, and its timer plays the keys inside that loop. The test then reads the chosen row from the
 * TDataBarang or TDataBarangTransaksi it passed in. Every expected count and price below comes
 * from the rows that initTestCase inserts.
 */
#include "FrameworkFixture.h"
#include "ScriptedMessages.h"
#include "framework/CariBarangSQL.h"
#include "framework/ui/TfrmCariBarang.h"
#include "framework/ui/TfrmCariBarangTransaksi.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>
#include <functional>

namespace {
// Runs the steps on the picker once its modal loop runs.
void whenPickerOpens(const std::function<void(TfrmData*)>& steps)
{
    // A zero-delay timer fires only once control reaches an event loop, here the picker's modal
    // loop, so the steps see the open window. A failed QVERIFY or QCOMPARE returns only from this
    // lambda.
    QTimer::singleShot(0, [steps]() {
        auto* picker = qobject_cast<TfrmData*>(QApplication::activeModalWidget());
        QVERIFY(picker);
        // QTest key events need the picker to be the active window; waiting for activation keeps
        // the first keystroke from being lost.
        QApplication::setActiveWindow(picker);
        QVERIFY(QTest::qWaitForWindowActive(picker));
        steps(picker);
        if (picker->isVisible()) // a failed step must not leave the modal loop running
            picker->reject();
    });
}

// Down in the search box: the key goes down there and comes up in the grid, as a person's does.
void downToGrid(TfrmData* picker)
{
    QTest::keyPress(picker->edtKeyword, Qt::Key_Down);
    QTest::keyRelease(picker->dbgDaftar, Qt::Key_Down);
}

bool waitForRows(TfrmData* picker, int rows)
{
    // Polls until the list holds exactly the given number of rows, for up to 3000 ms, since the
    // typed search narrows the list some time after the keys and not on each key.
    return QTest::qWaitFor([&]() { return picker->qryDaftar->recordCount() == rows; }, 3000);
}
} // namespace

// The two item pickers over the program's schema, chosen from by keyboard alone.
class TestTfrmCariBarang : public QObject
{
    Q_OBJECT

    FrameworkFixture m_fx;

    // Counts the rows of the base query with the suffix appended as written: a suffix starting
    // with and adds to the base's condition, and one starting with group by or union follows it.
    static int rowsOf(const QString& suffix)
    {
        auto ds = OpenROQuery(CariBarangSQL::Base() + suffix);
        return ds->recordCount();
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        // With the C locale as default, numbers are parsed and formatted the same way on every
        // machine.
        QLocale::setDefault(QLocale::c());
        m_fx.create("caribarang");
        ExecSQL("INSERT INTO satuan (idsatuan, satuan) VALUES (101, 'PCS'), (102, 'BOX')");
        ExecSQL("INSERT INTO gudang (idgudang, asalgudang) VALUES (101, 'Utama'), (102, 'Cabang')");
        ExecSQL("INSERT INTO barang (kodebarang, nama, grup, idsatuan, hargapokok) VALUES"
                " ('BRG-A', 'Sabun Mandi', 'Stok', 101, 900), ('BRG-B', 'Pasta Gigi', 'Stok', 101, 1500),"
                " ('JASA-1', 'Jasa Antar', 'Jasa', 101, 0)");
        // BRG-A is kept in both warehouses and the others only in 101; with the three prices of
        // BRG-A this gives the row counts tested below.
        ExecSQL("INSERT INTO barang_stok (kodebarang, idgudang) VALUES ('BRG-A', 101), ('BRG-A', 102),"
                " ('BRG-B', 101), ('JASA-1', 101)");
        // BRG-B is priced per unit 102, while its item unit is 101; the conversion row below says
        // 1 of 102 is 12 of 101.
        ExecSQL("INSERT INTO barang_harga (kodebarang, idharga, hargajual, idsatuan) VALUES"
                " ('BRG-A', 1, 1000, 101), ('BRG-A', 2, 1100, 101), ('BRG-A', 3, 1200, 101),"
                " ('BRG-B', 1, 24000, 102), ('JASA-1', 1, 5000, 101)");
        ExecSQL("INSERT INTO barang_satuan (kodebarang, jumlahkonv, idsatuan_konv, jumlahasli, idsatuan_asli)"
                " VALUES ('BRG-B', 1, 102, 12, 101)");
        // BRG-A has 10 in and 3 out in warehouse 101, and 5 in in 102; JASA-1 has 4 in, though it
        // is a service.
        ExecSQL(
            "INSERT INTO kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, stok_out,"
            " jenistransaksi) VALUES ('BRG-A', 101, 1, 'T1', '2026-03-01', 10, 0, 2),"
            " ('BRG-A', 101, 2, 'K1', '2026-03-02', 0, 3, 2), ('BRG-A', 102, 1, 'T2', '2026-03-01', 5, 0, 2),"
            " ('JASA-1', 101, 1, 'T3', '2026-03-01', 4, 0, 2)");
        ExecSQL("INSERT INTO keluar (nonota, tanggal) VALUES ('K-001', '2026-03-05')");
        ExecSQL("INSERT INTO keluardetail (nonota, nourut, kodebarang, qty, idsatuan, hargajual, disknominal,"
                " disknilai, diskabcnominal) VALUES ('K-001', 1, 'BRG-A', 2, 101, 10000, 500, 0, 250),"
                " ('K-001', 2, 'BRG-B', 1, 101, 3000, 0, 0, 0)");
    }

    void cleanupTestCase() { m_fx.drop(); }

    void rowCountsFollowTheSuffix_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("rows");
        // An item kept in two warehouses with three price rows shows six times.
        QTest::newRow("no suffix") << "" << 8;
        // BRG-A's 6 rows plus one each for BRG-B and JASA-1 make the 8 above; grouping leaves one
        // row for each of the three items.
        QTest::newRow("one row per item") << " group by kodebarang" << 3;
        // Only BRG-A is kept in warehouse 102, so it appears once for each of its three prices.
        QTest::newRow("one warehouse") << " and bs.idgudang=102" << 3;
        // A comparison with null is never true in SQL, so the first half yields no row. The one
        // row comes from the JASA-1 half, which has one warehouse and one price.
        QTest::newRow("union in place of the base")
            << " and b.kodebarang=null union " + CariBarangSQL::Base() + " and b.kodebarang='JASA-1'" << 1;
    }

    void rowCountsFollowTheSuffix()
    {
        QFETCH(QString, suffix);
        QFETCH(int, rows);
        QCOMPARE(rowsOf(suffix), rows);
    }

    void stockAndPricePerItem_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("stock");
        QTest::addColumn<QString>("price");
        // Warehouse 101 of BRG-A: 10 in less 3 out leaves 7; price row 1 is 1000.
        QTest::newRow("card of the warehouse")
            << " and b.kodebarang='BRG-A' and bs.idgudang=101 and bh.idharga=1"
            << "7"
            << "1000";
        // Warehouse 102 holds only the 5 in; price row 3 is 1200.
        QTest::newRow("other warehouse") << " and b.kodebarang='BRG-A' and bs.idgudang=102 and bh.idharga=3"
                                         << "5"
                                         << "1200";
        // JASA-1 is in the Jasa group and reads 0, though its stock card has 4 in.
        QTest::newRow("service has no stock") << " and b.kodebarang='JASA-1'"
                                              << "0"
                                              << "5000";
        // The price of 24000 per box, divided by the 12 pieces in a box, gives 2000 in the item's
        // own unit; BRG-B has no stock card, so its stock is 0.
        QTest::newRow("price of a box per piece") << " and b.kodebarang='BRG-B'"
                                                  << "0"
                                                  << "2000";
    }

    void stockAndPricePerItem()
    {
        QFETCH(QString, where);
        QFETCH(QString, stock);
        QFETCH(QString, price);
        auto ds = OpenROQuery(CariBarangSQL::Base() + where);
        QCOMPARE(ds->recordCount(), 1);
        const TDataBarang d = TDataBarang::FromRow(*ds);
        QCOMPARE(d.totalstok, Decimal::fromString(stock));
        QCOMPARE(d.hargajual, Decimal::fromString(price));
    }

    void typeArrowsAndEnterChooseAnItem()
    {
        whenPickerOpens([](TfrmData* picker) {
            QCOMPARE(picker->windowTitle(), QString("Cari Barang"));
            QVERIFY(picker->edtKeyword->hasFocus());
            // Typing jasa leaves only JASA-1, so the row the grid lands on is the one chosen.
            QTest::keyClicks(picker->edtKeyword, "jasa");
            QVERIFY(waitForRows(picker, 1));
            downToGrid(picker);
            QVERIFY(picker->dbgDaftar->hasFocus());
            QTest::keyClick(picker->dbgDaftar, Qt::Key_Return);
        });
        TDataBarang d;
        // A value set beforehand shows that choosing replaces it.
        d.kodebarang = "old";
        // Blocks in the picker's modal loop until a row is chosen or the picker closes; the keys
        // come from the timer set above.
        CariBarang("", " group by kodebarang", d);
        QCOMPARE(d.kodebarang, QString("JASA-1"));
        QCOMPARE(d.nama, QString("Jasa Antar"));
        QCOMPARE(d.grup, QString("Jasa"));
        QCOMPARE(d.satuan, QString("PCS"));
        QCOMPARE(d.idsatuan, QVariant(101));
        QCOMPARE(d.idkategori, QVariant(0)); // empty column
        QCOMPARE(d.totalstok, Decimal());
    }

    void searchTextAndArrowsPickTheSecondRow()
    {
        whenPickerOpens([](TfrmData* picker) {
            // The first argument becomes the search text, so the list already holds only BRG-A and
            // BRG-B when the picker opens, and no wait is needed.
            QCOMPARE(picker->edtKeyword->text(), QString("BRG"));
            QCOMPARE(picker->qryDaftar->recordCount(), 2);
            downToGrid(picker);
            // In kodebarang order, the second Down moves from BRG-A to BRG-B, and Enter chooses
            // like Return.
            QTest::keyClick(picker->dbgDaftar, Qt::Key_Down);
            QTest::keyClick(picker->dbgDaftar, Qt::Key_Enter);
        });
        TDataBarang d;
        CariBarang("BRG", " group by kodebarang order by kodebarang", d);
        QCOMPARE(d.kodebarang, QString("BRG-B"));
        QCOMPARE(d.hargapokok, Decimal::fromString("1500"));
    }

    void ctrlEnterChoosesFromTheSearchBox()
    {
        whenPickerOpens([](TfrmData* picker) {
            QTest::keyClicks(picker->edtKeyword, "pasta");
            QVERIFY(waitForRows(picker, 1));
            // Ctrl+Return chooses the current row straight from the search box, without moving to
            // the grid.
            QTest::keyClick(picker->edtKeyword, Qt::Key_Return, Qt::ControlModifier);
        });
        TDataBarang d;
        CariBarang("", " group by kodebarang", d);
        QCOMPARE(d.kodebarang, QString("BRG-B"));
    }

    void parenthesisMovesToTheGrid()
    {
        whenPickerOpens([](TfrmData* picker) {
            // The parenthesis stays in the search text and sends focus to the grid; Escape from
            // there closes with no choice.
            QTest::keyClicks(picker->edtKeyword, "(");
            QCOMPARE(picker->edtKeyword->text(), QString("("));
            QVERIFY(picker->dbgDaftar->hasFocus());
            QTest::keyClick(picker->dbgDaftar, Qt::Key_Escape);
        });
        TDataBarang d;
        CariBarang("", " group by kodebarang", d);
        QVERIFY(d.kodebarang.isEmpty());
    }

    void escapeLeavesNothingChosen()
    {
        whenPickerOpens([](TfrmData* picker) { QTest::keyClick(picker->edtKeyword, Qt::Key_Escape); });
        TDataBarang d;
        // A preset code shows that Escape empties the record instead of leaving it as it was.
        d.kodebarang = "BRG-A";
        CariBarang("", "", d);
        QVERIFY(d.kodebarang.isEmpty());

        whenPickerOpens([](TfrmData* picker) { QTest::keyClick(picker->edtKeyword, Qt::Key_Escape); });
        TDataBarangTransaksi t;
        t.kodebarang = "BRG-A";
        // The transaction picker behaves the same, here over the lines of keluar.
        CariBarangTransaksi("", "keluar", " where jd.nonota='K-001'", t);
        QVERIFY(t.kodebarang.isEmpty());
    }

    void lineOfGoodsOutShowsItsNetPrice()
    {
        whenPickerOpens([](TfrmData* picker) {
            // Both lines of K-001 are listed, and the harganota column is titled Harga.
            QCOMPARE(picker->qryDaftar->recordCount(), 2);
            const int c = picker->dbgDaftar->columnOfField("harganota");
            QCOMPARE(picker->dbgDaftar->model()->headerData(c, Qt::Horizontal).toString(), QString("Harga"));
            downToGrid(picker);
            QTest::keyClick(picker->dbgDaftar, Qt::Key_Return);
        });
        TDataBarangTransaksi t;
        CariBarangTransaksi("", "keluar", " where jd.nonota='K-001' order by jd.nourut", t);
        QCOMPARE(t.kodebarang, QString("BRG-A"));
        QCOMPARE(t.nama, QString("Sabun Mandi"));
        QCOMPARE(t.satuan, QString("PCS"));
        QCOMPARE(t.idsatuan, QVariant(101));
        QCOMPARE(t.qty, qint64(2));
        // 9250 equals the line's hargajual 10000 less its disknominal 500 and diskabcnominal 250.
        QCOMPARE(t.harganota, Decimal::fromString("9250"));
    }
};

QTEST_MAIN(TestTfrmCariBarang)
#include "tst_tfrmcaribarang.moc"
