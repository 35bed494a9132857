#pragma once

// A fresh database on the test server with the program's tables and seed rows (users
// "admin" and "kasir" with the empty password), reached through the database module.

#include "TestDatabase.h"
#include "TestServer.h"
#include "db/KwDBModule.h"
#include "db/KwScriptRunner.h"

#include <QFile>
#include <memory>
#include <stdexcept>

inline void InitAccessSchemaResource()
{
    Q_INIT_RESOURCE(sql);
}

class AccessDatabase : public TestDatabase
{
public:
    explicit AccessDatabase(const QString& prefix) : TestDatabase(prefix)
    {
        InitAccessSchemaResource();
        runScript(":/sql/create_database.sql");
        runScript(":/sql/kosongkan.sql");
    }

private:
    static void runScript(const QString& resource)
    {
        QFile file(resource);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(("missing " + resource).toStdString());
        TKwScriptRunner runner;
        runner.Script = QString::fromUtf8(file.readAll());
        runner.Execute();
    }
};
