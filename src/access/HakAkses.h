#pragma once

#include "access/TUser.h"

#include <QString>

// The text of every refused right.
extern const char* const MsgTidakBerhak; // "Anda tidak diperkenankan mengakses menu ini"

// True when the logged-in user holds every requested right on the menu id, and always
// also haStatus: a level that may add but not open a window can do neither. With
// nobody logged in every set is empty, so the test fails.
bool CekHakAkses(int menuId, THakSet rights = {haStatus});
inline bool CekHakAkses(int menuId, NHakAction right)
{
    return CekHakAkses(menuId, THakSet{right});
}

// CekHakAkses, and on refusal the error box "Anda tidak diperkenankan mengakses menu ini"
// followed by a silent abort (EAbort).
void RequireHakAkses(int menuId, THakSet rights = {haStatus});

// The error box "Anda tidak diperkenankan mengakses menu ini" (no abort).
void ShowTidakBerhak();

// The menu entry's name as shown in the rights grid ("Pengguna", "Level Pengguna", ...);
// empty outside 1..MenuCount.
QString MenuName(int menuId);

// Column of user_hakakses holding a right: "status", "tambah", "ubah", "hapus", "cetak".
QString HakColumn(NHakAction right);
