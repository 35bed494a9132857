#pragma once

// The database module: the program's one connection (the Qt SQL connection "kwdb"),
// its settings file, the server clock, statement helpers and the error reporter.

#include "db/KwProc.h"
#include "db/KwSQL.h"
#include "db/KwScriptRunner.h"
#include "db/KwTransaction.h"
#include "util/Decimal.h"
#include "util/KwExceptions.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMetaType>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QVariantMap>
#include <exception>

class QSqlError;

class TKwDB : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* ConnectionName = "kwdb";
    static constexpr int DefaultPort = 9393;

    // Creates the connection object (not opened) with the default settings, starts the
    // server clock from the workstation clock and makes itself the global KwDB.
    explicit TKwDB(QObject* parent = nullptr);
    ~TKwDB() override;

    // Connection settings (applied by the next Connect).
    QString Host() const { return m_host; }
    QString User() const { return m_user; }
    QString Password() const { return m_password; }
    QString Database() const { return m_database; }
    int Port() const { return m_port; }
    void SetHost(const QString& host) { m_host = host; }
    void SetUser(const QString& user) { m_user = user; }
    void SetPassword(const QString& password) { m_password = password; }
    void SetDatabase(const QString& database) { m_database = database; }
    void SetPort(int port) { m_port = port; }

    // The settings file: AppDir + "setting.ini", section "database".
    static QString SettingsFile();
    // Port := 9393; without the file returns false and changes nothing else. Otherwise
    // reads server, username, password (obscured), databasename and port; returns true
    // when the database name is not empty.
    bool LoadSettings();
    // Writes the five settings into file (the settings file when empty).
    void SaveSettings(const QString& file = QString()) const;

    // What every session of the program is set to when it opens: utf8mb4 for every text;
    // backslashes stay escapes (the quoting relies on it); each statement sees what others
    // committed.
    static const QStringList& SessionStatements();

    // Opens the connection with the current settings (closing it first when open).
    // Throws EDatabaseError when the server refuses; returns Connected().
    bool Connect();
    bool Reconnect(const QString& host, const QString& user, int port, const QString& database,
                   const QString& password);
    // Opens the connection again after it was lost: when the settings name the built-in
    // server, that server is started again first if it no longer runs. Throws like Connect.
    bool RestoreConnection();
    void Disconnect();
    bool Connected() const;
    QSqlDatabase Connection() const;

    // The server's clock: read at every connect, then advanced with the workstation's
    // monotonic clock. ServerTimeTick is emitted once a second.
    void RefreshServerTime();
    QDateTime ServerTime() const;

    // First column of the first row converted to kind; without a row (or with a NULL)
    // the kind's empty value: "" for strings, 0 for numbers, false for booleans, a null
    // date/time for date and time kinds, Decimal 0 for KindDecimal(), and an invalid
    // QVariant for any other kind. DECIMAL values are read exactly (as text) and converted
    // only by kind.
    QVariant GetValue(const QString& sql, QMetaType::Type kind);
    QString GetString(const QString& sql) { return GetValue(sql, QMetaType::QString).toString(); }
    int GetInt(const QString& sql) { return GetValue(sql, QMetaType::Int).toInt(); }
    bool GetBool(const QString& sql) { return GetValue(sql, QMetaType::Bool).toBool(); }
    QDate GetDate(const QString& sql) { return GetValue(sql, QMetaType::QDate).toDate(); }
    QDateTime GetDateTime(const QString& sql) { return GetValue(sql, QMetaType::QDateTime).toDateTime(); }

    // An exact amount (DECIMAL read as text); 0 without a row.
    Decimal GetDecimal(const QString& sql) { return GetValue(sql, KindDecimal()).value<Decimal>(); }
    static QMetaType::Type KindDecimal() { return QMetaType::Type(qMetaTypeId<Decimal>()); }

    // The empty value of a kind (see GetValue).
    static QVariant EmptyValue(QMetaType::Type kind);

signals:
    void ServerTimeTick(const QDateTime& serverTime);

private:
    void PrepareSession();

    QString m_host = "localhost";
    QString m_user = "root";
    QString m_password = "pavo418";
    QString m_database = "kw_tokorav2";
    int m_port = DefaultPort;

    QDateTime m_serverTime;
    QElapsedTimer m_sinceServerTime;
    QTimer m_timer;
};

// The one module instance (null before start-up and after shut-down).
extern TKwDB* KwDB;

// The program's connection (an invalid QSqlDatabase when the module does not exist).
QSqlDatabase KwConnection();

// The error a failed Qt SQL call carries, as EDatabaseError: the server's code (from the
// native error code; 0 when the driver gives none) and the server's message.
EDatabaseError DatabaseError(const QSqlError& error);

// A forward-only query on the program's connection. Throws EDatabaseError when the module
// does not exist (code 0) or the connection is not open (code 2006).
QSqlQuery NewKwQuery();

// Runs one statement (no result set is read). Returns false when the module does not
// exist; throws EDatabaseError when the server reports an error, also one reported for a
// later result of the text.
bool ExecSQL(const QString& sql);

// Runs one statement and returns the number of rows it changed (an UPDATE whose WHERE holds
// a condition: 0 tells that the condition no longer held). Throws EDatabaseError.
int ExecSQLCount(const QString& sql);

// Runs the statements as one text, in one round trip to the server, and returns the rows of
// every statement that gives a result set (each row by column name, DECIMAL values as exact
// text), in the order of the statements. The server stops at the first statement that fails:
// its error is thrown as EDatabaseError and the later statements did not run.
QList<QList<QVariantMap>> RunBatch(const QStringList& statements);

// Runs a query and returns it positioned before its first row (forward only). DECIMAL
// columns come back as exact text unless highPrecision is false. Throws EDatabaseError.
QSqlQuery RunQuery(const QString& sql, bool highPrecision = true);

// One-row INSERT, UPDATE and DELETE built by TKwSQL. Values follow the Quote rule of
// TKwSQL. Throw EDatabaseError when the lists do not make a statement or the server refuses.
void InsertRow(const QString& table, const QStringList& fields, bool quote, const QStringList& values);
void UpdateRows(const QString& table, const QStringList& fields, bool quote, const QStringList& values,
                const QStringList& keyFields, const QStringList& keyValues);
void DeleteRows(const QString& table, const QStringList& keyFields, bool quote, const QStringList& keyValues);

// The first row of a query by column name (DECIMAL values as exact text); an empty map when
// there is no row. Throws EDatabaseError.
QVariantMap GetRow(const QString& sql);
// Every row of a query, each by column name.
QList<QVariantMap> GetRows(const QString& sql);

// The same from field/value pairs: an INSERT naming its columns (insertMode of TKwSQL:
// imReplace overwrites on a duplicate key every column but those in noUpdate), and an
// UPDATE of the rows matching where (a condition, without the word) returning the number
// of rows it changed.
void InsertRow(const QString& table, const TKwFieldValues& row, int insertMode = TKwSQL::imInsert,
               const QStringList& noUpdate = QStringList());
int UpdateRows(const QString& table, const TKwFieldValues& row, const QString& where);
// The statements of InsertRow (imInsert) and UpdateRows, for a batch. Throw EDatabaseError when
// the row makes no statement.
QString InsertRowSQL(const QString& table, const TKwFieldValues& row);
QString UpdateRowsSQL(const QString& table, const TKwFieldValues& row, const QString& where);

// The program's error reporter (also the application-wide handler): database errors by
// their server code in Indonesian, other errors with their own message, EAbort silently;
// every message as a warning through MessageService. Code 2006 (and the other codes of a
// lost connection) reopens the connection first. Never throws.
void ShowDBError(QObject* sender, const std::exception& e);
// The text ShowDBError shows for a database error (no reconnection).
QString DBErrorMessage(const EDatabaseError& e);
