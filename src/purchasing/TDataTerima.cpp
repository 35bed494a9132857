/*
 * Builds a TDataTerima from the picker's current row, looking each field up by column name.
 */
#include "purchasing/TDataTerima.h"

#include "db/KwDataset.h"

TDataTerima TDataTerima::FromRow(const TKwDataset& row)
{
    // A column absent from the list gives an invalid QVariant, which the text fields turn into
    // empty strings.
    auto value = [&row](const char* name) {
        const TKwField* f = row.findField(QLatin1String(name));
        return f ? f->value() : QVariant();
    };
    TDataTerima d;
    d.tanggal = value("tanggal").toDate();
    d.idsupplier = value("idsupplier");
    d.idgudang = value("idgudang");
    d.nofaktur = value("nofaktur").toString();
    d.namagudang = value("namagudang").toString();
    d.namasupplier = value("namasupplier").toString();
    d.alamat = value("alamat").toString();
    d.nonota = value("nonota").toString();
    d.total = Decimal::fromVariant(value("total"));
    return d;
}
