/*
 * Converts, formats and presents the values of dataset fields. TKwField reads and writes through
 * its TKwDataset by column index. coerce turns incoming values into the field kind's
 * representation or throws EKwError. KwPlainText gives each kind's canonical text, which editText
 * and formatValue refine with patterns through KwNumber and FormatDateTime. TKwShortDateWriter
 * compiles the locale's short date pattern into tokens once and writes dates with its own calendar
 * arithmetic, and shortDate keeps one writer per thread.
 */
#include "db/KwField.h"

#include "db/KwDataset.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"
#include "util/KwNumber.h"

#include <QLocale>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <cmath>
#include <memory>

namespace {

// Normalises a decimal text; throws when it is not a number.
QString canonicalDecimal(const QString& text, const QString& fieldName)
{
    // SplitPlain yields the sign and the digits before and after the point; the result joins them
    // with '.', with no point when the fraction is empty.
    bool neg;
    QString ip, fp;
    if (!KwNumber::SplitPlain(text, neg, ip, fp))
        throw EKwError(QStringLiteral("'%1' bukan angka yang sah untuk %2").arg(text, fieldName));
    QString out = ip;
    if (!fp.isEmpty())
        out += "." + fp;
    // The minus is kept only when some digit is non-zero, so a negative zero comes out unsigned.
    if (neg && out.contains(QRegularExpression("[1-9]")))
        out.prepend('-');
    return out;
}

// A number given by the program as text: plain, "." as the decimal point whatever the
// workstation's settings (what users type is read by KwNumber::ParseTyped before it gets here).
QString normalisePlainNumber(QString t)
{
    // Outer whitespace and inner spaces go, so " 1 234 " becomes "1234"; other grouping characters
    // are left for the parser to reject.
    t = t.trimmed();
    t.remove(' ');
    return t;
}

// The workstation's short date form, from a writer made again only when the form changes.
QString shortDate(const QDate& d)
{
    // One writer per thread, so no locking is needed; it is replaced when the default locale's
    // short pattern no longer equals the one it was built from.
    thread_local std::unique_ptr<TKwShortDateWriter> writer;
    const QString pattern = QLocale().dateFormat(QLocale::ShortFormat);
    if (!writer || writer->pattern() != pattern)
        writer = std::make_unique<TKwShortDateWriter>();
    QString out;
    writer->append(out, d);
    return out;
}

} // namespace

// Splits the pattern into runs of one character. Runs of d or M up to four long and y runs of two
// or four become fields. Other letters or a quote clear m_simple, which makes append use QLocale,
// and anything else is literal text. For example, "dd/MM/yyyy" gives d2, "/", M2, "/", y4.
TKwShortDateWriter::TKwShortDateWriter() : m_pattern(m_locale.dateFormat(QLocale::ShortFormat))
{
    for (int i = 0; i < m_pattern.size();) {
        const QChar c = m_pattern[i];
        int j = i;
        while (j < m_pattern.size() && m_pattern[j] == c)
            ++j;
        const int run = j - i;
        if ((c == 'd' || c == 'M') && run <= 4)
            m_tokens.append({char(c.unicode()), run, QString()});
        else if (c == 'y' && (run == 2 || run == 4))
            m_tokens.append({'y', run, QString()});
        else if (c.isLetter() || c == '\'')
            m_simple = false;
        else
            m_tokens.append({'t', 0, m_pattern.mid(i, run)});
        i = j;
    }
    // Names the form asks for ("d MMM yyyy"), looked up once.
    for (int m = 1; m <= 12; ++m) {
        // Index 0 holds short and index 1 long names, matching widths 3 and 4 in append.
        m_monthNames[0][m - 1] = m_locale.monthName(m, QLocale::ShortFormat);
        m_monthNames[1][m - 1] = m_locale.monthName(m, QLocale::LongFormat);
    }
    for (int d = 1; d <= 7; ++d) {
        m_dayNames[0][d - 1] = m_locale.dayName(d, QLocale::ShortFormat);
        m_dayNames[1][d - 1] = m_locale.dayName(d, QLocale::LongFormat);
    }
}

namespace {

// The decimal digits of a whole number, written from the end of a small buffer.
struct TDigits
{
    // 24 characters hold the sign and the 19 digits of any qlonglong.
    static const int Size = 24;
    char text[Size];
    // Writes n and returns where its text begins.
    int of(qlonglong n)
    {
        int i = Size;
        const bool negative = n < 0;
        // The magnitude is taken in unsigned arithmetic, so the most negative qlonglong, whose
        // negation does not fit, still converts; -5 gives 5.
        unsigned long long u =
            negative ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
        do {
            text[--i] = char('0' + u % 10);
            u /= 10;
        } while (u);
        if (negative)
            text[--i] = '-';
        return i;
    }
};

// A short text put together before it is appended in one go.
class TShortText
{
public:
    void add(QChar c) { m_text.append(c); }
    void add(const QString& s) { m_text.append(s.constData(), s.size()); }
    // As KwAppendNumber; with width 2 a leading zero below 10.
    void number(qlonglong n, int width = 0)
    {
        // Width 2 pads one digit, so 7 gives "07"; other widths write the digits as they are.
        if (width == 2 && n < 10)
            add(QLatin1Char('0'));
        TDigits digits;
        for (int i = digits.of(n); i < TDigits::Size; ++i)
            add(QLatin1Char(digits.text[i]));
    }
    void appendTo(QString& out) const { out.append(m_text.constData(), m_text.size()); }

private:
    QVarLengthArray<QChar, 64> m_text;
};

// The year, month and day of a date, computed from its day number directly for the years
// 1 to 9999 (Qt's calendar machinery is slow when done for every row of a list).
void gregorianDate(const QDate& d, int& year, int& month, int& day)
{
    // Dates outside the range are left to QDate::getDate.
    const qint64 jd = d.toJulianDay();
    if (jd < 1721426 || jd > 5373484) { // 0001-01-01 .. 9999-12-31
        d.getDate(&year, &month, &day);
        return;
    }
    // Days since 0000-03-01 in eras of 400 years (146,097 days), as civil calendars count.
    const qint64 z = jd - 1721120;
    const qint64 era = z / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March, so February is 11 and the leap day falls last; month maps it
    // back, and January and February move to the next year. For jd 1721426: z 306, era 0, doe 306,
    // yoe 0, doy 306, mp 10, day 1, month 1, year 1.
    const qint64 mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

} // namespace

void TKwShortDateWriter::append(QString& out, const QDate& d) const
{
    // Patterns with unsupported letters, and invalid dates, take QLocale's own formatting.
    if (!m_simple || !d.isValid()) {
        out += m_locale.toString(d, QLocale::ShortFormat);
        return;
    }
    int year = 0, month = 0, day = 0;
    gregorianDate(d, year, month, day);
    TShortText text;
    for (const Token& t : m_tokens) {
        switch (t.kind) {
        case 'd':
            if (t.width <= 2)
                text.number(day, t.width);
            else
                text.add(m_dayNames[t.width - 3][d.dayOfWeek() - 1]);
            break;
        case 'M':
            if (t.width <= 2)
                text.number(month, t.width);
            else
                text.add(m_monthNames[t.width - 3][month - 1]);
            break;
        case 'y':
            if (t.width == 2)
                text.number(year % 100, 2);
            else
                text.number(year);
            break;
        default:
            text.add(t.text);
        }
    }
    text.appendTo(out);
}

void KwAppendNumber(QString& out, qlonglong n)
{
    TDigits digits;
    const int first = digits.of(n);
    out += QLatin1String(digits.text + first, TDigits::Size - first);
}

QString KwPlainText(TKwFieldType type, const QVariant& v)
{
    if (v.isNull())
        return QString();
    switch (type) {
    case TKwFieldType::Float:
        return KwNumber::PlainOfDouble(v.toDouble());
    case TKwFieldType::Decimal: {
        QString s = v.toString();
        // Trailing fractional zeros and then a bare point are cut: "12.500" gives "12.5" and
        // "3.00" gives "3". The loop stops at the '.', and text without a point is kept whole.
        if (s.contains('.')) {
            int n = s.size();
            while (s[n - 1] == '0')
                --n;
            if (s[n - 1] == '.')
                --n;
            s.truncate(n);
        }
        return s;
    }
    case TKwFieldType::SmallInt:
    case TKwFieldType::Integer:
        return QString::number(v.toInt());
    case TKwFieldType::LargeInt:
        return QString::number(v.toLongLong());
    case TKwFieldType::Date:
        return shortDate(v.toDate());
    case TKwFieldType::Time:
        return v.toTime().toString("HH:mm:ss");
    case TKwFieldType::DateTime: {
        const QDateTime dt = v.toDateTime();
        QString s = shortDate(dt.date());
        // Midnight is written as the date alone.
        if (dt.time() != QTime(0, 0))
            s += " " + dt.time().toString("HH:mm:ss");
        return s;
    }
    case TKwFieldType::Blob:
        return QString();
    default:
        return v.toString();
    }
}

namespace KwFormat {

QString formatNumberText(const QString& plain, const QString& pattern)
{
    return KwNumber::Format(plain, pattern);
}

QString formatDateTime(const QString& pattern, const QDateTime& value)
{
    if (!value.isValid())
        return QString();
    return FormatDateTime(pattern, value);
}

} // namespace KwFormat

TKwField::TKwField(TKwDataset* dataset, int index, const QString& name, TKwFieldType type)
    : m_dataset(dataset), m_index(index), m_name(name), m_type(type)
{
}

bool TKwField::isNumeric() const
{
    switch (m_type) {
    case TKwFieldType::SmallInt:
    case TKwFieldType::Integer:
    case TKwFieldType::LargeInt:
    case TKwFieldType::Float:
    case TKwFieldType::Decimal:
        return true;
    default:
        return false;
    }
}

bool TKwField::isDateTimeKind() const
{
    return m_type == TKwFieldType::Date || m_type == TKwFieldType::Time || m_type == TKwFieldType::DateTime;
}

// Reads the field's column from the dataset's current row; the accessors below go through it.
QVariant TKwField::value() const
{
    return m_dataset->currentValue(m_index);
}

void TKwField::setValue(const QVariant& v)
{
    m_dataset->setFieldValue(m_index, v);
}

bool TKwField::isNull() const
{
    return m_dataset->currentValue(m_index).isNull();
}

QString TKwField::asString() const
{
    return plainText(value());
}

int TKwField::asInteger() const
{
    const QVariant v = value();
    // Float and Decimal values are rounded half away from zero through a double: 2.5 gives 3 and
    // -2.5 gives -3.
    if (m_type == TKwFieldType::Decimal || m_type == TKwFieldType::Float)
        return int(std::llround(v.toDouble()));
    return v.toInt();
}

qlonglong TKwField::asLargeInt() const
{
    const QVariant v = value();
    if (m_type == TKwFieldType::Decimal || m_type == TKwFieldType::Float)
        return std::llround(v.toDouble());
    return v.toLongLong();
}

double TKwField::asFloat() const
{
    return value().toDouble();
}

Decimal TKwField::asDecimal() const
{
    return Decimal::fromVariant(value());
}

bool TKwField::asBoolean() const
{
    const QVariant v = value();
    if (v.isNull())
        return false;
    // Text is true only when, trimmed and lower-cased, it is "1", "true", "y" or "ya"; other kinds
    // are true when non-zero as a double.
    if (m_type == TKwFieldType::String) {
        const QString s = v.toString().trimmed().toLower();
        return s == "1" || s == "true" || s == "y" || s == "ya";
    }
    return v.toDouble() != 0;
}

QDate TKwField::asDate() const
{
    const QVariant v = value();
    if (v.type() == QVariant::DateTime)
        return v.toDateTime().date();
    return v.toDate();
}

QDateTime TKwField::asDateTime() const
{
    const QVariant v = value();
    // A date becomes its midnight; a time is placed on the same fixed base day that formatValue
    // uses for Time fields.
    if (v.type() == QVariant::Date)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.type() == QVariant::Time)
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    return v.toDateTime();
}

void TKwField::setAsString(const QString& text)
{
    setValue(text);
}

QString TKwField::editText() const
{
    const QVariant v = value();
    if (v.isNull())
        return QString();
    // Numeric fields use the edit format when one is set, else the plain text through
    // KwNumber::EditText; other kinds always use the display format.
    if (isNumeric())
        return m_editFormat.isEmpty() ? KwNumber::EditText(plainText(v)) : formatValue(v, m_editFormat);
    return formatValue(v, m_displayFormat);
}

QString TKwField::plainText(const QVariant& v) const
{
    return KwPlainText(m_type, v);
}

QString TKwField::formatValue(const QVariant& v, const QString& pattern) const
{
    if (v.isNull())
        return QString();
    if (pattern.isEmpty())
        return m_type == TKwFieldType::Decimal || m_type == TKwFieldType::Float
                   ? KwNumber::EditText(plainText(v))
                   : plainText(v);
    switch (m_type) {
    case TKwFieldType::SmallInt:
    case TKwFieldType::Integer:
    case TKwFieldType::LargeInt:
    case TKwFieldType::Decimal:
        return KwFormat::formatNumberText(v.toString(), pattern);
    case TKwFieldType::Float:
        return KwFormat::formatNumberText(KwNumber::PlainOfDouble(v.toDouble()), pattern);
    case TKwFieldType::Date:
        return KwFormat::formatDateTime(pattern, QDateTime(v.toDate(), QTime(0, 0)));
    case TKwFieldType::Time:
        return KwFormat::formatDateTime(pattern, QDateTime(QDate(1899, 12, 30), v.toTime()));
    case TKwFieldType::DateTime:
        return KwFormat::formatDateTime(pattern, v.toDateTime());
    default:
        return plainText(v);
    }
}

QVariant TKwField::coerce(const QVariant& v) const
{
    if (v.isNull())
        return QVariant();
    // A Decimal is coerced again as its text, so its digits reach the number branches without
    // passing through a double.
    if (v.userType() == qMetaTypeId<Decimal>()) // exact amounts keep their digits
        return coerce(QVariant(v.value<Decimal>().toString()));
    const bool isText = v.type() == QVariant::String;
    // Blank text is null for every kind except String.
    if (isText && m_type != TKwFieldType::String && v.toString().trimmed().isEmpty())
        return QVariant();
    auto bad = [&]() {
        return EKwError(
            QStringLiteral("'%1' bukan nilai yang sah untuk %2").arg(v.toString(), displayLabel()));
    };
    bool ok = true;
    switch (m_type) {
    case TKwFieldType::String:
        return v.toString();
    case TKwFieldType::SmallInt:
    case TKwFieldType::Integer: {
        // Text is normalised and then parsed by QString in the C locale, so "1 234" gives 1234
        // while "12abc" or "1,5" throws.
        const int i = isText ? normalisePlainNumber(v.toString()).toInt(&ok) : v.toInt(&ok);
        if (!ok)
            throw bad();
        return i;
    }
    case TKwFieldType::LargeInt: {
        const qlonglong i = isText ? normalisePlainNumber(v.toString()).toLongLong(&ok) : v.toLongLong(&ok);
        if (!ok)
            throw bad();
        return i;
    }
    case TKwFieldType::Float: {
        const double d = isText ? normalisePlainNumber(v.toString()).toDouble(&ok) : v.toDouble(&ok);
        if (!ok)
            throw bad();
        return d;
    }
    case TKwFieldType::Decimal: {
        if (v.type() == QVariant::Double)
            return canonicalDecimal(KwNumber::PlainOfDouble(v.toDouble()), displayLabel());
        const QString t = isText ? normalisePlainNumber(v.toString()) : v.toString();
        return canonicalDecimal(t, displayLabel());
    }
    case TKwFieldType::Date: {
        QDate d;
        if (v.type() == QVariant::DateTime)
            d = v.toDateTime().date();
        else if (isText)
            d = QDate::fromString(v.toString().trimmed().left(10), Qt::ISODate);
        else
            d = v.toDate();
        if (!d.isValid())
            throw bad();
        return d;
    }
    case TKwFieldType::Time: {
        const QTime t = isText ? QTime::fromString(v.toString().trimmed(), Qt::ISODate)
                               : (v.type() == QVariant::DateTime ? v.toDateTime().time() : v.toTime());
        if (!t.isValid())
            throw bad();
        return t;
    }
    case TKwFieldType::DateTime: {
        QDateTime dt;
        if (v.type() == QVariant::Date)
            dt = QDateTime(v.toDate(), QTime(0, 0));
        else if (isText)
            dt = QDateTime::fromString(v.toString().trimmed(), Qt::ISODate);
        else
            dt = v.toDateTime();
        if (!dt.isValid())
            throw bad();
        return dt;
    }
    case TKwFieldType::Blob:
        return v.toByteArray();
    }
    return v;
}
