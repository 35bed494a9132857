// Backup and restore against the program's built-in server, whose network login (root with the
// program's password) has no SUPER and no FILE right: the restore's staging database and its
// temporary account still work there, and a file still reaches no other database.

#include "RestoreFixture.h"
#include "TestDatabase.h"
#include "app/AdminCommand.h"
#include "db/BuiltinServer.h"
#include "db/DatabaseCreator.h"
#include "db/KwBackup.h"
#include "db/KwDBModule.h"
#include "db/TypeUnit.h"
#include "settings/AdminBackup.h"
#include "util/KwFunctions.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace RestoreFixture;

namespace {

// Binding to port 0 on the loopback address (sin_port stays zero from the value-initialised
// struct) lets the kernel choose a free port, and getsockname reads that choice back. The socket
// is closed before the number is returned, so the built-in server can bind the port itself;
// nothing holds the port between this call and the server's start.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    ::close(fd);
    // sin_port is in network byte order; ntohs turns it into the plain number the server and the
    // connections are given.
    return ntohs(a.sin_port);
}

} // namespace

// Runs its own built-in server on a free port under a temporary folder, with one shop database to
// back up and restore and a second one that a crafted dump tries to reach. Every admin call logs
// in as the built-in root over TCP.
class TestBuiltinRestore : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Set once in initTestCase, before the server is placed and started; every connection and
    // admin call uses it.
    int m_port = 0;
    std::unique_ptr<BuiltinServer> m_server;
    // The test's own connection; it is dropped in cleanupTestCase before the server shuts down.
    std::unique_ptr<TKwDB> m_db;
    const QString m_shop = "toko_bawaan";
    // Holds one row of its own, and no restore of the shop may change it.
    const QString m_other = "toko_lain";

    QString path(const QString& name) const { return m_dir.path() + "/" + name; }

    // tokora-admin as the shop runs it against the built-in server (localhost, its port).
    Outcome admin(const QStringList& arguments)
    {
        const QList<AdminCommand> commands = {{"backup", "backup", AdminBackup},
                                              {"restore", "restore", AdminRestore}};
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        // RunAdmin is given no password, so it takes the one put in TOKORA_DB_PASSWORD by
        // initTestCase.
        const int status = RunAdmin(QStringList{"--host", "localhost", "--port", QString::number(m_port),
                                                "--user", BuiltinServer::RootUser, "--database", m_shop} +
                                        arguments,
                                    commands, outStream, errStream);
        outStream.flush();
        errStream.flush();
        // The command reads its settings into the program's module, so afterwards the test
        // connection is put back on the shop database; later checks and ExecSQL calls depend on
        // that.
        m_db->Reconnect("localhost", BuiltinServer::RootUser, m_port, m_shop, BuiltinServer::RootPassword);
        return {status, out, err};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QCoreApplication::setApplicationName("Tokora");
        SetAppDirs(m_dir.path());
        // The port has to be known before the program location is set and the server is built,
        // since both take it.
        m_port = freePort();
        BuiltinServer::setProgramLocation(path("mariadb"), m_port);
        m_server = std::make_unique<BuiltinServer>(path("mariadb"), m_port);
        m_server->start();
        qputenv("TOKORA_DB_PASSWORD", BuiltinServer::RootPassword.toUtf8());
        // TEMP points inside the temporary folder, so anything the restore leaves on disk stays
        // within the test and goes away with it.
        qputenv("TEMP", m_dir.path().toLocal8Bit());

        m_db = std::make_unique<TKwDB>();
        // The connection goes to "mysql" first because neither shop database exists yet.
        QVERIFY(m_db->Reconnect("localhost", BuiltinServer::RootUser, m_port, "mysql",
                                BuiltinServer::RootPassword));
        // The login the program uses over TCP has neither right.
        QSqlQuery rights =
            RunQuery("select privilege_type from information_schema.user_privileges where "
                     "grantee = concat('''root''@''', substring_index(user(), '@', -1), '''')");
        QStringList granted;
        while (rights.next())
            granted << rights.value(0).toString();
        // The restore's temporary account needs CREATE USER. SUPER and FILE must be missing so
        // that a pass really shows the restore works without them.
        QVERIFY2(granted.contains("CREATE USER") && !granted.contains("SUPER") && !granted.contains("FILE"),
                 qPrintable(granted.join(", ")));

        // The other shop is created and given its row first; otherDatabaseStaysOutOfReach compares
        // its checksums before and after.
        DatabaseCreator::Create(m_other);
        ExecSQL("INSERT INTO `" + m_other + "`.barang (kodebarang, nama) VALUES ('L1', 'Milik toko lain')");
        DatabaseCreator::Create(m_shop);
        // Fill runs on the module's current database, so the connection must be on the shop before
        // it is called.
        m_db->Reconnect("localhost", BuiltinServer::RootUser, m_port, m_shop, BuiltinServer::RootPassword);
        Fill();
    }
    void cleanupTestCase()
    {
        m_db.reset();
        BuiltinServer::shutdown();
        if (m_server)
            m_server->stop();
    }

    // The shop's own backup comes back whole, from the command line as from the dialog.
    void backupAndRestore()
    {
        const QMap<QString, qlonglong> before = TestDatabase::Checksums(m_shop);
        const Outcome backup = admin({"backup", m_dir.path()});
        QVERIFY2(backup.status == aeOk, qPrintable(backup.err));
        // A successful backup prints the path of the file it wrote on stdout.
        const QString file = backup.out.trimmed();
        QVERIFY(OwnerOnly(file));

        // Rows are deleted and renamed so the restore must really replace data before the
        // checksums can match again.
        ExecSQL("DELETE FROM kartu_stok WHERE nourut > 10");
        ExecSQL("UPDATE barang SET nama = 'Diubah'");
        const Outcome restore = admin({"restore", file});
        QVERIFY2(restore.status == aeOk, qPrintable(restore.err));
        QCOMPARE(TestDatabase::Checksums(m_shop), before);
        // The memo is compared on its own, so the quotes, backslashes, emoji and line breaks of
        // AwkwardText are shown to survive the dump.
        QCOMPARE(m_db->GetString("select memo from barang where kodebarang = 'A1'"), AwkwardText());
        QCOMPARE(Leftovers(), QStringList());
    }

    // A file that writes into another shop's database is stopped by the server: the staging
    // account reaches its own database only, here too.
    void otherDatabaseStaysOutOfReach()
    {
        const QString dump = path("toko.sql");
        QVERIFY(Backup(dump, "localhost", false, m_port, m_shop, BuiltinServer::RootPassword,
                       BuiltinServer::RootUser));
        QByteArray content = ReadFile(dump);
        // The DELETE aimed at the other database goes in just before kartu_stok's DROP TABLE. At
        // that point part of the dump has already run, which is why the shop checksums are
        // compared too.
        const int at = content.indexOf("DROP TABLE IF EXISTS `kartu_stok`;");
        QVERIFY(at > 0);
        content.insert(at, "DELETE FROM `" + m_other.toUtf8() + "`.barang;\n");
        WriteFile(path("jahat.sql"), content);

        const QMap<QString, qlonglong> shop = TestDatabase::Checksums(m_shop);
        const QMap<QString, qlonglong> other = TestDatabase::Checksums(m_other);
        const Outcome outcome = admin({"restore", path("jahat.sql")});
        QCOMPARE(outcome.status, int(aeFailed));
        // The error must both name the touched database and say the shop was left as it was.
        QVERIFY2(outcome.err.contains("menyentuh database lain") &&
                     outcome.err.contains("Database tidak diubah."),
                 qPrintable(outcome.err));
        QCOMPARE(TestDatabase::Checksums(m_shop), shop);
        QCOMPARE(TestDatabase::Checksums(m_other), other);
        QCOMPARE(Leftovers(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestBuiltinRestore)
#include "tst_builtinrestore.moc"
