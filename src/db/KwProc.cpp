/*
 * Runs a stored procedure through a CALL sent as text. Its arguments appear in the order Arg, Out
 * and InOut were called; OUT and INOUT arguments are written as @name, and their names and
 * starting values go into two parallel lists. Exec sets those variables first, then sends the call
 * and collects every result that has rows. Last, it reads the variables back with one SELECT in
 * m_outNames order, which OutValue relies on.
 */
#include "db/KwProc.h"

#include "db/KwDBModule.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>

namespace {
QString UserVariable(const QString& name)
{
    // The name is pasted into SQL, so it must be an identifier; "a b" or "x;y" throws.
    static const QRegularExpression valid("^[A-Za-z_][A-Za-z0-9_]*$");
    if (!valid.match(name).hasMatch())
        throw EDatabaseError(0, "Nama variabel prosedur tidak sah: " + name);
    return "@" + name;
}

TKwResultSet ReadResultSet(QSqlQuery& q)
{
    TKwResultSet set;
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i)
        set.Columns << record.fieldName(i);
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < record.count(); ++i)
            row << q.value(i);
        set.Rows << row;
    }
    return set;
}
} // namespace

TKwProc& TKwProc::Arg(const QString& sqlValue)
{
    m_args << sqlValue;
    return *this;
}

TKwProc& TKwProc::Out(const QString& name)
{
    m_args << UserVariable(name);
    m_outNames << name;
    // The empty entry keeps m_inOutInits the same length as m_outNames.
    m_inOutInits << QString();
    return *this;
}

TKwProc& TKwProc::InOut(const QString& name, const QString& sqlValue)
{
    m_args << UserVariable(name);
    m_outNames << name;
    m_inOutInits << sqlValue;
    return *this;
}

QString TKwProc::CallSQL() const
{
    return "CALL " + m_name + "(" + m_args.join(", ") + ")";
}

void TKwProc::Exec()
{
    m_resultSets.clear();
    m_outValues.clear();
    if (!KwDB)
        throw EDatabaseError(0, "Modul database belum dibuat");

    // A value left in a variable by an earlier call must not pass for this call's result.
    QStringList inits;
    for (int i = 0; i < m_outNames.size(); ++i)
        inits << "@" + m_outNames[i] + " = " + (m_inOutInits[i].isEmpty() ? "NULL" : m_inOutInits[i]);
    if (!inits.isEmpty())
        ExecSQL("SET " + inits.join(", "));

    QSqlQuery q = NewKwQuery();
    // High precision keeps DECIMAL values as exact text instead of doubles.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(CallSQL()))
        throw DatabaseError(q.lastError());
    // The first result is read before nextResult is called; results without rows, such as the
    // call's status, are skipped.
    do {
        if (q.isSelect())
            m_resultSets << ReadResultSet(q);
    } while (q.nextResult());
    // An error raised by a later result ends the loop and is checked here.
    if (q.lastError().isValid())
        throw DatabaseError(q.lastError());

    if (m_outNames.isEmpty())
        return;
    QStringList vars;
    for (const QString& name : m_outNames)
        vars << "@" + name;
    QSqlQuery out = RunQuery("SELECT " + vars.join(", "));
    // With no row m_outValues stays empty and every OutValue gives an invalid QVariant.
    if (out.next())
        for (int i = 0; i < m_outNames.size(); ++i)
            m_outValues << out.value(i);
}

QVariant TKwProc::OutValue(const QString& name) const
{
    // Names are matched exactly, letter case included; for a repeated name the first wins.
    const int i = m_outNames.indexOf(name);
    return i >= 0 && i < m_outValues.size() ? m_outValues[i] : QVariant();
}

QList<TKwResultSet> CallProc(const QString& name, const QStringList& sqlArgs)
{
    TKwProc proc(name);
    for (const QString& arg : sqlArgs)
        proc.Arg(arg);
    proc.Exec();
    return proc.ResultSets();
}
