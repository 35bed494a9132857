#pragma once

#include "db/KwDataset.h"

#include <QString>

// Compiles a filter expression over a dataset's fields into a record filter:
//     tipe = 'Stok' and (idparent <> 0 or kategori like 'A%')
// Comparisons: = <> != < > <= >= like, "is null", "is not null"; literals: 'text' (quotes
// doubled inside), numbers, dates as 'yyyy-mm-dd'; "and", "or", "not", parentheses. Text is
// compared without regard to case. An empty expression gives an empty filter (every row).
// Throws EKwError naming the fault on a text that does not parse or names no field.
TKwRecordFilter CompileFilterExpression(const TKwDataset& ds, const QString& expression);
