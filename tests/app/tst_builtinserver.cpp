#include "db/BuiltinServer.h"
#include "util/KwExceptions.h"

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

// Logs in as the program does and returns the first value of sql.
QVariant queryAsRoot(int port, const QString& sql)
{
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QMYSQL", "probe");
        db.setHostName("127.0.0.1");
        db.setPort(port);
        db.setUserName(BuiltinServer::RootUser);
        db.setPassword(BuiltinServer::RootPassword);
        if (!db.open())
            qWarning() << db.lastError().text();
        QSqlQuery q(db);
        if (q.exec(sql) && q.next())
            value = q.value(0);
    }
    QSqlDatabase::removeDatabase("probe");
    return value;
}

} // namespace

class TestBuiltinServer : public QObject
{
    Q_OBJECT
private slots:
    void namesBuiltin_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("builtin");
        QTest::newRow("localhost") << "localhost" << 9393 << true;
        QTest::newRow("capitals and blanks") << " LocalHost " << 9393 << true;
        QTest::newRow("loopback") << "127.0.0.1" << 9393 << true;
        QTest::newRow("other port") << "localhost" << 3306 << false;
        QTest::newRow("other host") << "kasir-1" << 9393 << false;
        QTest::newRow("empty host") << "" << 9393 << false;
    }
    void namesBuiltin()
    {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(bool, builtin);
        QCOMPARE(BuiltinServer::namesBuiltin(host, port), builtin);
    }

    void defaultDataDirIsUnderTheUsersDataFolder()
    {
        QCoreApplication::setApplicationName("Tokora");
        QVERIFY(BuiltinServer::defaultDataDir().endsWith("/Tokora/mariadb"));
    }

    // First start initialises the datadir and sets the root password; the second start reuses
    // it; stopping ends the process and frees the port.
    void startsConnectsAndStops()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const int port = freePort();
        QVERIFY(!BuiltinServer::answers("127.0.0.1", port));
        for (int round = 0; round < 2; ++round) {
            BuiltinServer server(dir.path() + "/mariadb", port);
            server.start();
            QVERIFY(server.running());
            QVERIFY(BuiltinServer::answers("127.0.0.1", port));
            QCOMPARE(queryAsRoot(port, "select @@bind_address").toString(), QString("127.0.0.1"));
            QCOMPARE(queryAsRoot(port, "select count(*) from mysql.user where user='root' and "
                                       "host in ('localhost','127.0.0.1','::1')")
                         .toInt(),
                     3);
            QVERIFY(!QFile::exists(dir.path() + "/mariadb/tokora-init.sql"));
            server.stop();
            QVERIFY(!server.running());
            QVERIFY(!BuiltinServer::answers("127.0.0.1", port));
        }
    }

    // A first start that was cut short leaves a datadir without its marker: the next start
    // makes it again instead of running a broken one.
    void interruptedFirstStartIsRedone()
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
        QCOMPARE(queryAsRoot(port, "select 1").toInt(), 1);
        server.stop();
    }

    // A port taken by another program: the start fails with a message and leaves nothing running.
    void busyPortIsReported()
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
};

QTEST_GUILESS_MAIN(TestBuiltinServer)
#include "tst_builtinserver.moc"
