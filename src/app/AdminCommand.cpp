/*
 * Runs the tokora-admin command line. Parse splits the arguments into connection options, a
 * command name and that command's own arguments. Find picks the command from the caller's table.
 * Resolve then layers the command line over setting.ini and the connection defaults, and reads the
 * password from the environment. RunAdmin runs these steps in that order and turns each kind of
 * exception into an exit status with text on err. The built-in create and upgrade commands connect
 * through the shared KwDB module with the resolved options.
 */
#include "app/AdminCommand.h"

#include "db/DatabaseCreator.h"
#include "db/KwDBModule.h"
#include "db/SchemaUpgrade.h"
#include "util/KwExceptions.h"

#include <memory>

namespace {
// This single name is used both for reading the password and in the message that refuses
// --password.
const char* PasswordVariable = "TOKORA_DB_PASSWORD";

// An empty string means the option was not given, so Resolve falls back to the settings for it.
struct ParsedLine
{
    QString Host, User, Database, Port, Login, Command;
    bool Force = false;
    QStringList Arguments;
};

// Splits the command line: the connection options may stand before or after the command;
// whatever else follows the command is its own. Throws EKwError on a wrong option.
ParsedLine Parse(const QStringList& arguments)
{
    ParsedLine line;
    // Each entry points into line, so a match writes straight into its field. Both "--host H" and
    // "--host=H" are accepted, and a later occurrence replaces an earlier one.
    const QList<QPair<QString, QString*>> valued = {{"--host", &line.Host},
                                                    {"--port", &line.Port},
                                                    {"--user", &line.User},
                                                    {"--database", &line.Database},
                                                    {"--login", &line.Login}};
    for (int i = 0; i < arguments.size(); ++i) {
        const QString arg = arguments[i];
        if (arg == "--force") {
            line.Force = true;
            continue;
        }
        // --password is refused wherever it stands, even among the command's own arguments.
        if (arg == "--password" || arg.startsWith("--password="))
            throw EKwError(QString("Kata sandi tidak boleh ditulis di baris perintah; isi variabel "
                                   "lingkungan %1.")
                               .arg(PasswordVariable));
        // Connection options are recognised before the command check. So
        // ["--host","db1","create","--port=3307"] gives Host db1, Command create and Port "3307",
        // with no arguments. A command can therefore never receive these options as its own.
        bool matched = false;
        for (const auto& option : valued) {
            if (arg == option.first) {
                if (i + 1 >= arguments.size())
                    throw EKwError("Pilihan " + arg + " memerlukan nilai.");
                *option.second = arguments[++i];
                matched = true;
            } else if (arg.startsWith(option.first + "=")) {
                *option.second = arg.mid(option.first.size() + 1);
                matched = true;
            }
        }
        if (matched)
            continue;
        // Before a command is named, an unknown dash option is an error. After it, every unmatched
        // word, dashed or not, belongs to the command.
        if (!line.Command.isEmpty())
            line.Arguments << arg; // the command's own arguments and options
        else if (arg.startsWith("-"))
            throw EKwError("Pilihan tidak dikenal: " + arg);
        else
            line.Command = arg;
    }
    // Command is empty when only options were given. Find then returns null and RunAdmin prints
    // the usage.
    return line;
}

// The connection settings: the command line over "setting.ini" over the defaults.
AdminOptions Resolve(const ParsedLine& line)
{
    // The settings are loaded before any field is read, so the KwDB getters return setting.ini
    // values or the module's defaults.
    KwDB->LoadSettings();
    AdminOptions options;
    options.Host = line.Host.isEmpty() ? KwDB->Host() : line.Host;
    options.User = line.User.isEmpty() ? KwDB->User() : line.User;
    options.Database = line.Database.isEmpty() ? KwDB->Database() : line.Database;
    options.Port = KwDB->Port();
    if (!line.Port.isEmpty()) {
        bool ok = false;
        options.Port = line.Port.toInt(&ok);
        // The port must be a whole number from 1 to 65535. For example, "0", "70000" and "abc" are
        // all refused as a usage error.
        if (!ok || options.Port <= 0 || options.Port > 65535)
            throw EKwError("Port tidak valid: " + line.Port);
    }
    // An environment variable that is set wins even when its value is empty. Only an unset
    // variable falls back to the stored password.
    options.Password = qEnvironmentVariableIsSet(PasswordVariable) ? qEnvironmentVariable(PasswordVariable)
                                                                   : KwDB->Password();
    options.Force = line.Force;
    options.Login = line.Login;
    options.Arguments = line.Arguments;
    return options;
}

// The returned pointer points into commands and stays valid only while that list lives.
const AdminCommand* Find(const QString& name, const QList<AdminCommand>& commands)
{
    for (const AdminCommand& command : commands)
        if (name == command.Name)
            return &command;
    return nullptr;
}

QString Usage(const QList<AdminCommand>& commands)
{
    QString text = "Pemakaian: tokora-admin [--host H] [--port P] [--user U] [--database D] [--force] "
                   "[--login NAMA] PERINTAH\nKata sandi dibaca dari variabel lingkungan " +
                   QString(PasswordVariable) + ".\nPerintah:\n";
    for (const AdminCommand& command : commands)
        text += QString("  %1\n").arg(command.Usage);
    return text;
}

// The database error is tested first, so it gets its own message text. Other EKwError messages
// come next, and anything else is reported by what().
QString ErrorText(const std::exception& e)
{
    if (auto db = dynamic_cast<const EDatabaseError*>(&e))
        return DBErrorMessage(*db);
    if (auto kw = dynamic_cast<const EKwError*>(&e))
        return kw->message();
    return QString::fromLocal8Bit(e.what());
}
} // namespace

int RunAdmin(const QStringList& arguments, const QList<AdminCommand>& commands, QTextStream& out,
             QTextStream& err)
{
    // The program's database module; a test may have made one already.
    std::unique_ptr<TKwDB> ownModule;
    // A module made here is destroyed when RunAdmin returns. A module that already exists is used
    // and left alone.
    if (!KwDB)
        ownModule = std::make_unique<TKwDB>();

    // Help is checked before parsing. So --help or -h anywhere prints the usage and exits 0,
    // without loading settings or checking the other arguments.
    if (arguments.contains("--help") || arguments.contains("-h")) {
        out << Usage(commands);
        return aeOk;
    }

    AdminOptions options;
    const AdminCommand* chosen = nullptr;
    try {
        const ParsedLine line = Parse(arguments);
        // The command is looked up before the settings are resolved, so an unknown command never
        // reads setting.ini.
        chosen = Find(line.Command, commands);
        if (!chosen) {
            if (!line.Command.isEmpty())
                err << "Perintah tidak dikenal: " << line.Command << "\n";
            err << Usage(commands);
            return aeUsage;
        }
        options = Resolve(line);
    } catch (const EKwError& e) {
        err << e.message() << "\n" << Usage(commands);
        return aeUsage;
    }

    // EAdminUsage is caught before std::exception, so a command's own usage error exits 2 with the
    // usage text rather than 1. EAbort exits 1 and writes nothing.
    try {
        return chosen->Run(options, out);
    } catch (const EAdminUsage& e) {
        err << e.message() << "\n" << Usage(commands);
        return aeUsage;
    } catch (const EAbort&) {
        return aeFailed;
    } catch (const std::exception& e) {
        err << ErrorText(e) << "\n";
        return aeFailed;
    }
}

const AdminCommand* FindAdminCommand(const QStringList& arguments, const QList<AdminCommand>& commands)
{
    try {
        // A command line that does not parse gives null, just like an unknown command.
        return Find(Parse(arguments).Command, commands);
    } catch (const EKwError&) {
        return nullptr;
    }
}

void AdminConnect(const AdminOptions& options, const QString& database)
{
    KwDB->Reconnect(options.Host, options.User, options.Port, database, options.Password);
}

void RequireDatabaseName(const AdminOptions& options)
{
    if (options.Database.trimmed().isEmpty())
        throw EKwError("Nama Database harus diisi");
}

int AdminCreate(const AdminOptions& options, QTextStream& out)
{
    RequireDatabaseName(options);
    out << "Mencoba terkoneksi dengan database....\n";
    // Connects to the server's mysql database rather than the target, since the target may not
    // exist yet.
    AdminConnect(options, "mysql");
    // Without --force, a database that already holds tables is refused, because creation drops
    // every table.
    if (!options.Force && DatabaseCreator::HasTables(options.Database))
        throw EKwError("Database " + options.Database +
                       " sudah berisi tabel. Pembuatan database menghapus semua tabel beserta datanya; "
                       "ulangi dengan --force bila memang dikehendaki.");
    out << "Mencoba membuat database...\n";
    // Each step reported by the creator is written to out as its own line.
    DatabaseCreator::Create(options.Database, [&out](const QString& step) { out << step << "\n"; });
    out << "Database berhasil dibuat\n";
    return aeOk;
}

int AdminUpgrade(const AdminOptions& options, QTextStream& out)
{
    RequireDatabaseName(options);
    AdminConnect(options, options.Database);
    const SchemaUpgrade::Result result = SchemaUpgrade::Run();
    // Collected counts the statements the upgrade gathered, and zero means nothing to change.
    // Skipped errors are reported in the count, but the exit status stays 0.
    if (result.Collected == 0)
        out << "Struktur database sudah terbaru\n";
    else
        out << QString("Struktur database diperbarui: %1 perintah, %2 dilewati\n")
                   .arg(result.Collected)
                   .arg(result.Errors.size());
    return aeOk;
}
