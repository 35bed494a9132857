/*
 * Builds a TDataOrder from the picker's current row, looking each field up by column name.
 */
#include "purchasing/TDataOrder.h"

#include "db/KwDataset.h"

TDataOrder TDataOrder::FromRow(const TKwDataset& row)
{
    // A column absent from the list gives an empty string through text and an invalid QVariant
    // through value, so lists without some columns (such as sisaHutang) still convert.
    auto text = [&row](const char* name) {
        const TKwField* f = row.findField(QLatin1String(name));
        return f ? f->asString() : QString();
    };
    auto value = [&row](const char* name) {
        const TKwField* f = row.findField(QLatin1String(name));
        return f ? f->value() : QVariant();
    };
    TDataOrder d;
    d.tanggal = value("tanggal").toDate();
    d.noorder = text("noorder");
    d.nonota = text("nonota");
    d.idsupplier = value("idsupplier");
    d.namasuplier = text("namasuplier");
    d.alamatsup = text("alamatsup");
    d.telpsupplier = text("telpsupplier");
    d.total = Decimal::fromVariant(value("total"));
    d.sisaHutang = Decimal::fromVariant(value("sisaHutang"));
    return d;
}
