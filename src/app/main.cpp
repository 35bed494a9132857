#include "app/BackupArgument.h"
#include "app/QuitOnSignal.h"
#include "app/ui/MenuWindows.h"
#include "app/ui/TKwApplication.h"
#include "app/ui/TfrmMenuUtama.h"
#include "db/BuiltinServer.h"
#include "db/KwDatasetReader.h"
#include "db/KwDBModule.h"
#include "db/TypeUnit.h"
#include "printing/ui/KwListReportBinding.h"
#include "util/KwExceptions.h"
#include "util/MessageService.h"
#include "util/ui/DialogMessageService.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

namespace {

// "tokora backup.sql.kwb": the dump is expanded beside the backup; no window is shown.
int expandBackup(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("Tokora");
    try {
        ExpandBackupArgument(QCoreApplication::arguments().at(1));
        return 0;
    } catch (const EKwError& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}

int runProgram(int argc, char* argv[])
{
    TKwApplication app(argc, argv);
    QApplication::setApplicationName("Tokora");
    SetAppDirs(QCoreApplication::applicationDirPath());
    DialogMessageService messages;
    MessageService::install(&messages);
    RegisterMenuWindows();
    InstallListReportBinding();
    QuitOnSignal quitOnSignal;
    KwDatasetReader::SetEnabled(true); // list windows read their rows in the background

    auto mainWindow = std::make_unique<TfrmMenuUtama>();
    QApplication::setWindowIcon(mainWindow->windowIcon());
    auto database = std::make_unique<TKwDB>();
    mainWindow->show();
    const int result = app.exec();

    mainWindow.reset(); // its child windows may still use the connection
    KwDatasetReader::Shutdown();
    database.reset();
    BuiltinServer::shutdown();
    MessageService::install(nullptr);
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    // Without TZ the C library looks at /etc/localtime again for every date the database
    // driver reads; long lists open twice as fast with it set.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    if (argc > 1 && IsBackupArgument(QString::fromLocal8Bit(argv[1])))
        return expandBackup(argc, argv);
    return runProgram(argc, argv);
}
