#include "db/KwDatasetReader.h"

#include "db/KwDBModule.h"
#include "db/KwTransaction.h"
#include "util/KwExceptions.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <memory>

namespace {

const QString ReaderConnection = QStringLiteral("kwdb-reader");

// Where the program's connection points at the moment a read is asked for.
struct ConnectionParams
{
    QString host;
    int port = 0;
    QString user;
    QString password;
    QString options;
    bool operator==(const ConnectionParams& o) const
    {
        return host == o.host && port == o.port && user == o.user && password == o.password &&
               options == o.options;
    }
};

// The program session's current database and settings, as the worker's session must have them.
struct SessionState
{
    QString database;
    QStringList variables; // values of SessionVariables, in order (empty text for NULL)
    bool operator==(const SessionState& o) const
    {
        return database == o.database && variables == o.variables;
    }
};

const QStringList SessionVariables = {
    "character_set_client", "character_set_results", "collation_connection", "sql_mode", "time_zone",
    "tx_isolation"};

ConnectionParams paramsOf(const QSqlDatabase& db)
{
    return {db.hostName(), db.port(), db.userName(), db.password(), db.connectOptions()};
}

// Reads the program session's database and settings (one small query on its connection).
bool sessionOf(const QSqlDatabase& db, SessionState& state)
{
    QStringList columns{"database()"};
    for (const QString& v : SessionVariables)
        columns << "@@session." + v;
    QSqlQuery q(db);
    if (!q.exec("select " + columns.join(", ")) || !q.next())
        return false;
    state.database = q.value(0).toString();
    for (int i = 0; i < SessionVariables.size(); ++i)
        state.variables << q.value(i + 1).toString();
    return true;
}

QString literal(const QString& text)
{
    QString t = text;
    t.replace('\\', "\\\\").replace('\'', "''");
    return '\'' + t + '\'';
}
bool connectionLost(int code)
{
    return code == 2006 || code == 2013 || code == 2055;
}

// Lives on the worker thread: owns the worker's connection.
class ReaderWorker : public QObject
{
public:
    ~ReaderWorker() override { closeConnection(); }

    TKwRowSet read(const ConnectionParams& params, const SessionState& session, const QString& sql,
                   bool searchTexts)
    {
        try {
            ensureSession(params, session);
            return ReadRowSet(QSqlDatabase::database(ReaderConnection, false), sql, searchTexts);
        } catch (const EDatabaseError& e) {
            if (!connectionLost(e.code()))
                throw;
        }
        closeConnection();
        ensureSession(params, session);
        return ReadRowSet(QSqlDatabase::database(ReaderConnection, false), sql, searchTexts);
    }

    void closeConnection()
    {
        if (!QSqlDatabase::contains(ReaderConnection))
            return;
        {
            QSqlDatabase db = QSqlDatabase::database(ReaderConnection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(ReaderConnection);
        m_open = false;
    }

private:
    static void run(const QSqlDatabase& db, const QString& statement)
    {
        QSqlQuery q(db);
        if (!q.exec(statement))
            throw DatasetError(q.lastError());
    }

    // Opens the connection when the server or the account changed, then brings the session to
    // the program session's database and settings when they changed.
    void ensureSession(const ConnectionParams& params, const SessionState& session)
    {
        if (!m_open || !(params == m_params) || !QSqlDatabase::database(ReaderConnection, false).isOpen()) {
            closeConnection();
            QSqlDatabase db = QSqlDatabase::addDatabase("QMYSQL", ReaderConnection);
            db.setHostName(params.host);
            db.setPort(params.port);
            db.setUserName(params.user);
            db.setPassword(params.password);
            db.setConnectOptions(params.options);
            if (!db.open())
                throw DatasetError(db.lastError());
            m_params = params;
            m_session = SessionState();
            m_open = true;
        }
        if (session == m_session)
            return;
        const QSqlDatabase db = QSqlDatabase::database(ReaderConnection, false);
        if (!session.database.isEmpty() && session.database != m_session.database)
            run(db, "USE `" + QString(session.database).replace('`', "``") + "`");
        QStringList assignments;
        for (int i = 0; i < SessionVariables.size(); ++i)
            assignments << "@@session." + SessionVariables[i] + "=" +
                               (session.variables[i].isEmpty() ? QStringLiteral("NULL")
                                                               : literal(session.variables[i]));
        m_session = SessionState(); // until the statement went through
        run(db, "SET " + assignments.join(", "));
        m_session = session;
    }

    ConnectionParams m_params;
    SessionState m_session;
    bool m_open = false;
};

// The worker thread and the book of which read each receiver waits for.
struct Reader
{
    QThread thread;
    ReaderWorker* worker = nullptr;
    QMutex mutex;
    QHash<QObject*, quint64> awaited; // receiver -> the read it waits for
    quint64 lastRead = 0;
};

std::atomic<bool> g_enabled{false};
QMutex g_readerMutex;
Reader* g_reader = nullptr;

Reader* reader()
{
    QMutexLocker lock(&g_readerMutex);
    if (!g_reader) {
        g_reader = new Reader;
        g_reader->thread.setObjectName("KwDatasetReader");
        g_reader->worker = new ReaderWorker;
        g_reader->worker->moveToThread(&g_reader->thread);
        g_reader->thread.start();
        qAddPostRoutine(&KwDatasetReader::Shutdown);
    }
    return g_reader;
}

} // namespace

namespace KwDatasetReader {

void SetEnabled(bool on)
{
    g_enabled = on;
}

bool Enabled()
{
    return g_enabled;
}

bool CanRead(const QString& connectionName)
{
    if (!g_enabled || connectionName != QLatin1String(TKwDB::ConnectionName) || KwTransaction::Active())
        return false;
    const QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    return db.isValid() && db.isOpen() && db.driverName() == QLatin1String("QMYSQL");
}

bool Read(QObject* receiver, const QString& connectionName, const QString& sql, bool searchTexts,
          RowsReady done, ReadFailed failed)
{
    const QSqlDatabase program = QSqlDatabase::database(connectionName, false);
    const ConnectionParams params = paramsOf(program);
    SessionState session;
    if (!sessionOf(program, session))
        return false;
    Reader* r = reader();
    quint64 id = 0;
    {
        QMutexLocker lock(&r->mutex);
        id = ++r->lastRead;
        r->awaited.insert(receiver, id);
    }
    // Runs on the worker thread; the outcome goes back to the receiver's thread unless the
    // receiver asked again or went away meanwhile (checked under the lock that Forget takes).
    QMetaObject::invokeMethod(
        r->worker,
        [r, receiver, id, params, session, sql, searchTexts, done, failed]() {
            {
                QMutexLocker lock(&r->mutex);
                if (r->awaited.value(receiver) != id)
                    return;
            }
            auto rows = std::make_shared<TKwRowSet>();
            int code = 0;
            QString message;
            bool ok = true;
            try {
                *rows = r->worker->read(params, session, sql, searchTexts);
            } catch (const EDatabaseError& e) {
                ok = false;
                code = e.code();
                message = e.message();
            } catch (const std::exception& e) {
                ok = false;
                message = QString::fromUtf8(e.what());
            }
            QMutexLocker lock(&r->mutex);
            if (r->awaited.value(receiver) != id)
                return;
            r->awaited.remove(receiver);
            if (ok)
                QMetaObject::invokeMethod(
                    receiver, [rows, done]() { done(std::move(*rows)); }, Qt::QueuedConnection);
            else
                QMetaObject::invokeMethod(
                    receiver, [code, message, failed]() { failed(code, message); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    return true;
}

void Forget(QObject* receiver)
{
    QMutexLocker global(&g_readerMutex);
    if (!g_reader)
        return;
    QMutexLocker lock(&g_reader->mutex);
    g_reader->awaited.remove(receiver);
}

void Shutdown()
{
    Reader* r = nullptr;
    {
        QMutexLocker lock(&g_readerMutex);
        r = g_reader;
        g_reader = nullptr;
    }
    if (!r)
        return;
    {
        QMutexLocker lock(&r->mutex);
        r->awaited.clear();
    }
    // The connection is closed on the thread that opened it.
    QMetaObject::invokeMethod(
        r->worker, [r]() { delete r->worker; }, Qt::BlockingQueuedConnection);
    r->thread.quit();
    r->thread.wait();
    delete r;
}

} // namespace KwDatasetReader
