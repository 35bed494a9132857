/*
 * Copies the program connection's server and session settings onto a named connection of its own.
 * Read takes a snapshot with one query. Use compares that snapshot with m_state, which holds what
 * was last applied. It reopens the connection when the server details differ and sends USE/SET
 * when the session differs. Open always runs before SetSession, since Close clears m_sessionSet.
 */
#include "db/KwSecondConnection.h"

#include "db/KwDatasetRows.h"
#include "util/KwExceptions.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

QString literal(const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("NULL");
    QString t = value.toString();
    // Backslashes are doubled before quotes, so O'x\y becomes 'O''x\\y'.
    t.replace('\\', "\\\\").replace('\'', "''");
    return '\'' + t + '\'';
}

void run(const QSqlDatabase& db, const QString& statement)
{
    QSqlQuery q(db);
    if (!q.exec(statement))
        throw DatasetError(q.lastError());
}

} // namespace

const QStringList& TKwSessionState::Variables()
{
    static const QStringList variables = {
        "character_set_client", "character_set_results", "collation_connection", "sql_mode", "time_zone",
        "tx_isolation"};
    return variables;
}

bool TKwSessionState::Read(const QSqlDatabase& db, TKwSessionState& state)
{
    // The column order fixes the indexes: value 0 is the database and value i+1 is Variables()[i].
    QStringList columns{"database()"};
    for (const QString& v : Variables())
        columns << "@@session." + v;
    QSqlQuery q(db);
    // On failure the state is left unchanged.
    if (!q.exec("select " + columns.join(", ")) || !q.next())
        return false;
    state.host = db.hostName();
    state.port = db.port();
    state.user = db.userName();
    state.password = db.password();
    state.options = db.connectOptions();
    state.database = q.value(0).toString();
    state.variables.clear();
    for (int i = 0; i < Variables().size(); ++i)
        state.variables << q.value(i + 1);
    return true;
}

QSqlDatabase TKwSecondConnection::Use(const TKwSessionState& state)
{
    if (!m_open || !state.SameServer(m_state) || !QSqlDatabase::database(m_name, false).isOpen())
        Open(state);
    if (!m_sessionSet || !state.SameSession(m_state))
        SetSession(state);
    return QSqlDatabase::database(m_name, false);
}

void TKwSecondConnection::Close()
{
    m_open = false;
    m_sessionSet = false;
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

void TKwSecondConnection::Open(const TKwSessionState& state)
{
    Close();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_name);
    db.setHostName(state.host);
    db.setPort(state.port);
    db.setUserName(state.user);
    db.setPassword(state.password);
    db.setDatabaseName(state.database);
    db.setConnectOptions(state.options);
    if (!db.open())
        throw DatasetError(db.lastError());
    // m_state is written only after a successful open, so a refused open makes the next Use try
    // again.
    m_state = state;
    m_open = true;
}

void TKwSecondConnection::SetSession(const TKwSessionState& state)
{
    const QSqlDatabase db = QSqlDatabase::database(m_name, false);
    m_sessionSet = false; // until every statement went through
    // An empty database name sends no USE statement.
    if (!state.database.isEmpty() && state.database != m_state.database)
        run(db, "USE `" + QString(state.database).replace('`', "``") + "`");
    m_state.database = state.database;
    QStringList assignments;
    for (int i = 0; i < TKwSessionState::Variables().size(); ++i)
        assignments << "@@session." + TKwSessionState::Variables()[i] + "=" +
                           literal(state.variables.value(i));
    run(db, "SET " + assignments.join(", "));
    m_state.variables = state.variables;
    // This flag is set only after the SET succeeded, so a failure makes the next Use set the
    // session again.
    m_sessionSet = true;
}
