/*
 * Holds the rules and SQL text behind user, level and rights maintenance as static functions with
 * no state of their own. The windows hand the list and write statements to their datasets and show
 * the text a *Refusal check returns, where empty means allowed. The rights functions build
 * user_hakakses statements from the fixed RightColumns list, and any column name a caller passes
 * is checked against that list before it goes into SQL. Only AdministratorCount reads the
 * database.
 */
#include "access/UserAdmin.h"

#include "access/HakAkses.h"
#include "access/TUser.h"
#include "db/KwDBModule.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"

#include <QSqlQuery>
#include <QVariant>

QString TUserAdmin::UserListSQL()
{
    // The left join keeps users who have no employee; for them namakaryawan is null.
    return "select u.*, k.nama namakaryawan\nfrom user u\nleft join karyawan k on k.idkaryawan=u.idkaryawan";
}

QString TUserAdmin::UserInsertSQL()
{
    return "insert into `user` (uname, nama, idkaryawan, pwd, idlevel, aktif)"
           " values (:uname, :nama, :idkaryawan, :pwd, :idlevel, :aktif)";
}

QString TUserAdmin::UserModifySQL()
{
    return "update `user` set uname=:uname, nama=:nama, idkaryawan=:idkaryawan, pwd=:pwd, idlevel=:idlevel,"
           " aktif=:aktif where iduser=:OLD_iduser";
}

QString TUserAdmin::UserDeleteSQL()
{
    return "delete from `user` where iduser=:OLD_iduser";
}

QString TUserAdmin::LevelListSQL()
{
    return "select * from user_level";
}

QString TUserAdmin::EditUserRefusal(int idUser)
{
    // Example: when logged in as user 5, editing row 5 is refused, but when logged in as user 1,
    // editing his own row is allowed.
    if (idUser == TUser.IdUser && idUser != AdminUser)
        return "User sedang aktif jadi tidak bisa diedit";
    return QString();
}

QString TUserAdmin::DeleteUserRefusal(int idUser, int idLevel)
{
    if (idUser == TUser.IdUser)
        return "User sedang aktif jadi tidak bisa dihapus";
    if (idUser == AdminUser)
        return "User Administrator tidak bisa dihapus";
    if (idUser == KasirUser)
        return "User Kasir tidak bisa dihapus";
    // The server is counted only for a level 1 row, because the && stops early. With one
    // administrator left the count is 1, so the delete is refused.
    if (idLevel == AdminLevel && AdministratorCount() <= 1)
        return "Administrator tidak dapat dihapus";
    return QString();
}

int TUserAdmin::AdministratorCount()
{
    QSqlQuery q = RunQuery("SELECT COUNT(u.idlevel) jumlah FROM `user` u WHERE u.idlevel = 1");
    // A query that returns no row gives 0.
    return q.next() ? q.value(0).toInt() : 0;
}

QString TUserAdmin::PasswordHash(const QString& password)
{
    return MD5Hex(password);
}

QString TUserAdmin::EditLevelRefusal(int idLevel)
{
    if (idLevel == AdminLevel)
        return "User Level Administrator tidak bisa diedit";
    if (idLevel == KasirLevel)
        return "User Level Kasir tidak bisa diedit";
    return QString();
}

QString TUserAdmin::DeleteLevelRefusal(int idLevel)
{
    if (idLevel < KasirLevel)
        return "Administrator tidak dapat dihapus";
    if (idLevel == KasirLevel)
        return "User Level Kasir tidak bisa dihapus";
    return QString();
}

const QStringList& TUserAdmin::RightColumns()
{
    static const QStringList columns = {"Status", "Tambah", "Ubah", "Hapus", "Cetak"};
    return columns;
}

QString TUserAdmin::RightsSQL(int idLevel)
{
    QString sql = " select (case idmenu ";
    // Each menu number from 1 to MenuCount becomes a when branch that yields its quoted name.
    for (int n = 1; n <= MenuCount; ++n)
        sql += " when " + QString::number(n) + " then " + QuotedSQL(MenuName(n));
    sql += " end)menuname ";
    for (const QString& column : RightColumns())
        sql += ", " + column;
    sql += ", idlevel, idmenu ";
    sql += " from user_hakakses ";
    sql += " where idmenu between " + QString("1") + " and " + QString::number(MenuCount);
    sql += " and idlevel=" + QString::number(idLevel);
    // Example: idLevel 4 makes the statement end with "and idlevel=4 order by idmenu".
    return sql + " order by idmenu";
}

void TUserAdmin::CheckColumn(const QString& column)
{
    // The check ignores case, so "tambah" passes and is then written into the SQL as the caller
    // typed it.
    if (!RightColumns().contains(column, Qt::CaseInsensitive))
        throw EKwError("Kolom hak akses tidak dikenal: " + column);
}

QString TUserAdmin::SetRightSQL(int idLevel, int idMenu, const QString& column, bool on)
{
    CheckColumn(column);
    // The two-value arg fills %1 and %2, and each later arg takes the lowest marker left. So (3,
    // 7, "Tambah", true) gives "set Tambah=1 where idlevel=3 and idmenu=7".
    return QString(" update user_hakakses set %1=%2 where idlevel=%3 and idmenu=%4")
        .arg(column, on ? "1" : "0")
        .arg(idLevel)
        .arg(idMenu);
}

QString TUserAdmin::FlipRowSQL(int idLevel, int idMenu)
{
    QStringList sets;
    for (const QString& column : RightColumns())
        sets << column + "=1-ifnull(" + column + ",0)";
    return QString(" update user_hakakses set %1 where idlevel=%2 and idmenu=%3")
        .arg(sets.join(", "))
        .arg(idLevel)
        .arg(idMenu);
}

QString TUserAdmin::SetColumnSQL(int idLevel, const QString& column, bool on)
{
    CheckColumn(column);
    // There is no idmenu filter, so every user_hakakses row of the level changes, including menus
    // outside the 1..MenuCount range that RightsSQL shows.
    return " update user_hakakses set " + column + "=" + (on ? "1" : "0") +
           " where idlevel=" + QString::number(idLevel);
}

bool TUserAdmin::RightsEditable(int idLevel)
{
    return idLevel != AdminLevel && idLevel != TUser.IdLevel;
}
