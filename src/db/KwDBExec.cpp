// Statement helpers of the database module: every one runs on the program's connection.
#include "db/KwDBModule.h"

#include <QSqlError>
#include <QSqlRecord>

QSqlDatabase KwConnection()
{
    // While the global module pointer is null this returns a default-constructed, invalid
    // QSqlDatabase, so callers can test isValid() instead of checking KwDB.
    return KwDB ? KwDB->Connection() : QSqlDatabase();
}

EDatabaseError DatabaseError(const QSqlError& error)
{
    bool ok = false;
    // The native code arrives as text; when it is empty or not a number, ok stays false and the
    // error carries code 0.
    const int code = error.nativeErrorCode().trimmed().toInt(&ok);
    // The server's own text is preferred, then the driver's, then Qt's combined text, so the
    // message is empty only when all three are.
    QString message = error.databaseText().trimmed();
    if (message.isEmpty())
        message = error.driverText().trimmed();
    if (message.isEmpty())
        message = error.text().trimmed();
    return EDatabaseError(ok ? code : 0, message);
}

namespace {
// Throws when the statement or any later result of its text failed.
void CheckAllResults(QSqlQuery& q)
{
    // Each pending result of a multi-statement text is stepped over. The loop stops at the end or
    // at the first result that failed, and that failure is then in lastError.
    while (q.nextResult()) {
    }
    if (q.lastError().isValid())
        throw DatabaseError(q.lastError());
}

void ExecBuilt(const QString& sql, const QString& table)
{
    // An empty statement from the builder means the field and value lists did not match; it is
    // reported with code 0 and never sent to the server.
    if (sql.isEmpty())
        throw EDatabaseError(0, "Perintah SQL untuk tabel " + table +
                                    " tidak dapat disusun: daftar kolom dan nilai tidak cocok");
    ExecSQL(sql);
}
} // namespace

QSqlQuery NewKwQuery()
{
    if (!KwDB)
        throw EDatabaseError(0, "Modul database belum dibuat");
    QSqlDatabase db = KwDB->Connection();
    // Code 2006 is the server-gone code, so the error reporter treats a connection that was never
    // opened like a lost one.
    if (!db.isOpen())
        throw EDatabaseError(2006, "Koneksi database belum dibuka");
    QSqlQuery q(db);
    // Forward-only results can be read only once, front to back; the driver need not keep rows for
    // moving backwards.
    q.setForwardOnly(true);
    return q;
}

bool ExecSQL(const QString& sql)
{
    // Without a module the statement is skipped quietly and false is returned, whereas NewKwQuery
    // below would throw.
    if (!KwDB)
        return false;
    QSqlQuery q = NewKwQuery();
    if (!q.exec(sql))
        throw DatabaseError(q.lastError());
    CheckAllResults(q);
    return true;
}

int ExecSQLCount(const QString& sql)
{
    QSqlQuery q = NewKwQuery();
    if (!q.exec(sql))
        throw DatabaseError(q.lastError());
    // The count belongs to the first result, so it is read before CheckAllResults moves past that
    // result.
    const int affected = q.numRowsAffected();
    CheckAllResults(q);
    return affected;
}

QSqlQuery RunQuery(const QString& sql, bool highPrecision)
{
    QSqlQuery q = NewKwQuery();
    // With high precision the driver hands DECIMAL values over as strings rather than doubles, so
    // amounts stay exact.
    if (highPrecision)
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(sql))
        throw DatabaseError(q.lastError());
    // The query is returned unread; the caller steps through it with next().
    return q;
}

void InsertRow(const QString& table, const QStringList& fields, bool quote, const QStringList& values)
{
    TKwSQL builder;
    builder.Table = table;
    builder.Quote = quote;
    builder.SetFields(fields);
    builder.AddRow(values);
    ExecBuilt(builder.InsertSQL(), table);
}

void UpdateRows(const QString& table, const QStringList& fields, bool quote, const QStringList& values,
                const QStringList& keyFields, const QStringList& keyValues)
{
    TKwSQL builder;
    builder.Table = table;
    builder.Quote = quote;
    builder.SetFields(fields);
    builder.AddRow(values);
    builder.SetKeyFields(keyFields);
    builder.SetKeyValues(keyValues);
    ExecBuilt(builder.UpdateSQL(), table);
}

void DeleteRows(const QString& table, const QStringList& keyFields, bool quote, const QStringList& keyValues)
{
    TKwSQL builder;
    builder.Table = table;
    builder.Quote = quote;
    builder.SetKeyFields(keyFields);
    builder.SetKeyValues(keyValues);
    ExecBuilt(builder.DeleteSQL(), table);
}

void InsertRow(const QString& table, const TKwFieldValues& row, int insertMode, const QStringList& noUpdate)
{
    TKwSQL builder;
    builder.Table = table;
    builder.SetRow(row);
    builder.InsertMode = insertMode;
    builder.SetNoUpdateFields(noUpdate);
    ExecBuilt(builder.InsertSQL(), table);
}

QString UpdateRowsSQL(const QString& table, const TKwFieldValues& row, const QString& where)
{
    // An empty row would leave nothing after SET, so it is refused before any text is built.
    if (row.isEmpty())
        throw EDatabaseError(0,
                             "Perintah SQL untuk tabel " + table + " tidak dapat disusun: tidak ada kolom");
    // An empty where updates every row of the table; for example, where "id = 5" gives "UPDATE t
    // SET <assignments> WHERE id = 5".
    return "UPDATE " + table + " SET " + row.assignments() +
           (where.isEmpty() ? QString() : " WHERE " + where);
}

int UpdateRows(const QString& table, const TKwFieldValues& row, const QString& where)
{
    return ExecSQLCount(UpdateRowsSQL(table, row, where));
}

QString InsertRowSQL(const QString& table, const TKwFieldValues& row)
{
    TKwSQL builder;
    builder.Table = table;
    builder.SetRow(row);
    const QString sql = builder.InsertSQL();
    // This is the same check as ExecBuilt's, but the statement is returned for a batch instead of
    // being run.
    if (sql.isEmpty())
        throw EDatabaseError(0, "Perintah SQL untuk tabel " + table +
                                    " tidak dapat disusun: daftar kolom dan nilai tidak cocok");
    return sql;
}

namespace {
QList<QVariantMap> ReadRows(QSqlQuery& q)
{
    QList<QVariantMap> rows;
    // The record is taken once, before stepping: column names come from it, and values come by
    // index from each row.
    const QSqlRecord record = q.record();
    while (q.next()) {
        QVariantMap row;
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), q.value(i));
        rows << row;
    }
    return rows;
}
} // namespace

QList<QVariantMap> GetRows(const QString& sql)
{
    QSqlQuery q = RunQuery(sql);
    return ReadRows(q);
}

QList<QList<QVariantMap>> RunBatch(const QStringList& statements)
{
    QList<QList<QVariantMap>> results;
    // An empty list returns no result sets without touching the connection, so it does not throw
    // even when the connection is closed.
    if (statements.isEmpty())
        return results;
    // The statements are joined into one text, e.g. {"SELECT 1", "UPDATE t SET a=1"} becomes
    // "SELECT 1;\nUPDATE t SET a=1".
    QSqlQuery q = RunQuery(statements.join(";\n"));
    do {
        // Only results that carry a result set add an entry, so the list can be shorter than the
        // statements; an UPDATE adds nothing.
        if (q.isSelect())
            results << ReadRows(q);
    } while (q.nextResult());
    // nextResult returns false both at the end and on a failure; lastError tells which of the two
    // happened.
    if (q.lastError().isValid())
        throw DatabaseError(q.lastError());
    return results;
}

QVariantMap GetRow(const QString& sql)
{
    const QList<QVariantMap> rows = GetRows(sql);
    // Every row is read, and only the first is kept.
    return rows.isEmpty() ? QVariantMap() : rows.first();
}
