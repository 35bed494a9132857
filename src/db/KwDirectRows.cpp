/*
 * Reads a MySQL client library's stored result directly, so that each cell equals what
 * QSqlQuery::value() followed by KwStoredValue would give. The constructor checks the driver and
 * result handles, the connection's codec and the column count. Only then does it build the private
 * state and classify each column once; otherwise d stays null. Each call to next fetches one row
 * from the shared MYSQL_RES and converts each cell with Private::value. That method takes a fast
 * path for common type and kind pairs and otherwise falls back to driverValue and KwStoredValue.
 */
#include "db/KwDirectRows.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>
#include <QTextCodec>
#include <atomic>
#include <limits>
#include <mysql.h>

namespace {

// Read only by the constructor, so SetEnabled affects readers built afterwards and leaves existing
// ones as they are.
std::atomic<bool> g_enabled{true};

// What the driver makes of a column of a result read without preparing: the number kinds
// through QString::toInt / toUInt / toLongLong / toULongLong, every DECIMAL, FLOAT and DOUBLE
// as its exact text, DATE and DATETIME parsed as ISO dates, binary strings as bytes and
// everything else (TIME included) as text.
enum class DriverType
{
    Int,
    UInt,
    LongLong,
    ULongLong,
    Number,
    Date,
    DateTime,
    Text,
    Bytes
};

// YEAR is Int whatever its unsigned flag, the string and blob types split on BINARY_FLAG, and any
// type not listed, TIME among them, is Text.
DriverType driverTypeOf(const MYSQL_FIELD& f)
{
    const bool isUnsigned = (f.flags & UNSIGNED_FLAG) != 0;
    switch (f.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
        return isUnsigned ? DriverType::UInt : DriverType::Int;
    case MYSQL_TYPE_YEAR:
        return DriverType::Int;
    case MYSQL_TYPE_LONGLONG:
        return isUnsigned ? DriverType::ULongLong : DriverType::LongLong;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return DriverType::Number;
    case MYSQL_TYPE_DATE:
        return DriverType::Date;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return DriverType::DateTime;
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_GEOMETRY:
        return (f.flags & BINARY_FLAG) ? DriverType::Bytes : DriverType::Text;
    default:
        return DriverType::Text;
    }
}

// The driver decodes every text with the codec named by the connection's character set, or
// the locale's when Qt knows no such name; true when that is UTF-8.
bool decodesUtf8(MYSQL* mysql)
{
    const char* name = mysql_character_set_name(mysql);
    const QTextCodec* codec = name ? QTextCodec::codecForName(name) : nullptr;
    if (!codec)
        codec = QTextCodec::codecForLocale();
    // 106 is the IANA MIB number of UTF-8; the direct path is refused otherwise because utf8Text
    // decodes every value as UTF-8.
    return codec && codec->mibEnum() == 106;
}

// The driver's text of a value: UTF-8, where a leading byte order mark is dropped.
QString utf8Text(const char* p, unsigned long n)
{
    // The length test keeps short values from being read past their end; a five-byte value
    // starting EF BB BF leaves two bytes to decode.
    if (n >= 3 && uchar(p[0]) == 0xEF && uchar(p[1]) == 0xBB && uchar(p[2]) == 0xBF) {
        p += 3;
        n -= 3;
    }
    return QString::fromUtf8(p, int(n));
}

// The value QSqlQuery::value() gives (numbers as exact text), by the driver's own rules.
QVariant driverValue(DriverType type, const char* p, unsigned long n)
{
    if (type == DriverType::Bytes)
        return QVariant(QByteArray(p, int(n)));
    QString val = utf8Text(p, n);
    switch (type) {
    case DriverType::Int:
        return QVariant(val.toInt());
    case DriverType::UInt:
        return QVariant(val.toUInt());
    case DriverType::LongLong:
        return QVariant(val.toLongLong());
    case DriverType::ULongLong:
        return QVariant(val.toULongLong());
    case DriverType::Date:
        return val.isEmpty() ? QVariant(QDate()) : QVariant(QDate::fromString(val, Qt::ISODate));
    case DriverType::DateTime:
        if (val.isEmpty())
            return QVariant(QDateTime());
        // Insert positions count the characters already inserted: after the dash at 4 the month
        // sits at 5 and 6, so the next dash goes at 7, the T at 10 and the colons at 13 and 16.
        if (val.size() == 14) // yyyyMMddhhmmss
            val.insert(4, QLatin1Char('-'))
                .insert(7, QLatin1Char('-'))
                .insert(10, QLatin1Char('T'))
                .insert(13, QLatin1Char(':'))
                .insert(16, QLatin1Char(':'));
        return QVariant(QDateTime::fromString(val, Qt::ISODate));
    default:
        return QVariant(val);
    }
}

// Digits [from, to) as a number; false for anything but 1 to 18 digits.
bool digits(const char* p, int from, int to, qint64& out)
{
    // At most eighteen digits keeps v below 10^18, inside qint64, so the loop cannot overflow; an
    // empty range fails.
    if (to <= from || to - from > 18)
        return false;
    qint64 v = 0;
    for (int i = from; i < to; ++i) {
        // The unsigned subtraction makes any byte below '0' wrap to a large value, so the single
        // test d > 9 rejects characters on both sides of the digits.
        const unsigned d = unsigned(uchar(p[i])) - '0';
        if (d > 9)
            return false;
        v = v * 10 + d;
    }
    out = v;
    return true;
}

// A whole number as the server writes it ("-12", "007"); false for anything else.
bool wholeNumber(const char* p, unsigned long n, qint64& out)
{
    const bool negative = n > 0 && p[0] == '-';
    if (!digits(p, negative ? 1 : 0, int(n), out))
        return false;
    if (negative)
        out = -out;
    return true;
}

// "yyyy-MM-dd" at p; false when the text has another shape.
bool isoDate(const char* p, QDate& out)
{
    qint64 y = 0, m = 0, d = 0;
    // Reads bytes 0 to 9, so callers check the length first. Only the shape is checked: a month of
    // 13 passes and yields an invalid QDate the caller must test.
    if (p[4] != '-' || p[7] != '-' || !digits(p, 0, 4, y) || !digits(p, 5, 7, m) || !digits(p, 8, 10, d))
        return false;
    out = QDate(int(y), int(m), int(d));
    return true;
}

} // namespace

// A value already of the wanted QVariant type is moved through; any other is converted by
// QVariant, so for Integer the text "12" becomes 12.
QVariant KwStoredValue(TKwFieldType kind, QVariant&& v)
{
    if (v.isNull())
        return QVariant();
    switch (kind) {
    case TKwFieldType::Float:
        return v.type() == QVariant::Double ? std::move(v) : QVariant(v.toDouble());
    case TKwFieldType::Decimal:
        return v.type() == QVariant::String ? std::move(v) : QVariant(v.toString());
    case TKwFieldType::SmallInt:
    case TKwFieldType::Integer:
        return v.type() == QVariant::Int ? std::move(v) : QVariant(v.toInt());
    case TKwFieldType::LargeInt:
        return v.type() == QVariant::LongLong ? std::move(v) : QVariant(v.toLongLong());
    default:
        return std::move(v);
    }
}

// types and kinds are indexed by column and have equal length; result is borrowed from the driver,
// and the default destructor does not free it.
struct TKwDirectRows::Private
{
    MYSQL_RES* result = nullptr;
    std::vector<DriverType> types;
    std::vector<TKwFieldType> kinds;

    QVariant value(int i, const char* p, unsigned long n) const;
};

TKwDirectRows::TKwDirectRows(const QSqlQuery& query, const std::vector<TKwFieldType>& kinds)
{
    if (!g_enabled || !query.isForwardOnly() || !query.driver() || !query.result())
        return;
    const QVariant connection = query.driver()->handle();
    const QVariant stored = query.result()->handle();
    // The type names are compared before the casts below, so constData is only reinterpreted as
    // the pointer type it holds.
    if (qstrcmp(connection.typeName(), "MYSQL*") != 0 || qstrcmp(stored.typeName(), "MYSQL_RES*") != 0)
        return;
    MYSQL* mysql = *static_cast<MYSQL* const*>(connection.constData());
    MYSQL_RES* result = *static_cast<MYSQL_RES* const*>(stored.constData());
    // The column count must equal kinds.size() because next and value index both vectors by
    // column.
    if (!mysql || !result || !decodesUtf8(mysql) || mysql_num_fields(result) != kinds.size())
        return;
    auto p = std::make_unique<Private>();
    p->result = result;
    p->kinds = kinds;
    const MYSQL_FIELD* fields = mysql_fetch_fields(result);
    for (size_t i = 0; i < kinds.size(); ++i)
        p->types.push_back(driverTypeOf(fields[i]));
    d = std::move(p);
}

TKwDirectRows::~TKwDirectRows() = default;

void TKwDirectRows::SetEnabled(bool on)
{
    g_enabled = on;
}

bool TKwDirectRows::next(std::vector<QVariant>& cells)
{
    const MYSQL_ROW row = mysql_fetch_row(d->result);
    if (!row)
        return false;
    const unsigned long* lengths = mysql_fetch_lengths(d->result);
    // cells is appended to, not cleared; a null column pointer is SQL NULL and becomes an empty
    // QVariant.
    for (size_t i = 0; i < d->types.size(); ++i)
        cells.push_back(row[i] ? d->value(int(i), row[i], lengths[i]) : QVariant());
    return true;
}

// The common cases straight from the bytes; every other one through the driver's rules. Each
// gives what KwStoredValue(kind, driverValue(...)) gives.
QVariant TKwDirectRows::Private::value(int i, const char* p, unsigned long n) const
{
    // Each case returns directly only when the stored kind matches and the bytes have the expected
    // shape; anything else breaks out to the general conversion at the end.
    const DriverType type = types[size_t(i)];
    const TKwFieldType kind = kinds[size_t(i)];
    qint64 number = 0;
    switch (type) {
    case DriverType::Text:
        if (kind == TKwFieldType::String || kind == TKwFieldType::Time)
            return QVariant(utf8Text(p, n));
        break;
    case DriverType::Bytes:
        if (kind == TKwFieldType::Blob)
            return QVariant(QByteArray(p, int(n)));
        break;
    case DriverType::Number:
        if (kind == TKwFieldType::Decimal)
            return QVariant(utf8Text(p, n));
        break;
    case DriverType::Int:
        // Text that is not a plain whole number or lies outside int range goes to the fallback.
        if ((kind == TKwFieldType::SmallInt || kind == TKwFieldType::Integer) && wholeNumber(p, n, number) &&
            number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            return QVariant(int(number));
        break;
    // Negative text is left to the fallback; the value passes through uint and then int, so
    // 4294967295 becomes -1.
    case DriverType::UInt: // the driver's uint, then the stored int
        if ((kind == TKwFieldType::SmallInt || kind == TKwFieldType::Integer) && p[0] != '-' &&
            wholeNumber(p, n, number) && number <= std::numeric_limits<uint>::max())
            return QVariant(int(uint(number)));
        break;
    case DriverType::LongLong:
        if (kind == TKwFieldType::LargeInt && wholeNumber(p, n, number))
            return QVariant(qlonglong(number));
        break;
    case DriverType::Date:
        // Ten bytes is the yyyy-MM-dd form; a date of that shape that the calendar rejects, such
        // as one with day zero, becomes null.
        if (kind == TKwFieldType::Date && n == 10) {
            QDate date;
            if (isoDate(p, date))
                return date.isValid() ? QVariant(date) : QVariant();
        }
        break;
    case DriverType::DateTime:
        // Nineteen bytes with a space and two colons is yyyy-MM-dd hh:mm:ss; an invalid date gives
        // null, while an invalid time such as hour 24 falls through to the fallback.
        if (kind == TKwFieldType::DateTime && n == 19 && p[10] == ' ' && p[13] == ':' && p[16] == ':') {
            QDate date;
            qint64 h = 0, m = 0, s = 0;
            if (isoDate(p, date) && digits(p, 11, 13, h) && digits(p, 14, 16, m) && digits(p, 17, 19, s)) {
                if (!date.isValid())
                    return QVariant();
                const QTime time{int(h), int(m), int(s)};
                if (time.isValid())
                    return QVariant(QDateTime(date, time));
            }
        }
        break;
    default:
        break;
    }
    return KwStoredValue(kind, driverValue(type, p, n));
}
