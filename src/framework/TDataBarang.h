#pragma once

#include "util/Decimal.h"

#include <QString>
#include <QVariant>

class TKwDataset;

// The item chosen in the item picker; kodebarang empty means nothing was chosen.
// Prices and stock are exact decimals, so a line computed from them does not drift.
struct TDataBarang
{
    QString kodebarang;
    QString barcode;
    QString nama;
    QString memo;
    QString grup;
    QString satuan;
    QString asalgudang;
    QString merk;
    QString tipe;
    QVariant idkategori; // integers; an empty column gives 0
    QVariant idgudang;
    QVariant idsatuan;
    QVariant berpajak;
    QVariant idmerk; // the columns' text
    QVariant idtipe;
    QVariant multisatuan; // integers
    QVariant konsinyasi;
    QVariant tutup;
    Decimal hargapokok;
    Decimal hargajual;
    Decimal totalstok;
    Decimal stokorder;

    // Copies the current row of a picker's list by column name.
    static TDataBarang FromRow(const TKwDataset& row);
};
