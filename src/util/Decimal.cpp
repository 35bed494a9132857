/*
 * Carries out the Decimal operations that can overflow or round. Products and quotients are formed
 * in 128-bit integers, rounded half away from zero by divRound, then narrowed back to 64 bits;
 * EKwError is thrown when the result is out of range. Parsing keeps four decimals plus one
 * rounding digit, and fromDouble and fromVariant route other sources through it. toFixed and
 * toString render the units back as plain text.
 */
#include "util/Decimal.h"

#include "util/KwExceptions.h"
#include "util/KwNumber.h"

#include <QtGlobal>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using int128 = __int128;

// narrow accepts only ±kMax, so the int64 minimum is refused as well.
const int128 kMax = std::numeric_limits<int64_t>::max();

int64_t narrow(int128 v)
{
    if (v > kMax || v < -kMax)
        throw EKwError("Nilai angka terlalu besar");
    return int64_t(v);
}

// num / den rounded half away from zero (den > 0).
int128 divRound(int128 num, int128 den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const bool negative = num < 0;
    const int128 magnitude = negative ? -num : num;
    // Rounds the magnitude, then restores the sign, so halves go away from zero: 7/2 gives 4 and
    // -7/2 gives -4, while 5/3 has remainder 2, and since 4 ≥ 3 it gives 2.
    int128 q = magnitude / den;
    if ((magnitude % den) * 2 >= den)
        ++q;
    return negative ? -q : q;
}

int64_t pow10(int n)
{
    // Computes 10^n by repeated multiplication; callers pass at most Scale.
    int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

int64_t Decimal::checkedAdd(int64_t a, int64_t b)
{
    return narrow(int128(a) + int128(b));
}

Decimal Decimal::operator*(Decimal o) const
{
    // Multiplied units are at Unit² scale, so one division by Unit brings them back: 1.5 × 2.5 is
    // 15000 × 25000 / 10000 = 37500 units, i.e. 3.75.
    return fromUnits(narrow(divRound(int128(m_units) * o.m_units, Unit)));
}

Decimal Decimal::operator/(Decimal o) const
{
    if (o.m_units == 0)
        throw EKwError("Pembagian dengan nol");
    // The dividend is scaled by Unit first: 1 / 3 is 10000 × 10000 / 30000 = 3333.33, rounded to
    // 3333 units, i.e. 0.3333.
    return fromUnits(narrow(divRound(int128(m_units) * Unit, o.m_units)));
}

Decimal Decimal::rounded(int places) const
{
    if (places >= Scale)
        return *this;
    // Negative places count as 0. With 2 places the step is 100, so 1.2346 (12346 units) becomes
    // 123 × 100 = 12300, i.e. 1.23.
    const int64_t step = pow10(Scale - qMax(0, places));
    return fromUnits(narrow(divRound(m_units, step) * step));
}

Decimal Decimal::fromString(const QString& text, bool* ok)
{
    if (ok)
        *ok = false;
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
        negative = t[i] == '-';
        ++i;
    }
    int128 whole = 0;
    int128 frac = 0;
    int fracDigits = 0;
    bool digits = false;
    bool point = false;
    int roundDigit = -1; // fifth decimal, for rounding
    // Up to four decimals are kept; the fifth only decides rounding and later ones are ignored.
    // "2.34565" gives 20000 + 3456 + 1 units, i.e. 2.3457. Any other character, a second '.', or
    // no digit at all gives 0 with ok false.
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (!c.isDigit())
            return Decimal();
        digits = true;
        const int d = c.digitValue();
        if (!point) {
            whole = whole * 10 + d;
            // The check runs on every digit, so a long run of digits cannot overflow the 128-bit
            // accumulator.
            if (whole > kMax)
                return Decimal();
        } else if (fracDigits < Scale) {
            frac = frac * 10 + d;
            ++fracDigits;
        } else if (roundDigit < 0) {
            roundDigit = d;
        }
    }
    if (!digits)
        return Decimal();
    // Pads missing decimals: "1.5" gives frac 5000.
    while (fracDigits < Scale) {
        frac *= 10;
        ++fracDigits;
    }
    int128 units = whole * Unit + frac;
    if (roundDigit >= 5)
        ++units;
    // The rounding step can push the total past the range, so the range is checked after it.
    if (units > kMax)
        return Decimal();
    if (ok)
        *ok = true;
    return fromUnits(int64_t(negative ? -units : units));
}

Decimal Decimal::fromDouble(double value)
{
    // The 9.2e18 bound keeps the scaled value inside the int64 range of units.
    if (!std::isfinite(value) || std::fabs(value) * Unit > 9.2e18)
        throw EKwError("Nilai angka terlalu besar");
    // Through the 15-significant-digit text form, so that binary noise (0.1 + 0.2) rounds
    // the way the figure reads.
    QString text = QString::number(value, 'g', 15);
    // Very small or very large values print with an exponent, which fromString refuses, so the
    // fixed form with ten decimals is parsed instead.
    if (text.contains('e'))
        text = QString::number(value, 'f', 10);
    return fromString(text);
}

Decimal Decimal::fromVariant(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return Decimal();
    // Integers and bools convert exactly, doubles go through fromDouble and a stored Decimal is
    // taken directly; anything else is read as text, and unreadable text gives 0.
    switch (int(value.type())) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return Decimal(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    default:
        if (value.userType() == qMetaTypeId<Decimal>())
            return value.value<Decimal>();
        bool ok = false;
        const Decimal d = fromString(value.toString(), &ok);
        return ok ? d : Decimal();
    }
}

QString Decimal::toFixed(int places) const
{
    // Rounds before splitting into whole and fraction. For -1.005 with 2 places, the value becomes
    // -10100 units; the whole part is 1 and the fraction is 10100 % 10000 / 100 = 1, padded to
    // "01", giving "-1.01".
    places = qBound(0, places, Decimal::Scale);
    const Decimal r = rounded(places);
    const int64_t magnitude = r.m_units < 0 ? -r.m_units : r.m_units;
    QString text = QString::number(magnitude / Unit);
    if (places > 0) {
        const int64_t frac = (magnitude % Unit) / pow10(Scale - places);
        text += '.' + QString::number(frac).rightJustified(places, '0');
    }
    return r.m_units < 0 ? '-' + text : text;
}

QString Decimal::toString() const
{
    // Four decimals, with trailing zeros and a bare point removed: 12.5000 gives "12.5" and
    // 10.0000 gives "10".
    QString text = toFixed(Scale);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text == "-0" ? QString("0") : text;
}

char* toString(const Decimal& value)
{
    const QByteArray b = value.toString().toUtf8();
    // The buffer is allocated with new[] and handed over to the caller, as QTest expects of
    // toString overloads.
    char* out = new char[size_t(b.size()) + 1];
    std::memcpy(out, b.constData(), size_t(b.size()) + 1);
    return out;
}

QString FormatDecimal(const Decimal& value, int places)
{
    places = qBound(0, places, Decimal::Scale);
    // The plain '.' text goes to KwNumber::Format with ",0" plus the requested zeros as the
    // pattern, e.g. ",0.00" for two places.
    return KwNumber::Format(value.toFixed(places),
                            places == 0 ? QString(",0") : ",0." + QString(places, '0'));
}

Decimal ParseDecimalInput(const QString& text, bool* ok)
{
    QString plain;
    // KwNumber::ParseTyped first turns the typed text into plain form; a refusal there gives 0
    // with ok false.
    if (!KwNumber::ParseTyped(text, &plain)) {
        if (ok)
            *ok = false;
        return Decimal();
    }
    return Decimal::fromString(plain, ok);
}
