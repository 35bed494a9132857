#pragma once

#include <QDate>
#include <QVariant>

// The due date on payment terms of hari days, bulan months and tahun years: the date with
// tahun added to its year (29 February becomes 28 February outside leap years), then moved on
// by bulan months (a day that month does not have becomes its last day), then by hari days.
// 31 January + 1 month falls on the last day of February; 20 March + 14 days on 3 April.
QDate DueDate(const QDate& date, int hari, int bulan, int tahun);

// The due date of a date on the terms with that id (read from `termin`); the date itself for
// terms that do not exist.
QDate DueDateOnTerms(const QDate& date, const QVariant& idtermin);
