/*
 * Tests TradeLineTable against a scratch database. Each document kind's working table is recreated
 * empty and has its price column. A line's recompute stores a subtotal that LineSum adds up and
 * RecalcTotals taxes. Switching an outgoing line to a larger unit scales its price by the unit's
 * conversion. initTestCase builds only the unit tables the outgoing unit query reads, so the unit
 * test depends on those rows.
 */
#include "TestDatabase.h"
#include "TestServer.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "trade/TradeLineTable.h"

#include <QtTest>

namespace {
// Builds a Decimal from its text, so expected amounts are written as exact literals.
Decimal D(const char* text)
{
    return Decimal::fromString(text);
}
} // namespace

class TestTradeLineTable : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;

private slots:
    void initTestCase()
    {
        // Every test here needs the server, so this check comes before the database is made.
        TOKORA_REQUIRE_SERVER();
        // m_db owns the scratch database for the whole class; cleanupTestCase releases it by
        // resetting the pointer.
        m_db = std::make_unique<TestDatabase>("tradelines");
        // Enough of the item tables for the unit list of outgoing lines.
        ExecSQL("create table satuan (idsatuan int primary key, satuan varchar(30))");
        ExecSQL("create table barang (kodebarang varchar(20) primary key, idsatuan int)");
        ExecSQL("create table barang_satuan (kodebarang varchar(20), jumlahkonv decimal(19,4), "
                "idsatuan_konv int, jumlahasli decimal(19,4), idsatuan_asli int)");
        // PCS is id 1 and BOX is id 2; B1's base unit is PCS.
        ExecSQL("insert into satuan values (1,'PCS'),(2,'BOX')");
        ExecSQL("insert into barang values ('B1',1)");
        // One BOX (idsatuan_konv 2, jumlahkonv 1) equals 12 PCS (jumlahasli 12, idsatuan_asli 1);
        // the unit test later passes that 12 to ChangeUnit.
        ExecSQL("insert into barang_satuan values ('B1',1,2,12,1)");
    }
    void cleanupTestCase() { m_db.reset(); }

    void everyWorkingTableIsCreatedAndEmptied_data()
    {
        // The kind is carried as an int and cast back to TradeDocument in the test.
        QTest::addColumn<int>("doc");
        QTest::newRow("order beli") << int(TradeDocument::OrderBeli);
        QTest::newRow("terima") << int(TradeDocument::Terima);
        QTest::newRow("order keluar") << int(TradeDocument::OrderKeluar);
        QTest::newRow("keluar") << int(TradeDocument::Keluar);
    }
    void everyWorkingTableIsCreatedAndEmptied()
    {
        QFETCH(int, doc);
        TradeLineTable t{TradeDocument(doc)};
        t.Create();
        // A row is put in directly so the second Create has something to empty; without it, a
        // Create that kept old rows would still pass.
        ExecSQL("insert into " + t.tableName() + " (kodebarang, satuan, subtotal) values ('X','PCS',5)");
        t.Create(); // a second window of the same kind starts empty
        QCOMPARE(t.lines()->recordCount(), 0);
        // Each kind names its price column differently, so PriceFieldName must give a field the
        // created table really has.
        QVERIFY(t.lines()->findField(PriceFieldName(TradeDocument(doc))));
    }

    void lineRecomputeIsStoredAndSummed()
    {
        TradeLineTable t(TradeDocument::Keluar);
        t.Create();
        TKwDataset& ds = *t.lines();
        ds.append();
        ds["kodebarang"].setValue("B1");
        ds["satuan"].setValue("PCS");
        ds["qty"].setValue("2");
        ds["hargajual"].setValue("10000");
        ds["diskpersen"].setValue("10");
        ds["disknilai"].setValue("500");
        // The subtotal is read back from the dataset afterwards, so the recompute must store it on
        // the current record. Here (10000 − 10% − 500) × 2 = 8500 × 2 = 17000.
        t.RecalcLine();
        QCOMPARE(Decimal::fromVariant(ds["subtotal"].value()), D("17000"));
        // A line without an item code still counts in the sum.
        ds.append();
        ds["kodebarang"].setValue("");
        ds["satuan"].setValue("PCS");
        ds["qty"].setValue("1");
        ds["hargajual"].setValue("1000");
        t.RecalcLine();
        // The codeless line adds 1 × 1000 to the first line's 17000, giving 18000.
        QCOMPARE(t.LineSum(), D("18000"));
        TradeTotals totals;
        totals.pajakpersen = D("10");
        // Ten percent tax on the 18000 line sum adds 1800, giving 19800.
        t.RecalcTotals(totals);
        QCOMPARE(totals.total, D("19800"));
    }

    void outgoingUnitChangeMultipliesThePrice()
    {
        TradeLineTable t(TradeDocument::Keluar);
        t.Create();
        TKwDataset& ds = *t.lines();
        ds.append();
        ds["kodebarang"].setValue("B1");
        ds["satuan"].setValue("PCS");
        ds["idsatuan"].setValue(1);
        ds["qty"].setValue("3");
        ds["hargajual"].setValue("1500");
        // hargajualtemp gets the same 1500 as hargajual, so the expected 18000 holds whichever of
        // the two ChangeUnit scales.
        ds["hargajualtemp"].setValue("1500");
        t.RecalcLine();
        auto units = OpenROQuery(OutgoingUnitsSQL("B1"));
        // The box comes from barang_satuan and the base PCS from barang.
        QCOMPARE(units->recordCount(), 2); // the box and the base unit
        // locate moves the current record onto BOX, so idsatuan and jumlahasli (12) below are read
        // from that row.
        QVERIFY(units->locate("satuan", "BOX"));
        t.ChangeUnit((*units)["idsatuan"].asInteger(), "BOX",
                     Decimal::fromVariant((*units)["jumlahasli"].value()));
        // 1500 per PCS × 12 = 18000 per BOX; the qty stays 3, so the subtotal is 3 × 18000 =
        // 54000.
        QCOMPARE(Decimal::fromVariant(ds["hargajual"].value()), D("18000"));
        QCOMPARE(Decimal::fromVariant(ds["subtotal"].value()), D("54000"));
        QCOMPARE(ds["satuan"].asString(), QString("BOX"));
    }
};

QTEST_GUILESS_MAIN(TestTradeLineTable)
#include "tst_tradelinetable.moc"
