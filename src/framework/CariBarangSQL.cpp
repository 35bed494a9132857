/*
 * Builds the SELECT texts used to search goods and the lines of outgoing or received documents;
 * callers append their own conditions.
 */
#include "framework/CariBarangSQL.h"

namespace CariBarangSQL {

QString Base()
{
    // A price kept in another unit is divided by that unit's jumlahasli, and a missing price or
    // conversion gives 0. Stock sums kartu_stok in minus out for the row's warehouse, only for
    // grup 'Stok'. The trailing "where true" lets callers add conditions beginning with "and".
    return QStringLiteral(
        "SELECT b.*, m.merk, t.tipe, s.satuan, k.kategori, bs.idgudang, bh.idharga, g.asalgudang, "
        "COALESCE(IF(b.idsatuan=bh.idsatuan, bh.hargajual, bh.hargajual/bt.jumlahasli),0) hargajual, "
        "IF(b.grup='Stok', COALESCE((SELECT SUM(ks.stok_in-ks.stok_out) FROM kartu_stok ks "
        "WHERE ks.kodebarang=b.kodebarang AND ks.idgudang=bs.idgudang),0), 0) totalstok, "
        "0 stokorder "
        "FROM barang b "
        "LEFT JOIN satuan s ON s.idsatuan=b.idsatuan "
        "LEFT JOIN kategori k ON k.idkategori=b.idkategori "
        "LEFT JOIN barang_stok bs ON bs.kodebarang=b.kodebarang "
        "LEFT JOIN barang_harga bh ON bh.kodebarang=b.kodebarang "
        "LEFT JOIN gudang g ON g.idgudang=bs.idgudang "
        "LEFT JOIN merk m ON m.idmerk=b.idmerk "
        "LEFT JOIN tipe t ON t.idtipe=b.idtipe "
        "LEFT JOIN barang_satuan bt ON bt.kodebarang=b.kodebarang AND bt.idsatuan_konv=bh.idsatuan "
        "where true");
}

QString Transaksi(const QString& kind, const QString& suffix)
{
    // Any kind other than "keluar" reads terimadetail with hargabeli.
    const bool keluar = kind == QLatin1String("keluar");
    const QString price = keluar ? QStringLiteral("hargajual") : QStringLiteral("hargabeli");
    const QString table = keluar ? QStringLiteral("keluardetail") : QStringLiteral("terimadetail");
    // harganota is the price less the three discounts: 10000 - 500 - 0 - 200 gives 9300. suffix
    // follows the joins directly.
    return QStringLiteral("SELECT jd.kodebarang,b.nama,b.idsatuan, s.satuan,jd.qty, jd.") + price +
           QStringLiteral(",jd.disknominal,jd.disknilai,jd.diskabcnominal, (jd.") + price +
           QStringLiteral("-jd.disknominal-jd.disknilai-jd.diskabcnominal) as harganota  FROM ") + table +
           QStringLiteral(" jd   LEFT JOIN barang b ON b.kodebarang = jd.kodebarang   LEFT JOIN satuan s ON "
                          "s.idsatuan = b.idsatuan ") +
           suffix;
}

} // namespace CariBarangSQL
