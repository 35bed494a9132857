/*
 * Builds the period variables and the session's "Company" dataset from the same texts. Tanggal1
 * and Tanggal2 exist only as variables, not as dataset columns.
 */
#include "printing/KwPeriodReport.h"

#include "db/TypeUnit.h"
#include "printing/KwCompanyDataset.h"

namespace KwPeriodReport {

TKwReportVariables Variables(const QString& judul, const QDate& from, const QDate& to, const QString& user)
{
    TKwReportVariables v;
    // Names and values pair by position, so the nine entries of each list must stay in the same
    // order. The period dates appear twice, as Tgl and as Tanggal.
    v.SetVariables({"NamaPerusahaan", "AlamatPerusahaan", "TelpPerusahaan", "Judul", "Tgl1", "Tgl2",
                    "Tanggal1", "Tanggal2", "NamaUser"},
                   {::Company[cpNama], ::Company[cpAlamat], ::Company[cpTelp], judul, from, to, from, to, user});
    return v;
}

TKwReportTablePtr Company(const QString& judul, const QDate& from, const QDate& to, const QString& user)
{
    // These columns take effect only if no earlier report has created the dataset in this session.
    return TKwCompanyDataset::Open({{"NamaPerusahaan", ::Company[cpNama]},
                                    {"AlamatPerusahaan", ::Company[cpAlamat]},
                                    {"TelpPerusahaan", ::Company[cpTelp]},
                                    {"Judul", judul},
                                    {"Tgl1", from},
                                    {"Tgl2", to},
                                    {"NamaUser", user}});
}

} // namespace KwPeriodReport
