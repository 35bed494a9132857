#pragma once

#include <QString>

// The throwaway MariaDB server that scripts/test.sh starts for a test run; its address
// comes from TOKORA_TEST_HOST / _PORT / _USER / _PASSWORD. Tests that need it start with
// TOKORA_REQUIRE_SERVER(): without TOKORA_TEST_PORT (a test run by hand, without
// scripts/test.sh) the test is skipped; with it, a server that cannot be reached fails the test.
struct TestServer
{
    // A server was named for this run (TOKORA_TEST_PORT is set).
    static bool available();
    // Empty when the named server answers; otherwise why it does not (checked once per run).
    static QString unreachableReason();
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
        const QString unreachable_ = TestServer::unreachableReason();                                        \
        if (!unreachable_.isEmpty())                                                                         \
            QFAIL(qPrintable("the test database server cannot be reached: " + unreachable_));                \
    } while (0)
