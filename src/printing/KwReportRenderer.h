#pragma once

#include "printing/KwReportTable.h"
#include "printing/KwReportTemplate.h"
#include "printing/KwReportVariables.h"

#include <QMap>
#include <QObject>

#include <memory>

class KReportPreRenderer;
class ORODocument;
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

// Turns a template and its data into pages, PDF files, pictures or printed paper.
// Every output generates a fresh document (the print renderer rescales pages in place).
// Template errors, including a wrong "=expression", raise EKwError instead of leaving
// the engine's own message box waiting for a click.
class TKwReportRenderer
{
public:
    TKwReportRenderer(TKwReportTemplate reportTemplate, TKwReportInput input);

    std::unique_ptr<TKwReportDocument> generate() const;

    void toPdf(const QString& fileName) const;
    // One picture per page: fileName itself for the first page, then name-2.ext, ...
    // Returns the files written. format is "PNG" or "JPG".
    QStringList toImages(const QString& fileName, const char* format, int dpi = 150) const;
    // Prints on a printer that is already set up (page range, copies, ...).
    void toPrinter(QPrinter& printer) const;

    const TKwReportInput& input() const { return m_input; }
    const TKwReportTemplate& reportTemplate() const { return m_template; }

private:
    TKwReportTemplate m_template;
    TKwReportInput m_input;
};
