/*
 * Runs "tokora-admin doc": one action on one stored document of a named kind, as a program user.
 * The arguments are checked first, then the database is connected and the user logs in with the
 * same check the login window uses. Only after that are rights tested on the document's menu
 * entry. A fresh document object of the kind does the save. Show, delete, post and unpost go
 * through DocumentFile and DocumentStore by document number.
 */
#include "app/AdminDocument.h"

#include "access/HakAkses.h"
#include "access/Login.h"
#include "db/KwDBModule.h"
#include "framework/Document.h"
#include "framework/DocumentFile.h"
#include "framework/DocumentStore.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

// When this variable is unset, qEnvironmentVariable gives an empty password, which is then checked
// like any other.
const char* const LoginPasswordVariable = "TOKORA_LOGIN_PASSWORD";

// An unknown kind is a usage error (exit 2). Its message lists every known kind, for example
// "orderbeli, terima, …".
const TAdminDocumentKind& FindKind(const QString& kind)
{
    for (const TAdminDocumentKind& k : AdminDocumentKinds())
        if (kind == k.Kind)
            return k;
    QStringList known;
    for (const TAdminDocumentKind& k : AdminDocumentKinds())
        known << k.Kind;
    throw EAdminUsage("Jenis dokumen tidak dikenal: " + kind + " (" + known.join(", ") + ")");
}

void Require(int menuId, THakSet rights)
{
    if (!CekHakAkses(menuId, rights))
        throw EKwError(MsgTidakBerhak);
}

QJsonObject ReadFile(const QString& name)
{
    QFile file;
    // "-" reads the JSON from standard input instead of a file.
    if (name == "-") {
        if (!file.open(stdin, QIODevice::ReadOnly))
            throw EKwError("Masukan standar tidak dapat dibaca");
    } else {
        file.setFileName(name);
        if (!file.open(QIODevice::ReadOnly))
            throw EKwError("File " + name + " tidak dapat dibuka");
    }
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        throw EKwError("File " + name + " bukan JSON yang sah: " + error.errorString());
    // Valid JSON that is an array or a plain value is still refused; only one top-level object is
    // accepted.
    if (!json.isObject())
        throw EKwError("File " + name + " harus berisi satu objek JSON");
    return json.object();
}

void Login(const AdminOptions& options)
{
    if (options.Login.trimmed().isEmpty())
        throw EAdminUsage("Perintah doc memerlukan --login NAMA");
    const QString password = qEnvironmentVariable(LoginPasswordVariable);
    // A successful login fills the session, and the later rights checks read that session.
    if (!TLogin::Login(options.Login, password))
        throw EKwError("Login gagal: nama pengguna atau kata sandi salah");
}

} // namespace

int AdminDocument(const AdminOptions& options, QTextStream& out)
{
    const QStringList& args = options.Arguments;
    // Exactly three words must follow "doc": the kind, the action and a file name or document
    // number.
    if (args.size() != 3)
        throw EAdminUsage("Pemakaian: doc JENIS save FILE.json|-, doc JENIS show|delete|post|unpost NOMOR");
    const TAdminDocumentKind& kind = FindKind(args[0]);
    const QString action = args[1];
    const QString argument = args[2];
    // The action is checked before connecting, so a mistyped action exits 2 without touching the
    // database.
    if (!QStringList{"save", "show", "delete", "post", "unpost"}.contains(action))
        throw EAdminUsage("Tindakan tidak dikenal: " + action);

    RequireDatabaseName(options);
    AdminConnect(options, options.Database);
    Login(options);

    std::unique_ptr<TDocument> document = kind.Make();
    const TDocumentDef& def = document->Def();
    if (action == "save") {
        const QJsonObject file = ReadFile(argument);
        const QJsonValue key = file.value(def.keyField);
        // A key field holding non-blank text marks a stored document and needs the change right.
        // An absent, null or blank key marks a new one and needs the add right.
        const bool stored = !key.isNull() && !key.isUndefined() && !key.toString().trimmed().isEmpty();
        Require(def.menuId, {stored ? haUbah : haTambah});
        DocumentFile::Read(*document, file);
        // Save returns the document number, which is printed as the command's only output.
        out << document->Save() << "\n";
    } else if (action == "show") {
        Require(def.menuId, {haStatus});
        out << QJsonDocument(DocumentFile::Show(def, argument)).toJson(QJsonDocument::Indented);
    } else {
        // Delete, post and unpost all require the same delete right.
        Require(def.menuId, {haHapus});
        if (action == "delete")
            DocumentStore::Delete(def, argument);
        else if (action == "post")
            DocumentStore::Post(def, argument);
        else
            DocumentStore::Unpost(def, argument);
    }
    return aeOk;
}
