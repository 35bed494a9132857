/*
 * Copies a document-line picker row into TDataBarangTransaksi, turning a null idsatuan, harganota
 * or qty into 0 or an empty Decimal.
 */
#include "framework/TDataBarangTransaksi.h"

#include "db/KwDataset.h"

#include <cmath>

TDataBarangTransaksi TDataBarangTransaksi::FromRow(const TKwDataset& row)
{
    TDataBarangTransaksi d;
    d.kodebarang = row["kodebarang"].asString();
    d.nama = row["nama"].asString();
    d.satuan = row["satuan"].asString();
    d.idsatuan = QVariant(row["idsatuan"].isNull() ? 0 : row["idsatuan"].asInteger());
    d.harganota = row["harganota"].isNull() ? Decimal() : Decimal::fromVariant(row["harganota"].value());
    // Rounds to the nearest whole unit, with halves away from zero: 2.5 gives 3.
    d.qty = qint64(std::llround(row["qty"].isNull() ? 0.0 : row["qty"].asFloat()));
    return d;
}
