/*
 * Qt Test suite for the report layer. It covers the case-insensitive variable list, the row cursor
 * over an in-memory table, number formatting, rendering a template to PDF and PNG, progress
 * reporting and cancelling, script errors and CSV/XLSX export. The helpers build a three-row
 * table, write a template into a temporary directory and assemble an input. That input joins the
 * main table under an alias with a further dataset and one variable. Each test builds its own
 * objects, so no state carries between tests. PDF contents are read back with the external
 * pdftotext tool, and checks on the text are skipped when that tool is absent.
 */
#include "printing/KwModalBoxGuard.h"
#include "printing/KwReportDataSource.h"
#include "printing/KwReportExport.h"
#include "printing/KwReportFormat.h"
#include "printing/KwReportRenderer.h"
#include "printing/KwReportTemplate.h"
#include "util/KwExceptions.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

TKwReportTablePtr lines()
{
    // Column names and kinds pair up by position. The kinds ckNumber and ckDate are what make qty
    // sort and format as a number and tanggal as a date, as dataSourceSorts and
    // dataSourceRoutesNames check.
    auto t = std::make_shared<TKwReportTable>(
        QStringList{"kode", "nama", "qty", "tanggal"},
        QVector<TKwReportTable::ColumnKind>{TKwReportTable::ckText, TKwReportTable::ckText,
                                            TKwReportTable::ckNumber, TKwReportTable::ckDate});
    t->appendRow({"B2", "Sabun", "12500.5000", QDate(2026, 3, 1)});
    t->appendRow({"A1", "Beras", "3.0000", QDate(2026, 1, 5)});
    t->appendRow({"C3", "Gula", "-1000.0000", QDate(2026, 2, 9)});
    return t;
}

// A small template: a header reading a variable and the Company dataset, a detail
// line per row, a footer with a script sum.
QString templateXml(const QString& detailExtra = QString())
{
    // The %1 sits inside the detail section so a test can inject one extra field per row. The
    // fields exercise every name form the data source resolves: a bare variable, a column
    // qualified by a further dataset, a column qualified by the main alias, a bare column, and an
    // expression starting with "=" that the footer evaluates as script.
    return QStringLiteral(R"xml(<?xml version="1.0" encoding="UTF-8"?>
<kexireport>
 <report:content xmlns:report="http://kexi-project.org/report/2.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0">
  <report:title>Uji</report:title>
  <report:page-style report:page-size="A4" report:print-orientation="portrait" fo:margin-top="1cm" fo:margin-bottom="1cm" fo:margin-left="1cm" fo:margin-right="1cm">predefined</report:page-style>
  <report:body>
   <report:section report:section-type="header-report" svg:height="2cm">
    <report:field report:name="f1" report:item-data-source="NamaPerusahaan" svg:x="0cm" svg:y="0cm" svg:width="8cm" svg:height="0.6cm"><report:text-style fo:font-size="10"/></report:field>
    <report:field report:name="f2" report:item-data-source="Company.Kota" svg:x="0cm" svg:y="0.7cm" svg:width="8cm" svg:height="0.6cm"><report:text-style fo:font-size="10"/></report:field>
   </report:section>
   <report:detail>
    <report:section report:section-type="detail" svg:height="0.6cm">
     <report:field report:name="d1" report:item-data-source="kode" svg:x="0cm" svg:y="0cm" svg:width="2cm" svg:height="0.5cm"><report:text-style fo:font-size="10"/></report:field>
     <report:field report:name="d2" report:item-data-source="Nota.nama" svg:x="2cm" svg:y="0cm" svg:width="4cm" svg:height="0.5cm"><report:text-style fo:font-size="10"/></report:field>
     <report:field report:name="d3" report:item-data-source="qty" svg:x="6cm" svg:y="0cm" svg:width="3cm" svg:height="0.5cm"><report:text-style fo:font-size="10"/></report:field>
     %1
    </report:section>
   </report:detail>
   <report:section report:section-type="footer-report" svg:height="1cm">
    <report:field report:name="t1" report:item-data-source="=app.fmt(app.sum('qty'))" svg:x="6cm" svg:y="0cm" svg:width="3cm" svg:height="0.5cm"><report:text-style fo:font-size="10"/></report:field>
   </report:section>
  </report:body>
 </report:content>
</kexireport>
)xml")
        .arg(detailExtra);
}

// Writes the XML as UTF-8 to Uji.fr3 inside the given directory and loads it. The file lives only
// as long as that directory, and TKwReportTemplate::load raises EKwError for a missing file, as
// missingTemplateRaises shows.
TKwReportTemplate writeTemplate(const QTemporaryDir& dir, const QString& xml)
{
    const QString name = dir.filePath("Uji.fr3");
    QFile f(name);
    f.open(QIODevice::WriteOnly);
    f.write(xml.toUtf8());
    f.close();
    return TKwReportTemplate::load(name);
}

// The main table gets alias Nota, which lets "Nota.nama" resolve to it. Company is a one-row
// further dataset whose kinds vector is left empty. The single variable's value holds quotes and a
// backslash, which the render test expects to reach the PDF text unchanged.
TKwReportInput input()
{
    TKwReportInput in;
    in.main = lines();
    in.alias = "Nota";
    auto company =
        std::make_shared<TKwReportTable>(QStringList{"Kota"}, QVector<TKwReportTable::ColumnKind>{});
    company->appendRow({"Kota Hujan"});
    in.further.insert("Company", company);
    // Names and values are parallel lists matched by position.
    in.variables.SetVariables({"NamaPerusahaan"}, {"Toko \"Maju\" \\ Jaya"});
    return in;
}

// Returns an empty string when pdftotext is not on the path, and callers treat empty as a reason
// to skip. The -layout option keeps columns on one line, and "-" sends the text to standard
// output. The wait is capped at 30 seconds.
QString pdfText(const QString& pdf)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        return {};
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestKwReport : public QObject
{
    Q_OBJECT
private slots:
    // Lookup ignores case. When two names differ only in case, the first keeps its value, so
    // "NAMAPERUSAHAAN" yields Satu rather than Dua. An unknown name yields an invalid QVariant.
    void variablesIgnoreCase()
    {
        TKwReportVariables v;
        v.SetVariables({"NamaPerusahaan", "namaperusahaan", "Judul"}, {"Satu", "Dua", "Laporan"});
        QCOMPARE(v.value("NAMAPERUSAHAAN").toString(), QString("Satu"));
        QCOMPARE(v.value("judul").toString(), QString("Laporan"));
        QVERIFY(!v.value("Tidak").isValid());
        v.SetVariables({"A", "B"}, {"1"}); // lengths differ: ignored
        QCOMPARE(v.value("judul").toString(), QString("Laporan"));
    }

    // at() is zero-based. A moveNext from the last row returns false but still advances to at() ==
    // 3, an end position with no current row, and movePrevious from there lands back on the last
    // row. On an empty table open succeeds, yet every move returns false.
    void dataSourceMovesPastTheLastRow()
    {
        TKwReportDataSource ds(lines(), "Nota");
        QVERIFY(ds.open());
        QVERIFY(ds.moveFirst());
        QVERIFY(ds.moveNext());
        QVERIFY(ds.moveNext());
        QCOMPARE(ds.at(), qint64(2));
        QVERIFY(!ds.moveNext()); // past the last row
        QCOMPARE(ds.at(), qint64(3));
        // Past the end the value may be invalid or an empty string, and either is accepted.
        QVERIFY(!ds.value("kode").isValid() || ds.value("kode").toString().isEmpty());
        QVERIFY(ds.movePrevious()); // back on the last row
        QCOMPARE(ds.value("kode").toString(), QString("C3"));
        QVERIFY(ds.moveFirst());
        QVERIFY(!ds.movePrevious());

        TKwReportDataSource empty(
            std::make_shared<TKwReportTable>(QStringList{"a"}, QVector<TKwReportTable::ColumnKind>{}),
            "Nota");
        QVERIFY(empty.open());
        QVERIFY(!empty.moveFirst());
        QVERIFY(!empty.moveNext());
        QVERIFY(!empty.moveLast());
    }

    // Expected orders, traced. By name the order is Beras, Gula, Sabun, giving A1, C3, B2. By
    // quantity it is -1000, 3, 12500.5, giving C3, A1, B2; comparing the stored strings would give
    // C3, B2, A1, so this row proves the comparison is numeric. "QTY" checks that the sort field
    // ignores case. By date the order is A1, C3, B2.
    void dataSourceSorts_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("text asc") << "nama" << int(Qt::AscendingOrder) << QStringList{"A1", "C3", "B2"};
        QTest::newRow("number asc") << "qty" << int(Qt::AscendingOrder) << QStringList{"C3", "A1", "B2"};
        QTest::newRow("number desc") << "QTY" << int(Qt::DescendingOrder) << QStringList{"B2", "A1", "C3"};
        QTest::newRow("date asc") << "tanggal" << int(Qt::AscendingOrder) << QStringList{"A1", "C3", "B2"};
    }
    // Sorting is set before open, and the loop reads rows until moveNext returns false.
    void dataSourceSorts()
    {
        QFETCH(QString, field);
        QFETCH(int, order);
        QFETCH(QStringList, codes);
        TKwReportDataSource ds(lines(), "Nota");
        KReportDataSource::SortedField f;
        f.setField(field);
        f.setOrder(Qt::SortOrder(order));
        ds.setSorting({f});
        ds.open();
        QStringList got;
        for (bool ok = ds.moveFirst(); ok; ok = ds.moveNext())
            got << ds.value("kode").toString();
        QCOMPARE(got, codes);
    }

    // The dataset name matches case-insensitively ("company.kota"), as does the variable name.
    // Number columns come back formatted: "12500.5000" becomes "12.500,5", with a dot for
    // thousands, a comma for decimals and trailing zeros dropped. fieldNames lists further columns
    // qualified with their dataset name.
    void dataSourceRoutesNames()
    {
        TKwReportInput in = input();
        TKwReportDataSource ds(in.main, in.alias, in.further, in.variables);
        ds.open();
        QCOMPARE(ds.value("Nota.nama").toString(), QString("Sabun"));
        QCOMPARE(ds.value("company.kota").toString(), QString("Kota Hujan"));
        QCOMPARE(ds.value("namaperusahaan").toString(), QString("Toko \"Maju\" \\ Jaya"));
        QCOMPARE(ds.value("qty").toString(), QString("12.500,5"));
        QCOMPARE(ds.value("tanggal").toString(), QString("01 Mar 2026"));
        QVERIFY(ds.fieldNames().contains("Company.Kota"));
    }

    // Text, int and double all format the same way. Fractional zeros are dropped, so "1000.0000"
    // becomes "1.000" and "0.0000" becomes "0". The sign stays in front, as in "-15,5".
    void numbersFormat_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("decimal text") << QVariant("1234567.8900") << "1.234.567,89";
        QTest::newRow("whole") << QVariant("1000.0000") << "1.000";
        QTest::newRow("negative") << QVariant("-15.5000") << "-15,5";
        QTest::newRow("zero") << QVariant("0.0000") << "0";
        QTest::newRow("int") << QVariant(123456) << "123.456";
        QTest::newRow("double") << QVariant(2.25) << "2,25";
    }
    void numbersFormat()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(KwReportFormat::number(value), text);
    }

    // The file size is checked before any text extraction, so the PDF is verified even where
    // pdftotext is missing. The footer's script sum must print as 11.503,5, which is 12500.5 + 3 -
    // 1000.
    void rendersPdfWithRowsDatasetsVariablesAndScript()
    {
        QTemporaryDir dir;
        TKwReportRenderer renderer(writeTemplate(dir, templateXml()), input());
        const QString pdf = dir.filePath("uji.pdf");
        renderer.toPdf(pdf);
        QVERIFY(QFileInfo(pdf).size() > 500);
        const QString text = pdfText(pdf);
        if (text.isEmpty())
            QSKIP("pdftotext is not installed");
        QVERIFY2(text.contains("Toko \"Maju\" \\ Jaya"), qPrintable(text));
        QVERIFY(text.contains("Kota Hujan"));
        QVERIFY(text.contains("Sabun"));
        QVERIFY(text.contains("12.500,5"));
        QVERIFY2(text.contains("11.503,5"), qPrintable(text)); // app.sum over qty
        // A second output generates a fresh document and comes out the same.
        renderer.toPdf(dir.filePath("uji2.pdf"));
        QCOMPARE(pdfText(dir.filePath("uji2.pdf")), text);
    }

    // A long list reports how far it has come, rows while laying out and pages while writing;
    // the pages laid out once are written as often as asked; "Batal" stops either stage and
    // leaves no file.
    void progressAndCancel_data()
    {
        // An empty stopIn matches no stage name, so in that row the callback never asks to stop.
        QTest::addColumn<QString>("stopIn");
        QTest::newRow("runs through") << "";
        QTest::newRow("stopped laying out") << "Menyusun laporan";
        QTest::newRow("stopped writing") << "Menulis PDF";
    }
    // A thousand one-line rows produce more than ten pages, enough for progress to be reported
    // repeatedly. In the full run the document is laid out once by generate and written twice. In
    // the stop rows the one-call toPdf must raise EAbort and leave no file behind.
    void progressAndCancel()
    {
        QFETCH(QString, stopIn);
        QTemporaryDir dir;
        TKwReportInput many = input();
        auto rows = std::make_shared<TKwReportTable>(
            QStringList{"kode", "nama", "qty", "tanggal"},
            QVector<TKwReportTable::ColumnKind>{TKwReportTable::ckText, TKwReportTable::ckText,
                                                TKwReportTable::ckNumber, TKwReportTable::ckDate});
        for (int i = 0; i < 1000; ++i)
            rows->appendRow({QString("K%1").arg(i), "Barang", "1.0000", QDate(2026, 3, 1)});
        many.main = rows;
        TKwReportRenderer renderer(writeTemplate(dir, templateXml()), many);
        QMap<QString, QPair<int, int>> last; // stage -> (done, total) last reported
        // The callback records a stage before answering, so the stage that stopped the run still
        // appears in last. Returning false is the request to stop.
        renderer.setProgress([&](int done, int total, const QString& stage) {
            last[stage] = {done, total};
            return stage != stopIn;
        });
        const QString pdf = dir.filePath("banyak.pdf");
        if (stopIn.isEmpty()) {
            const auto document = renderer.generate();
            renderer.toPdf(*document, pdf);
            renderer.toPdf(*document, dir.filePath("lagi.pdf"));
            QCOMPARE(last.value("Menyusun laporan").second, 1000);
            // The second write overwrote the writing entry, so this confirms that the second write
            // also reached its final page.
            QCOMPARE(last.value("Menulis PDF"), qMakePair(document->pageCount(), document->pageCount()));
            QVERIFY(document->pageCount() > 10);
            const QString text = pdfText(dir.filePath("lagi.pdf"));
            // The two writes of one generated document must give the same text.
            if (!text.isEmpty())
                QCOMPARE(text, pdfText(pdf));
            return;
        }
        QVERIFY_EXCEPTION_THROWN(renderer.toPdf(pdf), EAbort);
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(last.contains(stopIn));
    }

    // toImages returns the paths it wrote, here one per page. At 72 dpi an A4 page is about 595
    // pixels wide, hence the check for more than 500.
    void rendersPictures()
    {
        QTemporaryDir dir;
        TKwReportRenderer renderer(writeTemplate(dir, templateXml()), input());
        const QStringList files = renderer.toImages(dir.filePath("uji.png"), "PNG", 72);
        QCOMPARE(files.size(), 1);
        QImage image(files.first());
        QVERIFY(!image.isNull());
        QVERIFY(image.width() > 500);
    }

    // A call to an unknown function in the detail section must surface as an EKwError whose
    // message names that function.
    void wrongExpressionRaisesInsteadOfWaiting()
    {
        QTemporaryDir dir;
        const QString bad =
            R"xml(<report:field report:name="x" report:item-data-source="=tidakAda(1)" svg:x="9cm" svg:y="0cm" svg:width="3cm" svg:height="0.5cm"><report:text-style fo:font-size="10"/></report:field>)xml";
        TKwReportRenderer renderer(writeTemplate(dir, templateXml(bad)), input());
        try {
            renderer.toPdf(dir.filePath("salah.pdf"));
            QFAIL("a wrong expression must raise");
        } catch (const EKwError& e) {
            QVERIFY2(e.message().contains("tidakAda"), qPrintable(e.message()));
        }
    }

    void missingTemplateRaises()
    {
        // A path that does not exist must raise EKwError from load itself.
        QVERIFY_EXCEPTION_THROWN(TKwReportTemplate::load("/tidak/ada/Nota.fr3"), EKwError);
    }

    // A fourth row adds a name containing a comma and quotes, plus an invalid date. The CSV must
    // hold the column names as the header, quantities as their stored text rather than formatted,
    // and dates as year-month-day. The awkward name must be quoted with its inner quotes doubled,
    // and the empty date must leave an empty last field. The XLSX check reads only the two-byte
    // "PK" signature of its zip container.
    void exportsCsvAndXlsx()
    {
        QTemporaryDir dir;
        auto t = lines();
        t->appendRow({"D4", "Teh, \"Cap\" Botol", "1.0000", QDate()});
        KwReportExport::toCsv(*t, dir.filePath("a.csv"));
        QFile f(dir.filePath("a.csv"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString csv = QString::fromUtf8(f.readAll());
        QVERIFY(csv.contains("kode,nama,qty,tanggal"));
        QVERIFY(csv.contains("B2,Sabun,12500.5000,2026-03-01"));
        QVERIFY2(csv.contains("D4,\"Teh, \"\"Cap\"\" Botol\",1.0000,"), qPrintable(csv));
        KwReportExport::toXlsx(*t, dir.filePath("a.xlsx"));
        QFile x(dir.filePath("a.xlsx"));
        QVERIFY(x.open(QIODevice::ReadOnly));
        QCOMPARE(x.read(2), QByteArray("PK"));
    }
};

// QTEST_MAIN builds the application object and runs every private slot. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestKwReport)
#include "tst_kwreport.moc"
