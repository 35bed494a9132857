#pragma once

#include <QDateTime>
#include <QString>

// Backup and restore of a database through the MariaDB command-line tools (mysqldump and
// mysql, found through the search path). The password reaches them through the
// environment, never on their command line; "localhost" means TCP 127.0.0.1 as for the
// program's own connection. A tool that cannot be started or that fails raises EKwError
// with its own message.

// file + ".kwb" (compress) or file itself (no compress) receives the dump of database.
// Compressed, the dump is first written to TempDir() + "/backupdatabase.sql", packed as the
// container's only member and then deleted (also when a step failed).
bool Backup(const QString& file, const QString& host, bool compress, int port, const QString& database,
            const QString& password, const QString& user);

// Replaces database with the dump in file (a ".kwb" container or a plain ".sql" dump; any
// other extension does nothing and returns false). The dump is read before the database is
// dropped, so a damaged or empty file leaves the database as it was. A ".kwb" is expanded
// into TempDir() and its dump deleted afterwards (also on failure); a ".sql" is copied there
// and the copy stays. When the program's connection uses that database it is reopened.
bool Restore(const QString& file, const QString& host, int port, const QString& database,
             const QString& password, const QString& user);

// folder + "/" + server + "_" + port + "_" + database + "_" + "yyyyMMdd_HHmm" + ".sql"
QString BackupFileName(const QString& folder, const QString& server, int port, const QString& database,
                       const QDateTime& time);
