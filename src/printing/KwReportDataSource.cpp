/*
 * Presents a report table to the report engine as a data source. Rows of the main table are walked
 * in m_order, a list of row indexes that sorting reorders. Further tables are read from their
 * first row as "Name.column", and variables by name or as "$name". The field list holds the main
 * columns, then the qualified further columns, then the variables whose name is not also a main
 * column.
 */
#include "printing/KwReportDataSource.h"

#include "printing/KwReportFormat.h"

#include <QDateTime>
#include <algorithm>
#include <numeric>

namespace {

// A null sorts before any value, and two nulls are equal. For example, a null a against 5 gives 0
// − 1 = −1.
int compareValues(const QVariant& a, const QVariant& b, TKwReportTable::ColumnKind kind)
{
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    switch (kind) {
    case TKwReportTable::ckNumber: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case TKwReportTable::ckDate:
    case TKwReportTable::ckDateTime: {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default:
        // Text is compared lower-cased and by the locale's rules.
        return QString::localeAwareCompare(a.toString().toLower(), b.toString().toLower());
    }
}

} // namespace

TKwReportDataSource::TKwReportDataSource(TKwReportTablePtr main, const QString& alias,
                                         const QMap<QString, TKwReportTablePtr>& further,
                                         const TKwReportVariables& variables)
    : m_main(main ? std::move(main) : std::make_shared<TKwReportTable>()), m_alias(alias),
      m_variables(variables)
{
    for (auto it = further.cbegin(); it != further.cend(); ++it) {
        // Null tables are skipped. Names are stored lower-cased for lookup, and the given spelling
        // is kept for the field list.
        if (!it.value())
            continue;
        m_further.insert(it.key().toLower(), it.value());
        m_furtherNames.insert(it.key().toLower(), it.key());
    }
    m_keys = m_main->names();
    for (auto it = m_further.cbegin(); it != m_further.cend(); ++it) {
        for (const QString& column : it.value()->names())
            m_keys << m_furtherNames.value(it.key()) + QLatin1Char('.') + column;
    }
    for (const QString& name : m_variables.names()) {
        // A variable named like a main column is not listed twice, because value() would return
        // the column anyway.
        if (m_main->indexOf(name) < 0)
            m_keys << name;
    }
    // The order starts as the identity, 0 to rowCount − 1.
    m_order.resize(m_main->rowCount());
    std::iota(m_order.begin(), m_order.end(), 0);
}

bool TKwReportDataSource::open()
{
    m_pos = 0;
    return true;
}

bool TKwReportDataSource::close()
{
    return true;
}

// The position stops at count. With 2 rows, the steps go 0→1 (true), then 1→2 (false), and it
// stays at 2.
bool TKwReportDataSource::moveNext()
{
    const qint64 count = recordCount();
    if (m_pos < count)
        ++m_pos;
    return m_pos < count;
}

bool TKwReportDataSource::movePrevious()
{
    if (m_pos <= 0)
        return false;
    --m_pos;
    return true;
}

bool TKwReportDataSource::moveFirst()
{
    m_pos = 0;
    return recordCount() > 0;
}

bool TKwReportDataSource::moveLast()
{
    const qint64 count = recordCount();
    // With no rows the position stays 0 and the call returns false.
    m_pos = count > 0 ? count - 1 : 0;
    return count > 0;
}

qint64 TKwReportDataSource::at() const
{
    return m_pos;
}

qint64 TKwReportDataSource::recordCount() const
{
    return m_main->rowCount();
}

int TKwReportDataSource::fieldNumber(const QString& field) const
{
    for (int i = 0; i < m_keys.size(); ++i) {
        // Names match case-insensitively, and the first match wins.
        if (m_keys.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QStringList TKwReportDataSource::fieldNames() const
{
    return m_keys;
}

QVariant TKwReportDataSource::value(int pos) const
{
    if (pos < 0 || pos >= m_keys.size())
        return {};
    return value(m_keys.at(pos));
}

// A field is resolved in this order: "$name" is a variable; then a main column; then
// "alias.field", with the alias stripped and the rest resolved again; then "dataset.column" of a
// further table; and otherwise a variable.
QVariant TKwReportDataSource::value(const QString& field) const
{
    if (field.isEmpty())
        return {};
    if (field.startsWith(QLatin1Char('$')))
        return variableValue(field.mid(1));
    const int column = m_main->indexOf(field);
    if (column >= 0) {
        return KwReportFormat::display(m_main->value(currentRow(), column), m_main->kind(column));
    }
    const int dot = field.indexOf(QLatin1Char('.'));
    if (dot > 0) {
        const QString prefix = field.left(dot);
        const QString rest = field.mid(dot + 1);
        if (prefix.compare(m_alias, Qt::CaseInsensitive) == 0)
            return value(rest);
        if (m_further.contains(prefix.toLower()))
            return furtherValue(prefix, rest);
    }
    return variableValue(field);
}

QVariant TKwReportDataSource::variableValue(const QString& name) const
{
    // Dates print as the program writes them ("15 Mar 2026"), like the columns' dates.
    const QVariant v = m_variables.value(name);
    if (v.type() == QVariant::Date)
        return KwReportFormat::date(v.toDate());
    return v;
}

QVariant TKwReportDataSource::furtherValue(const QString& dataset, const QString& column) const
{
    const TKwReportTablePtr& table = m_further.value(dataset.toLower());
    const int index = table->indexOf(column);
    if (index < 0)
        return {};
    // A further table is always read from its first row.
    return KwReportFormat::display(table->value(0, index), table->kind(index));
}

QVariant TKwReportDataSource::rawValue(const QString& column) const
{
    // This is the stored value, without the display formatting that value() applies.
    return m_main->value(currentRow(), column);
}

QString TKwReportDataSource::sourceName() const
{
    return m_alias;
}

void TKwReportDataSource::setSorting(const QList<SortedField>& sorting)
{
    sortRows(sorting);
}

QStringList TKwReportDataSource::dataSourceNames() const
{
    QStringList names{m_alias};
    for (const QString& name : m_furtherNames)
        names << name;
    return names;
}

int TKwReportDataSource::currentRow() const
{
    // A position past the last row, as after the final moveNext, gives −1.
    if (m_pos < 0 || m_pos >= m_order.size())
        return -1;
    return m_order.at(int(m_pos));
}

void TKwReportDataSource::sortRows(const QList<SortedField>& sorting)
{
    struct Key
    {
        int column;
        Qt::SortOrder order;
    };
    QVector<Key> keys;
    // Sort fields that are not main columns are dropped.
    for (const SortedField& f : sorting) {
        const int column = m_main->indexOf(f.field());
        if (column >= 0)
            keys.append({column, f.order()});
    }
    // The order is reset before sorting, so a new sort does not build on the previous one, and an
    // empty key list restores the original order.
    std::iota(m_order.begin(), m_order.end(), 0);
    if (keys.isEmpty())
        return;
    // A stable sort keeps equal rows in table order. Keys are compared in the order given, and a
    // later key decides only when the earlier ones tie.
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        for (const Key& k : keys) {
            int c =
                compareValues(m_main->value(a, k.column), m_main->value(b, k.column), m_main->kind(k.column));
            if (k.order == Qt::DescendingOrder)
                c = -c;
            if (c != 0)
                return c < 0;
        }
        return false;
    });
}
