#include "db/TypeUnit.h"

#include <QDir>

QString AppDir;
QString ReportDir;
QString ImageDir;

void SetAppDirs(const QString& programDir)
{
    AppDir = QDir(programDir).absolutePath() + "/";
    ReportDir = AppDir + "report/";
    ImageDir = AppDir + "images/";
}
