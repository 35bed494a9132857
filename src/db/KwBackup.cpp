#include "db/KwBackup.h"

#include "db/KwDBModule.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace {
const char* const DumpName = "backupdatabase.sql";

QString DumpPath()
{
    return QDir(TempDir()).filePath(DumpName);
}

QString ToolHost(const QString& host)
{
    const QString h = host.trimmed();
    return h.isEmpty() || h.compare("localhost", Qt::CaseInsensitive) == 0 ? QStringLiteral("127.0.0.1") : h;
}

QStringList ConnectionArguments(const QString& host, int port, const QString& user)
{
    // --no-defaults keeps the workstation's option files from redirecting the tools.
    return {"--no-defaults", "--host=" + ToolHost(host), "--port=" + QString::number(port), "--user=" + user,
            "--default-character-set=utf8mb4"};
}

// Runs a tool with the password in its environment; a failure raises EKwError.
void RunTool(const QString& program, const QStringList& arguments, const QString& password)
{
    QProcessEnvironment env;
    env.insert("MYSQL_PWD", password);
    QString errors;
    const int exitCode = RunAndWait(program, arguments, true, env, &errors);
    if (exitCode != 0)
        RaiseError("Program " + program + " gagal (kode " + QString::number(exitCode) + ")" +
                   (errors.trimmed().isEmpty() ? QString() : ":\r\n" + errors.trimmed()));
}

QString QuotedName(const QString& name)
{
    return "`" + QString(name).replace("`", "``") + "`";
}

// Deletes a file when the scope ends.
struct RemoveLater
{
    QString path;
    ~RemoveLater()
    {
        if (!path.isEmpty())
            QFile::remove(path);
    }
};
} // namespace

bool Backup(const QString& file, const QString& host, bool compress, int port, const QString& database,
            const QString& password, const QString& user)
{
    const QString dump = compress ? DumpPath() : file;
    RemoveLater cleanup{compress ? dump : QString()};
    QStringList args = ConnectionArguments(host, port, user);
    args << "--routines"
         << "--quick"
         << "--single-transaction"
         << "--skip-comments"
         << "--result-file=" + QDir::toNativeSeparators(dump) << database;
    RunTool("mysqldump", args, password);
    if (compress)
        CompressFiles({dump}, file + ".kwb");
    return true;
}

bool Restore(const QString& file, const QString& host, int port, const QString& database,
             const QString& password, const QString& user)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix != "sql" && suffix != "kwb")
        return false;
    const QString dump = DumpPath();
    RemoveLater cleanup{suffix == "kwb" ? dump : QString()};
    QFile::remove(dump);
    if (suffix == "kwb") {
        ExtractFiles(file, TempDir());
    } else if (QFileInfo(file).absoluteFilePath() != QFileInfo(dump).absoluteFilePath() &&
               !QFile::copy(file, dump)) {
        RaiseError("File " + file + " tidak dapat disalin ke " + dump);
    }
    if (QFileInfo(dump).size() == 0)
        RaiseError("File backup tidak berisi data database: " + file);

    const QStringList args = ConnectionArguments(host, port, user);
    RunTool("mysql", args + QStringList{"-e", "drop database if exists " + QuotedName(database)}, password);
    RunTool("mysql",
            args + QStringList{"-e", "create database if not exists " + QuotedName(database) +
                                         " character set utf8mb4"},
            password);
    RunTool("mysql", args + QStringList{database, "-e", "source " + QDir::toNativeSeparators(dump)},
            password);

    // The program's session lost its default database with the drop.
    if (KwDB && KwDB->Connected() && KwDB->Database() == database &&
        ToolHost(KwDB->Host()) == ToolHost(host) && KwDB->Port() == port)
        KwDB->Connect();
    return true;
}

QString BackupFileName(const QString& folder, const QString& server, int port, const QString& database,
                       const QDateTime& time)
{
    return QDir(folder).filePath(server + "_" + QString::number(port) + "_" + database + "_" +
                                 time.toString("yyyyMMdd_HHmm") + ".sql");
}
