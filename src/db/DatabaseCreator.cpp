/*
 * Builds a new program database by running an ordered list of SQL statements over the shared KwDB
 * connection. Steps puts together four captioned lists: the schema (opened by CREATE DATABASE and
 * USE), the stored procedures split on "$$", the applog stamp with the seed rows and counters, and
 * the rights. Create first checks the name. It then counts every statement so the statement
 * callback can report done of total, and runs the statements in order. After each step it points
 * KwDB at the new database.
 */
#include "db/DatabaseCreator.h"

#include "access/EnsureRights.h"
#include "db/KwDBModule.h"
#include "db/KwScriptRunner.h"
#include "db/Numbering.h"
#include "db/SqlScripts.h"
#include "util/KwFunctions.h"

namespace {
const QString CRLF = QStringLiteral("\r\n");

void Report(const DatabaseCreator::Progress& progress, const QString& step)
{
    // Either callback may be empty, and an empty std::function must not be called, so it is
    // checked first.
    if (progress)
        progress(step);
}
} // namespace

bool DatabaseCreator::IsSystemDatabase(const QString& database)
{
    // The name is trimmed and compared without regard to case, so " MySQL " is refused just as
    // "mysql" is.
    static const QStringList system = {"mysql", "information_schema", "performance_schema", "sys"};
    return system.contains(database.trimmed(), Qt::CaseInsensitive);
}

QVector<DatabaseCreator::Step> DatabaseCreator::Steps(const QString& database)
{
    return {
        {"Membuat tabel...", TKwScriptRunner::Split(CreateScript(database), ";")},
        {"Membuat prosedur...", TKwScriptRunner::Split(SqlScripts::Procedures(), "$$")},
        // Every document kind gets its counter, so the first document of any kind is numbered.
        {"Mengisi data awal...", TKwScriptRunner::Split(AppLogSQL(), ";") +
                                     TKwScriptRunner::Split(SeedScript(), ";") +
                                     QStringList{Numbering::SeedCountersSQL()}},
        {"Mengisi hak akses...", {EnsureRightsSQL(1), KasirRightSQL}},
    };
}

void DatabaseCreator::Create(const QString& database, const Progress& progress,
                             const StatementProgress& statementProgress)
{
    // Creation drops tables by name: never inside the server's own databases.
    if (database.trimmed().isEmpty())
        throw EKwError("Nama Database harus diisi");
    if (IsSystemDatabase(database))
        throw EKwError("Database " + database +
                       " milik server dan tidak dapat dipakai sebagai database program");
    const QVector<Step> steps = Steps(database);
    // The total is counted before anything runs, so the statement callback always has the same
    // denominator; steps of 40, 12, 30 and 2 statements report 1 of 84 up to 84 of 84.
    int total = 0;
    for (const Step& step : steps)
        total += step.Statements.size();
    int done = 0;
    for (const Step& step : steps) {
        Report(progress, step.Caption);
        for (const QString& statement : step.Statements) {
            try {
                ExecSQL(statement);
            } catch (const EScriptError&) {
                throw;
            } catch (const EDatabaseError& e) {
                throw EScriptError(e.code(), e.message(), statement);
            }
            if (statementProgress)
                statementProgress(++done, total);
        }
        // The schema switched the session to the new database; a reconnect goes there too.
        KwDB->SetDatabase(database);
    }
}

QString DatabaseCreator::CreateScript(const QString& database)
{
    const QString name = QuotedName(database);
    // QuotedName doubles any back quote in the name, so the name cannot close the identifier early
    // in either CREATE DATABASE or USE.
    return "CREATE DATABASE IF NOT EXISTS " + name +
           " CHARACTER SET 'utf8mb4' COLLATE 'utf8mb4_general_ci'; " + CRLF + "USE " + name + " ;" + CRLF +
           SqlScripts::Schema();
}

QString DatabaseCreator::AppLogSQL()
{
    // ON DUPLICATE KEY UPDATE lets a rerun over an existing row with aid 1 refresh its update time
    // and hash instead of failing.
    return " INSERT INTO `applog` (aid,aname,aver,adate,aupdate,h) VALUES " + CRLF + "    (1,'" +
           QString(AppName) + "'," + QuotedSQL(SchemaVersion) + ",current_timestamp,current_timestamp," +
           CRLF + "    md5(concat_ws('|',aname,aver,(cast(time_to_sec(current_timestamp)as char) ) ) ) )" +
           CRLF + " ON DUPLICATE KEY UPDATE aupdate=values(aupdate), h=values(h);";
}

QString DatabaseCreator::SeedScript()
{
    // Foreign-key checks are off while the seed runs, so rows can be inserted regardless of the
    // order of their references.
    return "SET FOREIGN_KEY_CHECKS=0;" + CRLF + SqlScripts::Seed() + CRLF + "SET FOREIGN_KEY_CHECKS=1;";
}

bool DatabaseCreator::HasTables(const QString& database)
{
    // A database that does not exist has no rows in the catalogue and counts 0, so it gives false.
    return KwDB->GetInt("select count(*) from information_schema.tables where table_schema=" +
                        QuotedSQL(database)) > 0;
}

QString DatabaseCreator::QuotedName(const QString& name)
{
    // Example: a`b becomes `a``b`.
    QString doubled = name;
    doubled.replace('`', "``");
    return '`' + doubled + '`';
}
