#include "outgoing/TDataKeluar.h"

#include "db/KwDataset.h"

// Builds the goods-out picker's choice from the current row of its list, reading each column by
// name. A column the list lacks gives a null QVariant: an empty string, an invalid date, or false
// for the flags. posting and retur are true only for the value 1.
TDataKeluar TDataKeluar::FromRow(const TKwDataset& row)
{
    auto value = [&row](const char* name) {
        const TKwField* f = row.findField(QLatin1String(name));
        return f ? f->value() : QVariant();
    };
    TDataKeluar d;
    d.tanggal = value("tanggal").toDate();
    d.idpemohon = value("idpemohon");
    d.nonota = value("nonota").toString();
    d.noorderkeluar = value("noorderkeluar").toString();
    d.nofaktur = value("nofaktur").toString();
    d.pemohon = value("pemohon").toString();
    d.namadepartemen = value("namadepartemen").toString();
    d.total = Decimal::fromVariant(value("total"));
    d.idgudang = value("idgudang");
    d.asalgudang = value("asalgudang").toString();
    d.idpelanggan = value("idpelanggan");
    d.namapelanggan = value("namapelanggan").toString();
    d.posting = value("posting").toInt() == 1;
    d.retur = value("retur").toInt() == 1;
    return d;
}
