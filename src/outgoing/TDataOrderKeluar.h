#pragma once

#include "util/Decimal.h"

#include <QDate>
#include <QString>
#include <QVariant>

class TKwDataset;

// The outgoing order chosen in the order picker (PickOrderKeluar); noorderkeluar empty means
// nothing was chosen.
struct TDataOrderKeluar
{
    QDate tanggal;
    QVariant idpemohon; // the requester ("Pemohon")
    QString noorderkeluar;
    QString pemohon;        // his name
    QString namadepartemen; // the department of his position
    Decimal total;
    QVariant idkaryawan; // the employee the goods go to ("Kepada")
    QString namakaryawan;
    QString deptKepada;

    // Copies the current row of the picker's list by column name.
    static TDataOrderKeluar FromRow(const TKwDataset& row);
};
