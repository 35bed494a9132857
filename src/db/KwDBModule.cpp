/*
 * Holds the program's single named MySQL connection and what surrounds it: settings read from and
 * written to an INI file, opening and reopening with a fixed session setup, an estimate of the
 * server's clock, and typed single-value reads. The constructor registers the connection and
 * publishes itself as the global KwDB. The destructor clears that pointer, closes the connection
 * and removes it. Connect opens with the stored settings, then runs the session statements and
 * reads the server time; if either step fails, the connection is closed again so no half-prepared
 * session stays open. Reconnect and RestoreConnection both end in Connect.
 */
#include "db/KwDBModule.h"

#include "db/BuiltinServer.h"
#include "db/TypeUnit.h"
#include "util/KwFunctions.h"

#include <QFileInfo>
#include <QSettings>
#include <QSqlError>
#include <QSqlRecord>

// Set by the constructor; the destructor clears it only while it still points at the instance
// being destroyed.
TKwDB* KwDB = nullptr;

namespace {
const char* const Section = "database";

// A value of the settings file; a value with commas written by hand comes back whole.
QString ReadString(const QSettings& ini, const QString& key)
{
    const QVariant v = ini.value(key);
    // QSettings splits an unquoted value that contains commas into a string list; joining with ','
    // restores it, so server=a,b reads back as "a,b".
    if (v.type() == QVariant::StringList)
        return v.toStringList().join(',');
    return v.toString();
}
// The client library reports a server it cannot reach as 2002 (refused), 2005 (unknown
// host) or 2013 (no greeting in time); all of them mean "cannot connect" (2003).
EDatabaseError ConnectError(const QSqlError& error)
{
    // Codes 2002, 2005, 2006 and 2013 all become 2003 with the server's message kept; every other
    // code passes through unchanged.
    const EDatabaseError e = DatabaseError(error);
    switch (e.code()) {
    case 2002:
    case 2005:
    case 2006:
    case 2013:
        return EDatabaseError(2003, e.message());
    default:
        return e;
    }
}
} // namespace

TKwDB::TKwDB(QObject* parent) : QObject(parent)
{
    // The connection name is registered once per process; a later module reuses the existing
    // registration.
    if (!QSqlDatabase::contains(ConnectionName))
        QSqlDatabase::addDatabase("QMYSQL", ConnectionName);
    // Until a connect reads the server's clock, ServerTime follows the workstation clock.
    m_serverTime = QDateTime::currentDateTime();
    m_sinceServerTime.start();
    m_timer.setInterval(1000);
    // Each tick emits the estimated server time, not a freshly read one.
    connect(&m_timer, &QTimer::timeout, this, [this] { emit ServerTimeTick(ServerTime()); });
    m_timer.start();
    KwDB = this;
}

TKwDB::~TKwDB()
{
    if (KwDB == this)
        KwDB = nullptr;
    Disconnect();
    QSqlDatabase::removeDatabase(ConnectionName);
}

QString TKwDB::SettingsFile()
{
    return AppDir + "setting.ini";
}

bool TKwDB::LoadSettings()
{
    m_port = DefaultPort;
    const QString file = SettingsFile();
    if (!QFileInfo::exists(file))
        return false;
    QSettings ini(file, QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    ini.beginGroup(Section);
    m_host = ReadString(ini, "server");
    m_user = ReadString(ini, "username");
    // The stored password goes through Obscure here, and again through Obscure in SaveSettings.
    m_password = Obscure(ReadString(ini, "password"));
    m_database = ReadString(ini, "databasename");
    bool ok = false;
    // A missing, non-numeric, zero or negative port falls back to DefaultPort; for example, "abc"
    // or "-1" gives 9393.
    const int port = ReadString(ini, "port").trimmed().toInt(&ok);
    m_port = ok && port > 0 ? port : DefaultPort;
    // A file that exists but has no database name returns false, although the other settings were
    // still read.
    return !m_database.isEmpty();
}

void TKwDB::SaveSettings(const QString& file) const
{
    QSettings ini(file.isEmpty() ? SettingsFile() : file, QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    ini.beginGroup(Section);
    ini.setValue("server", m_host);
    ini.setValue("databasename", m_database);
    ini.setValue("username", m_user);
    ini.setValue("password", Obscure(m_password));
    ini.setValue("port", m_port);
    ini.endGroup();
    ini.sync();
    // sync() writes the file; a failure to write shows only in status(), which is turned into
    // EKwError naming the file.
    if (ini.status() != QSettings::NoError)
        throw EKwError("Pengaturan tidak dapat disimpan ke " + ini.fileName());
}

bool TKwDB::Connect()
{
    // Any open session is closed first, so the new settings apply to a fresh session.
    Disconnect();
    QSqlDatabase db = Connection();
    // "localhost" would make the client library use its default unix socket and ignore
    // the port: the program's server is reached over TCP on the configured port.
    const QString host = m_host.trimmed();
    db.setHostName(host.isEmpty() || host.compare("localhost", Qt::CaseInsensitive) == 0 ? "127.0.0.1"
                                                                                         : host);
    db.setPort(m_port);
    db.setUserName(m_user);
    db.setPassword(m_password);
    db.setDatabaseName(m_database);
    // A connection attempt gives up after 10 seconds.
    db.setConnectOptions("MYSQL_OPT_CONNECT_TIMEOUT=10");
    if (!db.open())
        throw ConnectError(db.lastError());
    // PrepareSession and RefreshServerTime go through ExecSQL and GetValue, which need the
    // connection already open. A failure in either closes it again before the error goes on.
    try {
        PrepareSession();
        RefreshServerTime();
    } catch (...) {
        db.close();
        throw;
    }
    return Connected();
}

const QStringList& TKwDB::SessionStatements()
{
    // The sql_mode statement wraps the mode in commas, removes ",NO_BACKSLASH_ESCAPES," and trims
    // the outer commas: "STRICT_TRANS_TABLES,NO_BACKSLASH_ESCAPES" becomes
    // ",STRICT_TRANS_TABLES,NO_BACKSLASH_ESCAPES,", then ",STRICT_TRANS_TABLES,", then
    // "STRICT_TRANS_TABLES".
    static const QStringList statements = {
        "SET NAMES utf8mb4",
        "SET SESSION sql_mode = TRIM(BOTH ',' FROM REPLACE(CONCAT(',', @@SESSION.sql_mode, ','), "
        "',NO_BACKSLASH_ESCAPES,', ','))",
        "SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED"};
    return statements;
}

void TKwDB::PrepareSession()
{
    // ExecSQL throws on the first failing statement, and the later statements are not run.
    for (const QString& statement : SessionStatements())
        ExecSQL(statement);
}

bool TKwDB::Reconnect(const QString& host, const QString& user, int port, const QString& database,
                      const QString& password)
{
    // The settings are replaced after the old session closes; if Connect then throws, the new
    // settings stay stored.
    Disconnect();
    m_host = host;
    m_user = user;
    m_port = port;
    m_database = database;
    m_password = password;
    return Connect();
}

bool TKwDB::RestoreConnection()
{
    Disconnect();
    BuiltinServer::ensureRunningFor(m_host, m_port);
    return Connect();
}

void TKwDB::Disconnect()
{
    // Guarded so that a call with no registered connection does nothing.
    if (QSqlDatabase::contains(ConnectionName)) {
        QSqlDatabase db = Connection();
        if (db.isOpen())
            db.close();
    }
}

bool TKwDB::Connected() const
{
    return Connection().isOpen();
}

QSqlDatabase TKwDB::Connection() const
{
    // false: a closed connection is returned as it is, never opened on demand.
    return QSqlDatabase::database(ConnectionName, false);
}

void TKwDB::RefreshServerTime()
{
    // GetDateTime returns an invalid value when there is no row or the conversion fails; the
    // previous estimate then stays.
    const QDateTime now = GetDateTime("select current_timestamp");
    if (now.isValid()) {
        m_serverTime = now;
        m_sinceServerTime.restart();
    }
}

QDateTime TKwDB::ServerTime() const
{
    // Only whole seconds are added: 1999 ms elapsed adds 1 second.
    return m_serverTime.addSecs(m_sinceServerTime.elapsed() / 1000);
}

QVariant TKwDB::EmptyValue(QMetaType::Type kind)
{
    switch (kind) {
    case QMetaType::QString:
        return QString("");
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double: {
        // Zero is converted to the requested kind so the variant's type matches it; Double, for
        // instance, gives a double 0.0.
        QVariant zero(0);
        zero.convert(kind);
        return zero;
    }
    case QMetaType::Bool:
        return false;
    case QMetaType::QDate:
        // Null dates and times are returned, not today or midnight.
        return QDate();
    case QMetaType::QTime:
        return QTime();
    case QMetaType::QDateTime:
        return QDateTime();
    default:
        // Decimal's type id is known only at run time, so it cannot be a case label and is tested
        // here.
        if (int(kind) == qMetaTypeId<Decimal>())
            return QVariant::fromValue(Decimal());
        return QVariant();
    }
}

QVariant TKwDB::GetValue(const QString& sql, QMetaType::Type kind)
{
    QSqlQuery q = RunQuery(sql);
    // No row, or a row without columns, gives the kind's empty value rather than an error.
    if (!q.next() || q.record().count() == 0)
        return EmptyValue(kind);
    QVariant value = q.value(0);
    if (value.isNull())
        return EmptyValue(kind);
    // UnknownType and QVariant ask for the value as the driver gave it.
    if (kind == QMetaType::UnknownType || kind == QMetaType::QVariant)
        return value;
    if (int(kind) == qMetaTypeId<Decimal>())
        return QVariant::fromValue(Decimal::fromVariant(value));
    // A value that does not convert, such as "abc" asked for as Int, yields the empty value 0.
    if (!value.convert(kind))
        return EmptyValue(kind);
    return value;
}
