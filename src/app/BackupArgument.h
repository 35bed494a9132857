#pragma once

#include <QString>

// A backup file given as the program's first argument is expanded beside it, and the program
// then ends without a window.

// True when argument names a backup container: its extension is ".kwb" in any letter case.
bool IsBackupArgument(const QString& argument);

// Writes the dump member "backupdatabase.sql" of the container beside it, under the container's
// file name with every occurrence of its extension removed ("toko_20160127_1405.sql.kwb" gives
// "toko_20160127_1405.sql"), readable by its owner only, and returns that path. Nothing else of
// the container is written and no existing file is replaced. Throws EKwError (Indonesian) for
// every case that does not produce the dump: a missing or damaged container, one with no dump
// member, one beyond what a backup holds (too many members, a dump that would expand far beyond
// the container), a dump name that is taken, too little disk space.
QString ExpandBackupArgument(const QString& path);

// The name the expanded dump gets: the file name without folder, every occurrence of its
// extension removed.
QString ExpandedBackupName(const QString& path);
