/*
 * Writes a report table's rows as CSV text or as an xlsx workbook through libxlsxwriter. Both
 * writers leave blob columns out, write the column names as the first row and keep the remaining
 * columns in their table order. CSV is written row by row through a QSaveFile. The workbook is
 * filled column by column, with a separate counter for the output column. Any failure to open or
 * finish a file raises EKwError naming the file.
 */
#include "printing/KwReportExport.h"

#include "util/KwExceptions.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>
#include <xlsxwriter.h>

namespace KwReportExport {

namespace {

// Null values and blobs give an empty field. Dates are written in ISO form and date-times as
// "yyyy-MM-dd HH:mm:ss" so spreadsheets can parse them. Example with separator ',': the text a"b
// holds a quote, so it becomes a""b and then "a""b".
QString csvField(const QVariant& value, TKwReportTable::ColumnKind kind, QChar separator)
{
    if (value.isNull() || kind == TKwReportTable::ckBlob)
        return {};
    QString text;
    if (kind == TKwReportTable::ckDate)
        text = value.toDate().toString(Qt::ISODate);
    else if (kind == TKwReportTable::ckDateTime)
        text = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    else
        text = value.toString();
    if (text.contains(separator) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n')) ||
        text.contains(QLatin1Char('\r'))) {
        // Quotes are doubled before the wrapping quotes are added; in the other order the wrapping
        // quotes would be doubled as well.
        text.replace(QLatin1String("\""), QLatin1String("\"\""));
        text = QLatin1Char('"') + text + QLatin1Char('"');
    }
    return text;
}

// Copies the calendar fields down to whole seconds; milliseconds are not carried into the cell.
lxw_datetime toLxw(const QDateTime& dt)
{
    lxw_datetime out;
    out.year = dt.date().year();
    out.month = dt.date().month();
    out.day = dt.date().day();
    out.hour = dt.time().hour();
    out.min = dt.time().minute();
    out.sec = dt.time().second();
    return out;
}

// Turns a libxlsxwriter status code into EKwError, adding the library's own text for the code.
void check(lxw_error error, const QString& fileName)
{
    if (error != LXW_NO_ERROR) {
        throw EKwError(QStringLiteral("File Excel tidak bisa ditulis: %1 (%2)")
                           .arg(fileName, QString::fromUtf8(lxw_strerror(error))));
    }
}

} // namespace

// QSaveFile writes to a temporary file and puts it in place only on commit(). A throw before that
// leaves any earlier file at fileName as it was. Header names pass through csvField as text, so a
// name holding the separator is quoted too.
void toCsv(const TKwReportTable& table, const QString& fileName, QChar separator)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EKwError(QStringLiteral("File CSV tidak bisa ditulis: %1").arg(fileName));
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out.setGenerateByteOrderMark(true);
    QStringList header;
    for (int c = 0; c < table.columnCount(); ++c) {
        if (table.kind(c) != TKwReportTable::ckBlob)
            header << csvField(table.names().at(c), TKwReportTable::ckText, separator);
    }
    // Lines end with CR LF, both after the header and after each row.
    out << header.join(separator) << "\r\n";
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList fields;
        for (int c = 0; c < table.columnCount(); ++c) {
            if (table.kind(c) != TKwReportTable::ckBlob)
                fields << csvField(table.value(r, c), table.kind(c), separator);
        }
        out << fields.join(separator) << "\r\n";
    }
    // The stream buffers its text, so it is flushed into the file before commit() closes it.
    out.flush();
    if (!file.commit())
        throw EKwError(QStringLiteral("File CSV tidak bisa ditulis: %1").arg(fileName));
}

// workbook_new returns null when the file cannot be created. Formats are added once and shared by
// every cell that uses them.
void toXlsx(const TKwReportTable& table, const QString& fileName, const QString& sheetName)
{
    const QByteArray path = QFile::encodeName(fileName);
    lxw_workbook* workbook = workbook_new(path.constData());
    if (!workbook)
        throw EKwError(QStringLiteral("File Excel tidak bisa ditulis: %1").arg(fileName));
    // An empty sheet name becomes "Data". Longer names are cut to 31 characters, the most a
    // worksheet name may hold.
    const QByteArray sheetTitle =
        (sheetName.isEmpty() ? QStringLiteral("Data") : sheetName.left(31)).toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheetTitle.constData());
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_format* dateFormat = workbook_add_format(workbook);
    format_set_num_format(dateFormat, "dd mmm yyyy");
    lxw_format* dateTimeFormat = workbook_add_format(workbook);
    format_set_num_format(dateTimeFormat, "dd mmm yyyy hh:mm");
    lxw_format* numberFormat = workbook_add_format(workbook);
    format_set_num_format(numberFormat, "#,##0.##");

    // Because blob columns are skipped, the output column can lag the source column. For columns
    // text, blob, number, the number column lands in output column 1.
    int outColumn = 0;
    for (int c = 0; c < table.columnCount(); ++c) {
        if (table.kind(c) == TKwReportTable::ckBlob)
            continue;
        worksheet_write_string(sheet, 0, lxw_col_t(outColumn), table.names().at(c).toUtf8().constData(),
                               bold);
        for (int r = 0; r < table.rowCount(); ++r) {
            const QVariant v = table.value(r, c);
            // Row 0 holds the header, so table row r goes to sheet row r + 1.
            const auto row = lxw_row_t(r + 1);
            const auto col = lxw_col_t(outColumn);
            // Null values leave the cell empty rather than writing 0 or an empty string.
            if (v.isNull())
                continue;
            switch (table.kind(c)) {
            case TKwReportTable::ckNumber:
                worksheet_write_number(sheet, row, col, v.toDouble(), numberFormat);
                break;
            case TKwReportTable::ckDate: {
                // A plain date is written as a date-time at midnight, because the writer takes
                // only date-times.
                lxw_datetime dt = toLxw(QDateTime(v.toDate(), QTime(0, 0)));
                worksheet_write_datetime(sheet, row, col, &dt, dateFormat);
                break;
            }
            case TKwReportTable::ckDateTime: {
                lxw_datetime dt = toLxw(v.toDateTime());
                worksheet_write_datetime(sheet, row, col, &dt, dateTimeFormat);
                break;
            }
            default:
                worksheet_write_string(sheet, row, col, v.toString().toUtf8().constData(), nullptr);
            }
        }
        ++outColumn;
    }
    // Closing the workbook writes the file and frees the workbook. Its status is the only place a
    // write error shows up.
    check(workbook_close(workbook), fileName);
}

} // namespace KwReportExport
