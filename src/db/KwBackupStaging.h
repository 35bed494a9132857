#pragma once

#include <QString>
#include <QStringList>

// The server side of a restore, on the program's connection (KwDB), which must be open on the
// server that holds the shop's database. The dump is imported into a staging database of its
// own by a temporary account that has rights on that database only; the shop's database is
// touched only by Swap(), which moves every table in one RENAME TABLE statement. Until then a
// failure, or a kill of the program, leaves the shop's database exactly as it was.
//
// The staging database, the database that briefly holds the replaced tables and the account
// are named "tokora_restore_" + eight hex digits, and the restore holds a server lock of that
// name on its connection for as long as it runs; a second lock keeps two restores of one
// database apart. The server frees the locks when the connection ends, however the program
// ends, so CleanLeftovers() can tell what a killed restore left behind from a restore still
// running on another computer.
class KwBackupStaging
{
public:
    static constexpr const char* Prefix = "tokora_restore_";

    // Takes the locks, creates the staging database and the account. Throws EKwError when
    // another restore of the database runs or the connection's account may not create accounts.
    explicit KwBackupStaging(const QString& target);
    // Drops what is left (the staging database, the replaced tables, the account) and frees the
    // locks. Never throws.
    ~KwBackupStaging();
    KwBackupStaging(const KwBackupStaging&) = delete;
    KwBackupStaging& operator=(const KwBackupStaging&) = delete;

    QString Database() const { return m_name; }
    QString Account() const { return m_name; }
    QString Password() const { return m_password; }

    // Brings the staged database up to the program's schema as the upgrade at start does, then
    // checks that it holds every table of the schema. Throws EKwError (nothing of the shop's
    // database touched) when it does not.
    void Upgrade(const QString& shownName);
    // Moves the staged tables into the shop's database (created when missing) in one RENAME
    // TABLE statement and drops the tables they replace.
    void Swap();
    // The program's stored procedures, installed again in the shop's database.
    void InstallProcedures();

    // The tables of the program's schema.
    static QStringList SchemaTables();
    // Drops the databases and accounts of restores that are no longer running. Never throws.
    static void CleanLeftovers();

private:
    QStringList MissingTables() const;
    QStringList BaseTables(const QString& database) const;
    void DropTriggers(const QString& database);

    QString m_target;
    QString m_targetLock;
    QString m_name;
    QString m_host;
    QString m_password;
    bool m_locked = false;
    bool m_accountCreated = false;
};
