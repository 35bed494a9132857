/*
 * Keeps the columns of one row as an ordered list of name and SQL-text pairs. Each typed setter
 * writes its value as SQL text and hands it to raw. raw replaces the value of a column already in
 * the list, matching names without regard to case, or else appends a new pair. The readers then
 * give the names, the values or the "name=value" assignments in that insertion order, so fields()
 * and values() stay parallel.
 */
#include "db/KwFieldValues.h"

#include "util/KwFunctions.h"

// Linear search with a case-insensitive match, so "Kode" and "kode" are one column; -1 when the
// name is absent.
int TKwFieldValues::indexOf(const QString& field) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i].first.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TKwFieldValues& TKwFieldValues::raw(const QString& field, const QString& sqlValue)
{
    const int i = indexOf(field);
    // Replacing in place keeps the column at its first position, so setting it twice never changes
    // the order of fields() and values().
    if (i >= 0)
        m_items[i].second = sqlValue;
    else
        m_items.append({field, sqlValue});
    return *this;
}

TKwFieldValues& TKwFieldValues::text(const QString& field, const QString& value)
{
    // Only a null QString becomes the bare word null; an empty but non-null text is quoted as an
    // empty literal.
    return raw(field, value.isNull() ? QStringLiteral("null") : QuotedSQL(value));
}

TKwFieldValues& TKwFieldValues::textOrNull(const QString& field, const QString& value)
{
    // Only the emptiness test is trimmed: "   " gives null, while " x " is quoted with its spaces.
    return value.trimmed().isEmpty() ? null(field) : raw(field, QuotedSQL(value));
}

TKwFieldValues& TKwFieldValues::id(const QString& field, const QVariant& value)
{
    bool ok = false;
    // " 42 " converts to 42, but "4.2", "abc" and "" fail and give null.
    const qlonglong n = value.toString().trimmed().toLongLong(&ok);
    // The isNull test also sends a null variant to null, even when its text converts.
    return ok && !value.isNull() ? integer(field, n) : null(field);
}

TKwFieldValues& TKwFieldValues::number(const QString& field, Decimal value)
{
    return raw(field, value.toString());
}

TKwFieldValues& TKwFieldValues::integer(const QString& field, qlonglong value)
{
    return raw(field, QString::number(value));
}

TKwFieldValues& TKwFieldValues::date(const QString& field, const QDate& value)
{
    return value.isValid() ? raw(field, QuotedSQL(value.toString("yyyy-MM-dd"))) : null(field);
}

TKwFieldValues& TKwFieldValues::dateTime(const QString& field, const QDateTime& value)
{
    // The date-time is written to the second as it is held; milliseconds are dropped.
    return value.isValid() ? raw(field, QuotedSQL(value.toString("yyyy-MM-dd HH:mm:ss"))) : null(field);
}

QString TKwFieldValues::value(const QString& field) const
{
    const int i = indexOf(field);
    // An absent field gives a null QString.
    return i >= 0 ? m_items[i].second : QString();
}

void TKwFieldValues::remove(const QString& field)
{
    const int i = indexOf(field);
    if (i >= 0)
        m_items.removeAt(i);
}

// Works on a copy, so this row is left unchanged; names that are not in the row are ignored.
TKwFieldValues TKwFieldValues::without(const QStringList& fields) const
{
    TKwFieldValues copy = *this;
    for (const QString& f : fields)
        copy.remove(f);
    return copy;
}

QStringList TKwFieldValues::fields() const
{
    QStringList out;
    for (const auto& item : m_items)
        out << item.first;
    return out;
}

QStringList TKwFieldValues::values() const
{
    QStringList out;
    for (const auto& item : m_items)
        out << item.second;
    return out;
}

QString TKwFieldValues::assignments() const
{
    QStringList out;
    // Names and values are joined as stored, with nothing quoted; an empty row gives an empty
    // text.
    for (const auto& item : m_items)
        out << item.first + "=" + item.second;
    return out.join(", ");
}
