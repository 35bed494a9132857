#pragma once

#include <QString>
#include <functional>

// The Import buttons of the master windows open the spreadsheet import for their table
// through this handler; onDone runs after a saved import (the window re-reads its list).
using TMasterImportHandler = std::function<void(const QString& table, const std::function<void()>& onDone)>;
void SetMasterImportHandler(TMasterImportHandler handler);

// Runs the handler; without one, the warning "Import data belum tersedia".
void ImportMasterTable(const QString& table, const std::function<void()>& onDone);
