/*
 * Implements "tokora-admin server start|stop|status" for the program's built-in database server.
 * Parse accepts one action and an optional --listen, which is allowed only with start. A
 * BuiltinServer is built on the program data folder and the resolved connection port. Start
 * launches it and places a hold so it outlives the program windows. Stop releases that hold, and
 * status reports the running state.
 */
#include "app/AdminServer.h"

#include "db/BuiltinServer.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"

namespace {

struct ServerArguments
{
    QString Action;
    QString Listen; // empty: the address of setting.ini
};

ServerArguments Parse(const QStringList& arguments)
{
    // Only the first word without a dash becomes the action. A second plain word is reported as an
    // unknown option.
    ServerArguments parsed;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString arg = arguments.at(i);
        if (arg == "--listen") {
            if (i + 1 >= arguments.size())
                throw EKwError("Pilihan --listen memerlukan alamat.");
            parsed.Listen = arguments.at(++i);
        } else if (arg.startsWith("--listen=")) {
            parsed.Listen = arg.mid(QString("--listen=").size());
        } else if (parsed.Action.isEmpty() && !arg.startsWith("-")) {
            parsed.Action = arg;
        } else {
            throw EKwError("Pilihan tidak dikenal: " + arg);
        }
    }
    if (parsed.Action != "start" && parsed.Action != "stop" && parsed.Action != "status")
        throw EKwError("Pemakaian: tokora-admin server start|stop|status [--listen ALAMAT]");
    // --listen with stop or status is refused rather than ignored.
    if (!parsed.Listen.isEmpty() && parsed.Action != "start")
        throw EKwError("--listen hanya berlaku untuk server start.");
    return parsed;
}

// Who can reach the running server, and with which login.
void PrintReach(const BuiltinServer& server, QTextStream& out)
{
    const QString address = server.runningAddress();
    out << QString("Server bawaan berjalan di %1 port %2 (pid %3).\n")
               .arg(address)
               .arg(server.port())
               .arg(server.runningPid());
    // On a local address only this computer can connect. Otherwise the text names this computer
    // and the port, and warns that the built-in password is known to every copy of the program.
    if (BuiltinServer::isLocalAddress(address))
        out << "Hanya komputer ini yang dapat terkoneksi.\n";
    else
        out << "Komputer lain dapat terkoneksi: Nama Server " << ComputerName() << ", Port " << server.port()
            << ", user root.\n"
            << "Password server bawaan diketahui setiap salinan program: siapa pun di jaringan ini yang "
               "memakai Tokora dapat membuka dan mengubah datanya.\n";
}

} // namespace

int AdminServer(const AdminOptions& options, QTextStream& out)
{
    const ServerArguments arguments = Parse(options.Arguments);
    // The port is the resolved connection port: --port, then setting.ini, then the default.
    BuiltinServer server(BuiltinServer::programDataDir(), options.Port);

    if (arguments.Action == "start") {
        server.setListenAddress(arguments.Listen.isEmpty() ? BuiltinServer::configuredAddress()
                                                           : arguments.Listen);
        // If our server is not running but something already answers on the local address at this
        // port, another server holds the port, so start is refused.
        if (!server.running() && BuiltinServer::answers(BuiltinServer::LocalAddress, server.port()))
            throw EKwError(QString("Port %1 sudah dipakai server lain; server bawaan tidak dijalankan.")
                               .arg(server.port()));
        server.start();
        // The hold keeps the server running after every program copy using it has closed, until
        // "server stop".
        server.hold();
        PrintReach(server, out);
        out << "Server tetap berjalan sampai \"tokora-admin server stop\".\n";
        return aeOk;
    }

    if (arguments.Action == "stop") {
        if (!server.running()) {
            out << "Server bawaan tidak berjalan.\n";
            return aeOk;
        }
        // releaseHold returns false while program copies still use the server. It then keeps
        // running and stops when the last copy closes.
        if (server.releaseHold()) {
            out << "Server bawaan dihentikan.\n";
            return aeOk;
        }
        out << QString("Server bawaan tetap berjalan selama %1 program Tokora di komputer ini masih "
                       "memakainya; server berhenti saat program terakhir ditutup.\n")
                   .arg(server.users());
        return aeOk;
    }

    // Status is the only action that exits 1 for a server that is not running.
    if (!server.running()) {
        out << "Server bawaan tidak berjalan (folder data " << server.dataDir() << ").\n";
        return aeFailed;
    }
    PrintReach(server, out);
    out << "Folder data: " << server.dataDir() << "\n"
        << "Program Tokora yang memakainya: " << server.users() << "\n"
        << "Dijalankan oleh tokora-admin server start: " << (server.held() ? "ya" : "tidak") << "\n";
    return aeOk;
}
