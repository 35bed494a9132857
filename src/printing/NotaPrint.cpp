/*
 * Gathers one document's report input and renders it to PDF, relying on NotaQuery for both the
 * rows and the template name.
 */
#include "printing/NotaPrint.h"

#include "db/TypeUnit.h"
#include "printing/KwCompanyDataset.h"
#include "printing/NotaQuery.h"
#include "util/KwExceptions.h"

namespace NotaPrint {

// A null or empty number becomes 0, so the template's query still receives a value.
QVariant designNumber(const QVariant& number)
{
    return number.isNull() || number.toString().isEmpty() ? QVariant(0) : number;
}

QString templateFile(int kind)
{
    TNotaQuery query;
    const QString name = NotaQuery::templateName(kind);
    // A kind needs both a query and a template name. The name is appended to ReportDir as is.
    if (!NotaQuery::find(kind, query) || name.isEmpty())
        throw EKwError(QStringLiteral("Setting nota belum tersedia"));
    return ReportDir + name;
}

TKwReportInput input(int kind, const QVariant& number)
{
    TKwReportInput in;
    in.main = NotaQuery::open(kind, number);
    in.alias = QStringLiteral("Nota");
    in.variables.SetVariables({QStringLiteral("NamaPerusahaan"), QStringLiteral("AlamatPerusahaan"),
                               QStringLiteral("TelpPerusahaan")},
                              {Company[cpNama], Company[cpAlamat], Company[cpTelp]});
    in.further.insert(QStringLiteral("Company"), TKwCompanyDataset::Open(TKwCompanyDataset::NotaColumns()));
    return in;
}

void toPdf(int kind, const QVariant& number, const QString& pdfFile)
{
    // The template is resolved before any rows are read, so an unsupported kind fails without
    // querying.
    const QString file = templateFile(kind);
    TKwReportInput in = input(kind, number);
    if (in.main->rowCount() == 0)
        throw EKwError(QStringLiteral("Data tidak ditemukan"));
    TKwReportRenderer(TKwReportTemplate::load(file), in).toPdf(pdfFile);
}

} // namespace NotaPrint
