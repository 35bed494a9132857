#pragma once

#include <QString>

// The list queries of the master windows that join other tables, and the statements that
// write their rows to their own table alone (the joined columns are never written).
namespace MasterSQL {

// Positions with their department's name.
QString JabatanList();
QString JabatanInsert();
QString JabatanModify();
QString JabatanDelete();

// Employees with their position's name ("jabatan") and the position's department.
QString KaryawanList();
QString KaryawanInsert();
QString KaryawanModify();
QString KaryawanDelete();
// The same shape as the list, for one employee key.
QString KaryawanByKey(qlonglong idkaryawan);

// The top-level categories a category may hang under.
QString KategoriInduk();

} // namespace MasterSQL
