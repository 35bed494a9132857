#pragma once

#include <QString>
#include <QStringView>
#include <QVector>
#include <functional>
#include <memory>

// One cell as the spreadsheet file holds it.
struct TSheetCell
{
    enum Kind
    {
        Empty,
        Number,   // number: the value; text: the digits as the file writes them, when it does
        Text,     // text
        Boolean,  // number: 1 or 0
        Date,     // text: "yyyy-MM-dd"
        DateTime, // text: "yyyy-MM-dd HH:mm:ss"
        Time,     // text: "HH:mm:ss"
        Error     // text: the error value the file holds ("#DIV/0!", "#N/A")
    };
    Kind kind = Empty;
    double number = 0;
    QString text;

    static TSheetCell OfNumber(double value, const QString& written = QString())
    {
        return {Number, value, written};
    }
    static TSheetCell OfText(const QString& value) { return {Text, 0, value}; }
};

// Where one imported column is read: the sheet column (0 for A) and the first row (1-based);
// the column is read from there down to its last filled cell.
struct TSheetColumn
{
    QString name;
    int column = 0;
    int firstRow = 1;
};

// Number formats that show a date or a time: a built-in format by its number, a custom one by
// its code ("dd/mm/yyyy", "[$-421]d mmmm yyyy").
bool IsDateNumberFormat(int id);
bool IsDateFormatCode(const QString& code);
// A serial day number of a workbook's calendar (1900 or 1904 based) as a date, date-time or
// time cell.
TSheetCell DateCellOfSerial(double serial, bool date1904);

// Parses a cell address such as "B8" (column 1, row 8); false when it is not one.
bool ParseCellAddress(QStringView address, int* column, int* row);
// The letters of a column: 0 is "A", 26 is "AA".
QString ColumnLetters(int column);

// Reads the first worksheet of a spreadsheet file. Files are read as a stream: a reader never
// holds the whole file in memory next to what it has read from it.
class TSheetReader
{
public:
    virtual ~TSheetReader() = default;

    // Data rows one import takes at most (a bigger sheet is refused before anything is staged).
    static constexpr int MaxRows = 100000;

    // Opens the file and finds its first worksheet. Throws EKwError with the reason in
    // Indonesian when the file is missing, damaged, encrypted or of another format.
    virtual void Open(const QString& path) = 0;
    // The last row the file announces for the sheet (1-based), 0 when it does not say.
    virtual int LastRowHint() const = 0;

    // Calls cell() for every filled cell of the wanted columns (wanted[c] true) from row
    // firstRow on, rows in ascending order. Throws EKwError on a damaged file.
    using CellVisitor = std::function<void(int row, int column, const TSheetCell& cell)>;
    virtual void ReadCells(const QVector<bool>& wanted, int firstRow, const CellVisitor& cell) = 0;

    // The rows of the mapped columns: row() gets the sheet row and one cell per column (in
    // the order of columns) for every row from the columns' first rows down to the last
    // filled cell, rows without any filled mapped cell left out. Row MaxRows + 1 throws
    // EKwError (the sheet is too big for one import).
    using RowVisitor = std::function<void(int row, const QVector<TSheetCell>& cells)>;
    void ReadRows(const QVector<TSheetColumn>& columns, const RowVisitor& row);
};

// The reader for a file name's extension ("xls" or "xlsx", any case), null for any other.
std::unique_ptr<TSheetReader> CreateSheetReader(const QString& path);
