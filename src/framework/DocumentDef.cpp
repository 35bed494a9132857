/*
 * Derives what the store needs from a document kind's definition. A working column gets its value
 * kind from its SQL type, and header columns and line tables are looked up by name, ignoring case.
 * A line table yields the statements that create its working table, copy the kept rows into the
 * line table, delete its stored lines and count the rows that would be kept. SqlLiteral writes one
 * value as the SQL text its column kind needs.
 */
#include "framework/DocumentDef.h"

#include "util/Decimal.h"
#include "util/KwFunctions.h"

#include <QDate>
#include <QDateTime>

TColumnKind TWorkColumn::kind() const
{
    // Prefixes are tested on the lowercased type, so "INT(11) NOT NULL" is Integer and
    // "decimal(19,4) DEFAULT '0.0000'" is Decimal.
    const QString t = type.trimmed().toLower();
    if (t.startsWith("int") || t.startsWith("tinyint") || t.startsWith("smallint") || t.startsWith("bigint"))
        return TColumnKind::Integer;
    if (t.startsWith("decimal"))
        return TColumnKind::Decimal;
    // datetime is tested before date, because "datetime" also starts with "date".
    if (t.startsWith("datetime"))
        return TColumnKind::DateTime;
    if (t.startsWith("date"))
        return TColumnKind::Date;
    // Any other type, varchar for instance, is written as text.
    return TColumnKind::Text;
}

const TWorkColumn* TLineTableDef::column(const QString& name) const
{
    // Returns the first match, or nullptr when none matches. The pointer points into columns.
    for (const TWorkColumn& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QStringList TLineTableDef::workingColumns() const
{
    QStringList out;
    for (const TWorkColumn& c : columns)
        out << c.name;
    return out;
}

QStringList TLineTableDef::storedColumns() const
{
    QStringList out;
    for (const TWorkColumn& c : columns)
        if (c.stored)
            out << c.name;
    return out;
}

QString TLineTableDef::createWorkingSQL() const
{
    QStringList items;
    for (const TWorkColumn& c : columns)
        items << "`" + c.name + "` " + c.type;
    // With empty workingKeys the working table gets no key.
    if (!workingKeys.isEmpty())
        items << workingKeys;
    return "CREATE temporary table if not exists " + workingTable + " (" + items.join(", ") + ")";
}

QString TLineTableDef::saveSQL(const QString& number, const QString& source) const
{
    // The link column takes the number, and each stored column takes its saveAs expression or its
    // own name, unquoted so that an expression stays SQL. For example, number T001 with kodebarang
    // and hargajual saved as round(hargajual) gives "INSERT INTO terimadetail (`nofaktur`,
    // `kodebarang`, `hargajual`) SELECT 'T001', kodebarang, round(hargajual) FROM terimadetailtemp
    // WHERE kodebarang<>''".
    QStringList names{"`" + link + "`"}, values{QuotedSQL(number)};
    for (const TWorkColumn& c : columns) {
        if (!c.stored)
            continue;
        names << "`" + c.name + "`";
        values << (c.saveAs.isEmpty() ? c.name : c.saveAs);
    }
    return "INSERT INTO " + table + " (" + names.join(", ") + ") SELECT " + values.join(", ") + " FROM " +
           (source.isEmpty() ? workingTable : source) +
           (keepRows.isEmpty() ? QString() : " WHERE " + keepRows);
}

QString TLineTableDef::deleteSQL(const QString& number) const
{
    return "DELETE FROM " + table + " WHERE `" + link + "`=" + QuotedSQL(number);
}

QString TLineTableDef::keptCountSQL() const
{
    // This uses the same keepRows as saveSQL, so the count matches the rows a save writes.
    return "SELECT COUNT(*) FROM " + workingTable + (keepRows.isEmpty() ? QString() : " WHERE " + keepRows);
}

const TDocumentColumn* TDocumentDef::column(const QString& name) const
{
    for (const TDocumentColumn& c : header)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const TLineTableDef* TDocumentDef::lineTable(const QString& table) const
{
    for (const TLineTableDef& l : lines)
        if (l.table.compare(table, Qt::CaseInsensitive) == 0)
            return &l;
    return nullptr;
}

QString SqlLiteral(TColumnKind kind, const QVariant& value)
{
    // Null, and a blank string for any kind but Text, become null. A Text column keeps a blank
    // string as a quoted literal.
    if (value.isNull() || (value.type() == QVariant::String && value.toString().trimmed().isEmpty() &&
                           kind != TColumnKind::Text))
        return QStringLiteral("null");
    switch (kind) {
    case TColumnKind::Text:
        return QuotedSQL(value.toString());
    case TColumnKind::Integer: {
        bool ok = false;
        // Only a whole number is accepted: "12" gives 12, while "1.5" or "abc" give null.
        const qlonglong n = value.toString().trimmed().toLongLong(&ok);
        return ok ? QString::number(n) : QStringLiteral("null");
    }
    case TColumnKind::Decimal:
        return Decimal::fromVariant(value).toString();
    case TColumnKind::Date: {
        // A date-time value is written as its date, and a date column with an invalid value gets
        // null.
        const QDate d = value.type() == QVariant::DateTime ? value.toDateTime().date() : value.toDate();
        return d.isValid() ? QuotedSQL(d.toString("yyyy-MM-dd")) : QStringLiteral("null");
    }
    case TColumnKind::DateTime: {
        // A date value is written at midnight.
        const QDateTime t =
            value.type() == QVariant::Date ? QDateTime(value.toDate(), QTime(0, 0)) : value.toDateTime();
        return t.isValid() ? QuotedSQL(t.toString("yyyy-MM-dd HH:mm:ss")) : QStringLiteral("null");
    }
    }
    // Reached only for a kind outside the enum.
    return QStringLiteral("null");
}
