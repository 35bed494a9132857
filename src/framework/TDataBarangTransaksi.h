#pragma once

#include "util/Decimal.h"

#include <QString>
#include <QVariant>

class TKwDataset;

// The document line chosen in the document-line picker; kodebarang empty means nothing was
// chosen. harganota is the line's unit price less its three discount amounts.
struct TDataBarangTransaksi
{
    QString kodebarang;
    QString nama;
    QString satuan;
    QVariant idsatuan; // an integer
    qint64 qty = 0;    // whole units
    Decimal harganota;

    // Copies the current row of the picker's list by column name.
    static TDataBarangTransaksi FromRow(const TKwDataset& row);
};
