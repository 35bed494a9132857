#pragma once

#include "printing/KwReportTable.h"

#include <QString>
#include <QVariantList>

// Runs a read-only query for a report on the program's connection ("kwdb") and keeps
// its rows. Values are bound, never spliced into the text; DECIMAL values stay exact.
// A failure raises EDatabaseError with the server's code.
namespace KwReportQuery {

TKwReportTablePtr open(const QString& sql, const QVariantList& bindings = {});

} // namespace KwReportQuery
