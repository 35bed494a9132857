#include "db/KwDatasetRows.h"

#include "util/KwExceptions.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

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

// Upper-cases the letters a to z from position `from` on, and nothing else.
void upperAsciiLetters(QString& text, int from)
{
    QChar* c = text.data() + from;
    QChar* const end = text.data() + text.size();
    for (; c != end; ++c) {
        const ushort u = c->unicode();
        if (u >= 'a' && u <= 'z')
            *c = QChar(ushort(u - 32));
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

void AppendSearchText(QString& out, const QVector<TKwColumnInfo>& columns, const QVariant* row)
{
    const int from = out.size();
    for (int i = 0; i < columns.size(); ++i) {
        const QVariant& v = row[i];
        if (!v.isNull()) {
            if (columns[i].type == TKwFieldType::String && v.type() == QVariant::String)
                out += *static_cast<const QString*>(v.constData());
            else
                out += KwPlainText(columns[i].type, v);
        }
        out += QLatin1Char('|');
    }
    upperAsciiLetters(out, from);
}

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
    if (expected > 0) {
        set.cells.reserve(size_t(expected) * size_t(nf));
        if (searchText)
            set.searchTexts.reserve(size_t(expected));
    }
    QString text;
    while (q.next()) {
        const size_t first = set.cells.size();
        for (int i = 0; i < nf; ++i)
            set.cells.push_back(storedValue(types[size_t(i)], q.value(i)));
        if (searchText) {
            text.resize(0);
            AppendSearchText(text, set.columns, set.cells.data() + first);
            set.searchTexts.push_back(QString(text.constData(), text.size()));
        }
        ++set.rows;
    }
    if (q.lastError().isValid())
        throw DatasetError(q.lastError());
    return set;
}
