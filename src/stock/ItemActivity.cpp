#include "stock/ItemActivity.h"

#include "db/KwDBModule.h"
#include "util/KwFunctions.h"

#include <QStringList>

namespace ItemActivity {

namespace {

// One kind of document: its label, its lines joined to its header, and where date, warehouse
// and posting flag come from.
struct TMovementKind
{
    const char* label;
    const char* number; // the header's document number
    const char* from;   // lines l joined with their header h
    const char* date;
    const char* warehouse;
};

const TMovementKind Kinds[] = {
    {"Barang Keluar", "h.nonota", "keluardetail l join keluar h on h.nonota=l.nonota", "h.tanggal",
     "h.idgudang"},
    {"Penerimaan", "h.nofaktur", "terimadetail l join terima h on h.nofaktur=l.nofaktur", "h.tanggal",
     "h.idgudang"},
    {"Penyesuaian", "h.nostoktaking",
     "stoktaking_detail l join stoktaking h on h.nostoktaking=l.nostoktaking", "h.tanggal", "l.idgudang"},
    {"Mutasi Asal", "h.nomutasistok",
     "mutasistok_detail l join mutasistok h on h.nomutasistok=l.nomutasistok", "h.tanggal",
     "h.idgudang_asal"},
    {"Mutasi Tujuan", "h.nomutasistok",
     "mutasistok_detail l join mutasistok h on h.nomutasistok=l.nomutasistok", "h.tanggal",
     "h.idgudang_tujuan"},
    {"Retur keluar", "h.noreturjual",
     "returkeluar_detail l join returkeluar h on h.noreturjual=l.noreturjual", "h.tanggal",
     "h.idgudangretur"},
    {"Retur terima", "h.noreturbeli",
     "returterima_detail l join returterima h on h.noreturbeli=l.noreturbeli", "h.tanggal", "h.idgudang"},
    {"Pengembalian ke Supplier", "h.nopenukaransupplier",
     "penukaran_supplier_bs l join penukaran_supplier h on h.nopenukaransupplier=l.nopenukaransupplier",
     "h.tglpengembalian", "h.idgudangbs"},
    {"Penukaran dari Supplier", "h.nopenukaransupplier",
     "penukaran_supplier_standart l join penukaran_supplier h on h.nopenukaransupplier=l.nopenukaransupplier",
     "h.tglpenukaran", "h.idgudangstandart"},
    {"Pengembalian dari Pelanggan", "h.nopenukaranpelanggan",
     "penukaran_pelanggan_bs l join penukaran_pelanggan h on h.nopenukaranpelanggan=l.nopenukaranpelanggan",
     "h.tglpengembalian", "h.idgudangbs"},
    {"Penukaran ke Pelanggan", "h.nopenukaranpelanggan",
     "penukaran_pelanggan_standart l join penukaran_pelanggan h "
     "on h.nopenukaranpelanggan=l.nopenukaranpelanggan",
     "h.tglpenukaran", "h.idgudangstandart"},
};

QString selectOf(int i, const QString& item, const QString& from, const QString& to)
{
    const TMovementKind& k = Kinds[i];
    return QStringLiteral("select %1 as jenistransaksi, %2 as kodetransaksi, l.kodebarang, %3 as tanggal, "
                          "%4 as idgudang, g.asalgudang, h.posting, l.qty, l.idsatuan, s.satuan, "
                          "b.nama as namabarang, t.tipe, m.merk "
                          "from %5 "
                          "left join gudang g on g.idgudang=%4 "
                          "left join satuan s on s.idsatuan=l.idsatuan "
                          // every line is of the one item: its names are read once, not per line
                          "left join barang b on b.kodebarang=%6 "
                          "left join tipe t on t.idtipe=b.idtipe "
                          "left join merk m on m.idmerk=b.idmerk "
                          "where l.kodebarang=%6 and %3 between %7 and %8")
        .arg(QuotedSQL(QString::fromUtf8(k.label)), QLatin1String(k.number), QLatin1String(k.date),
             QLatin1String(k.warehouse), QLatin1String(k.from), item, from, to);
}

} // namespace

QString SQL(const QString& kodebarang, const TRegisterPeriod& period)
{
    const QString item = QuotedSQL(kodebarang);
    const QString from = QuotedDate(QStringLiteral("yyyy-mm-dd"), period.from);
    const QString to = QuotedDate(QStringLiteral("yyyy-mm-dd"), period.to);
    QStringList selects;
    for (int i = 0; i < int(sizeof(Kinds) / sizeof(Kinds[0])); ++i)
        selects << selectOf(i, item, from, to);
    return selects.join(QStringLiteral(" union all ")) + QStringLiteral(" order by tanggal desc");
}

Decimal TotalStock(const QString& kodebarang)
{
    return KwDB->GetDecimal(
        QStringLiteral(
            " select COALESCE(Sum(ks.stok_in-ks.stok_out),0) from kartu_stok ks LEFT JOIN barang b "
            "ON b.kodebarang=ks.kodebarang where ks.kodebarang=%1 and b.grup='Stok'")
            .arg(QuotedSQL(kodebarang)));
}

QString TemplateName()
{
    return QStringLiteral("DataAktifitasBarang.fr3");
}

QString Alias()
{
    return QStringLiteral("LaporanAktifitasBarang");
}

} // namespace ItemActivity
