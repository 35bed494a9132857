#pragma once

#include "app/AdminCommand.h"

// report NUMBER [--from yyyy-mm-dd] --to yyyy-mm-dd [--gudang ID] [--merk ID] [--tipe ID]
//        [--barang CODE] [--kategori ID] [--supplier ID] FILE
// writes stock report NUMBER (0 to 3) with its template into FILE as PDF, or, when FILE ends in
// ".xlsx", the report's rows as a spreadsheet (one row per record under its column titles).
// Without --from the period starts on the first day of the month of --to. A report without
// rows fails with "Data tidak ditemukan" and writes nothing. For scheduled reports.
int AdminReport(const AdminOptions& options, QTextStream& out);
