#pragma once

#include "util/KwExceptions.h"

#include <QString>

// A statement of a script failed: the server's code and message, and the statement.
class EScriptError : public EDatabaseError
{
public:
    EScriptError(int code, const QString& message, QString statement)
        : EDatabaseError(code, message), m_statement(std::move(statement))
    {
    }
    const QString& Statement() const { return m_statement; }

private:
    QString m_statement;
};

// The SQL scripts the program carries as resources under ":/sql/".
namespace SqlScripts {

// The text of ":/sql/" + name; an empty text when the program carries no such script.
QString Text(const QString& name);

// Every table of the program, each dropped and created again (statement delimiter ";").
QString Schema();
// Empties the tables (the exchange tables excepted) and writes the seed rows (";").
QString Seed();
// Every stored procedure, each dropped and created again (statement delimiter "$$");
// empty while the program carries no procedure script.
QString Procedures();
// The two demo-data scripts (";"); they hold only the foreign-key switches.
QString DemoMaster();
QString DemoProcess();

// Runs a script on the program's connection, split at delimiter, one statement at a time.
// The first failing statement throws EScriptError, which names it. Returns the
// number of statements run.
int Run(const QString& script, const QString& delimiter = QStringLiteral(";"));

} // namespace SqlScripts
