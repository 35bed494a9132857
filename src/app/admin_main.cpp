// tokora-admin: the program's database tasks from the command line, for scripted installs.

#include "app/AdminCommand.h"
#include "app/AdminDocument.h"
#include "app/AdminServer.h"
#include "db/TypeUnit.h"
#include "printing/AdminPrint.h"
#include "purchasing/AdminReminder.h"
#include "settings/AdminBackup.h"
#include "stock/AdminReport.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTextStream>
#include <memory>

// Every command of tokora-admin: a new command is a function in its own file (see
// AdminCommand.h) and one line here. Commands that print set NeedsGui.
static const QList<AdminCommand> Commands = {
    {"create", "create    membuat database baru lengkap dengan tabel, prosedur dan data awal", AdminCreate},
    {"upgrade", "upgrade   memperbarui struktur database seperti saat program dimulai", AdminUpgrade},
    {"print", "print JENIS NOMOR FILE.pdf   mencetak satu dokumen ke file PDF", AdminPrint, true},
    {"backup", "backup    DIR  menyimpan backup database (.sql.kwb) ke folder DIR", AdminBackup},
    {"restore", "restore   FILE mengganti isi database dengan file backup (.kwb atau .sql)", AdminRestore},
    {"report", "report NOMOR [--from T] --to T [--gudang ID ...] FILE   laporan stok ke PDF atau .xlsx",
     AdminReport, true},
    {"doc",
     "doc JENIS save FILE.json|- | show|delete|post|unpost NOMOR   dokumen dari/ke file (perlu --login)",
     AdminDocument},
    {"reminder", "reminder [--days N]   hutang yang jatuh tempo sebelum hari ini + N hari", AdminReminder},
    {"server", "server start|stop|status [--listen ALAMAT]  server bawaan tanpa membuka program",
     AdminServer},
};

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    // What the commands say goes to stdout and stderr through their own streams. Qt's and the
    // report engine's remarks (fonts, runtime folder, template properties) would fill every
    // mail of a job run from cron: they are off unless QT_LOGGING_RULES asks for them.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));

    // Commands that render documents need a GUI application; none needs a display.
    std::unique_ptr<QCoreApplication> app;
    const AdminCommand* command = FindAdminCommand(arguments, Commands);
    if (command && command->NeedsGui) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName("tokora-admin");
    SetAppDirs(QCoreApplication::applicationDirPath());

    QTextStream out(stdout);
    QTextStream err(stderr);
    return RunAdmin(arguments, Commands, out, err);
}
