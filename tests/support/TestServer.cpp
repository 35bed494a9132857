/*
 * Reads the test server's address from environment variables, with defaults for host and user.
 * Administrative statements run on one named admin connection that is opened on first use and
 * reused afterwards. createDatabase and dropDatabase both go through adminExec on that connection.
 * unreachableReason tries the connection once per process and caches the answer.
 */
#include "TestServer.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <stdexcept>

namespace {
QSqlDatabase adminConnection()
{
    const QString name = "tokora-test-admin";
    // The connection is registered under a fixed name, so later calls return the one the first
    // call opened.
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    QSqlDatabase db = QSqlDatabase::addDatabase("QMYSQL", name);
    db.setHostName(TestServer::host());
    db.setPort(TestServer::port());
    db.setUserName(TestServer::user());
    db.setPassword(TestServer::password());
    if (!db.open())
        throw std::runtime_error(db.lastError().text().toStdString());
    return db;
}
} // namespace

bool TestServer::available()
{
    // Only the port variable decides; host and user have defaults, and the password may be empty.
    return !qEnvironmentVariableIsEmpty("TOKORA_TEST_PORT");
}

QString TestServer::unreachableReason()
{
    // The static initializer runs once, so the server is tried once per process. A port that is
    // not positive is reported without trying to connect.
    static const QString reason = [] {
        if (port() <= 0)
            return QStringLiteral("TOKORA_TEST_PORT=%1 is not a port")
                .arg(qEnvironmentVariable("TOKORA_TEST_PORT"));
        try {
            adminConnection();
            return QString();
        } catch (const std::exception& e) {
            return QStringLiteral("%1:%2 %3").arg(host()).arg(port()).arg(QString::fromLocal8Bit(e.what()));
        }
    }();
    return reason;
}

QString TestServer::host()
{
    const QString h = qEnvironmentVariable("TOKORA_TEST_HOST");
    return h.isEmpty() ? QString("127.0.0.1") : h;
}

int TestServer::port()
{
    // 0 when the variable is unset or not a number.
    return qEnvironmentVariableIntValue("TOKORA_TEST_PORT");
}

QString TestServer::user()
{
    const QString u = qEnvironmentVariable("TOKORA_TEST_USER");
    return u.isEmpty() ? QString("root") : u;
}

QString TestServer::password()
{
    return qEnvironmentVariable("TOKORA_TEST_PASSWORD");
}

void TestServer::adminExec(const QString& sql)
{
    QSqlQuery q(adminConnection());
    if (!q.exec(sql))
        throw std::runtime_error((sql + ": " + q.lastError().text()).toStdString());
}

QString TestServer::createDatabase(const QString& prefix)
{
    // The name is the prefix, an underscore and the first 10 hex digits of a new UUID, so names
    // from separate runs do not collide.
    const QString name = prefix + "_" + QUuid::createUuid().toString(QUuid::Id128).left(10);
    adminExec("CREATE DATABASE `" + name + "` CHARACTER SET utf8mb4");
    return name;
}

void TestServer::dropDatabase(const QString& name)
{
    // IF EXISTS lets a name that is already gone be dropped without an exception.
    adminExec("DROP DATABASE IF EXISTS `" + name + "`");
}
