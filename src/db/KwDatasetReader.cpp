/*
 * Runs list reads on one lazily started worker thread and sends each outcome back to the thread of
 * the object that asked. Read takes the program session's settings on the caller's thread, gives
 * the request a number and records it as the one that receiver waits for. It then queues the work
 * on the worker, which checks that number before the query and again before it delivers.
 * ReaderWorker holds the worker's own connection and runs the query on it. Forget and Shutdown
 * change the same record under the same lock, so a request they drop sends nothing back.
 */
#include "db/KwDatasetReader.h"

#include "db/KwDBModule.h"
#include "db/KwSecondConnection.h"
#include "db/KwTransaction.h"
#include "util/KwExceptions.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QThread>
#include <atomic>
#include <memory>

namespace {

// The error codes after which the worker reopens its connection and tries once more.
bool connectionLost(int code)
{
    return code == 2006 || code == 2013 || code == 2055;
}

// Lives on the worker thread: owns the worker's connection, which is reopened when the program's
// connection points elsewhere and set again when the program's session changed.
class ReaderWorker : public QObject
{
public:
    // A second failure, or any other error, reaches the caller, so one read opens the connection
    // at most twice.
    TKwRowSet read(const TKwSessionState& session, const QString& sql, bool searchTexts)
    {
        try {
            return ReadRowSet(m_connection.Use(session), sql, searchTexts);
        } catch (const EDatabaseError& e) {
            if (!connectionLost(e.code()))
                throw;
        }
        m_connection.Close();
        return ReadRowSet(m_connection.Use(session), sql, searchTexts);
    }

private:
    TKwSecondConnection m_connection{QStringLiteral("kwdb-reader")};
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

// Builds the reader on first use under the global lock. It registers Shutdown to run when the
// application object is destroyed.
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
    // Only the program's MySQL connection qualifies, and only outside a transaction, whose
    // uncommitted rows the worker could not see.
    if (!g_enabled || connectionName != QLatin1String(TKwDB::ConnectionName) || KwTransaction::Active())
        return false;
    const QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    return db.isValid() && db.isOpen() && db.driverName() == QLatin1String("QMYSQL");
}

bool Read(QObject* receiver, const QString& connectionName, const QString& sql, bool searchTexts,
          RowsReady done, ReadFailed failed)
{
    TKwSessionState session;
    // The session settings are read here on the caller's thread, because the program's connection
    // may only be used there.
    if (!TKwSessionState::Read(QSqlDatabase::database(connectionName, false), session))
        return false;
    Reader* r = reader();
    quint64 id = 0;
    {
        QMutexLocker lock(&r->mutex);
        // Numbers start at 1 and value() gives 0 for a missing receiver, so a forgotten receiver
        // never matches. A newer request overwrites the older number, and the older queued job
        // then returns before it queries.
        id = ++r->lastRead;
        r->awaited.insert(receiver, id);
    }
    // Runs on the worker thread; the outcome goes back to the receiver's thread unless the
    // receiver asked again or went away meanwhile (checked under the lock that Forget takes).
    QMetaObject::invokeMethod(
        r->worker,
        [r, receiver, id, session, sql, searchTexts, done, failed]() {
            {
                QMutexLocker lock(&r->mutex);
                if (r->awaited.value(receiver) != id)
                    return;
            }
            // The rows are held by a shared pointer so the delivery lambda carries only a pointer,
            // and done receives them by move.
            auto rows = std::make_shared<TKwRowSet>();
            int code = 0;
            QString message;
            bool ok = true;
            try {
                *rows = r->worker->read(session, sql, searchTexts);
            } catch (const EDatabaseError& e) {
                ok = false;
                code = e.code();
                message = e.message();
            } catch (const std::exception& e) {
                // Errors other than database errors are passed on with code 0.
                ok = false;
                message = QString::fromUtf8(e.what());
            }
            // The lock is held until the delivery is queued, so Forget cannot slip in between the
            // check and the queueing.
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
    // Takes the global lock first, in the same order as everywhere else, so a reader being torn
    // down is never touched.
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
        // Clearing the record makes every job still queued, or still running, return without
        // delivering.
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
