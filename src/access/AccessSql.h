#pragma once

#include <QSqlQuery>
#include <QString>

// Statements of the login and the password change on the program's connection "kwdb".
// Both throw EDatabaseError when the server refuses.
QSqlQuery AccessQuery(const QString& sql);
// Returns the number of rows the statement changed.
int AccessExec(const QString& sql);
