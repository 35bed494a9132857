/*
 * Defines the static tables that the main window builds its menus and ribbon from. Each action
 * holds a name, a menu group, a caption, a shortcut (or empty) and a number. Every nonzero number
 * appears once, from 1 to 30. Login, Logout, Ganti Password, Database, Keluar and Tentang Program
 * have 0. Only _Pelanggan has a sixth field, false. Ribbon pages refer to actions by name, which
 * FindMenuAction resolves, and all 36 actions appear exactly once in the ribbon. Both tables are
 * built on first call and live until the program ends.
 */
#include "app/MenuTable.h"

const QVector<TMenuAction>& MenuActions()
{
    // The group text starts with a digit, for example "1. Pengguna", and entries of one group
    // stand together in table order.
    static const QVector<TMenuAction> actions{
        {"_Login", "1. Pengguna", "Login", "Ctrl+F1", 0},
        {"_Logout", "1. Pengguna", "Logout", "Ctrl+F2", 0},
        {"_User", "1. Pengguna", "Pengguna", "", 1},
        {"_UserLevel", "1. Pengguna", "Level Pengguna", "", 2},
        {"_GantiPassword", "1. Pengguna", "Ganti Password", "", 0},
        {"_Setting", "1. Pengguna", "Program", "", 3},
        {"_SettingDB", "1. Pengguna", "Database", "", 0},
        {"_Keluar", "1. Pengguna", "Keluar", "", 0},
        {"_Jabatan", "2. Master", "Jabatan", "", 4},
        {"_Karyawan", "2. Master", "Karyawan", "", 5},
        {"_Pelanggan", "2. Master", "Pemohon", "", 6, false},
        {"_Supplier", "2. Master", "Supplier", "", 7},
        {"_Gudang", "2. Master", "Gudang", "", 8},
        {"_Termin", "2. Master", "Termin", "", 9},
        {"_Satuan", "2. Master", "Satuan", "", 10},
        {"_Merk", "2. Master", "Merk", "", 11},
        {"_Tipe", "2. Master", "Tipe", "", 12},
        {"_Bank", "2. Master", "Bank", "", 13},
        {"_Kategori", "2. Master", "Kategori", "", 14},
        {"_Departemen", "2. Master", "Departemen", "", 28},
        {"_Barang", "3. Barang", "Barang", "", 15},
        {"_PenyesuaianStok", "3. Barang", "Penyesuaian Stok", "", 16},
        {"_MutasiStok", "3. Barang", "Mutasi Stok", "", 17},
        {"_AktifitasBarang", "3. Barang", "Aktifitas Barang", "", 18},
        {"_PenerimaanBarang", "4. Transaksi", "Penerimaan Barang", "Ctrl+B", 19},
        {"_BarangKeluar", "4. Transaksi", "Barang Keluar", "Ctrl+J", 20},
        {"_ReturBarangKeluar", "4. Transaksi", "Retur Barang Keluar", "", 21},
        {"_ReturPenerimaanBarang", "4. Transaksi", "Retur Penerimaan Barang", "", 22},
        {"_PembayaranHutang", "4. Transaksi", "Pembayaran Hutang", "", 23},
        {"_Reminder", "4. Transaksi", "Reminder", "Ctrl+R", 24},
        {"_Order", "4. Transaksi", "Order Pembelian", "", 26},
        {"_OrderBarangKeluar", "4. Transaksi", "Order Barang Keluar", "", 27},
        {"_PenukaranBarangPembeli", "4. Transaksi", "Penukaran Dari Pelanggan", "", 29},
        {"_PenukaranBarangSupplier", "4. Transaksi", "Penukaran Ke Supplier", "", 30},
        {"_LaporanStok", "5. Laporan", "Laporan Stok", "Ctrl+L", 25},
        {"_About", "6. Panduan", "Tentang Program", "F1", 0},
    };
    return actions;
}

// The search is linear by name. The pointer points into the static table and so stays valid, and
// an unknown name gives null.
const TMenuAction* FindMenuAction(const QString& name)
{
    for (const TMenuAction& a : MenuActions())
        if (a.name == name)
            return &a;
    return nullptr;
}

const QVector<TRibbonPage>& RibbonPages()
{
    // Each page holds groups of action names with a second text. That text is empty everywhere
    // except "Permintaan Barang Keluar" for _OrderBarangKeluar. One group has no caption and holds
    // only _Keluar. The ribbon order differs from the menu order, for example Logout before Login.
    static const QVector<TRibbonPage> pages{
        {"Akses Pengguna",
         {{"Login User", {{"_Logout", ""}, {"_Login", ""}}},
          {"Data Pengguna", {{"_User", ""}, {"_GantiPassword", ""}, {"_UserLevel", ""}}},
          {"Pengaturan", {{"_SettingDB", ""}, {"_Setting", ""}}},
          {"", {{"_Keluar", ""}}}}},
        {"Master",
         {{"Master",
           {{"_Jabatan", ""},
            {"_Karyawan", ""},
            {"_Satuan", ""},
            {"_Kategori", ""},
            {"_Termin", ""},
            {"_Gudang", ""},
            {"_Supplier", ""},
            {"_Pelanggan", ""},
            {"_Merk", ""},
            {"_Tipe", ""},
            {"_Bank", ""},
            {"_Departemen", ""}}}}},
        {"Stok Barang",
         {{"Stok Barang",
           {{"_Barang", ""}, {"_PenyesuaianStok", ""}, {"_MutasiStok", ""}, {"_AktifitasBarang", ""}}}}},
        {"Tokora",
         {{"Tokora",
           {{"_BarangKeluar", ""},
            {"_PenerimaanBarang", ""},
            {"_Order", ""},
            {"_OrderBarangKeluar", "Permintaan Barang Keluar"}}},
          {"Retur", {{"_ReturPenerimaanBarang", ""}, {"_ReturBarangKeluar", ""}}},
          {"Penukaran", {{"_PenukaranBarangPembeli", ""}, {"_PenukaranBarangSupplier", ""}}}}},
        {"Keuangan", {{"Pembayaran", {{"_PembayaranHutang", ""}, {"_Reminder", ""}}}}},
        {"Laporan", {{"Laporan", {{"_LaporanStok", ""}}}}},
        {"Panduan", {{"Panduan Aplikasi", {{"_About", ""}}}}},
    };
    return pages;
}
