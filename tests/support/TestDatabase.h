#pragma once

#include <QMap>
#include <QString>
#include <memory>

class TKwDB;

// A fresh database on the test server reached through the program's database module (the
// connection "kwdb"), dropped when the fixture ends. With ProgramSchema it is made by the
// program's own creation routine: tables, procedures, seed rows and rights.
class TestDatabase
{
public:
    enum Content
    {
        Empty,
        ProgramSchema
    };

    explicit TestDatabase(const QString& prefix, Content content = Empty);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // CHECKSUM TABLE of every base table of a database, by table name.
    static QMap<QString, qlonglong> Checksums(const QString& database);

    QString name;
    std::unique_ptr<TKwDB> module;
};
