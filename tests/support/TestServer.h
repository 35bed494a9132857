#pragma once

#include <QString>

// The throwaway MariaDB server that scripts/test.sh starts for a test run; its address
// comes from TOKORA_TEST_HOST / _PORT / _USER / _PASSWORD. Tests that need it call
// TestServer::requireOrSkip() (a QSKIP when no server was started, e.g. when a test is
// run by hand without scripts/test.sh).
struct TestServer
{
    static bool available();
    static QString host();
    static int port();
    static QString user();
    static QString password();

    // Creates an empty database with a unique name starting with prefix and returns it.
    // Uses a private admin connection, so the program's own connection is untouched.
    static QString createDatabase(const QString& prefix);
    static void dropDatabase(const QString& name);
    // Runs one statement on the private admin connection (e.g. to prepare a fixture).
    static void adminExec(const QString& sql);
};

#define TOKORA_REQUIRE_SERVER()                                                                              \
    do {                                                                                                     \
        if (!TestServer::available())                                                                        \
            QSKIP("no test database server (run scripts/test.sh)");                                          \
    } while (0)
