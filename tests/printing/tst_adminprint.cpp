/*
 * Runs the built tokora-admin program as a child process against the NotaFixture database and
 * checks its print command. A known number must yield a PDF, while an unknown number or a kind
 * without a note setting must fail with a message. initTestCase skips the whole class when there
 * is no server or no executable. The output files go to m_dir, which QTemporaryDir deletes when it
 * is destroyed.
 */
#include "NotaFixture.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// tokora-admin print, run as the real program: no window, a PDF or a refusal.
class TestAdminPrint : public QObject
{
    Q_OBJECT
    QString m_db;
    QTemporaryDir m_dir;

    // Returns the exit code with stdout and stderr merged into output, or -1 if the program has
    // not finished within 120000 ms; in that case output is left untouched. The password goes
    // through the environment and not the argument list.
    int runAdmin(const QStringList& arguments, QString* output)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TOKORA_DB_PASSWORD", TestServer::password());
        env.remove("QT_QPA_PLATFORM"); // the command must manage without a display by itself
        env.remove("DISPLAY");
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        const QString program = QCoreApplication::applicationDirPath() + "/../tokora-admin";
        p.start(program,
                QStringList{"--host", TestServer::host(), "--port", QString::number(TestServer::port()),
                            "--user", TestServer::user(), "--database", m_db} +
                    arguments);
        if (!p.waitForFinished(120000))
            return -1;
        *output = QString::fromUtf8(p.readAll());
        return p.exitCode();
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        if (!QFile::exists(QCoreApplication::applicationDirPath() + "/../tokora-admin"))
            QSKIP("tokora-admin is not built");
        m_db = NotaFixture::create();
        // The company name is surrounded by control characters, and printsADocumentToPdf then
        // checks that "Toko Admin" still shows up in the PDF text.
        NotaFixture::exec("insert into setting values ('company', "
                          "concat('Nama', char(127), 'Toko Admin', char(13), char(10)))");
    }
    void cleanupTestCase()
    {
        if (!m_db.isEmpty())
            NotaFixture::drop(m_db);
    }

    void printsADocumentToPdf()
    {
        const QString pdf = m_dir.filePath("terima.pdf");
        QString output;
        QCOMPARE(runAdmin({"print", "2", "RI0000001", pdf}, &output), 0);
        QVERIFY2(QFileInfo(pdf).size() > 1000, qPrintable(output));
        // The size check above has already run, so a machine without pdftotext still checks that a
        // PDF was written.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        QProcess t;
        t.start("pdftotext", {pdf, "-"});
        t.waitForFinished();
        const QString text = QString::fromUtf8(t.readAllStandardOutput());
        QVERIFY2(text.contains("RI0000001") && text.contains("Beras Pandan Wangi"), qPrintable(text));
        QVERIFY2(text.contains("Toko Admin"), qPrintable(text));
    }

    void refusesANumberWithoutRows()
    {
        const QString pdf = m_dir.filePath("tidakada.pdf");
        QString output;
        // RI9999999 has no rows in the fixture, so the command must fail without creating the
        // file.
        QVERIFY(runAdmin({"print", "2", "RI9999999", pdf}, &output) != 0);
        QVERIFY2(output.contains("Data tidak ditemukan"), qPrintable(output));
        QVERIFY(!QFile::exists(pdf));
    }

    void refusesAKindWithoutNote()
    {
        QString output;
        // The only setting rows are 'logo' and 'company', so this kind has to be refused with the
        // missing-note message.
        QVERIFY(runAdmin({"print", "11", "1", m_dir.filePath("x.pdf")}, &output) != 0);
        QVERIFY2(output.contains("Setting nota belum tersedia"), qPrintable(output));
    }
};

QTEST_GUILESS_MAIN(TestAdminPrint)
#include "tst_adminprint.moc"
