#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include "util/KwExceptions.h"

// The command line of tokora-admin:
//   tokora-admin [--host H] [--port P] [--user U] [--database D] [--force] COMMAND [ARG...]
// (the connection options may also follow the command)
// The password comes only from the environment variable TOKORA_DB_PASSWORD. Options not
// given come from "setting.ini" beside the program, then from the connection defaults.

// The connection and arguments a command runs with.
struct AdminOptions
{
    QString Host;
    int Port = 0;
    QString User;
    QString Password;
    QString Database;
    bool Force = false;
    QString Login;         // --login NAME: the program user a document command runs as
    QStringList Arguments; // what follows the command name
};

// A wrong command line found by a command itself (exit status 2, the message and the usage
// on stderr).
class EAdminUsage : public EKwError
{
public:
    using EKwError::EKwError;
};

// A command writes its results to out and returns the exit status (0 on success). Errors
// are thrown (EKwError, EDatabaseError): RunAdmin prints them in Indonesian on stderr.
using AdminCommandFunction = int (*)(const AdminOptions& options, QTextStream& out);

struct AdminCommand
{
    const char* Name;
    const char* Usage; // one line for the help text
    AdminCommandFunction Run;
    bool NeedsGui = false; // renders documents: runs under a (display-less) GUI application
};

// Exit statuses.
enum AdminExit
{
    aeOk = 0,
    aeFailed = 1, // the command failed (message on stderr)
    aeUsage = 2   // wrong command line
};

// Parses the command line (without the program name), fills the options from the settings
// file and the environment, runs the named command and reports errors on err.
int RunAdmin(const QStringList& arguments, const QList<AdminCommand>& commands, QTextStream& out,
             QTextStream& err);

// The command named on the command line, or null.
const AdminCommand* FindAdminCommand(const QStringList& arguments, const QList<AdminCommand>& commands);

// Throws EKwError when the options name no database.
void RequireDatabaseName(const AdminOptions& options);

// Opens the program's connection with the options on the given database.
void AdminConnect(const AdminOptions& options, const QString& database);

// The built-in commands.
// create: creates the database with every table, procedure, seed row and right. Refuses
// a database that holds tables unless --force is given (creation drops every table).
int AdminCreate(const AdminOptions& options, QTextStream& out);
// upgrade: the schema upgrade the program runs at start.
int AdminUpgrade(const AdminOptions& options, QTextStream& out);
