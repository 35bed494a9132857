#include "db/Numbering.h"

#include "db/KwDBModule.h"
#include "util/KwFunctions.h"

#include <optional>

namespace {

TKwDB& Module()
{
    if (!KwDB)
        throw EDatabaseError(0, "Modul database belum dibuat");
    return *KwDB;
}

} // namespace

QString Numbering::SeedCountersSQL()
{
    TKwSQL sql;
    sql.Table = "tempnomor";
    sql.SetFields({"idnomor", "noakhir", "prefix", "tabel"});
    sql.Quote = false;
    sql.InsertMode = TKwSQL::imReplace;
    sql.SetNoUpdateFields({"idnomor", "noakhir", "prefix"});
    for (const TDocumentKind& kind : DocumentKinds())
        sql.AddRow({QString::number(kind.id), "0", QuotedSQL(kind.prefix), QuotedSQL(kind.tabel)});
    return sql.InsertSQL();
}

namespace {

QString MissingCounter(const QString& counterName)
{
    return QString("Nomor dokumen \"%1\" tidak dapat dibuat: penghitung nomornya belum ada.")
        .arg(counterName);
}

// sp_kode's draw into @kw_kode (NULL when the counter does not exist).
QStringList DrawStatements(const QString& counterName)
{
    return {"SET @kw_kode = NULL", "CALL sp_kode(" + QuotedSQL(counterName) + ", @kw_kode)"};
}

// The display number's draw: the counter row locked and read, the year's restart decided under
// that lock (a document another workstation saved with the counter's previous number is
// committed before the lock is granted, and the program's sessions read committed rows), the
// counter written. Leaves the counter's id (NULL when there is none), the new value, the
// prefix and the server's year and month in user variables.
QStringList DisplayStatements(const QString& table, const QString& counterName)
{
    return {"SET @kw_nota_id = NULL, @kw_nota_akhir = NULL, @kw_nota_prefix = NULL, @kw_nota_tahun = NULL, "
            "@kw_nota_bulan = NULL",
            "SELECT idnomor, COALESCE(noakhir, 0), prefix, YEAR(NOW()), MONTH(NOW()) INTO @kw_nota_id, "
            "@kw_nota_akhir, @kw_nota_prefix, @kw_nota_tahun, @kw_nota_bulan FROM tempnomor WHERE tabel = " +
                QuotedSQL(counterName) + " ORDER BY idnomor LIMIT 1 FOR UPDATE",
            "SET @kw_nota_akhir = IF(EXISTS (SELECT 1 FROM " + table +
                " WHERE nonota LIKE CONCAT('%/', @kw_nota_tahun)), @kw_nota_akhir + 1, 1)",
            "UPDATE tempnomor SET noakhir = @kw_nota_akhir WHERE idnomor = @kw_nota_id"};
}

const QString DisplayValues = "@kw_nota_id AS id, @kw_nota_akhir AS akhir, @kw_nota_prefix AS prefix, "
                              "@kw_nota_tahun AS tahun, @kw_nota_bulan AS bulan";

QString DisplayNumber(const QVariantMap& drawn, const QString& counterName)
{
    if (drawn.value("id").isNull())
        throw EKwError(MissingCounter(counterName));
    static const QStringList roman{"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
    return QString("%1/%2/%3/%4")
        .arg(drawn.value("akhir").toLongLong() % 1000, 3, 10, QChar('0'))
        .arg(drawn.value("prefix").toString(), roman.value(drawn.value("bulan").toInt() - 1),
             drawn.value("tahun").toString());
}

QString Number(const QVariant& drawn, const QString& counterName)
{
    if (drawn.isNull() || drawn.toString().isEmpty())
        throw EKwError(MissingCounter(counterName));
    return drawn.toString();
}

QString DisplayTable(NDocumentKind kind)
{
    switch (kind) {
    case dkNotaTerima:
        return "terima";
    case dkNotaOrderBeli:
        return "orderbeli";
    default:
        throw EKwError(QString("Jenis dokumen %1 tidak memakai nomor nota tahunan").arg(kind));
    }
}

// Whether the draw needs a transaction of its own (the caller has none), so that the
// counter's lock holds from the decision to the new counter value.
bool NeedsOwnTransaction()
{
    return !KwTransaction::Active() && !Module().GetBool("SELECT @@in_transaction = 1 OR @@autocommit = 0");
}

} // namespace

QString Numbering::Draw(const QString& counterName)
{
    Module();
    const auto results = RunBatch(DrawStatements(counterName) << "SELECT @kw_kode AS kode");
    return Number(results.value(0).value(0).value("kode"), counterName);
}

QString Numbering::Draw(NDocumentKind kind)
{
    return Draw(DocumentKind(kind).tabel);
}

QString Numbering::DrawDisplayNumber(NDocumentKind kind)
{
    return DrawDisplayNumber(DisplayTable(kind), DocumentKind(kind).tabel);
}

QString Numbering::DrawDisplayNumber(const QString& table, const QString& counterName)
{
    std::optional<KwTransaction> own;
    if (NeedsOwnTransaction())
        own.emplace();
    const auto results = RunBatch(DisplayStatements(table, counterName) << "SELECT " + DisplayValues);
    const QString number = DisplayNumber(results.value(0).value(0), counterName);
    if (own)
        own->Commit();
    return number;
}

QPair<QString, QString> Numbering::DrawWithDisplayNumber(NDocumentKind kind, NDocumentKind displayKind)
{
    const QStringList statements = DrawSQL(kind, displayKind);
    std::optional<KwTransaction> own;
    if (NeedsOwnTransaction())
        own.emplace();
    const QPair<QString, QString> numbers = Drawn(RunBatch(statements).value(0).value(0), kind, displayKind);
    if (own)
        own->Commit();
    return numbers;
}

QStringList Numbering::DrawSQL(NDocumentKind kind, int displayKind)
{
    QStringList statements = DrawStatements(DocumentKind(kind).tabel);
    if (displayKind <= 0)
        return statements << "SELECT @kw_kode AS kode";
    const NDocumentKind display = NDocumentKind(displayKind);
    return statements + DisplayStatements(DisplayTable(display), DocumentKind(display).tabel)
           << "SELECT @kw_kode AS kode, " + DisplayValues;
}

QPair<QString, QString> Numbering::Drawn(const QVariantMap& row, NDocumentKind kind, int displayKind)
{
    const QString number = Number(row.value("kode"), DocumentKind(kind).tabel);
    if (displayKind <= 0)
        return {number, QString()};
    return {number, DisplayNumber(row, DocumentKind(NDocumentKind(displayKind)).tabel)};
}

void SeedCounters()
{
    Module();
    ExecSQL(Numbering::SeedCountersSQL());
}
