/*
 * Checks and stores a password change for the session in TUser. Validate compares against the
 * password kept at login, and UpdateSQL builds the md5 update. Save writes it and updates the
 * session copy only once the statement has succeeded, so a later Validate compares against the new
 * password.
 */
#include "access/GantiPassword.h"

#include "access/TUser.h"
#include "db/KwDBModule.h"
#include "util/KwFunctions.h"

TGantiPassword::Check TGantiPassword::Validate(const QString& passwordLama, const QString& passwordBaru,
                                               const QString& ulangiPassword)
{
    if (passwordLama != TUser.Password)
        return PasswordLamaSalah;
    if (passwordBaru != ulangiPassword)
        return PasswordBaruTidakSama;
    return Ok;
}

QString TGantiPassword::Message(Check check)
{
    switch (check) {
    case PasswordLamaSalah:
        return "Password lama salah";
    case PasswordBaruTidakSama:
        return "Password baru tidak sama";
    case Ok:
        break;
    }
    return QString();
}

QString TGantiPassword::UpdateSQL(int idUser, const QString& passwordBaru)
{
    return " update `user` set pwd=md5(" + QuotedSQL(passwordBaru) + ") " +
           " where iduser = " + QString::number(idUser);
}

void TGantiPassword::Save(const QString& passwordBaru)
{
    // IdUser 0 means nobody is logged in, so this refuses before any statement runs.
    if (TUser.IdUser == 0)
        RaiseError("Belum ada pengguna yang login");
    if (!ExecSQL(UpdateSQL(TUser.IdUser, passwordBaru)))
        RaiseError("Tidak terhubung ke database");
    TUser.Password = passwordBaru;
}
