#pragma once

#include "printing/KwReportRenderer.h"

#include <QString>
#include <QVariant>

// Everything a document print reads, without a window: the kind's rows under the alias
// "Nota", the session's "Company" dataset and the company variables, with the kind's
// template from the report folder.
namespace NotaPrint {

// Number used when the designer opens a kind's template without a document.
QVariant designNumber(const QVariant& number);
// The template file of a kind in ReportDir; EKwError "Setting nota belum tersedia"
// for a kind that prints nothing.
QString templateFile(int kind);
// Rows, datasets and variables of one document.
TKwReportInput input(int kind, const QVariant& number);
// Renders one document into a PDF file; EKwError "Data tidak ditemukan" when the number
// finds no rows.
void toPdf(int kind, const QVariant& number, const QString& pdfFile);

} // namespace NotaPrint
