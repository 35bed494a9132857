/*
 * Copies the current row of a dataset into the plain records the master choosers hand back, and
 * loads one employee by key. Each Read function takes its key columns as integers through whole(),
 * its display columns as text through text(), and the two limit columns as floats, while the
 * department and position keys keep the column's raw value. BacaKaryawan runs the employee list
 * query narrowed to one key and fills the record through ReadDataKaryawan, so both paths give the
 * same fields.
 */
#include "master/MasterRecords.h"

#include "db/KwDataset.h"
#include "master/MasterSQL.h"

namespace {
QString text(const TKwDataset& ds, const char* field)
{
    return ds[field].asString();
}

// Keys go through asInteger, so the record holds an integer QVariant whatever type the dataset
// gives the column.
QVariant whole(const TKwDataset& ds, const char* field)
{
    return QVariant(ds[field].asInteger());
}
} // namespace

void ReadDataSatuan(const TKwDataset& ds, TDataSatuan& d)
{
    d.idsatuan = whole(ds, "idsatuan");
    d.kode = text(ds, "kode");
    d.satuan = text(ds, "satuan");
}

void ReadDataKategoriBarang(const TKwDataset& ds, TDataKategoriBarang& d)
{
    d.idkategori = whole(ds, "idkategori");
    d.tipe = text(ds, "tipe");
    d.kodekategori = text(ds, "kodekategori");
    d.kategori = text(ds, "kategori");
}

void ReadDataMerk(const TKwDataset& ds, TDataMerk& d)
{
    d.idmerk = whole(ds, "idmerk");
    d.merk = text(ds, "merk");
}

void ReadDataTipe(const TKwDataset& ds, TDataTipe& d)
{
    d.idtipe = whole(ds, "idtipe");
    d.tipe = text(ds, "tipe");
}

void ReadDataGudang(const TKwDataset& ds, TDataGudang& d)
{
    d.idgudang = whole(ds, "idgudang");
    d.asalgudang = text(ds, "asalgudang");
}

void ReadDataTermin(const TKwDataset& ds, TDataTermin& d)
{
    d.idtermin = whole(ds, "idtermin");
    d.hari = whole(ds, "hari");
    d.bulan = whole(ds, "bulan");
    d.tahun = whole(ds, "tahun");
    d.termin = text(ds, "termin");
}

void ReadDataBank(const TKwDataset& ds, TDataBank& d)
{
    d.idbank = whole(ds, "idbank");
    d.namabank = text(ds, "namabank");
    d.alamat = text(ds, "alamat");
    d.telp = text(ds, "telp");
    d.keterangan = text(ds, "keterangan");
}

void ReadDataDepartemen(const TKwDataset& ds, TDataDepartemen& d)
{
    // Unlike the other keys, this one is the raw value, so its type is whatever the dataset gives
    // for the column.
    d.iddepartemen = ds["iddepartemen"].value();
    d.namadepartemen = text(ds, "namadepartemen");
}

void ReadDataJabatan(const TKwDataset& ds, TDataJabatan& d)
{
    d.id = ds["id"].value();
    d.nama = text(ds, "nama");
}

void ReadDataSupplier(const TKwDataset& ds, TDataSupplier& d)
{
    d.idsupplier = whole(ds, "idsupplier");
    d.nama = text(ds, "nama");
    d.penanggungjawab = text(ds, "penanggungjawab");
    d.alamat = text(ds, "alamat");
    d.telp = text(ds, "telp");
    d.fax = text(ds, "fax");
    d.maxhutang = ds["maxhutang"].asFloat();
}

void ReadDataPelanggan(const TKwDataset& ds, TDataPelanggan& d)
{
    d.idpelanggan = whole(ds, "idpelanggan");
    d.idharga = whole(ds, "idharga");
    d.noktp = text(ds, "noktp");
    d.nama = text(ds, "nama");
    d.jeniskelamin = text(ds, "jeniskelamin");
    d.alamat = text(ds, "alamat");
    d.telp = text(ds, "telp");
    d.pekerjaan = text(ds, "pekerjaan");
    d.maxpiutang = ds["maxpiutang"].asFloat();
}

void ReadDataKaryawan(const TKwDataset& ds, TDataKaryawan& d)
{
    d.idkaryawan = whole(ds, "idkaryawan");
    d.nik = text(ds, "nik");
    d.nama = text(ds, "nama");
    d.alamat = text(ds, "alamat");
    d.tptlahir = text(ds, "tptlahir");
    d.noktp = text(ds, "noktp");
    d.jabatan = text(ds, "jabatan");
    // The position is left-joined in the list query and may be missing: a null column stays a null
    // QVariant rather than going through whole().
    d.idjabatan = ds["idjabatan"].isNull() ? QVariant() : whole(ds, "idjabatan");
    d.iddepartemen = text(ds, "iddepartemen");
    d.namadepartemen = text(ds, "namadepartemen");
}

bool BacaKaryawan(const QVariant& idkaryawan, TDataKaryawan& d)
{
    // The key is cleared first, so every false return leaves a null key while the other fields
    // stay as the caller had them.
    d.idkaryawan = QVariant();
    bool ok = false;
    // Only a key that converts to a whole number reaches the query, and it is written into the SQL
    // by QString::number; a null or "abc" key returns false without touching the database.
    const qlonglong key = idkaryawan.toLongLong(&ok);
    if (!ok)
        return false;
    const std::unique_ptr<TKwDataset> q = OpenROQuery(MasterSQL::KaryawanByKey(key));
    if (q->isEmpty())
        return false;
    ReadDataKaryawan(*q, d);
    return true;
}
