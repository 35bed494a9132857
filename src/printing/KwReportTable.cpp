/*
 * Builds in-memory report tables from queries, datasets, row sets and item models, and reads
 * values back from one of three layouts. The layouts are rows copied one by one into m_rows, a row
 * set's flat cell vector taken whole, or a picked table that reads through to other tables by row
 * index. Every factory first builds the names and kinds, whose constructor fills both name
 * lookups, then fills rows the way its source allows. rowCount and value test the layouts in the
 * same order, so a table uses exactly one of them, and takeRow asserts it is a plain table.
 */
#include "printing/KwReportTable.h"

#include "db/KwDataset.h"
#include "db/KwDatasetRows.h"

#include <QAbstractItemModel>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Whole numbers and doubles count as numbers. Strings, booleans and every other type fall to text.
TKwReportTable::ColumnKind kindOfType(QVariant::Type type)
{
    switch (type) {
    case QVariant::Int:
    case QVariant::UInt:
    case QVariant::LongLong:
    case QVariant::ULongLong:
    case QVariant::Double:
        return TKwReportTable::ckNumber;
    case QVariant::Date:
        return TKwReportTable::ckDate;
    case QVariant::DateTime:
        return TKwReportTable::ckDateTime;
    case QVariant::ByteArray:
        return TKwReportTable::ckBlob;
    default:
        return TKwReportTable::ckText;
    }
}

TKwReportTable::ColumnKind kindOfField(TKwFieldType type)
{
    switch (type) {
    case TKwFieldType::SmallInt:
    case TKwFieldType::Integer:
    case TKwFieldType::LargeInt:
    case TKwFieldType::Float:
    case TKwFieldType::Decimal:
        return TKwReportTable::ckNumber;
    case TKwFieldType::Date:
        return TKwReportTable::ckDate;
    case TKwFieldType::DateTime:
        return TKwReportTable::ckDateTime;
    case TKwFieldType::Blob:
        return TKwReportTable::ckBlob;
    default:
        return TKwReportTable::ckText;
    }
}

} // namespace

TKwReportTable::TKwReportTable(const QStringList& names, const QVector<ColumnKind>& kinds)
    : m_names(names), m_kinds(kinds)
{
    // resize pads missing kinds with the first enumerator, ckText. The backward pass that follows
    // overwrites later entries with earlier ones, so the first column of a name differing only in
    // case wins.
    m_kinds.resize(m_names.size());
    // Templates ask for columns by name for every field of every row: look them up at once.
    for (int i = m_names.size() - 1; i >= 0; --i)
        m_index.insert(m_names.at(i).toLower(), i);
    // Each spelling maps to whatever the case-free lookup gives, so duplicates resolve to the
    // first column: names Qty and qty both find column 0.
    for (const QString& name : m_names)
        m_exact.insert(name, m_index.value(name.toLower()));
}

// A query already stepped is rewound so every row is read. An inactive or non-select query gives a
// table with columns and no rows.
std::shared_ptr<TKwReportTable> TKwReportTable::fromQuery(QSqlQuery& query)
{
    const QSqlRecord record = query.record();
    QStringList names;
    QVector<ColumnKind> kinds;
    for (int i = 0; i < record.count(); ++i) {
        names << record.fieldName(i);
        kinds << kindOfType(record.field(i).type());
    }
    auto table = std::make_shared<TKwReportTable>(names, kinds);
    if (query.isActive() && query.isSelect()) {
        if (query.at() != QSql::BeforeFirstRow)
            query.seek(QSql::BeforeFirstRow);
        while (query.next()) {
            Row row;
            row.reserve(names.size());
            for (int i = 0; i < names.size(); ++i)
                row << query.value(i);
            table->takeRow(std::move(row));
        }
    }
    return table;
}

// An inactive dataset gives the columns only. Otherwise reserveRows sizes m_rows once, and rows
// are read by position through valueAt.
std::shared_ptr<TKwReportTable> TKwReportTable::fromDataset(const TKwDataset& dataset)
{
    QStringList names;
    QVector<ColumnKind> kinds;
    for (int f = 0; f < dataset.fieldCount(); ++f) {
        const TKwField* field = dataset.field(f);
        names << field->fieldName();
        kinds << kindOfField(field->type());
    }
    auto table = std::make_shared<TKwReportTable>(names, kinds);
    if (!dataset.isActive())
        return table;
    table->reserveRows(dataset.recordCount());
    for (int pos = 0; pos < dataset.recordCount(); ++pos) {
        Row row;
        row.reserve(names.size());
        for (int f = 0; f < names.size(); ++f)
            row << dataset.valueAt(pos, f);
        table->takeRow(std::move(row));
    }
    return table;
}

// Cells are moved in, not copied one by one. value() reads cell row × columns + column, so the
// cells must hold rows × columns values, row after row. With 3 columns, row 2 column 1 is cell 7.
// Setting m_wholeRows marks the table as taken whole.
std::shared_ptr<TKwReportTable> TKwReportTable::fromRowSet(TKwRowSet&& rows)
{
    QStringList names;
    QVector<ColumnKind> kinds;
    for (const TKwColumnInfo& column : rows.columns) {
        names << column.name;
        kinds << kindOfField(column.type);
    }
    auto table = std::make_shared<TKwReportTable>(names, kinds);
    table->m_whole = std::move(rows.cells);
    table->m_wholeRows = rows.rows;
    return table;
}

// Kinds start as text, and a column takes the kind of any non-text EditRole value found in it,
// with the last such row deciding. Values are read in EditRole and header titles become names. The
// model is walked twice, once for kinds and once for values.
std::shared_ptr<TKwReportTable> TKwReportTable::fromModel(const QAbstractItemModel& model)
{
    QStringList names;
    QVector<ColumnKind> kinds(model.columnCount(), ckText);
    for (int c = 0; c < model.columnCount(); ++c)
        names << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    for (int r = 0; r < model.rowCount(); ++r) {
        for (int c = 0; c < model.columnCount(); ++c) {
            const ColumnKind k = kindOfType(model.index(r, c).data(Qt::EditRole).type());
            if (k != ckText)
                kinds[c] = k;
        }
    }
    auto table = std::make_shared<TKwReportTable>(names, kinds);
    for (int r = 0; r < model.rowCount(); ++r) {
        Row row;
        row.reserve(model.columnCount());
        for (int c = 0; c < model.columnCount(); ++c)
            row << model.index(r, c).data(Qt::EditRole);
        table->takeRow(std::move(row));
    }
    return table;
}

void TKwReportTable::appendRow(const QVariantList& values)
{
    takeRow(values.toVector());
}

// Only the parts and maps are stored; each value() call resolves the row again.
std::shared_ptr<TKwReportTable>
TKwReportTable::picked(const QStringList& names, const QVector<ColumnKind>& kinds,
                       const QVector<std::shared_ptr<const TKwReportTable>>& parts,
                       const QVector<QPair<int, int>>& columns, QVector<int> picks)
{
    auto table = std::make_shared<TKwReportTable>(names, kinds);
    table->m_parts = parts;
    table->m_columns = columns;
    table->m_picks = std::move(picks);
    return table;
}

// A short row is padded with invalid values up to the column count. A longer row is kept, but
// value() never reads past the named columns.
void TKwReportTable::takeRow(Row values)
{
    Q_ASSERT(m_parts.isEmpty() && m_wholeRows < 0);
    if (values.size() < m_names.size())
        values.resize(m_names.size());
    m_rows.append(std::move(values));
}

// The spelling-exact hash is tried first, so the usual lookup needs no lower-casing. An unknown
// name gives -1.
int TKwReportTable::indexOf(const QString& name) const
{
    const auto exact = m_exact.constFind(name);
    if (exact != m_exact.constEnd())
        return exact.value();
    const auto found = m_index.constFind(name.toLower());
    return found == m_index.constEnd() ? -1 : found.value();
}

// An out-of-range row or column gives an invalid value. In a picked table with 2 parts whose
// column c comes from (1, 3), row 4 reads picks[4*2+1] = picks[9]. A -1 there gives null;
// otherwise part 1 is read at that row, column 3.
QVariant TKwReportTable::value(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_names.size())
        return {};
    if (m_wholeRows >= 0)
        return m_whole[size_t(row) * size_t(m_names.size()) + size_t(column)];
    if (m_parts.isEmpty())
        return m_rows.at(row).at(column);
    const QPair<int, int>& from = m_columns.at(column);
    const int picked = m_picks.at(row * m_parts.size() + from.first);
    return picked < 0 ? QVariant() : m_parts.at(from.first)->value(picked, from.second);
}

// An unknown name becomes -1 and so reads as an invalid value.
QVariant TKwReportTable::value(int row, const QString& name) const
{
    return value(row, indexOf(name));
}
