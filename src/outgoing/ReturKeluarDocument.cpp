/*
 * Defines the return of goods out: its column layout, its source (the goods out,
 * keluar/keluardetail, by nonota) and its posting and deletion hooks. Both definitions are built
 * once into function-local statics, which the constructor hands to TReturnDocument. The class adds
 * a proposed return warehouse (the goods out's own), the values the window shows for the chosen
 * goods out, and the order of required fields.
 */
#include "outgoing/ReturKeluarDocument.h"

#include "db/KwDBModule.h"
#include "db/TypeUnit.h"
#include "util/KwFunctions.h"

namespace {

// An input column. When insertOnly is set, the column is written only when the row is inserted.
TDocumentColumn In(const QString& name, TColumnKind kind = TColumnKind::Text, bool insertOnly = false)
{
    return {name, kind, TDocumentColumn::Input, insertOnly};
}
// A column the code fills in, not the user.
TDocumentColumn Out(const QString& name, TColumnKind kind = TColumnKind::Integer)
{
    return {name, kind, TDocumentColumn::Computed, false};
}

TReturnSourceDef MakeSource()
{
    // The source is keluar with lines keluardetail, linked and keyed by nonota, priced by
    // hargajual and counted in qtyjual. The two captions name it in messages.
    return {"keluar", "nonota",        "keluardetail", "hargajual",
            "nonota", "Barang keluar", "qtyjual",      "qty keluar"};
}

TDocumentDef MakeDef()
{
    TDocumentDef def;
    def.kind = "returkeluar";
    def.keyField = "noreturjual";
    def.caption = "Retur Barang Keluar";
    // nonota is insert-only: once the return is saved, its goods out cannot change.
    def.header = {{"noreturjual", TColumnKind::Text, TDocumentColumn::Key, false},
                  In("tanggal", TColumnKind::Date),
                  In("nonota", TColumnKind::Text, true),
                  In("idkaryawan", TColumnKind::Integer),
                  In("idgudangretur", TColumnKind::Integer),
                  In("memo"),
                  Out("iduser"),
                  Out("tgledit", TColumnKind::DateTime),
                  Out("posting")};
    def.lines = {
        TReturnDocument::LineTable("returkeluar_detail", "noreturjual", "returkeluar_detailtemp", "qtyjual")};
    def.numberKind = dkReturKeluar;
    def.stockProcedure = "sp_kartu_stok_returkeluar";
    def.cardKinds = {6};
    def.menuId = 21;
    def.menuAction = "_ReturBarangKeluar";
    def.notaKind = dkReturKeluar;
    // The lambdas reach Def() and SourceDef() only when called. By then the statics are built, so
    // calling Def() inside MakeDef does not recurse.
    def.checkPost = [](const TStoredDocument& stored) {
        TReturnDocument::CheckStored(TReturKeluarDocument::SourceDef(), TReturKeluarDocument::Def(), stored);
    };
    // After a delete, the goods out the deleted return named, read from the stored row, has its
    // flag recomputed.
    def.afterDelete = [](const TStoredDocument& stored) {
        TReturnDocument::UpdateSourceFlag(TReturKeluarDocument::SourceDef(), TReturKeluarDocument::Def(),
                                          stored.row.value("nonota").toString());
    };
    return def;
}

QVariant WarehouseOf(const QString& nonota)
{
    // Reads the goods out's warehouse by number. It is used as the proposed return warehouse.
    return GetRow("SELECT idgudang FROM keluar WHERE nonota=" + QuotedSQL(nonota)).value("idgudang");
}

} // namespace

const TDocumentDef& TReturKeluarDocument::Def()
{
    static const TDocumentDef def = MakeDef();
    return def;
}

const TReturnSourceDef& TReturKeluarDocument::SourceDef()
{
    static const TReturnSourceDef source = MakeSource();
    return source;
}

TReturKeluarDocument::TReturKeluarDocument() : TReturnDocument(Def(), SourceDef()) {}

void TReturKeluarDocument::ChooseSource(const QString& nonota)
{
    TReturnDocument::ChooseSource(nonota);
    // The base class runs first, so its handling of the source is done before the warehouse is
    // proposed. A warehouse already chosen, or any stored document, keeps its own.
    if (IsNew() && Value("idgudangretur").toString().trimmed().isEmpty())
        SetValue("idgudangretur", WarehouseOf(nonota));
}

QVariantMap TReturKeluarDocument::Shown() const
{
    // LEFT JOINs keep the goods out's date even when its requester, position or department is
    // missing. The requester's department comes through his position (jabatan).
    QVariantMap shown =
        GetRow("SELECT j.tanggal tanggaljual, k.nama pemohon, d.namadepartemen deptpemohon FROM keluar j "
               "LEFT JOIN karyawan k ON k.idkaryawan=j.idpemohon LEFT JOIN jabatan jb ON jb.id=k.idjabatan "
               "LEFT JOIN departemen d ON d.iddepartemen=jb.iddepartemen WHERE j.nonota=" +
               QuotedSQL(SourceNumber()));
    // SqlLiteral renders the id as an integer literal.
    shown.insert("asalgudang", KwDB->GetString("SELECT asalgudang FROM gudang WHERE idgudang=" +
                                               SqlLiteral(TColumnKind::Integer, Value("idgudangretur"))));
    shown.insert("namakaryawan", KwDB->GetString("SELECT nama FROM karyawan WHERE idkaryawan=" +
                                                 SqlLiteral(TColumnKind::Integer, Value("idkaryawan"))));
    return shown;
}

QString TReturKeluarDocument::MissingField() const
{
    // A value counts as empty when it is null, blank or whitespace only. The first empty field, in
    // this order, is reported.
    auto empty = [this](const char* column) { return Value(column).toString().trimmed().isEmpty(); };
    if (empty("nonota"))
        return "Nomor Nota";
    if (empty("idkaryawan"))
        return "Karyawan";
    if (empty("idgudangretur"))
        return "Gudang Retur";
    return QString();
}

void TReturKeluarDocument::CompleteFromFile(const QJsonObject& file)
{
    // As the window proposes: the goods out's own warehouse unless the file names another.
    if (IsNew() && !file.contains("idgudangretur"))
        SetValue("idgudangretur", WarehouseOf(SourceNumber()));
    TReturnDocument::CompleteFromFile(file);
}
