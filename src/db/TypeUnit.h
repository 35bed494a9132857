#pragma once

#include <QString>

// Folders set at start-up and read everywhere. Each ends with a '/'.
extern QString AppDir;    // folder of the program file
extern QString ReportDir; // AppDir + "report/": report and document templates
extern QString ImageDir;  // AppDir + "images/": the background picture

// Sets the three folders from the program's own folder.
void SetAppDirs(const QString& programDir);
