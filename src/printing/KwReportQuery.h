#pragma once

#include "printing/KwReportTable.h"

#include <QString>

// Runs a read-only query for a report on the program's connection (the database module's
// OpenROQuery) and keeps its rows; DECIMAL values stay exact. Values in the text must be
// quoted with QuotedSQL. A failure raises EDatabaseError with the server's code.
namespace KwReportQuery {

TKwReportTablePtr open(const QString& sql);

} // namespace KwReportQuery
