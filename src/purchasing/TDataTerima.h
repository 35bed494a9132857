#pragma once

#include "util/Decimal.h"

#include <QDate>
#include <QString>
#include <QVariant>

class TKwDataset;

// The goods receipt chosen in the receipt picker; nofaktur empty means nothing was chosen.
struct TDataTerima
{
    QDate tanggal;
    QVariant idsupplier;
    QVariant idgudang;
    QString nofaktur;
    QString namagudang;
    QString namasupplier;
    QString alamat;
    QString nonota;
    Decimal total;

    // Copies the current row of the picker's list by column name.
    static TDataTerima FromRow(const TKwDataset& row);
};
