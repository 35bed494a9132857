/*
 * Converts between plain numbers ("-1234.5") and the Indonesian display and typing forms. All the
 * work is done on digit strings rather than doubles. Format and ParseTyped both use SplitPlain to
 * split and normalise a plain number into sign, integer digits and fraction digits, and the
 * helpers here carry, group and test those digits. hasNonZeroDigit makes sure that a value rounded
 * or typed as zero never gets a minus sign.
 */
#include "util/KwNumber.h"

#include <QRegularExpression>
#include <cmath>

namespace KwNumber {

namespace {

// Adds one unit to the last digit of a digit string, carrying ("199" -> "200", "99" -> "100").
QString incrementDigits(QString digits)
{
    // The loop runs from the last digit leftwards. Each 9 becomes 0 and carries into the next
    // digit; the first digit that is not a 9 is raised by one and ends the loop.
    int i = digits.size() - 1;
    while (i >= 0) {
        if (digits[i] == '9') {
            digits[i] = '0';
            --i;
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
    }
    // Every digit was a 9, so each has become 0 and a leading 1 is added, as in "999" -> "1000".
    return "1" + digits;
}

QString groupDigits(const QString& digits)
{
    QString out;
    const int n = digits.size();
    out.reserve(n + n / 3);
    for (int i = 0; i < n; ++i) {
        // A separator goes before every position that has a multiple of three digits to its right.
        // For "1234567" (n = 7) that is before index 1 and index 4, giving "1.234.567".
        if (i > 0 && (n - i) % 3 == 0)
            out += GroupSeparator();
        out += digits[i];
    }
    return out;
}

bool hasNonZeroDigit(const QString& digits)
{
    for (const QChar c : digits)
        if (c != '0')
            return true;
    return false;
}

} // namespace

bool SplitPlain(const QString& plain, bool& negative, QString& intPart, QString& fracPart)
{
    QString t = plain.trimmed();
    // Only one leading sign is removed, so "--1" fails the digit check below.
    negative = t.startsWith('-');
    if (negative || t.startsWith('+'))
        t.remove(0, 1);
    const int dot = t.indexOf('.');
    intPart = dot < 0 ? t : t.left(dot);
    fracPart = dot < 0 ? QString() : t.mid(dot + 1);
    // A bare sign or a lone "." is rejected here. ".5" passes with an empty integer part, which
    // becomes "0" further down.
    if (intPart.isEmpty() && fracPart.isEmpty())
        return false;
    // A second "." lands in the fraction part and fails this check, so "1.2.3" is rejected.
    for (const QChar c : intPart + fracPart)
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    // Leading zeros are stripped but one digit is always kept. Fraction digits are left as given,
    // trailing zeros included.
    while (intPart.size() > 1 && intPart.startsWith('0'))
        intPart.remove(0, 1);
    if (intPart.isEmpty())
        intPart = "0";
    return true;
}

QString PlainOfDouble(double value)
{
    if (!std::isfinite(value))
        return "0";
    // Fixed notation never uses an exponent, so 1e20 is written out in full and 1e-12 becomes
    // 0.0000000000.
    QString s = QString::number(value, 'f', 10);
    if (s.contains('.')) {
        while (s.endsWith('0'))
            s.chop(1);
        if (s.endsWith('.'))
            s.chop(1);
    }
    // A tiny negative value such as -1e-12 trims down to "-0" and is written as "0".
    if (s == "-0")
        s = "0";
    return s;
}

QString Format(const QString& plain, const QString& pattern)
{
    bool neg;
    QString ip, fp;
    // Text that is not a plain number is returned unchanged rather than formatted.
    if (!SplitPlain(plain, neg, ip, fp))
        return plain;
    const bool grouping = pattern.contains(',');
    const int dot = pattern.indexOf('.');
    int minDec = 0, maxDec = 0;
    // Each '0' after the pattern's '.' is a decimal that is always shown, and each '#' is one that
    // is shown only when needed. For example, ",0.00" gives 2 and 2, "0.####" gives 0 and 4, and
    // ",0." gives 0 and 0.
    if (dot >= 0) {
        for (int i = dot + 1; i < pattern.size(); ++i) {
            if (pattern[i] == '0') {
                ++minDec;
                ++maxDec;
            } else if (pattern[i] == '#') {
                ++maxDec;
            }
        }
    }
    // Round half away from zero at maxDec places, on the digits.
    if (fp.size() > maxDec) {
        // Only the first dropped digit decides the rounding. Example: "1.995" with ",0.00" keeps
        // "99"; the dropped 5 carries "199" to "200", giving integer "2" and fraction "00", shown
        // as "2,00".
        const bool up = fp[maxDec].unicode() >= '5';
        fp.truncate(maxDec);
        if (up) {
            const QString all = incrementDigits(ip + fp);
            ip = all.left(all.size() - maxDec);
            fp = all.right(maxDec);
            if (ip.isEmpty())
                ip = "0";
        }
    }
    // Optional trailing zeros are removed first, then required ones are padded back, so "2.5" with
    // ",0.00" shows "2,50".
    while (fp.size() > minDec && fp.endsWith('0'))
        fp.chop(1);
    while (fp.size() < minDec)
        fp += '0';
    QString out = grouping ? groupDigits(ip) : ip;
    if (!fp.isEmpty())
        out += DecimalPoint() + fp;
    // A value that rounds to zero loses its sign. For example, "-0.001" with ",0.00" gives "0,00".
    if (neg && hasNonZeroDigit(ip + fp))
        out.prepend('-');
    return out;
}

QString EditText(const QString& plain)
{
    return Format(plain, "0.####");
}

bool ParseTyped(const QString& typed, QString* plain)
{
    // Group 2 is either groups of three joined by "." or a plain run of digits, and group 3 holds
    // the digits after ",". "1234.567" matches neither form and is refused.
    static const QRegularExpression re(QStringLiteral("^([+-]?)(\\d{1,3}(?:\\.\\d{3})+|\\d+)?(?:,(\\d+))?$"));
    QString t = typed.trimmed();
    // No-break spaces and ordinary spaces are removed anywhere in the text, so "1 234,5" is read
    // as 1234,5.
    t.remove(QChar(0x00A0));
    t.remove(' ');
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return false;
    QString digits = m.captured(2).remove('.');
    if (digits.isEmpty())
        digits = "0";
    QString out = digits;
    if (!m.captured(3).isEmpty())
        out += '.' + m.captured(3);
    bool neg;
    QString ip, fp;
    // SplitPlain cannot fail here because the text is built only from digits and one ".". It is
    // called to strip leading zeros, so "007,50" becomes "7.50".
    SplitPlain(out, neg, ip, fp);
    out = fp.isEmpty() ? ip : ip + '.' + fp;
    // A typed "-0,0" gives "0" with no sign, matching Format.
    if (m.captured(1) == "-" && hasNonZeroDigit(ip + fp))
        out.prepend('-');
    if (plain)
        *plain = out;
    return true;
}

} // namespace KwNumber
