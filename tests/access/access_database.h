#pragma once

// A fresh database on the test server with the program's tables and seed rows (users
// "admin" and "kasir" with the empty password), reached through the database module.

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

class AccessDatabase
{
public:
    explicit AccessDatabase(const QString& prefix)
    {
        InitAccessSchemaResource();
        name = TestServer::createDatabase(prefix);
        module = std::make_unique<TKwDB>();
        module->SetHost(TestServer::host());
        module->SetPort(TestServer::port());
        module->SetUser(TestServer::user());
        module->SetPassword(TestServer::password());
        module->SetDatabase(name);
        module->Connect();
        runScript(":/sql/create_database.sql");
        runScript(":/sql/kosongkan.sql");
    }
    ~AccessDatabase()
    {
        module.reset();
        TestServer::dropDatabase(name);
    }

    QString name;
    std::unique_ptr<TKwDB> module;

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
