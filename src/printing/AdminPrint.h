#pragma once

#include "app/AdminCommand.h"

// print KIND NUMBER FILE.pdf: renders one document through its note template into a PDF
// without a window. A number without rows fails with "Data tidak ditemukan".
int AdminPrint(const AdminOptions& options, QTextStream& out);
