#pragma once

#include "util/Decimal.h"

#include <QString>

// What the due-date reminder lists: the goods receipts on credit whose due date falls before
// a cut-off day and on which something is still owed (PurchaseDebt::ReceiptDebtSQL: an
// order's settlements spread over its receipts, oldest due date first), and, for the hidden
// receivables section, the goods out on credit likewise. The cut-off is the server's date plus
// "Lama" days, taken by the server itself, so that it and the due dates come from one clock:
// with 0 days a receipt due yesterday is listed and one due today is not.
namespace ReminderHutang {

// The debt rows, oldest due date first: nofaktur, namasupplier, tanggal, jatuhtempo, total,
// terbayar, sisaHutang, bataswaktu (days from the server's date to the due date, negative
// when overdue). `today` is the SQL expression of the day the cut-off counts from; tests
// give a fixed date.
QString DebtSQL(int days, const QString& today = QStringLiteral("CURRENT_DATE()"));
// The receivable rows: nonota, namapelanggan, tanggal, jatuhtempo, total, terbayar,
// sisaHutang, bataswaktu.
QString ReceivableSQL(int days, const QString& today = QStringLiteral("CURRENT_DATE()"));
// The sum of sisaHutang over the rows of one of the lists (0 when it is empty).
Decimal Total(const QString& listSQL);

} // namespace ReminderHutang
