#include "db/KwDatasetRows.h"

#include "util/KwExceptions.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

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

// A value as read from the driver, in the field's representation; a value that already has
// it is kept as it is (no copy).
QVariant storedValue(TKwFieldType type, QVariant&& v)
{
    if (v.isNull())
        return QVariant();
    switch (type) {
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

// Upper-cases the letters a to z from position `from` on, and nothing else. Every row's search
// text goes through here: eight characters at a time where the processor allows.
void upperAsciiLetters(QString& text, int from)
{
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
        const __m128i offset = _mm_xor_si128(_mm_sub_epi16(u, a), bias);
        const __m128i lower = _mm_cmplt_epi16(offset, limit);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(c), _mm_sub_epi16(u, _mm_and_si128(lower, caseBit)));
    }
#endif
    for (; c != end; ++c) {
        if (*c >= 'a' && *c <= 'z')
            *c = ushort(*c - 32);
    }
}

} // namespace

EDatabaseError DatasetError(const QSqlError& e)
{
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    const QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    return EDatabaseError(ok ? code : 0, text);
}

namespace {

void appendTime(QString& out, const QTime& t)
{
    const int parts[3] = {t.hour(), t.minute(), t.second()};
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            out += QLatin1Char(':');
        out += QLatin1Char(char('0' + parts[i] / 10));
        out += QLatin1Char(char('0' + parts[i] % 10));
    }
}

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
    out.reserve(from + m_lastLength + 16);
    for (int i = 0; i < m_columns.size(); ++i) {
        const QVariant& v = row[i];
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
                KwAppendNumber(out, v.toLongLong());
                break;
            case TKwFieldType::Decimal:
                if (type == QMetaType::QString) {
                    const QString& d = as<QString>(v);
                    out += d;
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
    upperAsciiLetters(out, from);
    m_lastLength = out.size() - from;
}

namespace {

// Builds the search texts of rows already read while the reading goes on: the rows are read
// into storage reserved for all of them (it never moves), and each batch read is handed over.
class SearchTextBuilder
{
public:
    SearchTextBuilder(TKwRowSet& set, int expected) : m_set(set), m_writer(set.columns)
    {
        m_set.searchTexts.resize(size_t(expected));
        m_thread = std::thread([this] { run(); });
    }
    ~SearchTextBuilder() { finish(0); }

    void rowsRead(int rows)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_ready = rows;
        }
        m_wake.notify_one();
    }
    // All rows are read: waits until their texts are built.
    void finish(int rows)
    {
        if (!m_thread.joinable())
            return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_ready = std::max(m_ready, rows);
            m_done = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

private:
    void run()
    {
        const int columns = m_set.columns.size();
        int built = 0;
        for (;;) {
            int ready = 0;
            bool done = false;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [&] { return m_ready > built || m_done; });
                ready = m_ready;
                done = m_done;
            }
            for (; built < ready; ++built)
                m_writer.append(m_set.searchTexts[size_t(built)],
                                m_set.cells.data() + size_t(built) * columns);
            if (done && built >= ready)
                return;
        }
    }

    TKwRowSet& m_set;
    const TKwSearchTextWriter m_writer;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    int m_ready = 0;
    bool m_done = false;
    std::thread m_thread;
};

} // namespace

TKwRowSet ReadRowSet(const QSqlDatabase& db, const QString& sql, bool searchText)
{
    QSqlQuery q(db);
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

    const int expected = q.size();
    if (expected > 0)
        set.cells.reserve(size_t(expected) * size_t(nf));
    // Many rows: their search texts are built on a second thread while they are read.
    std::unique_ptr<SearchTextBuilder> builder;
    if (searchText && nf > 0 && expected >= 4096)
        builder = std::make_unique<SearchTextBuilder>(set, expected);
    int textsBuilt = 0;
    while (q.next()) {
        if (builder && set.rows == expected) {
            // More rows than announced (never with stored results): the storage may move now.
            builder->finish(set.rows);
            builder.reset();
            textsBuilt = set.rows;
        }
        for (int i = 0; i < nf; ++i)
            set.cells.push_back(storedValue(types[size_t(i)], q.value(i)));
        ++set.rows;
        if (builder && set.rows % 1024 == 0)
            builder->rowsRead(set.rows);
    }
    if (builder) {
        builder->finish(set.rows);
        textsBuilt = set.rows;
    }
    if (searchText) {
        set.searchTexts.resize(size_t(set.rows));
        const TKwSearchTextWriter writer(set.columns);
        for (int r = textsBuilt; r < set.rows; ++r)
            writer.append(set.searchTexts[size_t(r)], set.cells.data() + size_t(r) * size_t(nf));
    }
    if (q.lastError().isValid())
        throw DatasetError(q.lastError());
    return set;
}
