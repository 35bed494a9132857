#pragma once

#include "util/Decimal.h"

#include <QDate>
#include <QString>
#include <QVariant>

class TKwDataset;

// The purchase order chosen in the order picker; noorder empty means nothing was chosen.
struct TDataOrder
{
    QDate tanggal;
    QString noorder;
    QString nonota;
    QVariant idsupplier;
    QString namasuplier;
    QString alamatsup;
    QString telpsupplier;
    Decimal total;
    Decimal sisaHutang; // the outstanding amount, when the picker's list computes it

    // Copies the current row of the picker's list by column name.
    static TDataOrder FromRow(const TKwDataset& row);
};
