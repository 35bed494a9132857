#include "db/KwSideRead.h"

#include "db/KwDBModule.h"
#include "db/KwSecondConnection.h"
#include "db/KwTransaction.h"
#include "util/KwExceptions.h"

#include <QAtomicInteger>

namespace {

// Thrown on the side thread when its connection cannot be opened or set: the read goes back to
// the program's connection.
struct SideUnavailable
{
};

// The side connection lives while the read runs; it is closed and removed when the read ends,
// also when the read fails.
TKwRowSet readBeside(const TKwSessionState& session, const QString& sql)
{
    static QAtomicInteger<quint64> serial;
    TKwSecondConnection side(QStringLiteral("kwdb-side-%1").arg(serial.fetchAndAddRelaxed(1)));
    QSqlDatabase db;
    try {
        db = side.Use(session);
    } catch (const EDatabaseError&) {
        throw SideUnavailable();
    }
    return ReadRowSet(db, sql, false);
}

} // namespace

TKwSideRead::TKwSideRead(const QString& sql) : m_sql(sql)
{
    const QSqlDatabase program = QSqlDatabase::database(QLatin1String(TKwDB::ConnectionName), false);
    if (KwTransaction::Active() || !program.isValid() || !program.isOpen() ||
        program.driverName() != QLatin1String("QMYSQL"))
        return;
    TKwSessionState session;
    if (!TKwSessionState::Read(program, session))
        return; // the read itself reports what is wrong with the connection
    m_side = std::async(std::launch::async, [session, sql] { return readBeside(session, sql); });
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
