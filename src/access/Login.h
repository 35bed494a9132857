#pragma once

#include <QString>

// The login of a user against the `user` table of the program's connection. Widget-free.
class TLogin
{
public:
    // The statement that finds an active user by name (case-insensitive) and password
    // (the server's md5(), compared case-insensitively), joined with the level's rights.
    static QString LoginSQL(const QString& userName, const QString& password);

    // When an active user with that name and password exists: fills TUser (the typed
    // password and the rights of menu ids 1..30 included) and returns true. Otherwise
    // returns false and leaves TUser as it was. Throws EDatabaseError.
    static bool Login(const QString& userName, const QString& password);

    // Clears the session record.
    static void Logout();
};
