#include "app/ui/MenuWindows.h"

#include "access/ui/TfrmDataUser.h"
#include "access/ui/TfrmDataUserLevel.h"
#include "access/ui/TfrmGantiPassword.h"
#include "access/ui/TfrmLogin.h"
#include "app/ui/TfrmMenuUtama.h"
#include "db/KwBackup.h"
#include "db/SchemaUpgrade.h"
#include "db/SettingStore.h"
#include "framework/ui/MenuWindow.h"
#include "framework/ui/TfrmAbout.h"
#include "master/ui/MasterWindows.h"
#include "master/ui/TfrmDataBarang.h"
#include "master/ui/TfrmImportExcel.h"
#include "outgoing/ui/TfrmDataKeluar.h"
#include "outgoing/ui/TfrmDataOrderKeluar.h"
#include "outgoing/ui/TfrmDataPenukaranBarangPembeli.h"
#include "outgoing/ui/TfrmDataReturKeluar.h"
#include "outgoing/ui/TfrmReturKeluar.h"
#include "purchasing/ui/TfrmDataOrder.h"
#include "purchasing/ui/TfrmDataPembayaranHutang.h"
#include "purchasing/ui/TfrmDataPenukaranBarangSupplier.h"
#include "purchasing/ui/TfrmDataReturTerima.h"
#include "purchasing/ui/TfrmDataTerima.h"
#include "purchasing/ui/TfrmReminderHutangPiutang.h"
#include "purchasing/ui/TfrmReturTerima.h"
#include "settings/ui/TfrmSettingDB.h"
#include "settings/ui/TfrmSettingProgram.h"
#include "stock/ui/TfrmAktifitasBarang.h"
#include "stock/ui/TfrmDataMutasiBarang.h"
#include "stock/ui/TfrmDataPenyesuaianStok.h"
#include "stock/ui/TfrmLaporanStok.h"

// The one place that ties the program's windows to the main window's actions. A module adds
// its windows here:
//   MenuWindows::registerChild<TfrmDataBarang>("_Barang");          // a child window
//   MenuWindows::registerCommand("_Setting", [] { ShowSettingProgram(); });  // a modal dialog
// and its start steps to StartHooks(). The main window checks the right of a governed action
// before it runs what is registered.
void RegisterMenuWindows()
{
    TStartHooks& hooks = StartHooks();
    hooks.loadSettingStore = [] { LoadSettingStore(); };
    hooks.upgradeSchema = [] {
        CleanRestoreLeftovers(); // what a killed restore left on the server and in the temporary folder
        SchemaUpgrade::Run();
    };
    hooks.showLogin = [] { return ShowLogin(frmMenuUtama); };
    hooks.showDatabaseSettings = [] { return ShowDatabaseSettings(); };

    MenuWindows::registerCommand("_SettingDB", [] { ShowDatabaseSettings(); });
    MenuWindows::registerCommand("_GantiPassword", [] {
        ShowChangePassword(frmMenuUtama, frmMenuUtama ? frmMenuUtama->action("_GantiPassword") : nullptr);
    });
    MenuWindows::registerCommand("_About", [] { TfrmAbout::ShowAbout(frmMenuUtama); });
    MenuWindows::registerCommand("_Barang", [] { ShowDataBarang(TMdiFrame::MainAction("_Barang")); });
    // The item register's imports; the register re-reads its list after a saved import.
    TfrmDataBarang::ImportBarangHook() = [] { return ImportSpreadsheet("barang", nullptr); };
    TfrmDataBarang::ImportGudangBarangHook() = [] { return ImportSpreadsheet("barang_stok", nullptr); };
    RegisterMasterWindows();

    // Purchasing.
    MenuWindows::registerCommand("_Order", [] { ShowDataOrder(TMdiFrame::MainAction("_Order")); });
    MenuWindows::registerCommand("_PenerimaanBarang",
                                 [] { ShowDataTerima(TMdiFrame::MainAction("_PenerimaanBarang")); });
    MenuWindows::registerCommand("_OrderBarangKeluar",
                                 [] { ShowDataOrderKeluar(TMdiFrame::MainAction("_OrderBarangKeluar")); });
    MenuWindows::registerCommand("_BarangKeluar",
                                 [] { ShowDataKeluar(TMdiFrame::MainAction("_BarangKeluar")); });
    MenuWindows::registerCommand("_PenukaranBarangPembeli", [] {
        ShowDataPenukaranPelanggan(TMdiFrame::MainAction("_PenukaranBarangPembeli"));
    });
    MenuWindows::registerCommand("_PenukaranBarangSupplier", [] {
        ShowDataPenukaranSupplier(TMdiFrame::MainAction("_PenukaranBarangSupplier"));
    });
    // Returns, also opened by "&Retur" of the receipt and goods-out registers for their document.
    MenuWindows::registerCommand("_ReturPenerimaanBarang", [] {
        ShowDataReturTerima(TMdiFrame::MainAction("_ReturPenerimaanBarang"));
    });
    MenuWindows::registerCommand("_ReturBarangKeluar",
                                 [] { ShowDataReturKeluar(TMdiFrame::MainAction("_ReturBarangKeluar")); });
    TfrmDataTerima::ShowReturHook() = [](const QString& nofaktur, QAction* refresh) {
        ShowReturTerima(QString(), nofaktur, refresh);
    };
    TfrmDataKeluar::ReturHook() = [](const QString& nonota, QAction* refresh, QWidget*) {
        ShowReturKeluar(QString(), nonota, refresh);
    };
    MenuWindows::registerCommand(
        "_PembayaranHutang", [] { ShowDataPembayaranHutang(TMdiFrame::MainAction("_PembayaranHutang")); });
    MenuWindows::registerCommand("_Reminder", [] { ShowReminderHutangPiutang("MenuUtama"); });
    hooks.showReminderAtLogin = [] { ShowReminderHutangPiutang(QString()); };

    // Users, levels and the program settings.
    MenuWindows::registerChild<TfrmDataUser>("_User");
    MenuWindows::registerChild<TfrmDataUserLevel>("_UserLevel");
    MenuWindows::registerCommand("_Setting", [] { ShowSettingProgram(frmMenuUtama); });

    // Stock adjustment and transfer.
    MenuWindows::registerCommand("_PenyesuaianStok",
                                 [] { ShowDataPenyesuaianStok(TMdiFrame::MainAction("_PenyesuaianStok")); });
    MenuWindows::registerCommand("_MutasiStok",
                                 [] { ShowDataMutasiBarang(TMdiFrame::MainAction("_MutasiStok")); });

    // Stock reports.
    MenuWindows::registerChild<TfrmLaporanStok>("_LaporanStok");
    MenuWindows::registerChild<TfrmAktifitasBarang>("_AktifitasBarang");
}
