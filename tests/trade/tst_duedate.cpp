/*
 * Checks DueDate against a table of start dates with day, month and year terms, each row run
 * through one comparison.
 */
#include "trade/DueDate.h"

#include <QtTest>

// Due dates on payment terms: years, then months (the month's last day when the day is
// missing), then days.
class TestDueDate : public QObject
{
    Q_OBJECT
private slots:
    void dueDate_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("hari");
        QTest::addColumn<int>("bulan");
        QTest::addColumn<int>("tahun");
        QTest::addColumn<QDate>("due");
        // 31 January plus one month falls on February's last day: the 28th in 2026, the 29th in
        // the leap year 2024.
        QTest::newRow("31 January + 1 month") << QDate(2026, 1, 31) << 0 << 1 << 0 << QDate(2026, 2, 28);
        QTest::newRow("31 January + 1 month, leap year") << QDate(2024, 1, 31) << 0 << 1 << 0 << QDate(2024, 2, 29);
        QTest::newRow("20 March + 14 days") << QDate(2026, 3, 20) << 14 << 0 << 0 << QDate(2026, 4, 3);
        // 29 February plus one year has no matching day in 2025, so it falls back to 28 February.
        QTest::newRow("29 February + 1 year") << QDate(2024, 2, 29) << 0 << 0 << 1 << QDate(2025, 2, 28);
        // All three terms zero return the start date unchanged.
        QTest::newRow("cash") << QDate(2026, 3, 20) << 0 << 0 << 0 << QDate(2026, 3, 20);
        // Applied in order: 2025-01-31 plus a year is 2026-01-31, plus a month is 2026-02-28, plus
        // a day is 2026-03-01.
        QTest::newRow("all three in order") << QDate(2025, 1, 31) << 1 << 1 << 1 << QDate(2026, 3, 1);
    }
    void dueDate()
    {
        QFETCH(QDate, date);
        QFETCH(int, hari);
        QFETCH(int, bulan);
        QFETCH(int, tahun);
        QFETCH(QDate, due);
        QCOMPARE(DueDate(date, hari, bulan, tahun), due);
    }
};

QTEST_GUILESS_MAIN(TestDueDate)
#include "tst_duedate.moc"
