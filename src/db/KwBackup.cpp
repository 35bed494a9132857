#include "db/KwBackup.h"

#include "db/KwDBModule.h"
#include "util/KwContainer.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <exception>
#include <memory>

namespace {

const qint64 ChunkSize = 1 << 20;

QString ToolHost(const QString& host)
{
    const QString h = host.trimmed();
    return h.isEmpty() || h.compare("localhost", Qt::CaseInsensitive) == 0 ? QStringLiteral("127.0.0.1") : h;
}

QStringList ConnectionArguments(const QString& host, int port, const QString& user)
{
    // --no-defaults (first, as the tools demand) keeps the workstation's option files from
    // redirecting the tools.
    return {"--no-defaults", "--host=" + ToolHost(host), "--port=" + QString::number(port), "--user=" + user,
            "--default-character-set=utf8mb4"};
}

QString QuotedName(const QString& name)
{
    return "`" + QString(name).replace("`", "``") + "`";
}

void Report(const BackupProgress& progress, const QString& step, int percent = -1)
{
    if (progress)
        progress(step, percent);
}

// Passes a long step's byte counts on as percentages, once per change.
KwProgress Percentages(const BackupProgress& progress, const QString& step)
{
    if (!progress)
        return {};
    auto last = std::make_shared<int>(-1);
    return [progress, step, last](qint64 done, qint64 total) {
        const int percent = total > 0 ? int(done * 100 / total) : 100;
        if (percent != *last) {
            *last = percent;
            progress(step, percent);
        }
    };
}

// The wait cursor while a tool runs in a window.
class WaitCursor
{
public:
    WaitCursor() : m_gui(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (m_gui)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor()
    {
        if (m_gui)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_gui;
};

// One run of a command-line tool with the password in its environment. An input file is
// fed to the tool's standard input in chunks, so the share already sent is known; the
// tool's standard output goes to a sink chunk by chunk as it arrives (or is dropped). The
// event loop keeps running (without user input) until the tool ends.
class ToolRun
{
public:
    ToolRun(const QString& program, const QStringList& arguments, const QString& password)
        : m_program(program)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MYSQL_PWD", password);
        m_process.setProcessEnvironment(env);
        m_process.setProgram(program);
        m_process.setArguments(arguments);
        m_process.setStandardOutputFile(QProcess::nullDevice());
    }

    // Hands every piece of the tool's standard output to sink while the tool runs. A sink
    // that throws stops the tool; Run() then raises that error.
    void SetOutput(const std::function<void(const QByteArray&)>& sink)
    {
        m_sink = sink;
        m_process.setStandardOutputFile(QString());
        m_process.setReadChannel(QProcess::StandardOutput);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { Drain(); });
    }

    // Runs the tool; a tool that cannot start or ends with an error raises EKwError.
    void Run(const QString& inputFile = QString(), const std::function<void(int)>& sent = {})
    {
        m_sent = sent;
        if (inputFile.isEmpty()) {
            m_process.setStandardInputFile(QProcess::nullDevice());
        } else {
            m_input.setFileName(inputFile);
            if (!m_input.open(QIODevice::ReadOnly))
                RaiseError("File " + inputFile + " tidak dapat dibaca: " + m_input.errorString());
            QObject::connect(&m_process, &QProcess::started, [this] { Feed(); });
            QObject::connect(&m_process, &QProcess::bytesWritten, [this] { Feed(); });
        }
        QEventLoop loop;
        QObject::connect(&m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop,
                         &QEventLoop::quit);
        QObject::connect(&m_process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                loop.quit();
        });
        WaitCursor cursor;
        m_process.start();
        if (m_process.state() != QProcess::NotRunning)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        Drain();
        if (m_failure)
            std::rethrow_exception(m_failure);
        if (m_process.error() == QProcess::FailedToStart)
            RaiseError("Program " + m_program + " tidak dapat dijalankan: " + m_process.errorString());
        const QString errors = QString::fromLocal8Bit(m_process.readAllStandardError()).trimmed();
        if (m_process.exitStatus() != QProcess::NormalExit)
            RaiseError("Program " + m_program + " berhenti tidak wajar" +
                       (errors.isEmpty() ? QString() : ":\r\n" + errors));
        if (m_process.exitCode() != 0)
            RaiseError("Program " + m_program + " gagal (kode " + QString::number(m_process.exitCode()) +
                       ")" + (errors.isEmpty() ? QString() : ":\r\n" + errors));
    }

private:
    void Drain()
    {
        if (!m_sink || m_failure)
            return;
        try {
            while (m_process.bytesAvailable() > 0)
                m_sink(m_process.read(ChunkSize));
        } catch (...) {
            m_failure = std::current_exception();
            m_process.kill();
        }
    }

    // Keeps a few chunks in the pipe; closes it once the whole file is sent.
    void Feed()
    {
        while (!m_closed && m_process.bytesToWrite() < 4 * ChunkSize) {
            const QByteArray chunk = m_input.read(ChunkSize);
            if (chunk.isEmpty()) {
                m_closed = true;
                m_process.closeWriteChannel();
                break;
            }
            m_process.write(chunk);
            if (m_sent && m_input.size() > 0)
                m_sent(int(m_input.pos() * 100 / m_input.size()));
        }
    }

    QString m_program;
    QProcess m_process;
    QFile m_input;
    bool m_closed = false;
    std::function<void(int)> m_sent;
    std::function<void(const QByteArray&)> m_sink;
    std::exception_ptr m_failure;
};

// A private working folder inside TempDir(), removed with its content at the end.
class WorkFolder
{
public:
    WorkFolder() : m_dir(QDir(TempDir()).filePath("tokora-XXXXXX"))
    {
        if (!m_dir.isValid())
            RaiseError("Folder sementara tidak dapat dibuat di " + TempDir() + ": " + m_dir.errorString());
    }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Deletes a file when the scope ends unless released.
struct RemoveLater
{
    QString path;
    ~RemoveLater()
    {
        if (!path.isEmpty())
            QFile::remove(path);
    }
};

// A header line of a procedure, function, view, trigger or event names the account that
// created it; the line is kept without that account.
QByteArray WithoutDefiner(const QByteArray& line)
{
    if (!(line.startsWith("/*!") || line.startsWith("CREATE")) || !line.contains("DEFINER="))
        return line;
    static const QRegularExpression definer(
        "DEFINER=(?:`(?:[^`]|``)*`|'(?:[^']|'')*'|[^\\s@]+)@(?:`(?:[^`]|``)*`|'(?:[^']|'')*'|[^\\s*]+)\\s*");
    return QString::fromUtf8(line).remove(definer).toUtf8();
}

// A dump of several databases names them itself; restored into one database it would
// write elsewhere after the target had been emptied.
bool SwitchesDatabase(const QByteArray& line)
{
    const QByteArray head = line.left(16).toUpper();
    return head.startsWith("USE ") || head.startsWith("USE`") || head.startsWith("CREATE DATABASE");
}

// Copies the dump source to target without the creators' accounts, reading it through.
// An empty dump, or one that stops inside a statement, raises EKwError.
void PrepareDump(const QString& source, const QString& target, const QString& shownName,
                 const KwProgress& progress)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        RaiseError("File " + shownName + " tidak dapat dibaca: " + in.errorString());
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        RaiseError("File " + target + " tidak dapat ditulis: " + out.errorString());
    QByteArray lastLine;
    qint64 reported = 0;
    while (!in.atEnd()) {
        const QByteArray line = in.readLine();
        if (progress && in.pos() - reported >= 4 * ChunkSize) {
            reported = in.pos();
            progress(reported, in.size());
        }
        if (line.isEmpty() && in.error() != QFileDevice::NoError)
            RaiseError("File " + shownName + " tidak dapat dibaca: " + in.errorString());
        if (SwitchesDatabase(line))
            RaiseError("File backup " + shownName +
                       " membuat atau memilih database lain (USE / CREATE DATABASE); database tidak diubah.");
        const QByteArray text = line.trimmed();
        if (!text.isEmpty() && !text.startsWith("--") && !text.startsWith('#'))
            lastLine = text;
        if (out.write(WithoutDefiner(line)) < 0)
            RaiseError("File " + target + " tidak dapat ditulis: " + out.errorString());
    }
    if (!out.flush())
        RaiseError("File " + target + " tidak dapat ditulis: " + out.errorString());
    if (lastLine.isEmpty())
        RaiseError("File backup " + shownName + " tidak berisi data database.");
    if (!lastLine.endsWith(';'))
        RaiseError("File backup " + shownName + " tidak lengkap (terpotong); database tidak diubah.");
}

} // namespace

bool Backup(const QString& file, const QString& host, bool compress, int port, const QString& database,
            const QString& password, const QString& user, const BackupProgress& progress)
{
    QStringList args = ConnectionArguments(host, port, user);
    args << "--routines"
         << "--quick"
         << "--single-transaction"
         << "--skip-comments";
    Report(progress, "Membuat dump database...");
    if (compress) {
        // The dump is packed while mysqldump writes it; the container appears only once the
        // tool has ended well and the stream is complete.
        KwContainerWriter writer(file + ".kwb");
        writer.beginMember(BackupMemberName());
        ToolRun run("mysqldump", args << database, password);
        qint64 reported = 0;
        run.SetOutput([&](const QByteArray& chunk) {
            writer.write(chunk);
            if (progress && writer.memberSize() - reported >= 8 * ChunkSize) {
                reported = writer.memberSize();
                progress("Membuat dump database...", -1);
            }
        });
        run.Run();
        if (writer.memberSize() == 0)
            RaiseError("Program mysqldump tidak menghasilkan data untuk database " + database);
        Report(progress, "Memadatkan file backup...", 100);
        writer.commit();
    } else {
        // Uncompressed, the dump is written beside its final name and renamed once complete.
        const QString dump = file + ".part";
        RemoveLater cleanup{dump};
        args << "--result-file=" + QDir::toNativeSeparators(dump) << database;
        ToolRun("mysqldump", args, password).Run();
        if (QFileInfo(dump).size() == 0)
            RaiseError("Program mysqldump tidak menghasilkan data untuk database " + database);
        QFile::remove(file);
        if (!QFile::rename(dump, file))
            RaiseError("File backup " + file + " tidak dapat ditulis.");
    }
    Report(progress, "Backup selesai");
    return true;
}

bool Restore(const QString& file, const QString& host, int port, const QString& database,
             const QString& password, const QString& user, const BackupProgress& progress)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix != "sql" && suffix != "kwb")
        return false;
    if (!QFileInfo(file).isFile())
        RaiseError("File " + file + " tidak ditemukan.");

    WorkFolder work;
    Report(progress, "Membaca file backup...");
    QString source = file;
    if (suffix == "kwb") {
        WaitCursor cursor;
        ExtractFiles(file, work.path(), Percentages(progress, "Membuka file backup..."));
        source = work.file(BackupMemberName());
        if (!QFileInfo(source).isFile())
            RaiseError("File backup " + file + " tidak berisi " + BackupMemberName() + ".");
    }
    const QString dump = work.file("restore.sql");
    {
        WaitCursor cursor;
        PrepareDump(source, dump, file, Percentages(progress, "Memeriksa file backup..."));
    }
    if (source != file)
        QFile::remove(source);

    Report(progress, "Membuat ulang database...");
    const QStringList args = ConnectionArguments(host, port, user);
    ToolRun("mysql", args + QStringList{"-e", "drop database if exists " + QuotedName(database)}, password)
        .Run();
    ToolRun("mysql",
            args + QStringList{"-e", "create database if not exists " + QuotedName(database) +
                                         " character set utf8mb4"},
            password)
        .Run();
    // Fed through standard input, the client stops at the first failing statement with an
    // error status (a "source" command would go on and end with success).
    Report(progress, "Memulihkan data...", 0);
    ToolRun("mysql", args + QStringList{database}, password).Run(dump, [&progress](int percent) {
        Report(progress, "Memulihkan data...", percent);
    });

    // The program's session lost its default database with the drop.
    if (KwDB && KwDB->Database() == database && ToolHost(KwDB->Host()) == ToolHost(host) &&
        KwDB->Port() == port && KwDB->Connected())
        KwDB->Connect();
    Report(progress, "Restore selesai");
    return true;
}

QString BackupFileName(const QString& folder, const QString& server, int port, const QString& database,
                       const QDateTime& time)
{
    return QDir(folder).filePath(server + "_" + QString::number(port) + "_" + database + "_" +
                                 time.toString("yyyyMMdd_HHmm") + ".sql");
}
