/*
 * Defines the purchase-return document on top of TReturnDocument. MakeDef and MakeSource build its
 * columns, working table, stock procedure and receipt source, and Def and SourceDef cache them.
 * The warehouse follows the receipt: ChooseSource and CompleteFromFile set it in the document,
 * while TakeFromSource puts the source row's idgudang into save.extra and FillHeader writes that
 * value. After a post check and after a delete, the generic return code is called with this
 * document's two definitions.
 */
#include "purchasing/ReturTerimaDocument.h"

#include "db/KwDBModule.h"
#include "db/TypeUnit.h"
#include "util/KwFunctions.h"

namespace {

// Input columns are entered by the user; those marked insertOnly are written only when the row is
// first inserted.
TDocumentColumn In(const QString& name, TColumnKind kind = TColumnKind::Text, bool insertOnly = false)
{
    return {name, kind, TDocumentColumn::Input, insertOnly};
}
// Computed columns are filled by the code, not entered, and default to Integer.
TDocumentColumn Out(const QString& name, TColumnKind kind = TColumnKind::Integer)
{
    return {name, kind, TDocumentColumn::Computed, false};
}

TReturnSourceDef MakeSource()
{
    return {"terima",   "nofaktur",   "terimadetail", "hargabeli",
            "nofaktur", "Penerimaan", "qtybeli",      "qty terima"};
}

TDocumentDef MakeDef()
{
    TDocumentDef def;
    def.kind = "returterima";
    def.keyField = "noreturbeli";
    def.caption = "Retur Penerimaan";
    // idgudang is computed, so its stored value comes from FillHeader, not from what the user
    // typed.
    def.header = {{"noreturbeli", TColumnKind::Text, TDocumentColumn::Key, false},
                  In("tanggal", TColumnKind::Date),
                  In("nofaktur", TColumnKind::Text, true),
                  In("idkaryawan", TColumnKind::Integer),
                  Out("idgudang"),
                  In("memo"),
                  Out("iduser"),
                  Out("tgledit", TColumnKind::DateTime),
                  Out("posting")};
    def.lines = {
        TReturnDocument::LineTable("returterima_detail", "noreturbeli", "returterima_detailtemp", "qtybeli")};
    def.numberKind = dkReturTerima;
    def.stockProcedure = "sp_kartu_stok_returterima";
    def.cardKinds = {5};
    def.menuId = 22;
    def.menuAction = "_ReturPenerimaanBarang";
    def.notaKind = dkReturTerima;
    def.checkPost = [](const TStoredDocument& stored) {
        TReturnDocument::CheckStored(TReturTerimaDocument::SourceDef(), TReturTerimaDocument::Def(), stored);
    };
    // Passes the deleted return's nofaktur, so UpdateSourceFlag works on the receipt that return
    // referred to.
    def.afterDelete = [](const TStoredDocument& stored) {
        TReturnDocument::UpdateSourceFlag(TReturTerimaDocument::SourceDef(), TReturTerimaDocument::Def(),
                                          stored.row.value("nofaktur").toString());
    };
    return def;
}

} // namespace

const TDocumentDef& TReturTerimaDocument::Def()
{
    // Built on the first call and shared by every instance. The lambdas inside call Def and
    // SourceDef again, and by then both return these same objects.
    static const TDocumentDef def = MakeDef();
    return def;
}

const TReturnSourceDef& TReturTerimaDocument::SourceDef()
{
    static const TReturnSourceDef source = MakeSource();
    return source;
}

TReturTerimaDocument::TReturTerimaDocument() : TReturnDocument(Def(), SourceDef()) {}

void TReturTerimaDocument::ChooseSource(const QString& nofaktur)
{
    // The base call runs first. The warehouse is set only on a new return, so a loaded return
    // keeps its stored warehouse.
    TReturnDocument::ChooseSource(nofaktur);
    if (IsNew())
        SetValue(
            "idgudang",
            GetRow("SELECT idgudang FROM terima WHERE nofaktur=" + QuotedSQL(nofaktur)).value("idgudang"));
}

QVariantMap TReturTerimaDocument::Shown() const
{
    // Looks up the return's receipt number and header ids. An unknown receipt gives an empty map,
    // to which the two names are still added.
    QVariantMap shown = GetRow("SELECT b.tanggal tanggalbeli, s.nama namasupplier, s.alamat FROM terima b "
                               "LEFT JOIN supplier s ON s.idsupplier=b.idsupplier WHERE b.nofaktur=" +
                               QuotedSQL(SourceNumber()));
    shown.insert("asalgudang", KwDB->GetString("SELECT asalgudang FROM gudang WHERE idgudang=" +
                                               SqlLiteral(TColumnKind::Integer, Value("idgudang"))));
    shown.insert("namakaryawan", KwDB->GetString("SELECT nama FROM karyawan WHERE idkaryawan=" +
                                                 SqlLiteral(TColumnKind::Integer, Value("idkaryawan"))));
    return shown;
}

QString TReturTerimaDocument::MissingField() const
{
    // Checks the columns in this order and returns the first empty one; a value of only spaces
    // counts as empty.
    auto empty = [this](const char* column) { return Value(column).toString().trimmed().isEmpty(); };
    if (empty("nofaktur"))
        return "Nomor Faktur";
    if (empty("idkaryawan"))
        return "Karyawan";
    if (empty("idgudang"))
        return "Gudang";
    return QString();
}

void TReturTerimaDocument::TakeFromSource(const QVariantMap& row, TDocumentSave& save)
{
    // row is the source receipt read during the save, so the stored warehouse is the receipt's
    // even if the document's value differs.
    save.extra.insert("idgudang", row.value("idgudang"));
}

void TReturTerimaDocument::FillHeader(TKwFieldValues& row, const TDocumentSave& save) const
{
    TReturnDocument::FillHeader(row, save);
    row.id("idgudang", save.extra.value("idgudang"));
}

void TReturTerimaDocument::CompleteFromFile(const QJsonObject& file)
{
    // Sets the warehouse from the receipt number the document holds at this point, before the base
    // completion applies the rest of the file.
    SetValue(
        "idgudang",
        GetRow("SELECT idgudang FROM terima WHERE nofaktur=" + QuotedSQL(SourceNumber())).value("idgudang"));
    TReturnDocument::CompleteFromFile(file);
}
