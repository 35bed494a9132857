/*
 * Runs statements on the named connection "kwdb" and turns every failure into EDatabaseError: the
 * server's native code and text when there are any, otherwise Qt's text, and code 2006 when the
 * connection is missing or closed.
 */
#include "access/AccessSql.h"

#include "util/KwExceptions.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace {

[[noreturn]] void fail(const QSqlError& error)
{
    throw EDatabaseError(error.nativeErrorCode().toInt(),
                         error.databaseText().isEmpty() ? error.text() : error.databaseText());
}

QSqlDatabase connection()
{
    QSqlDatabase db = QSqlDatabase::database("kwdb", false);
    if (!db.isValid() || !db.isOpen())
        throw EDatabaseError(2006, "Tidak terhubung ke database");
    return db;
}

} // namespace

QSqlQuery AccessQuery(const QString& sql)
{
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        fail(q.lastError());
    return q;
}

int AccessExec(const QString& sql)
{
    QSqlQuery q(connection());
    if (!q.exec(sql))
        fail(q.lastError());
    return q.numRowsAffected();
}
