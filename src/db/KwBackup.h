#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// Backup and restore of a database through the MariaDB command-line tools (mysqldump and
// mysql, found through the search path). The password reaches them through the environment,
// never their command line; "localhost" means TCP 127.0.0.1 on the given port, as for the
// program's own connection. Both wait for the tools with the event loop running (repaints only,
// no user input); the tools end with the program, however it ends. A tool that cannot be started
// or that fails raises EKwError with a message for the shop. SIGTERM, SIGINT and SIGHUP during
// either stop it cleanly (see KwBackupInterrupt) and then take effect.

// Told what is being done: a short Indonesian text and the percentage done (-1 when the
// step cannot say how far it is).
using BackupProgress = std::function<void(const QString& step, int percent)>;

// file + ".kwb" (compress) or file itself (no compress) receives the dump of database,
// readable by its owner only. Compressed, the dump is the container's only member
// "backupdatabase.sql", deflated by every core from mysqldump's output while the tool runs (no
// working copy of the dump). The target appears only once it is complete: a failed dump leaves
// no file and an existing one as it was. Returns true.
bool Backup(const QString& file, const QString& host, bool compress, int port, const QString& database,
            const QString& password, const QString& user, const BackupProgress& progress = {});

// Replaces database with the dump in file (a ".kwb" container or a plain ".sql" dump, letter
// case ignored; any other extension does nothing and returns false). No working copy of the
// dump is made: it is read from the file while the client imports it.
//   1. The dump's start is read: one that selects or creates a database of its own (made with
//      --databases) is refused before anything is touched.
//   2. Leftovers of restores that were killed are removed (KwBackupStaging::CleanLeftovers).
//   3. The client ("mysql --sandbox") imports the dump into a staging database under a
//      temporary account whose rights end at that database, while the dump is checked on its
//      way (KwBackupDumpFilter: client commands, other databases, a file cut short).
//   4. Only when the client ends with 0 does the staged database get the program's schema
//      upgrade; it must then hold every table of the schema.
//   5. The staged tables replace the database's tables in one RENAME TABLE statement (the
//      database is created when missing), the replaced ones are dropped, and the program's
//      procedures are installed again.
// Any failure, refusal or signal before step 5 raises EKwError and leaves the database exactly
// as it was; the staging database and the account are dropped on every way out. The procedures,
// views and triggers of the dump are not carried over: the program's own procedures are. The
// program's connection is used on the given server meanwhile and put back afterwards.
bool Restore(const QString& file, const QString& host, int port, const QString& database,
             const QString& password, const QString& user, const BackupProgress& progress = {});

// Removes what killed restores left behind: staging databases and temporary accounts on the
// program's connection's server (those of restores still running elsewhere are kept), and
// working files of earlier versions in the temporary folder. Run at start; never throws.
void CleanRestoreLeftovers();

// folder + "/" + server + "_" + port + "_" + database + "_" + "yyyyMMdd_HHmm" + ".sql"
QString BackupFileName(const QString& folder, const QString& server, int port, const QString& database,
                       const QDateTime& time);

// The name of the dump inside a ".kwb" backup.
inline const char* BackupMemberName()
{
    return "backupdatabase.sql";
}
