/*
 * Loads the SQL scripts from the Qt resource and runs a script statement by statement. A database
 * error is turned into an EScriptError that carries the failed statement.
 */
#include "db/SqlScripts.h"

#include "db/KwScriptRunner.h"
#include "db/ProcedureScript.h"

#include <QFile>

// Resources compiled into a static library register only when asked to.
static void InitSqlResources()
{
    // The static initializer registers the resource only on the first call.
    static const bool done = [] {
        Q_INIT_RESOURCE(sql);
        return true;
    }();
    Q_UNUSED(done);
}

namespace SqlScripts {

QString Text(const QString& name)
{
    InitSqlResources();
    QFile file(":/sql/" + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QString Schema()
{
    return Text("create_database.sql");
}

QString Seed()
{
    return Text("kosongkan.sql");
}

QString Procedures()
{
    return ProcedureScript::Text();
}

QString DemoMaster()
{
    return Text("isi_master.sql");
}

QString DemoProcess()
{
    return Text("isi_proses.sql");
}

int Run(const QString& script, const QString& delimiter)
{
    TKwScriptRunner runner;
    runner.Script = script;
    runner.Delimiter = delimiter;
    int done = 0;
    runner.Progress = [&done](int statementsDone, int) { done = statementsDone; };
    try {
        return runner.Execute();
    } catch (const EDatabaseError& e) {
        // done holds the last count Progress reported. Used as an index into the split script, it
        // picks the next statement: after 3 done, the fourth. value() gives empty text when the
        // index is out of range.
        throw EScriptError(e.code(), e.message(), TKwScriptRunner::Split(script, delimiter).value(done));
    }
}

} // namespace SqlScripts
