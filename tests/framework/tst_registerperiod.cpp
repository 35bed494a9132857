/*
 * Checks how each period action moves a register's date range and what condition the range puts on
 * a list. periodActions gives ApplyPeriodAction a starting range and a fixed today, then compares
 * both ends of the result; whereIncludesBothEnds checks the two forms of PeriodWhereSQL.
 */
#include "framework/RegisterPeriod.h"

#include <QtTest>

// Lets NPeriodAction be a QTest column and a QFETCH type.
Q_DECLARE_METATYPE(NPeriodAction)

// The period of a register and the condition it puts on the list.
class TestRegisterPeriod : public QObject
{
    Q_OBJECT

private slots:
    void periodActions_data()
    {
        QTest::addColumn<NPeriodAction>("action");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("newFrom");
        QTest::addColumn<QDate>("newTo");

        // A fixed today keeps the results off the clock; this month and today follow it, the month
        // and day moves follow the old range.
        const QDate today(2026, 3, 15);
        QTest::newRow("this month") << paThisMonth << QDate(2025, 7, 4) << QDate(2025, 7, 9) << today
                                    << QDate(2026, 3, 1) << QDate(2026, 3, 31);
        // From 31 January the next month is all of February, 1 to 28, not a range that starts on
        // an invalid 31 February.
        QTest::newRow("next month from 31 January") << paNextMonth << QDate(2026, 1, 31) << QDate(2026, 1, 31)
                                                    << today << QDate(2026, 2, 1) << QDate(2026, 2, 28);
        QTest::newRow("next month into a leap February")
            << paNextMonth << QDate(2028, 1, 31) << QDate(2028, 1, 31) << today << QDate(2028, 2, 1)
            << QDate(2028, 2, 29);
        QTest::newRow("previous month over the year")
            << paPrevMonth << QDate(2026, 1, 20) << QDate(2026, 1, 31) << today << QDate(2025, 12, 1)
            << QDate(2025, 12, 31);
        QTest::newRow("next month over the year") << paNextMonth << QDate(2025, 12, 1) << QDate(2025, 12, 31)
                                                  << today << QDate(2026, 1, 1) << QDate(2026, 1, 31);
        // A day move gives a single day, built from the old start: 1 March 2026 goes back to 28
        // February, and the old end is dropped.
        QTest::newRow("previous day from 1 March") << paPrevDay << QDate(2026, 3, 1) << QDate(2026, 3, 31)
                                                   << today << QDate(2026, 2, 28) << QDate(2026, 2, 28);
        QTest::newRow("next day") << paNextDay << QDate(2026, 2, 28) << QDate(2026, 3, 31) << today
                                  << QDate(2026, 3, 1) << QDate(2026, 3, 1);
        // Today ignores the old range and gives a period of just that day.
        QTest::newRow("today") << paToday << QDate(2020, 1, 1) << QDate(2020, 1, 31) << today << today
                               << today;
    }

    void periodActions()
    {
        QFETCH(NPeriodAction, action);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QDate, today);
        QFETCH(QDate, newFrom);
        QFETCH(QDate, newTo);
        const TRegisterPeriod p = ApplyPeriodAction(action, {from, to}, today);
        QCOMPARE(p.from, newFrom);
        QCOMPARE(p.to, newTo);
    }

    void whereIncludesBothEnds()
    {
        const TRegisterPeriod march{QDate(2026, 3, 1), QDate(2026, 3, 31)};
        // By default both ends are included through between; with true the end becomes "before the
        // next day", so 31 March 23:59 still counts.
        QCOMPARE(PeriodWhereSQL("st.tanggal", march),
                 QString(" where st.tanggal between '2026-03-01' and '2026-03-31'"));
        // A column with a time of day keeps the whole last day.
        QCOMPARE(PeriodWhereSQL("ks.tanggal", march, true),
                 QString(" where ks.tanggal >= '2026-03-01' and ks.tanggal < '2026-04-01'"));
    }
};

QTEST_GUILESS_MAIN(TestRegisterPeriod)
#include "tst_registerperiod.moc"
