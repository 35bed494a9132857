#pragma once

// A fresh database on the test server with the program's tables and stored procedures,
// reached through the program's database module.

#include "TestServer.h"
#include "db/KwDBModule.h"
#include "db/ProcedureScript.h"

#include <QFile>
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
    return KwConnection();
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

// Creates the database, connects the program's database module to it and installs the
// schema, the procedures and the seed rows with the program's script runner.
inline QString Install(const QString& prefix)
{
    const QString name = TestServer::createDatabase(prefix);
    if (!KwDB)
        new TKwDB;
    KwDB->SetHost(TestServer::host());
    KwDB->SetPort(TestServer::port());
    KwDB->SetUser(TestServer::user());
    KwDB->SetPassword(TestServer::password());
    KwDB->SetDatabase(name);
    KwDB->Connect();

    InitSchemaResource();
    ProcedureScript::RegisterResource();
    for (const auto& [resource, delimiter] : {std::pair<QString, QString>{":/sql/create_database.sql", ";"},
                                              {":/sql/create_procedure.sql", ProcedureScript::Delimiter},
                                              {":/sql/kosongkan.sql", ";"}}) {
        QFile file(resource);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(("no script " + resource).toStdString());
        TKwScriptRunner runner;
        runner.Script = QString::fromUtf8(file.readAll());
        runner.Delimiter = delimiter;
        runner.Execute();
    }
    return name;
}

inline void Remove(const QString& name)
{
    delete KwDB;
    TestServer::dropDatabase(name);
}

} // namespace testdb
