/*
 * Holds the parts of sheet reading that do not depend on the file format. It decides whether a
 * number format shows a date and turns a serial day number into date or time text. It also parses
 * and writes cell addresses. ReadRows turns the cell stream of a concrete reader's ReadCells into
 * one row of cells per sheet row for the mapped columns. CreateSheetReader picks the concrete
 * reader by the file's extension and returns it unopened.
 */
#include "master/SheetReader.h"

#include "master/XlsReader.h"
#include "master/XlsxReader.h"
#include "util/KwExceptions.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

bool IsDateNumberFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
           (id >= 50 && id <= 58);
}

// Outside quoted text and [..] parts, the code writes a day, month, year, hour or second.
bool IsDateFormatCode(const QString& code)
{
    // Only characters outside quotes and brackets are kept, lowercased: "[$-421]d mmmm yyyy" keeps
    // "d mmmm yyyy", while "[Red]0.00" keeps "0.00" and is no date.
    QString plain;
    bool quoted = false;
    bool bracket = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quoted) {
            quoted = c != '"';
        } else if (bracket) {
            bracket = c != ']';
        } else if (c == '"') {
            quoted = true;
        } else if (c == '[') {
            bracket = true;
        } else if (c == '\\' || c == '_' || c == '*') {
            // The escaped character is skipped as well, so "0\d" does not count as a date.
            ++i; // the next character is literal
        } else {
            plain += c.toLower();
        }
    }
    return plain.contains(QRegularExpression("[dmyhs]"));
}

TSheetCell DateCellOfSerial(double serial, bool date1904)
{
    const QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const double days = std::floor(serial);
    // The whole part counts days from the base, and the fraction becomes seconds rounded to the
    // nearest one: 2.25 gives the base plus two days at 06:00:00, a DateTime.
    const qint64 seconds = qint64(std::llround((serial - days) * 86400.0));
    const QDateTime moment = QDateTime(base.addDays(qint64(days)), QTime(0, 0)).addSecs(seconds);
    // A serial from 0 up to (but not including) 1 is a time alone, so 0.5 gives "12:00:00".
    if (serial < 1 && serial >= 0)
        return {TSheetCell::Time, 0, moment.time().toString("HH:mm:ss")};
    // The test uses the rounded seconds, so a fraction that rounds up to 86400 lands on the next
    // midnight but still yields a DateTime.
    if (seconds == 0)
        return {TSheetCell::Date, 0, moment.date().toString("yyyy-MM-dd")};
    return {TSheetCell::DateTime, 0, moment.toString("yyyy-MM-dd HH:mm:ss")};
}

bool ParseCellAddress(QStringView address, int* column, int* row)
{
    const QStringView a = address.trimmed();
    int i = 0;
    int col = 0;
    // At most three letters are read. "AB12" gives col 1*26+2 = 28, which is stored as column 27.
    for (; i < a.size() && i < 3; ++i) {
        const QChar c = a[i].toUpper();
        if (c < 'A' || c > 'Z')
            break;
        col = col * 26 + (c.unicode() - 'A' + 1);
    }
    // No letters, or letters with no row number after them, is not an address.
    if (i == 0 || i == a.size())
        return false;
    qint64 r = 0;
    for (; i < a.size(); ++i) {
        // The bound is checked before each digit is added, so a long run of digits is refused
        // instead of overflowing.
        if (!a[i].isDigit() || r > 10000000)
            return false;
        r = r * 10 + a[i].digitValue();
    }
    if (r < 1)
        return false;
    *column = col - 1;
    *row = int(r);
    return true;
}

QString ColumnLetters(int column)
{
    QString letters;
    // Subtracting one before each step makes the letters base 26 with no zero digit: column 26
    // starts with c = 27, which gives 'A' and then c = 1, 'A', so the result is "AA".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar('A' + (c - 1) % 26));
    return letters;
}

void TSheetReader::ReadRows(const QVector<TSheetColumn>& columns, const RowVisitor& row)
{
    if (columns.isEmpty())
        return;
    // Cells are requested from the earliest first row of all columns; each column's own first row
    // is applied per cell below.
    int firstRow = columns.first().firstRow;
    int maxColumn = 0;
    for (const TSheetColumn& c : columns) {
        firstRow = qMin(firstRow, c.firstRow);
        maxColumn = qMax(maxColumn, c.column);
    }
    // Sheet column -> positions in the row (a column may be mapped twice).
    QVector<QVector<int>> positions(maxColumn + 1);
    QVector<bool> wanted(maxColumn + 1, false);
    for (int i = 0; i < columns.size(); ++i) {
        positions[columns[i].column].append(i);
        wanted[columns[i].column] = true;
    }

    QVector<TSheetCell> cells(columns.size());
    int currentRow = 0;
    bool filled = false;
    int rows = 0;
    // The count is raised before the visitor is called, so row MaxRows + 1 throws without being
    // handed on.
    auto flush = [&] {
        if (!filled)
            return;
        if (++rows > MaxRows)
            throw EKwError(QStringLiteral("Lembar kerja terlalu besar: lebih dari %1 baris data. Bagi data "
                                          "ke beberapa file lalu import satu per satu.")
                               .arg(QLocale(QLocale::Indonesian).toString(MaxRows)));
        row(currentRow, cells);
        cells.fill(TSheetCell());
        filled = false;
    };
    // ReadCells gives rows in ascending order, so a new row number means the previous row is
    // complete.
    ReadCells(wanted, firstRow, [&](int r, int c, const TSheetCell& cell) {
        if (r != currentRow) {
            flush();
            currentRow = r;
        }
        // Empty cells and text made only of spaces never make a row count as filled.
        if (cell.kind == TSheetCell::Empty ||
            (cell.kind == TSheetCell::Text && cell.text.trimmed().isEmpty()))
            return;
        for (int pos : positions[c]) {
            // With A read from row 2 and B from row 5, a value in B3 is dropped, and row 3 is left
            // out unless A3 holds something.
            if (r < columns[pos].firstRow)
                continue;
            cells[pos] = cell;
            filled = true;
        }
    });
    // The last row has no following cell to trigger its flush.
    flush();
}

std::unique_ptr<TSheetReader> CreateSheetReader(const QString& path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == "xls")
        return std::make_unique<TXlsReader>();
    if (ext == "xlsx")
        return std::make_unique<TXlsxReader>();
    return nullptr;
}
