/*
 * Tests how the main program treats a compressed backup given as its only argument, and the two
 * helpers that decide this. IsBackupArgument accepts names ending in .sql.kwb in any letter case,
 * and ExpandedBackupName gives the dump's file name. Valid backups come from CompressFiles.
 * Crafted ones are assembled by hand with container and member in the format's layout, so that
 * counts, sizes and names can be bent. Each program run has every display setting removed and is
 * given thirty seconds. The checks then look at the exit status, stderr and exactly which files
 * sit in the folder.
 */
#include "app/BackupArgument.h"
#include "util/KwFunctions.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <zlib.h>

namespace {

QString tokoraProgram()
{
    // The main program is expected in the folder above the test binary's folder.
    return QCoreApplication::applicationDirPath() + "/../tokora";
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // Returns an empty array when the file cannot be opened, so a missing file never matches
    // expected content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the program without any display: a window (or even a GUI application object) would fail.
int runWithoutDisplay(const QStringList& arguments, QString* errors = nullptr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.start(tokoraProgram(), arguments);
    // Returns -2 when the program is still running after 30 seconds, after killing it, and -1 when
    // it crashed. Neither value can be mistaken for exit code 0 or 1.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return -2;
    }
    // stderr is read only after the process has ended.
    if (errors)
        *errors = QString::fromLocal8Bit(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QByteArray uint32LE(quint32 value)
{
    // Four bytes, least significant first: 5 becomes 05 00 00 00.
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// One member laid out by hand as the format says, data deflated by zlib itself.
QByteArray member(const QByteArray& name, const QByteArray& data)
{
    // compressBound gives the worst-case size for the buffer. compress2 at level 9 writes the real
    // length back, and the resize drops the unused tail.
    uLongf length = compressBound(uLong(data.size()));
    QByteArray packed(int(length), '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &length,
              reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), 9);
    packed.resize(int(length));
    // Layout: name length, name, uncompressed length, then the zlib stream, with no field for the
    // compressed length.
    return uint32LE(quint32(name.size())) + name + uint32LE(quint32(data.size())) + packed;
}

QByteArray container(const QList<QPair<QByteArray, QByteArray>>& members)
{
    // A container is the member count followed by the members, in order.
    QByteArray out = uint32LE(quint32(members.size()));
    for (const auto& m : members)
        out += member(m.first, m.second);
    return out;
}

} // namespace

class TestBackupArgument : public QObject
{
    Q_OBJECT
private slots:
    void recognisesTheBackupExtension_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("backup");
        QTest::newRow("small letters") << "/data/toko.sql.kwb" << true;
        QTest::newRow("capitals") << "TOKO.SQL.KWB" << true;
        QTest::newRow("mixed") << "toko.sql.KwB" << true;
        QTest::newRow("plain dump") << "toko.sql" << false;
        // The suffix must end the name; .kwb anywhere else does not count.
        QTest::newRow("kwb inside the name") << "toko.kwb.sql" << false;
        // kwb alone lacks the leading dot and the .sql part.
        QTest::newRow("no extension") << "kwb" << false;
        QTest::newRow("empty") << "" << false;
    }
    void recognisesTheBackupExtension()
    {
        QFETCH(QString, argument);
        QFETCH(bool, backup);
        QCOMPARE(IsBackupArgument(argument), backup);
    }

    void expandedName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        // The directory is dropped and .kwb is removed.
        QTest::newRow("backup name") << "/x/localhost_9393_kw_tokorav2_20160127_1405.sql.kwb"
                                     << "localhost_9393_kw_tokorav2_20160127_1405.sql";
        QTest::newRow("capitals") << "/x/TOKO.SQL.KWB"
                                  << "TOKO.SQL";
        // Every .kwb is removed, not only the last one: a.kwb.b.kwb gives a.b.
        QTest::newRow("every occurrence") << "a.kwb.b.kwb"
                                          << "a.b";
    }
    void expandedName()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(ExpandedBackupName(path), name);
    }

    // The program expands the dump beside the backup, whatever the letter case of its extension,
    // and ends without opening a window (it runs here with no display at all).
    void programExpandsTheBackupAndEnds_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("dumpName");
        QTest::newRow("kwb") << "toko_20160127_1405.sql.kwb"
                             << "toko_20160127_1405.sql";
        QTest::newRow("KWB") << "TOKO.SQL.KWB"
                             << "TOKO.SQL";
        QTest::newRow("Kwb") << "cadangan.sql.Kwb"
                             << "cadangan.sql";
    }
    void programExpandsTheBackupAndEnds()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, dumpName);
        QVERIFY(QFileInfo::exists(tokoraProgram()));
        QTemporaryDir source, target;
        const QByteArray dump =
            "CREATE TABLE `barang` (kodebarang varchar(20));\nINSERT INTO barang VALUES ('A''1');\n";
        writeFile(source.filePath("backupdatabase.sql"), dump);
        // CompressFiles stores the dump under the member name backupdatabase.sql.
        CompressFiles({source.filePath("backupdatabase.sql")}, target.filePath(fileName));

        QString errors;
        QCOMPARE(runWithoutDisplay({target.filePath(fileName)}, &errors), 0);
        // stderr may hold messages, but none about a display.
        QVERIFY2(errors.isEmpty() || !errors.contains("display", Qt::CaseInsensitive), qPrintable(errors));
        QCOMPARE(readFile(target.filePath(dumpName)), dump);
        // The dump is written only under the backup's expanded name, never under the member's own
        // name, and the backup itself stays.
        QVERIFY(!QFileInfo::exists(target.filePath("backupdatabase.sql")));
        QVERIFY(QFileInfo::exists(target.filePath(fileName)));
    }

    // Containers no backup of the program looks like, and names that are taken: the program ends
    // with a failure and a message, writes no file but the dump it was asked for, and replaces
    // nothing. The folder beside the container holds its own "setting.ini" and ".bashrc".
    void hostileContainers_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("written"); // besides the container and the folder's own files

        const QByteArray dump = "CREATE TABLE `barang` (kodebarang varchar(20));\n";
        // By default a row expects no extra file written and uses the container name toko.sql.kwb.
        auto row = [](const char* name, const QByteArray& bytes, int status, const char* message,
                      const QStringList& written = {}, const QString& fileName = "toko.sql.kwb") {
            QTest::newRow(name) << bytes << fileName << status << QString::fromUtf8(message) << written;
        };
        // Members named like the folder's own files must not be extracted. Only the dump appears,
        // as toko.sql, and the run succeeds.
        row("members overwriting files beside it",
            container(
                {{".bashrc", "echo pwned"}, {"backupdatabase.sql", dump}, {"setting.ini", "[database]"}}),
            0, "", {"toko.sql"});
        // The dump member must be found even behind a 300000-byte member.
        row("dump member last behind a large one",
            container({{"lain.bin", QByteArray(300000, 'x')}, {"backupdatabase.sql", dump}}), 0, "",
            {"toko.sql"});
        row("no member", uint32LE(0), 1, "File backup ditolak: tidak berisi file apa pun.");
        // 20000 empty members are refused by their count alone.
        QByteArray many = uint32LE(20000);
        for (int i = 0; i < 20000; ++i)
            many += member("f" + QByteArray::number(i), "");
        row("twenty thousand members", many, 1, "File backup ditolak: berisi 20000 file");
        // A member that claims 512 MB from a file of a few bytes is refused before it is inflated.
        QByteArray bomb = container({{"backupdatabase.sql", QByteArray(1000, '\0')}});
        // Offset 26 skips the 4-byte count, the 4-byte name length and the 18 bytes of
        // backupdatabase.sql. It lands on the uncompressed length, which now claims 536870912
        // bytes for 1000 zero bytes of data.
        bomb.replace(4 + 4 + 18, 4, uint32LE(512u * 1024 * 1024));
        row("expands far beyond its size", bomb, 1, "akan menjadi 512 MB");
        // A container without backupdatabase.sql has nothing to restore.
        row("no dump member", container({{"lain.sql", dump}}), 1,
            "File backup tidak berisi backupdatabase.sql.");
        // Bytes that do not form a complete container.
        row("damaged", QByteArray("\x01\x00\x00\x00\x05\x00\x00\x00", 8), 1, "File backup rusak");
        // setting.ini.kwb would expand to setting.ini, which already exists and must not be
        // replaced.
        row("dump name taken by a file", container({{"backupdatabase.sql", dump}}), 1,
            "sudah ada dan tidak ditimpa", {}, "setting.ini.kwb");
        // .kwb expands to an empty name.
        row("no name left", container({{"backupdatabase.sql", dump}}), 1, "tidak memiliki nama", {}, ".kwb");
    }
    void hostileContainers()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, fileName);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QStringList, written);
        QTemporaryDir dir;
        writeFile(dir.filePath(fileName), bytes);
        // The folder's own files are written after the container, and their contents must survive
        // every row.
        writeFile(dir.filePath("setting.ini"), "[database]\nserver=milik-toko\n");
        writeFile(dir.filePath(".bashrc"), "# milik pengguna\n");
        QString errors;
        QCOMPARE(runWithoutDisplay({dir.filePath(fileName)}, &errors), status);
        // Messages are checked only on failure, since the successful rows carry an empty message.
        if (status != 0)
            QVERIFY2(errors.contains(message), qPrintable(errors));
        QCOMPARE(readFile(dir.filePath("setting.ini")), QByteArray("[database]\nserver=milik-toko\n"));
        QCOMPARE(readFile(dir.filePath(".bashrc")), QByteArray("# milik pengguna\n"));
        // The folder must hold exactly these names, hidden ones included. Removing duplicates and
        // sorting makes the comparison independent of order.
        QStringList expected = QStringList{fileName, "setting.ini", ".bashrc"} + written;
        expected.removeDuplicates();
        expected.sort();
        QStringList found =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        found.sort();
        QCOMPARE(found, expected);
        // Each written dump holds exactly the dump member's content.
        for (const QString& name : written) {
            QCOMPARE(readFile(dir.filePath(name)),
                     QByteArray("CREATE TABLE `barang` (kodebarang varchar(20));\n"));
            // A dump holds the whole shop: its owner alone may read it.
            QCOMPARE(QFile::permissions(dir.filePath(name)) & (QFile::ReadGroup | QFile::ReadOther),
                     QFile::Permissions());
        }
    }

    // A dump of that name already there, as a file or as a link: it stays as it was and the program
    // says so with a failure status.
    void existingDumpIsKept_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("file") << false;
        QTest::newRow("link to another file") << true;
    }
    void existingDumpIsKept()
    {
        QFETCH(bool, link);
        QTemporaryDir source, target;
        writeFile(source.filePath("backupdatabase.sql"), "new");
        CompressFiles({source.filePath("backupdatabase.sql")}, target.filePath("toko.sql.kwb"));
        writeFile(target.filePath("lain.txt"), "old");
        // With link set, toko.sql is a symbolic link to lain.txt, so writing through the link
        // would change lain.txt.
        if (link)
            QVERIFY(QFile::link(target.filePath("lain.txt"), target.filePath("toko.sql")));
        else
            writeFile(target.filePath("toko.sql"), "old");
        QString errors;
        QCOMPARE(runWithoutDisplay({target.filePath("toko.sql.kwb")}, &errors), 1);
        QVERIFY2(errors.contains("sudah ada dan tidak ditimpa"), qPrintable(errors));
        // Neither the existing name nor the link's target changes, and toko.sql stays a link or a
        // plain file, as it was.
        QCOMPARE(readFile(target.filePath("toko.sql")), QByteArray("old"));
        QCOMPARE(readFile(target.filePath("lain.txt")), QByteArray("old"));
        QCOMPARE(QFileInfo(target.filePath("toko.sql")).isSymLink(), link);
        // Only the backup, lain.txt and toko.sql exist, so nothing was written under another name.
        QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3);
    }
};

// Runs the tests under a core application, without a GUI.
QTEST_GUILESS_MAIN(TestBackupArgument)
#include "tst_backupargument.moc"
