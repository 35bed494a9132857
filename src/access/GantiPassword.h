#pragma once

#include <QString>

// The password change of the logged-in user. Widget-free.
class TGantiPassword
{
public:
    enum Check
    {
        Ok,
        PasswordLamaSalah,
        PasswordBaruTidakSama
    };

    // The old password must equal the session's (case matters); the new one must be typed
    // the same twice. An empty new password is allowed.
    static Check Validate(const QString& passwordLama, const QString& passwordBaru,
                          const QString& ulangiPassword);
    // "Password lama salah", "Password baru tidak sama" (empty for Ok).
    static QString Message(Check check);

    static QString UpdateSQL(int idUser, const QString& passwordBaru);
    // Stores md5(new password) for the logged-in user and keeps the new password in the
    // session. Throws EDatabaseError; raises EKwError when nobody is logged in.
    static void Save(const QString& passwordBaru);
};
