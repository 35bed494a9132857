/*
 * Checks that KwNumber::Format, KwNumber::ParseTyped, FormatDecimal and ParseDecimalInput show and
 * read numbers with a point between thousands and a comma before decimals, while Decimal::toString
 * keeps the plain point form. Each data-driven pair has a _data slot that builds named rows and a
 * slot that fetches one row at a time. The format test also switches the process-wide default
 * locale and sets it back to C at the end, so later slots do not inherit a changed default.
 */
#include "util/Decimal.h"
#include "util/KwNumber.h"

#include <QLocale>
#include <QtTest>

// Numbers are shown and typed the Indonesian way on every workstation; what the program keeps
// and writes into SQL stays plain.
class TestKwNumber : public QObject
{
    Q_OBJECT

private slots:
    void shownTheIndonesianWay_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("shown");
        // The pattern is written in plain form, with ',' for grouping and '.' for decimals, and
        // the expected text swaps the two: 5000000 with ',0.00' gives 5.000.000,00.
        QTest::newRow("amount") << "5000000"
                                << ",0.00"
                                << "5.000.000,00";
        QTest::newRow("whole") << "1234567"
                               << ",0"
                               << "1.234.567";
        // A pattern that ends in a bare point shows no decimals, so 1234.5 rounds up to 1.235
        // instead of being cut to 1.234.
        QTest::newRow("rounded amount") << "1234.5"
                                        << ",0."
                                        << "1.235";
        // The halfway third decimal rounds away from zero: -1234.505 becomes -1.234,51.
        QTest::newRow("negative") << "-1234.505"
                                  << ",0.00"
                                  << "-1.234,51";
        QTest::newRow("small") << "0.5"
                               << ",0.00"
                               << "0,50";
        // The '#' places are optional, so the trailing zeros of 1234.5000 drop out, and with no
        // ',' in the pattern no thousands point appears.
        QTest::newRow("edit form") << "1234.5000"
                                   << "0.####"
                                   << "1234,5";
        QTest::newRow("report form") << "12500.5000"
                                     << ",0.####"
                                     << "12.500,5";
        // Text that is not a number comes back unchanged, not as zero or empty.
        QTest::newRow("not a number") << "abc"
                                      << ",0"
                                      << "abc";
    }
    void shownTheIndonesianWay()
    {
        QFETCH(QString, plain);
        QFETCH(QString, pattern);
        QFETCH(QString, shown);
        // Whatever the workstation's own settings say.
        for (const QLocale& workstation : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                           QLocale(QLocale::Indonesian, QLocale::Indonesia)}) {
            // The default locale applies to the whole process, and each of the three workstation
            // settings must give the same text.
            QLocale::setDefault(workstation);
            QCOMPARE(KwNumber::Format(plain, pattern), shown);
        }
        // Puts the C default back so the next row starts from the same setting.
        QLocale::setDefault(QLocale::c());
    }

    void typedTheIndonesianWay_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("plain"); // empty: refused
        QTest::newRow("thousands and decimals") << "1.234,5"
                                                << "1234.5";
        QTest::newRow("millions") << "-1.234.567,89"
                                  << "-1234567.89";
        QTest::newRow("decimal comma") << "1234,5"
                                       << "1234.5";
        QTest::newRow("thousands only") << "5.000.000"
                                        << "5000000";
        QTest::newRow("blanks around") << "  12 "
                                       << "12";
        // A leading comma gets a zero in front of it in the plain form.
        QTest::newRow("leading comma") << ",25"
                                       << "0.25";
        QTest::newRow("leading zeros") << "007"
                                       << "7";
        // Minus zero comes out as 0, without its sign.
        QTest::newRow("minus zero") << "-0"
                                    << "0";
        // A point followed by a single digit is not a thousands group, so the input is refused
        // rather than read as 1.5 or 15.
        QTest::newRow("point as decimal") << "1.5"
                                          << "";
        // The group after the point has only two digits, so the input is refused.
        QTest::newRow("short group") << "12.34"
                                     << "";
        QTest::newRow("two commas") << "1,2,3"
                                    << "";
        QTest::newRow("letters") << "12abc"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void typedTheIndonesianWay()
    {
        QFETCH(QString, typed);
        QFETCH(QString, plain);
        QString out;
        // The return value must match whether a plain result is expected, and out is compared only
        // on success.
        QCOMPARE(KwNumber::ParseTyped(typed, &out), !plain.isEmpty());
        if (!plain.isEmpty())
            QCOMPARE(out, plain);
    }

    void decimalsShownAndTyped()
    {
        // FormatDecimal takes the number of decimals directly, so -1234.5 with zero places rounds
        // to -1.235.
        QCOMPARE(FormatDecimal(Decimal::fromString("5000000"), 2), QString("5.000.000,00"));
        QCOMPARE(FormatDecimal(Decimal::fromString("-1234.5"), 0), QString("-1.235"));
        bool ok = false;
        QCOMPARE(ParseDecimalInput("1.234,5", &ok), Decimal::fromString("1234.5"));
        QVERIFY(ok);
        // The same point-as-decimal input that ParseTyped refuses also sets ok to false here.
        ParseDecimalInput("1.5", &ok);
        QVERIFY(!ok);
        // What goes into SQL and stored texts keeps the point.
        QCOMPARE(Decimal::fromString("1234.5").toString(), QString("1234.5"));
    }
};

QTEST_GUILESS_MAIN(TestKwNumber)
#include "tst_kwnumber.moc"
