// The program's one error reporter.
#include "db/KwDBModule.h"

#include "util/MessageService.h"

#include <QRegularExpression>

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

// The column a server message names ("... for column 'satuan' at row 1", "... for column
// `db`.`tabel`.`angka` at row 1"), or empty.
QString ColumnOf(const QString& message)
{
    static const QRegularExpression re(QStringLiteral("column (\\S+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    QString name = re.match(message).captured(1);
    name = name.section('.', -1);
    name.remove('`');
    name.remove('\'');
    return name;
}

QString ForColumn(const QString& text, const QString& message)
{
    const QString column = ColumnOf(message);
    return column.isEmpty() ? text : text + " untuk kolom " + column;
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
    case 1406:
        return ForColumn("Data terlalu panjang", e.message());
    case 1264:
        return ForColumn("Nilai angka terlalu besar", e.message());
    case 1265:
    case 1292:
    case 1366:
        return ForColumn("Nilai tidak sah", e.message());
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
