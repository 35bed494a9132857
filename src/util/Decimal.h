#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <cstdint>

// An exact decimal amount with four decimal places, the precision of the program's
// DECIMAL(19,4) columns. Arithmetic is exact for + and -; * and / round the result to
// four places, halves away from zero (as the server does when it stores a value).
// Amounts never pass through double unless asked for with toDouble().
class Decimal
{
public:
    static constexpr int Scale = 4;
    static constexpr int64_t Unit = 10000;

    constexpr Decimal() = default;
    Decimal(int value) : m_units(int64_t(value) * Unit) {}
    Decimal(long long value) : m_units(value * Unit) {}

    // Parses "1234.5", "-0.25", "1e3" is refused. Accepts a leading sign, digits, one '.'.
    // Extra decimals beyond four are rounded half away from zero. ok (optional) reports success.
    static Decimal fromString(const QString& text, bool* ok = nullptr);
    // Converts a value read from the database: a string (high-precision DECIMAL),
    // an integer, or a double (rounded to four places). Null gives 0.
    static Decimal fromVariant(const QVariant& value);
    // Rounds a double to four places, halves away from zero.
    static Decimal fromDouble(double value);
    static constexpr Decimal fromUnits(int64_t units)
    {
        Decimal d;
        d.m_units = units;
        return d;
    }

    int64_t units() const { return m_units; }
    double toDouble() const { return double(m_units) / double(Unit); }
    bool isZero() const { return m_units == 0; }

    // This value rounded to the given number of places (0..4), halves away from zero.
    Decimal rounded(int places) const;

    // Plain decimal text with "." and no thousands separators, trailing zeros dropped
    // ("1234.5", "10", "-0.25"): the form used in SQL and in "a+b+c" texts.
    QString toString() const;
    // Text with exactly the given number of decimals, "." as separator, no grouping.
    QString toFixed(int places) const;

    Decimal operator-() const { return fromUnits(-m_units); }
    Decimal operator+(Decimal o) const { return fromUnits(checkedAdd(m_units, o.m_units)); }
    Decimal operator-(Decimal o) const { return fromUnits(checkedAdd(m_units, -o.m_units)); }
    Decimal operator*(Decimal o) const;
    Decimal operator/(Decimal o) const;
    Decimal& operator+=(Decimal o) { return *this = *this + o; }
    Decimal& operator-=(Decimal o) { return *this = *this - o; }

    bool operator==(Decimal o) const { return m_units == o.m_units; }
    bool operator!=(Decimal o) const { return m_units != o.m_units; }
    bool operator<(Decimal o) const { return m_units < o.m_units; }
    bool operator<=(Decimal o) const { return m_units <= o.m_units; }
    bool operator>(Decimal o) const { return m_units > o.m_units; }
    bool operator>=(Decimal o) const { return m_units >= o.m_units; }

private:
    static int64_t checkedAdd(int64_t a, int64_t b);
    int64_t m_units = 0;
};

Q_DECLARE_METATYPE(Decimal)

// The value with thousands separators and the given decimals, the Indonesian way
// ("1.234.567,89"; ",0.00" is FormatDecimal(v, 2)).
QString FormatDecimal(const Decimal& value, int places);
// Reads a number typed by the user the Indonesian way ("1.234,5", KwNumber::ParseTyped).
// ok reports success.
Decimal ParseDecimalInput(const QString& text, bool* ok = nullptr);

// For QCOMPARE and qDebug.
char* toString(const Decimal& value);
