/*
 * Builds a throwaway database with the program's schema and fills it for document tests. The
 * builders insert rows with plain SQL and return the new auto-increment key, read back with
 * LAST_INSERT_ID. The constructor seeds the counters and logs in an administrator holding the five
 * rights below on every menu. The destructor clears that login so later code starts without one.
 * Stock is read back as the running sum of the stock card.
 */
#include "DocumentFixture.h"

#include "access/TUser.h"
#include "db/KwDBModule.h"
#include "db/Numbering.h"
#include "util/KwFunctions.h"

namespace {
// Reads the key of the latest insert on the KwDB connection. Each builder calls it right after its
// own INSERT, so no other insert comes in between.
int LastId()
{
    return KwDB->GetInt("SELECT LAST_INSERT_ID()");
}
} // namespace

DocumentFixture::DocumentFixture(const QString& prefix)
    : m_db(std::make_unique<TestDatabase>(prefix, TestDatabase::ProgramSchema))
{
    // m_db is built in the initializer list, so the schema already exists when the counters are
    // seeded.
    SeedCounters();
    TUser.clear();
    TUser.IdUser = 1;
    TUser.IdLevel = 1;
    TUser.UName = "admin";
    TUser.Nama = "Administrator";
    // Menus are numbered from 1, so the loop runs from 1 to MenuCount inclusive.
    for (int menu = 1; menu <= MenuCount; ++menu)
        TUser.Akses[menu] = THakSet{haStatus, haTambah, haUbah, haHapus, haCetak};
}

DocumentFixture::~DocumentFixture()
{
    TUser.clear();
}

int DocumentFixture::unit(const QString& name)
{
    // The code column gets the first five characters of the name: "Kilogram" gives the code
    // "Kilog".
    ExecSQL("INSERT INTO satuan (kode, satuan) VALUES (" + QuotedSQL(name.left(5)) + ", " + QuotedSQL(name) +
            ")");
    return LastId();
}

void DocumentFixture::item(const QString& code, const QString& name, int idsatuan, const QString& price,
                           const QString& grup)
{
    // hargapokok starts at 0, and only the level-1 selling price in the base unit takes `price`.
    // `price` is pasted in unquoted, so it must be a numeric literal such as "5000".
    ExecSQL("INSERT INTO barang (kodebarang, nama, grup, idsatuan, hargapokok) VALUES (" + QuotedSQL(code) +
            ", " + QuotedSQL(name) + ", " + QuotedSQL(grup) + ", " + QString::number(idsatuan) + ", 0)");
    ExecSQL("INSERT INTO barang_harga (kodebarang, idharga, hargajual, idsatuan) VALUES (" + QuotedSQL(code) +
            ", 1, " + price + ", " + QString::number(idsatuan) + ")");
}

void DocumentFixture::conversion(const QString& code, int unit, const QString& baseUnits)
{
    // The SELECT takes the item's base unit from barang, so the item must be made first; for an
    // unknown code no row is inserted. conversion("A1", box, "12") records that 1 box holds 12 of
    // A1's base unit.
    ExecSQL("INSERT INTO barang_satuan (kodebarang, jumlahkonv, idsatuan_konv, jumlahasli, idsatuan_asli) "
            "SELECT kodebarang, 1, " +
            QString::number(unit) + ", " + baseUnits +
            ", idsatuan FROM barang WHERE kodebarang=" + QuotedSQL(code));
}

int DocumentFixture::warehouse(const QString& name)
{
    ExecSQL("INSERT INTO gudang (asalgudang) VALUES (" + QuotedSQL(name) + ")");
    return LastId();
}

int DocumentFixture::supplier(const QString& name, const QString& maxhutang)
{
    ExecSQL("INSERT INTO supplier (nama, alamat, telp, maxhutang) VALUES (" + QuotedSQL(name) +
            ", 'Jl. Pasar 1', '0211', " + maxhutang + ")");
    return LastId();
}

int DocumentFixture::employee(const QString& name)
{
    // nik gets at most the first 20 characters of the name.
    ExecSQL("INSERT INTO karyawan (nik, nama) VALUES (" + QuotedSQL(name.left(20)) + ", " + QuotedSQL(name) +
            ")");
    return LastId();
}

Decimal DocumentFixture::stock(const QString& code, int idgudang) const
{
    // COALESCE turns the NULL sum of an item with no card rows into 0. Each row adds stok_in and
    // subtracts stok_out, so rows in 10 and out 3 give 7.
    return KwDB->GetDecimal("SELECT COALESCE(SUM(stok_in-stok_out),0) FROM kartu_stok WHERE kodebarang=" +
                            QuotedSQL(code) + " AND idgudang=" + QString::number(idgudang));
}

int DocumentFixture::count(const QString& sql) const
{
    return KwDB->GetInt(sql);
}
