/*
 * Supports the database settings dialog without any widgets. It turns a failed connection's error
 * code into a status text and recognises the built-in server's fixed login. It reads and writes
 * the backup folder in the settings file beside the program, and runs database creation while
 * recording the statement the server refused. CreatedMessage builds the notice shown after
 * creation from where the server listens and which host the connection names. Its no-argument form
 * asks the open connection for those values, so it needs KwDB connected.
 */
#include "settings/DatabaseSetup.h"

#include "access/EnsureRights.h"
#include "db/BuiltinServer.h"
#include "db/DatabaseCreator.h"
#include "db/KwBackup.h"
#include "db/KwDBModule.h"
#include "db/KwScriptRunner.h"
#include "db/SqlScripts.h"
#include "db/TypeUnit.h"
#include "util/KwFunctions.h"

#include <QDateTime>
#include <QDir>
#include <QSettings>

namespace {
const QString CRLF = QStringLiteral("\r\n");

QString SettingsFile()
{
    // AppDir is joined without a separator, so it is expected to end with one; BackupFolder strips
    // that trailing separator for its fallback.
    return AppDir + "setting.ini";
}

// The settings file as the database module writes it (UTF-8), so that rewriting one section
// keeps the others byte for byte.
void UseUtf8(QSettings& ini)
{
    ini.setIniCodec("UTF-8");
}
} // namespace

const char* const DatabaseSetup::BuiltinUser = "root";
const char* const DatabaseSetup::BuiltinPassword = "pavo418";
const char* const DatabaseSetup::DefaultDatabase = "kw_tokorav2";

bool DatabaseSetup::IsBuiltin(const QString& user, int port, const QString& password)
{
    // Each part matches its built-in value or an unset value (empty text, port 0), so nothing
    // filled in also counts as built-in: user "", port 9393, password "" gives true, while port
    // 3306 gives false.
    return (user.isEmpty() || user == BuiltinUser) && (port == 0 || port == BuiltinPort) &&
           (password.isEmpty() || password == BuiltinPassword);
}

QString DatabaseSetup::ErrorLine(const EDatabaseError& e)
{
    // Three codes get a fixed line; any other code gets a three-line text with the server's
    // message and its code, joined by CRLF.
    switch (e.code()) {
    case 18:
        return "Tidak dapat terkonesi dengan database";
    case 1049:
        return "Server terhubung tetapi database tidak ditemukan";
    case 2003:
        return "Tidak dapat terkoneksi ke server";
    default:
        return "Terjadi kesalahan " + CRLF + "Pesan : " + e.message() + CRLF +
               "Kode : " + QString::number(e.code());
    }
}

QString DatabaseSetup::BackupFolder()
{
    QString fallback = AppDir;
    // size() > 1 keeps a lone root separator such as "/" intact; "C:/Tokora/" becomes "C:/Tokora".
    while (fallback.size() > 1 && (fallback.endsWith('/') || fallback.endsWith('\\')))
        fallback.chop(1);
    QSettings ini(SettingsFile(), QSettings::IniFormat);
    UseUtf8(ini);
    // The fallback is returned when the key is absent, including when the file does not exist yet.
    return ini.value("backup/directory", fallback).toString();
}

void DatabaseSetup::SaveBackupFolder(const QString& folder)
{
    QSettings ini(SettingsFile(), QSettings::IniFormat);
    UseUtf8(ini);
    ini.setValue("backup/directory", folder);
    // sync() writes now, so a write failure shows in status() here rather than being lost when ini
    // is destroyed.
    ini.sync();
    if (ini.status() != QSettings::NoError)
        RaiseError("File " + SettingsFile() + " tidak dapat ditulis.");
}

QString DatabaseSetup::BackupFile(const QString& folder, const QString& server, int port,
                                  const QString& database)
{
    // Only the timestamp comes from here; BackupFileName builds the rest of the name from folder,
    // server, port and database.
    return BackupFileName(folder, server, port, database, QDateTime::currentDateTime());
}

void DatabaseSetup::CreateDatabase(const QString& database, const std::function<void(int, int)>& progress,
                                   Failure* failure)
{
    // Only script errors are caught: failure gets the refused statement, message and code, then
    // the same exception is rethrown, so callers still see it.
    try {
        DatabaseCreator::Create(database, {}, progress);
    } catch (const EScriptError& e) {
        if (failure)
            *failure = {e.Statement(), e.message(), e.code()};
        throw;
    }
}

QString DatabaseSetup::CreatedMessage(bool builtin, const QString& bindAddress, const QString& host, int port)
{
    const QString address = bindAddress.trimmed();
    // An empty bind address means every network; otherwise the server serves others unless the
    // address is a local one.
    const bool servesOthers = address.isEmpty() || !BuiltinServer::isLocalAddress(address);
    const QString h = host.trimmed();
    // An empty host counts as this computer.
    const bool hostHere = h.isEmpty() || BuiltinServer::isLocalAddress(h);
    QStringList lines{"Database berhasil dibuat."};
    // Order of the cases: a remote host first (others connect the same way), then a server open to
    // the network, then the two local-only cases, built-in or not.
    if (!hostHere) {
        lines << "Komputer lain terkoneksi dengan setting yang sama:"
              << QString("Nama Server %1, Port %2").arg(h).arg(port);
    } else if (servesOthers) {
        lines << "Agar komputer lain bisa terkoneksi dengan database ini,"
              << "setting Nama Server diisi dengan " + ComputerName();
    } else if (builtin) {
        lines << "Server bawaan hanya melayani komputer ini;"
              << "komputer lain belum bisa terkoneksi."
              << "Untuk melayani komputer lain: isi alamat=0.0.0.0"
              << "di bagian [server_bawaan] setting.ini, lalu tutup dan"
              << "buka kembali semua program Tokora di komputer ini"
              << "(atau: tokora-admin server start --listen 0.0.0.0).";
    } else {
        lines << "Server database ini hanya melayani komputer ini"
              << "(bind-address " + address + "); komputer lain baru bisa"
              << "terkoneksi setelah setting server tersebut diubah.";
    }
    // The password warning follows for the built-in server in every case above, worded by whether
    // it already serves the network.
    if (builtin) {
        lines << "Password server bawaan diketahui setiap salinan";
        if (servesOthers)
            lines << "program: siapa pun di jaringan ini yang memakai"
                  << "Tokora dapat membuka dan mengubah database ini.";
        else
            lines << "program: bila server melayani jaringan, siapa pun"
                  << "di jaringan itu yang memakai Tokora dapat membuka"
                  << "dan mengubah database ini.";
    }
    return lines.join(CRLF);
}

QString DatabaseSetup::CreatedMessage()
{
    // KwDB is dereferenced here and the server is queried for @@bind_address, so this form needs
    // an open connection.
    return CreatedMessage(BuiltinServer::namesBuiltin(KwDB->Host(), KwDB->Port()),
                          KwDB->GetString("SELECT @@bind_address"), KwDB->Host(), KwDB->Port());
}
