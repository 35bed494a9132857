/*
 * Checks what saving a goods-out document writes into the program's schema. Lines are copied from
 * the working table into the detail table, the outgoing price is rounded, and the header takes
 * amounts from RecalcTotals. The unit, item and header rows are inserted first, and Create makes
 * keluardetailtemp before it is filled.
 */
#include "TestDatabase.h"
#include "TestServer.h"
#include "db/KwDBModule.h"
#include "trade/TradeLineTable.h"

#include <QtTest>

namespace {
Decimal D(const char* text)
{
    return Decimal::fromString(text);
}
} // namespace

// What a priced document writes on save, over the program's own tables.
class TestTradeSave : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        // ProgramSchema gives the scratch database the program's tables rather than hand-made
        // ones.
        m_db = std::make_unique<TestDatabase>("tradesave", TestDatabase::ProgramSchema);
    }
    void cleanupTestCase() { m_db.reset(); }

    // Saving copies the lines with an item code; goods out writes its price as a whole number.
    void savedLinesSkipEmptyCodesAndRoundOutgoingPrices()
    {
        ExecSQL("insert into satuan (idsatuan, kode, satuan) values (1,'PCS','Pcs')");
        ExecSQL("insert into barang (kodebarang, nama, idsatuan) values ('B1','Beras',1)");
        // The header row has to exist because UpdateRows below changes it.
        ExecSQL("insert into keluar (nonota, tanggal) values ('K1', current_date)");
        TradeLineTable t(TradeDocument::Keluar);
        t.Create();
        // Two working lines: B1 with 2 × 1500.6 = 3001.2, and a codeless line worth 99.
        ExecSQL(
            "insert into keluardetailtemp (kodebarang, satuan, idsatuan, qty, hargajual, subtotal) values "
            "('B1','Pcs',1,2,1500.6,3001.2), ('','Pcs',1,1,99,99)");
        ExecSQL(SaveLinesSQL(TradeDocument::Keluar, "K1"));
        // Only the B1 line is copied, since the codeless one is skipped.
        QCOMPARE(KwDB->GetInt("select count(*) from keluardetail where nonota='K1'"), 1);
        // 1500.6 is stored as 1501.
        QCOMPARE(KwDB->GetDecimal("select hargajual from keluardetail where nonota='K1'"), D("1501"));
        TradeTotals totals;
        totals.diskabc = " 10+5+0 ";
        // LineSum still counts the skipped line: 3001.2 + 99 = 3100.2, which is the header
        // subtotal checked below.
        RecalcTotals(totals, t.LineSum());
        UpdateRows("keluar", HeaderAmounts(totals), "nonota='K1'");
        QCOMPARE(KwDB->GetDecimal("select subtotal from keluar where nonota='K1'"), D("3100.2"));
        // The surrounding spaces of the typed A+B+C text are not stored.
        QCOMPARE(KwDB->GetString("select diskabc from keluar where nonota='K1'"), QString("10+5+0"));
    }
};

QTEST_GUILESS_MAIN(TestTradeSave)
#include "tst_tradesave.moc"
