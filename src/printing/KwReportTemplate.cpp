/*
 * Loads, creates, inspects and saves report templates held as a DOM document. load parses with
 * namespace processing off, so element and attribute names keep literal prefixes such as
 * "report:", which findContent and collectExpressions compare against. blank assembles a default
 * page in a scratch document and hands it to fromContent, which copies the content under a new
 * kexireport root. Only load sets the stored file name.
 */
#include "printing/KwReportTemplate.h"

#include "util/KwExceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Namespace declarations that blank writes onto the content element it builds.
const char* const kNsReport = "http://kexi-project.org/report/2.0";
const char* const kNsFo = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0";
const char* const kNsSvg = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0";

// Only the root and its direct children are searched. A document with neither gives a null
// element.
QDomElement findContent(const QDomDocument& doc)
{
    QDomElement root = doc.documentElement();
    if (root.tagName() == QLatin1String("report:content"))
        return root;
    return root.firstChildElement(QStringLiteral("report:content"));
}

// Walks the tree depth first in document order. Each data source starting with '=' is collected
// without it, so "=app.count()" yields "app.count()".
void collectExpressions(const QDomElement& element, QStringList& out)
{
    const QString source = element.attribute(QStringLiteral("report:item-data-source"));
    if (source.startsWith(QLatin1Char('=')))
        out << source.mid(1);
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        collectExpressions(child, out);
}

} // namespace

TKwReportTemplate TKwReportTemplate::load(const QString& fileName)
{
    QFile file(fileName);
    // Existence is checked before opening, so a missing file and an unreadable one raise different
    // messages.
    if (!file.exists())
        throw EKwError(QStringLiteral("File template laporan tidak ditemukan: %1").arg(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw EKwError(QStringLiteral("File template laporan tidak bisa dibuka: %1").arg(fileName));
    TKwReportTemplate t;
    t.m_fileName = fileName;
    QString message;
    int line = 0;
    // A well-formed file without a content element is also rejected. The parser then reports no
    // message and line stays 0, so the fixed text is shown instead.
    if (!t.m_doc.setContent(&file, false, &message, &line) || findContent(t.m_doc).isNull()) {
        throw EKwError(QStringLiteral("File template laporan rusak: %1 (baris %2: %3)")
                           .arg(QFileInfo(fileName).fileName())
                           .arg(line)
                           .arg(message.isEmpty() ? QStringLiteral("bukan template laporan") : message));
    }
    return t;
}

TKwReportTemplate TKwReportTemplate::fromContent(const QDomElement& content)
{
    TKwReportTemplate t;
    // The declaration goes in as a processing instruction so the saved text starts with it.
    // importNode deep-copies the content, so the caller's document is left unchanged.
    t.m_doc.appendChild(t.m_doc.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = t.m_doc.createElement(QStringLiteral("kexireport"));
    t.m_doc.appendChild(root);
    root.appendChild(t.m_doc.importNode(content, true));
    return t;
}

// Builds an A4 portrait page with 1.5cm margins on every side and one 0.6cm detail section.
TKwReportTemplate TKwReportTemplate::blank(const QString& title)
{
    QDomDocument doc;
    QDomElement content = doc.createElement(QStringLiteral("report:content"));
    content.setAttribute(QStringLiteral("xmlns:report"), QLatin1String(kNsReport));
    content.setAttribute(QStringLiteral("xmlns:fo"), QLatin1String(kNsFo));
    content.setAttribute(QStringLiteral("xmlns:svg"), QLatin1String(kNsSvg));
    QDomElement titleElement = doc.createElement(QStringLiteral("report:title"));
    titleElement.appendChild(doc.createTextNode(title));
    content.appendChild(titleElement);
    QDomElement page = doc.createElement(QStringLiteral("report:page-style"));
    page.setAttribute(QStringLiteral("report:page-size"), QStringLiteral("A4"));
    page.setAttribute(QStringLiteral("report:print-orientation"), QStringLiteral("portrait"));
    for (const char* side : {"fo:margin-top", "fo:margin-bottom", "fo:margin-left", "fo:margin-right"})
        page.setAttribute(QLatin1String(side), QStringLiteral("1.5cm"));
    page.appendChild(doc.createTextNode(QStringLiteral("predefined")));
    content.appendChild(page);
    QDomElement body = doc.createElement(QStringLiteral("report:body"));
    QDomElement detail = doc.createElement(QStringLiteral("report:detail"));
    QDomElement section = doc.createElement(QStringLiteral("report:section"));
    section.setAttribute(QStringLiteral("report:section-type"), QStringLiteral("detail"));
    section.setAttribute(QStringLiteral("svg:height"), QStringLiteral("0.6cm"));
    detail.appendChild(section);
    body.appendChild(detail);
    content.appendChild(body);
    doc.appendChild(content);
    // The scratch document only serves to create the nodes; fromContent copies them into the
    // template's own document.
    return fromContent(content);
}

QDomElement TKwReportTemplate::content() const
{
    return findContent(m_doc);
}

// A template without a content element yields an empty list, since a null element has no
// attributes or children.
QStringList TKwReportTemplate::expressions() const
{
    QStringList out;
    collectExpressions(content(), out);
    return out;
}

// QSaveFile writes to a temporary file and replaces the target only on commit. Nodes are indented
// by one space, and the stored file name is left as it was.
void TKwReportTemplate::save(const QString& fileName) const
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EKwError(QStringLiteral("Template laporan tidak bisa disimpan: %1").arg(fileName));
    file.write(m_doc.toByteArray(1));
    if (!file.commit())
        throw EKwError(QStringLiteral("Template laporan tidak bisa disimpan: %1").arg(fileName));
}
