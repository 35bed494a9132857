/*
 * Creates a fresh test database named from a prefix and the current time, connecting a TKwDB to
 * the server's mysql schema and building the schema with DatabaseCreator; drop() releases the
 * connection and removes the database.
 */
#pragma once

#include "TestServer.h"
#include "db/DatabaseCreator.h"
#include "db/KwDBModule.h"

#include <QDateTime>
#include <memory>

// A database of the program's own schema for the framework's window tests.
struct FrameworkFixture
{
    std::unique_ptr<TKwDB> kwdb;
    QString database;

    void create(const QString& prefix)
    {
        kwdb = std::make_unique<TKwDB>();
        // The suffix is the epoch milliseconds modulo 100000000, so prefix "ui" gives names like
        // ui_12345678; a leftover database of that name is dropped first.
        database = prefix + "_" + QString::number(QDateTime::currentMSecsSinceEpoch() % 100000000);
        TestServer::dropDatabase(database);
        kwdb->Reconnect(TestServer::host(), TestServer::user(), TestServer::port(), "mysql",
                        TestServer::password());
        DatabaseCreator::Create(database);
    }

    void drop()
    {
        kwdb.reset();
        // Dropping is skipped when create() never ran, since database is then empty.
        if (!database.isEmpty())
            TestServer::dropDatabase(database);
    }
};
