/*
 * Creates a uniquely named database on the test server and connects a new database module to it.
 * With ProgramSchema it fills the database through the program's own creation routine. Destruction
 * releases the module and then drops the database. Checksums reads a checksum for every base
 * table, so a test can compare them before and after an action and see that nothing was written.
 */
#include "TestDatabase.h"

#include "TestServer.h"
#include "db/DatabaseCreator.h"
#include "db/KwDBModule.h"
#include "util/KwFunctions.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

TestDatabase::TestDatabase(const QString& prefix, Content content)
    : name(TestServer::createDatabase(prefix)), module(std::make_unique<TKwDB>())
{
    module->SetHost(TestServer::host());
    module->SetPort(TestServer::port());
    module->SetUser(TestServer::user());
    module->SetPassword(TestServer::password());
    module->SetDatabase(name);
    module->Connect();
    // The creation routine runs after Connect, on the newly opened database.
    if (content == ProgramSchema)
        DatabaseCreator::Create(name);
}

TestDatabase::~TestDatabase()
{
    module.reset();
    TestServer::dropDatabase(name);
}

QMap<QString, qlonglong> TestDatabase::Checksums(const QString& database)
{
    QMap<QString, qlonglong> sums;
    QSqlQuery tables = RunQuery("select table_name from information_schema.tables where table_schema=" +
                                QuotedSQL(database) + " and table_type='BASE TABLE'");
    // All table names are read before any CHECKSUM TABLE statement runs.
    QStringList names;
    while (tables.next())
        names << tables.value(0).toString();
    for (const QString& table : names) {
        QSqlQuery sum = RunQuery("checksum table `" + database + "`.`" + table + "`");
        sum.next();
        // Column 1 of the CHECKSUM TABLE result holds the checksum; column 0 holds the table name.
        sums[table] = sum.value(1).toLongLong();
    }
    return sums;
}
