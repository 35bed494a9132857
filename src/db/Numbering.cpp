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
    // A transaction of its own when the caller has none, so that the lock below holds from
    // the decision to the new counter value.
    std::optional<KwTransaction> own;
    if (!KwTransaction::Active() && !Module().GetBool("SELECT @@in_transaction = 1 OR @@autocommit = 0"))
        own.emplace();

    QSqlQuery counter = RunQuery("SELECT idnomor, COALESCE(noakhir, 0), prefix, YEAR(NOW()), MONTH(NOW()) "
                                 "FROM tempnomor WHERE tabel = " +
                                 QuotedSQL(counterName) + " ORDER BY idnomor LIMIT 1 FOR UPDATE");
    if (!counter.next())
        throw EKwError(QString("Nomor dokumen \"%1\" tidak dapat dibuat: penghitung nomornya belum ada.")
                           .arg(counterName));
    const QString id = counter.value(0).toString();
    const qlonglong last = counter.value(1).toLongLong();
    const QString prefix = counter.value(2).toString();
    const int year = counter.value(3).toInt();
    const int month = counter.value(4).toInt();

    // Decided under the counter's lock: a document another workstation saved with the
    // counter's previous number is committed before the lock is granted, and the program's
    // sessions read committed rows.
    const bool yearHasNumbers =
        Module().GetBool("SELECT EXISTS (SELECT 1 FROM " + table + " WHERE nonota LIKE " +
                         QuotedSQL("%/" + QString::number(year)) + ")");
    const qlonglong next = yearHasNumbers ? last + 1 : 1;
    ExecSQL("UPDATE tempnomor SET noakhir = " + QString::number(next) + " WHERE idnomor = " + id);
    if (own)
        own->Commit();

    static const QStringList roman{"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
    return QString("%1/%2/%3/%4")
        .arg(next % 1000, 3, 10, QChar('0'))
        .arg(prefix, roman.value(month - 1), QString::number(year));
}

void SeedCounters()
{
    Module();
    ExecSQL(Numbering::SeedCountersSQL());
}
