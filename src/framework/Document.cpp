/*
 * Implements the base document: New and Load prepare the session's working tables and the header
 * values, and Load copies each stored line table into its working table. Save hands the document
 * to DocumentStore::Save. The prepare step builds one SELECT from the columns each level adds and
 * checks the row it returns; the base counts the kept working rows of each line table that has an
 * empty message. The other hooks are empty defaults that a document kind overrides.
 * TDocumentSave::RunChecks sends the item lock, a document's reads and the number draw in one
 * batch.
 */
#include "framework/Document.h"

#include "db/KwDBModule.h"
#include "framework/DocumentStore.h"
#include "util/KwFunctions.h"

QList<QList<QVariantMap>> TDocumentSave::RunChecks(const QStringList& reads)
{
    // Prefetched results for the same reads are returned without going to the server.
    if (prefetched && reads == prefetchedReads) {
        checksRun = true;
        return prefetchedResults;
    }
    QStringList statements;
    // The lock goes first and the draw last. RunBatch gives one result list per statement, so with
    // a lock, two reads and one draw there are four lists. The first and last are taken off, and
    // two are returned.
    if (!itemLockSQL.isEmpty())
        statements << itemLockSQL;
    statements << reads << drawSQL;
    QList<QList<QVariantMap>> results = RunBatch(statements);
    if (!itemLockSQL.isEmpty() && !results.isEmpty())
        results.removeFirst();
    if (!drawSQL.isEmpty() && !results.isEmpty())
        drawn = results.takeLast().value(0);
    // Clearing these makes any later call run the reads only.
    itemLockSQL.clear();
    drawSQL.clear();
    checksRun = true;
    return results;
}

// m_def is kept as a reference, so the definition must outlive the document.
TDocument::TDocument(const TDocumentDef& def) : m_def(def) {}

TDocument::~TDocument() = default;

void TDocument::CreateWorkingTables()
{
    for (const TLineTableDef& lines : m_def.lines)
        ExecSQL(lines.createWorkingSQL());
}

void TDocument::EmptyWorkingTables()
{
    for (const TLineTableDef& lines : m_def.lines)
        ExecSQL("TRUNCATE " + lines.workingTable);
}

void TDocument::New()
{
    CreateWorkingTables();
    // The working tables are created with "if not exists", so rows from an earlier document of the
    // session stay unless they are truncated here.
    EmptyWorkingTables();
    m_number.clear();
    m_values.clear();
}

void TDocument::Load(const QString& number)
{
    const QVariantMap row =
        GetRow("SELECT * FROM " + m_def.kind + " WHERE `" + m_def.keyField + "`=" + QuotedSQL(number));
    // The row is read first, so a missing document throws before the working tables or values are
    // touched.
    if (row.isEmpty())
        throw EKwError("Data tidak ditemukan");
    CreateWorkingTables();
    EmptyWorkingTables();
    m_values = row;
    m_number = row.value(m_def.keyField).toString();
    LoadLines(m_number);
}

void TDocument::LoadLines(const QString& number)
{
    for (const TLineTableDef& lines : m_def.lines) {
        QStringList columns, values;
        for (const TWorkColumn& c : lines.columns) {
            const QString type = c.type.toUpper();
            // Stored columns are copied by name. A working-only column typed NOT NULL without
            // DEFAULT or AUTO_INCREMENT gets '' so the insert cannot fail. For example,
            // "varchar(50) NOT NULL" gets '', while "decimal(19,4) NOT NULL DEFAULT '0'" is left
            // to its default.
            if (c.stored) {
                columns << "`" + c.name + "`";
                values << "`" + c.name + "`";
            } else if (type.contains("NOT NULL") && !type.contains("DEFAULT") &&
                       !type.contains("AUTO_INCREMENT")) {
                columns << "`" + c.name + "`";
                values << "''"; // the window fills it in
            }
        }
        ExecSQL("INSERT INTO " + lines.workingTable + " (" + columns.join(", ") + ") SELECT " +
                values.join(", ") + " FROM " + lines.table + " WHERE `" + lines.link + "`=" +
                QuotedSQL(number) + (lines.orderBy.isEmpty() ? QString() : " ORDER BY " + lines.orderBy));
    }
}

QString TDocument::Save()
{
    return DocumentStore::Save(*this);
}

void TDocument::PrepareSave()
{
    // The store has already read the statement, so nothing is read or checked here.
    if (m_prepareReadByStore)
        return;
    const QString sql = PrepareSQL();
    // With no statement, CheckPrepared still runs, with an empty row.
    CheckPrepared(sql.isEmpty() ? QVariantMap() : GetRow(sql));
}

QString TDocument::PrepareSQL() const
{
    QStringList columns;
    AddPrepareColumns(columns);
    if (columns.isEmpty())
        return QString();
    const QString from = PrepareFrom();
    // Without a FROM, each column is a subquery of its own, for example "SELECT (SELECT COUNT(*)
    // FROM terimadetailtemp WHERE kodebarang<>'') AS kw_kept_0".
    return "SELECT " + columns.join(", ") + (from.isEmpty() ? QString() : " FROM " + from);
}

QString TDocument::PrepareFrom() const
{
    return QString();
}

namespace {
// The alias is the line table's index in the definition, so AddPrepareColumns and CheckPrepared
// name the same column.
QString KeptColumn(int lineTable)
{
    return "kw_kept_" + QString::number(lineTable);
}
} // namespace

void TDocument::AddPrepareColumns(QStringList& columns) const
{
    for (int i = 0; i < m_def.lines.size(); ++i)
        if (!m_def.lines[i].emptyMessage.isEmpty())
            columns << "(" + m_def.lines[i].keptCountSQL() + ") AS " + KeptColumn(i);
}

void TDocument::CheckPrepared(const QVariantMap& row)
{
    // A missing or null count reads as 0 through toInt, so it refuses as well.
    for (int i = 0; i < m_def.lines.size(); ++i)
        if (!m_def.lines[i].emptyMessage.isEmpty() && row.value(KeptColumn(i)).toInt() == 0)
            throw EKwError(m_def.lines[i].emptyMessage);
}

void TDocument::LockAndCheck(TDocumentSave&) {}

void TDocument::FillHeader(TKwFieldValues& row, const TDocumentSave&) const
{
    // Only Input columns are written. SqlLiteral follows the column's kind, so a blank string in a
    // non-text column is written as null.
    for (const TDocumentColumn& c : m_def.header)
        if (c.role == TDocumentColumn::Input)
            row.raw(c.name, SqlLiteral(c.kind, m_values.value(c.name)));
}

QStringList TDocument::AfterLinesSQL(const TDocumentSave&) const
{
    return QStringList();
}

void TDocument::AfterLines(const TDocumentSave&) {}

QStringList TDocument::AfterStockSQL(const TDocumentSave&) const
{
    return QStringList();
}

void TDocument::RefusedAfterStock(const EDatabaseError&) const {}

void TDocument::Saved(const TDocumentSave&) {}

QString TDocument::StockSteps(const TDocumentSave&) const
{
    return QString();
}

// The base always saves the ordinary way, and its KnownItems is false, so the two-round-trip path
// is never taken for it.
bool TDocument::SavesInFewRoundTrips(const TDocumentSave&) const
{
    return false;
}

bool TDocument::KnownItems(QStringList&) const
{
    return false;
}

QStringList TDocument::CheckReads(const TDocumentSave&) const
{
    return QStringList();
}

bool TDocument::SavesLines(const TLineTableDef&) const
{
    return true;
}

void TDocument::CompleteFromFile(const QJsonObject&) {}
