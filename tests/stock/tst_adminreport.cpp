/*
 * Runs the tokora-admin report command as a child process against a test database filled by
 * StockFixture, then checks the file it writes, its exit code and the text it prints. runAdmin
 * builds the command line from TestServer's connection values and strips display and logging
 * variables from the environment, as under cron. sheetRows reads a written spreadsheet back as
 * pipe-joined lines. Every file goes into one temporary directory kept for the whole class. The
 * tests cover a PDF, an xlsx compared with the report's own SQL, a warehouse filter, and refused
 * arguments with their exit status and message.
 */
#include "StockFixture.h"
#include "TestDatabase.h"
#include "TestServer.h"
#include "db/KwDataset.h"
#include "master/SheetReader.h"
#include "stock/StockReport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// tokora-admin report, run as the real program: a stock report into a PDF or a spreadsheet,
// for reports scheduled from cron.
class TestAdminReport : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Lives as long as the test object, so every written file stays until the class ends.
    QTemporaryDir m_dir;

    int runAdmin(const QStringList& arguments, QString* output)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The password reaches the child through its environment, not its command line.
        env.insert("TOKORA_DB_PASSWORD", TestServer::password());
        env.remove("QT_QPA_PLATFORM"); // the command must manage without a display by itself
        env.remove("DISPLAY");
        env.remove("XDG_RUNTIME_DIR"); // as under cron
        env.remove("QT_LOGGING_RULES");
        p.setProcessEnvironment(env);
        // Merging stderr into stdout lets the output checks see error messages too.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QCoreApplication::applicationDirPath() + "/../tokora-admin",
                QStringList{"--host", TestServer::host(), "--port", QString::number(TestServer::port()),
                            "--user", TestServer::user(), "--database", m_db->name, "report"} +
                    arguments);
        // Two-minute limit; a hang returns -1, which matches no expected status.
        if (!p.waitForFinished(120000))
            return -1;
        *output = QString::fromUtf8(p.readAll());
        return p.exitCode();
    }

    // The spreadsheet's rows as "a|b|c" lines of its cells (numbers without trailing zeros).
    static QStringList sheetRows(const QString& file, int columns)
    {
        std::unique_ptr<TSheetReader> reader = CreateSheetReader(file);
        reader->Open(file);
        QVector<TSheetColumn> wanted;
        // Asks for the first `columns` columns, each named by its own index.
        for (int c = 0; c < columns; ++c)
            wanted.append({QString::number(c), c, 1});
        QStringList rows;
        reader->ReadRows(wanted, [&](int, const QVector<TSheetCell>& cells) {
            QStringList values;
            for (const TSheetCell& cell : cells)
                values << (cell.kind == TSheetCell::Number ? QString::number(cell.number) : cell.text);
            rows << values.join('|');
        });
        return rows;
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        // The program is looked for one directory above the test binary; the class is skipped
        // without it.
        if (!QFile::exists(QCoreApplication::applicationDirPath() + "/../tokora-admin"))
            QSKIP("tokora-admin is not built");
        m_db = std::make_unique<TestDatabase>("adminreport", TestDatabase::ProgramSchema);
        StockFixture::fill();
        // A company setting whose name, Toko Admin Jaya, has to appear in the PDF's text in
        // stockPerDateToPdf.
        ExecSQL(
            "insert into setting values ('company', concat('Nama', char(127), 'Toko Admin Jaya', char(13), "
            "char(10)))");
    }
    void cleanupTestCase() { m_db.reset(); }

    void stockPerDateToPdf()
    {
        const QString pdf = m_dir.filePath("stok.pdf");
        QString output;
        QCOMPARE(runAdmin({"0", "--to", "2026-03-15", pdf}, &output), 0);
        // A file over 1000 bytes is taken as a written PDF; the program's output is printed on
        // failure.
        QVERIFY2(QFileInfo(pdf).size() > 1000, qPrintable(output));
        // one line for a cron mail, nothing else
        QCOMPARE(output,
                 "Laporan Stok Pertanggal: 4 baris ditulis ke " + QFileInfo(pdf).absoluteFilePath() + "\n");
        // Only the text checks below need pdftotext; the file checks above have already run.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        QProcess t;
        t.start("pdftotext", {"-layout", pdf, "-"});
        t.waitForFinished();
        const QString text = QString::fromUtf8(t.readAllStandardOutput());
        QVERIFY2(text.contains("Toko Admin Jaya"), qPrintable(text));
        // "+" between columns because -layout pads them with spaces. The 60 is B002's card in
        // Gudang Utama: 100 received, less 40 out at 23:30 on the 15th, so the whole end date
        // counts.
        QVERIFY2(text.contains(
                     QRegularExpression("B002 +Minyak Goreng 2L +Merk Bumi +Tipe Kemas +Minuman +60 +Pcs")),
                 qPrintable(text));
        QVERIFY2(text.contains("15 Mar 2026"), qPrintable(text));
    }

    // The spreadsheet holds the report's dataset: its column titles, then one row per record.
    void ordersAgainstReceiptsToXlsx()
    {
        const QString xlsx = m_dir.filePath("order.xlsx");
        QString output;
        // The --from=value form, while the other tests pass the option and its value as separate
        // arguments.
        QCOMPARE(runAdmin({"1", "--from=2026-03-01", "--to=2026-03-31", xlsx}, &output), 0);
        // The expected dataset comes from the same SQL the report uses, run directly on the
        // database.
        const auto expected = OpenROQuery(StockReport::SQL(1, {QDate(2026, 3, 1), QDate(2026, 3, 31)}));
        const QStringList rows = sheetRows(xlsx, expected->fieldCount());
        // One title row, then one row per record.
        QCOMPARE(rows.size(), 1 + expected->recordCount());
        QCOMPARE(rows.first(), expected->fieldNames().join('|'));
        // PO1's rice: 10 boxes ordered, 100 kg (4 boxes) plus 2 boxes received, so 6 received and
        // 4 left. B002: 24 ordered, 10 received, 14 left. PO2 has no receipt, so all 5 are left,
        // and PO3 falls in April.
        QCOMPARE(rows.mid(1),
                 QStringList({"PO1|2026-03-02|1|B001|Beras Pandan Wangi|Gudang Utama|PT Sumber Rejeki|10|"
                              "Box|RI2|2026-03-08|Toko Depan|Beras Pandan Wangi|6|4",
                              "PO1|2026-03-02|2|B002|Minyak Goreng 2L|Gudang Utama|PT Sumber Rejeki|24|"
                              "Pcs|RI1|2026-03-05|Gudang Utama|Minyak Goreng 2L|10|14",
                              "PO2|2026-03-12|1|B001|Beras Pandan Wangi|Toko Depan|CV Maju Jaya|5|"
                              "Kilogram|||||0|5"}));
    }

    void filtersNarrowTheRows()
    {
        const QString xlsx = m_dir.filePath("gudang.xlsx");
        QString output;
        // Warehouse 2 is Toko Depan, where only B001 has card rows.
        QCOMPARE(runAdmin({"0", "--to", "2026-03-31", "--gudang", "2", xlsx}, &output), 0);
        QCOMPARE(sheetRows(xlsx, 1), QStringList({"kodebarang", "B001"}));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // Status 1 when nothing is found, 2 for wrong arguments, as the rows below pair them.
        QTest::newRow("no rows") << QStringList{"3", "--from", "2026-05-01", "--to", "2026-05-31", "x.pdf"}
                                 << 1 << "Data tidak ditemukan";
        QTest::newRow("unknown report")
            << QStringList{"4", "--to", "2026-03-31", "x.pdf"} << 2 << "Nomor laporan harus 0 sampai 3: 4";
        QTest::newRow("no end date") << QStringList{"0", "x.pdf"} << 2 << "Tanggal --to harus diisi.";
        QTest::newRow("bad date") << QStringList{"0", "--to", "31-03-2026", "x.pdf"} << 2
                                  << "Tanggal --to tidak valid: 31-03-2026 (tulis yyyy-mm-dd)";
        QTest::newRow("filter of another report")
            << QStringList{"1", "--to", "2026-03-31", "--gudang", "1", "x.pdf"} << 2
            << "Pilihan --gudang hanya untuk laporan 0.";
        QTest::newRow("no file") << QStringList{"0", "--to", "2026-03-31"} << 2
                                 << "Sebutkan nomor laporan dan nama file.";
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        QString output;
        const QDir here(m_dir.path());
        // A relative x.pdf would land in the temporary directory, which is then checked to hold
        // none.
        QDir::setCurrent(m_dir.path());
        QCOMPARE(runAdmin(arguments, &output), status);
        QVERIFY2(output.contains(message), qPrintable(output));
        QVERIFY(!here.exists("x.pdf"));
    }
};

QTEST_GUILESS_MAIN(TestAdminReport)
#include "tst_adminreport.moc"
