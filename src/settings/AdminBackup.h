#pragma once

#include "app/AdminCommand.h"

// tokora-admin backup DIR: writes server_port_database_yyyymmdd_HHnn.sql.kwb into DIR and
// prints its path; progress lines go to stderr.
int AdminBackup(const AdminOptions& options, QTextStream& out);

// tokora-admin restore FILE: replaces the database with the dump in FILE (".kwb" or ".sql");
// the file is read through before the database is dropped. Progress lines go to stderr.
int AdminRestore(const AdminOptions& options, QTextStream& out);
