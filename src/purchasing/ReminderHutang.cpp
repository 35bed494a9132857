/*
 * Builds the reminder's list queries as SQL text and sums one of them. DebtSQL wraps
 * PurchaseDebt::ReceiptDebtSQL with supplier names, ReceivableSQL computes the goods-out rows
 * directly, and Total sums sisaHutang over either list used as a derived table.
 */
#include "purchasing/ReminderHutang.h"

#include "db/KwDBModule.h"
#include "purchasing/PurchaseDebt.h"

namespace ReminderHutang {

namespace {
QString CutOff(int days, const QString& today)
{
    // Example: days 3 with today CURRENT_DATE() gives (CURRENT_DATE() + INTERVAL 3 DAY). Both
    // lists keep only due dates strictly before this value.
    return "(" + today + " + INTERVAL " + QString::number(days) + " DAY)";
}
} // namespace

QString DebtSQL(int days, const QString& today)
{
    // The supplier is LEFT JOINed, so a receipt whose supplier row is missing is still listed,
    // with a null namasupplier. Only rows still owing more than 0 are kept.
    return "SELECT r.nofaktur, s.nama namasupplier, r.tanggal, r.jatuhtempo, r.total, r.terbayar, "
           "r.sisaHutang, "
           "DATEDIFF(r.jatuhtempo," +
           today + ") bataswaktu FROM (" + PurchaseDebt::ReceiptDebtSQL() +
           ") r LEFT JOIN supplier s ON s.idsupplier=r.idsupplier WHERE r.jatuhtempo < " +
           CutOff(days, today) + " AND r.sisaHutang>0 ORDER BY r.jatuhtempo ASC, r.nofaktur";
}

QString ReceivableSQL(int days, const QString& today)
{
    // No window records receivable settlements; those that exist are subtracted.
    const QString total = "COALESCE(j.subtotal-j.disknominal-j.disknilai-j.diskabcnominal+j.pajaknominal,0)";
    const QString paid =
        "COALESCE((SELECT SUM(pp.saldo) FROM penerimaan_penyelesaian pp WHERE pp.nonota=j.nonota),0)";
    // sisaHutang is computed inside the derived table r so that the outer WHERE can filter on it,
    // and terbayar is derived from it afterwards. Example: total 500 with 200 settled gives
    // sisaHutang 300 and terbayar 200; settlements above 500 give 0, and the row drops out.
    return "SELECT r.*, r.total-r.sisaHutang terbayar FROM (SELECT j.nonota, p.nama namapelanggan, "
           "j.tanggal, "
           "j.jatuhtempo, " +
           total + " total, GREATEST(" + total + "-" + paid + ",0) sisaHutang, DATEDIFF(j.jatuhtempo," +
           today +
           ") bataswaktu FROM keluar j LEFT JOIN pelanggan p ON p.idpelanggan=j.idpelanggan WHERE "
           "COALESCE(j.idtermin,0)<>1 AND j.jatuhtempo < " +
           CutOff(days, today) + ") r WHERE r.sisaHutang>0 ORDER BY r.jatuhtempo ASC, r.nonota";
}

Decimal Total(const QString& listSQL)
{
    // Both lists end in ORDER BY, so each is wrapped as a derived table to be summed; an empty
    // list sums to 0 through the COALESCE.
    return KwDB->GetDecimal("SELECT COALESCE(SUM(sisaHutang),0) FROM (" + listSQL + ") AS t");
}

} // namespace ReminderHutang
