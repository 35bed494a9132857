/*
 * Builds a register's query text from the parts held in TRegisterQuery. where() and join() collect
 * trimmed, non-empty pieces, and SQL() joins them in clause order, adding an optional clause only
 * when its part is not blank.
 */
#include "framework/RegisterQuery.h"

#include <QRegularExpression>

TRegisterQuery& TRegisterQuery::where(const QString& condition)
{
    const QString c = condition.trimmed();
    if (c.isEmpty())
        return *this;
    // Matches or only as a whole word in any case, so "vendor" does not count.
    static const QRegularExpression orWord(QStringLiteral("\\bor\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    // For example, "a=1 or b=2" is stored as "(a=1 or b=2)"; a text that already starts with ( and
    // ends with ) is kept as it is.
    conditions << (c.contains(orWord) && !(c.startsWith('(') && c.endsWith(')')) ? "(" + c + ")" : c);
    return *this;
}

TRegisterQuery& TRegisterQuery::join(const QString& text)
{
    if (!text.trimmed().isEmpty())
        joins << text.trimmed();
    return *this;
}

QString TRegisterQuery::SQL() const
{
    QString sql = "select " + select.trimmed() + " from " + from.trimmed();
    for (const QString& j : joins)
        sql += " " + j;
    if (!conditions.isEmpty())
        sql += " where " + conditions.join(" and ");
    if (!groupBy.trimmed().isEmpty())
        sql += " group by " + groupBy.trimmed();
    if (!having.trimmed().isEmpty())
        sql += " having " + having.trimmed();
    if (!orderBy.trimmed().isEmpty())
        sql += " order by " + orderBy.trimmed();
    return sql;
}
