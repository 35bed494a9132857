#include "trade/ui/TfrmDiskonABC.h"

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
private slots:
    void typingCascadesAndSimpanReturnsTextAndAmount()
    {
        TfrmDiskonABC dialog("Harga Jual Pokok",
                             DiskonABCState(DiskonABCState::Form::Line, D("100000"), "0", Decimal()));
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QString("Diskon A+B+C"));
        QCOMPARE(dialog.lblBase->text(), QString("Harga Jual Pokok"));
        dialog.edtA->clear();
        QTest::keyClicks(dialog.edtA, "10");
        dialog.edtB->clear();
        QTest::keyClicks(dialog.edtB, "5");
        QCOMPARE(dialog.edtHargaB->text(), QString("85.500,00"));
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Result().text, QString("10+5+0"));
        QCOMPARE(dialog.Result().nominal, D("14500"));
    }

    void batalReturnsThePreviousResult_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Decimal>("amount");
        QTest::addColumn<QString>("expectText");
        QTest::addColumn<Decimal>("expectAmount");
        QTest::newRow("not pre-filled: caller's values") << "0" << Decimal() << "0" << Decimal();
        QTest::newRow("pre-filled: recomputed previous") << "10+5+0" << D("1") << "10+5+0" << D("14500");
    }
    void batalReturnsThePreviousResult()
    {
        QFETCH(QString, text);
        QFETCH(Decimal, amount);
        TfrmDiskonABC dialog("Harga Beli",
                             DiskonABCState(DiskonABCState::Form::Line, D("100000"), text, amount));
        dialog.show();
        QTest::keyClicks(dialog.edtC, "7");
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QTEST(dialog.Result().text, "expectText");
        QTEST(dialog.Result().nominal, "expectAmount");
    }
};

QTEST_MAIN(TestDiskonABC)
#include "tst_diskonabc.moc"
