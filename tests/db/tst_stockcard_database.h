#pragma once

// A fresh database on the test server with the program's tables and stored procedures,
// reached through the program's own connection "kwdb".

#include "TestServer.h"
#include "db/ProcedureScript.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

inline void InitSchemaResource()
{
    Q_INIT_RESOURCE(sql);
}

namespace testdb {

inline QSqlDatabase Connection()
{
    return QSqlDatabase::database("kwdb");
}

// Runs one statement (and drains its results); throws with the server's message.
inline void Exec(const QString& sql)
{
    QSqlQuery q(Connection());
    if (!q.exec(sql))
        throw std::runtime_error((sql.left(200) + ": " + q.lastError().text()).toStdString());
    while (q.nextResult()) {
    }
}

// The server's code of a failing statement, 0 when it succeeds.
inline int ErrorCode(const QString& sql)
{
    QSqlQuery q(Connection());
    if (q.exec(sql)) {
        while (q.nextResult()) {
        }
        return q.lastError().isValid() ? q.lastError().nativeErrorCode().toInt() : 0;
    }
    return q.lastError().nativeErrorCode().toInt();
}

// Every row of a query as the columns joined by '|', NULL written as "NULL".
inline QStringList Rows(const QString& sql)
{
    QSqlQuery q(Connection());
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(sql))
        throw std::runtime_error((sql + ": " + q.lastError().text()).toStdString());
    QStringList rows;
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < q.record().count(); ++i)
            cols << (q.value(i).isNull() ? QString("NULL") : q.value(i).toString());
        rows << cols.join('|');
    }
    return rows;
}

inline QString Value(const QString& sql)
{
    const QStringList rows = Rows(sql);
    return rows.isEmpty() ? QString() : rows.first();
}

// Creates the database, connects "kwdb" to it and installs the schema, the procedures and
// the seed rows.
inline QString Install(const QString& prefix)
{
    const QString name = TestServer::createDatabase(prefix);
    QSqlDatabase db = QSqlDatabase::contains("kwdb") ? QSqlDatabase::database("kwdb", false)
                                                     : QSqlDatabase::addDatabase("QMYSQL", "kwdb");
    db.setHostName(TestServer::host());
    db.setPort(TestServer::port());
    db.setUserName(TestServer::user());
    db.setPassword(TestServer::password());
    db.setDatabaseName(name);
    if (!db.open())
        throw std::runtime_error(db.lastError().text().toStdString());
    Exec("SET NAMES utf8mb4");

    InitSchemaResource();
    QFile schema(":/sql/create_database.sql");
    if (!schema.open(QIODevice::ReadOnly))
        throw std::runtime_error("no schema script");
    static const QRegularExpression endOfStatement(";\\s*(\\n|$)");
    for (const QString& statement : QString::fromUtf8(schema.readAll()).split(endOfStatement))
        if (!statement.trimmed().isEmpty())
            Exec(statement);
    for (const QString& statement : ProcedureScript::Statements())
        Exec(statement);
    QFile seed(":/sql/kosongkan.sql");
    if (!seed.open(QIODevice::ReadOnly))
        throw std::runtime_error("no seed script");
    for (const QString& statement : QString::fromUtf8(seed.readAll()).split(endOfStatement))
        if (!statement.trimmed().isEmpty())
            Exec(statement);
    return name;
}

inline void Remove(const QString& name)
{
    QSqlDatabase::database("kwdb", false).close();
    TestServer::dropDatabase(name);
}

} // namespace testdb
