#pragma once

#include "app/AdminCommand.h"

// tokora-admin backup DIR: writes server_port_database_yyyymmdd_HHnn.sql.kwb into DIR and
// prints its path; progress lines go to stderr.
int AdminBackup(const AdminOptions& options, QTextStream& out);

// tokora-admin restore FILE: replaces the database with the dump in FILE (".kwb" or ".sql")
// through a staging database (see Restore); a refused or failed restore leaves the database as
// it was. Progress lines go to stderr.
int AdminRestore(const AdminOptions& options, QTextStream& out);
