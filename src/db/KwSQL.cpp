/*
 * Turns the builder's public lists into statement text. Every value goes through Value, which
 * applies the Quote rule, and every list goes through JoinList, which adds the line breaks. Fields
 * and each row of Rows are read as parallel lists, and KeyFields and KeyValues pair up into the
 * WHERE conditions of UPDATE and DELETE. InsertMode adds IGNORE to the head or picks the ON
 * DUPLICATE KEY UPDATE clause.
 */
#include "db/KwSQL.h"

#include "util/KwFunctions.h"

namespace {
const QString CRLF = QStringLiteral("\r\n");
const QString TAB = QStringLiteral("\t");
const int LineLength = 50;
} // namespace

// Resets Quote and InsertMode as well as the lists, so a reused builder starts as a new one.
void TKwSQL::Clear()
{
    Table.clear();
    Fields.clear();
    Rows.clear();
    KeyFields.clear();
    KeyValues.clear();
    NoUpdateFields.clear();
    Extra.clear();
    SelectText.clear();
    Quote = false;
    InsertMode = imInsert;
}

int TKwSQL::AddRow(const QStringList& values)
{
    Rows.append(values);
    return Rows.size() - 1;
}

void TKwSQL::SetRow(const TKwFieldValues& row)
{
    Fields = row.fields();
    Rows = {row.values()};
    Quote = false;
}

// An index out of range is ignored.
void TKwSQL::DeleteRow(int index)
{
    if (index >= 0 && index < Rows.size())
        Rows.removeAt(index);
}

QString TKwSQL::Value(const QString& value) const
{
    // "NULL" or "Null" stays bare with Quote on; every other value, numbers included, is quoted.
    if (!Quote || value.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return value;
    return QuotedSQL(value);
}

// Only item lengths are counted, not separators, and the count restarts after a break. With three
// 30-character items, the count is 30 after the first and 60 after the second, so the break comes
// before the third.
QString TKwSQL::JoinList(const QStringList& items, const QString& separator)
{
    QString out;
    int lineLength = 0;
    for (int i = 0; i < items.size(); ++i) {
        if (i > 0) {
            out += separator;
            if (lineLength > LineLength) {
                out += CRLF + TAB;
                lineLength = 0;
            }
        }
        out += items[i];
        lineLength += items[i].size();
    }
    return out;
}

QString TKwSQL::InsertHead() const
{
    // IGNORE is written only for imIgnore; modes 2 and 3 add their clause after the values
    // instead.
    return QStringLiteral("INSERT ") + (InsertMode == imIgnore ? QStringLiteral("IGNORE ") : QString()) +
           "INTO " + Table + " " + CRLF + TAB + "(" + JoinList(Fields, ", ") + ")" + CRLF;
}

// The ON DUPLICATE KEY UPDATE clause of modes 2 and 3 (empty otherwise). With qualifier
// (the table name) every column is written as table.column.
QString TKwSQL::UpdateClause(const QString& qualifier) const
{
    if (InsertMode != imReplace && InsertMode != imAdd)
        return {};
    QStringList assignments;
    for (const QString& field : Fields) {
        if (NoUpdateFields.contains(field))
            continue;
        const QString f = qualifier.isEmpty() ? field : qualifier + "." + field;
        // imReplace overwrites with the new value; imAdd adds the new value to the stored one,
        // col=col+VALUES(col).
        assignments << (InsertMode == imReplace ? f + "=VALUES(" + f + ")"
                                                : f + "=" + f + "+VALUES(" + f + ")");
    }
    // The self-assignment keeps the clause valid SQL; Fields is not empty, because both callers
    // return early when it is.
    if (assignments.isEmpty()) {
        // Every column is excluded: a duplicate leaves the row as it is.
        const QString f = qualifier.isEmpty() ? Fields.first() : qualifier + "." + Fields.first();
        assignments << f + "=" + f;
    }
    return CRLF + "ON DUPLICATE KEY UPDATE " + CRLF + TAB + JoinList(assignments, ", ");
}

QString TKwSQL::InsertSQL() const
{
    if (Table.trimmed().isEmpty() || Fields.isEmpty() || Rows.isEmpty())
        return {};
    QStringList rows;
    // Rows are not checked against the length of Fields; each value passes through the Quote rule.
    for (const QStringList& row : Rows) {
        QStringList values;
        for (const QString& v : row)
            values << Value(v);
        rows << "(" + JoinList(values, ", ") + ")";
    }
    return InsertHead() + " VALUES " + CRLF + TAB + JoinList(rows, ", ") + CRLF + TAB +
           UpdateClause(QString());
}

QString TKwSQL::InsertSelectSQL() const
{
    if (Table.trimmed().isEmpty() || Fields.isEmpty())
        return {};
    // SelectText is written as given, and the update clause qualifies its columns with Table.
    return InsertHead() + SelectText + CRLF + UpdateClause(Table);
}

QString TKwSQL::KeyConditions() const
{
    QStringList conditions;
    for (int i = 0; i < KeyFields.size(); ++i)
        conditions << KeyFields[i] + "=" + Value(KeyValues[i]);
    return JoinList(conditions, " AND ");
}

QString TKwSQL::UpdateSQL() const
{
    // Only the first row is used, and it must match Fields in length; key names and values must
    // pair up, or no statement is made.
    if (Table.trimmed().isEmpty() || Fields.isEmpty() || Rows.isEmpty() ||
        Rows.first().size() != Fields.size() || KeyFields.size() != KeyValues.size())
        return {};
    QStringList assignments;
    for (int i = 0; i < Fields.size(); ++i)
        assignments << Fields[i] + "=" + Value(Rows.first()[i]);
    QString sql = "UPDATE " + Table + " SET " + CRLF + TAB + JoinList(assignments, ", ");
    // With no key fields no WHERE is written, and Extra follows the SET list directly.
    if (!KeyFields.isEmpty())
        sql += CRLF + "WHERE " + KeyConditions();
    if (!Extra.isEmpty())
        sql += CRLF + Extra;
    return sql;
}

QString TKwSQL::DeleteSQL() const
{
    if (Table.trimmed().isEmpty() || KeyFields.size() != KeyValues.size())
        return {};
    QString sql = "DELETE FROM " + Table + " ";
    if (!KeyFields.isEmpty())
        sql += CRLF + "WHERE " + KeyConditions();
    // Extra is always appended after a tab and a space, even when it is empty.
    return sql + CRLF + TAB + " " + Extra;
}
