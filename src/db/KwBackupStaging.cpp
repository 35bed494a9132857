/*
 * Runs the server side of a restore on KwDB: named locks, a staging database with its own account,
 * schema checks, the table swap and clean-up. The constructor takes a lock per target and a
 * randomly named staging lock, then creates the staging database and an account granted rights on
 * it alone. The caller imports with Database, Account and Password, then calls Upgrade, Swap and
 * InstallProcedures in that order. The destructor undoes what the flags and name show was made.
 * CleanLeftovers removes what restores whose lock is free have left behind.
 */
#include "db/KwBackupStaging.h"

#include "db/DatabaseCreator.h"
#include "db/KwDBModule.h"
#include "db/SchemaUpgrade.h"
#include "db/SqlScripts.h"
#include "util/KwFunctions.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

const QString RetiredSuffix = QStringLiteral("_lama");
// Seconds the move of the tables waits for another computer's open transaction.
const int LockWaitSeconds = 60;

QString Quoted(const QString& name)
{
    return DatabaseCreator::QuotedName(name);
}

// Each generate() gives 32 bits, written as at most 8 hex digits and padded to exactly 8, so
// RandomHex(8) takes one round: 0x1a2b3c gives 001a2b3c.
QString RandomHex(int digits)
{
    QString out;
    while (out.size() < digits)
        out += QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, '0');
    return out.left(digits);
}

// A password any password policy of the server accepts: letters of both cases, digits, a sign.
QString RandomPassword()
{
    // sizeof Letters less one leaves out the closing zero, so every index picks a letter or digit.
    // 28 drawn characters plus -Kw7 make 32, and that suffix alone supplies a capital, a small
    // letter, a digit and a sign.
    static const char Letters[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString out;
    for (int i = 0; i < 28; ++i)
        out += QChar::fromLatin1(Letters[QRandomGenerator::system()->bounded(int(sizeof Letters) - 1)]);
    return out + "-Kw7";
}

// The name in a GRANT: _ and % are patterns there and must match themselves.
QString GrantPattern(const QString& database)
{
    // Example: tokora_restore_1a2b3c4d becomes tokora\_restore\_1a2b3c4d, so the grant cannot also
    // cover a database whose name differs only where an _ stands.
    return Quoted(QString(database).replace("_", "\\_").replace("%", "\\%"));
}

// The restore a staging name (or the replaced tables' database) belongs to.
QString RestoreName(const QString& name)
{
    // Prefix is 15 characters, so the first 23 are kept: tokora_restore_1a2b3c4d_lama gives
    // tokora_restore_1a2b3c4d, the name of the lock its restore holds.
    return name.left(QString(KwBackupStaging::Prefix).size() + 8);
}

bool LockFree(const QString& name)
{
    // is_free_lock gives 1 only when no connection holds the lock, that is, when the restore that
    // made the name has ended.
    return KwDB->GetInt("select is_free_lock(" + QuotedSQL(name) + ")") == 1;
}

// Errors are swallowed, so a failed clean-up step neither hides the error being reported nor stops
// the steps after it.
void Quietly(const QString& sql)
{
    try {
        ExecSQL(sql);
    } catch (const std::exception&) {
    }
}

// Ends the server sessions of an account (a client killed with its restore may leave its last
// statement running on the server).
void KillSessions(const QString& account)
{
    try {
        // id <> connection_id() keeps the program's own connection out; all ids are read before
        // any KILL runs.
        QSqlQuery q =
            RunQuery("select id from information_schema.processlist where user = " + QuotedSQL(account) +
                     " and id <> connection_id()");
        QStringList ids;
        while (q.next())
            ids << q.value(0).toString();
        for (const QString& id : ids)
            Quietly("KILL CONNECTION " + id);
    } catch (const std::exception&) {
    }
}

} // namespace

KwBackupStaging::KwBackupStaging(const QString& target) : m_target(target)
{
    // The md5 hex gives the lock a fixed length whatever the database name. A timeout of 0 makes a
    // second restore of the same target fail at once instead of waiting.
    m_targetLock =
        "tokora_restore:" +
        QString::fromLatin1(QCryptographicHash::hash(target.toUtf8(), QCryptographicHash::Md5).toHex());
    if (KwDB->GetInt("select get_lock(" + QuotedSQL(m_targetLock) + ", 0)") != 1)
        throw EKwError("Restore database " + target +
                       " sedang berjalan dari komputer lain. Tunggu sampai selesai, lalu ulangi.");
    m_locked = true;
    // A name whose lock another connection holds is skipped and a new one drawn; holding the lock
    // marks the name as live for CleanLeftovers.
    do
        m_name = Prefix + RandomHex(8);
    while (KwDB->GetInt("select get_lock(" + QuotedSQL(m_name) + ", 0)") != 1);
    ExecSQL("CREATE DATABASE " + Quoted(m_name) + " CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci");

    // The account the client imports with: the computer it connects from as the server sees it.
    m_host = KwDB->GetString("select substring_index(user(), '@', -1)");
    m_password = RandomPassword();
    try {
        ExecSQL("CREATE USER " + QuotedSQL(m_name) + "@" + QuotedSQL(m_host) + " IDENTIFIED BY " +
                QuotedSQL(m_password));
        m_accountCreated = true;
        ExecSQL("GRANT ALL PRIVILEGES ON " + GrantPattern(m_name) + ".* TO " + QuotedSQL(m_name) + "@" +
                QuotedSQL(m_host));
    } catch (const EDatabaseError& e) {
        throw EKwError("Akun " + KwDB->User() +
                       " tidak berhak membuat akun sementara untuk restore (perlu hak CREATE USER dan GRANT "
                       "OPTION). Database tidak diubah.\r\nPesan server: " +
                       e.message());
    }
}

KwBackupStaging::~KwBackupStaging()
{
    // Without an open connection nothing can be dropped; the locks end with that connection, so
    // CleanLeftovers removes what remains later.
    if (!KwDB || !KwDB->Connected())
        return;
    // A client still running a statement would hold the staging database.
    try {
        // Ends every other session of the staging account, collecting the ids before any KILL;
        // failures are ignored like the steps after it.
        QSqlQuery clients =
            RunQuery("select id from information_schema.processlist where user = " + QuotedSQL(m_name) +
                     " and id <> connection_id()");
        QStringList ids;
        while (clients.next())
            ids << clients.value(0).toString();
        for (const QString& id : ids)
            Quietly("KILL CONNECTION " + id);
    } catch (const std::exception&) {
    }
    if (m_accountCreated)
        Quietly("DROP USER IF EXISTS " + QuotedSQL(m_name) + "@" + QuotedSQL(m_host));
    if (!m_name.isEmpty()) {
        Quietly("DROP DATABASE IF EXISTS " + Quoted(m_name));
        // The _lama database exists only when Swap made it and did not get to drop it; IF EXISTS
        // covers both cases.
        Quietly("DROP DATABASE IF EXISTS " + Quoted(m_name + RetiredSuffix));
        // The staging lock is released only after its database and account are gone, so
        // CleanLeftovers elsewhere never sees it free while they still exist.
        Quietly("SELECT release_lock(" + QuotedSQL(m_name) + ")");
    }
    if (m_locked)
        Quietly("SELECT release_lock(" + QuotedSQL(m_targetLock) + ")");
    // Swap may have thrown before putting the timeout back.
    Quietly("SET SESSION lock_wait_timeout = DEFAULT");
}

QStringList KwBackupStaging::SchemaTables()
{
    // Names are taken from the backquoted names after CREATE TABLE in the schema script; a table
    // created twice there is listed once.
    static const QRegularExpression create("CREATE TABLE\\s+`([^`]+)`",
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    auto match = create.globalMatch(SqlScripts::Schema());
    while (match.hasNext())
        tables << match.next().captured(1);
    tables.removeDuplicates();
    return tables;
}

QStringList KwBackupStaging::BaseTables(const QString& database) const
{
    QSqlQuery q = RunQuery("select table_name from information_schema.tables where table_schema = " +
                           QuotedSQL(database) + " and table_type = 'BASE TABLE' order by table_name");
    QStringList tables;
    while (q.next())
        tables << q.value(0).toString();
    return tables;
}

QStringList KwBackupStaging::MissingTables() const
{
    QStringList present;
    // Both sides are compared in lower case, so a table whose name differs only in case counts as
    // present.
    for (const QString& table : BaseTables(m_name))
        present << table.toLower();
    QStringList missing;
    for (const QString& table : SchemaTables())
        if (!present.contains(table.toLower()))
            missing << table;
    return missing;
}

void KwBackupStaging::Upgrade(const QString& shownName)
{
    // Lists at most five missing names: 7 missing of 40 gives 7 dari 40 tabel ... (a, b, c, d, e,
    // ...).
    auto refuseMissing = [&](const QStringList& missing) {
        const QStringList all = SchemaTables();
        throw EKwError("File backup " + shownName + " bukan backup database Tokora: " +
                       QString::number(missing.size()) + " dari " + QString::number(all.size()) +
                       " tabel program tidak ada (" + QStringList(missing.mid(0, 5)).join(", ") +
                       (missing.size() > 5 ? ", ..." : "") + "). Database tidak diubah.");
    };
    // applog marks a database of this program; without it the upgrade has nothing to stand on.
    QStringList missing = MissingTables();
    // Other missing tables may be created by the upgrade, so they are checked only after it.
    if (missing.contains("applog"))
        refuseMissing(missing);
    // Makes the staging database the connection's default, so unqualified names in the upgrade
    // resolve to it and not to the shop's database.
    ExecSQL("USE " + Quoted(m_name));
    try {
        SchemaUpgrade::Run();
    } catch (const EDatabaseError& e) {
        throw EKwError("Struktur database dari file backup " + shownName +
                       " tidak dapat diperbarui. Database tidak diubah.\r\nPesan server: " + e.message());
    }
    missing = MissingTables();
    if (!missing.isEmpty())
        refuseMissing(missing);
}

void KwBackupStaging::DropTriggers(const QString& database)
{
    QSqlQuery q = RunQuery("select trigger_name from information_schema.triggers where trigger_schema = " +
                           QuotedSQL(database));
    QStringList triggers;
    while (q.next())
        triggers << q.value(0).toString();
    for (const QString& trigger : triggers)
        ExecSQL("DROP TRIGGER " + Quoted(database) + "." + Quoted(trigger));
}

void KwBackupStaging::Swap()
{
    // Bounds how long the RENAME below waits for a lock held by another connection; 1205 is the
    // server's lock wait timeout error.
    ExecSQL("SET SESSION lock_wait_timeout = " + QString::number(LockWaitSeconds));
    ExecSQL("CREATE DATABASE IF NOT EXISTS " + Quoted(m_target) +
            " CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci");
    const QString retired = m_name + RetiredSuffix;
    ExecSQL("CREATE DATABASE " + Quoted(retired));
    // A table with triggers cannot change database; the program's schema has none, a dump's own
    // are not carried over.
    DropTriggers(m_name);
    DropTriggers(m_target);
    // The target's tables are listed first: the server performs the renames of one statement left
    // to right and all or none, so each old table has left before a staged table takes its name. A
    // target table absent from the dump is retired too.
    QStringList moves;
    for (const QString& table : BaseTables(m_target))
        moves << Quoted(m_target) + "." + Quoted(table) + " TO " + Quoted(retired) + "." + Quoted(table);
    for (const QString& table : BaseTables(m_name))
        moves << Quoted(m_name) + "." + Quoted(table) + " TO " + Quoted(m_target) + "." + Quoted(table);
    try {
        ExecSQL("RENAME TABLE " + moves.join(", "));
    } catch (const EDatabaseError& e) {
        if (e.code() == 1205)
            throw EKwError("Database " + m_target +
                           " sedang dipakai komputer lain (tabelnya terkunci). Database tidak diubah; tutup "
                           "program di komputer lain, lalu ulangi restore.");
        throw EKwError("Tabel hasil restore tidak dapat dipindahkan ke database " + m_target +
                       ". Database tidak diubah.\r\nPesan server: " + e.message());
    }
    // The replaced tables are dropped quietly; if this fails, the destructor tries again.
    Quietly("DROP DATABASE IF EXISTS " + Quoted(retired));
    Quietly("SET SESSION lock_wait_timeout = DEFAULT");
}

void KwBackupStaging::InstallProcedures()
{
    ExecSQL("USE " + Quoted(m_target));
    // USE puts the procedures into the shop's database; the script's statements are separated by
    // $$.
    SqlScripts::Run(SqlScripts::Procedures(), "$$");
}

void KwBackupStaging::CleanLeftovers()
{
    if (!KwDB || !KwDB->Connected())
        return;
    // Escaped so that _ in the prefix matches itself; the pattern also matches the _lama
    // databases.
    const QString pattern = QuotedSQL(QString(Prefix).replace("_", "\\_") + "%");
    try {
        QSqlQuery q =
            RunQuery("select schema_name from information_schema.schemata where schema_name like " + pattern);
        QStringList databases;
        while (q.next())
            databases << q.value(0).toString();
        // A database is dropped only when the lock of its restore is free.
        for (const QString& database : databases)
            if (LockFree(RestoreName(database)))
                Quietly("DROP DATABASE IF EXISTS " + Quoted(database));
    } catch (const std::exception&) {
    }
    // A separate try, so that a failure reading the databases does not skip the accounts, and the
    // reverse.
    try {
        QSqlQuery q = RunQuery("select user, host from mysql.user where user like " + pattern);
        QList<QPair<QString, QString>> accounts;
        while (q.next())
            accounts << qMakePair(q.value(0).toString(), q.value(1).toString());
        for (const auto& account : accounts) {
            if (!LockFree(RestoreName(account.first)))
                continue;
            // The account's sessions are ended before the account is dropped.
            KillSessions(account.first);
            Quietly("DROP USER IF EXISTS " + QuotedSQL(account.first) + "@" + QuotedSQL(account.second));
        }
    } catch (const std::exception&) {
    }
}
