#include "printing/KwReportRenderer.h"

#include "printing/KwModalBoxGuard.h"
#include "printing/KwReportDataSource.h"
#include "printing/KwReportScript.h"
#include "util/KwExceptions.h"

#include <KReportPreRenderer>
#include <KReportRenderObjects>
#include <KReportRendererBase>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QScreen>

namespace {

void renderWith(const char* rendererName, KReportRendererContext& context, ORODocument* document, int page)
{
    KReportRendererFactory factory;
    std::unique_ptr<KReportRendererBase> renderer(factory.createInstance(QLatin1String(rendererName)));
    if (!renderer)
        throw EKwError(QStringLiteral("Mesin laporan tidak tersedia (%1)").arg(QLatin1String(rendererName)));
    if (!renderer->render(context, document, page))
        throw EKwError(QStringLiteral("Laporan gagal dicetak"));
}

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
    if (!m_input.main)
        m_input.main = std::make_shared<TKwReportTable>();
}

std::unique_ptr<TKwReportDocument> TKwReportRenderer::generate() const
{
    auto preRenderer = std::make_unique<KReportPreRenderer>(m_template.content());
    if (!preRenderer->isValid())
        throw EKwError(QStringLiteral("Template laporan tidak valid: %1").arg(m_template.fileName()));
    auto* source = new TKwReportDataSource(m_input.main, m_input.alias, m_input.further, m_input.variables);
    preRenderer->setDataSource(source); // the pre-renderer owns and deletes it
    // Script objects need a parent, or the script engine frees them behind our back.
    auto scriptOwner = std::make_unique<QObject>();
    auto* app = new TKwReportScript(m_input.main, scriptOwner.get());
    app->setDataSource(source);
    preRenderer->registerScriptObject(app, QStringLiteral("app"));

    TKwModalBoxGuard guard;
    const bool ok = preRenderer->generateDocument();
    app->setDataSource(nullptr);
    if (!guard.messages().isEmpty()) {
        // The engine's own box names no culprit: list the template's expressions.
        QStringList expressions;
        for (const QString& e : m_template.expressions())
            expressions << QLatin1Char('=') + e;
        throw EKwError(
            QStringLiteral("Rumus pada template laporan %1 salah:\n%2")
                .arg(QFileInfo(m_template.fileName()).fileName(), expressions.join(QLatin1Char('\n'))));
    }
    if (!ok || !preRenderer->document())
        throw EKwError(
            QStringLiteral("Laporan tidak bisa dibuat dari template %1").arg(m_template.fileName()));
    return std::make_unique<TKwReportDocument>(std::move(preRenderer), std::move(scriptOwner));
}

void TKwReportRenderer::toPrinter(QPrinter& printer) const
{
    const auto document = generate();
    // The print renderer sets the page up and begins the painter itself.
    QPainter painter;
    KReportRendererContext context;
    context.setPrinter(&printer);
    context.setPainter(&painter);
    renderWith("print", context, document->pages(), -1);
    if (painter.isActive())
        painter.end();
}

void TKwReportRenderer::toPdf(const QString& fileName) const
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    printer.setCreator(QStringLiteral("Tokora"));
    toPrinter(printer);
    if (!QFileInfo(fileName).isFile())
        throw EKwError(QStringLiteral("File PDF tidak bisa ditulis: %1").arg(fileName));
}

QStringList TKwReportRenderer::toImages(const QString& fileName, const char* format, int dpi) const
{
    const auto document = generate();
    QStringList written;
    const QPageLayout layout = document->pages()->pageLayout();
    const QRect full = layout.fullRectPixels(dpi);
    for (int page = 0; page < document->pageCount(); ++page) {
        QImage image(full.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setDotsPerMeterX(int(dpi / 0.0254));
        image.setDotsPerMeterY(int(dpi / 0.0254));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Pages are laid out at the screen's resolution; scale them to the picture's.
        const qreal screenDpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
        painter.scale(dpi / screenDpi, dpi / screenDpi);
        KReportRendererContext context;
        context.setPainter(&painter);
        renderWith("screen", context, document->pages(), page);
        painter.end();
        const QString name = pageFileName(fileName, page);
        if (!image.save(name, format))
            throw EKwError(QStringLiteral("Gambar tidak bisa ditulis: %1").arg(name));
        written << name;
    }
    return written;
}
