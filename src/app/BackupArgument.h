#pragma once

#include <QString>

// A backup file given as the program's first argument is expanded beside it, and the program
// then ends without a window.

// True when argument names a backup container: its extension is ".kwb" in any letter case.
bool IsBackupArgument(const QString& argument);

// Expands the container into its own folder and renames the member "backupdatabase.sql" to the
// container's file name with every occurrence of its extension removed, so that
// "toko_20160127_1405.sql.kwb" gives "toko_20160127_1405.sql". A rename that fails (the target
// exists) is not reported. A damaged container throws EKwError.
void ExpandBackupArgument(const QString& path);

// The name the expanded dump gets: the file name without folder, every occurrence of its
// extension removed.
QString ExpandedBackupName(const QString& path);
