#pragma once

#include "framework/ui/KwListReport.h"

// Installs the report binding behind the list windows' TKwListReport (their Pratinjau and
// Layout): call once at program start, before the first list window opens.
void InstallListReportBinding();
