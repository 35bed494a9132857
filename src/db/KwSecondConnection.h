#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// What a second connection must copy of the program's connection: where it points (server,
// port, account, connect options) and the state of its session (the current database, the
// character sets and collation, sql_mode, time zone and isolation level), so that values read
// and compare the same on both. User variables (@x), temporary tables and an open transaction
// belong to the program's session alone.
struct TKwSessionState
{
    QString host;
    int port = 0;
    QString user;
    QString password;
    QString options;
    QString database;
    QVariantList variables; // the values of Variables(), in order (a null for NULL)

    // The session variables a second connection takes over.
    static const QStringList& Variables();

    // Reads the state of the program's connection db (one small query on it, on its thread).
    // False when it cannot be read.
    static bool Read(const QSqlDatabase& db, TKwSessionState& state);

    bool SameServer(const TKwSessionState& o) const
    {
        return host == o.host && port == o.port && user == o.user && password == o.password &&
               options == o.options;
    }
    bool SameSession(const TKwSessionState& o) const
    {
        return database == o.database && variables == o.variables;
    }
};

// A connection of its own beside the program's, opened like the program's own and brought into
// the program session's state. It belongs to the thread that first uses it (Qt SQL connections
// do): create, use and destroy it there.
//
//   TKwSessionState state;                          // on the program's thread
//   TKwSessionState::Read(KwConnection(), state);
//   ...                                             // on the other thread
//   TKwSecondConnection side(QStringLiteral("kwdb-side"));
//   QSqlQuery q(side.Use(state));
class TKwSecondConnection
{
public:
    explicit TKwSecondConnection(const QString& name) : m_name(name) {}
    ~TKwSecondConnection() { Close(); }
    TKwSecondConnection(const TKwSecondConnection&) = delete;
    TKwSecondConnection& operator=(const TKwSecondConnection&) = delete;

    // The connection, open to the state's server and in its session: (re)opened when it is not
    // open or the server or account changed, its session set when it differs from the one set
    // last (kept as it is otherwise, so that a connection used again costs nothing). Throws
    // EDatabaseError when the server refuses; the connection is then set again by the next Use.
    QSqlDatabase Use(const TKwSessionState& state);

    // Closes the connection and removes it from Qt SQL's list.
    void Close();

    const QString& Name() const { return m_name; }

private:
    void Open(const TKwSessionState& state);
    void SetSession(const TKwSessionState& state);

    QString m_name;
    TKwSessionState m_state; // what the connection was opened to and set to
    bool m_open = false;
    bool m_sessionSet = false;
};
