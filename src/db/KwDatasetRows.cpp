/*
 * Reads the rows of a query into a TKwRowSet and writes each row's search text as the row is read.
 * ReadRowSet runs the query forward only and describes each column with fieldTypeOf. It takes the
 * values through TKwDirectRows when that reader is usable and through QSqlQuery otherwise. Each
 * finished row goes to TKwSearchTextWriter::append, which writes its text into the shared
 * TKwSearchTexts buffer and upper-cases it with upperAsciiLetters. Driver errors become
 * EDatabaseError through DatasetError.
 */
#include "db/KwDatasetRows.h"

#include "db/KwDirectRows.h"
#include "util/KwExceptions.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <memory>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// MySQL column types (enum_field_types) as reported by the driver in QSqlField::typeID().
enum MySqlType
{
    myDecimal = 0,
    myTiny = 1,
    myShort = 2,
    myLong = 3,
    myFloat = 4,
    myDouble = 5,
    myTimestamp = 7,
    myLongLong = 8,
    myInt24 = 9,
    myDate = 10,
    myTime = 11,
    myDateTime = 12,
    myYear = 13,
    myNewDate = 14,
    myBit = 16,
    myNewDecimal = 246
};

// The MySQL type id is tried first. Drivers or types it does not cover fall back to the QVariant
// type, and anything still unknown is treated as String.
TKwFieldType fieldTypeOf(const QSqlField& f)
{
    switch (f.typeID()) {
    case myDecimal:
    case myNewDecimal:
        return TKwFieldType::Decimal;
    case myTiny:
    case myShort:
        return TKwFieldType::SmallInt;
    case myLong:
    case myInt24:
    case myYear:
        return TKwFieldType::Integer;
    case myLongLong:
        return TKwFieldType::LargeInt;
    case myFloat:
    case myDouble:
        return TKwFieldType::Float;
    case myDate:
    case myNewDate:
        return TKwFieldType::Date;
    case myTime:
        return TKwFieldType::Time;
    case myTimestamp:
    case myDateTime:
        return TKwFieldType::DateTime;
    // BIT values are carried as large integers.
    case myBit:
        return TKwFieldType::LargeInt;
    default:
        break;
    }
    switch (int(f.type())) {
    case QVariant::ByteArray:
        return TKwFieldType::Blob;
    case QVariant::Int:
    case QVariant::UInt:
        return TKwFieldType::Integer;
    case QVariant::LongLong:
    case QVariant::ULongLong:
        return TKwFieldType::LargeInt;
    case QVariant::Double:
        return TKwFieldType::Float;
    case QVariant::Date:
        return TKwFieldType::Date;
    case QVariant::Time:
        return TKwFieldType::Time;
    case QVariant::DateTime:
        return TKwFieldType::DateTime;
    default:
        return TKwFieldType::String;
    }
}

// Upper-cases the letters a to z from position `from` on, and nothing else. Every row's search
// text goes through here: eight characters at a time where the processor allows.
void upperAsciiLetters(QString& text, int from)
{
    // Works on the raw UTF-16 units. Only units from 'a' to 'z' change, so letters outside ASCII
    // and multi-unit characters stay as they are.
    ushort* c = reinterpret_cast<ushort*>(text.data()) + from;
    ushort* const end = reinterpret_cast<ushort*>(text.data()) + text.size();
#ifdef __SSE2__
    const __m128i a = _mm_set1_epi16('a');
    // u - 'a' below 26, compared unsigned through the sign bit
    const __m128i bias = _mm_set1_epi16(short(0x8000));
    const __m128i limit = _mm_set1_epi16(short(0x8000 + 26));
    const __m128i caseBit = _mm_set1_epi16(0x20);
    for (; end - c >= 8; c += 8) {
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
        // Example: for 'c', u - 'a' is 2. Xor with the bias gives 0x8002, which is -32766 as a
        // signed value and below the limit 0x801A (-32742), so the lane becomes all ones and 0x20
        // is subtracted. For 'A', the difference wraps to 0xFFE0, which becomes 0x7FE0, a positive
        // value above the limit, so it is left alone.
        const __m128i offset = _mm_xor_si128(_mm_sub_epi16(u, a), bias);
        const __m128i lower = _mm_cmplt_epi16(offset, limit);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(c), _mm_sub_epi16(u, _mm_and_si128(lower, caseBit)));
    }
#endif
    // Handles the last units fewer than eight, or every unit when SSE2 is not available.
    for (; c != end; ++c) {
        if (*c >= 'a' && *c <= 'z')
            *c = ushort(*c - 32);
    }
}

} // namespace

EDatabaseError DatasetError(const QSqlError& e)
{
    bool ok = false;
    // The code is 0 when the driver's native code is empty or not numeric. The server's own text
    // is preferred to Qt's combined message.
    const int code = e.nativeErrorCode().toInt(&ok);
    const QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    return EDatabaseError(ok ? code : 0, text);
}

namespace {

// "HH:mm:ss" of a valid time, in one append.
void appendTime(QString& out, const QTime& t)
{
    // Milliseconds are dropped. Example: 13:05:09.500 gives 47109 seconds, so the parts are {13,
    // 5, 9}, which are written as "13:05:09" into places 0-1, 3-4 and 6-7, with colons at 2 and 5.
    const int seconds = t.msecsSinceStartOfDay() / 1000;
    const int parts[3] = {seconds / 3600, seconds / 60 % 60, seconds % 60};
    char text[8];
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            text[i * 3 - 1] = ':';
        text[i * 3] = char('0' + parts[i] / 10);
        text[i * 3 + 1] = char('0' + parts[i] % 10);
    }
    out += QLatin1String(text, 8);
}

// Reads the stored value without conversion. Callers check userType() before each use, so the cast
// matches what the variant holds.
template <class T> const T& as(const QVariant& v)
{
    return *static_cast<const T*>(v.constData());
}

} // namespace

void TKwSearchTextWriter::append(QString& out, const QVariant* row) const
{
    const int from = out.size();
    // Rows of one result are alike in length: room for one like the last, so that the text
    // is not moved as it grows.
    const int room = from + m_lastLength + 16;
    // Example: from = 1000 and a last row of 40 characters give room 1056. A capacity of 1030 then
    // grows to max(1056, 1545) = 1545, so appends stay amortised.
    if (out.capacity() < room)
        out.reserve(qMax(room, out.capacity() + out.capacity() / 2));
    for (int i = 0; i < m_columns.size(); ++i) {
        const QVariant& v = row[i];
        // A null value writes nothing but still gets its separator, so column positions in the
        // text stay the same for every row.
        if (!v.isNull()) {
            const int type = v.userType();
            switch (m_columns[i].type) {
            case TKwFieldType::String:
                if (type == QMetaType::QString)
                    out += as<QString>(v);
                else
                    out += KwPlainText(m_columns[i].type, v);
                break;
            case TKwFieldType::SmallInt:
            case TKwFieldType::Integer:
            case TKwFieldType::LargeInt:
                // Int and LongLong are read straight from the variant; other stored types go
                // through toLongLong().
                KwAppendNumber(out, type == QMetaType::Int        ? as<int>(v)
                                    : type == QMetaType::LongLong ? as<qlonglong>(v)
                                                                  : v.toLongLong());
                break;
            case TKwFieldType::Decimal:
                if (type == QMetaType::QString) {
                    const QString& d = as<QString>(v);
                    out += d;
                    // The digits are trimmed on out itself. The loop stops at the '.' of d at the
                    // latest, so earlier text is never cut: "12.000" becomes "12", while "1200"
                    // has no point and keeps its zeros.
                    if (d.contains(QLatin1Char('.'))) { // "1250.5000" is searched as "1250.5"
                        int n = out.size();
                        while (out[n - 1] == QLatin1Char('0'))
                            --n;
                        if (out[n - 1] == QLatin1Char('.'))
                            --n;
                        out.truncate(n);
                    }
                } else {
                    out += KwPlainText(m_columns[i].type, v);
                }
                break;
            case TKwFieldType::Date:
                if (type == QMetaType::QDate)
                    m_dates.append(out, as<QDate>(v));
                else
                    out += KwPlainText(m_columns[i].type, v);
                break;
            case TKwFieldType::Time:
                if (type == QMetaType::QTime)
                    appendTime(out, as<QTime>(v));
                else
                    out += KwPlainText(m_columns[i].type, v);
                break;
            case TKwFieldType::DateTime:
                if (type == QMetaType::QDateTime) {
                    const QDateTime& dt = as<QDateTime>(v);
                    m_dates.append(out, dt.date());
                    const QTime t = dt.time();
                    // A date-time at midnight is written as its date alone.
                    if (t != QTime(0, 0)) {
                        out += QLatin1Char(' ');
                        appendTime(out, t);
                    }
                } else {
                    out += KwPlainText(m_columns[i].type, v);
                }
                break;
            default:
                out += KwPlainText(m_columns[i].type, v);
            }
        }
        out += QLatin1Char('|');
    }
    // Only this row's text is upper-cased; earlier rows in the buffer are already done.
    upperAsciiLetters(out, from);
    m_lastLength = out.size() - from;
}

void TKwSearchTexts::reserve(int rows, int charsPerRow)
{
    m_spans.reserve(size_t(rows));
    // The character count is capped at 2^28 so the product cannot overflow int.
    m_text.reserve(int(qMin<qint64>(qint64(rows) * charsPerRow, 1 << 28)));
}

void TKwSearchTexts::append(const TKwSearchTextWriter& writer, const QVariant* values)
{
    const int start = m_text.size();
    writer.append(m_text, values);
    m_spans.push_back({start, m_text.size() - start});
}

void TKwSearchTexts::rewrite(int r, const TKwSearchTextWriter& writer, const QVariant* values)
{
    const int start = m_text.size();
    writer.append(m_text, values);
    // The row's old text stays in the buffer unused; only its span moves to the new text.
    m_spans[size_t(r)] = {start, m_text.size() - start};
}

void TKwSearchTexts::resize(int rows)
{
    // Added rows get empty spans, so row() returns empty text for them.
    m_spans.resize(size_t(rows), Span{0, 0});
}

void TKwSearchTexts::clear()
{
    m_spans.clear();
    m_text.clear();
}

TKwRowSet ReadRowSet(const QSqlDatabase& db, const QString& sql, bool searchText)
{
    QSqlQuery q(db);
    // Forward only means the driver does not keep rows already read. High precision brings DECIMAL
    // values as exact text.
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(sql))
        throw DatasetError(q.lastError());
    TKwRowSet set;
    const QSqlRecord rec = q.record();
    const int nf = rec.count();
    set.columns.reserve(nf);
    for (int i = 0; i < nf; ++i) {
        const QSqlField f = rec.field(i);
        set.columns.append({f.name(), fieldTypeOf(f), f.tableName(), f.isAutoValue()});
    }
    std::vector<TKwFieldType> types;
    for (const TKwColumnInfo& c : qAsConst(set.columns))
        types.push_back(c.type);

    // size() is -1 when the driver cannot tell the row count, so space is reserved only for a
    // known count.
    const int expected = q.size();
    if (expected > 0)
        set.cells.reserve(size_t(expected) * size_t(nf));
    // Each row's search text is written while its values are at hand.
    std::unique_ptr<TKwSearchTextWriter> writer;
    if (searchText && nf > 0) {
        writer = std::make_unique<TKwSearchTextWriter>(set.columns);
        set.searchTexts.reserve(qMax(expected, 0), 0);
    }
    TKwDirectRows direct(q, types);
    for (;;) {
        if (direct.usable()) {
            if (!direct.next(set.cells))
                break;
        } else {
            if (!q.next())
                break;
            for (int i = 0; i < nf; ++i)
                set.cells.push_back(KwStoredValue(types[size_t(i)], q.value(i)));
        }
        if (writer) {
            // The cells of this row start at rows * columns, because rows is incremented only
            // after its text is written.
            set.searchTexts.append(*writer, set.cells.data() + size_t(set.rows) * size_t(nf));
            // The first rows tell how long the texts of all of them will be, about.
            if (set.rows == 255 && expected > 1024)
                set.searchTexts.reserve(expected, set.searchTexts.textLength() / 256 * 9 / 8);
        }
        ++set.rows;
    }
    if (searchText && !writer)
        set.searchTexts.resize(set.rows);
    // Catches an error that ended the fetch, which the loop cannot tell from the end of the rows.
    if (q.lastError().isValid())
        throw DatasetError(q.lastError());
    return set;
}
