#pragma once

#include "master/SheetReader.h"

#include <QStringList>

class KZip;
class QIODevice;

// Reads the first worksheet of an Excel 2007 (.xlsx) file: each zip member it needs is inflated
// through KArchive's KZip, checked against its checksum and parsed (QXmlStreamReader); the
// shared strings and the date styles are held in memory.
class TXlsxReader : public TSheetReader
{
public:
    TXlsxReader();
    ~TXlsxReader() override;
    TXlsxReader(const TXlsxReader&) = delete;
    TXlsxReader& operator=(const TXlsxReader&) = delete;

    void Open(const QString& path) override;
    int LastRowHint() const override { return m_lastRowHint; }
    void ReadCells(const QVector<bool>& wanted, int firstRow, const CellVisitor& cell) override;

    // Shared strings one file may hold (their text is kept in memory while reading).
    static constexpr int MaxSharedStrings = 2000000;
    static constexpr qint64 MaxSharedText = 200000000;
    // Bytes one member of the file may inflate to.
    static constexpr qint64 MaxMemberSize = 1000000000;

private:
    // Opens a member of the zip and runs read() over it; false when the member is missing.
    bool readMember(const QString& name, const std::function<void(QIODevice&)>& read);
    QString findWorkbook();
    QString findFirstSheet(const QString& workbook);
    void readSharedStrings(const QString& name);
    void readStyles(const QString& name);
    void readDimension();
    TSheetCell cellOf(const QString& type, int style, const QString& value) const;

    std::unique_ptr<KZip> m_zip;
    QString m_sheet;
    QStringList m_sharedStrings;
    QVector<bool> m_dateStyles; // per cell style: shows a date
    bool m_date1904 = false;
    int m_lastRowHint = 0;
};
