/*
 * Builds report documents from a template and its data through the KReport pre-renderer, then
 * sends the pages to printers, PDF files or pictures. generate() sets up the data source, the
 * script object "app" and the message-box guard. Its document keeps the pre-renderer and the
 * script owner alive together. Printing and PDF paint through KwReportPainter inside paintPages,
 * which reports progress per page. The optional progress callback can cancel any stage, which
 * surfaces as EAbort.
 */
#include "printing/KwReportRenderer.h"

#include "printing/KwModalBoxGuard.h"
#include "printing/KwReportDataSource.h"
#include "printing/KwReportPainter.h"
#include "printing/KwReportScript.h"
#include "util/KwExceptions.h"

#include <KReportPreRenderer>
#include <KReportRenderObjects>
#include <KReportRendererBase>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QScreen>

namespace {

// The factory builds the renderer by name; a null result means no renderer of that name exists.
void renderWith(const char* rendererName, KReportRendererContext& context, ORODocument* document, int page)
{
    KReportRendererFactory factory;
    std::unique_ptr<KReportRendererBase> renderer(factory.createInstance(QLatin1String(rendererName)));
    if (!renderer)
        throw EKwError(QStringLiteral("Mesin laporan tidak tersedia (%1)").arg(QLatin1String(rendererName)));
    if (!renderer->render(context, document, page))
        throw EKwError(QStringLiteral("Laporan gagal dicetak"));
}

// Page 0 keeps the given name; later pages get a number before the suffix. Example: "out/rep.png"
// for page index 1 gives "out/rep-2.png". completeBaseName keeps inner dots, so "a.b.png" gives
// "a.b-2.png".
QString pageFileName(const QString& fileName, int page)
{
    if (page == 0)
        return fileName;
    const QFileInfo info(fileName);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('-') +
           QString::number(page + 1) + QLatin1Char('.') + info.suffix();
}

} // namespace

TKwReportDocument::TKwReportDocument(std::unique_ptr<KReportPreRenderer> preRenderer,
                                     std::unique_ptr<QObject> scriptOwner)
    : m_preRenderer(std::move(preRenderer)), m_scriptOwner(std::move(scriptOwner))
{
}

TKwReportDocument::~TKwReportDocument() = default;

ORODocument* TKwReportDocument::pages() const
{
    return m_preRenderer->document();
}

int TKwReportDocument::pageCount() const
{
    return pages() ? pages()->pageCount() : 0;
}

TKwReportRenderer::TKwReportRenderer(TKwReportTemplate reportTemplate, TKwReportInput input)
    : m_template(std::move(reportTemplate)), m_input(std::move(input))
{
    // A missing main table is replaced by an empty one, so the data source and the script object
    // always get a table.
    if (!m_input.main)
        m_input.main = std::make_shared<TKwReportTable>();
}

std::unique_ptr<TKwReportDocument> TKwReportRenderer::generate() const
{
    auto preRenderer = std::make_unique<KReportPreRenderer>(m_template.content());
    if (!preRenderer->isValid())
        throw EKwError(QStringLiteral("Template laporan tidak valid: %1").arg(m_template.fileName()));
    auto* source = new TKwReportDataSource(m_input.main, m_input.alias, m_input.further, m_input.variables);
    bool cancelled = false;
    if (m_progress) {
        const QString stage = QStringLiteral("Menyusun laporan");
        // Each row step asks m_progress; a false answer records the cancel and returns false to
        // stop generation.
        source->setProgress([this, stage, &cancelled](qint64 row, qint64 count) {
            cancelled = !m_progress(int(row), int(count), stage);
            return !cancelled;
        });
    }
    preRenderer->setDataSource(source); // the pre-renderer owns and deletes it
    // Script objects need a parent, or the script engine frees them behind our back.
    auto scriptOwner = std::make_unique<QObject>();
    // The script object is parented to scriptOwner, which the document keeps, so it outlives
    // generation.
    auto* app = new TKwReportScript(m_input.main, scriptOwner.get());
    app->setDataSource(source);
    preRenderer->registerScriptObject(app, QStringLiteral("app"));

    // The guard collects the message boxes the engine raises while generating, instead of letting
    // them wait for a click.
    TKwModalBoxGuard guard;
    const bool ok = preRenderer->generateDocument();
    // The script object is detached from the data source once generation ends, so later script
    // calls do not reach it.
    app->setDataSource(nullptr);
    // Cancellation is checked before the collected messages, so a cancelled run ends in EAbort
    // rather than a template error.
    if (cancelled)
        throw EAbort();
    if (!guard.messages().isEmpty()) {
        // The engine's own box names no culprit: list the template's expressions.
        QStringList expressions;
        for (const QString& e : m_template.expressions())
            expressions << QLatin1Char('=') + e;
        throw EKwError(
            QStringLiteral("Rumus pada template laporan %1 salah:\n%2")
                .arg(QFileInfo(m_template.fileName()).fileName(), expressions.join(QLatin1Char('\n'))));
    }
    // Both a false result and a missing document count as failure.
    if (!ok || !preRenderer->document())
        throw EKwError(
            QStringLiteral("Laporan tidak bisa dibuat dari template %1").arg(m_template.fileName()));
    return std::make_unique<TKwReportDocument>(std::move(preRenderer), std::move(scriptOwner));
}

// Paints the half-open range from..to. The device starts on a page, so newPage() comes only before
// the second page onward. Progress counts from the range start: from 2 to 5 reports 1/3, 2/3, then
// 3/3.
void TKwReportRenderer::paintPages(const TKwReportDocument& document, QPagedPaintDevice& device, int from,
                                   int to, const QString& stage) const
{
    QPainter painter;
    if (!painter.begin(&device))
        throw EKwError(QStringLiteral("Laporan gagal dicetak"));
    for (int page = from; page < to; ++page) {
        if (page > from)
            device.newPage();
        KwReportPainter::paintPage(painter, *document.pages()->page(page));
        if (m_progress && !m_progress(page + 1 - from, to - from, stage)) {
            // The painter is ended before throwing so the device is closed.
            painter.end();
            throw EAbort();
        }
    }
    painter.end();
}

namespace {

// The document's page, without margins: the pages carry their own.
QPageLayout fullPage(const TKwReportDocument& document)
{
    const QPageLayout layout = document.pages()->pageLayout();
    // Margins are zero because the generated pages already place their content within their own
    // margins.
    return QPageLayout(layout.pageSize(), layout.orientation(), QMarginsF(0, 0, 0, 0));
}

} // namespace

void TKwReportRenderer::toPrinter(QPrinter& printer) const
{
    toPrinter(*generate(), printer);
}

void TKwReportRenderer::toPrinter(const TKwReportDocument& document, QPrinter& printer) const
{
    // The printer draws in the units the pages were laid out in.
    printer.setCreator(QStringLiteral("Tokora"));
    printer.setDocName(document.pages()->title());
    // Full-page mode with a zero-margin layout lets page coordinates start at the paper's corner.
    printer.setFullPage(true);
    printer.setPageLayout(fullPage(document));
    printer.setResolution(KwReportPainter::LayoutDpi());
    // The printer's page numbers are 1-based and 0 means "not set". With fromPage 2, toPage 9 and
    // 5 pages, indexes 1 to 4 are printed.
    int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    int to = printer.toPage() > 0 ? qMin(printer.toPage(), document.pageCount()) : document.pageCount();
    // An empty range, such as a start past the last page, prints nothing.
    if (from >= to)
        return;
    paintPages(document, printer, from, to, QStringLiteral("Mencetak"));
}

void TKwReportRenderer::toPdf(const QString& fileName) const
{
    toPdf(*generate(), fileName);
}

void TKwReportRenderer::toPdf(const TKwReportDocument& document, const QString& fileName) const
{
    {
        QPdfWriter writer(fileName);
        writer.setCreator(QStringLiteral("Tokora"));
        writer.setTitle(document.pages()->title());
        writer.setPageLayout(fullPage(document));
        writer.setResolution(KwReportPainter::LayoutDpi());
        try {
            paintPages(document, writer, 0, document.pageCount(), QStringLiteral("Menulis PDF"));
        } catch (...) {
            // Removes the partly written file on any error, including a cancel, then rethrows.
            QFile::remove(fileName);
            throw;
        }
    }
    if (!QFileInfo(fileName).isFile())
        throw EKwError(QStringLiteral("File PDF tidak bisa ditulis: %1").arg(fileName));
}

QStringList TKwReportRenderer::toImages(const QString& fileName, const char* format, int dpi) const
{
    const auto document = generate();
    QStringList written;
    const QPageLayout layout = document->pages()->pageLayout();
    // The image size follows the layout's full page at the requested dpi.
    const QRect full = layout.fullRectPixels(dpi);
    for (int page = 0; page < document->pageCount(); ++page) {
        QImage image(full.size(), QImage::Format_RGB32);
        // RGB32 images start uninitialized, so the page is filled white first.
        image.fill(Qt::white);
        // Stores the resolution in the file: 150 dpi gives 150 / 0.0254 ≈ 5905 dots per meter.
        image.setDotsPerMeterX(int(dpi / 0.0254));
        image.setDotsPerMeterY(int(dpi / 0.0254));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Pages are laid out at the screen's resolution; scale them to the picture's.
        const qreal screenDpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
        // Example: with a 96 dpi screen and 150 dpi pictures, the painter scales by 1.5625.
        painter.scale(dpi / screenDpi, dpi / screenDpi);
        KReportRendererContext context;
        context.setPainter(&painter);
        renderWith("screen", context, document->pages(), page);
        painter.end();
        const QString name = pageFileName(fileName, page);
        // A failed save throws at once; files written for earlier pages stay on disk.
        if (!image.save(name, format))
            throw EKwError(QStringLiteral("Gambar tidak bisa ditulis: %1").arg(name));
        written << name;
    }
    return written;
}
