#include "app/BackupArgument.h"
#include "util/KwFunctions.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString tokoraProgram()
{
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
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return -2;
    }
    if (errors)
        *errors = QString::fromLocal8Bit(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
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
        QTest::newRow("kwb inside the name") << "toko.kwb.sql" << false;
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
        QTest::newRow("backup name") << "/x/localhost_9393_kw_tokorav2_20160127_1405.sql.kwb"
                                     << "localhost_9393_kw_tokorav2_20160127_1405.sql";
        QTest::newRow("capitals") << "/x/TOKO.SQL.KWB"
                                  << "TOKO.SQL";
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
        CompressFiles({source.filePath("backupdatabase.sql")}, target.filePath(fileName));

        QString errors;
        QCOMPARE(runWithoutDisplay({target.filePath(fileName)}, &errors), 0);
        QVERIFY2(errors.isEmpty() || !errors.contains("display", Qt::CaseInsensitive), qPrintable(errors));
        QCOMPARE(readFile(target.filePath(dumpName)), dump);
        QVERIFY(!QFileInfo::exists(target.filePath("backupdatabase.sql")));
        QVERIFY(QFileInfo::exists(target.filePath(fileName)));
    }

    // A dump of that name already there: the rename fails quietly and the old dump stays.
    void existingDumpIsKept()
    {
        QTemporaryDir source, target;
        writeFile(source.filePath("backupdatabase.sql"), "new");
        CompressFiles({source.filePath("backupdatabase.sql")}, target.filePath("toko.sql.kwb"));
        writeFile(target.filePath("toko.sql"), "old");
        QCOMPARE(runWithoutDisplay({target.filePath("toko.sql.kwb")}), 0);
        QCOMPARE(readFile(target.filePath("toko.sql")), QByteArray("old"));
        QCOMPARE(readFile(target.filePath("backupdatabase.sql")), QByteArray("new"));
    }

    // A damaged backup is reported on the error channel and the program ends with a failure.
    void damagedBackupIsReported()
    {
        QTemporaryDir target;
        writeFile(target.filePath("rusak.sql.kwb"), QByteArray("\x01\x00\x00\x00\x05\x00\x00\x00", 8));
        QString errors;
        QCOMPARE(runWithoutDisplay({target.filePath("rusak.sql.kwb")}, &errors), 1);
        QVERIFY(!errors.trimmed().isEmpty());
        QVERIFY(!QFileInfo::exists(target.filePath("rusak.sql")));
    }
};

QTEST_GUILESS_MAIN(TestBackupArgument)
#include "tst_backupargument.moc"
