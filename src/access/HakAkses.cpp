/*
 * Tests the session's rights in TUser for a menu id and reports refusals. RequireHakAkses adds the
 * error box and a silent EAbort to the test in CekHakAkses, so callers stop without a further
 * message. MenuName and HakColumn map menu ids and rights to the names and user_hakakses columns.
 */
#include "access/HakAkses.h"

#include "util/KwExceptions.h"
#include "util/KwFunctions.h"

const char* const MsgTidakBerhak = "Anda tidak diperkenankan mengakses menu ini";

bool CekHakAkses(int menuId, THakSet rights)
{
    // haStatus is added to every request: asking for {haTambah} on a menu that holds only haTambah
    // fails, because wanted becomes {haStatus, haTambah}.
    const THakSet wanted = rights + THakSet{haStatus};
    const THakSet held = TUser.hak(menuId);
    return !held.isEmpty() && held.contains(wanted);
}

void RequireHakAkses(int menuId, THakSet rights)
{
    if (CekHakAkses(menuId, rights))
        return;
    // The box is shown before the throw because EAbort carries no message.
    ShowTidakBerhak();
    throw EAbort();
}

void ShowTidakBerhak()
{
    ShowError(QString::fromUtf8(MsgTidakBerhak));
}

QString MenuName(int menuId)
{
    static const char* const names[MenuCount] = {"Pengguna",
                                                 "Level Pengguna",
                                                 "Pengaturan Program",
                                                 "Jabatan",
                                                 "Karyawan",
                                                 "Pelanggan",
                                                 "Supplier",
                                                 "Gudang",
                                                 "Termin",
                                                 "Satuan",
                                                 "Merk",
                                                 "Tipe",
                                                 "Bank",
                                                 "Kategori",
                                                 "Barang",
                                                 "Penyesuaian Stok",
                                                 "Mutasi Stok",
                                                 "Aktifitas Barang",
                                                 "Penerimaan Barang",
                                                 "Barang Keluar",
                                                 "Retur keluar",
                                                 "Retur Penerimaan",
                                                 "Pembayaran Hutang",
                                                 "Reminder",
                                                 "Laporan Stok",
                                                 "Order",
                                                 "OrderKeluar",
                                                 "Departemen",
                                                 "Penukaran Barang Pelanggan",
                                                 "Penukaran Barang Supplier"};
    if (menuId < 1 || menuId > MenuCount)
        return QString();
    // The table holds ids 1 to 30 from index 0, so 1 gives "Pengguna" and 30 the last entry.
    return QString::fromLatin1(names[menuId - 1]);
}

QString HakColumn(NHakAction right)
{
    switch (right) {
    case haStatus:
        return "status";
    case haTambah:
        return "tambah";
    case haUbah:
        return "ubah";
    case haHapus:
        return "hapus";
    case haCetak:
        return "cetak";
    }
    // A value outside the five rights gives an empty column name.
    return QString();
}
