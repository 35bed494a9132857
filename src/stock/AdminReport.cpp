/*
 * Runs the "report" admin command. It parses the arguments into a report number, a period, stock
 * filters and an output file, then connects to the database and writes that stock report as a
 * spreadsheet or a PDF. Parsing problems are thrown as EUsage, caught in AdminReport, printed to
 * stderr with the usage text, and answered with aeUsage. Errors after parsing, such as a report
 * with no rows, leave as EKwError to the caller. Each filter option belongs to exactly one report
 * number, and using it with another report is a usage error.
 */
#include "stock/AdminReport.h"

#include "db/SettingStore.h"
#include "db/TypeUnit.h"
#include "printing/KwPeriodReport.h"
#include "printing/KwReportExport.h"
#include "printing/KwReportRenderer.h"
#include "stock/StockReport.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"

#include <QFileInfo>

namespace {

const char* const Usage =
    "Pemakaian: report NOMOR [--from yyyy-mm-dd] --to yyyy-mm-dd [--gudang ID] [--merk ID] "
    "[--tipe ID] [--barang KODE] [--kategori ID] [--supplier ID] FILE(.pdf|.xlsx)";

// A wrong command line: the message and the usage on stderr, exit status 2.
class EUsage
{
public:
    explicit EUsage(const QString& message) : text(message) {}
    QString text;
};

struct TReportLine
{
    // The report number stays -1 until the positional arguments have been read.
    int number = -1;
    QDate from;
    QDate to;
    TStockReportFilter filter;
    QString file;
};

QDate parseDate(const QString& option, const QString& text)
{
    const QDate date = QDate::fromString(text, Qt::ISODate);
    // Besides a valid date, the text must be exactly ten characters long, so only the plain
    // yyyy-mm-dd form passes.
    if (!date.isValid() || text.size() != 10)
        throw EUsage(QStringLiteral("Tanggal %1 tidak valid: %2 (tulis yyyy-mm-dd)").arg(option, text));
    return date;
}

TReportLine parse(const QStringList& arguments)
{
    TReportLine line;
    QStringList plain;
    // filters: the option, where it goes, and the report it belongs to
    const QList<std::tuple<QString, QVariant TStockReportFilter::*, int>> filters = {
        {"--gudang", &TStockReportFilter::idgudang, StockReport::srStokPertanggal},
        {"--merk", &TStockReportFilter::idmerk, StockReport::srStokPertanggal},
        {"--tipe", &TStockReportFilter::idtipe, StockReport::srStokPertanggal},
        {"--barang", &TStockReportFilter::kodebarang, StockReport::srStokPertanggal},
        {"--kategori", &TStockReportFilter::idkategori, StockReport::srStokPertanggal},
        {"--supplier", &TStockReportFilter::idsupplier, StockReport::srPOvsDiterima}};
    QList<QPair<QString, int>> given; // filter options seen, with their report
    for (int i = 0; i < arguments.size(); ++i) {
        QString arg = arguments.at(i);
        QString value;
        // An option's value comes either after "=" or as the next argument, so "--to=X" and "--to
        // X" mean the same. An option at the very end with no value is an error.
        if (arg.startsWith(QLatin1String("--"))) {
            const int eq = arg.indexOf(QLatin1Char('='));
            if (eq > 0) {
                value = arg.mid(eq + 1);
                arg = arg.left(eq);
            } else if (i + 1 < arguments.size()) {
                value = arguments.at(++i);
            } else {
                throw EUsage(QStringLiteral("Pilihan %1 memerlukan nilai.").arg(arg));
            }
            // A blank value is refused for every option, dates included.
            if (value.trimmed().isEmpty())
                throw EUsage(QStringLiteral("Pilihan %1 memerlukan nilai.").arg(arg));
            if (arg == QLatin1String("--from")) {
                line.from = parseDate(arg, value);
                continue;
            }
            if (arg == QLatin1String("--to")) {
                line.to = parseDate(arg, value);
                continue;
            }
            bool known = false;
            // Each option appears once in the table, so at most one entry matches. If an option is
            // repeated, the later value overwrites the earlier one and a second entry is added to
            // given.
            for (const auto& [option, member, report] : filters) {
                if (arg == option) {
                    line.filter.*member = value;
                    given.append({option, report});
                    known = true;
                }
            }
            if (!known)
                throw EUsage(QStringLiteral("Pilihan tidak dikenal: %1").arg(arg));
            continue;
        }
        // Anything that does not start with "--" is positional. Exactly two are expected: the
        // report number first, then the file.
        plain << arg;
    }
    if (plain.size() != 2)
        throw EUsage(QStringLiteral("Sebutkan nomor laporan dan nama file."));
    bool ok = false;
    line.number = plain.at(0).toInt(&ok);
    // Report numbers run from 0 to Count-1. Text that is not a whole number fails through toInt's
    // ok flag.
    if (!ok || line.number < 0 || line.number >= StockReport::Count)
        throw EUsage(QStringLiteral("Nomor laporan harus 0 sampai %1: %2")
                         .arg(StockReport::Count - 1)
                         .arg(plain.at(0)));
    line.file = plain.at(1);
    if (!line.to.isValid())
        throw EUsage(QStringLiteral("Tanggal --to harus diisi."));
    // Without --from, the period starts at FirstOfMonth of the --to date.
    if (!line.from.isValid())
        line.from = FirstOfMonth(line.to);
    if (line.from > line.to)
        throw EUsage(QStringLiteral("Tanggal --from sesudah tanggal --to."));
    // This is checked only after the report number is known, because options may come before it.
    // For example, --supplier with report srStokPertanggal fails and names srPOvsDiterima's
    // number.
    for (const auto& [option, report] : given) {
        if (report != line.number)
            throw EUsage(QStringLiteral("Pilihan %1 hanya untuk laporan %2.").arg(option).arg(report));
    }
    return line;
}

} // namespace

int AdminReport(const AdminOptions& options, QTextStream& out)
{
    TReportLine line;
    // Only EUsage is caught here; anything thrown later goes to the caller.
    try {
        line = parse(options.Arguments);
    } catch (const EUsage& e) {
        QTextStream err(stderr);
        err << e.text << "\n" << Usage << "\n";
        return aeUsage;
    }
    RequireDatabaseName(options);
    // The path is made absolute before connecting, so the closing message names the full path of
    // the file written.
    const QString file = QFileInfo(line.file).absoluteFilePath();
    AdminConnect(options, options.Database);
    LoadSettingStore();

    const TKwReportTablePtr rows = StockReport::Open(line.number, {line.from, line.to}, line.filter);
    // With no rows, this throws before any file is created.
    if (rows->rowCount() == 0)
        throw EKwError(QStringLiteral("Data tidak ditemukan"));
    // Only an ".xlsx" suffix, in any letter case, gives a spreadsheet. Every other name, including
    // one with no suffix, gives a PDF.
    if (QFileInfo(file).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0) {
        KwReportExport::toXlsx(*rows, file, StockReport::Alias());
    } else {
        const QString judul = QStringLiteral("Laporan Stok Barang");
        const QString user = QStringLiteral("tokora-admin");
        TKwReportInput input;
        input.main = rows;
        input.alias = StockReport::Alias();
        // The same title, period and user go both into the template's variables and into the
        // "Company" dataset.
        input.variables = KwPeriodReport::Variables(judul, line.from, line.to, user);
        input.further.insert(QStringLiteral("Company"),
                             KwPeriodReport::Company(judul, line.from, line.to, user));
        TKwReportRenderer(TKwReportTemplate::load(ReportDir + StockReport::TemplateName(line.number)), input)
            .toPdf(file);
    }
    out << StockReport::Caption(line.number) << ": " << rows->rowCount() << " baris ditulis ke " << file
        << "\n";
    return aeOk;
}
