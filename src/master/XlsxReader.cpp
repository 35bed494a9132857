/*
 * Opens an .xlsx file and streams the cells of its first worksheet to a visitor. Open refuses
 * compound documents and non-zip files. It then follows the package relationships to the workbook
 * and from there to the first sheet, and loads the shared strings, a date flag per cell style and
 * the row count the sheet's dimension gives. ReadCells depends on all of that state, so Open must
 * succeed first. Every zip member passes through readMember, which inflates it whole and checks
 * its CRC before any XML parser sees it. ReadCells parses the sheet XML once and turns each wanted
 * cell into a TSheetCell through cellOf.
 */
#include "master/XlsxReader.h"

#include "util/KwExceptions.h"

#include <KZip>
#include <QBuffer>
#include <zlib.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>

namespace {

const QString NotXlsx = QStringLiteral("File rusak atau bukan file Excel 2007 (.xlsx)");

// Every failure is an EKwError carrying a message for the user, and callers rely on this never
// returning.
[[noreturn]] void fail(const QString& reason)
{
    throw EKwError(reason);
}

// Turns a QXmlStreamReader error into the common "not an xlsx" failure, with the parser's message
// and line, so a malformed part is refused rather than read in part.
void checkXml(const QXmlStreamReader& xml)
{
    if (xml.hasError())
        fail(NotXlsx + QStringLiteral(" (%1, baris %2)").arg(xml.errorString()).arg(xml.lineNumber()));
}

// Resolves a relationship target against the folder of the part that names it, and a leading slash
// means a path from the package root. For example, dir "xl" with "worksheets/sheet1.xml" gives
// "xl/worksheets/sheet1.xml", and "/xl/workbook.xml" gives "xl/workbook.xml". cleanPath also folds
// "..", so "xl" with "../docProps/app.xml" gives "docProps/app.xml".
QString joinPath(const QString& dir, const QString& target)
{
    if (target.startsWith('/'))
        return QDir::cleanPath(target.mid(1));
    return QDir::cleanPath(dir.isEmpty() ? target : dir + '/' + target);
}

// Gives an empty folder for a member at the root, and "xl/workbook.xml" gives "xl".
QString folderOf(const QString& member)
{
    const int slash = member.lastIndexOf('/');
    return slash < 0 ? QString() : member.left(slash);
}

// The text of a shared string or an inline string: every <t> of the element, phonetic runs
// (<rPh>) left out. The reader stands on the element's start and ends on its end.
QString readRichText(QXmlStreamReader& xml)
{
    QString text;
    // The name is kept so the loop stops only at this element's own end tag, not at the end of a
    // nested run such as <r>.
    const QString outerName = xml.name().toString();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("t"))
                text += xml.readElementText();
            else if (xml.name() == QLatin1String("rPh"))
                xml.skipCurrentElement();
        } else if (xml.isEndElement() && xml.name() == outerName) {
            break;
        }
    }
    return text;
}

} // namespace

TXlsxReader::TXlsxReader() = default;
TXlsxReader::~TXlsxReader() = default;

namespace {

// A member by its name, compared without regard to case as the files' writers differ.
const KArchiveFile* findMember(const KArchiveDirectory* dir, const QString& name)
{
    // Each level of the path is matched without regard to case, and when several entries differ
    // only in case the last one listed wins. A middle part that is a file, or a last part that is
    // a folder, gives nullptr.
    const QStringList parts = name.split('/', Qt::SkipEmptyParts);
    for (int i = 0; dir && i < parts.size(); ++i) {
        const KArchiveEntry* found = nullptr;
        for (const QString& entry : dir->entries())
            if (entry.compare(parts[i], Qt::CaseInsensitive) == 0)
                found = dir->entry(entry);
        if (!found)
            return nullptr;
        if (i == parts.size() - 1)
            return found->isFile() ? static_cast<const KArchiveFile*>(found) : nullptr;
        dir = found->isDirectory() ? static_cast<const KArchiveDirectory*>(found) : nullptr;
    }
    return nullptr;
}

} // namespace

bool TXlsxReader::readMember(const QString& name, const std::function<void(QIODevice&)>& read)
{
    const KArchiveFile* member = findMember(m_zip->directory(), name);
    if (!member)
        return false;
    // The member is inflated whole, up to the length the zip gives for it, and checked against
    // its checksum before a byte of it is parsed: a damaged file is refused, never half read.
    const qint64 size = member->size();
    // The limit also keeps the int cast of the size below within range.
    if (size < 0 || size > MaxMemberSize)
        fail(QStringLiteral("Lembar kerja terlalu besar untuk dibaca"));
    std::unique_ptr<QIODevice> device(member->createDevice());
    if (!device || !device->isOpen())
        fail(NotXlsx);
    QByteArray data(int(size), Qt::Uninitialized);
    qint64 done = 0;
    // A single read may return fewer bytes than asked, so the loop keeps reading, and a zero or
    // negative read before the recorded size is reached means a truncated member.
    while (done < size) {
        const qint64 n = device->read(data.data() + done, size - done);
        if (n <= 0)
            fail(NotXlsx);
        done += n;
    }
    // Only KZip entries carry a recorded checksum, and for any other kind of entry the comparison
    // is skipped.
    const auto* entry = dynamic_cast<const KZipFileEntry*>(member);
    const uLong crc =
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.constData()), uInt(size));
    if (entry && entry->crc32() != crc)
        fail(NotXlsx);
    // The callback parses an in-memory buffer, never the archive stream itself.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    read(buffer);
    return true;
}

void TXlsxReader::Open(const QString& path)
{
    // All state is cleared first so that a failure part way through leaves nothing from a file
    // opened earlier.
    m_zip.reset();
    m_sharedStrings.clear();
    m_dateStyles.clear();
    m_date1904 = false;
    m_lastRowHint = 0;
    if (!QFileInfo(path).isFile())
        fail(QStringLiteral("File tidak ditemukan: %1").arg(path));
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            fail(QStringLiteral("File tidak dapat dibuka: %1").arg(f.errorString()));
        const QByteArray head = f.read(8);
        // An encrypted workbook is a compound document holding the encrypted package; an
        // Excel 97-2003 file is one too.
        if (head == QByteArray::fromHex("D0CF11E0A1B11AE1"))
            fail(QStringLiteral("File terkunci dengan kata sandi (terenkripsi) atau berformat Excel 97-2003. "
                                "Hapus kata sandinya di Excel, atau simpan dengan ekstensi .xls, lalu import "
                                "kembali."));
        if (!head.startsWith("PK"))
            fail(NotXlsx);
    }
    m_zip = std::make_unique<KZip>(path);
    if (!m_zip->open(QIODevice::ReadOnly))
        fail(NotXlsx + " (" + m_zip->errorString() + ")");
    // The order matters here: the sheet path, the shared strings and the styles are all found
    // relative to the workbook's location.
    const QString workbook = findWorkbook();
    m_sheet = findFirstSheet(workbook);
    readSharedStrings(joinPath(folderOf(workbook), "sharedStrings.xml"));
    readStyles(joinPath(folderOf(workbook), "styles.xml"));
    readDimension();
}

QString TXlsxReader::findWorkbook()
{
    QString workbook;
    // Takes the root relationship whose Type ends in "/officeDocument", and the last such one
    // wins. When .rels is missing or has no match, the usual "xl/workbook.xml" is used.
    readMember("_rels/.rels", [&](QIODevice& dev) {
        QXmlStreamReader xml(&dev);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("Relationship") &&
                xml.attributes().value("Type").endsWith(QLatin1String("/officeDocument")))
                workbook = joinPath(QString(), xml.attributes().value("Target").toString());
        }
    });
    return workbook.isEmpty() ? QStringLiteral("xl/workbook.xml") : workbook;
}

QString TXlsxReader::findFirstSheet(const QString& workbook)
{
    QString sheetId;
    const bool found = readMember(workbook, [&](QIODevice& dev) {
        QXmlStreamReader xml(&dev);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("workbookPr")) {
                const QStringRef v = xml.attributes().value("date1904");
                // The flag changes the epoch of serial date numbers, and cellOf passes it on to
                // DateCellOfSerial.
                m_date1904 = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (xml.name() == QLatin1String("sheet") && sheetId.isEmpty()) {
                // Only the first <sheet> is used, and its relationship id is the namespaced id
                // attribute (r:id).
                for (const QXmlStreamAttribute& a : xml.attributes())
                    if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
                        sheetId = a.value().toString();
            }
        }
        checkXml(xml);
    });
    if (!found)
        fail(NotXlsx);
    if (sheetId.isEmpty())
        fail(QStringLiteral("File tidak memiliki lembar kerja"));

    const QString folder = folderOf(workbook);
    // The workbook's relationships sit beside it in _rels, so "xl/workbook.xml" gives
    // "xl/_rels/workbook.xml.rels".
    const QString rels = joinPath(folder, "_rels/" + QFileInfo(workbook).fileName() + ".rels");
    QString target;
    readMember(rels, [&](QIODevice& dev) {
        QXmlStreamReader xml(&dev);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("Relationship") &&
                xml.attributes().value("Id") == sheetId)
                target = xml.attributes().value("Target").toString();
        }
        checkXml(xml);
    });
    if (target.isEmpty())
        fail(NotXlsx);
    return joinPath(folder, target);
}

void TXlsxReader::readSharedStrings(const QString& name)
{
    qint64 size = 0;
    // A missing sharedStrings.xml is accepted and leaves the list empty, in which case any cell of
    // type "s" fails in cellOf. Cells refer to an <si> by its position in file order.
    readMember(name, [&](QIODevice& dev) {
        QXmlStreamReader xml(&dev);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
                m_sharedStrings.append(readRichText(xml));
                size += m_sharedStrings.last().size();
                // The count and the total characters are bounded because the whole table stays in
                // memory while the cells are read.
                if (m_sharedStrings.size() > MaxSharedStrings || size > MaxSharedText)
                    fail(QStringLiteral("Lembar kerja terlalu besar untuk dibaca"));
            }
        }
        checkXml(xml);
    });
}

void TXlsxReader::readStyles(const QString& name)
{
    readMember(name, [&](QIODevice& dev) {
        QXmlStreamReader xml(&dev);
        QHash<int, bool> customDates;
        bool inCellXfs = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                if (xml.name() == QLatin1String("numFmt")) {
                    // In styles.xml numFmts comes before cellXfs, so each custom code has been
                    // judged before any style refers to it.
                    customDates.insert(xml.attributes().value("numFmtId").toInt(),
                                       IsDateFormatCode(xml.attributes().value("formatCode").toString()));
                } else if (xml.name() == QLatin1String("cellXfs")) {
                    inCellXfs = true;
                } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
                    // Each <xf> inside cellXfs appends one entry, so the index matches a cell's s
                    // attribute. A custom format overrides the built-in meaning of the same id: id
                    // 164 with code "yyyy-mm-dd" takes IsDateFormatCode's verdict, while id 14
                    // with no custom entry falls to IsDateNumberFormat.
                    const int id = xml.attributes().value("numFmtId").toInt();
                    m_dateStyles.append(customDates.contains(id) ? customDates.value(id)
                                                                 : IsDateNumberFormat(id));
                }
            } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
                // cellStyleXfs also contains <xf> elements, and this flag keeps them out of the
                // list.
                inCellXfs = false;
            }
        }
        checkXml(xml);
    });
}

void TXlsxReader::readDimension()
{
    const bool found = readMember(m_sheet, [&](QIODevice& dev) {
        QXmlStreamReader xml(&dev);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            // The hint comes from the last cell of the ref, so "A1:F120" gives 120 and a
            // single-cell ref such as "A1" gives 1. Parsing stops at <dimension> or at the start
            // of <sheetData>, whichever comes first.
            if (xml.name() == QLatin1String("dimension")) {
                const QString ref = xml.attributes().value("ref").toString().section(':', -1);
                int column = 0;
                int row = 0;
                if (ParseCellAddress(ref, &column, &row))
                    m_lastRowHint = row;
                // Returning leaves the lambda before the parse ends, so checkXml is not reached on
                // this path.
                return;
            }
            if (xml.name() == QLatin1String("sheetData"))
                return;
        }
        checkXml(xml);
    });
    if (!found)
        fail(NotXlsx);
}

TSheetCell TXlsxReader::cellOf(const QString& type, int style, const QString& value) const
{
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = value.toInt(&ok);
        // A value that is not a number, or an index outside the table, rejects the whole file.
        if (!ok || index < 0 || index >= m_sharedStrings.size())
            fail(NotXlsx);
        return TSheetCell::OfText(m_sharedStrings[index]);
    }
    if (type == QLatin1String("e"))
        return {TSheetCell::Error, 0, value.trimmed()};
    if (type == QLatin1String("str") || type == QLatin1String("inlineStr"))
        return TSheetCell::OfText(value);
    if (type == QLatin1String("b"))
        return {TSheetCell::Boolean, value.trimmed() == QLatin1String("1") ? 1.0 : 0.0, QString()};
    if (type == QLatin1String("d")) {
        const QString iso = value.trimmed();
        // An ISO value with a time other than midnight becomes a date-time: "2020-03-05T14:30:00"
        // gives "2020-03-05 14:30:00". "2020-03-05T00:00:00" and "2020-03-05" both give the date
        // "2020-03-05".
        if (iso.contains('T') && !iso.endsWith(QLatin1String("T00:00:00")))
            return {TSheetCell::DateTime, 0, iso.left(19).replace('T', ' ')};
        return {TSheetCell::Date, 0, iso.left(10)};
    }
    // A numeric cell with no value, or only whitespace, gives an empty cell, which ReadCells
    // drops.
    if (value.trimmed().isEmpty())
        return TSheetCell();
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    if (!ok)
        fail(NotXlsx);
    // A cell with no s attribute reaches here with style 0, so the first cellXfs entry decides for
    // it. A style outside the table is treated as a plain number.
    if (style >= 0 && style < m_dateStyles.size() && m_dateStyles[style])
        return DateCellOfSerial(number, m_date1904);
    return TSheetCell::OfNumber(number, value.trimmed());
}

void TXlsxReader::ReadCells(const QVector<bool>& wanted, int firstRow, const CellVisitor& cell)
{
    // A null m_zip means Open never succeeded.
    if (!m_zip)
        fail(NotXlsx);
    readMember(m_sheet, [&](QIODevice& dev) {
        QXmlStreamReader xml(&dev);
        int row = 0;
        int nextColumn = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("row")) {
                const QStringRef r = xml.attributes().value("r");
                // When r is missing, the row is the one after the previous row, and below a cell
                // without r takes the column after the previous cell in the row.
                row = r.isEmpty() ? row + 1 : r.toInt();
                nextColumn = 0;
                continue;
            }
            if (xml.name() != QLatin1String("c"))
                continue;
            int column = nextColumn;
            int addressRow = row;
            const QXmlStreamAttributes attributes = xml.attributes();
            const QStringRef ref = attributes.value("r");
            if (!ref.isEmpty() && !ParseCellAddress(ref, &column, &addressRow))
                fail(NotXlsx);
            nextColumn = column + 1;
            // Unwanted cells are skipped whole, so their values are neither read nor converted.
            // wanted is indexed by 0-based column.
            if (row < firstRow || column >= wanted.size() || !wanted[column]) {
                xml.skipCurrentElement();
                continue;
            }
            const QString type = attributes.value("t").toString();
            const int style = attributes.value("s").toInt();
            QString value;
            // This walks the children of <c> and returns false at </c>. <v> holds the value and
            // <is> an inline string, and anything else, such as <f>, is skipped.
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("v"))
                    value = xml.readElementText();
                else if (xml.name() == QLatin1String("is"))
                    value = readRichText(xml);
                else
                    xml.skipCurrentElement();
            }
            const TSheetCell c = cellOf(type, style, value);
            if (c.kind != TSheetCell::Empty)
                cell(row, column, c);
        }
        checkXml(xml);
    });
}
