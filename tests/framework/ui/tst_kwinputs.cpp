/*
 * Tests the KwInputs helpers and the lookup field on a TfrmBase window, driving each one by
 * keyboard through QTest. A fresh window is built and activated before every test, with the focus
 * on its first field. Key presses go to whichever widget holds the focus, so each step follows the
 * focus as it moves. The checks cover the lookup field's keys and search count, number filtering
 * against a data table, the keypad decimal key, moving through the date field and the memo's
 * length limit.
 */
#include "KeyboardSteps.h"
#include "framework/ui/TKwLookupEdit.h"
#include "framework/ui/TfrmBase.h"
#include "util/ui/KwInputs.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A window of the program with a field, a lookup field, a number, a date and a memo.
class TfrmInputs : public TfrmBase
{
public:
    // Widgets are created in the order first, lookup, number, date, last, memo, which is Qt's
    // default Tab order; the Tab and Backtab checks below depend on that order.
    TfrmInputs()
    {
        auto* layout = new QVBoxLayout(clientArea());
        first = new QLineEdit(clientArea());
        lookup = new TKwLookupEdit(clientArea());
        // Each search request from the lookup field only bumps the counter, so the test can tell
        // how many times F4, Alt+Down or the button asked for a search.
        lookup->OnSearch = [this] { ++searches; };
        number = new QLineEdit(clientArea());
        // The number tests expect this to allow at most five digits and two decimals, with no
        // minus sign.
        SetNumberEdit(number, 5, 2, false);
        // The starting date 27 January 2016 lets the tests show that Down leaves it unchanged and
        // that PageUp moves only the month.
        date = new QDateEdit(QDate(2016, 1, 27), clientArea());
        date->setDisplayFormat("dd MMMM yyyy");
        date->setCalendarPopup(true);
        SetDateField(date);
        last = new QLineEdit(clientArea());
        memo = new QPlainTextEdit(clientArea());
        // The memo test types eight letters and expects only the first five to stay.
        SetTextLimit(memo, 5);
        for (QWidget* w : std::initializer_list<QWidget*>{first, lookup, number, date, last, memo})
            layout->addWidget(w);
    }
    QLineEdit* first;
    TKwLookupEdit* lookup;
    QLineEdit* number;
    QDateEdit* date;
    QLineEdit* last;
    QPlainTextEdit* memo;
    int searches = 0;
};

// The key goes to the current focus widget, not a fixed one, so focus moves caused by earlier
// presses decide where the next key lands.
void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), mods);
}

} // namespace

class TestKwInputs : public QObject
{
    Q_OBJECT
    std::unique_ptr<TfrmInputs> w;

private slots:
    // Runs before each test function, so no test sees focus or text left over from another.
    void init()
    {
        w = std::make_unique<TfrmInputs>();
        w->show();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QCOMPARE(QApplication::focusWidget(), w->first); // where the window starts
    }
    // Runs after each test and destroys that test's window.
    void cleanup() { w.reset(); }

    // A lookup field is reached with Tab, its search button too; F4 and Alt+Down open the picker.
    void lookupFieldByKeyboard()
    {
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->lookup->edit());
        QVERIFY(w->lookup->edit()->isReadOnly());
        // F4 and Alt+Down each count one search while the edit has the focus: 1, then 2.
        press(Qt::Key_F4);
        QCOMPARE(w->searches, 1);
        press(Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(w->searches, 2);
        QTest::keyClicks(QApplication::focusWidget(), "abc"); // the name is never typed
        QCOMPARE(w->lookup->text(), QString());
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->lookup->button());
        // Space on the button is the third search.
        press(Qt::Key_Space);
        QCOMPARE(w->searches, 3);
        w->lookup->button()->setEnabled(false);
        // With the button disabled, Backtab from the button returns to the edit, and F4 no longer
        // counts, so searches stays at 3.
        press(Qt::Key_Backtab, Qt::ShiftModifier); // back past the disabled button
        QCOMPARE(QApplication::focusWidget(), w->lookup->edit());
        press(Qt::Key_F4);
        QCOMPARE(w->searches, 3);

        // The key and the shown text are set together but read back separately; clear() empties
        // the key as well.
        w->lookup->setKey(7, "Gudang Tujuh");
        QCOMPARE(w->lookup->key(), QVariant(7));
        QCOMPARE(w->lookup->text(), QString("Gudang Tujuh"));
        w->lookup->clear();
        QVERIFY(w->lookup->key().isNull());
    }

    // A number takes digits and the Indonesian separators only, as many as its column holds.
    void numberTakesDigitsOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letters refused") << "12ab3"
                                         << "123";
        // The dot groups thousands and the comma starts the decimals.
        QTest::newRow("grouped with decimals") << "1.234,5"
                                               << "1.234,5";
        // Only two decimals fit, so the 9 is dropped: "1,239" becomes "1,23".
        QTest::newRow("too many decimals") << "1,239"
                                           << "1,23";
        QTest::newRow("too many digits") << "1234567"
                                         << "12345";
        QTest::newRow("no negatives here") << "-5"
                                           << "5";
        // A second comma is refused while the digit after it is kept, so "1,2,3" becomes "1,23".
        QTest::newRow("one comma") << "1,2,3"
                                   << "1,23";
    }
    void numberTakesDigitsOnly()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // TabTo reaches the field by Tab presses, so this also checks that the number field is in
        // the Tab chain.
        QVERIFY(KeyboardSteps::TabTo(w->number));
        QTest::keyClicks(w->number, typed);
        QCOMPARE(w->number->text(), shown);
    }

    void keypadDecimalKeyTypesAComma()
    {
        QVERIFY(KeyboardSteps::TabTo(w->number));
        QTest::keyClicks(w->number, "12");
        // A dot from the keypad is turned into the decimal comma, giving "12,5".
        QTest::keyClick(w->number, Qt::Key_Period, Qt::KeypadModifier);
        QTest::keyClicks(w->number, "5");
        QCOMPARE(w->number->text(), QString("12,5"));
    }

    // Tab leaves a date field; Down does not change it by accident, PgUp steps the part.
    void dateFieldLetsTheKeyboardPass()
    {
        QVERIFY(KeyboardSteps::TabTo(w->date));
        // Down must not step the date, which still reads 27 January 2016.
        press(Qt::Key_Down);
        QCOMPARE(w->date->date(), QDate(2016, 1, 27));
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->last);
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->date));
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), w->number);
        press(Qt::Key_Tab);
        // Home goes to the day section. Typing "05" fills it, so the edit moves on to the month,
        // and PageUp then steps the month: 27 Jan becomes 5 Jan, then 5 Feb.
        press(Qt::Key_Home);
        QTest::keyClicks(QApplication::focusWidget(), "05"); // a whole day: on to the month
        press(Qt::Key_PageUp);
        QCOMPARE(w->date->date(), QDate(2016, 2, 5));
    }

    void memoKeepsItsLength()
    {
        QVERIFY(KeyboardSteps::TabTo(w->memo));
        QTest::keyClicks(w->memo, "abcdefgh");
        // Eight letters typed, five kept, as set by SetTextLimit(memo, 5).
        QCOMPARE(w->memo->toPlainText(), QString("abcde"));
    }
};

QTEST_MAIN(TestKwInputs)
#include "tst_kwinputs.moc"
