#include "master/XlsReader.h"

#include "util/KwExceptions.h"

#include <QFile>
#include <QFileInfo>
#include <freexl.h>

namespace {

const QString NotXls = QStringLiteral("File rusak atau bukan file Excel 97-2003 (.xls)");

[[noreturn]] void fail(const QString& reason)
{
    throw EKwError(reason);
}

QString openError(int code)
{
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
    const QByteArray head = f.read(8);
    *isZip = head.startsWith("PK");
    return head == QByteArray::fromHex("D0CF11E0A1B11AE1");
}

// Checks the sheet's size with a quick look at the file (no cell is read).
void checkSize(const QByteArray& path)
{
    const void* info = nullptr;
    const int rc = freexl_open_info(path.constData(), &info);
    if (rc != FREEXL_OK) {
        freexl_close(info);
        fail(openError(rc));
    }
    unsigned int password = 0;
    freexl_get_info(info, FREEXL_BIFF_PASSWORD, &password);
    unsigned int sheets = 0;
    freexl_get_info(info, FREEXL_BIFF_SHEET_COUNT, &sheets);
    unsigned int rows = 0;
    unsigned short columns = 0;
    const bool sized = sheets > 0 && freexl_select_active_worksheet(info, 0) == FREEXL_OK &&
                       freexl_worksheet_dimensions(info, &rows, &columns) == FREEXL_OK;
    freexl_close(info);
    if (password == FREEXL_BIFF_OBFUSCATED)
        fail(QStringLiteral("File terkunci dengan kata sandi (terenkripsi). Buka file di Excel, hapus kata "
                            "sandinya, simpan, lalu import kembali."));
    if (sheets == 0)
        fail(QStringLiteral("File tidak memiliki lembar kerja"));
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
    m_handle = nullptr;
}

void TXlsReader::Open(const QString& path)
{
    close();
    if (!QFileInfo(path).isFile())
        fail(QStringLiteral("File tidak ditemukan: %1").arg(path));
    bool isZip = false;
    if (!hasCompoundSignature(path, &isZip))
        fail(isZip ? QStringLiteral("Isi file adalah Excel 2007 (.xlsx), bukan Excel 97-2003 (.xls). Ubah "
                                    "ekstensi file menjadi .xlsx lalu import kembali.")
                   : NotXls);
    const QByteArray local = QFile::encodeName(path);
    checkSize(local);
    const int rc = freexl_open(local.constData(), &m_handle);
    if (rc != FREEXL_OK) {
        close();
        fail(openError(rc));
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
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
    if (!m_handle)
        fail(NotXls);
    // The sheet's size is read as a count or as the last index depending on the writer: one
    // row and column more are tried, a cell outside the sheet is simply not there.
    const int lastColumn = qMin(int(wanted.size()), m_columns + 1);
    for (int r = qMax(firstRow, 1); r <= m_rows + 1; ++r) {
        for (int c = 0; c < lastColumn; ++c) {
            if (!wanted[c])
                continue;
            FreeXL_CellValue v;
            const int rc = freexl_get_cell_value(m_handle, unsigned(r - 1), (unsigned short)c, &v);
            if (rc == FREEXL_ILLEGAL_CELL_ROW_COL)
                continue;
            if (rc != FREEXL_OK)
                fail(NotXls);
            switch (v.type) {
            case FREEXL_CELL_INT:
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
            default:
                break;
            }
        }
    }
}
