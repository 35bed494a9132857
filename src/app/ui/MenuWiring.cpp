#include "app/ui/MenuWindows.h"

#include "master/ui/MasterWindows.h"
#include "settings/ui/TfrmSettingDB.h"

// The one place that ties the program's windows to the main window's actions. A module adds
// its windows here:
//   MenuWindows::registerChild<TfrmDataBarang>("_Barang");          // a child window
//   MenuWindows::registerCommand("_About", [] { ShowAbout(); });    // a modal dialog
// and its start steps to StartHooks().
void RegisterMenuWindows()
{
    TStartHooks& hooks = StartHooks();
    hooks.showDatabaseSettings = [] { return ShowDatabaseSettings(); };
    MenuWindows::registerCommand("_SettingDB", [] { ShowDatabaseSettings(); });
    RegisterMasterWindows();
}
