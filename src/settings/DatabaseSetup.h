#pragma once

#include "util/KwExceptions.h"

#include <QString>
#include <QStringList>
#include <functional>

// The widget-free side of the database settings dialog: the status texts of a failed
// connection, the built-in server's fixed login, the backup folder of the settings file and
// the creation of a new database one statement at a time.
class DatabaseSetup
{
public:
    // The fixed login of the program's own server.
    static constexpr int BuiltinPort = 9393;
    static const char* const BuiltinUser;     // "root"
    static const char* const BuiltinPassword; // "pavo418"
    static const char* const DefaultDatabase; // "kw_tokorav2"

    // Whether the settings are those of the built-in server: user name empty or "root",
    // port 0 or 9393, password empty or the built-in one.
    static bool IsBuiltin(const QString& user, int port, const QString& password);

    // The status line of a failed step, by the server's error code.
    static QString ErrorLine(const EDatabaseError& e);

    // Section "backup", key "directory" of AppDir + "setting.ini"; AppDir without its
    // trailing separator when not set (also without the file).
    static QString BackupFolder();
    static void SaveBackupFolder(const QString& folder);

    // The backup file (without ".kwb") for the program's connection at the given time.
    static QString BackupFile(const QString& folder, const QString& server, int port,
                              const QString& database);

    // One statement of the creation that the server refused.
    struct Failure
    {
        QString Statement;
        QString Message;
        int Code = 0;
    };
    // Creates database on the server the program's connection is open on (usually on
    // "mysql"): tables, procedures, the applog row, seed rows, the rights of level 1 and
    // the one right of level 2. Each statement runs on its own; progress is told (done,
    // total) after each. The first refused statement fills failure (when given) and its
    // EDatabaseError is thrown. Afterwards the connection uses database.
    static void CreateDatabase(const QString& database, const std::function<void(int, int)>& progress = {},
                               Failure* failure = nullptr);

    // The information shown after a database was created: how other computers reach it, as
    // far as the server allows it. bindAddress is the server's @@bind_address (empty: every
    // network); builtin says whether the connection is the built-in server, whose password
    // every copy of the program knows.
    static QString CreatedMessage(bool builtin, const QString& bindAddress, const QString& host, int port);
    // The same for the program's open connection.
    static QString CreatedMessage();
};
