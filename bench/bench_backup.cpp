// Backup plus restore of a database of N stock-card rows (default 1,000,000) through the
// program's Backup/Restore (".kwb"), beside raw mysqldump and mysql on the same data.
// Runs against the server named by TOKORA_TEST_HOST/_PORT/_USER/_PASSWORD (scripts/testdb.sh).
//   bench_backup [N]

#include "TestServer.h"
#include "db/KwBackup.h"
#include "db/KwDBModule.h"
#include "util/KwFunctions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

QStringList Connection()
{
    return {"--no-defaults", "--host=" + TestServer::host(), "--port=" + QString::number(TestServer::port()),
            "--user=" + TestServer::user(), "--default-character-set=utf8mb4"};
}

void Run(const QString& program, const QStringList& arguments, const QString& input = QString())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MYSQL_PWD", TestServer::password());
    p.setProcessEnvironment(env);
    if (!input.isEmpty())
        p.setStandardInputFile(input);
    p.start(program, arguments);
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
        std::exit(1);
    }
}

QString Checksums(const QString& database)
{
    QStringList sums;
    for (const char* table : {"kartu_stok", "barang"}) {
        QSqlQuery q = RunQuery(QString("checksum table `%1`.%2").arg(database, table));
        q.next();
        sums << q.value(1).toString();
    }
    return sums.join(',');
}

double Seconds(QElapsedTimer& timer)
{
    const double s = timer.nsecsElapsed() / 1e9;
    timer.restart();
    return s;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (!TestServer::available()) {
        std::fprintf(stderr, "no server: start one with scripts/testdb.sh and set TOKORA_TEST_PORT\n");
        return 1;
    }
    const int rows = argc > 1 ? QString(argv[1]).toInt() : 1000000;
    const QString db = TestServer::createDatabase("benchbackup");
    TKwDB module;
    module.Reconnect(TestServer::host(), TestServer::user(), TestServer::port(), db, TestServer::password());

    QElapsedTimer timer;
    timer.start();
    ExecSQL("CREATE TABLE barang (kodebarang VARCHAR(20) PRIMARY KEY, namabarang VARCHAR(60), "
            "hargajual DECIMAL(15,2)) ENGINE=InnoDB CHARACTER SET utf8mb4");
    ExecSQL("CREATE TABLE kartu_stok (kodebarang VARCHAR(20), idgudang INT, nourut INT, tanggal DATETIME, "
            "stok_in DECIMAL(15,4), stok_out DECIMAL(15,4), keterangan VARCHAR(60), "
            "PRIMARY KEY (kodebarang, idgudang, nourut)) ENGINE=InnoDB CHARACTER SET utf8mb4");
    ExecSQL(
        "INSERT INTO barang SELECT concat('B', lpad(seq, 6, '0')), concat('Barang nomor ', seq), seq * 125.5 "
        "FROM seq_1_to_10000");
    ExecSQL("INSERT INTO kartu_stok SELECT concat('B', lpad(seq MOD 10000 + 1, 6, '0')), seq MOD 5 + 1, seq, "
            "'2026-01-01' + INTERVAL (seq MOD 300) DAY, IF(seq MOD 3 = 0, 0, seq MOD 97), "
            "IF(seq MOD 3 = 0, seq MOD 13, 0), concat('Terima ', seq) FROM seq_1_to_" +
            QString::number(rows));
    ExecSQL("CREATE PROCEDURE sp_stok(IN kode VARCHAR(20)) SELECT sum(stok_in - stok_out) FROM kartu_stok "
            "WHERE kodebarang = kode");
    std::printf("rows in kartu_stok: %d (filled in %.2f s)\n", rows, Seconds(timer));
    const QString original = Checksums(db);

    QTemporaryDir dir;
    const QString rawFile = dir.filePath("raw.sql");
    Run("mysqldump", Connection() << "--routines"
                                  << "--quick"
                                  << "--single-transaction"
                                  << "--skip-comments"
                                  << "--result-file=" + rawFile << db);
    const double rawDump = Seconds(timer);
    Run("mysql", Connection() << "-e"
                              << "drop database `" + db + "`; create database `" + db + "`");
    Run("mysql", Connection() << db, rawFile);
    const double rawRestore = Seconds(timer);
    const bool rawSame = Checksums(db) == original;
    std::printf("raw mysqldump:       %7.2f s  (%.1f MB)\n", rawDump, QFileInfo(rawFile).size() / 1e6);
    std::printf("raw mysql restore:   %7.2f s\n", rawRestore);

    const QString file =
        BackupFileName(dir.path(), TestServer::host(), TestServer::port(), db, QDateTime::currentDateTime());
    timer.restart();
    Backup(file, TestServer::host(), true, TestServer::port(), db, TestServer::password(),
           TestServer::user());
    const double ourBackup = Seconds(timer);
    Restore(file + ".kwb", TestServer::host(), TestServer::port(), db, TestServer::password(),
            TestServer::user());
    const double ourRestore = Seconds(timer);
    const bool ourSame = Checksums(db) == original;
    std::printf("Backup (.kwb):       %7.2f s  (%.1f MB)\n", ourBackup,
                QFileInfo(file + ".kwb").size() / 1e6);
    std::printf("Restore (.kwb):      %7.2f s\n", ourRestore);
    std::printf("backup ratio %.2f, restore ratio %.2f, backup+restore ratio %.2f (target <= 1.3)\n",
                ourBackup / rawDump, ourRestore / rawRestore,
                (ourBackup + ourRestore) / (rawDump + rawRestore));
    std::printf("checksums after raw restore %s, after Restore %s\n", rawSame ? "match" : "DIFFER",
                ourSame ? "match" : "DIFFER");
    module.Disconnect();
    TestServer::dropDatabase(db);
    return rawSame && ourSame ? 0 : 1;
}
