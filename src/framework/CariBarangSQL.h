#pragma once

#include <QString>

// The queries of the two item pickers.
namespace CariBarangSQL {

// The item picker's list: every column of barang, then merk, tipe, satuan, kategori, idgudang,
// idharga, asalgudang and the computed hargajual (per base unit), totalstok (the stock card
// of the item in that warehouse, 0 for items outside the group "Stok") and stokorder (0).
// One row per item, warehouse and price row; it ends in "where true" so that a caller's
// suffix (" group by kodebarang", " and bs.idgudang=1", " and b.kodebarang=null union
// select ...") follows it directly.
QString Base();

// The document-line picker's list over the lines of goods out (kind "keluar", price
// hargajual) or of goods receipts (any other kind, price hargabeli), followed by the
// caller's suffix that selects the document's lines.
QString Transaksi(const QString& kind, const QString& suffix);

} // namespace CariBarangSQL
