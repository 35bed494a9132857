#include "db/KwSideRead.h"

#include "db/KwDBModule.h"
#include "db/KwSecondConnection.h"
#include "db/KwTransaction.h"
#include "util/KwExceptions.h"

#include <QAtomicInteger>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <chrono>

namespace {

// Thrown on the side thread when its connection cannot be opened or set: the read goes back to
// the program's connection.
struct SideUnavailable
{
};

} // namespace

// What the caller and the side thread share: the side connection's id on the server, once it
// is open, and whether the read was cancelled.
struct TKwSideRead::Side
{
    std::atomic<qint64> connectionId{0};
    std::atomic<bool> cancelled{false};
};

// The side connection lives while the read runs; it is closed and removed when the read ends,
// also when the read fails.
TKwRowSet TKwSideRead::readBeside(const TKwSessionState& session, const QString& sql, Side& state)
{
    static QAtomicInteger<quint64> serial;
    TKwSecondConnection side(QStringLiteral("kwdb-side-%1").arg(serial.fetchAndAddRelaxed(1)));
    QSqlDatabase db;
    try {
        db = side.Use(session);
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("select connection_id()")) || !q.next())
            throw DatasetError(q.lastError());
        state.connectionId = q.value(0).toLongLong();
    } catch (const EDatabaseError&) {
        throw SideUnavailable();
    }
    if (state.cancelled)
        throw EDatabaseError(1317, QStringLiteral("Query execution was interrupted"));
    return ReadRowSet(db, sql, false);
}

TKwSideRead::TKwSideRead(const QString& sql) : m_sql(sql)
{
    const QSqlDatabase program = QSqlDatabase::database(QLatin1String(TKwDB::ConnectionName), false);
    if (KwTransaction::Active() || !program.isValid() || !program.isOpen() ||
        program.driverName() != QLatin1String("QMYSQL"))
        return;
    TKwSessionState session;
    if (!TKwSessionState::Read(program, session))
        return; // the read itself reports what is wrong with the connection
    m_state = std::make_shared<Side>();
    std::shared_ptr<Side> state = m_state;
    m_side =
        std::async(std::launch::async, [session, sql, state] { return readBeside(session, sql, *state); });
}

TKwSideRead::~TKwSideRead()
{
    if (m_side.valid())
        m_side.wait();
}

TKwRowSet TKwSideRead::rows()
{
    if (m_state && m_state->cancelled)
        throw EAbort();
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

bool TKwSideRead::ready() const
{
    return !m_side.valid() || m_side.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void TKwSideRead::cancel()
{
    if (!m_state || m_state->cancelled.exchange(true) || ready())
        return;
    const qint64 id = m_state->connectionId;
    if (id <= 0)
        return; // not open yet: the read stops before its query
    const QSqlDatabase program = QSqlDatabase::database(QLatin1String(TKwDB::ConnectionName), false);
    QSqlQuery kill(program);
    kill.exec(QStringLiteral("KILL QUERY %1").arg(id)); // it may have ended meanwhile: nothing to stop
}
