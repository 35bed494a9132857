#include "db/KwSideRead.h"

#include "db/KwDBModule.h"
#include "db/KwTransaction.h"
#include "util/KwExceptions.h"

#include <QAtomicInteger>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Where the program's connection points at the moment the read is asked for.
struct SideParams
{
    QString host;
    int port = 0;
    QString user;
    QString password;
    QString database;
    QString options;
};

// Thrown on the side thread when its connection cannot be opened: the read goes back to the
// program's connection.
struct SideUnavailable
{
};

// The side connection's name while it lives; it is closed and removed when the read ends,
// also when the read fails.
class SideConnection
{
public:
    SideConnection()
    {
        static QAtomicInteger<quint64> serial;
        m_name = QStringLiteral("kwdb-side-%1").arg(serial.fetchAndAddRelaxed(1));
    }
    ~SideConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    const QString& name() const { return m_name; }

private:
    QString m_name;
};

TKwRowSet readBeside(const SideParams& p, const QString& sql)
{
    SideConnection side;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), side.name());
    db.setHostName(p.host);
    db.setPort(p.port);
    db.setUserName(p.user);
    db.setPassword(p.password);
    db.setDatabaseName(p.database);
    db.setConnectOptions(p.options);
    if (!db.open())
        throw SideUnavailable();
    for (const QString& statement : TKwDB::SessionStatements())
        if (!QSqlQuery(db).exec(statement))
            throw SideUnavailable();
    return ReadRowSet(db, sql, false);
}

} // namespace

TKwSideRead::TKwSideRead(const QString& sql) : m_sql(sql)
{
    const QSqlDatabase program = QSqlDatabase::database(QLatin1String(TKwDB::ConnectionName), false);
    if (KwTransaction::Active() || !program.isValid() || !program.isOpen() ||
        program.driverName() != QLatin1String("QMYSQL"))
        return;
    QSqlQuery q(program);
    if (!q.exec(QStringLiteral("select database()")) || !q.next())
        return; // the read itself reports what is wrong with the connection
    const SideParams params{program.hostName(), program.port(),        program.userName(),
                            program.password(), q.value(0).toString(), program.connectOptions()};
    m_side = std::async(std::launch::async, [params, sql] { return readBeside(params, sql); });
}

TKwSideRead::~TKwSideRead()
{
    if (m_side.valid())
        m_side.wait();
}

TKwRowSet TKwSideRead::rows()
{
    if (m_side.valid()) {
        try {
            return m_side.get();
        } catch (const SideUnavailable&) {
        }
    }
    const QSqlDatabase program = QSqlDatabase::database(QLatin1String(TKwDB::ConnectionName), false);
    if (!program.isValid() || !program.isOpen())
        throw EDatabaseError(2006, QStringLiteral("Koneksi database belum dibuka"));
    return ReadRowSet(program, m_sql, false);
}
