#include "db/KwBackup.h"

#include "db/DatabaseCreator.h"
#include "db/KwBackupDumpFilter.h"
#include "db/KwBackupInterrupt.h"
#include "db/KwBackupStaging.h"
#include "db/KwBackupTool.h"
#include "db/KwDBModule.h"
#include "util/KwContainer.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"
#include "util/KwPrivateFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>
#include <unistd.h>

namespace {

const qint64 ChunkSize = 1 << 20;
// How much of a dump is read before anything is touched, at most, to see whether it selects a
// database of its own.
const int LongestHead = 8 * 1024 * 1024;

void Report(const BackupProgress& progress, const QString& step, int percent = -1)
{
    if (progress)
        progress(step, percent);
}

// The dump inside the file: the member "backupdatabase.sql" of a ".kwb" container or a plain
// ".sql" file, read piece by piece.
class DumpSource
{
public:
    DumpSource(const QString& file, bool container)
    {
        if (container) {
            m_reader = std::make_unique<KwContainerReader>(file);
            m_reader->findMember(BackupMemberName());
        } else {
            m_file.setFileName(file);
            if (!m_file.open(QIODevice::ReadOnly))
                throw EKwError("File " + file + " tidak dapat dibaca: " + m_file.errorString());
        }
    }

    // The next piece in out; false once the dump has ended.
    bool next(QByteArray& out)
    {
        if (m_reader) {
            out = m_reader->read(ChunkSize);
        } else {
            out = m_file.read(ChunkSize);
            if (out.isEmpty() && m_file.error() != QFileDevice::NoError)
                throw EKwError("File " + m_file.fileName() + " tidak dapat dibaca: " + m_file.errorString());
        }
        return !out.isEmpty();
    }

    int percent() const
    {
        const qint64 total = m_reader ? m_reader->size() : m_file.size();
        const qint64 done = m_reader ? m_reader->position() : m_file.pos();
        return total > 0 ? int(done * 100 / total) : 100;
    }

private:
    std::unique_ptr<KwContainerReader> m_reader;
    QFile m_file;
};

// The program's connection on the server of the restore for its length, and afterwards back on
// what it was connected to (the restored database included: the session sees its new tables).
class ServerSession
{
public:
    ServerSession(const QString& host, int port, const QString& user, const QString& password)
    {
        if (!KwDB)
            m_own = std::make_unique<TKwDB>();
        m_host = KwDB->Host();
        m_user = KwDB->User();
        m_password = KwDB->Password();
        m_database = KwDB->Database();
        m_port = KwDB->Port();
        m_wasConnected = KwDB->Connected();
        KwDB->Reconnect(host, user, port, QString(), password);
    }
    ~ServerSession()
    {
        KwDB->SetHost(m_host);
        KwDB->SetUser(m_user);
        KwDB->SetPassword(m_password);
        KwDB->SetDatabase(m_database);
        KwDB->SetPort(m_port);
        try {
            if (m_wasConnected)
                KwDB->Connect();
            else
                KwDB->Disconnect();
        } catch (const std::exception&) {
        }
    }
    ServerSession(const ServerSession&) = delete;
    ServerSession& operator=(const ServerSession&) = delete;

private:
    std::unique_ptr<TKwDB> m_own;
    QString m_host, m_user, m_password, m_database;
    int m_port = 0;
    bool m_wasConnected = false;
};

// The client stopped at a statement of the file: which one, and why, in words for the shop.
QString ClientFailure(const QString& shownName, int code, const QString& errors)
{
    static const QRegularExpression line("ERROR (?:(\\d+) \\([^)]*\\) )?at line (\\d+)[^:]*: ([^\\r\\n]*)");
    const QRegularExpressionMatch m = line.match(errors);
    if (!m.hasMatch())
        return "File backup " + shownName + " tidak dapat dipulihkan: program mysql gagal (kode " +
               QString::number(code) + ")" + (errors.isEmpty() ? QString() : ":\r\n" + errors) +
               "\r\nDatabase tidak diubah.";
    const int server = m.captured(1).toInt();
    const QString where = "perintah pada baris " + m.captured(2);
    static const QList<int> denied = {1044, 1045, 1142, 1143, 1227, 1370, 1410};
    if (m.captured(1).isEmpty())
        return "File backup " + shownName + " ditolak: " + where +
               " adalah perintah klien mysql yang tidak dijalankan restore (" + m.captured(3) +
               "). Database tidak diubah.";
    if (denied.contains(server))
        return "File backup " + shownName + " ditolak: " + where +
               " menyentuh database lain atau memerlukan hak yang tidak diberikan kepada restore. Database "
               "tidak diubah.\r\nPesan server: " +
               m.captured(3);
    return "File backup " + shownName + " tidak dapat dipulihkan: " + where + " ditolak server (kode " +
           m.captured(1) + "). Database tidak diubah.\r\nPesan server: " + m.captured(3);
}

// Removes what restores of earlier versions left in the temporary folder when they were killed:
// their working folders ("tokora-" and six characters, owned by this user, untouched for an
// hour) and the plain copy of a dump ("backupdatabase.sql", owned by this user).
void CleanTemporaryFolder()
{
    const QDir temp(TempDir());
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    static const QRegularExpression workFolder("^tokora-[A-Za-z0-9]{6}$");
    for (const QFileInfo& entry :
         temp.entryInfoList({"tokora-*"}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (workFolder.match(entry.fileName()).hasMatch() && !entry.isSymLink() &&
            entry.ownerId() == ::getuid() && entry.lastModified() < hourAgo)
            QDir(entry.filePath()).removeRecursively();
    }
    const QFileInfo copy(temp.filePath(BackupMemberName()));
    if (copy.isFile() && !copy.isSymLink() && copy.ownerId() == ::getuid())
        QFile::remove(copy.filePath());
}

// Steps 1 to 4 of a restore: the dump checked and imported into a staging database that then
// holds the program's whole schema. The shop's database is not touched.
void Stage(const QString& file, bool container, const QString& host, int port, const QString& database,
           const QString& password, const QString& user, const BackupProgress& progress,
           std::unique_ptr<ServerSession>& session, std::unique_ptr<KwBackupStaging>& staging)
{
    Report(progress, "Memeriksa file backup...");
    DumpSource source(file, container);
    KwBackupDumpFilter filter(file);
    // The start of the dump is read before anything is touched: a dump of several databases
    // (made with --databases) shows itself there and is refused.
    QByteArray pending;
    bool more = true;
    while (more && !filter.contentStarted() && pending.size() < LongestHead) {
        QByteArray chunk;
        more = source.next(chunk);
        pending += more ? filter.feed(chunk) : filter.finish();
    }

    session = std::make_unique<ServerSession>(host, port, user, password);
    KwBackupStaging::CleanLeftovers();
    Report(progress, "Menyiapkan database sementara...");
    staging = std::make_unique<KwBackupStaging>(database);

    // The client runs in sandbox mode (no file system, no shell) under the account that reaches
    // the staging database only.
    Report(progress, "Memulihkan data...", 0);
    KwBackupTool client("mysql",
                        KwBackupTool::ConnectionArguments(host, port, staging->Account())
                            << "--sandbox" << staging->Database(),
                        staging->Password());
    client.SetInput([&](QByteArray& out) {
        if (!pending.isEmpty()) {
            out.swap(pending);
            return true;
        }
        if (!more)
            return false;
        QByteArray chunk;
        more = source.next(chunk);
        out = more ? filter.feed(chunk) : filter.finish();
        if (more)
            Report(progress, "Memulihkan data...", source.percent());
        else // the file is read; the server still stores its last rows
            Report(progress, "Menyelesaikan pemulihan data...");
        return true;
    });
    const int code = client.Run();
    if (code != 0)
        throw EKwError(ClientFailure(file, code, client.Errors()));

    Report(progress, "Memperbarui struktur database...");
    staging->Upgrade(file);
    // The last moment at which a signal leaves the shop's database as it was.
    KwBackupInterrupt::check();
}

} // namespace

bool Backup(const QString& file, const QString& host, bool compress, int port, const QString& database,
            const QString& password, const QString& user, const BackupProgress& progress)
{
    KwBackupInterrupt interrupt;
    QStringList args = KwBackupTool::ConnectionArguments(host, port, user);
    args << "--routines"
         << "--quick"
         << "--single-transaction"
         << "--skip-comments" << database;
    Report(progress, "Membuat dump database...");
    KwBackupTool dump("mysqldump", args, password);
    qint64 written = 0;
    qint64 reported = 0;
    // How far the dump is cannot be known before it ends: the step tells how much it has written.
    auto tell = [&](qint64 size) {
        written += size;
        if (progress && written - reported >= 8 * ChunkSize) {
            reported = written;
            progress("Membuat dump database... " + QString::number(written / ChunkSize) + " MB", -1);
        }
    };
    if (compress) {
        // The dump is packed while mysqldump writes it; the container appears only once the
        // tool has ended well and the stream is complete.
        KwContainerWriter writer(file + ".kwb");
        writer.beginMember(BackupMemberName());
        dump.SetOutput([&](const QByteArray& chunk) {
            writer.write(chunk);
            tell(chunk.size());
        });
        dump.RunChecked();
        if (written == 0)
            RaiseError("Program mysqldump tidak menghasilkan data untuk database " + database);
        Report(progress, "Memadatkan file backup...", 100);
        writer.commit();
    } else {
        KwPrivateFile out(file);
        dump.SetOutput([&](const QByteArray& chunk) {
            if (out.write(chunk) != chunk.size())
                RaiseError("File backup " + file + " tidak dapat ditulis: " + out.errorString());
            tell(chunk.size());
        });
        dump.RunChecked();
        if (written == 0)
            RaiseError("Program mysqldump tidak menghasilkan data untuk database " + database);
        out.commit(true);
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
    if (database.trimmed().isEmpty())
        RaiseError("Nama Database harus diisi");
    if (DatabaseCreator::IsSystemDatabase(database))
        RaiseError("Database " + database + " milik server dan tidak dapat dipulihkan dari backup.");

    KwBackupInterrupt interrupt;
    CleanTemporaryFolder();
    std::unique_ptr<ServerSession> session;
    std::unique_ptr<KwBackupStaging> staging;
    try {
        Stage(file, suffix == "kwb", host, port, database, password, user, progress, session, staging);
    } catch (const EKwError& e) {
        // Nothing of the shop's database has been touched yet: the message says so.
        if (e.message().contains("Database tidak diubah"))
            throw;
        throw EKwError(e.message() + (e.message().endsWith('.') ? "" : ".") + " Database tidak diubah.");
    }
    Report(progress, "Mengganti isi database...");
    staging->Swap();
    Report(progress, "Memasang prosedur...");
    staging->InstallProcedures();
    Report(progress, "Restore selesai");
    return true;
}

void CleanRestoreLeftovers()
{
    try {
        CleanTemporaryFolder();
        KwBackupStaging::CleanLeftovers();
    } catch (const std::exception&) {
    }
}

QString BackupFileName(const QString& folder, const QString& server, int port, const QString& database,
                       const QDateTime& time)
{
    return QDir(folder).filePath(server + "_" + QString::number(port) + "_" + database + "_" +
                                 time.toString("yyyyMMdd_HHmm") + ".sql");
}
