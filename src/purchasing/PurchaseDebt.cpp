/*
 * Builds the SQL for the purchase-debt measure and runs it. OrderOutstandingSQL is the one
 * expression that OrderOutstanding, SupplierDebt and ReceiptDebtSQL all embed, so all three see
 * the same figure. CheckCreditLimit either locks the supplier row itself or takes a row the caller
 * already read with LockSupplierSQL, then adds the document total to SupplierDebt and compares the
 * sum with maxhutang. UpdatePaidMarks runs the two statements of UpdatePaidMarksSQL in order, and
 * the receipts copy the mark just written on their order.
 */
#include "purchasing/PurchaseDebt.h"

#include "db/KwDBModule.h"
#include "util/KwFunctions.h"

namespace PurchaseDebt {

namespace {
const int CashTerms = 1;

// Gives true only when idtermin converts to an integer and that integer is CashTerms. A null or
// non-numeric value gives false, so such terms are still checked against the limit.
bool IsCash(const QVariant& idtermin)
{
    bool ok = false;
    return idtermin.toInt(&ok) == CashTerms && ok;
}
} // namespace

QString OrderOutstandingSQL(const QString& alias)
{
    // Example with alias "o": subtotal 1000, disknominal 100, pajaknominal 90 and the other
    // discounts 0 give 990. Settlements of 500 then give GREATEST(990-500,0)=490, and settlements
    // of 1200 give 0.
    const QString o = alias + ".";
    return "GREATEST(COALESCE(" + o + "subtotal-" + o + "disknominal-" + o + "disknilai-" + o +
           "diskabcnominal+" + o +
           "pajaknominal,0) - COALESCE((SELECT SUM(pp.saldo) FROM pembayaran_penyelesaian pp WHERE "
           "pp.nofaktur=" +
           o + "noorder),0), 0)";
}

Decimal OrderOutstanding(const QString& noorder)
{
    // The WHERE filters out cash orders, so for them, as for an unknown number, the query reads no
    // row.
    return KwDB->GetDecimal(
        "SELECT " + OrderOutstandingSQL("o") +
        " FROM orderbeli o WHERE COALESCE(o.idtermin,0)<>1 AND o.noorder=" + QuotedSQL(noorder));
}

Decimal SupplierDebt(const QVariant& idsupplier, const QStringList& leftOutOrders)
{
    // idsupplier is inserted as the number from toLongLong, so a value that does not convert
    // becomes 0.
    QString sql = "SELECT COALESCE(SUM(" + OrderOutstandingSQL("o") +
                  "),0) FROM orderbeli o WHERE COALESCE(o.idtermin,0)<>1 AND o.idsupplier=" +
                  QString::number(idsupplier.toLongLong());
    // Empty order numbers are dropped. When none remain, no NOT IN clause is added, which avoids
    // an empty list.
    QStringList quoted;
    for (const QString& number : leftOutOrders)
        if (!number.isEmpty())
            quoted << QuotedSQL(number);
    if (!quoted.isEmpty())
        sql += " AND o.noorder NOT IN (" + quoted.join(",") + ")";
    return KwDB->GetDecimal(sql);
}

QString LockSupplierSQL(const QVariant& idsupplier)
{
    return "SELECT nama, maxhutang FROM supplier WHERE idsupplier=" +
           QString::number(idsupplier.toLongLong()) + " FOR UPDATE";
}

void CheckCreditLimit(const QVariant& idsupplier, const QVariant& idtermin, Decimal total,
                      const QStringList& leftOutOrders)
{
    // The supplier row is read with FOR UPDATE, so the lock lasts only as long as the caller's
    // transaction; this must run inside it.
    CheckCreditLimit(GetRow(LockSupplierSQL(idsupplier)), idsupplier, idtermin, total, leftOutOrders);
}

void CheckCreditLimit(const QVariantMap& supplier, const QVariant& idsupplier, const QVariant& idtermin,
                      Decimal total, const QStringList& leftOutOrders)
{
    if (supplier.isEmpty())
        throw EKwError("Supplier tidak ditemukan");
    // A limit of 0 or below means no limit. Example: limit 5000, debt 3000 and total 2000 give
    // 5000 and are accepted; a total of 2001 is refused.
    const Decimal limit = Decimal::fromVariant(supplier.value("maxhutang"));
    if (limit <= Decimal() || IsCash(idtermin))
        return;
    if (total + SupplierDebt(idsupplier, leftOutOrders) > limit)
        throw EKwError("Hutang anda terhadap supplier " + supplier.value("nama").toString() +
                       " sudah mencapai batas, Silakan anda bayar tagihan terlebih dahulu");
}

QString ReceiptDebtSQL()
{
    // Per receipt: its total, the settlements of its order, the totals of the order's receipts
    // due before it (earlier) and what the order still owes. Paid is the part of the
    // settlements left after the earlier receipts, at most the receipt's total; the rest is
    // owed, at most what the order owes beyond the unpaid part of the earlier receipts.
    const QString total = "COALESCE(b.subtotal-b.disknominal-b.disknilai-b.diskabcnominal+b.pajaknominal,0)";
    // Settlements are joined by order number (st.nofaktur=b.noorder). earlier sums the totals of
    // the same order's receipts that sort before this one by jatuhtempo, then nofaktur, and is 0
    // for the first of them.
    const QString inner =
        "SELECT b.nofaktur, b.noorder, b.idsupplier, b.tanggal, b.jatuhtempo, " + total +
        " AS total, COALESCE(st.settled,0) AS settled, COALESCE(SUM(" + total +
        ") OVER (PARTITION BY b.noorder ORDER BY b.jatuhtempo, b.nofaktur ROWS BETWEEN UNBOUNDED "
        "PRECEDING AND 1 PRECEDING),0) AS earlier, IF(o.noorder IS NULL, NULL, " +
        OrderOutstandingSQL("o") +
        ") AS orderowed FROM terima b LEFT JOIN orderbeli o ON o.noorder=b.noorder "
        "LEFT JOIN (SELECT nofaktur, SUM(saldo) settled FROM pembayaran_penyelesaian GROUP BY nofaktur) st "
        "ON st.nofaktur=b.noorder WHERE COALESCE(b.idtermin,0)<>1 AND COALESCE(o.idtermin,0)<>1";
    const QString unpaid = "(d.total-LEAST(d.total,GREATEST(0,d.settled-d.earlier)))";
    // Example: order total 300 with settlements 150, so orderowed is 150. Receipt A (100, due
    // first) has earlier 0, so unpaid is 100-LEAST(100,150)=0 and it owes 0. Receipt B (200) has
    // earlier 100, so unpaid is 200-LEAST(200,50)=150, capped at 150-GREATEST(0,100-150)=150; it
    // owes 150 and terbayar is 50.
    const QString owed = "GREATEST(0,IF(d.orderowed IS NULL," + unpaid + ",LEAST(" + unpaid +
                         ",d.orderowed-GREATEST(0,d.earlier-d.settled))))";
    return "SELECT r.*, r.total-r.sisaHutang AS terbayar FROM (SELECT d.nofaktur, d.noorder, d.idsupplier, "
           "d.tanggal, d.jatuhtempo, d.total, " +
           owed + " AS sisaHutang FROM (" + inner + ") d) r";
}

QStringList UpdatePaidMarksSQL(const QStringList& orders)
{
    QStringList quoted;
    for (const QString& number : orders)
        if (!number.isEmpty())
            quoted << QuotedSQL(number);
    // With no non-empty number there is nothing to update, so no statements are returned rather
    // than an empty IN list.
    if (quoted.isEmpty())
        return QStringList();
    const QString list = "(" + quoted.join(",") + ")";
    // The second UPDATE reads the o.pembayaran that the first one writes, so the two must run in
    // this order.
    return {"UPDATE orderbeli o SET o.pembayaran=IF(EXISTS(SELECT 1 FROM pembayaran_penyelesaian pp WHERE "
            "pp.nofaktur=o.noorder),1,0) WHERE o.noorder IN " +
                list,
            "UPDATE terima t JOIN orderbeli o ON o.noorder=t.noorder SET t.pembayaran=o.pembayaran WHERE "
            "t.noorder IN " +
                list};
}

void UpdatePaidMarks(const QStringList& orders)
{
    for (const QString& sql : UpdatePaidMarksSQL(orders))
        ExecSQL(sql);
}

} // namespace PurchaseDebt
