#pragma once

// A fresh database on the test server built by the program's own creation routine, on the
// program's connection "kwdb". Dropped when the fixture ends.

#include "TestServer.h"
#include "access/TUser.h"
#include "db/DatabaseCreator.h"
#include "db/KwDBModule.h"

#include <memory>

class MasterDatabase
{
public:
    explicit MasterDatabase(const QString& prefix)
    {
        name = TestServer::createDatabase(prefix);
        module = std::make_unique<TKwDB>();
        module->SetHost(TestServer::host());
        module->SetPort(TestServer::port());
        module->SetUser(TestServer::user());
        module->SetPassword(TestServer::password());
        module->SetDatabase(name);
        module->Connect();
        DatabaseCreator::Create(name);
    }
    ~MasterDatabase()
    {
        module.reset();
        TestServer::dropDatabase(name);
    }

    // A logged-in user holding the given rights on every menu entry.
    static void LoginWith(THakSet rights)
    {
        TUser.clear();
        TUser.IdUser = 1;
        TUser.Nama = "Tester";
        for (int id = 1; id <= MenuCount; ++id)
            TUser.Akses[id] = rights;
    }
    static THakSet AllRights() { return THakSet{haStatus, haTambah, haUbah, haHapus, haCetak}; }

    QString name;
    std::unique_ptr<TKwDB> module;
};
