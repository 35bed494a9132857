#pragma once

#include <QString>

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
// The first failing statement throws EDatabaseError naming the statement. Returns the
// number of statements run.
int Run(const QString& script, const QString& delimiter = QStringLiteral(";"));

} // namespace SqlScripts
