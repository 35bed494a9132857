#pragma once

#include <QChar>
#include <QString>

// How the program shows and reads numbers: the Indonesian way, "." between thousands and ","
// before the decimals ("5.000.000,00"), whatever the workstation's own settings. Every grid,
// field, footer and report formats through here, and every typed number is read here.
// Plain text ("1234.5": "." as the decimal point, no grouping) is what the program keeps,
// stores and writes into SQL; only what is shown and typed is Indonesian.
namespace KwNumber {

inline QChar GroupSeparator()
{
    return QLatin1Char('.');
}
inline QChar DecimalPoint()
{
    return QLatin1Char(',');
}

// A plain number ("-1234.5678") written with a display pattern: ",0" / ",0." (grouped, no
// decimals), ",0.00" (grouped, two), "0.####" (up to four, no grouping), ",0.####" (grouped, up
// to four). Rounds half away from zero on the digits, never through double. Text that is not a
// plain number comes back unchanged.
QString Format(const QString& plain, const QString& pattern);
// A plain number as the user edits it: no grouping, up to four decimals ("1234,5").
QString EditText(const QString& plain);

// Reads what a user typed: "." only between groups of three digits, "," before the decimals
// ("-1.234.567,89", "1234,5", "1.234", ",5"); blanks around are ignored. "1.5" is refused rather
// than read as 15 or 1.5. On success *plain gets the plain form ("-1234567.89").
bool ParseTyped(const QString& typed, QString* plain);

// Splits a plain number ("-001234.5600") into its sign, integer digits without leading zeros
// ("1234") and fraction digits ("5600"); false when the text is not a plain number.
bool SplitPlain(const QString& plain, bool& negative, QString& intPart, QString& fracPart);
// A double as plain text without exponent, rounded to ten places, trailing zeros dropped.
QString PlainOfDouble(double value);

} // namespace KwNumber
