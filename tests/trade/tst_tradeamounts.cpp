/*
 * Checks decimal parsing, exact arithmetic and rounding, then the amount rules for trade lines and
 * document totals, unit changes and the three-step ABC discount with its dialog state. Each
 * data-driven test fills a TradeLine or TradeTotals with inputs, calls RecalcLine or RecalcTotals,
 * and compares the derived fields with the table. The totals test also checks that DocumentTotal
 * rebuilds the same total from the parts. Every literal goes through D, which aborts the run on
 * text that does not parse, so a typo in a table can't quietly become zero.
 */
#include "trade/DiskonABC.h"
#include "trade/TradeAmounts.h"
#include "util/KwExceptions.h"

#include <QtTest>

namespace {
// Test helper only: a literal that fails to parse stops the whole run.
Decimal D(const char* text)
{
    bool ok = false;
    const Decimal d = Decimal::fromString(text, &ok);
    if (!ok)
        qFatal("bad decimal %s", text);
    return d;
}
} // namespace

class TestTradeAmounts : public QObject
{
    Q_OBJECT
private slots:
    void decimalText_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("twoPlaces");
        // Plain text keeps up to four places; "0.00005" rounds up to 0.0001, while toFixed(2)
        // gives 0.00. Refused text leaves the value zero.
        QTest::newRow("whole") << "17000" << true << "17000"
                               << "17000.00";
        QTest::newRow("fraction") << "1234.5" << true << "1234.5"
                                  << "1234.50";
        QTest::newRow("negative") << "-0.25" << true << "-0.25"
                                  << "-0.25";
        QTest::newRow("fifth place rounds up") << "0.00005" << true << "0.0001"
                                               << "0.00";
        QTest::newRow("half cent away from zero") << "-2.005" << true << "-2.005"
                                                  << "-2.01";
        QTest::newRow("comma refused") << "1,5" << false << "0"
                                       << "0.00";
        QTest::newRow("exponent refused") << "1e3" << false << "0"
                                          << "0.00";
        QTest::newRow("empty refused") << "" << false << "0"
                                       << "0.00";
    }
    void decimalText()
    {
        QFETCH(QString, input);
        QFETCH(bool, ok);
        QFETCH(QString, plain);
        QFETCH(QString, twoPlaces);
        bool parsed = false;
        const Decimal d = Decimal::fromString(input, &parsed);
        QCOMPARE(parsed, ok);
        QCOMPARE(d.toString(), plain);
        QCOMPARE(d.toFixed(2), twoPlaces);
    }

    void decimalArithmeticIsExact()
    {
        Decimal sum;
        for (int i = 0; i < 10; ++i)
            sum += D("0.1");
        QCOMPARE(sum, Decimal(1));
        QCOMPARE(D("60000") / D("12"), D("5000"));
        // Quotients keep four places, so 10/3 gives 3.3333; fromDouble rounds 0.30000000000000004
        // to 0.3.
        QCOMPARE(D("10") / D("3"), D("3.3333"));
        QCOMPARE(Decimal::fromDouble(0.1 + 0.2), D("0.3"));
        QCOMPARE(Decimal::fromVariant(QVariant(QString("123456789012.3456"))), D("123456789012.3456"));
        // Dividing by a default Decimal, which is zero, throws EKwError.
        QVERIFY_EXCEPTION_THROWN(D("1") / Decimal(), EKwError);
    }

    void line_data()
    {
        QTest::addColumn<Decimal>("qty");
        QTest::addColumn<Decimal>("price");
        QTest::addColumn<Decimal>("persen");
        QTest::addColumn<Decimal>("nilai");
        QTest::addColumn<Decimal>("abc");
        QTest::addColumn<Decimal>("nominal");
        QTest::addColumn<Decimal>("disktotal");
        QTest::addColumn<Decimal>("subtotal");
        // The percent applies to the unit price: 10% of 10000 is 1000, plus 500 makes disktotal
        // 1500, and subtotal is 2 × (10000 − 1500) = 17000. Likewise 3 × (1000 − 145) = 2565.
        QTest::newRow("percent and value discount")
            << D("2") << D("10000") << D("10") << D("500") << D("0") << D("1000") << D("1500") << D("17000");
        QTest::newRow("abc amount adds in")
            << D("3") << D("1000") << D("0") << D("0") << D("145") << D("0") << D("145") << D("2565");
        QTest::newRow("discount above price goes negative")
            << D("1") << D("100") << D("0") << D("150") << D("0") << D("0") << D("150") << D("-50");
        // 12.5% of 333.33 is 41.66625, rounded to four places 41.6663; 1.5 × (333.33 − 41.6663) =
        // 437.49555 gives 437.4956.
        QTest::newRow("four-place percent amount") << D("1.5") << D("333.33") << D("12.5") << D("0") << D("0")
                                                   << D("41.6663") << D("41.6663") << D("437.4956");
    }
    void line()
    {
        QFETCH(Decimal, qty);
        QFETCH(Decimal, price);
        QFETCH(Decimal, persen);
        QFETCH(Decimal, nilai);
        QFETCH(Decimal, abc);
        TradeLine l;
        l.qty = qty;
        l.price = price;
        l.diskpersen = persen;
        l.disknilai = nilai;
        l.diskabcnominal = abc;
        RecalcLine(l);
        QTEST(l.disknominal, "nominal");
        QTEST(l.disktotal, "disktotal");
        QTEST(l.subtotal, "subtotal");
    }

    void totals_data()
    {
        QTest::addColumn<Decimal>("sum");
        QTest::addColumn<Decimal>("persen");
        QTest::addColumn<Decimal>("nilai");
        QTest::addColumn<Decimal>("abc");
        QTest::addColumn<Decimal>("pajak");
        QTest::addColumn<Decimal>("nominal");
        QTest::addColumn<Decimal>("pajaknominal");
        QTest::addColumn<Decimal>("total");
        QTest::newRow("no lines") << D("0") << D("10") << D("0") << D("0") << D("10") << D("0") << D("0")
                                  << D("0");
        // 10% of 1000 is 100; 1000 − 100 − 50 = 850; tax 10% is 85; total 935.
        QTest::newRow("1000 with 10%, 50 and 10% tax")
            << D("1000") << D("10") << D("50") << D("0") << D("10") << D("100") << D("85") << D("935");
        // 1000.005 rounds to 1000.01; 11% of that is 110.0011, rounded 110.00; total 1110.01.
        QTest::newRow("each step rounded to cents, halves away from zero")
            << D("1000.005") << D("0") << D("0") << D("0") << D("11") << D("0") << D("110") << D("1110.01");
        // 3% of 333.33 is 9.9999, rounded to 10 before tax; 10% of 323.33 is 32.333, rounded
        // 32.33; total 355.66.
        QTest::newRow("percent amount rounded before tax")
            << D("333.33") << D("3") << D("0") << D("0") << D("10") << D("10") << D("32.33") << D("355.66");
        QTest::newRow("abc amount taken as it stands")
            << D("1000") << D("0") << D("0") << D("145") << D("0") << D("0") << D("0") << D("855");
    }
    void totals()
    {
        QFETCH(Decimal, sum);
        TradeTotals t;
        QFETCH(Decimal, persen);
        QFETCH(Decimal, nilai);
        QFETCH(Decimal, abc);
        QFETCH(Decimal, pajak);
        t.diskpersen = persen;
        t.disknilai = nilai;
        t.diskabcnominal = abc;
        t.pajakpersen = pajak;
        RecalcTotals(t, sum);
        QTEST(t.disknominal, "nominal");
        QTEST(t.pajaknominal, "pajaknominal");
        QTEST(t.total, "total");
        QCOMPARE(DocumentTotal(t.subtotal, t.disknominal, t.disknilai, t.diskabcnominal, t.pajaknominal),
                 t.total);
    }

    void documentAbcAmountStaysWhenLinesChange()
    {
        TradeTotals t;
        // A new document gives the dialog 0 of 1000 as its base; 10% then 5% takes 100 and then 45
        // of the remaining 900, 145 in all.
        DiskonABCState dialog(DiskonABCState::Form::Document, D("1000"), t.diskabc, t.diskabcnominal);
        QCOMPARE(dialog.a(), Decimal()); // "0+0+0" of a new document pre-fills zeros
        dialog.setPercentages(D("10"), D("5"), D("0"));
        const THasilDiskonABC r = dialog.simpan();
        t.diskabc = r.text;
        t.diskabcnominal = r.nominal;
        RecalcTotals(t, D("1000"));
        QCOMPARE(t.total, D("855"));
        // The ABC amount was fixed when the dialog was saved, so doubling the sum leaves it at 145
        // and the total becomes 2000 − 145.
        RecalcTotals(t, D("2000")); // a line was added
        QCOMPARE(t.diskabcnominal, D("145"));
        QCOMPARE(t.total, D("1855"));
    }

    void unitChange_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<Decimal>("price");
        QTest::addColumn<Decimal>("subtotal");
        // The outgoing side scales price 1000 by 12 to 12000, subtotal 2 × (12000 − 100) = 23800;
        // the purchase side keeps 1000, giving 2 × (1000 − 100) = 1800.
        QTest::newRow("outgoing: price times 12") << int(TradeSide::Outgoing) << D("12000") << D("23800");
        QTest::newRow("purchase: price kept") << int(TradeSide::Purchase) << D("1000") << D("1800");
    }
    void unitChange()
    {
        QFETCH(int, side);
        TradeLine l;
        l.qty = D("2");
        l.price = D("1000");
        l.diskpersen = D("10");
        RecalcLine(l); // disknominal 100 of the old price
        ApplyUnitChange(l, TradeSide(side), D("12"), D("1000"));
        QTEST(l.price, "price");
        QTEST(l.subtotal, "subtotal");
        QCOMPARE(l.disknominal, D("100")); // the percent amount keeps the old price until the next change
    }

    void abcCascade()
    {
        // Each percent applies to the price left by the step before: 100000 − 10% = 90000, then −
        // 5% = 85500, and C at 0 leaves it.
        const DiskonABCCascade c(D("100000"), D("10"), D("5"), D("0"));
        QCOMPARE(c.priceAfterA(), D("90000"));
        QCOMPARE(c.priceAfterB(), D("85500"));
        QCOMPARE(c.priceAfterC(), D("85500"));
        QCOMPARE(c.totalDiscount(), D("14500"));
        QCOMPARE(c.text(), QString("10+5+0"));
    }

    void abcDialogResults_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Decimal>("amount");
        QTest::addColumn<bool>("prefilled");
        QTest::addColumn<QString>("batalText");
        QTest::addColumn<Decimal>("batalAmount");
        QTest::newRow("line without abc: Batal changes nothing")
            << int(DiskonABCState::Form::Line) << "0" << D("0") << false << "0" << D("0");
        // Batal recomputes from the stored text on 100000 and returns 14500, not the stored 999.
        QTest::newRow("line with abc: Batal gives the recomputed previous")
            << int(DiskonABCState::Form::Line) << "10+5+0" << D("999") << true << "10+5+0" << D("14500");
        QTest::newRow("document with text 0 is not pre-filled")
            << int(DiskonABCState::Form::Document) << "0" << D("0") << false << "0" << D("0");
        // "2.5+0+0" on 100000 gives 2500.
        QTest::newRow("document pre-filled from its text")
            << int(DiskonABCState::Form::Document) << "2.5+0+0" << D("0") << true << "2.5+0+0" << D("2500");
    }
    void abcDialogResults()
    {
        QFETCH(int, form);
        QFETCH(QString, text);
        QFETCH(Decimal, amount);
        const DiskonABCState s(DiskonABCState::Form(form), D("100000"), text, amount);
        QTEST(s.prefilled(), "prefilled");
        QTEST(s.batal().text, "batalText");
        QTEST(s.batal().nominal, "batalAmount");
    }

    void abcStoredTextThatIsNotThreeNumbersIsReported()
    {
        // Stored text must be three numbers joined by '+'; anything else throws EKwError from the
        // constructor.
        QVERIFY_EXCEPTION_THROWN(DiskonABCState(DiskonABCState::Form::Document, D("1000"), "10+x", Decimal()),
                                 EKwError);
    }
};

QTEST_GUILESS_MAIN(TestTradeAmounts)
#include "tst_tradeamounts.moc"
