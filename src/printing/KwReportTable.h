#pragma once

#include <QHash>
#include <QPair>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <vector>

class QSqlQuery;
class QAbstractItemModel;
class TKwDataset;
struct TKwRowSet;

// The rows a report prints: a result held in memory with its column names and kinds.
// A query result, a window's dataset or a grid model is copied into one of these, so
// the report can move back and forth and sort freely without touching the source.
class TKwReportTable
{
public:
    enum ColumnKind
    {
        ckText,
        ckNumber,
        ckDate,
        ckDateTime,
        ckBlob
    };

    // One row's values, column by column (kept side by side, not one allocation per value).
    using Row = QVector<QVariant>;

    TKwReportTable() = default;
    TKwReportTable(const QStringList& names, const QVector<ColumnKind>& kinds);

    // Reads every row of an executed query (DECIMAL values stay exact when the query
    // was run with QSql::HighPrecision: they arrive as text and are kept as such).
    static std::shared_ptr<TKwReportTable> fromQuery(QSqlQuery& query);
    // Copies the rows a window's dataset shows (its filter and sort applied), without
    // moving its current row.
    static std::shared_ptr<TKwReportTable> fromDataset(const TKwDataset& dataset);
    // Takes the rows of a query read whole (as a dataset would hold them) as they are, with no
    // row by row copy. A table taken whole takes no further rows.
    static std::shared_ptr<TKwReportTable> fromRowSet(TKwRowSet&& rows);
    // A table whose values stay in other tables (nothing is copied): row r takes from each part
    // p its row picks[r * parts + p] (-1 for none: that part's columns are null there), and
    // column c is column columns[c].second of part columns[c].first. It takes no further rows.
    static std::shared_ptr<TKwReportTable> picked(const QStringList& names, const QVector<ColumnKind>& kinds,
                                                  const QVector<std::shared_ptr<const TKwReportTable>>& parts,
                                                  const QVector<QPair<int, int>>& columns,
                                                  QVector<int> picks);
    // Copies the display rows of a model (the column titles become the field names).
    static std::shared_ptr<TKwReportTable> fromModel(const QAbstractItemModel& model);

    void appendRow(const QVariantList& values);
    void takeRow(Row values); // appends a row built whole
    void reserveRows(int count) { m_rows.reserve(count); }

    int columnCount() const { return m_names.size(); }
    int rowCount() const
    {
        return !m_parts.isEmpty() ? m_picks.size() / m_parts.size()
               : m_wholeRows >= 0 ? m_wholeRows
                                  : m_rows.size();
    }
    const QStringList& names() const { return m_names; }
    ColumnKind kind(int column) const { return m_kinds.value(column, ckText); }
    // Index of a column, compared without regard to case; -1 when there is none.
    int indexOf(const QString& name) const;
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& name) const;

private:
    QStringList m_names;
    QHash<QString, int> m_exact; // name as written -> the same, found without lower-casing
    QHash<QString, int> m_index; // lower-case name -> first column of that name
    QVector<ColumnKind> m_kinds;
    QVector<Row> m_rows;
    // the values of a row set taken whole, row after row (m_wholeRows rows; -1 when not)
    std::vector<QVariant> m_whole;
    int m_wholeRows = -1;
    // a picked table's parts, where each column comes from, and each row's row of every part
    QVector<std::shared_ptr<const TKwReportTable>> m_parts;
    QVector<QPair<int, int>> m_columns;
    QVector<int> m_picks;
};

using TKwReportTablePtr = std::shared_ptr<TKwReportTable>;
