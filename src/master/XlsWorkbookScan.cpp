/*
 * Reads the raw workbook stream of an .xls file through libgsf and walks its records to gather
 * what FreeXL does not give. The first pass, over the global records, finds whether the file is
 * encrypted, its date system, which formats show dates, where the first sheet's records start, and
 * the first shared string long enough to span more than two records. A second pass over the first
 * sheet's records collects formula results, true/false cells and error values, keyed by 1-based
 * row and column, and notes the cell that uses the long string. RecordCursor steps through the
 * records, and ContinuedReader reads data that runs on into CONTINUE records, as formats, shared
 * strings and formula texts may.
 */
#include "master/XlsWorkbookScan.h"

#include "util/KwExceptions.h"

#include <QFile>
#include <QtEndian>
#include <cstring>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>

namespace {

const QString NotXls = QStringLiteral("File rusak atau bukan file Excel 97-2003 (.xls)");
// An empty workbook stream, or one larger than 512 MiB, is treated as not an .xls file.
const qint64 MaxStream = 512 * 1024 * 1024;

enum Record : quint16
{
    rFormula = 0x0006,
    rEof = 0x000A,
    rDateMode = 0x0022,
    rFilePass = 0x002F,
    rContinue = 0x003C,
    rBoundSheet = 0x0085,
    rXf = 0x00E0,
    rSst = 0x00FC,
    rLabelSst = 0x00FD,
    rBoolErr = 0x0205,
    rString = 0x0207,
    rFormat = 0x041E
};

[[noreturn]] void fail(const QString& reason)
{
    throw EKwError(reason);
}

QString errorText(quint8 code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    // Any code not listed above is shown as "#N/A".
    default:
        return QStringLiteral("#N/A");
    }
}

// The workbook stream ("Workbook", or "Book" in older files) of a compound document.
QByteArray workbookStream(const QString& path)
{
    GError* error = nullptr;
    GsfInput* input = gsf_input_stdio_new(QFile::encodeName(path).constData(), &error);
    if (!input) {
        g_clear_error(&error);
        fail(QStringLiteral("File tidak dapat dibuka: %1").arg(path));
    }
    GsfInfile* ole = gsf_infile_msole_new(input, &error);
    g_object_unref(input);
    if (!ole) {
        g_clear_error(&error);
        fail(NotXls);
    }
    // The stream is looked up as "Workbook" first and then as "Book".
    GsfInput* book = gsf_infile_child_by_name(ole, "Workbook");
    if (!book)
        book = gsf_infile_child_by_name(ole, "Book");
    QByteArray data;
    bool ok = book != nullptr;
    if (book) {
        const gsf_off_t size = gsf_input_size(book);
        // The size is checked before the resize, so the int cast that follows stays in range.
        ok = size > 0 && size <= MaxStream;
        if (ok) {
            data.resize(int(size));
            ok = gsf_input_read(book, size_t(size), reinterpret_cast<guint8*>(data.data())) != nullptr;
        }
        // Both objects are released before any throw, whether or not the read succeeded.
        g_object_unref(book);
    }
    g_object_unref(ole);
    if (!ok)
        fail(NotXls);
    return data;
}

// The records of a stream: type and data, one after the other.
class RecordCursor
{
public:
    RecordCursor(const QByteArray& stream, int offset) : m_stream(stream), m_next(offset) {}
    bool next()
    {
        // A record is a 4-byte header (a 16-bit type and a 16-bit length, both little-endian)
        // followed by its data. A header or data running past the end stops the walk as if the
        // stream ended there.
        if (m_next + 4 > m_stream.size())
            return false;
        m_type = qFromLittleEndian<quint16>(m_stream.constData() + m_next);
        m_length = qFromLittleEndian<quint16>(m_stream.constData() + m_next + 2);
        m_data = m_next + 4;
        if (m_data + m_length > m_stream.size())
            return false;
        m_next = m_data + m_length;
        return true;
    }
    quint16 type() const { return m_type; }
    int length() const { return m_length; }
    int data() const { return m_data; }
    const uchar* bytes() const { return reinterpret_cast<const uchar*>(m_stream.constData()) + m_data; }
    // A read beyond the record's length gives 0 instead of touching the next record, so fields of
    // a short record read as zero.
    quint16 u16(int at) const { return at + 2 <= m_length ? qFromLittleEndian<quint16>(bytes() + at) : 0; }
    quint32 u32(int at) const { return at + 4 <= m_length ? qFromLittleEndian<quint32>(bytes() + at) : 0; }
    // The offset of the record after this one (CONTINUE records belong to this one).
    int following() const { return m_next; }

private:
    const QByteArray& m_stream;
    int m_next;
    quint16 m_type = 0;
    int m_length = 0;
    int m_data = 0;
};

// Reads across a record and its CONTINUE records. Characters of a text that go on in a
// CONTINUE record start there with a byte telling their width again.
class ContinuedReader
{
public:
    ContinuedReader(const QByteArray& stream, QVector<QPair<int, int>> spans)
        : m_stream(stream), m_spans(spans)
    {
    }
    bool atEnd()
    {
        skipEmpty();
        return m_span >= m_spans.size();
    }
    quint8 u8()
    {
        skipEmpty();
        // Reading past the last span throws NotXls; callers that can skip a bad record catch
        // EKwError.
        if (m_span >= m_spans.size())
            throw EKwError(NotXls);
        return quint8(m_stream[m_spans[m_span].first + m_at++]);
    }
    quint16 u16()
    {
        const quint16 low = u8();
        return quint16(low | (u8() << 8));
    }
    quint32 u32()
    {
        const quint32 low = u16();
        return low | (quint32(u16()) << 16);
    }
    void skip(qint64 bytes)
    {
        while (bytes-- > 0)
            u8();
    }
    // count characters, one or two bytes wide; *records gets how many records they touched.
    QString chars(int count, bool wide, int* records = nullptr)
    {
        QString text;
        int touched = 1;
        while (count > 0) {
            if (m_span >= m_spans.size())
                throw EKwError(NotXls);
            // When a span runs out in the middle of a text, the next span starts with a byte whose
            // low bit gives the width of the remaining characters, so a text can start one byte
            // wide and go on two bytes wide.
            if (m_at >= m_spans[m_span].second) {
                ++m_span;
                m_at = 0;
                ++touched;
                if (m_span >= m_spans.size())
                    throw EKwError(NotXls);
                wide = quint8(m_stream[m_spans[m_span].first + m_at++]) & 1;
                continue;
            }
            // As many characters as are still wanted and fit in the rest of the span: with 5 bytes
            // left and wide characters, 2 fit.
            const int fit = qMin(count, (m_spans[m_span].second - m_at) / (wide ? 2 : 1));
            // A single byte left for a wide character would split it across records, and the text
            // is refused.
            if (fit == 0)
                throw EKwError(NotXls);
            const char* p = m_stream.constData() + m_spans[m_span].first + m_at;
            if (wide)
                text += QString::fromUtf16(reinterpret_cast<const char16_t*>(p), fit);
            else
                text += QString::fromLatin1(p, fit);
            m_at += fit * (wide ? 2 : 1);
            count -= fit;
        }
        if (records)
            *records = touched;
        return text;
    }

private:
    void skipEmpty()
    {
        // An exhausted span is passed over without reading a width byte; only chars() treats a new
        // span as starting with one.
        while (m_span < m_spans.size() && m_at >= m_spans[m_span].second) {
            ++m_span;
            m_at = 0;
        }
    }
    const QByteArray& m_stream;
    QVector<QPair<int, int>> m_spans; // (offset, length) of the record and its CONTINUE records
    int m_span = 0;
    int m_at = 0;
};

// The data of a record and of the CONTINUE records after it.
QVector<QPair<int, int>> spansFrom(const QByteArray& stream, const RecordCursor& record)
{
    QVector<QPair<int, int>> spans{{record.data(), record.length()}};
    RecordCursor more(stream, record.following());
    while (more.next() && more.type() == rContinue)
        spans.append({more.data(), more.length()});
    return spans;
}

} // namespace

void TXlsWorkbookScan::Read(const QString& path)
{
    const QByteArray stream = workbookStream(path);
    scanGlobals(stream);
    // The sheet is scanned only when the file is not encrypted and a sheet offset was found.
    if (!m_encrypted && m_sheetOffset > 0)
        scanSheet(stream);
}

void TXlsWorkbookScan::scanGlobals(const QByteArray& stream)
{
    RecordCursor r(stream, 0);
    while (r.next()) {
        switch (r.type()) {
        case rFilePass:
            // The records after FILEPASS are encrypted, so the walk stops; Open then refuses the
            // file as locked.
            m_encrypted = true; // what follows is encrypted
            return;
        case rBoundSheet:
            // Only the first BOUNDSHEET is kept; its first four bytes give the stream offset of
            // that sheet's records.
            if (m_sheetOffset < 0)
                m_sheetOffset = int(r.u32(0));
            break;
        case rDateMode:
            m_date1904 = r.u16(0) == 1;
            break;
        case rXf:
            // XF records are appended in order, so a cell's XF index is its position in this list;
            // the format id sits at offset 2.
            m_xfFormats.append(r.u16(2));
            break;
        case rFormat:
            try {
                ContinuedReader text(stream, spansFrom(stream, r));
                const int id = text.u16();
                const int count = text.u16();
                const bool wide = text.u8() & 1;
                // Custom formats are stored as date or not by their code, and in numberCell they
                // take precedence over the built-in ranges.
                m_dateFormats.insert(id, IsDateFormatCode(text.chars(count, wide)));
            } catch (const EKwError&) {
                // A format that cannot be read shows no date.
            }
            break;
        case rSst: {
            ContinuedReader sst(stream, spansFrom(stream, r));
            // The first four bytes are skipped, and the count of unique strings follows them.
            sst.skip(4);
            const quint32 unique = sst.u32();
            // The loop stops at the first long string, so only that string's index and length are
            // kept.
            for (quint32 i = 0; i < unique && !sst.atEnd() && m_longIndex < 0; ++i) {
                const int count = sst.u16();
                const quint8 flags = sst.u8();
                // The flag byte decides what follows the length: bit 0x08 adds a 16-bit run count,
                // bit 0x04 adds a 32-bit extra length, and bit 0x01 makes the characters two bytes
                // wide.
                const int runs = (flags & 0x08) ? sst.u16() : 0;
                const quint32 extra = (flags & 0x04) ? sst.u32() : 0;
                int records = 1;
                sst.chars(count, flags & 0x01, &records);
                // A string touching three or more records counts as long, such as one starting in
                // the SST and running through two CONTINUE records.
                if (records > 2) {
                    m_longIndex = int(i);
                    m_longLength = count;
                }
                // The formatting runs (four bytes each) and the extra data follow the characters
                // and are skipped to reach the next string.
                sst.skip(qint64(runs) * 4 + extra);
            }
            break;
        }
        case rEof:
            // EOF ends the global records.
            return;
        default:
            break;
        }
    }
}

TSheetCell TXlsWorkbookScan::numberCell(double value, int xf) const
{
    // An XF index outside the list falls back to format 0, which is not in the built-in date
    // ranges, so the value stays a number.
    const int format = xf >= 0 && xf < m_xfFormats.size() ? m_xfFormats[xf] : 0;
    // A cell whose XF points to format 14 with no custom code is a date through the built-in
    // ranges.
    const bool date =
        m_dateFormats.contains(format) ? m_dateFormats.value(format) : IsDateNumberFormat(format);
    return date ? DateCellOfSerial(value, m_date1904) : TSheetCell::OfNumber(value);
}

void TXlsWorkbookScan::scanSheet(const QByteArray& stream)
{
    RecordCursor r(stream, m_sheetOffset);
    // A formula with a text result leaves the text to a STRING record that follows; this remembers
    // the cell it belongs to.
    QPair<int, int> pendingString(-1, -1); // the formula whose text result follows
    while (r.next()) {
        // Cell records start with a 0-based 16-bit row and a column. The row is made 1-based to
        // match ReadCells. The address is taken for every record but used only by cell records.
        const QPair<int, int> at(int(r.u16(0)) + 1, int(r.u16(2)));
        switch (r.type()) {
        case rFormula: {
            if (r.length() < 14)
                break;
            const uchar* value = r.bytes() + 6;
            const int xf = r.u16(4);
            // The 8-byte result starts at offset 6 of the record. When its last two bytes are 0xFF
            // it is not a number, and its first byte gives the kind: 0 means text in the following
            // STRING record, 1 a boolean and 2 an error, the last two with their value in the
            // third byte.
            if (value[6] == 0xFF && value[7] == 0xFF) {
                if (value[0] == 0)
                    pendingString = at;
                else if (value[0] == 1)
                    m_cells.insert(at, {TSheetCell::Boolean, value[2] ? 1.0 : 0.0, QString()});
                else if (value[0] == 2)
                    m_cells.insert(at, {TSheetCell::Error, 0, errorText(value[2])});
            } else {
                double number = 0;
                // Otherwise the 8 bytes are the double itself, and numberCell uses the XF to
                // decide whether it is a date.
                std::memcpy(&number, value, 8);
                m_cells.insert(at, numberCell(number, xf));
            }
            m_lastRow = qMax(m_lastRow, at.first);
            break;
        }
        case rString:
            // A STRING record with no pending formula is ignored.
            if (pendingString.first > 0) {
                try {
                    ContinuedReader text(stream, spansFrom(stream, r));
                    const int count = text.u16();
                    const bool wide = text.u8() & 1;
                    m_cells.insert(pendingString, TSheetCell::OfText(text.chars(count, wide)));
                } catch (const EKwError&) {
                    // A bad FORMAT record is passed over, but a formula text that cannot be read
                    // makes the whole file be refused.
                    fail(NotXls);
                }
                pendingString = {-1, -1};
            }
            break;
        case rBoolErr:
            if (r.length() >= 8) {
                const uchar* b = r.bytes();
                // Byte 6 holds the value and byte 7 says whether it is an error code or a boolean.
                if (b[7])
                    m_cells.insert(at, {TSheetCell::Error, 0, errorText(b[6])});
                else
                    m_cells.insert(at, {TSheetCell::Boolean, b[6] ? 1.0 : 0.0, QString()});
                m_lastRow = qMax(m_lastRow, at.first);
            }
            break;
        case rLabelSst:
            // The shared-string index is a 32-bit value at offset 6. The first cell using the long
            // string is named by column letters and row, so column 2 at row 12 gives "C12".
            if (m_longIndex >= 0 && m_longCell.isEmpty() && int(r.u32(6)) == m_longIndex)
                m_longCell = ColumnLetters(at.second) + QString::number(at.first);
            break;
        case rEof:
            // EOF ends the sheet's records.
            return;
        default:
            break;
        }
    }
}
