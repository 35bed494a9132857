/*
 * Drives the A+B+C discount dialog by keyboard alone. The discounts cascade on a base amount.
 * Simpan returns the discount text and the amount it takes off. Batal returns what the caller had
 * before. The show helper makes the dialog active first, so typed keys reach its fields.
 */
#include "KeyboardScript.h"
#include "trade/ui/TfrmDiskonABC.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
Decimal D(const char* text)
{
    return Decimal::fromString(text);
}
} // namespace

class TestDiskonABC : public QObject
{
    Q_OBJECT

    static void show(QDialog& dialog)
    {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        // Keys go to the active window's focus, so typing waits until the dialog is active.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }

private slots:
    void typingCascadesAndSimpanReturnsTextAndAmount()
    {
        // A line dialog on a base of 100000, not pre-filled: its text is "0" and its amount is
        // empty.
        TfrmDiskonABC dialog("Harga Jual Pokok",
                             DiskonABCState(DiskonABCState::Form::Line, D("100000"), "0", Decimal()));
        show(dialog);
        QCOMPARE(dialog.windowTitle(), QString("Diskon A+B+C"));
        QCOMPARE(dialog.lblBase->text(), QString("Harga Jual Pokok"));
        QCOMPARE(Focused(), static_cast<QWidget*>(dialog.edtA));
        // Ctrl+A selects the field, so the typed digits replace its content; Enter moves from A to
        // B.
        Keys("{Ctrl+A}10{Enter}{Ctrl+A}5");
        // 100000 less 10% is 90000, and less 5% of that is 85500, shown with dot thousands and
        // comma decimals.
        QCOMPARE(dialog.edtHargaB->text(), QString("85.500,00"));
        // The three Enters go from B to C, from C to Simpan, and then press it.
        Keys("{Enter}{Enter}{Enter}"); // on to C and to Simpan, which Enter presses
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Result().text, QString("10+5+0"));
        // C stays at 0, so the discount is 100000 − 85500 = 14500.
        QCOMPARE(dialog.Result().nominal, D("14500"));
    }

    void batalReturnsThePreviousResult_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Decimal>("amount");
        QTest::addColumn<QString>("expectText");
        QTest::addColumn<Decimal>("expectAmount");
        QTest::newRow("not pre-filled: caller's values") << "0" << Decimal() << "0" << Decimal();
        // The passed amount 1 does not match the text; the expected 14500 is the text recomputed
        // on the 100000 base, not the caller's number.
        QTest::newRow("pre-filled: recomputed previous") << "10+5+0" << D("1") << "10+5+0" << D("14500");
    }
    void batalReturnsThePreviousResult()
    {
        QFETCH(QString, text);
        QFETCH(Decimal, amount);
        TfrmDiskonABC dialog("Harga Beli",
                             DiskonABCState(DiskonABCState::Form::Line, D("100000"), text, amount));
        show(dialog);
        // Two Enters reach C and a 7 is typed there, then Esc cancels, so the returned result must
        // ignore the change to C.
        Keys("{Enter}{Enter}7{Esc}"); // C changed, then Batal
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QTEST(dialog.Result().text, "expectText");
        QTEST(dialog.Result().nominal, "expectAmount");
    }
};

// The dialog needs a full QApplication, unlike the table tests.
QTEST_MAIN(TestDiskonABC)
#include "tst_diskonabc.moc"
