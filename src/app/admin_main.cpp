// tokora-admin: the program's database tasks from the command line, for scripted installs.

#include "app/AdminCommand.h"
#include "db/TypeUnit.h"

#include <QApplication>
#include <QTextStream>

// Every command of tokora-admin; a new command is one line here and a function in its
// own file.
static const QList<AdminCommand> Commands = {
    {"create", "create    membuat database baru lengkap dengan tabel, prosedur dan data awal", AdminCreate},
    {"upgrade", "upgrade   memperbarui struktur database seperti saat program dimulai", AdminUpgrade},
};

int main(int argc, char* argv[])
{
    // Commands that render documents need a GUI application; none needs a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName("tokora-admin");
    SetAppDirs(QCoreApplication::applicationDirPath());

    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return RunAdmin(arguments, Commands, out, err);
}
