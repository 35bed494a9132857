#include "app/BackupArgument.h"

#include "util/KwFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool IsBackupArgument(const QString& argument)
{
    return QFileInfo(argument).suffix().compare("kwb", Qt::CaseInsensitive) == 0;
}

QString ExpandedBackupName(const QString& path)
{
    const QFileInfo file(path);
    const QString extension = "." + file.suffix();
    return file.fileName().remove(extension);
}

void ExpandBackupArgument(const QString& path)
{
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    ExtractFiles(file.absoluteFilePath(), folder);
    QFile::rename(QDir(folder).filePath("backupdatabase.sql"),
                  QDir(folder).filePath(ExpandedBackupName(path)));
}
