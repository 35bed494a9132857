/*
 * Reads what each column of the kwdb connection's tables accepts from information_schema.columns
 * and keeps it per database and table. Of builds the key, queries the table once on a miss, turns
 * each row into a TColumnLimit with limitOf under the lower-case column name, then looks up the
 * column. Forget empties the store, so later calls query again.
 */
#include "db/ColumnLimits.h"

#include "db/KwDBModule.h"
#include "util/KwFunctions.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

using TTableLimits = QHash<QString, TColumnLimit>; // by lower-case column name

// Function-local static shared by Of and Forget, keyed by "database.table".
QHash<QString, TTableLimits>& cache()
{
    static QHash<QString, TTableLimits> tables;
    return tables;
}

TColumnLimit limitOf(const QString& dataType, const QVariant& chars, const QVariant& precision,
                     const QVariant& scale, const QString& columnType)
{
    TColumnLimit l;
    const QString t = dataType.toLower();
    l.isUnsigned = columnType.contains("unsigned", Qt::CaseInsensitive);
    // Example: a TEXT column of 65535 bytes allows 16383 characters, capped at 1 << 24.
    if (t == "char" || t == "varchar" || t.endsWith("text")) {
        l.kind = TColumnLimit::Text;
        // TEXT columns are limited in bytes: every character may take four of them.
        l.maxChars =
            t.endsWith("text") ? int(qMin<qlonglong>(chars.toLongLong() / 4, 1 << 24)) : chars.toInt();
    } else if (t == "tinyint" || t == "smallint" || t == "mediumint" || t == "int" || t == "bigint") {
        l.kind = TColumnLimit::Integer;
        // Integer digits come from numeric_precision, not from the type name.
        l.intDigits = precision.toInt();
    } else if (t == "decimal") {
        l.kind = TColumnLimit::Decimal;
        l.decimals = scale.toInt();
        // Example: decimal(10,2) gives 2 decimals and 8 digits before the point.
        l.intDigits = precision.toInt() - l.decimals;
    } else {
        l.kind = TColumnLimit::Other;
    }
    return l;
}

} // namespace

TColumnLimit ColumnLimits::Of(const QString& table, const QString& column)
{
    QSqlDatabase db = QSqlDatabase::database(TKwDB::ConnectionName, false);
    if (table.isEmpty() || !db.isValid() || !db.isOpen())
        return {};
    // The database name keeps two databases with a same-named table apart.
    const QString key = db.databaseName() + '.' + table.toLower();
    auto found = cache().constFind(key);
    if (found == cache().constEnd()) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        const QString sql = "select column_name, data_type, character_maximum_length, numeric_precision, "
                            "numeric_scale, column_type from information_schema.columns "
                            "where table_schema = database() and table_name = " +
                            QuotedSQL(table);
        if (!q.exec(sql))
            return {}; // not kept: the next window asks again
        TTableLimits limits;
        while (q.next())
            limits.insert(
                q.value(0).toString().toLower(),
                limitOf(q.value(1).toString(), q.value(2), q.value(3), q.value(4), q.value(5).toString()));
        found = cache().insert(key, limits);
    }
    // A column the table lacks yields a default limit, whose kind is Unknown.
    return found->value(column.toLower());
}

void ColumnLimits::Forget()
{
    cache().clear();
}
