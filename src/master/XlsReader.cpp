/*
 * Reads the first sheet of an .xls file through FreeXL. Open checks the file in stages before
 * FreeXL loads it: that the file exists, that it carries the compound-document signature, and then
 * a TXlsWorkbookScan of the workbook stream for encryption, formula results and overlong texts. A
 * size check in FreeXL's info mode follows, and only after it are the full handle and the sheet's
 * dimensions taken. ReadCells then walks the wanted cells row by row and prefers the scan's cells
 * to FreeXL's. Each failure shown here throws EKwError with an Indonesian message. close()
 * releases the handle on reopen, on a failed open and in the destructor.
 */
#include "master/XlsReader.h"

#include "util/KwExceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <freexl.h>

namespace {

const QString NotXls = QStringLiteral("File rusak atau bukan file Excel 97-2003 (.xls)");

[[noreturn]] void fail(const QString& reason)
{
    throw EKwError(reason);
}

QString openError(int code)
{
    // Every FreeXL result other than a missing file or too little memory is reported as a damaged
    // or non-.xls file.
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("File tidak ditemukan atau tidak dapat dibuka");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("Memori tidak cukup untuk membaca file ini");
    default:
        return NotXls;
    }
}

// The first eight bytes of every Excel 97-2003 file (a compound document).
bool hasCompoundSignature(const QString& path, bool* isZip)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("File tidak dapat dibuka: %1").arg(f.errorString()));
    // Only eight bytes are read; a shorter file simply fails the comparison.
    const QByteArray head = f.read(8);
    *isZip = head.startsWith("PK");
    return head == QByteArray::fromHex("D0CF11E0A1B11AE1");
}

const QString Locked =
    QStringLiteral("File terkunci dengan kata sandi. Buka file di program lembar kerjanya, "
                   "hapus kata sandinya, simpan, lalu import kembali.");

// Checks the sheet's size with a quick look at the file (no cell is read); the scan tells why
// FreeXL finds no sheet.
void checkSize(const QByteArray& path, const TXlsWorkbookScan& scan)
{
    const void* info = nullptr;
    // The info mode opens the file without loading its cells, so the size can be judged before the
    // full open takes memory for the whole cell range.
    const int rc = freexl_open_info(path.constData(), &info);
    if (rc != FREEXL_OK) {
        // The info handle is closed on every path before fail throws.
        freexl_close(info);
        fail(openError(rc));
    }
    unsigned int password = 0;
    freexl_get_info(info, FREEXL_BIFF_PASSWORD, &password);
    unsigned int sheets = 0;
    freexl_get_info(info, FREEXL_BIFF_SHEET_COUNT, &sheets);
    unsigned int rows = 0;
    unsigned short columns = 0;
    // Dimensions are read only when there is a sheet and the first one can be selected; otherwise
    // the size check at the end is skipped.
    const bool sized = sheets > 0 && freexl_select_active_worksheet(info, 0) == FREEXL_OK &&
                       freexl_worksheet_dimensions(info, &rows, &columns) == FREEXL_OK;
    freexl_close(info);
    if (password == FREEXL_BIFF_OBFUSCATED)
        fail(Locked);
    // When FreeXL finds no sheet but the scan found a shared text spread over more than two
    // records, that text is given as the reason, naming its cell when the scan located one, e.g.
    // "Sel C12 berisi teks 9.000 karakter".
    if (sheets == 0 && scan.LongTextLength() > 0)
        fail(
            QStringLiteral("%1berisi teks %2 karakter, terlalu panjang untuk dibaca dari file Excel 97-2003. "
                           "Perpendek teks itu, atau simpan file sebagai Excel 2007 (.xlsx), lalu import "
                           "kembali.")
                .arg(scan.LongTextCell().isEmpty() ? QStringLiteral("Sebuah sel ")
                                                   : QStringLiteral("Sel %1 ").arg(scan.LongTextCell()))
                .arg(QLocale(QLocale::Indonesian).toString(scan.LongTextLength())));
    if (sheets == 0)
        fail(QStringLiteral("File tidak memiliki lembar kerja"));
    // The product is taken in 64 bits: 70,000 rows by 300 columns is 21,000,000 cells, which is
    // above MaxCells and is refused.
    if (sized && qint64(rows) * qint64(columns) > TXlsReader::MaxCells)
        fail(QStringLiteral("Lembar kerja terlalu besar untuk dibaca"));
}

} // namespace

TXlsReader::~TXlsReader()
{
    close();
}

void TXlsReader::close()
{
    if (m_handle)
        freexl_close(m_handle);
    // Nulling the handle lets close run again from Open, from a failed open and from the
    // destructor without closing a handle twice.
    m_handle = nullptr;
}

void TXlsReader::Open(const QString& path)
{
    // Reopening releases the previous file's handle first.
    close();
    if (!QFileInfo(path).isFile())
        fail(QStringLiteral("File tidak ditemukan: %1").arg(path));
    bool isZip = false;
    if (!hasCompoundSignature(path, &isZip))
        fail(isZip ? QStringLiteral("Isi file adalah Excel 2007 (.xlsx), bukan Excel 97-2003 (.xls). Ubah "
                                    "ekstensi file menjadi .xlsx lalu import kembali.")
                   : NotXls);
    // The scan is reset so nothing from an earlier file carries over.
    m_scan = TXlsWorkbookScan();
    m_scan.Read(path);
    if (m_scan.Encrypted())
        fail(Locked);
    // The name is encoded to the local 8-bit form once and used for both FreeXL opens.
    const QByteArray local = QFile::encodeName(path);
    checkSize(local, m_scan);
    const int rc = freexl_open(local.constData(), &m_handle);
    if (rc != FREEXL_OK) {
        close();
        fail(openError(rc));
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    // Only the first worksheet, index 0, is read.
    if (freexl_select_active_worksheet(m_handle, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(m_handle, &rows, &columns) != FREEXL_OK) {
        close();
        fail(NotXls);
    }
    m_rows = int(rows);
    m_columns = columns;
}

void TXlsReader::ReadCells(const QVector<bool>& wanted, int firstRow, const CellVisitor& cell)
{
    // Calling ReadCells before a successful Open fails here.
    if (!m_handle)
        fail(NotXls);
    // The sheet's size is read as a count or as the last index depending on the writer: one
    // row and column more are tried, a cell outside the sheet is simply not there.
    const int lastColumn = qMin(int(wanted.size()), m_columns + 1);
    const auto& extra = m_scan.ExtraCells();
    // The scan may have seen formula or true/false cells below FreeXL's row count, so the loop
    // runs to the greater of the two. Rows here are 1-based and FreeXL's are 0-based, hence r - 1
    // below.
    for (int r = qMax(firstRow, 1); r <= qMax(m_rows + 1, m_scan.LastRow()); ++r) {
        for (int c = 0; c < int(wanted.size()); ++c) {
            if (!wanted[c])
                continue;
            // A formula's result, a true/false cell or an error value, which FreeXL leaves out
            // or gives as a plain number.
            const auto found = extra.constFind({r, c});
            if (found != extra.constEnd()) {
                cell(r, c, found.value());
                continue;
            }
            FreeXL_CellValue v;
            v.type = FREEXL_CELL_NULL;
            // Columns beyond the sheet's width plus one are not asked of FreeXL and count as
            // absent.
            const int rc = c < lastColumn
                               ? freexl_get_cell_value(m_handle, unsigned(r - 1), (unsigned short)c, &v)
                               : FREEXL_ILLEGAL_CELL_ROW_COL;
            if (rc == FREEXL_ILLEGAL_CELL_ROW_COL)
                continue;
            if (rc != FREEXL_OK)
                fail(NotXls);
            switch (v.type) {
            case FREEXL_CELL_INT:
                // Whole numbers carry their digits as text, so 123 gives "123"; doubles carry
                // none.
                cell(r, c, TSheetCell::OfNumber(v.value.int_value, QString::number(v.value.int_value)));
                break;
            case FREEXL_CELL_DOUBLE:
                cell(r, c, TSheetCell::OfNumber(v.value.double_value));
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                cell(r, c, TSheetCell::OfText(QString::fromUtf8(v.value.text_value)));
                break;
            case FREEXL_CELL_DATE:
                cell(r, c, {TSheetCell::Date, 0, QString::fromLatin1(v.value.text_value)});
                break;
            case FREEXL_CELL_DATETIME:
                cell(r, c, {TSheetCell::DateTime, 0, QString::fromLatin1(v.value.text_value)});
                break;
            case FREEXL_CELL_TIME:
                cell(r, c, {TSheetCell::Time, 0, QString::fromLatin1(v.value.text_value)});
                break;
            // Null cells and any other type produce no cell, so ReadRows treats them as empty.
            default:
                break;
            }
        }
    }
}
