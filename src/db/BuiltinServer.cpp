#include "db/BuiltinServer.h"

#include "util/KwExceptions.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

const QString BuiltinServer::RootUser = QStringLiteral("root");
const QString BuiltinServer::RootPassword = QStringLiteral("pavo418");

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
        db.setHostName("127.0.0.1");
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

} // namespace

BuiltinServer::BuiltinServer(const QString& dataDir, int port)
    : m_dir(QDir(dataDir).absolutePath()), m_port(port)
{
}

BuiltinServer::~BuiltinServer()
{
    stop();
}

QString BuiltinServer::defaultDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/mariadb";
}

bool BuiltinServer::namesBuiltin(const QString& host, int port)
{
    const QString h = host.trimmed().toLower();
    return port == DefaultPort && (h == "localhost" || h == "127.0.0.1");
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

QString BuiltinServer::dataPath() const
{
    return m_dir + "/data";
}
QString BuiltinServer::pidPath() const
{
    return m_dir + "/mariadbd.pid";
}
QString BuiltinServer::logPath() const
{
    return m_dir + "/mariadbd.log";
}
QString BuiltinServer::readyMarkerPath() const
{
    return m_dir + "/tokora-ready";
}

QString BuiltinServer::socketPath() const
{
    // A unix socket path holds at most 107 bytes; a deep home folder falls back to the temp folder.
    const QString inside = m_dir + "/mariadbd.sock";
    if (QFile::encodeName(inside).size() < 100)
        return inside;
    return QDir::tempPath() + QString("/tokora-%1-%2.sock").arg(geteuid()).arg(m_port);
}

QString BuiltinServer::installedMarkerPath() const
{
    return m_dir + "/tokora-installed";
}

bool BuiltinServer::initialised() const
{
    return QFileInfo(dataPath() + "/mysql").isDir() &&
           (QFileInfo::exists(installedMarkerPath()) || QFileInfo::exists(readyMarkerPath()));
}

bool BuiltinServer::running() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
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
    const QString program = findProgram({"mariadb-install-db", "mysql_install_db"});
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(program,
                  QStringList{"--no-defaults"} + runAsArguments() +
                      QStringList{"--datadir=" + dataPath(), "--auth-root-authentication-method=socket",
                                  "--skip-test-db", "--skip-name-resolve"});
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

QString BuiltinServer::writeInitFile() const
{
    // Runs once at the first start, before the server takes connections: root gets the program's
    // password for TCP logins from this computer (IPv4 and IPv6); the socket login stays.
    const QString pw = "'" + RootPassword + "'";
    const QStringList sql{"ALTER USER 'root'@'localhost' IDENTIFIED VIA unix_socket OR mysql_native_password "
                          "USING PASSWORD(" +
                              pw + ");",
                          "CREATE USER IF NOT EXISTS 'root'@'127.0.0.1' IDENTIFIED BY " + pw + ";",
                          "ALTER USER 'root'@'127.0.0.1' IDENTIFIED BY " + pw + ";",
                          "GRANT ALL PRIVILEGES ON *.* TO 'root'@'127.0.0.1' WITH GRANT OPTION;",
                          "CREATE USER IF NOT EXISTS 'root'@'::1' IDENTIFIED BY " + pw + ";",
                          "ALTER USER 'root'@'::1' IDENTIFIED BY " + pw + ";",
                          "GRANT ALL PRIVILEGES ON *.* TO 'root'@'::1' WITH GRANT OPTION;",
                          "FLUSH PRIVILEGES;"};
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
    if (running())
        return;
    const QString program = findProgram({"mariadbd", "mysqld"});
    if (!QDir().mkpath(m_dir))
        throw EKwError("Folder " + m_dir + " tidak dapat dibuat.");
    QFile::setPermissions(m_dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!initialised())
        initialise();

    const bool firstStart = !QFileInfo::exists(readyMarkerPath());
    QStringList args = QStringList{"--no-defaults"} + runAsArguments() +
                       QStringList{"--datadir=" + dataPath(),  "--port=" + QString::number(m_port),
                                   "--socket=" + socketPath(), "--bind-address=127.0.0.1",
                                   "--skip-name-resolve",      "--pid-file=" + pidPath(),
                                   "--log-error=" + logPath()};
    QString initFile;
    if (firstStart) {
        initFile = writeInitFile();
        args << "--init-file=" + initFile;
    }

    m_process = std::make_unique<QProcess>();
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    m_process->start(program, args);
    try {
        if (!m_process->waitForStarted(15000))
            throw EKwError("Server bawaan tidak dapat dijalankan: " + m_process->errorString());
        waitUntilReady(firstStart);
    } catch (...) {
        stop();
        if (!initFile.isEmpty())
            QFile::remove(initFile);
        throw;
    }
    if (!initFile.isEmpty())
        QFile::remove(initFile);
    QFile marker(readyMarkerPath());
    if (marker.open(QIODevice::WriteOnly))
        marker.write("Server bawaan Tokora siap.\n");
}

void BuiltinServer::waitUntilReady(bool firstStart)
{
    // A fresh datadir needs a few seconds for InnoDB to create its files.
    QDeadlineTimer deadline(firstStart ? 120000 : 60000);
    QString loginError;
    while (!deadline.hasExpired()) {
        if (m_process->state() == QProcess::NotRunning)
            throw EKwError("Server bawaan berhenti saat dijalankan.\n" + logTail());
        if (answers("127.0.0.1", m_port, 200)) {
            loginError = tryRootLogin(m_port);
            if (loginError.isEmpty())
                return;
            if (loginError.contains("(1045)")) // the datadir holds another root password
                throw EKwError("Server bawaan menolak login root.\n" + loginError);
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(100);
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
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate(); // SIGTERM: a clean shutdown takes a second or two
        if (!m_process->waitForFinished(120000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    m_process.reset();
}

namespace {
std::unique_ptr<BuiltinServer>& programInstance()
{
    static std::unique_ptr<BuiltinServer> instance;
    return instance;
}
} // namespace

namespace {
bool& autoStartFlag()
{
    static bool on = true;
    return on;
}
} // namespace

bool BuiltinServer::autoStart()
{
    return autoStartFlag();
}
void BuiltinServer::setAutoStart(bool on)
{
    autoStartFlag() = on;
}

bool BuiltinServer::ensureRunningFor(const QString& host, int port)
{
    if (!autoStart() || !namesBuiltin(host, port) || answers("127.0.0.1", port))
        return false;
    auto& instance = programInstance();
    if (instance && instance->running())
        return false;
    instance = std::make_unique<BuiltinServer>(defaultDataDir(), port);
    try {
        instance->start();
    } catch (...) {
        instance.reset();
        throw;
    }
    return true;
}

void BuiltinServer::shutdown()
{
    programInstance().reset();
}
