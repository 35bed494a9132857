/*
 * Reads the stored-procedure script from the Qt resource, splits it at the delimiter into trimmed,
 * non-empty statements, and finds statements by the procedure they drop or create. Text registers
 * the resource before each read. Statements, StatementsOf and Names re-read and re-split the
 * script on every call, so they keep no state between calls.
 */
#include "db/ProcedureScript.h"

#include <QFile>
#include <QRegularExpression>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void InitProcedureResource()
{
    Q_INIT_RESOURCE(procedures);
}

void ProcedureScript::RegisterResource()
{
    InitProcedureResource();
}

namespace {

// The procedure a DROP or CREATE PROCEDURE statement names, or an empty text.
QString ProcedureNamed(const QString& statement, const QString& verb)
{
    static const QString pattern =
        QStringLiteral("^(?:/\\*.*?\\*/\\s*)*%1\\s+PROCEDURE\\s+(?:IF\\s+EXISTS\\s+)?`?(\\w+)`?");
    const QRegularExpression re(pattern.arg(verb), QRegularExpression::CaseInsensitiveOption |
                                                       QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(statement);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

QString ProcedureScript::Text()
{
    InitProcedureResource();
    QFile file(QStringLiteral(":/sql/create_procedure.sql"));
    // A missing resource gives an empty text, and Statements, StatementsOf and Names then return
    // empty lists.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QStringList ProcedureScript::Statements()
{
    QStringList statements;
    for (const QString& part : Text().split(QLatin1String(Delimiter))) {
        const QString statement = part.trimmed();
        if (!statement.isEmpty())
            statements << statement;
    }
    return statements;
}

QStringList ProcedureScript::StatementsOf(const QString& procedure)
{
    QString drop;
    QString create;
    // When the script names a procedure twice, the later statement of each kind wins. Both
    // statements must be found, or the result is empty.
    for (const QString& statement : Statements()) {
        if (ProcedureNamed(statement, "DROP").compare(procedure, Qt::CaseInsensitive) == 0)
            drop = statement;
        else if (ProcedureNamed(statement, "CREATE").compare(procedure, Qt::CaseInsensitive) == 0)
            create = statement;
    }
    if (drop.isEmpty() || create.isEmpty())
        return {};
    return {drop, create};
}

QStringList ProcedureScript::Names()
{
    QStringList names;
    for (const QString& statement : Statements()) {
        const QString name = ProcedureNamed(statement, "CREATE");
        if (!name.isEmpty())
            names << name;
    }
    return names;
}
