#pragma once

// A fresh database on the test server built by the program's own creation routine, on the
// program's connection "kwdb". Dropped when the fixture ends.

#include "TestDatabase.h"
#include "TestServer.h"
#include "access/TUser.h"
#include "db/KwDBModule.h"

class MasterDatabase : public TestDatabase
{
public:
    explicit MasterDatabase(const QString& prefix) : TestDatabase(prefix, ProgramSchema) {}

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
};
