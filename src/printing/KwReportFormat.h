#pragma once

#include "printing/KwReportTable.h"

#include <QString>
#include <QVariant>

// How a value looks on paper: numbers with "." between thousands and "," before the
// decimals (trailing zero decimals dropped, at most four), dates "dd MMM yyyy" with the
// Indonesian month names, date-times with "HH:mm" when they carry a time of day.
namespace KwReportFormat {

QVariant display(const QVariant& value, TKwReportTable::ColumnKind kind);
// A number given as text ("12500.5000") or as a number, written as "12.500,5".
QString number(const QVariant& value);
QString date(const QDate& date);

} // namespace KwReportFormat
