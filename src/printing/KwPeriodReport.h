#pragma once

#include "printing/KwReportTable.h"
#include "printing/KwReportVariables.h"

#include <QDate>
#include <QString>

// What every report of a period reads beside its own rows, whether a window or the command
// line prints it: the variables NamaPerusahaan, AlamatPerusahaan, TelpPerusahaan (the company
// profile), Judul (the window's caption), Tgl1, Tgl2, Tanggal1, Tanggal2 (the period, each date
// twice) and NamaUser, in that order; and the session's "Company" dataset, which the first
// report of the session creates with the same texts (later reports only re-read it).
namespace KwPeriodReport {

TKwReportVariables Variables(const QString& judul, const QDate& from, const QDate& to, const QString& user);
TKwReportTablePtr Company(const QString& judul, const QDate& from, const QDate& to, const QString& user);

} // namespace KwPeriodReport
