#pragma once

#include <QString>
#include <QVariant>

class TKwDataset;

// What the master choosers hand back. The key is null when nothing was chosen (or, for
// BacaKaryawan, nothing was found); every other field is the column's value as text unless
// noted.

struct TDataSatuan
{
    QVariant idsatuan;
    QString kode;
    QString satuan;
};

struct TDataKategoriBarang
{
    QVariant idkategori;
    QString tipe;
    QString kodekategori;
    QString kategori;
};

struct TDataMerk
{
    QVariant idmerk;
    QString merk;
};

struct TDataTipe
{
    QVariant idtipe;
    QString tipe;
};

struct TDataGudang
{
    QVariant idgudang;
    QString asalgudang;
};

struct TDataTermin
{
    QVariant idtermin;
    QVariant hari; // the term's length: days, months and years (integers)
    QVariant bulan;
    QVariant tahun;
    QString termin;
};

struct TDataBank
{
    QVariant idbank;
    QString namabank;
    QString alamat;
    QString telp;
    QString keterangan;
};

struct TDataDepartemen
{
    QVariant iddepartemen; // the column's value as it is
    QString namadepartemen;
};

struct TDataJabatan
{
    QVariant id; // the column's value as it is
    QString nama;
};

struct TDataSupplier
{
    QVariant idsupplier;
    QString nama;
    QString penanggungjawab;
    QString alamat;
    QString telp;
    QString fax;
    double maxhutang = 0; // the highest debt allowed (a limit compared with, never stored)
};

struct TDataPelanggan
{
    QVariant idpelanggan;
    QVariant idharga; // price level 1..16
    QString noktp;
    QString nama;
    QString jeniskelamin;
    QString alamat;
    QString telp;
    QString pekerjaan;
    double maxpiutang = 0;
};

struct TDataKaryawan
{
    QVariant idkaryawan;
    QVariant idjabatan;
    QString nik;
    QString nama;
    QString alamat;
    QString tptlahir;
    QString jabatan; // the position's name
    QString noktp;
    QString iddepartemen; // the department key as text
    QString namadepartemen;
};

// Each copies the key and display columns of the dataset's current row into the record.
void ReadDataSatuan(const TKwDataset& ds, TDataSatuan& d);
void ReadDataKategoriBarang(const TKwDataset& ds, TDataKategoriBarang& d);
void ReadDataMerk(const TKwDataset& ds, TDataMerk& d);
void ReadDataTipe(const TKwDataset& ds, TDataTipe& d);
void ReadDataGudang(const TKwDataset& ds, TDataGudang& d);
void ReadDataTermin(const TKwDataset& ds, TDataTermin& d);
void ReadDataBank(const TKwDataset& ds, TDataBank& d);
void ReadDataDepartemen(const TKwDataset& ds, TDataDepartemen& d);
void ReadDataJabatan(const TKwDataset& ds, TDataJabatan& d);
void ReadDataSupplier(const TKwDataset& ds, TDataSupplier& d);
void ReadDataPelanggan(const TKwDataset& ds, TDataPelanggan& d);
void ReadDataKaryawan(const TKwDataset& ds, TDataKaryawan& d);

// Loads one employee by key with the position's name and its department. The record's key is
// set to null first and stays null when no employee has that key (the other fields are then
// left as the caller had them). Returns whether the employee was found.
bool BacaKaryawan(const QVariant& idkaryawan, TDataKaryawan& d);
