/*
 * Keeps one import handler in a function-local static; SetMasterImportHandler replaces it and
 * ImportMasterTable calls it, warning when none is set.
 */
#include "master/ui/MasterImport.h"

#include "util/KwFunctions.h"

namespace {
TMasterImportHandler& handler()
{
    static TMasterImportHandler h;
    return h;
}
} // namespace

void SetMasterImportHandler(TMasterImportHandler h)
{
    handler() = std::move(h);
}

void ImportMasterTable(const QString& table, const std::function<void()>& onDone)
{
    if (!handler()) {
        ShowWarning("Import data belum tersedia");
        return;
    }
    handler()(table, onDone);
}
