// The program's one error reporter.
#include "db/KwDBModule.h"

#include "util/MessageService.h"

namespace {
const QString CRLF = QStringLiteral("\r\n");

// Server and client codes of a connection that is gone: the server went away (2006),
// the connection broke during a statement (2013) or was killed on the server (1927).
bool ConnectionLost(int code)
{
    return code == 2006 || code == 2013 || code == 1927;
}

void Warn(const QString& text)
{
    MessageService::instance()->show(MessageService::Warning, text);
}
} // namespace

QString DBErrorMessage(const EDatabaseError& e)
{
    switch (e.code()) {
    case 18:
    case 2003:
        return "Tidak dapat terkonesi dengan database";
    case 1048:
        return "Data masih kosong" + CRLF + "Pesan : " + e.message();
    case 1062:
        return "Terjadi duplikasi data" + CRLF + "Pesan : " + e.message();
    case 1451:
        return "Data tidak dapat dihapus karena sudah digunakan dalam proses";
    default:
        if (ConnectionLost(e.code()))
            return "Database terputus, sedang mencoba koneksi ulang";
        return "Terjadi kesalahan " + CRLF + "Pesan : " + e.message() + CRLF +
               "Kode : " + QString::number(e.code());
    }
}

void ShowDBError(QObject* /*sender*/, const std::exception& e)
{
    try {
        if (dynamic_cast<const EAbort*>(&e))
            return;
        if (const auto* db = dynamic_cast<const EDatabaseError*>(&e)) {
            if (ConnectionLost(db->code()) && KwDB) {
                try {
                    KwDB->RestoreConnection();
                } catch (const std::exception&) {
                    // Still unreachable: the next action fails and tries again.
                }
            }
            Warn(DBErrorMessage(*db));
            return;
        }
        if (const auto* kw = dynamic_cast<const EKwError*>(&e)) {
            Warn(kw->message());
            return;
        }
        Warn(QString::fromUtf8(e.what()));
    } catch (...) {
        // The reporter never throws.
    }
}
