#pragma once

#include "app/AdminCommand.h"

// reminder [--days N]
// prints what the due-date reminder lists with "Lama" N (0 when not given): one line per
// receipt, oldest due date first, its due date (dd/MM/yyyy), supplier, receipt number,
// total, paid and outstanding amount separated by tabs, amounts the Indonesian way; then the
// line "Total Hutang" TAB the sum owed. For a morning e-mail from cron.
int AdminReminder(const AdminOptions& options, QTextStream& out);
