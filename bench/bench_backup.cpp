// Backup and restore of a database of the program's schema with N stock-card rows (default
// 1,000,000) through the program's Backup/Restore (".kwb"), measured side by side with the raw
// tools on the same data in the same run:
//   backup  beside  mysqldump | pigz -9 -z -p CORES   (target: at most 1.2 x)
//   restore beside  mysql < dump.sql into the database (target: at most 1.15 x; 1.3 x asked at
//                   1,000,000 rows)
// Each figure is the best of R runs (default 3), the program and the raw tool taking turns. Runs
// against the server named by TOKORA_TEST_HOST/_PORT/_USER/_PASSWORD (scripts/testdb.sh).
//   bench_backup [N] [R]
// pigz is needed by this benchmark only (the program deflates by itself):
//   apt-get install --no-install-recommends pigz

#include "TestDatabase.h"
#include "TestServer.h"
#include "db/DatabaseCreator.h"
#include "db/KwBackup.h"
#include "db/KwDBModule.h"
#include "db/SchemaUpgrade.h"
#include "util/KwFunctions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>

namespace {

QStringList Connection()
{
    return {"--no-defaults", "--host=" + TestServer::host(), "--port=" + QString::number(TestServer::port()),
            "--user=" + TestServer::user(), "--default-character-set=utf8mb4"};
}

QString ShellQuoted(const QString& text)
{
    return "'" + QString(text).replace("'", "'\\''") + "'";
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

// How long work takes, in seconds.
double Timed(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

// The best (smallest) time of repeats runs of work, in seconds.
double Best(int repeats, const std::function<void()>& work)
{
    double best = 1e9;
    for (int i = 0; i < repeats; ++i)
        best = qMin(best, Timed(work));
    return best;
}

void Fill(int rows)
{
    ExecSQL("INSERT INTO barang (kodebarang, nama, grup, hargapokok) SELECT concat('B', lpad(seq, 6, '0')), "
            "concat('Barang nomor ', seq), 'Stok', seq * 125 FROM seq_1_to_10000");
    ExecSQL(
        "INSERT INTO kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, harga_in, "
        "stok_out, harga_out, jenistransaksi, harga_saldo, iduser) SELECT concat('B', lpad(seq MOD 10000 + "
        "1, "
        "6, '0')), seq MOD 5 + 1, seq, concat('TR', seq), '2026-01-01' + INTERVAL (seq MOD 300) DAY, "
        "IF(seq MOD 3 = 0, 0, seq MOD 97), seq MOD 1000 * 10, IF(seq MOD 3 = 0, seq MOD 13, 0), 0, "
        "seq MOD 4 + 1, seq MOD 777, 1 FROM seq_1_to_" +
        QString::number(rows));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (!TestServer::available()) {
        std::fprintf(stderr, "no server: start one with scripts/testdb.sh and set TOKORA_TEST_PORT\n");
        return 1;
    }
    const QString pigz = QStandardPaths::findExecutable("pigz");
    if (pigz.isEmpty()) {
        std::fprintf(stderr, "pigz is missing (needed by this benchmark only): "
                             "apt-get install --no-install-recommends pigz\n");
        return 1;
    }
    const int rows = argc > 1 ? QString(argv[1]).toInt() : 1000000;
    const int repeats = argc > 2 ? qMax(1, QString(argv[2]).toInt()) : 3;
    const int cores = QThread::idealThreadCount();

    TestDatabase database("benchbackup", TestDatabase::ProgramSchema);
    const QString db = database.name;
    QElapsedTimer timer;
    timer.start();
    SchemaUpgrade::Run(); // as the program leaves a new database at its first start
    Fill(rows);
    std::printf("rows in kartu_stok: %d (filled in %.2f s), %d cores, best of %d runs\n", rows,
                timer.nsecsElapsed() / 1e9, cores, repeats);
    const QMap<QString, qlonglong> original = TestDatabase::Checksums(db);

    QTemporaryDir dir;
    const QString rawFile = dir.filePath("raw.sql");
    const QStringList dumpOptions = {"--routines", "--quick", "--single-transaction", "--skip-comments"};
    const double rawDump = Best(repeats, [&] {
        Run("mysqldump", Connection() + dumpOptions + QStringList{"--result-file=" + rawFile, db});
    });
    const QString pigzFile = dir.filePath("raw.sql.zz");
    const QString pipeline =
        "set -o pipefail; mysqldump " + (Connection() + dumpOptions + QStringList{db}).join(' ') + " | " +
        ShellQuoted(pigz) + " -9 -z -p " + QString::number(cores) + " > " + ShellQuoted(pigzFile);

    // The program and the tool it is measured against run in turns, so that what else the machine
    // does meanwhile weighs on both alike; each keeps its best time.
    const QString file =
        BackupFileName(dir.path(), TestServer::host(), TestServer::port(), db, QDateTime::currentDateTime());
    double pigzDump = 1e9, ourBackup = 1e9;
    for (int i = 0; i < repeats; ++i) {
        pigzDump = qMin(pigzDump, Timed([&] { Run("bash", {"-c", pipeline}); }));
        ourBackup = qMin(ourBackup, Timed([&] {
                             Backup(file, TestServer::host(), true, TestServer::port(), db,
                                    TestServer::password(), TestServer::user());
                         }));
    }

    double rawRestore = 1e9, ourRestore = 1e9;
    bool rawSame = true, ourSame = true;
    QMap<QString, qlonglong> restored;
    for (int i = 0; i < repeats; ++i) {
        rawRestore =
            qMin(rawRestore, Timed([&] {
                     Run("mysql", Connection() << "-e"
                                               << "drop database `" + db + "`; create database `" + db + "`");
                     Run("mysql", Connection() << db, rawFile);
                 }));
        rawSame = rawSame && TestDatabase::Checksums(db) == original;
        ourRestore = qMin(ourRestore, Timed([&] {
                              Restore(file + ".kwb", TestServer::host(), TestServer::port(), db,
                                      TestServer::password(), TestServer::user());
                          }));
        restored = TestDatabase::Checksums(db);
        ourSame = ourSame && restored == original;
    }

    std::printf("raw mysqldump:                %7.2f s  (%.1f MB)\n", rawDump,
                QFileInfo(rawFile).size() / 1e6);
    std::printf("mysqldump | pigz -9 -z -p %d:  %7.2f s  (%.2f MB)\n", cores, pigzDump,
                QFileInfo(pigzFile).size() / 1e6);
    std::printf("Backup (.kwb):                %7.2f s  (%.2f MB)\n", ourBackup,
                QFileInfo(file + ".kwb").size() / 1e6);
    std::printf("raw mysql restore:            %7.2f s\n", rawRestore);
    std::printf("Restore (.kwb, via staging):  %7.2f s\n", ourRestore);
    std::printf("backup ratio to mysqldump|pigz %.2f (target <= 1.2), to raw mysqldump %.2f\n",
                ourBackup / pigzDump, ourBackup / rawDump);
    std::printf("restore ratio to raw mysql %.2f (target <= 1.15; <= 1.3 at 1,000,000 rows)\n",
                ourRestore / rawRestore);
    std::printf("checksums of every table after raw restore %s, after Restore %s\n",
                rawSame ? "match" : "DIFFER", ourSame ? "match" : "DIFFER");
    for (auto it = original.cbegin(); it != original.cend(); ++it)
        if (restored.value(it.key(), -1) != it.value())
            std::printf("  differs after Restore: %s\n", qPrintable(it.key()));
    return rawSame && ourSame ? 0 : 1;
}
