/*
 * Runs the command-line backup and restore of the administration tool. Each entry first checks
 * that a database name and exactly one argument are given, throwing an EKwError when not, and then
 * hands the connection options to the backup library. Progress from the library goes through
 * ProgressLines to stderr, while the result line goes to the given stream. Both return aeOk on
 * success.
 */
#include "settings/AdminBackup.h"

#include "db/KwBackup.h"
#include "util/KwExceptions.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

// Prints each step once and a restore's percentage in steps of ten.
class ProgressLines
{
public:
    ProgressLines() : m_err(stderr) {}
    void operator()(const QString& step, int percent)
    {
        // A negative percent means a step without a percentage and is shown as -1; otherwise it is
        // cut to tens, so 37 and 39 both give 30 and only the first prints.
        const int shown = percent < 0 ? -1 : percent / 10 * 10;
        if (step == m_step && shown == m_shown)
            return;
        m_step = step;
        m_shown = shown;
        m_err << step;
        if (shown >= 0)
            m_err << " " << shown << "%";
        m_err << "\n";
        m_err.flush();
    }

private:
    QTextStream m_err;
    QString m_step;
    // Starts at -2, a value no call produces, so the first call always prints.
    int m_shown = -2;
};

QString OnlyArgument(const AdminOptions& options, const QString& what)
{
    if (options.Arguments.size() != 1)
        throw EKwError("Sebutkan satu " + what + ".");
    return options.Arguments.first();
}

void RequireDatabase(const AdminOptions& options)
{
    if (options.Database.trimmed().isEmpty())
        throw EKwError("Nama database harus diisi");
}

} // namespace

int AdminBackup(const AdminOptions& options, QTextStream& out)
{
    RequireDatabase(options);
    const QString folder = OnlyArgument(options, "folder tujuan backup");
    if (!QFileInfo(folder).isDir())
        throw EKwError("Folder " + folder + " tidak ditemukan.");
    const QString file =
        BackupFileName(folder, options.Host, options.Port, options.Database, QDateTime::currentDateTime());
    ProgressLines progress;
    Backup(file, options.Host, true, options.Port, options.Database, options.Password, options.User,
           [&progress](const QString& step, int percent) { progress(step, percent); });
    // The path written is the name built from folder, host, port, database and the current time,
    // with ".kwb" appended.
    out << file << ".kwb\n";
    return aeOk;
}

int AdminRestore(const AdminOptions& options, QTextStream& out)
{
    RequireDatabase(options);
    const QString file = OnlyArgument(options, "file backup (.kwb atau .sql)");
    ProgressLines progress;
    // Restore returns false for a file whose ending it does not accept, which is reported here as
    // an error.
    if (!Restore(file, options.Host, options.Port, options.Database, options.Password, options.User,
                 [&progress](const QString& step, int percent) { progress(step, percent); }))
        throw EKwError("File backup harus berakhiran .kwb atau .sql: " + file);
    out << "Database " << options.Database << " dipulihkan dari " << file << "\n";
    return aeOk;
}
