#include "purchasing/PurchaseDebt.h"

#include "db/KwDBModule.h"
#include "util/KwFunctions.h"

namespace PurchaseDebt {

namespace {
const int CashTerms = 1;

bool IsCash(const QVariant& idtermin)
{
    bool ok = false;
    return idtermin.toInt(&ok) == CashTerms && ok;
}
} // namespace

QString OrderOutstandingSQL(const QString& alias)
{
    const QString o = alias + ".";
    return "GREATEST(COALESCE(" + o + "subtotal-" + o + "disknominal-" + o + "disknilai-" + o +
           "diskabcnominal+" + o +
           "pajaknominal,0) - COALESCE((SELECT SUM(pp.saldo) FROM pembayaran_penyelesaian pp WHERE "
           "pp.nofaktur=" +
           o + "noorder),0), 0)";
}

Decimal OrderOutstanding(const QString& noorder)
{
    return KwDB->GetDecimal(
        "SELECT " + OrderOutstandingSQL("o") +
        " FROM orderbeli o WHERE COALESCE(o.idtermin,0)<>1 AND o.noorder=" + QuotedSQL(noorder));
}

Decimal SupplierDebt(const QVariant& idsupplier, const QStringList& leftOutOrders)
{
    QString sql = "SELECT COALESCE(SUM(" + OrderOutstandingSQL("o") +
                  "),0) FROM orderbeli o WHERE COALESCE(o.idtermin,0)<>1 AND o.idsupplier=" +
                  QString::number(idsupplier.toLongLong());
    QStringList quoted;
    for (const QString& number : leftOutOrders)
        if (!number.isEmpty())
            quoted << QuotedSQL(number);
    if (!quoted.isEmpty())
        sql += " AND o.noorder NOT IN (" + quoted.join(",") + ")";
    return KwDB->GetDecimal(sql);
}

void CheckCreditLimit(const QVariant& idsupplier, const QVariant& idtermin, Decimal total,
                      const QStringList& leftOutOrders)
{
    const QVariantMap supplier = GetRow("SELECT nama, maxhutang FROM supplier WHERE idsupplier=" +
                                        QString::number(idsupplier.toLongLong()) + " FOR UPDATE");
    if (supplier.isEmpty())
        throw EKwError("Supplier tidak ditemukan");
    const Decimal limit = Decimal::fromVariant(supplier.value("maxhutang"));
    if (limit <= Decimal() || IsCash(idtermin))
        return;
    if (total + SupplierDebt(idsupplier, leftOutOrders) > limit)
        throw EKwError("Hutang anda terhadap supplier " + supplier.value("nama").toString() +
                       " sudah mencapai batas, Silakan anda bayar tagihan terlebih dahulu");
}

} // namespace PurchaseDebt
