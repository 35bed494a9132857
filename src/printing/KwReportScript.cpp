/*
 * Answers the calls that report expressions make on the script object. It gives column totals, row
 * counts, grouped figures and conditional counts over the main table, and field reads through the
 * data source that setDataSource last installed. Each total or count scans every row of m_main.
 * Per-group figures are worked out on the first request for a pair of columns and kept in m_groups
 * for later calls. The grouped calls pick their group from the data source's current raw value.
 */
#include "printing/KwReportScript.h"

#include "printing/KwReportDataSource.h"
#include "printing/KwReportFormat.h"

#include <KReportDataSource>

TKwReportScript::TKwReportScript(TKwReportTablePtr main, QObject* parent)
    : QObject(parent), m_main(std::move(main))
{
}

QString TKwReportScript::fmt(const QVariant& value) const
{
    return KwReportFormat::number(value);
}

double TKwReportScript::sum(const QString& column) const
{
    double total = 0;
    const int index = m_main ? m_main->indexOf(column) : -1;
    if (index < 0)
        return 0;
    for (int row = 0; row < m_main->rowCount(); ++row)
        total += m_main->value(row, index).toDouble();
    return total;
}

int TKwReportScript::count() const
{
    return m_main ? m_main->rowCount() : 0;
}

QVariant TKwReportScript::value(const QString& field) const
{
    return m_source ? m_source->value(field) : QVariant();
}

// Only a TKwReportDataSource exposes raw values. Any other source, or none, gives an invalid
// value.
QVariant TKwReportScript::currentRaw(const QString& column) const
{
    const auto* source = dynamic_cast<const TKwReportDataSource*>(m_source);
    return source ? source->rawValue(column) : QVariant();
}

// The cache key is both names lower-cased and joined by a newline, so ("Qty", "Gudang") and
// ("qty", "gudang") share the entry "qty\ngudang". Without the group column the entry stays empty,
// so every lookup gives 0. groupCount passes an empty column name, which normally matches no
// column, so only counts are filled.
const TKwReportScript::TGroupFigures& TKwReportScript::groupFigures(const QString& column,
                                                                    const QString& groupColumn) const
{
    const QString key = column.toLower() + QLatin1Char('\n') + groupColumn.toLower();
    auto found = m_groups.constFind(key);
    if (found != m_groups.constEnd())
        return *found;
    TGroupFigures figures;
    const int group = m_main ? m_main->indexOf(groupColumn) : -1;
    const int summed = m_main ? m_main->indexOf(column) : -1;
    if (group >= 0) {
        for (int row = 0; row < m_main->rowCount(); ++row) {
            const QString g = m_main->value(row, group).toString();
            figures.counts[g] += 1;
            if (summed >= 0)
                figures.sums[g] += m_main->value(row, summed).toDouble();
        }
    }
    return *m_groups.insert(key, figures);
}

double TKwReportScript::groupSum(const QString& column, const QString& groupColumn) const
{
    // An invalid current value reads as an empty string. That selects the rows whose group value
    // is empty or null.
    return groupFigures(column, groupColumn).sums.value(currentRaw(groupColumn).toString());
}

int TKwReportScript::groupCount(const QString& groupColumn) const
{
    return groupFigures(QString(), groupColumn).counts.value(currentRaw(groupColumn).toString());
}

// An unrecognised op matches nothing. Both sides compare as doubles: countIf("qty", ">=", "2")
// over 1, 2 and 5 gives 2.
int TKwReportScript::countIf(const QString& column, const QString& op, const QVariant& value) const
{
    const int index = m_main ? m_main->indexOf(column) : -1;
    if (index < 0)
        return 0;
    const double limit = value.toDouble();
    int count = 0;
    for (int row = 0; row < m_main->rowCount(); ++row) {
        const double v = m_main->value(row, index).toDouble();
        const bool match = op == QLatin1String("=")    ? v == limit
                           : op == QLatin1String("<>") ? v != limit
                           : op == QLatin1String("<")  ? v < limit
                           : op == QLatin1String("<=") ? v <= limit
                           : op == QLatin1String(">")  ? v > limit
                           : op == QLatin1String(">=") ? v >= limit
                                                       : false;
        count += match ? 1 : 0;
    }
    return count;
}
