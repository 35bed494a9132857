#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Formats dates and times with the program's date words (letters in any case):
//   d dd        day of month without / with leading zero
//   ddd dddd    short / long day name
//   ddddd       "dd/mm/yyyy"; dddddd: "dd mmmm yyyy"
//   m mm        month without / with leading zero (minutes right after an hour word)
//   mmm mmmm    short / long month name
//   yy yyyy     year in two / four digits
//   h hh        hour (0-23, or 1-12 when am/pm or a/p is in the pattern)
//   n nn        minutes; s ss: seconds; z zzz: milliseconds
//   am/pm a/p   morning/afternoon marker
//   t tt        "hh:nn" / "hh:nn:ss"; c: "dd/mm/yyyy hh:nn:ss"
//   '...' "..." literal text; every other character stands for itself.
// Long names come from the locale until useIndonesianNames() is called; short names always
// come from the locale.
class KwDateFormat
{
public:
    static QString format(const QString& pattern, const QDateTime& value);

    static void useIndonesianNames();
    static void useLocaleNames();

    static const QStringList& indonesianDayNames();   // Sunday first
    static const QStringList& indonesianMonthNames(); // January first

private:
    static QString longDayName(const QDate& date);
    static QString longMonthName(int month);
    static bool s_indonesian;
};
