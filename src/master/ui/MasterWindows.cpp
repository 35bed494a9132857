/*
 * Registers each master window class under the main window action that opens it, twelve in all.
 */
#include "master/ui/MasterWindows.h"

#include "app/ui/MenuWindows.h"
#include "master/ui/TfrmDataBank.h"
#include "master/ui/TfrmDataGudang.h"
#include "master/ui/TfrmDataJabatan.h"
#include "master/ui/TfrmDataKaryawan.h"
#include "master/ui/TfrmDataKategoriBarang.h"
#include "master/ui/TfrmDataMerk.h"
#include "master/ui/TfrmDataPelanggan.h"
#include "master/ui/TfrmDataSatuan.h"
#include "master/ui/TfrmDataSupplier.h"
#include "master/ui/TfrmDataTermin.h"
#include "master/ui/TfrmDataTipe.h"
#include "master/ui/TfrmDepartemen.h"

void RegisterMasterWindows()
{
    // These names must match the action names the windows' Show functions pass to
    // TMdiFrame::MainAction, such as "_Bank" in ShowDataBank. TfrmDataBarang is not registered
    // here and opens through ShowDataBarang.
    MenuWindows::registerChild<TfrmDataSatuan>("_Satuan");
    MenuWindows::registerChild<TfrmDataKategoriBarang>("_Kategori");
    MenuWindows::registerChild<TfrmDataMerk>("_Merk");
    MenuWindows::registerChild<TfrmDataTipe>("_Tipe");
    MenuWindows::registerChild<TfrmDataGudang>("_Gudang");
    MenuWindows::registerChild<TfrmDataTermin>("_Termin");
    MenuWindows::registerChild<TfrmDataBank>("_Bank");
    MenuWindows::registerChild<TfrmDepartemen>("_Departemen");
    MenuWindows::registerChild<TfrmDataJabatan>("_Jabatan");
    MenuWindows::registerChild<TfrmDataSupplier>("_Supplier");
    MenuWindows::registerChild<TfrmDataPelanggan>("_Pelanggan");
    MenuWindows::registerChild<TfrmDataKaryawan>("_Karyawan");
}
