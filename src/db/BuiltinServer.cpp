#include "db/BuiltinServer.h"

#include "db/TypeUnit.h"
#include "util/KwExceptions.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

const QString BuiltinServer::RootUser = QStringLiteral("root");
const QString BuiltinServer::RootPassword = QStringLiteral("pavo418");
const QString BuiltinServer::LocalAddress = QStringLiteral("127.0.0.1");

namespace {

// Finds a MariaDB program on the search path or in the usual system folders (sbin is often
// missing from an ordinary user's search path).
QString findProgram(const QStringList& names)
{
    for (const QString& name : names) {
        QString path = QStandardPaths::findExecutable(name);
        if (path.isEmpty())
            path = QStandardPaths::findExecutable(
                name, {"/usr/sbin", "/usr/local/sbin", "/usr/bin", "/usr/local/bin"});
        if (!path.isEmpty())
            return path;
    }
    throw EKwError(QString("Program %1 tidak ditemukan. Pasang paket mariadb-server agar server "
                           "bawaan dapat dijalankan.")
                       .arg(names.first()));
}

// mariadbd refuses to run as root unless told to; as any other user the option is not allowed.
QStringList runAsArguments()
{
    return geteuid() == 0 ? QStringList{"--user=root"} : QStringList{};
}

// Lets the window repaint while a step waits (user input waits too).
void pause(int ms)
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(ms);
}

bool connectWithin(const sockaddr* address, socklen_t length, int timeoutMs)
{
    const int fd = ::socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    bool ok = ::connect(fd, address, length) == 0;
    if (!ok && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, timeoutMs) == 1) {
            int error = 0;
            socklen_t size = sizeof error;
            ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
        }
    }
    ::close(fd);
    return ok;
}

// Logs in as root over TCP; returns the server's error text, empty on success.
QString tryRootLogin(int port)
{
    const QString name = QStringLiteral("tokora_builtin_probe");
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QMYSQL", name);
        db.setHostName(BuiltinServer::LocalAddress);
        db.setPort(port);
        db.setUserName(BuiltinServer::RootUser);
        db.setPassword(BuiltinServer::RootPassword);
        db.setConnectOptions("MYSQL_OPT_CONNECT_TIMEOUT=5");
        if (!db.open())
            error = db.lastError().text().trimmed() + " (" + db.lastError().nativeErrorCode() + ")";
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

// The NUL-separated command line of a process, empty when it is gone or not readable.
QStringList commandLine(qint64 pid)
{
    QFile file(QString("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList arguments;
    for (const QByteArray& argument : file.readAll().split('\0'))
        if (!argument.isEmpty())
            arguments << QString::fromLocal8Bit(argument);
    return arguments;
}

// A process that exists and has not ended (a zombie waiting for its parent has ended).
bool processAlive(qint64 pid)
{
    if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH))
        return false;
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const int close = text.lastIndexOf(')');
    const char state = close >= 0 && close + 2 < text.size() ? text.at(close + 2) : 'R';
    return state != 'Z' && state != 'X';
}

QString optionValue(const QStringList& arguments, const QString& option)
{
    for (const QString& argument : arguments)
        if (argument.startsWith(option + "="))
            return argument.mid(option.size() + 1);
    return QString();
}

// The bits of the SUPER, FILE and REPLICATION SLAVE ADMIN rights in mysql.global_priv: the
// rights that let SQL write files (the server's logs, relay logs and SELECT ... INTO OUTFILE).
const char* const FileRightsMask = "17179902464";

std::unique_ptr<BuiltinServer>& programServer()
{
    static std::unique_ptr<BuiltinServer> server;
    return server;
}
std::unique_ptr<BuiltinServer::Lease>& programLease()
{
    static std::unique_ptr<BuiltinServer::Lease> lease;
    return lease;
}
struct ProgramLocation
{
    QString dir;
    int port = BuiltinServer::DefaultPort;
    bool autoStart = true;
};
ProgramLocation& programLocation()
{
    static ProgramLocation location;
    return location;
}

} // namespace

// The lock under which the instance is started and stopped and leases are counted. It is
// taken again by the same process without waiting (the steps call one another).
class BuiltinServer::StartLock
{
public:
    explicit StartLock(const BuiltinServer& server) : m_path(server.lockPath())
    {
        Held& held = locks()[m_path];
        if (held.depth++ > 0)
            return;
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        held.fd = ::open(QFile::encodeName(m_path).constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        if (held.fd < 0) {
            locks().remove(m_path);
            throw EKwError("Berkas " + m_path + " tidak dapat dibuka.");
        }
        // Another copy may be starting the server: that takes a while on a first start.
        QDeadlineTimer deadline(300000);
        while (::flock(held.fd, LOCK_EX | LOCK_NB) != 0) {
            if (deadline.hasExpired()) {
                ::close(held.fd);
                locks().remove(m_path);
                throw EKwError("Server bawaan sedang dijalankan atau dihentikan oleh program lain; "
                               "ulangi sebentar lagi.");
            }
            pause(50);
        }
    }
    ~StartLock()
    {
        Held& held = locks()[m_path];
        if (--held.depth > 0)
            return;
        ::close(held.fd); // releases the lock
        locks().remove(m_path);
    }
    StartLock(const StartLock&) = delete;
    StartLock& operator=(const StartLock&) = delete;

private:
    struct Held
    {
        int fd = -1;
        int depth = 0;
    };
    static QHash<QString, Held>& locks()
    {
        static QHash<QString, Held> held;
        return held;
    }
    QString m_path;
};

BuiltinServer::BuiltinServer(const QString& dataDir, int port)
    : m_dir(QDir(dataDir).absolutePath()), m_port(port), m_listen(LocalAddress)
{
}

BuiltinServer::~BuiltinServer() = default;

void BuiltinServer::setListenAddress(const QString& address)
{
    m_listen = checkedAddress(address);
}

QString BuiltinServer::defaultDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Tokora/mariadb";
}

bool BuiltinServer::isLocalAddress(const QString& address)
{
    const QString a = address.trimmed().toLower();
    if (a == "localhost" || a == "::1")
        return true;
    in_addr v4{};
    return ::inet_pton(AF_INET, a.toLatin1().constData(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}

QString BuiltinServer::checkedAddress(const QString& address)
{
    const QString a = address.trimmed();
    if (a.isEmpty() || a.compare("localhost", Qt::CaseInsensitive) == 0)
        return LocalAddress;
    in_addr v4{};
    in6_addr v6{};
    if (::inet_pton(AF_INET, a.toLatin1().constData(), &v4) == 1 ||
        ::inet_pton(AF_INET6, a.toLatin1().constData(), &v6) == 1)
        return a;
    throw EKwError("Alamat server bawaan \"" + a +
                   "\" tidak valid. Isi alamat IP komputer ini di jaringan, atau 0.0.0.0 untuk melayani "
                   "semua jaringan, atau 127.0.0.1 untuk komputer ini saja.");
}

bool BuiltinServer::namesBuiltin(const QString& host, int port)
{
    const QString h = host.trimmed().toLower();
    return port == programPort() && (h == "localhost" || h == LocalAddress);
}

bool BuiltinServer::answers(const QString& host, int port, int timeoutMs)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const QByteArray node = host.trimmed().toLocal8Bit();
    if (::getaddrinfo(node.constData(), QByteArray::number(port).constData(), &hints, &found) != 0)
        return false;
    bool ok = false;
    for (addrinfo* a = found; a && !ok; a = a->ai_next)
        ok = connectWithin(a->ai_addr, a->ai_addrlen, timeoutMs);
    ::freeaddrinfo(found);
    return ok;
}

QString BuiltinServer::configuredAddress()
{
    QSettings ini(AppDir + "setting.ini", QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    const QString address = ini.value("server_bawaan/alamat").toString().trimmed();
    return address.isEmpty() ? LocalAddress : address;
}

QString BuiltinServer::dataPath() const
{
    return m_dir + "/data";
}
QString BuiltinServer::filesPath() const
{
    return m_dir + "/files";
}
// The server's own temporary files (sorts, temporary tables), away from what others clean.
QString BuiltinServer::tmpPath() const
{
    return m_dir + "/tmp";
}
QString BuiltinServer::pidPath() const
{
    return m_dir + "/mariadbd.pid";
}
QString BuiltinServer::logPath() const
{
    return m_dir + "/mariadbd.log";
}
QString BuiltinServer::leasesPath() const
{
    return m_dir + "/leases";
}
QString BuiltinServer::holdPath() const
{
    return m_dir + "/tokora-admin.hold";
}
QString BuiltinServer::lockPath() const
{
    return m_dir + "/tokora.lock";
}
QString BuiltinServer::readyMarkerPath() const
{
    return m_dir + "/tokora-ready";
}
QString BuiltinServer::installedMarkerPath() const
{
    return m_dir + "/tokora-installed";
}

QString BuiltinServer::socketPath() const
{
    // A unix socket path holds at most 107 bytes; a deep home folder falls back to the temp folder.
    const QString inside = m_dir + "/mariadbd.sock";
    if (QFile::encodeName(inside).size() < 100)
        return inside;
    return QDir::tempPath() + QString("/tokora-%1-%2.sock").arg(geteuid()).arg(m_port);
}

bool BuiltinServer::initialised() const
{
    return QFileInfo(dataPath() + "/mysql").isDir() &&
           (QFileInfo::exists(installedMarkerPath()) || QFileInfo::exists(readyMarkerPath()));
}

qint64 BuiltinServer::runningPid() const
{
    QFile file(pidPath());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const qint64 pid = file.readAll().trimmed().toLongLong();
    if (!processAlive(pid) || optionValue(commandLine(pid), "--datadir") != dataPath())
        return 0;
    return pid;
}

bool BuiltinServer::running() const
{
    return runningPid() != 0;
}

QString BuiltinServer::runningAddress() const
{
    const qint64 pid = runningPid();
    return pid ? optionValue(commandLine(pid), "--bind-address") : QString();
}

void BuiltinServer::initialise()
{
    // mariadb-install-db now and then fails on a heavily loaded machine; a second try on a
    // clean folder is all it takes.
    QString output;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0)
            QThread::msleep(500);
        if (installDatadir(output))
            return;
    }
    throw EKwError("Server bawaan tidak dapat disiapkan.\n" + output);
}

bool BuiltinServer::installDatadir(QString& output)
{
    // A datadir left half-made by an interrupted first start is made again from scratch.
    if (QFileInfo::exists(dataPath()))
        QDir(dataPath()).removeRecursively();
    QFile::remove(readyMarkerPath());
    const QString program = findProgram({"mariadb-install-db", "mysql_install_db"});
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(program, QStringList{"--no-defaults"} + runAsArguments() +
                               QStringList{"--datadir=" + dataPath(), "--tmpdir=" + tmpPath(),
                                           "--auth-root-authentication-method=socket", "--skip-test-db",
                                           "--skip-name-resolve"});
    // A few seconds on a busy machine: the window keeps repainting meanwhile.
    QDeadlineTimer deadline(300000);
    while (install.state() != QProcess::NotRunning && !deadline.hasExpired())
        if (!install.waitForFinished(100))
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (install.state() == QProcess::NotRunning && install.exitStatus() == QProcess::NormalExit &&
        install.exitCode() == 0) {
        QFile marker(installedMarkerPath());
        if (marker.open(QIODevice::WriteOnly))
            marker.write("mariadb-install-db selesai.\n");
        return true;
    }
    const QByteArray all = install.readAll();
    QFile log(m_dir + "/install.log");
    if (log.open(QIODevice::WriteOnly | QIODevice::Truncate))
        log.write(all);
    // The first lines say what went wrong; the rest is the tool's general advice.
    output = QString::fromLocal8Bit(all).trimmed().left(600);
    if (install.state() != QProcess::NotRunning) {
        install.kill();
        install.waitForFinished(5000);
    }
    QDir(dataPath()).removeRecursively();
    return false;
}

void BuiltinServer::prepareFolders()
{
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    if (!QDir().mkpath(m_dir) || !QDir().mkpath(leasesPath()) || !QDir().mkpath(filesPath()) ||
        !QDir().mkpath(tmpPath()))
        throw EKwError("Folder " + m_dir + " tidak dapat dibuat.");
    QFile::setPermissions(m_dir, ownerOnly);
    QFile::setPermissions(leasesPath(), ownerOnly);
    QFile::setPermissions(tmpPath(), ownerOnly);
    // The only folder SQL may read files from or write them to: empty, and not writable.
    QFile::setPermissions(filesPath(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
}

QString BuiltinServer::writeInitFile(bool firstStart) const
{
    // Runs at every start, before the server takes connections: root gets the program's
    // password for TCP logins from this computer (IPv4 and IPv6), and from other computers only
    // while the server listens for them. No login over TCP keeps a right that lets SQL write a
    // file. The socket login (this computer's user only) stays as it is.
    const QString pw = "'" + RootPassword + "'";
    QStringList hosts{"127.0.0.1", "::1"};
    const bool servesOthers = !isLocalAddress(m_listen);
    if (servesOthers)
        hosts << "%";
    QStringList sql;
    if (firstStart)
        sql << "ALTER USER 'root'@'localhost' IDENTIFIED VIA unix_socket OR mysql_native_password USING "
               "PASSWORD(" +
                   pw + ");";
    for (const QString& host : hosts)
        sql << "CREATE USER IF NOT EXISTS 'root'@'" + host + "' IDENTIFIED BY " + pw + ";"
            << "ALTER USER 'root'@'" + host + "' IDENTIFIED BY " + pw + ";"
            << "GRANT ALL PRIVILEGES ON *.* TO 'root'@'" + host + "' WITH GRANT OPTION;";
    if (!servesOthers)
        sql << "DROP USER IF EXISTS 'root'@'%';";
    sql << QString("UPDATE mysql.global_priv SET Priv = JSON_SET(Priv, '$.access', CAST(JSON_VALUE(Priv, "
                   "'$.access') AS UNSIGNED) & ~%1) WHERE JSON_VALUE(Priv, '$.access') IS NOT NULL AND NOT "
                   "(User = 'root' AND Host = 'localhost') AND User <> 'mariadb.sys';")
               .arg(FileRightsMask)
        << "FLUSH PRIVILEGES;";
    const QString path = m_dir + "/tokora-init.sql";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EKwError("Berkas " + path + " tidak dapat ditulis: " + file.errorString());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(sql.join('\n').toUtf8() + '\n');
    return path;
}

void BuiltinServer::start()
{
    StartLock lock(*this);
    startLocked();
}

void BuiltinServer::startLocked()
{
    if (running()) {
        const QString address = runningAddress();
        if (address == m_listen)
            return;
        if (users() > 0)
            throw EKwError(QString("Server bawaan sedang dipakai program Tokora dengan alamat %1. Tutup "
                                   "semua program Tokora di komputer ini, lalu ulangi.")
                               .arg(address));
        stopLocked();
    }
    const QString program = findProgram({"mariadbd", "mysqld"});
    prepareFolders();
    if (!initialised())
        initialise();

    const bool firstStart = !QFileInfo::exists(readyMarkerPath());
    const QString initFile = writeInitFile(firstStart);
    QFile::remove(pidPath());
    QProcess server;
    server.setProgram(program);
    server.setArguments(QStringList{"--no-defaults"} + runAsArguments() +
                        QStringList{"--datadir=" + dataPath(), "--tmpdir=" + tmpPath(),
                                    "--port=" + QString::number(m_port), "--socket=" + socketPath(),
                                    "--bind-address=" + m_listen, "--skip-name-resolve",
                                    "--secure-file-priv=" + filesPath(),
                                    "--skip-symbolic-links", // no table data in another folder
                                    "--local-infile=0", "--pid-file=" + pidPath(), "--log-error=" + logPath(),
                                    "--init-file=" + initFile});
    server.setWorkingDirectory(m_dir);
    server.setStandardInputFile(QProcess::nullDevice());
    server.setStandardOutputFile(QProcess::nullDevice());
    server.setStandardErrorFile(QProcess::nullDevice());
    // On its own: the server outlives the copy of the program that started it.
    qint64 pid = 0;
    if (!server.startDetached(&pid)) {
        QFile::remove(initFile);
        throw EKwError("Server bawaan tidak dapat dijalankan: " + server.errorString());
    }
    try {
        waitUntilReady(pid, firstStart);
    } catch (...) {
        QFile::remove(initFile);
        if (processAlive(pid)) {
            ::kill(pid_t(pid), SIGKILL);
            for (int i = 0; i < 100 && processAlive(pid); ++i)
                pause(50);
        }
        throw;
    }
    QFile::remove(initFile);
    QFile marker(readyMarkerPath());
    if (marker.open(QIODevice::WriteOnly))
        marker.write("Server bawaan Tokora siap.\n");
}

void BuiltinServer::waitUntilReady(qint64 pid, bool firstStart)
{
    // A fresh datadir needs a few seconds for InnoDB to create its files.
    QDeadlineTimer deadline(firstStart ? 120000 : 60000);
    QString loginError;
    while (!deadline.hasExpired()) {
        if (!processAlive(pid))
            throw EKwError("Server bawaan berhenti saat dijalankan.\n" + logTail());
        if (answers(LocalAddress, m_port, 200)) {
            loginError = tryRootLogin(m_port);
            if (loginError.isEmpty())
                return;
            if (loginError.contains("(1045)")) // the datadir holds another root password
                throw EKwError("Server bawaan menolak login root.\n" + loginError);
        }
        pause(100);
    }
    throw EKwError("Server bawaan tidak menjawab.\n" + (loginError.isEmpty() ? logTail() : loginError));
}

QString BuiltinServer::logTail() const
{
    QFile log(logPath());
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    if (log.size() > 2000)
        log.seek(log.size() - 2000);
    const QStringList lines = QString::fromLocal8Bit(log.readAll()).split('\n', Qt::SkipEmptyParts);
    return lines.mid(qMax(0, lines.size() - 6)).join('\n');
}

void BuiltinServer::stop()
{
    StartLock lock(*this);
    stopLocked();
}

void BuiltinServer::stopLocked()
{
    const qint64 pid = runningPid();
    QFile::remove(holdPath());
    if (!pid)
        return;
    ::kill(pid_t(pid), SIGTERM); // a clean shutdown takes a second or two
    QDeadlineTimer deadline(120000);
    while (processAlive(pid) && !deadline.hasExpired())
        pause(50);
    if (processAlive(pid)) {
        ::kill(pid_t(pid), SIGKILL);
        for (int i = 0; i < 100 && processAlive(pid); ++i)
            pause(50);
    }
    QFile::remove(pidPath());
}

BuiltinServer::Lease::Lease(BuiltinServer& server, int fd, const QString& path)
    : m_server(server), m_fd(fd), m_path(path)
{
}

BuiltinServer::Lease::~Lease()
{
    try {
        m_server.releaseLease(*this);
    } catch (...) {
        // Ending anyway: a server left running is stopped by the next copy that ends.
    }
}

std::unique_ptr<BuiltinServer::Lease> BuiltinServer::takeLease()
{
    StartLock lock(*this);
    QDir().mkpath(leasesPath());
    static int taken = 0;
    const QString path = QString("%1/%2-%3.lease").arg(leasesPath()).arg(::getpid()).arg(++taken);
    const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (fd >= 0)
            ::close(fd);
        throw EKwError("Berkas " + path + " tidak dapat dibuat.");
    }
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::write(fd, pid.constData(), size_t(pid.size())) < 0) {
        // the lock is what counts; the text only helps a person looking at the folder
    }
    return std::unique_ptr<Lease>(new Lease(*this, fd, path));
}

int BuiltinServer::users() const
{
    StartLock lock(*this);
    int live = 0;
    const QStringList files = QDir(leasesPath()).entryList({"*.lease"}, QDir::Files);
    for (const QString& name : files) {
        const QByteArray path = QFile::encodeName(leasesPath() + "/" + name);
        const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData()); // its copy ended without giving it back
        else
            ++live;
        ::close(fd);
    }
    return live;
}

void BuiltinServer::releaseLease(Lease& lease)
{
    StartLock lock(*this);
    ::unlink(QFile::encodeName(lease.m_path).constData());
    ::close(lease.m_fd);
    if (running() && users() == 0 && !held())
        stopLocked();
}

void BuiltinServer::hold()
{
    StartLock lock(*this);
    const qint64 pid = runningPid();
    if (!pid)
        throw EKwError("Server bawaan tidak berjalan.");
    QFile file(holdPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EKwError("Berkas " + holdPath() + " tidak dapat ditulis: " + file.errorString());
    file.write(QByteArray::number(pid) + '\n');
}

bool BuiltinServer::held() const
{
    QFile file(holdPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 pid = file.readAll().trimmed().toLongLong();
    return pid != 0 && pid == runningPid();
}

bool BuiltinServer::releaseHold()
{
    StartLock lock(*this);
    QFile::remove(holdPath());
    if (!running() || users() > 0)
        return false;
    stopLocked();
    return true;
}

bool BuiltinServer::autoStart()
{
    return programLocation().autoStart;
}
void BuiltinServer::setAutoStart(bool on)
{
    programLocation().autoStart = on;
}

void BuiltinServer::setProgramLocation(const QString& dataDir, int port)
{
    shutdown();
    programLocation().dir = dataDir;
    programLocation().port = port;
}

QString BuiltinServer::programDataDir()
{
    return programLocation().dir.isEmpty() ? defaultDataDir() : programLocation().dir;
}

int BuiltinServer::programPort()
{
    return programLocation().port;
}

bool BuiltinServer::ensureRunningFor(const QString& host, int port)
{
    if (!autoStart() || !namesBuiltin(host, port))
        return false;
    auto& server = programServer();
    if (!server)
        server = std::make_unique<BuiltinServer>(programDataDir(), programPort());
    server->setListenAddress(configuredAddress());
    bool started = false;
    {
        StartLock lock(*server);
        if (!server->running()) {
            if (answers(LocalAddress, server->port()))
                return false; // another server answers on the port: not this computer's own
            programLease().reset();
            server->startLocked();
            started = true;
        }
        if (!programLease())
            programLease() = server->takeLease();
    }
    return started;
}

void BuiltinServer::shutdown()
{
    programLease().reset();
    programServer().reset();
}
