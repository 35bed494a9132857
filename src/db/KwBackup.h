#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// Backup and restore of a database through the MariaDB command-line tools (mysqldump and
// mysql, found through the search path). The password reaches them through the
// environment, never on their command line; "localhost" means TCP 127.0.0.1 on the given
// port, as for the program's own connection. Both wait for the tools with the event loop
// running (repaints only, no user input). A tool that cannot be started or that fails
// raises EKwError with its own message.
//
// Working files live in a private folder (owner-only) made inside TempDir() for the one
// call and removed with everything in it afterwards, also on failure.

// Told what is being done: a short Indonesian text and the percentage done (-1 when the
// step cannot say how far it is).
using BackupProgress = std::function<void(const QString& step, int percent)>;

// file + ".kwb" (compress) or file itself (no compress) receives the dump of database.
// Compressed, the dump is the container's only member "backupdatabase.sql", packed from
// mysqldump's output while the tool runs (no working copy of the dump). The target
// appears only once it is complete: a failed dump leaves no file and an existing one as it
// was. Returns true.
bool Backup(const QString& file, const QString& host, bool compress, int port, const QString& database,
            const QString& password, const QString& user, const BackupProgress& progress = {});

// Replaces database with the dump in file (a ".kwb" container or a plain ".sql" dump,
// letter case ignored; any other extension does nothing and returns false). The dump is
// expanded and read through before the database is dropped, so a damaged, empty or cut
// off file raises EKwError and leaves the database as it was. The accounts that created
// procedures, views and triggers on the source server are left out of the dump
// (DEFINER), so they belong to the restoring user and work on any server. When the
// program's connection uses that database it is reopened afterwards.
bool Restore(const QString& file, const QString& host, int port, const QString& database,
             const QString& password, const QString& user, const BackupProgress& progress = {});

// folder + "/" + server + "_" + port + "_" + database + "_" + "yyyyMMdd_HHmm" + ".sql"
QString BackupFileName(const QString& folder, const QString& server, int port, const QString& database,
                       const QDateTime& time);

// The name of the dump inside a ".kwb" backup.
inline const char* BackupMemberName()
{
    return "backupdatabase.sql";
}
