#include "master/XlsxReader.h"

#include "master/ZipArchive.h"
#include "util/KwExceptions.h"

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
const QString Encrypted =
    QStringLiteral("File terkunci dengan kata sandi (terenkripsi). Buka file di Excel, hapus "
                   "kata sandinya, simpan, lalu import kembali.");

[[noreturn]] void fail(const QString& reason)
{
    throw EKwError(reason);
}

void checkXml(const QXmlStreamReader& xml)
{
    if (xml.hasError())
        fail(NotXlsx + QStringLiteral(" (%1, baris %2)").arg(xml.errorString()).arg(xml.lineNumber()));
}

QString joinPath(const QString& dir, const QString& target)
{
    if (target.startsWith('/'))
        return QDir::cleanPath(target.mid(1));
    return QDir::cleanPath(dir.isEmpty() ? target : dir + '/' + target);
}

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

bool isBuiltInDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
           (id >= 50 && id <= 58);
}

// A custom number format shows a date or time when, outside quoted text and [..] parts, it
// writes a day, month, year, hour or second.
bool isDateFormatCode(const QString& code)
{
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
            ++i; // the next character is literal
        } else {
            plain += c.toLower();
        }
    }
    return plain.contains(QRegularExpression("[dmyhs]"));
}

// A serial day number of the workbook's calendar as a cell of the date kinds.
TSheetCell dateCell(double serial, bool date1904)
{
    const QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const double days = std::floor(serial);
    const qint64 seconds = qint64(std::llround((serial - days) * 86400.0));
    const QDateTime moment = QDateTime(base.addDays(qint64(days)), QTime(0, 0)).addSecs(seconds);
    if (serial < 1 && serial >= 0)
        return {TSheetCell::Time, 0, moment.time().toString("HH:mm:ss")};
    if (seconds == 0)
        return {TSheetCell::Date, 0, moment.date().toString("yyyy-MM-dd")};
    return {TSheetCell::DateTime, 0, moment.toString("yyyy-MM-dd HH:mm:ss")};
}

} // namespace

TXlsxReader::TXlsxReader() = default;
TXlsxReader::~TXlsxReader() = default;

bool TXlsxReader::readMember(const QString& name, const std::function<void(QIODevice&)>& read, bool toEnd)
{
    const TZipArchive::Entry* entry = m_zip->find(name);
    if (!entry)
        return false;
    std::unique_ptr<QIODevice> device = m_zip->openMember(*entry);
    if (!device) {
        if (entry->encrypted())
            fail(Encrypted);
        fail(NotXlsx + " (" + m_zip->errorString() + ")");
    }
    auto* member = static_cast<TZipMemberDevice*>(device.get());
    read(*device);
    if (toEnd) {
        char buffer[4096];
        while (device->read(buffer, sizeof buffer) > 0) {
        }
    }
    if (member->failed() || (toEnd && !member->finished()))
        fail(NotXlsx + " (" + device->errorString() + ")");
    return true;
}

void TXlsxReader::Open(const QString& path)
{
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
    m_zip = std::make_unique<TZipArchive>();
    if (!m_zip->open(path))
        fail(NotXlsx + " (" + m_zip->errorString() + ")");
    const QString workbook = findWorkbook();
    m_sheet = findFirstSheet(workbook);
    readSharedStrings(joinPath(folderOf(workbook), "sharedStrings.xml"));
    readStyles(joinPath(folderOf(workbook), "styles.xml"));
    readDimension();
}

QString TXlsxReader::findWorkbook()
{
    QString workbook;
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
                m_date1904 = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (xml.name() == QLatin1String("sheet") && sheetId.isEmpty()) {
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
    readMember(name, [&](QIODevice& dev) {
        QXmlStreamReader xml(&dev);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
                m_sharedStrings.append(readRichText(xml));
                size += m_sharedStrings.last().size();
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
                    customDates.insert(xml.attributes().value("numFmtId").toInt(),
                                       isDateFormatCode(xml.attributes().value("formatCode").toString()));
                } else if (xml.name() == QLatin1String("cellXfs")) {
                    inCellXfs = true;
                } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
                    const int id = xml.attributes().value("numFmtId").toInt();
                    m_dateStyles.append(customDates.contains(id) ? customDates.value(id)
                                                                 : isBuiltInDateFormat(id));
                }
            } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
                inCellXfs = false;
            }
        }
        checkXml(xml);
    });
}

void TXlsxReader::readDimension()
{
    const bool found = readMember(
        m_sheet,
        [&](QIODevice& dev) {
            QXmlStreamReader xml(&dev);
            while (!xml.atEnd()) {
                xml.readNext();
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == QLatin1String("dimension")) {
                    const QString ref = xml.attributes().value("ref").toString().section(':', -1);
                    int column = 0;
                    int row = 0;
                    if (ParseCellAddress(ref, &column, &row))
                        m_lastRowHint = row;
                    return;
                }
                if (xml.name() == QLatin1String("sheetData"))
                    return;
            }
            checkXml(xml);
        },
        false);
    if (!found)
        fail(NotXlsx);
}

TSheetCell TXlsxReader::cellOf(const QString& type, int style, const QString& value) const
{
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = value.toInt(&ok);
        if (!ok || index < 0 || index >= m_sharedStrings.size())
            fail(NotXlsx);
        return TSheetCell::OfText(m_sharedStrings[index]);
    }
    if (type == QLatin1String("str") || type == QLatin1String("inlineStr") || type == QLatin1String("e"))
        return TSheetCell::OfText(value);
    if (type == QLatin1String("b"))
        return {TSheetCell::Boolean, value.trimmed() == QLatin1String("1") ? 1.0 : 0.0, QString()};
    if (type == QLatin1String("d")) {
        const QString iso = value.trimmed();
        if (iso.contains('T') && !iso.endsWith(QLatin1String("T00:00:00")))
            return {TSheetCell::DateTime, 0, iso.left(19).replace('T', ' ')};
        return {TSheetCell::Date, 0, iso.left(10)};
    }
    if (value.trimmed().isEmpty())
        return TSheetCell();
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    if (!ok)
        fail(NotXlsx);
    if (style >= 0 && style < m_dateStyles.size() && m_dateStyles[style])
        return dateCell(number, m_date1904);
    return TSheetCell::OfNumber(number, value.trimmed());
}

void TXlsxReader::ReadCells(const QVector<bool>& wanted, int firstRow, const CellVisitor& cell)
{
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
            if (row < firstRow || column >= wanted.size() || !wanted[column]) {
                xml.skipCurrentElement();
                continue;
            }
            const QString type = attributes.value("t").toString();
            const int style = attributes.value("s").toInt();
            QString value;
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
