// Prints how long a list report takes to read, generate and write as PDF, CSV and XLSX
// for growing row counts (in memory, no database).

#include "printing/KwReportExport.h"
#include "printing/KwReportRenderer.h"
#include "printing/KwReportTemplate.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Builds the report's rows in memory, each derived from its index: i = 5 gives "B000005", "Barang
// nomor 5", "5.0000" and "1005.5000". The code is padded to six digits, and the four column names
// are the data sources the template's fields use.
TKwReportTablePtr rows(int count)
{
    auto t = std::make_shared<TKwReportTable>(
        QStringList{"kodebarang", "nama", "qty", "harga"},
        QVector<TKwReportTable::ColumnKind>{TKwReportTable::ckText, TKwReportTable::ckText,
                                            TKwReportTable::ckNumber, TKwReportTable::ckNumber});
    for (int i = 0; i < count; ++i)
        t->appendRow({QString("B%1").arg(i, 6, 10, QChar('0')), QString("Barang nomor %1").arg(i),
                      QString("%1.0000").arg(i % 97), QString("%1.5000").arg(1000 + i)});
    return t;
}

QString templateXml()
{
    QString fields;
    const char* names[] = {"kodebarang", "nama", "qty", "harga"};
    // One field per column, each 4 cm wide and placed 4.5 cm apart: x = 0, 4.5, 9 and 13.5 cm, all
    // on one 0.5 cm detail line.
    for (int i = 0; i < 4; ++i) {
        fields += QString("<report:field report:name=\"f%1\" report:item-data-source=\"%2\" svg:x=\"%3cm\" "
                          "svg:y=\"0cm\" svg:width=\"4cm\" svg:height=\"0.5cm\"><report:text-style "
                          "fo:font-size=\"9\"/></report:field>")
                      .arg(i)
                      .arg(names[i])
                      .arg(i * 4.5);
    }
    return "<kexireport><report:content xmlns:report=\"http://kexi-project.org/report/2.0\" "
           "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
           "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\"><report:title>Bench</"
           "report:title>"
           "<report:page-style "
           "report:page-size=\"A4\">predefined</report:page-style><report:body><report:detail>"
           "<report:section report:section-type=\"detail\" svg:height=\"0.5cm\">" +
           fields + "</report:section></report:detail></report:body></report:content></kexireport>";
}

} // namespace

int main(int argc, char* argv[])
{
    // Qt picks its platform plugin when QApplication is built, so this must come first; it lets
    // the benchmark run without a display unless the caller chose a platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QFile f(dir.filePath("bench.fr3"));
    f.open(QIODevice::WriteOnly);
    f.write(templateXml().toUtf8());
    f.close();
    // The template is written and loaded once, then reused for every row count.
    const TKwReportTemplate reportTemplate = TKwReportTemplate::load(f.fileName());
    std::printf("%8s %8s %10s %10s %10s\n", "rows", "pages", "pdf ms", "csv ms", "xlsx ms");
    for (int count : {1000, 10000, 100000}) {
        TKwReportInput input;
        input.main = rows(count);
        input.alias = "Laporan";
        TKwReportRenderer renderer(reportTemplate, input);
        QElapsedTimer t;
        t.start();
        // The pdf column covers both generating the document and writing the PDF, since the timer
        // is restarted only after toPdf.
        const auto document = renderer.generate();
        const int pages = document->pageCount();
        renderer.toPdf(dir.filePath("bench.pdf"));
        const qint64 pdf = t.restart();
        // CSV and XLSX are written straight from the table, so their times include no page layout.
        KwReportExport::toCsv(*input.main, dir.filePath("bench.csv"));
        const qint64 csv = t.restart();
        KwReportExport::toXlsx(*input.main, dir.filePath("bench.xlsx"));
        const qint64 xlsx = t.elapsed();
        std::printf("%8d %8d %10lld %10lld %10lld\n", count, pages, pdf, csv, xlsx);
        // Flushing shows each row as soon as it is measured, even when output goes to a pipe.
        std::fflush(stdout);
    }
    return 0;
}
