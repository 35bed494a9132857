#pragma once

#include <QDate>
#include <QString>

// The period of a document register: two dates, both included, without time of day.
struct TRegisterPeriod
{
    QDate from;
    QDate to;
    bool operator==(const TRegisterPeriod& o) const { return from == o.from && to == o.to; }
};

// The six buttons that move a register's period.
enum NPeriodAction
{
    paThisMonth,
    paPrevMonth,
    paNextMonth,
    paToday,
    paPrevDay,
    paNextDay
};

// The whole month holding the date: its first to its last day.
TRegisterPeriod MonthPeriod(const QDate& date);

// The period after one of the six actions. "today" is the date of the database server's clock.
//   this month:              first to last day of today's month
//   previous / next month:   the whole month before / after the month of `from`
//   today:                   today to today
//   previous / next day:     `from` moved one day back / forward, `to` equal to it
TRegisterPeriod ApplyPeriodAction(NPeriodAction action, const TRegisterPeriod& period, const QDate& today);

// The condition of a register's list on its date column, both ends included:
//   " where bl.tanggal between '2026-03-01' and '2026-03-31'"
// A DATETIME column (dateTime) is compared up to the end of the last day instead:
//   " where ks.tanggal >= '2026-03-01' and ks.tanggal < '2026-04-01'"
QString PeriodWhereSQL(const QString& dateColumn, const TRegisterPeriod& period, bool dateTime = false);
// The same condition without " where " (a part of a register query).
QString PeriodCondition(const QString& dateColumn, const TRegisterPeriod& period, bool dateTime = false);

// Today by the database server's clock (the workstation's date without a connection).
// A test may fix it with SetPeriodToday (an invalid date goes back to the clock).
QDate PeriodToday();
void SetPeriodToday(const QDate& date);
