#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

// Creates the program's database on a server: every table, the stored procedures, the
// seed rows, the counter of every document kind and the rights of the two built-in levels. Creating over an
// existing database drops every table of the program first: all its data is lost.
class DatabaseCreator
{
public:
    // Written into applog to identify the installed schema.
    static constexpr const char* AppName = "tokorav2";
    static constexpr const char* SchemaVersion = "2.0";
    // The one right of level 2 (Kasir) written at creation: goods receipt, all rights.
    static constexpr const char* KasirRightSQL = "INSERT INTO `user_hakakses` VALUES(2,19,1,1,1,1,1)";

    // Called with a short Indonesian text before each step.
    using Progress = std::function<void(const QString& step)>;
    // Called after each statement with the statements done and their total.
    using StatementProgress = std::function<void(int done, int total)>;

    // A step of the creation: its caption and its statements, run one at a time.
    struct Step
    {
        QString Caption;
        QStringList Statements;
    };
    // Every step in order: tables, procedures, the applog row, seed rows and counters, rights.
    static QVector<Step> Steps(const QString& database);

    // Runs every creation step on the program's connection, which must be open on the
    // server (usually on the database "mysql"). Afterwards the connection uses `database`.
    // The first failing statement throws EScriptError naming it; an empty name or a database
    // of the server itself throws EKwError before anything runs.
    static void Create(const QString& database, const Progress& progress = Progress(),
                       const StatementProgress& statementProgress = StatementProgress());

    // The steps' texts.
    // CREATE DATABASE IF NOT EXISTS + USE + the schema script (delimiter ";").
    static QString CreateScript(const QString& database);
    // The applog row that stamps a freshly created schema.
    static QString AppLogSQL();
    // The seed script between the foreign-key switches (delimiter ";").
    static QString SeedScript();

    // Whether the database exists and holds at least one table (read from the catalogue
    // over the program's connection).
    static bool HasTables(const QString& database);

    // The server's own databases (mysql, information_schema, performance_schema, sys),
    // which creation refuses.
    static bool IsSystemDatabase(const QString& database);

    // The name in back quotes, back quotes inside it doubled.
    static QString QuotedName(const QString& name);
};
