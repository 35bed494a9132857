#include "outgoing/TDataOrderKeluar.h"

#include "db/KwDataset.h"

// Builds the order picker's choice from the current row of its list, column by column. A missing
// column yields a null value or an empty string. The ids stay as QVariant, so a null id stays
// distinguishable from 0.
TDataOrderKeluar TDataOrderKeluar::FromRow(const TKwDataset& row)
{
    auto value = [&row](const char* name) {
        const TKwField* f = row.findField(QLatin1String(name));
        return f ? f->value() : QVariant();
    };
    TDataOrderKeluar d;
    d.tanggal = value("tanggal").toDate();
    d.idpemohon = value("idpemohon");
    d.noorderkeluar = value("noorderkeluar").toString();
    d.pemohon = value("pemohon").toString();
    d.namadepartemen = value("namadepartemen").toString();
    d.total = Decimal::fromVariant(value("total"));
    d.idkaryawan = value("idkaryawan");
    d.namakaryawan = value("namakaryawan").toString();
    d.deptKepada = value("deptKepada").toString();
    return d;
}
