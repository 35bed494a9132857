#include "util/KwPrivateFile.h"

#include "util/KwExceptions.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

KwPrivateFile::KwPrivateFile(const QString& target)
    : QTemporaryFile(QDir(QFileInfo(target).absolutePath())
                         .filePath("." + QFileInfo(target).fileName() + "-XXXXXX.part")),
      m_target(QFileInfo(target).absoluteFilePath())
{
    // QTemporaryFile creates the file for its owner only.
    if (!open())
        throw EKwError(QStringLiteral("File %1 tidak dapat dibuat: %2").arg(m_target, errorString()));
}

void KwPrivateFile::commit(bool replace)
{
    if (!flush() || ::fsync(handle()) != 0)
        throw EKwError(QStringLiteral("File %1 tidak dapat ditulis: %2").arg(m_target, errorString()));
    const QByteArray from = QFile::encodeName(fileName());
    const QByteArray to = QFile::encodeName(m_target);
    // rename() replaces the name itself (a link included), never what a link points to;
    // RENAME_NOREPLACE refuses an existing name in the same step, so nothing can slip in between.
    int result = replace
                     ? std::rename(from.constData(), to.constData())
                     : ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    // A file system without RENAME_NOREPLACE: a second link refuses an existing name just as well.
    if (result != 0 && !replace && errno == EINVAL) {
        result = ::link(from.constData(), to.constData());
        if (result == 0)
            ::unlink(from.constData());
    }
    if (result != 0) {
        if (!replace && errno == EEXIST)
            throw EKwError(QStringLiteral("File %1 sudah ada dan tidak ditimpa.").arg(m_target));
        throw EKwError(QStringLiteral("File %1 tidak dapat ditulis: %2").arg(m_target, systemError()));
    }
    setAutoRemove(false);
    close();
}
