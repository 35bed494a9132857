// The program's own database server: where it listens, what its login may not do, and when
// it runs (copies of the program using it, tokora-admin holding it, a lost connection).

#include "ScriptedMessages.h"
#include "app/AdminServer.h"
#include "db/BuiltinServer.h"
#include "db/KwDBModule.h"
#include "db/TypeUnit.h"
#include "util/KwExceptions.h"

#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    ::close(fd);
    return ntohs(a.sin_port);
}

// One statement run as a client computer would, with the program's login: the first value,
// or "error <code>".
QString asRoot(int port, const QString& sql)
{
    QString result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QMYSQL", "probe");
        db.setHostName("127.0.0.1");
        db.setPort(port);
        db.setUserName(BuiltinServer::RootUser);
        db.setPassword(BuiltinServer::RootPassword);
        db.setDatabaseName("test_files");
        if (!db.open()) {
            result = "no login " + db.lastError().nativeErrorCode();
        } else {
            QSqlQuery q(db);
            if (!q.exec(sql))
                result = "error " + q.lastError().nativeErrorCode();
            else if (q.next())
                result = q.value(0).isNull() ? QString("NULL") : q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase("probe");
    return result;
}

struct AdminRun
{
    int status;
    QString out;
    QString err;
};

} // namespace

class TestBuiltinServer : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;    // the shared server's data folder, and files it must not write
    QTemporaryDir m_appDir; // beside the "program": setting.ini
    int m_port = 0;
    std::unique_ptr<BuiltinServer> m_server;

    QString path(const QString& name) const { return m_dir.path() + "/" + name; }

    AdminRun admin(const QStringList& arguments)
    {
        const QList<AdminCommand> commands{{"server", "server", AdminServer}};
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        const int status = RunAdmin(QStringList{"--port", QString::number(m_port)} + arguments, commands,
                                    outStream, errStream);
        outStream.flush();
        errStream.flush();
        return {status, out, err};
    }

    void writeAddressSetting(const QString& address)
    {
        QSettings ini(AppDir + "setting.ini", QSettings::IniFormat);
        if (address.isEmpty())
            ini.remove("server_bawaan");
        else
            ini.setValue("server_bawaan/alamat", address);
    }

private slots:
    void initTestCase();
    void cleanupTestCase();

    void namesBuiltin_data();
    void namesBuiltin();
    void addresses_data();
    void addresses();
    void defaultDataDirIsUnderTheUsersDataFolder();

    void listensOnThisComputerOnly();
    void sqlReachesNoFile_data();
    void sqlReachesNoFile();
    void servingOtherComputersIsAChoice();
    void stopsWhenTheLastCopyEnds();
    void adminKeepsItRunningWithoutCopies();
    void lostConnectionStartsItAgain();
    void interruptedFirstStartIsRedone();
    void busyPortIsReported();
};

void TestBuiltinServer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QCoreApplication::setApplicationName("Tokora");
    SetAppDirs(m_appDir.path());
    m_port = freePort();
    BuiltinServer::setProgramLocation(path("mariadb"), m_port);
    m_server = std::make_unique<BuiltinServer>(path("mariadb"), m_port);
    m_server->start();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QMYSQL", "setup");
        db.setHostName("127.0.0.1");
        db.setPort(m_port);
        db.setUserName(BuiltinServer::RootUser);
        db.setPassword(BuiltinServer::RootPassword);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("CREATE DATABASE test_files"));
        QVERIFY(q.exec("CREATE TABLE test_files.t (a TEXT)"));
    }
    QSqlDatabase::removeDatabase("setup");
}

void TestBuiltinServer::cleanupTestCase()
{
    BuiltinServer::shutdown();
    if (m_server)
        m_server->stop();
}

void TestBuiltinServer::namesBuiltin_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("builtin");
    QTest::newRow("localhost") << "localhost" << true;
    QTest::newRow("capitals and blanks") << " LocalHost " << true;
    QTest::newRow("loopback") << "127.0.0.1" << true;
    QTest::newRow("other host") << "kasir-1" << false;
    QTest::newRow("empty host") << "" << false;
}

void TestBuiltinServer::namesBuiltin()
{
    QFETCH(QString, host);
    QFETCH(bool, builtin);
    QCOMPARE(BuiltinServer::namesBuiltin(host, m_port), builtin);
    QVERIFY(!BuiltinServer::namesBuiltin(host, m_port + 1));
}

void TestBuiltinServer::addresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("checked"); // empty: refused
    QTest::addColumn<bool>("local");
    QTest::newRow("default") << ""
                             << "127.0.0.1" << true;
    QTest::newRow("localhost") << "localhost"
                               << "127.0.0.1" << true;
    QTest::newRow("loopback") << "127.0.0.1"
                              << "127.0.0.1" << true;
    QTest::newRow("IPv6 loopback") << "::1"
                                   << "::1" << true;
    QTest::newRow("every network") << "0.0.0.0"
                                   << "0.0.0.0" << false;
    QTest::newRow("every IPv6 network") << "::"
                                        << "::" << false;
    QTest::newRow("the shop's network") << " 192.168.1.5 "
                                        << "192.168.1.5" << false;
    QTest::newRow("a name") << "kasir-1"
                            << "" << false;
    QTest::newRow("a typing error") << "192.168.1"
                                    << "" << false;
}

void TestBuiltinServer::addresses()
{
    QFETCH(QString, address);
    QFETCH(QString, checked);
    QFETCH(bool, local);
    if (checked.isEmpty()) {
        QVERIFY_EXCEPTION_THROWN(BuiltinServer::checkedAddress(address), EKwError);
        return;
    }
    QCOMPARE(BuiltinServer::checkedAddress(address), checked);
    QCOMPARE(BuiltinServer::isLocalAddress(checked), local);
}

void TestBuiltinServer::defaultDataDirIsUnderTheUsersDataFolder()
{
    QVERIFY(BuiltinServer::defaultDataDir().endsWith("/Tokora/mariadb"));
}

// First start: the server of this data folder runs on its own, for this computer only, with
// the program's login over IPv4 and IPv6 and no file the program leaves behind.
void TestBuiltinServer::listensOnThisComputerOnly()
{
    QVERIFY(m_server->running());
    QCOMPARE(m_server->runningAddress(), QString("127.0.0.1"));
    QCOMPARE(asRoot(m_port, "select @@bind_address"), QString("127.0.0.1"));
    QCOMPARE(asRoot(m_port, "select group_concat(host order by host) from mysql.user where user='root'"),
             QString("127.0.0.1,::1,localhost"));
    QVERIFY(!QFile::exists(path("mariadb/tokora-init.sql")));
    // a second start of a running server leaves it as it is
    const qint64 pid = m_server->runningPid();
    m_server->start();
    QCOMPARE(m_server->runningPid(), pid);
}

// What a client computer with the published password tries against the shop's files: every
// statement is refused, and no file appears.
void TestBuiltinServer::sqlReachesNoFile_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("result");
    const QString target = path("written-by-sql");
    QTest::newRow("into outfile") << "SELECT 'x' INTO OUTFILE '" + target + "'"
                                  << "error 1227";
    QTest::newRow("into dumpfile") << "SELECT 'x' INTO DUMPFILE '" + target + "'"
                                   << "error 1227";
    QTest::newRow("load_file") << "SELECT LOAD_FILE('/etc/passwd')"
                               << "NULL";
    QTest::newRow("load data") << "LOAD DATA INFILE '/etc/passwd' INTO TABLE t"
                               << "error 1045";
    QTest::newRow("general log to a file") << "SET GLOBAL general_log_file = '" + target + "'"
                                           << "error 1227";
    QTest::newRow("slow log to a file") << "SET GLOBAL slow_query_log_file = '" + target + "'"
                                        << "error 1227";
    QTest::newRow("relay log to a file")
        << "CHANGE MASTER TO MASTER_HOST = '10.0.0.1', RELAY_LOG_FILE = '" + target + "'"
        << "error 1227";
    // the folder is ignored: the table lands in the server's own data
    QTest::newRow("table data in a folder")
        << "CREATE TABLE t2 (a INT) DATA DIRECTORY = '" + m_dir.path() + "'"
        << "";
    QTest::newRow("granting itself the file right") << "GRANT FILE ON *.* TO 'root'@'127.0.0.1'"
                                                    << "error 1045";
    QTest::newRow("the secure folder") << "SELECT @@secure_file_priv" << path("mariadb/files/");
}

void TestBuiltinServer::sqlReachesNoFile()
{
    QFETCH(QString, sql);
    QFETCH(QString, result);
    QCOMPARE(asRoot(m_port, sql), result);
    QVERIFY(!QFile::exists(path("written-by-sql")));
    QVERIFY(!QFile::exists(path("test_files")));
    QVERIFY(QDir(path("mariadb/files")).isEmpty());
}

// Other computers are served only when the address says so; going back to this computer only
// takes their login away again. A server in use is not moved under the copies using it.
void TestBuiltinServer::servingOtherComputersIsAChoice()
{
    m_server->setListenAddress("0.0.0.0");
    m_server->start();
    QCOMPARE(m_server->runningAddress(), QString("0.0.0.0"));
    QCOMPARE(asRoot(m_port, "select @@bind_address"), QString("0.0.0.0"));
    QCOMPARE(asRoot(m_port, "select count(*) from mysql.user where user='root' and host='%'"), QString("1"));
    QCOMPARE(asRoot(m_port, "SELECT 'x' INTO OUTFILE '" + path("written-by-sql") + "'"),
             QString("error 1227"));

    {
        auto copy = m_server->takeLease();
        m_server->setListenAddress("127.0.0.1");
        bool refused = false;
        try {
            m_server->start();
        } catch (const EKwError& e) {
            refused = e.message().contains("sedang dipakai");
        }
        QVERIFY(refused);
        QCOMPARE(m_server->runningAddress(), QString("0.0.0.0"));
        m_server->hold(); // the copy below ends without stopping it
    }
    m_server->start();
    QCOMPARE(m_server->runningAddress(), QString("127.0.0.1"));
    QCOMPARE(asRoot(m_port, "select count(*) from mysql.user where user='root' and host='%'"), QString("0"));
}

// Two copies use the server: the first to end leaves it running for the second. A copy that
// crashed (its lease file left behind, nobody holding it) does not count.
void TestBuiltinServer::stopsWhenTheLastCopyEnds()
{
    m_server->start();
    auto first = m_server->takeLease();
    auto second = m_server->takeLease();
    QCOMPARE(m_server->users(), 2);
    first.reset();
    QVERIFY(m_server->running());
    QCOMPARE(m_server->users(), 1);

    QFile crashed(path("mariadb/leases/99999-1.lease"));
    QVERIFY(crashed.open(QIODevice::WriteOnly));
    crashed.close();
    QCOMPARE(m_server->users(), 1);
    QVERIFY(!crashed.exists());

    second.reset();
    QVERIFY(!m_server->running());
    QVERIFY(!BuiltinServer::answers("127.0.0.1", m_port));
}

// tokora-admin server start keeps the server up while copies come and go; stop ends that, at
// once when no copy uses it, else when the last copy ends.
void TestBuiltinServer::adminKeepsItRunningWithoutCopies()
{
    AdminRun run = admin({"server", "status"});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.out.contains("tidak berjalan"), qPrintable(run.out));

    run = admin({"server", "start", "--listen", "127.0.0.1"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains("Hanya komputer ini"), qPrintable(run.out));
    {
        auto copy = m_server->takeLease();
    }
    QVERIFY(m_server->running());
    run = admin({"server", "status"});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.contains("tokora-admin server start: ya"), qPrintable(run.out));

    auto copy = m_server->takeLease();
    run = admin({"server", "stop"});
    QVERIFY2(run.out.contains("tetap berjalan selama 1 program"), qPrintable(run.out));
    QVERIFY(m_server->running());
    copy.reset();
    QVERIFY(!m_server->running());

    run = admin({"server", "start", "--listen", "kasir-1"});
    QCOMPARE(run.status, int(aeFailed));
    QVERIFY2(run.err.contains("tidak valid"), qPrintable(run.err));
    QVERIFY(!m_server->running());
    QCOMPARE(admin({"server", "restart"}).status, int(aeFailed));
}

// The program's connection names the built-in server: when the server stops under it, the
// next error starts it again and reconnects, with the address of setting.ini; the copy's
// end stops it.
void TestBuiltinServer::lostConnectionStartsItAgain()
{
    writeAddressSetting("0.0.0.0");
    TKwDB db;
    db.SetHost("localhost");
    db.SetPort(m_port);
    db.SetDatabase("test_files");
    QVERIFY(BuiltinServer::ensureRunningFor(db.Host(), db.Port()));
    QVERIFY(db.Connect());
    QCOMPARE(m_server->users(), 1);

    m_server->stop(); // the server dies under the program
    ScriptedMessages messages;
    try {
        db.GetInt("select 1");
        QFAIL("the server was stopped");
    } catch (const EDatabaseError& e) {
        ShowDBError(nullptr, e);
    }
    QCOMPARE(messages.texts(), QStringList{"Database terputus, sedang mencoba koneksi ulang"});
    QVERIFY(db.Connected());
    QCOMPARE(db.GetString("select @@bind_address"), QString("0.0.0.0"));
    QCOMPARE(m_server->users(), 1);

    BuiltinServer::shutdown();
    QVERIFY(!m_server->running());
    writeAddressSetting(QString());
}

// A first start that was cut short leaves a datadir without its marker: the next start
// makes it again instead of running a broken one.
void TestBuiltinServer::interruptedFirstStartIsRedone()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.path() + "/mariadb/data/mysql"));
    QFile half(dir.path() + "/mariadb/data/mysql/half-written");
    QVERIFY(half.open(QIODevice::WriteOnly));
    half.close();
    const int port = freePort();
    BuiltinServer server(dir.path() + "/mariadb", port);
    server.start();
    QVERIFY(!QFile::exists(half.fileName()));
    QVERIFY(BuiltinServer::answers("127.0.0.1", port));
    server.stop();
    QVERIFY(!server.running());
}

// A port taken by another program: the start fails with a message and leaves nothing running.
void TestBuiltinServer::busyPortIsReported()
{
    QTemporaryDir dir;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t size = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    const int port = ntohs(a.sin_port); // bound, not listening: nothing answers
    BuiltinServer server(dir.path(), port);
    bool failed = false;
    try {
        server.start();
    } catch (const EKwError& e) {
        failed = true;
        QVERIFY2(e.message().startsWith("Server bawaan"), qPrintable(e.message()));
    }
    ::close(fd);
    QVERIFY(failed);
    QVERIFY(!server.running());
}

QTEST_GUILESS_MAIN(TestBuiltinServer)
#include "tst_builtinserver.moc"
