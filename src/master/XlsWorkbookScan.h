#pragma once

#include "master/SheetReader.h"

#include <QHash>
#include <QString>

// What the .xls reader (FreeXL) leaves out of an Excel 97-2003 file, read from the file's
// workbook stream (the compound document is opened with libgsf): whether the file is
// encrypted, the cells of the first sheet that FreeXL does not give (the stored results of
// formulas, true/false cells and error values), and the first text too long for FreeXL.
class TXlsWorkbookScan
{
public:
    // Reads the file. Throws EKwError when it is no compound document with a workbook.
    void Read(const QString& path);

    bool Encrypted() const { return m_encrypted; }
    // Cells by (row 1-based, column 0-based).
    const QHash<QPair<int, int>, TSheetCell>& ExtraCells() const { return m_cells; }
    int LastRow() const { return m_lastRow; }
    // A shared text FreeXL cannot hold (it spans more than two records of the file): its length
    // in characters and its cell on the first sheet ("B8", empty when elsewhere); 0 when none.
    int LongTextLength() const { return m_longLength; }
    const QString& LongTextCell() const { return m_longCell; }

private:
    void scanGlobals(const QByteArray& stream);
    void scanSheet(const QByteArray& stream);
    TSheetCell numberCell(double value, int xf) const;

    bool m_encrypted = false;
    bool m_date1904 = false;
    int m_sheetOffset = -1;
    QVector<int> m_xfFormats;       // number format of each cell style
    QHash<int, bool> m_dateFormats; // custom number formats that show dates
    QHash<QPair<int, int>, TSheetCell> m_cells;
    int m_lastRow = 0;
    int m_longIndex = -1;
    int m_longLength = 0;
    QString m_longCell;
};
