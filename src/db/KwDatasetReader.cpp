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
    QString database;
    QString options;
    bool operator==(const ConnectionParams& o) const
    {
        return host == o.host && port == o.port && user == o.user && password == o.password &&
               database == o.database && options == o.options;
    }
};

ConnectionParams paramsOf(const QSqlDatabase& db)
{
    return {db.hostName(), db.port(), db.userName(), db.password(), db.databaseName(), db.connectOptions()};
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

    TKwRowSet read(const ConnectionParams& params, const QString& sql, bool searchTexts)
    {
        ensureConnection(params);
        try {
            return ReadRowSet(QSqlDatabase::database(ReaderConnection, false), sql, searchTexts);
        } catch (const EDatabaseError& e) {
            if (!connectionLost(e.code()))
                throw;
        }
        closeConnection();
        ensureConnection(params);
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
    void ensureConnection(const ConnectionParams& params)
    {
        if (m_open && params == m_params && QSqlDatabase::database(ReaderConnection, false).isOpen())
            return;
        closeConnection();
        QSqlDatabase db = QSqlDatabase::addDatabase("QMYSQL", ReaderConnection);
        db.setHostName(params.host);
        db.setPort(params.port);
        db.setUserName(params.user);
        db.setPassword(params.password);
        db.setDatabaseName(params.database);
        db.setConnectOptions(params.options);
        if (!db.open())
            throw DatasetError(db.lastError());
        for (const QString& statement : TKwDB::SessionStatements()) {
            QSqlQuery q(db);
            if (!q.exec(statement))
                throw DatasetError(q.lastError());
        }
        m_params = params;
        m_open = true;
    }

    ConnectionParams m_params;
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

void Read(QObject* receiver, const QString& connectionName, const QString& sql, bool searchTexts,
          RowsReady done, ReadFailed failed)
{
    Reader* r = reader();
    const ConnectionParams params = paramsOf(QSqlDatabase::database(connectionName, false));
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
        [r, receiver, id, params, sql, searchTexts, done, failed]() {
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
                *rows = r->worker->read(params, sql, searchTexts);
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
