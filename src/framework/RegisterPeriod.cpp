/*
 * Builds register periods and their SQL date conditions; PeriodToday, which callers pass to
 * ApplyPeriodAction as today, prefers a date fixed by SetPeriodToday, then the server's clock,
 * then the workstation's.
 */
#include "framework/RegisterPeriod.h"

#include "db/KwDBModule.h"
#include "util/KwFunctions.h"

namespace {
// A function-local static holding the fixed date; while it is invalid (its default), no date is
// fixed.
QDate& fixedToday()
{
    static QDate date;
    return date;
}

QString quoted(const QDate& date)
{
    return QuotedDate(QStringLiteral("yyyy-mm-dd"), date);
}
} // namespace

TRegisterPeriod MonthPeriod(const QDate& date)
{
    return {FirstOfMonth(date), LastOfMonth(date)};
}

TRegisterPeriod ApplyPeriodAction(NPeriodAction action, const TRegisterPeriod& period, const QDate& today)
{
    switch (action) {
    case paThisMonth:
        return MonthPeriod(today);
    case paPrevMonth:
        // Stepping from the first of the month: from 2026-03-31 gives 2026-03-01, one month back
        // 2026-02-01, so the whole of February.
        return MonthPeriod(FirstOfMonth(period.from).addMonths(-1));
    case paNextMonth:
        return MonthPeriod(FirstOfMonth(period.from).addMonths(1));
    case paToday:
        return {today, today};
    case paPrevDay: {
        const QDate day = period.from.addDays(-1);
        return {day, day};
    }
    case paNextDay: {
        const QDate day = period.from.addDays(1);
        return {day, day};
    }
    }
    // Reached only by a value outside the six actions, which leaves the period unchanged.
    return period;
}

QString PeriodCondition(const QString& dateColumn, const TRegisterPeriod& period, bool dateTime)
{
    // The upper bound is the day after `to`, excluded, so any time on the last day still matches.
    if (dateTime)
        return dateColumn + QStringLiteral(" >= ") + quoted(period.from) + QStringLiteral(" and ") +
               dateColumn + QStringLiteral(" < ") + quoted(period.to.addDays(1));
    return dateColumn + QStringLiteral(" between ") + quoted(period.from) + QStringLiteral(" and ") +
           quoted(period.to);
}

QString PeriodWhereSQL(const QString& dateColumn, const TRegisterPeriod& period, bool dateTime)
{
    return QStringLiteral(" where ") + PeriodCondition(dateColumn, period, dateTime);
}

QDate PeriodToday()
{
    if (fixedToday().isValid())
        return fixedToday();
    if (KwDB && KwDB->Connected())
        return KwDB->ServerTime().date();
    return QDate::currentDate();
}

void SetPeriodToday(const QDate& date)
{
    fixedToday() = date;
}
