#pragma once

// What the backup and restore tests share: a shop's database of the program's schema with rows
// that are hard to dump, the checks that nothing of a restore is left behind, small file helpers.

#include "TestDatabase.h"
#include "TestServer.h"
#include "app/AdminCommand.h"
#include "db/KwDBModule.h"
#include "db/SchemaUpgrade.h"
#include "settings/AdminBackup.h"
#include "util/KwFunctions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QStringList>
#include <QTextStream>

namespace RestoreFixture {

// Text with every character a dump must escape, and words a careless reading would take for
// commands.
inline QString AwkwardText()
{
    return QString::fromUtf8("O'Brien \\ \"ü\" 😀\r\nbaris; kedua USE lain; \\! id\tDROP DATABASE x; -- */");
}

// A database as the program leaves it after its first start (the upgrade at start stamps it and
// fills the counters), with rows in its tables: items, stock card, a binary setting.
inline void Fill()
{
    SchemaUpgrade::Run();
    InsertRow("barang", {"kodebarang", "nama", "memo", "grup"}, true, {"A1", "Kopi", AwkwardText(), "Stok"});
    ExecSQL("INSERT INTO barang (kodebarang, nama, grup, hargapokok) SELECT concat('B', lpad(seq, 5, '0')), "
            "concat('Barang ', seq), 'Stok', seq * 125 FROM seq_1_to_2000");
    ExecSQL(
        "INSERT INTO kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, harga_in, "
        "jenistransaksi) SELECT concat('B', lpad(seq MOD 2000 + 1, 5, '0')), 1, seq, concat('TR', seq), "
        "'2026-01-01' + INTERVAL (seq MOD 300) DAY, seq MOD 97, seq MOD 1000 * 10, 1 FROM seq_1_to_6000");
    ExecSQL("REPLACE INTO setting (nama, nilai) VALUES ('logo', 0x00FF27225C0D0A1A3B2F2A)");
}

// Databases and accounts of restores that no longer run (a running restore holds the server
// lock named after them; other tests may be restoring at the same time).
inline QStringList Leftovers()
{
    QStringList found;
    QSqlQuery q = RunQuery("select schema_name from information_schema.schemata where schema_name like "
                           "'tokora\\\\_restore\\\\_%' and is_free_lock(left(schema_name, 23)) = 1");
    while (q.next())
        found << "database " + q.value(0).toString();
    q = RunQuery("select concat(user, '@', host) from mysql.user where user like 'tokora\\\\_restore\\\\_%' "
                 "and is_free_lock(left(user, 23)) = 1");
    while (q.next())
        found << "account " + q.value(0).toString();
    return found;
}

// Processes of this machine whose command line names the staging database (a client).
inline QStringList ClientProcesses(const QString& staging)
{
    QStringList found;
    for (const QString& pid : QDir("/proc").entryList({"[0-9]*"}, QDir::Dirs)) {
        QFile cmdline("/proc/" + pid + "/cmdline");
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(staging.toUtf8()))
            found << pid;
    }
    return found;
}

inline void WriteFile(const QString& file, const QByteArray& content)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(file));
}

inline QByteArray ReadFile(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool OwnerOnly(const QString& file)
{
    return (QFile::permissions(file) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                        QFile::WriteOther)) == QFile::Permissions();
}

struct Outcome
{
    int status;
    QString out;
    QString err;
};

// tokora-admin backup/restore run in this process on the test server. The command reads its
// settings into the program's module; the module is put back on the test server afterwards.
inline Outcome Admin(const QString& database, const QStringList& arguments)
{
    struct PutBack
    {
        QString database = KwDB->Database();
        ~PutBack()
        {
            KwDB->Reconnect(TestServer::host(), TestServer::user(), TestServer::port(), database,
                            TestServer::password());
        }
    } putBack;
    const QList<AdminCommand> commands = {{"backup", "backup", AdminBackup},
                                          {"restore", "restore", AdminRestore}};
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const QStringList options = {
        "--host", TestServer::host(), "--port",     QString::number(TestServer::port()),
        "--user", TestServer::user(), "--database", database};
    const int status = RunAdmin(options + arguments, commands, outStream, errStream);
    outStream.flush();
    errStream.flush();
    return {status, out, err};
}

// The real tokora-admin beside the tests (started, not waited for).
inline QString AdminProgram()
{
    return QCoreApplication::applicationDirPath() + "/../tokora-admin";
}

inline QStringList AdminArguments(const QString& database, const QStringList& arguments)
{
    return QStringList{"--host", TestServer::host(), "--port",     QString::number(TestServer::port()),
                       "--user", TestServer::user(), "--database", database} +
           arguments;
}

} // namespace RestoreFixture
