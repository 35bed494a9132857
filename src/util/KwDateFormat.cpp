/*
 * Formats a QDateTime by scanning the pattern once from left to right. Quoted text is copied as it
 * stands, am/pm and a/p markers are tested next, and every other character is read as a
 * case-insensitive run whose letter and length choose a field. Compound words (ddddd, dddddd, t,
 * tt, c) call format() again on a fixed pattern. A static flag, set by useIndonesianNames() and
 * useLocaleNames(), switches long day and month names between the built-in Indonesian lists and
 * the current QLocale.
 */
#include "util/KwDateFormat.h"

#include <QLocale>

// Process-wide; false means long names come from QLocale.
bool KwDateFormat::s_indonesian = false;

const QStringList& KwDateFormat::indonesianDayNames()
{
    static const QStringList names{"Ahad", "Senin", "Selasa", "Rabu", "Kamis", "Jumat", "Sabtu"};
    return names;
}

const QStringList& KwDateFormat::indonesianMonthNames()
{
    static const QStringList names{"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                                   "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};
    return names;
}

void KwDateFormat::useIndonesianNames()
{
    s_indonesian = true;
}

void KwDateFormat::useLocaleNames()
{
    s_indonesian = false;
}

QString KwDateFormat::longDayName(const QDate& date)
{
    // QDate::dayOfWeek() runs from 1 (Monday) to 7 (Sunday), so % 7 maps Sunday to 0, matching the
    // list that starts with Ahad; Monday, 1, gives Senin.
    if (s_indonesian)
        return indonesianDayNames().at(date.dayOfWeek() % 7);
    return QLocale().dayName(date.dayOfWeek(), QLocale::LongFormat);
}

QString KwDateFormat::longMonthName(int month)
{
    if (s_indonesian)
        return indonesianMonthNames().at(month - 1);
    return QLocale().monthName(month, QLocale::LongFormat);
}

namespace {

QString padded(int value, int width)
{
    return QString::number(value).rightJustified(width, '0');
}

// Counts the characters from from onward that equal the first one, ignoring case, so "dD" is a run
// of two.
int runLength(const QString& pattern, int from)
{
    const QChar c = pattern.at(from).toLower();
    int end = from;
    while (end < pattern.size() && pattern.at(end).toLower() == c)
        ++end;
    return end - from;
}

bool startsWithAt(const QString& pattern, int at, const char* word)
{
    return pattern.midRef(at).startsWith(QLatin1String(word), Qt::CaseInsensitive);
}

bool usesTwelveHours(const QString& pattern)
{
    return pattern.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
           pattern.contains(QLatin1String("a/p"), Qt::CaseInsensitive);
}

} // namespace

QString KwDateFormat::format(const QString& pattern, const QDateTime& value)
{
    const QDate date = value.date();
    const QTime time = value.time();
    // This is decided for the whole pattern, so an hour word before the marker is already 12-hour:
    // "hh:nn am/pm" at 13:05 gives "01:05 pm".
    const bool twelve = usesTwelveHours(pattern);
    const QLocale locale;
    QString out;
    // True only right after an hour run and across the literals and markers that follow it, so
    // "hh:mm" prints minutes while "dd/mm" prints the month.
    bool afterHour = false;
    int i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        const QChar lc = c.toLower();
        if (c == '\'' || c == '"') {
            const int close = pattern.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the pattern as text and ends the scan.
            const int end = close < 0 ? pattern.size() : close;
            out += pattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (startsWithAt(pattern, i, "am/pm")) {
            const bool upper = pattern.at(i).isUpper();
            out += time.hour() < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
            i += 5;
            continue;
        }
        if (startsWithAt(pattern, i, "a/p")) {
            const bool upper = pattern.at(i).isUpper();
            out += time.hour() < 12 ? (upper ? "A" : "a") : (upper ? "P" : "p");
            i += 3;
            continue;
        }
        const int n = runLength(pattern, i);
        bool isHour = false;
        if (lc == 'd') {
            if (n == 1 || n == 2)
                out += padded(date.day(), n);
            else if (n == 3)
                out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else if (n == 4)
                out += longDayName(date);
            else if (n == 5)
                out += format("dd/mm/yyyy", value);
            else
                out += format("dd mmmm yyyy", value);
        } else if (lc == 'm') {
            // Only runs of one or two look at afterHour; mmm and mmmm always give month names.
            if (n <= 2 && afterHour)
                out += padded(time.minute(), n);
            else if (n <= 2)
                out += padded(date.month(), n);
            else if (n == 3)
                out += locale.monthName(date.month(), QLocale::ShortFormat);
            else
                out += longMonthName(date.month());
        } else if (lc == 'y') {
            // A run of up to two prints the last two digits (2024 gives 24); any longer run prints
            // four digits.
            out += n <= 2 ? padded(date.year() % 100, 2) : padded(date.year(), 4);
        } else if (lc == 'h') {
            int hour = time.hour();
            if (twelve)
                hour = hour % 12 == 0 ? 12 : hour % 12;
            out += padded(hour, n == 1 ? 1 : 2);
            isHour = true;
        } else if (lc == 'n') {
            out += padded(time.minute(), n == 1 ? 1 : 2);
        } else if (lc == 's') {
            out += padded(time.second(), n == 1 ? 1 : 2);
        } else if (lc == 'z') {
            // Runs of one or two print milliseconds without padding; three or more pad to three
            // digits.
            out += padded(time.msec(), n < 3 ? 1 : 3);
        } else if (lc == 't') {
            // t, tt and c format a fixed pattern in a call of their own, so their hours follow
            // that pattern, which has no am/pm marker.
            out += format(n == 1 ? "hh:nn" : "hh:nn:ss", value);
        } else if (lc == 'c') {
            out += format("dd/mm/yyyy hh:nn:ss", value);
        } else {
            out += pattern.mid(i, n);
            i += n;
            continue; // a literal keeps the hour context ("hh:mm")
        }
        // Any field other than an hour clears afterHour, so in "hh dd mm" the mm after the day
        // prints the month.
        afterHour = isHour;
        i += n;
    }
    return out;
}
