/*
 * Builds and runs the statement that fills user_hakakses for one level over menu ids 1 to
 * RightsMenuCount. Level 1 gets a multi-row insert of all five rights as 1, with an update on
 * duplicate keys that overwrites existing rows; any other level gets insert ignore of bare (level,
 * menu) rows, which leaves present rows untouched.
 */
#include "access/EnsureRights.h"

#include "db/KwDBModule.h"

#include <QStringList>

namespace {
// The right columns of user_hakakses, in the order of the rights set.
const QStringList& RightColumns()
{
    static const QStringList columns = {"Status", "Tambah", "Ubah", "Hapus", "Cetak"};
    return columns;
}

QString FullRightsSQL()
{
    QString sql = " insert into user_hakakses (idlevel, idmenu";
    for (const QString& column : RightColumns())
        sql += ", " + column;
    sql += ") values ";
    QStringList rows;
    for (int menu = 1; menu <= RightsMenuCount; ++menu)
        rows << QString("(1,%1, 1, 1, 1, 1, 1)").arg(menu);
    sql += rows.join(",");
    sql += " on duplicate key update ";
    QStringList updates;
    for (const QString& column : RightColumns())
        updates << column + "=values(" + column + ")";
    return sql + updates.join(",");
}

QString MissingRowsSQL(int level)
{
    QStringList rows;
    for (int menu = 1; menu <= RightsMenuCount; ++menu)
        rows << QString("(%1,%2)").arg(level).arg(menu);
    return "insert ignore into user_hakakses (idlevel, idmenu) values " + rows.join(",");
}
} // namespace

QString EnsureRightsSQL(int level)
{
    return level == 1 ? FullRightsSQL() : MissingRowsSQL(level);
}

void EnsureRights(int level)
{
    ExecSQL(EnsureRightsSQL(level));
}
