#pragma once

#include "master/SheetReader.h"
#include "master/XlsWorkbookScan.h"

// Reads the first worksheet of an Excel 97-2003 (.xls) file through FreeXL; the stored results
// of formulas, true/false cells and error values, which FreeXL leaves out, come from a scan of
// the workbook stream (TXlsWorkbookScan), as do the reasons why FreeXL finds no sheet.
class TXlsReader : public TSheetReader
{
public:
    TXlsReader() = default;
    ~TXlsReader() override;
    TXlsReader(const TXlsReader&) = delete;
    TXlsReader& operator=(const TXlsReader&) = delete;

    void Open(const QString& path) override;
    int LastRowHint() const override { return m_rows; }
    void ReadCells(const QVector<bool>& wanted, int firstRow, const CellVisitor& cell) override;

    // Cells FreeXL may hold for one sheet (it keeps every cell of the sheet's range).
    static constexpr qint64 MaxCells = 20000000;

private:
    void close();
    TXlsWorkbookScan m_scan;
    const void* m_handle = nullptr;
    int m_rows = 0;
    int m_columns = 0;
};
