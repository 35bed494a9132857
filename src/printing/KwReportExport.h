#pragma once

#include "printing/KwReportTable.h"

#include <QString>

// Spreadsheet and text exports of a report's rows (the report engine has no renderer
// for them): every column with its name in the first row, numbers as numbers, dates
// as dates, pictures left out.
namespace KwReportExport {

// Comma-separated, UTF-8 with a byte-order mark (so spreadsheet programs read it),
// fields quoted when they hold the separator, a quote or a line break.
void toCsv(const TKwReportTable& table, const QString& fileName, QChar separator = QLatin1Char(','));
void toXlsx(const TKwReportTable& table, const QString& fileName, const QString& sheetName = QString());

} // namespace KwReportExport
