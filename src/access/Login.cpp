#include "access/Login.h"

#include "access/HakAkses.h"
#include "db/KwDBModule.h"
#include "util/KwFunctions.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

QString TLogin::LoginSQL(const QString& userName, const QString& password)
{
    return " select u.*, h.* from user u  left join user_hakakses h on h.idlevel=u.idlevel "
           " where u.aktif =1       and u.uname = " +
           QuotedSQL(userName) + "     and u.pwd=md5(" + QuotedSQL(password) + ")";
}

bool TLogin::Login(const QString& userName, const QString& password)
{
    QSqlQuery q = RunQuery(LoginSQL(userName, password));
    if (!q.next())
        return false;

    const QSqlRecord rec = q.record();
    const int colMenu = rec.indexOf("idmenu");
    const NHakAction rights[] = {haStatus, haTambah, haUbah, haHapus, haCetak};
    int colRight[5];
    for (int i = 0; i < 5; ++i)
        colRight[i] = rec.indexOf(HakColumn(rights[i]));

    // The user's own fields are the same on every row.
    TUserRecord user;
    user.UName = q.value("uname").toString();
    user.Nama = q.value("nama").toString();
    user.IdKaryawan = q.value("idkaryawan").toInt();
    user.IdLevel = q.value("idlevel").toInt(); // the first idlevel column is the user's
    user.IdUser = q.value("iduser").toInt();
    user.Password = password;
    do {
        // Rows of menu ids outside 1..30 carry no right of this program; they are skipped
        // whatever order the server returns them in.
        const int menu = colMenu < 0 ? 0 : q.value(colMenu).toInt();
        if (menu < 1 || menu > MenuCount)
            continue;
        for (int i = 0; i < 5; ++i)
            if (colRight[i] >= 0 && q.value(colRight[i]).toInt() == 1)
                user.Akses[std::size_t(menu)] << rights[i];
    } while (q.next());
    TUser = user;
    return true;
}

void TLogin::Logout()
{
    TUser.clear();
}
