#include "db/Numbering.h"

#include "db/KwDBModule.h"
#include "util/KwFunctions.h"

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

QString Numbering::Draw(const QString& counterName)
{
    TKwProc kode("sp_kode");
    kode.Arg(QuotedSQL(counterName)).Out("kode2");
    kode.Exec();
    const QVariant number = kode.OutValue("kode2");
    if (number.isNull() || number.toString().isEmpty())
        throw EKwError(QString("Nomor dokumen \"%1\" tidak dapat dibuat: penghitung nomornya belum ada.")
                           .arg(counterName));
    return number.toString();
}

QString Numbering::Draw(NDocumentKind kind)
{
    return Draw(DocumentKind(kind).tabel);
}

QString Numbering::DrawDisplayNumber(NDocumentKind kind)
{
    switch (kind) {
    case dkNotaTerima:
        return DrawDisplayNumber("terima", DocumentKind(kind).tabel);
    case dkNotaOrderBeli:
        return DrawDisplayNumber("orderbeli", DocumentKind(kind).tabel);
    default:
        throw EKwError(QString("Jenis dokumen %1 tidak memakai nomor nota tahunan").arg(kind));
    }
}

QString Numbering::DrawDisplayNumber(const QString& table, const QString& counterName)
{
    const QString counter = "tabel = " + QuotedSQL(counterName);
    const QString decision = Module().GetString(" SELECT CASE WHEN COUNT(YEAR(tanggal)) = 0 THEN \"ya\" ELSE "
                                                "\"tidak\" END keputusan  FROM " +
                                                table + " WHERE YEAR(tanggal) = YEAR(NOW()) ");
    if (decision == "ya")
        ExecSQL(" UPDATE tempnomor SET noakhir = 0 WHERE " + counter + " ");
    const QString number = Module().GetString(
        "SELECT CONCAT(RIGHT(1000 + noakhir + 1, 3), '/', prefix, '/', "
        "ELT(MONTH(NOW()), 'I', 'II', 'III', 'IV', 'V', 'VI', 'VII', 'VIII', 'IX', 'X', 'XI', 'XII'), '/', "
        "YEAR(NOW())) FROM tempnomor WHERE " +
        counter + " ORDER BY idnomor LIMIT 1 FOR UPDATE");
    if (number.isEmpty())
        throw EKwError(QString("Nomor dokumen \"%1\" tidak dapat dibuat: penghitung nomornya belum ada.")
                           .arg(counterName));
    ExecSQL(" UPDATE tempnomor SET noakhir = noakhir+1 WHERE " + counter + " ");
    return number;
}

void SeedCounters()
{
    Module();
    ExecSQL(Numbering::SeedCountersSQL());
}
