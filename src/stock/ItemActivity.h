#pragma once

#include "framework/RegisterPeriod.h"
#include "printing/KwReportTable.h"
#include "util/Decimal.h"

#include <QString>

class TKwDataset;

// One item's movements: every document line that moved it in a period, over the eleven kinds
// of document that move stock, newest first. Quantities are as entered on the line, in the
// line's unit; the kind label tells the direction ("Mutasi Asal" out of the source warehouse,
// "Mutasi Tujuan" into the destination). Posted and unposted documents are both listed.
namespace ItemActivity {

// The lines of the item in the period, as read from the server: jenis (the kind's number),
// kodetransaksi, kodebarang, tanggal, idgudang, posting, qty, idsatuan; in no order. An empty
// item code matches no line.
QString SQL(const QString& kodebarang, const TRegisterPeriod& period);

// Makes a dataset the item's list: SQL's lines with their names, newest first. Columns:
// jenistransaksi (the kind label), kodetransaksi, kodebarang, tanggal, idgudang, asalgudang,
// posting, qty, idsatuan, satuan, namabarang, tipe, merk. The names are read now; the dataset
// is closed when the period or the item changed, and read by its owner.
void Prepare(TKwDataset& list, const QString& kodebarang, const TRegisterPeriod& period);

// The item's list read at once (as Prepare makes it).
TKwReportTablePtr Open(const QString& kodebarang, const TRegisterPeriod& period);

// The item's whole stock on the card, over all warehouses and all time, in its base unit
// (0 for items outside the group "Stok").
Decimal TotalStock(const QString& kodebarang);

// The template of the printed list and the alias its rows go under.
QString TemplateName();
QString Alias();

} // namespace ItemActivity
