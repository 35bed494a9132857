#pragma once

#include "util/Decimal.h"

#include <QDate>
#include <QString>
#include <QVariant>

class TKwDataset;

// The goods out chosen in the goods-out picker (PickKeluar), for the return of goods out and
// the exchange with a customer; nonota empty means nothing was chosen.
struct TDataKeluar
{
    QDate tanggal;
    QVariant idpemohon;     // the requester of the goods out
    QString nonota;         // the goods out's number
    QString noorderkeluar;  // its outgoing order
    QString nofaktur;       // its reference number (empty when none)
    QString pemohon;        // the requester's name
    QString namadepartemen; // the department of his position
    Decimal total;
    QVariant idgudang; // the warehouse the goods left
    QString asalgudang;
    QVariant idpelanggan; // its customer (the general customer unless the data come from elsewhere)
    QString namapelanggan;
    bool posting = false; // its stock is booked
    bool retur = false;   // a return names it

    // Copies the current row of the picker's list by column name.
    static TDataKeluar FromRow(const TKwDataset& row);
};
