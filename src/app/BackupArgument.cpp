/*
 * Expands a .kwb backup container given on the command line into its SQL dump beside it. The name
 * is the container's file name with its extension removed. Several checks run before any byte is
 * written: the file exists, the name is usable, the container and its dump member can be read, the
 * target name is free and the disk has room. The dump is then copied chunk by chunk into a file
 * the signal handler can interrupt, and it takes its final name only at commit.
 */
#include "app/BackupArgument.h"

#include "db/KwBackup.h"
#include "db/KwBackupInterrupt.h"
#include "util/KwContainer.h"
#include "util/KwExceptions.h"
#include "util/KwPrivateFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

// Room left on the disk besides the dump.
const qint64 SpareBytes = 64LL * 1024 * 1024;

QString Megabytes(qint64 bytes)
{
    // The value is rounded up to whole megabytes. For example, 1 byte shows as "1 MB" and 1048577
    // bytes as "2 MB".
    return QString::number((bytes + 1024 * 1024 - 1) / (1024 * 1024)) + " MB";
}

} // namespace

bool IsBackupArgument(const QString& argument)
{
    // suffix() is the part after the last dot, so "toko.sql.kwb" and "X.KWB" both count.
    return QFileInfo(argument).suffix().compare("kwb", Qt::CaseInsensitive) == 0;
}

QString ExpandedBackupName(const QString& path)
{
    const QFileInfo file(path);
    const QString extension = "." + file.suffix();
    // remove() strips every occurrence of ".kwb", using the suffix's own letter case.
    return file.fileName().remove(extension);
}

QString ExpandBackupArgument(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        throw EKwError("File backup " + path + " tidak ditemukan.");
    const QString name = ExpandedBackupName(path);
    // A file named just ".kwb" gives an empty name, and "..kwb" gives one starting with a dot;
    // both are refused.
    if (name.isEmpty() || name.startsWith('.'))
        throw EKwError("File backup " + path + " tidak memiliki nama untuk file dump.");
    const QString target = QDir(file.absolutePath()).filePath(name);

    KwContainerReader reader(file.absoluteFilePath());
    // The container and its dump member are located first, so a damaged or dumpless container is
    // reported before the target name is checked.
    reader.findMember(BackupMemberName());
    const QFileInfo existing(target);
    // A dangling symbolic link does not "exist", so it is tested separately to keep any link from
    // being written through.
    if (existing.exists() || existing.isSymLink())
        throw EKwError("File " + target +
                       " sudah ada dan tidak ditimpa. Pindahkan atau ganti namanya, lalu ulangi.");
    const QStorageInfo disk(file.absolutePath());
    // Space is checked only when the disk reports it. For example, a 100 MB dump needs at least
    // 164 MB free.
    if (disk.isValid() && disk.bytesAvailable() >= 0 &&
        reader.memberSize() + SpareBytes > disk.bytesAvailable())
        throw EKwError("Ruang disk di " + file.absolutePath() + " tidak cukup untuk dump " +
                       Megabytes(reader.memberSize()) + " (tersisa " + Megabytes(disk.bytesAvailable()) +
                       ").");

    // A signal stops the expansion without leaving a partial dump behind.
    KwBackupInterrupt interrupt;
    KwPrivateFile out(target);
    for (;;) {
        // The check runs before each chunk, so a signal ends the copy between writes.
        KwBackupInterrupt::check();
        const QByteArray chunk = reader.read();
        if (chunk.isEmpty())
            break;
        if (out.write(chunk) != chunk.size())
            throw EKwError("File " + target + " tidak dapat ditulis: " + out.errorString());
    }
    // Only the dump being written takes the name; a file that appeared meanwhile stays.
    out.commit(false);
    return target;
}
