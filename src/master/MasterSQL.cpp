/*
 * Builds the SQL text of the position and employee windows. The list queries join the department
 * and position names, and the insert, update and delete statements use named parameters and touch
 * only the window's own table. Update and delete find the row through the :OLD_ parameter, so a
 * row whose key was edited is still found by the key it was loaded with.
 */
#include "master/MasterSQL.h"

#include <QStringList>

namespace MasterSQL {

QString JabatanList()
{
    return QStringList{"SELECT j.*,d.`namadepartemen` ", "FROM jabatan j",
                       "LEFT JOIN `departemen` d ON d.`iddepartemen` = j.`iddepartemen`"}
        .join('\n');
}

QString JabatanInsert()
{
    return "INSERT INTO jabatan (id, nama, tgledit, iddepartemen) VALUES (:id, :nama, :tgledit, "
           ":iddepartemen)";
}

QString JabatanModify()
{
    return "UPDATE jabatan SET id=:id, nama=:nama, tgledit=:tgledit, iddepartemen=:iddepartemen "
           "WHERE jabatan.id=:OLD_id";
}

QString JabatanDelete()
{
    return "DELETE FROM jabatan WHERE jabatan.id=:OLD_id";
}

QString KaryawanList()
{
    return QStringList{"SELECT k.*, j.nama jabatan, d.*", "FROM karyawan k",
                       "LEFT JOIN jabatan j ON j.id=k.idjabatan",
                       "LEFT JOIN departemen d ON d.iddepartemen=j.iddepartemen"}
        .join('\n');
}

namespace {
// One column list feeds both the insert and the update, so a column added here lands in both; the
// joined names such as jabatan are not in it.
const QStringList& karyawanColumns()
{
    static const QStringList columns{"idkaryawan", "nik",      "noktp",   "nama",
                                     "jnskelamin", "alamat",   "notelp",  "idjabatan",
                                     "tptlahir",   "tgllahir", "goldarah"};
    return columns;
}
} // namespace

QString KaryawanInsert()
{
    QStringList params;
    for (const QString& c : karyawanColumns())
        params << ':' + c;
    // For example, the first two columns give "INSERT INTO karyawan (idkaryawan, nik, ...) VALUES
    // (:idkaryawan, :nik, ...)".
    return "INSERT INTO karyawan (" + karyawanColumns().join(", ") + ") VALUES (" + params.join(", ") + ")";
}

QString KaryawanModify()
{
    QStringList sets;
    for (const QString& c : karyawanColumns())
        sets << c + "=:" + c;
    return "UPDATE karyawan SET " + sets.join(", ") + " WHERE karyawan.idkaryawan=:OLD_idkaryawan";
}

QString KaryawanDelete()
{
    return "DELETE FROM karyawan WHERE karyawan.idkaryawan=:OLD_idkaryawan";
}

QString KaryawanByKey(qlonglong idkaryawan)
{
    // The list query narrowed to one key; the key is a number formatted by QString::number.
    return KaryawanList() + "\nWHERE k.idkaryawan=" + QString::number(idkaryawan);
}

QString KategoriInduk()
{
    return "SELECT `idkategori`,`KodeKategori`, `kategori` FROM `kategori` WHERE `idparent` = 0";
}

} // namespace MasterSQL
