#pragma once

#include "printing/KwReportTable.h"
#include "printing/KwReportTemplate.h"
#include "printing/KwReportVariables.h"

#include <QMap>
#include <QObject>

#include <functional>
#include <memory>

class KReportPreRenderer;
class ORODocument;
class QPagedPaintDevice;
class QPrinter;
class TKwReportScript;

// What a report reads: the main rows under their alias, further named datasets and
// the variables.
struct TKwReportInput
{
    TKwReportTablePtr main;
    QString alias;
    QMap<QString, TKwReportTablePtr> further;
    TKwReportVariables variables;
};

// A document generated from a template and its data. The pre-renderer owns the pages;
// keep this object alive while the pages are shown or printed.
class TKwReportDocument
{
public:
    TKwReportDocument(std::unique_ptr<KReportPreRenderer> preRenderer, std::unique_ptr<QObject> scriptOwner);
    ~TKwReportDocument();
    ORODocument* pages() const;
    int pageCount() const;

private:
    std::unique_ptr<KReportPreRenderer> m_preRenderer;
    std::unique_ptr<QObject> m_scriptOwner;
};

// How far a long output has come: done of total in a stage ("Menyusun laporan" counts rows,
// "Menulis PDF" and "Mencetak" count pages). Answering false cancels: the output ends with
// EAbort and writes nothing.
using TKwReportProgress = std::function<bool(int done, int total, const QString& stage)>;

// Turns a template and its data into pages, PDF files, pictures or printed paper.
// Template errors, including a wrong "=expression", raise EKwError instead of leaving
// the engine's own message box waiting for a click.
class TKwReportRenderer
{
public:
    TKwReportRenderer(TKwReportTemplate reportTemplate, TKwReportInput input);

    void setProgress(TKwReportProgress progress) { m_progress = std::move(progress); }

    std::unique_ptr<TKwReportDocument> generate() const;

    // A PDF of a fresh document, or of pages generated before (they are not changed).
    void toPdf(const QString& fileName) const;
    void toPdf(const TKwReportDocument& document, const QString& fileName) const;
    // One picture per page: fileName itself for the first page, then name-2.ext, ...
    // Returns the files written. format is "PNG" or "JPG".
    QStringList toImages(const QString& fileName, const char* format, int dpi = 150) const;
    // Prints on a printer that is already set up (page range, copies, ...).
    void toPrinter(QPrinter& printer) const;
    void toPrinter(const TKwReportDocument& document, QPrinter& printer) const;

    const TKwReportInput& input() const { return m_input; }
    const TKwReportTemplate& reportTemplate() const { return m_template; }

private:
    void paintPages(const TKwReportDocument& document, QPagedPaintDevice& device, int from, int to,
                    const QString& stage) const;

    TKwReportTemplate m_template;
    TKwReportInput m_input;
    TKwReportProgress m_progress;
};
