// The summary panel of a priced document: typed by keyboard, recomputed at once, "Total :" in
// the title strip, and the lines' changes followed.

#include "DocumentFixture.h"
#include "KeyboardSteps.h"
#include "TestServer.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "purchasing/OrderBeliDocument.h"
#include "trade/ui/TTradeSummary.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

// One keyboard-driven test of TTradeSummary on an order document; m_fx lives for the whole run and
// is dropped in cleanupTestCase.
class TestTradeSummary : public QObject
{
    Q_OBJECT
    std::unique_ptr<DocumentFixture> m_fx;

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        // With Qt's default locale fixed to C, texts such as "1.000,00" can only come from the
        // summary's own formatting, not from the workstation's settings.
        QLocale::setDefault(QLocale::c());
        m_fx = std::make_unique<DocumentFixture>("summary");
    }
    void cleanupTestCase() { m_fx.reset(); }

    void typedDiscountsAndTaxRecomputeTheTotal()
    {
        TOrderBeliDocument doc;
        doc.New();
        // A single line of 1000 in the temporary lines table, so the first Refresh must show a
        // subtotal of 1000.
        ExecSQL(
            "INSERT INTO orderbelitemp (kodebarang, satuan, qty, hargabeli, subtotal) VALUES ('X', 'PCS', 1, "
            "1000, 1000)");
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* title = new QLabel("   Order Pembelian", &window);
        auto* summary = new TTradeSummary(&doc, &window);
        layout->addWidget(title);
        layout->addWidget(summary);
        // The title label is attached before the first Refresh, so that Refresh already fills the
        // total.
        summary->AttachTotal(title);
        summary->Refresh();
        window.show();
        // Focus and Tab traversal only work once the window is really shown, so the test waits for
        // it.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(summary->edtSubtotal->text(), QString("1.000,00"));
        QCOMPARE(summary->lblTotal->text(), QString("Total : 1.000,00"));

        // S = 1000, 10 %, 50, tax 10 %: 100 off, tax 85, total 935.
        QVERIFY(KeyboardSteps::TabTo(summary->edtDiskPersen)); // Tab selects what it holds
        QTest::keyClicks(summary->edtDiskPersen, "10");
        // The nominal changes while the percentage is still being typed, so the summary recomputes
        // on each keystroke and not when the field is left.
        QCOMPARE(summary->edtDiskNominal->text(), QString("100,00"));
        QTest::keyClick(summary->edtDiskPersen, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), summary->edtDiskNilai);
        // Ctrl+A selects what the field holds, so the typed 50 replaces it instead of being
        // appended.
        QTest::keyClick(summary->edtDiskNilai, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(summary->edtDiskNilai, "50");
        QTest::keyClick(summary->edtDiskNilai, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(),
                 static_cast<QWidget*>(summary->btnDiskABC)); // the ABC dialog is reached by Tab
        QTest::keyClick(summary->btnDiskABC, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), summary->edtPajakPersen);
        QTest::keyClick(summary->edtPajakPersen, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(summary->edtPajakPersen, "10");
        // Tax is taken after both discounts: 1000 − 100 − 50 = 850, and 10 % of 850 is 85.
        QCOMPARE(summary->edtPajakNominal->text(), QString("85,00"));
        QCOMPARE(summary->lblTotal->text(), QString("Total : 935,00"));
        // The document's own totals agree, so the typed values reach the document and are not only
        // displayed.
        QCOMPARE(doc.Totals().total, Decimal(935));

        // A line added: the summary follows when told the lines changed.
        ExecSQL(
            "INSERT INTO orderbelitemp (kodebarang, satuan, qty, hargabeli, subtotal) VALUES ('Y', 'PCS', 1, "
            "1000, 1000)");
        // With 2000, the 10 % gives 200 while the 50 stays fixed: 2000 − 250 = 1750, plus tax 175
        // gives 1925.
        summary->Refresh();
        QCOMPARE(summary->edtSubtotal->text(), QString("2.000,00"));
        QCOMPARE(summary->lblTotal->text(), QString("Total : 1.925,00"));

        QVERIFY(KeyboardSteps::TabTo(summary->mmMemo));
        QTest::keyClicks(summary->mmMemo, "kirim pagi");
        // The memo reaches the document as it is typed, with no separate save step.
        QCOMPARE(doc.Value("memo").toString(), QString("kirim pagi"));

        // Hiding the amounts hides the subtotal and the total but leaves the memo in view.
        summary->SetAmountsVisible(false);
        QVERIFY(!summary->edtSubtotal->isVisible());
        QVERIFY(!summary->lblTotal->isVisible());
        QVERIFY(summary->mmMemo->isVisible());
    }
};

QTEST_MAIN(TestTradeSummary)
#include "tst_tradesummary.moc"
