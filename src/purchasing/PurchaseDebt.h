#pragma once

#include "util/Decimal.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// What is still owed to suppliers, measured per purchase order: an order on terms other than
// cash (idtermin 1) owes its total less the settlements recorded against its number by debt
// payments (pembayaran_penyelesaian.saldo), never below 0. The credit limit of the order and
// receipt windows, the debt payment's choice of orders and its maximum, and the due-date
// reminder (the receipts' share, ReceiptDebtSQL) use this one measure.
namespace PurchaseDebt {

// The SQL expression of the outstanding amount of the order with the given alias:
//   GREATEST(COALESCE(o.subtotal-o.disknominal-o.disknilai-o.diskabcnominal+o.pajaknominal,0)
//            - COALESCE((SELECT SUM(pp.saldo) FROM pembayaran_penyelesaian pp
//                        WHERE pp.nofaktur=o.noorder),0), 0)
QString OrderOutstandingSQL(const QString& alias);

// The outstanding amount of one order (0 for cash terms or an unknown number).
Decimal OrderOutstanding(const QString& noorder);

// The supplier's outstanding debt over its non-cash orders, leaving out the given orders.
Decimal SupplierDebt(const QVariant& idsupplier, const QStringList& leftOutOrders = QStringList());

// The credit-limit check of a document of the given total on the given terms, run inside the
// saving transaction: the supplier's row is locked (so two documents of one supplier are
// checked one after the other), and when its limit is above 0 and the terms are not cash, a
// total that brings the debt (without leftOutOrders) above the limit is refused with
// "Hutang anda terhadap supplier <nama> sudah mencapai batas, Silakan anda bayar tagihan
// terlebih dahulu". A total that reaches the limit exactly is accepted.
void CheckCreditLimit(const QVariant& idsupplier, const QVariant& idtermin, Decimal total,
                      const QStringList& leftOutOrders);
// The same in two steps, for a save that reads several rows in one round trip: the locking
// read of the supplier's row, and the check on the row it gave (empty: no such supplier).
QString LockSupplierSQL(const QVariant& idsupplier);
void CheckCreditLimit(const QVariantMap& supplier, const QVariant& idsupplier, const QVariant& idtermin,
                      Decimal total, const QStringList& leftOutOrders);

// What the receipts owe, from the same measure: an order's settlements are spread over its
// receipts on credit, oldest due date first (ties by receipt number), so that a receipt is
// paid once the settlements cover it and the receipts before it; and no receipt owes more than
// what its order still owes after the receipts before it. A receipt without an order owes its
// total. A derived table (without its alias) with one row per receipt on credit terms (the
// receipt's and its order's terms other than cash): nofaktur, noorder, idsupplier, tanggal,
// jatuhtempo, total (the receipt's total), terbayar (total less sisaHutang) and sisaHutang.
QString ReceiptDebtSQL();

// The paid marks of the given orders, in the caller's transaction: orderbeli.pembayaran and
// the pembayaran mark of every receipt of the order are 1 while any settlement names the
// order, 0 otherwise. Run after the settlements of an order changed (a payment saved or
// deleted) and after a receipt of it was written.
void UpdatePaidMarks(const QStringList& orders);
// Its statements (none without an order).
QStringList UpdatePaidMarksSQL(const QStringList& orders);

} // namespace PurchaseDebt
