#pragma once

#include "util/Decimal.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// What is still owed to suppliers, measured per purchase order: an order on terms other than
// cash (idtermin 1) owes its total less the settlements recorded against its number by debt
// payments (pembayaran_penyelesaian.saldo), never below 0. The credit limit of the order and
// receipt windows and the debt payment's choice of orders use this one measure.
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

} // namespace PurchaseDebt
