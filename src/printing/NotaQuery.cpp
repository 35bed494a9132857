/*
 * Holds the SQL behind each printable document kind and runs it for one document number. Each
 * builder returns a select that joins a header table to its lines and lookup tables, ending with a
 * space after its last join. find pairs that select with a condition ending in the comparison and
 * an order-by starting with a space, and open concatenates select, condition, quoted number and
 * order-by in that order. Headers are left-joined to their lines, so a document gives one row per
 * line with the header repeated, and a document without lines still gives one row with null line
 * columns. Several kinds share builders and fragments, so a change to a shared piece reaches every
 * kind using it.
 */
#include "printing/NotaQuery.h"

#include "db/TypeUnit.h"
#include "printing/KwReportQuery.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"

namespace NotaQuery {

namespace {

// ---- Goods out (1) and its delivery note (7) ----

const char* const kKeluarLineSum =
    "(select coalesce(sum((x.hargajual*(1-x.diskpersen/100)-x.disknilai)*x.qty),0) "
    "from keluardetail x where x.nonota=j.nonota)";

// Gives the stock of the line's item as stok_in minus stok_out summed over its stock-card rows.
// The result is 0 when there are no such rows, and 0 whenever the item's grup is not 'Stok'. It
// refers to aliases jd and b, so it only fits keluarSelect.
const char* const kStokBarang =
    "(case when b.grup='Stok' then coalesce((select sum(ks.stok_in-ks.stok_out) from kartu_stok ks "
    "where ks.kodebarang=jd.kodebarang),0) else 0 end)";

// Gives the quantity of the same item on the order the note came from. It is 0 when the note has
// no order or the order lacks the item.
const char* const kQtyOrder = "coalesce((select sum(od.qty) from orderkeluardetail od "
                              "where od.noorderkeluar=j.noorderkeluar and od.kodebarang=jd.kodebarang),0)";

// %1 is the whole note's line total and appears twice, as subtotal1 and inside disktotal. %2 and
// %3 become qtyreal and qtyneed, and selisih is their absolute difference: 5 in stock and 8
// ordered give 3. A line is priced as hargajual less diskpersen percent of it, less disknilai,
// times qty. For example, 10,000 at 10% with 500 off and qty 2 gives (9,000 - 500) × 2 = 17,000.
// subtotalperitem instead subtracts the three nominal discounts.
QString keluarSelect()
{
    // disktotal is the header's disknilai plus its diskpersen percent of the note's line total.
    // total falls back to 0 when any part of it is null.
    return QStringLiteral(
               "select j.nonota, j.nofaktur, j.noorderkeluar, j.idpelanggan, p.nama as namapelanggan, "
               "p.alamat, "
               "p.telp, j.tanggal, date(j.jatuhtempo) as jatuhtempo, j.idtermin, t.termin, t.hari, t.bulan, "
               "t.tahun, "
               "j.idkaryawan, "
               "k.nama as namakaryawan, dk.namadepartemen as bagiankaryawan, j.idpemohon, "
               "kp.nama as namapemohon, dp.namadepartemen as bagianpemohon, "
               "j.idgudang, g.asalgudang as namagudang, j.memo as memonota, "
               "j.diskpersen, j.disknominal, j.disknilai, j.diskabc, j.diskabcnominal, j.pajakpersen, "
               "j.pajaknominal, j.subtotal as subtotalnota, j.posting, j.penerimaan, j.retur, "
               "ok.tanggal as tanggalorder, "
               "jd.nourut, jd.kodebarang, jd.namabarang, b.grup, jd.qty, jd.idsatuan, s.satuan, "
               "jd.hargajual, "
               "jd.diskpersen as diskpersenitem, jd.disknominal as disknominalitem, "
               "jd.disknilai as disknilaiitem, jd.diskabc as diskabcitem, "
               "jd.diskabcnominal as diskabcnominalitem, jd.memo, "
               "jd.qty*(jd.hargajual-(jd.disknominal+jd.disknilai+jd.diskabcnominal)) as subtotalperitem, "
               "%1 as subtotal1, "
               "j.disknilai+j.diskpersen/100*%1 as disktotal, "
               "(jd.hargajual-jd.diskpersen/100*jd.hargajual-jd.disknilai)*jd.qty as subtotal, "
               "coalesce(j.subtotal-(j.disknominal+j.disknilai+j.diskabcnominal)+j.pajaknominal,0) as total, "
               "%2 as qtyreal, %3 as qtyneed, abs(%2-%3) as selisih "
               "from keluar j "
               "left join keluardetail jd on jd.nonota=j.nonota "
               "left join pelanggan p on p.idpelanggan=j.idpelanggan "
               "left join satuan s on s.idsatuan=jd.idsatuan "
               "left join termin t on t.idtermin=j.idtermin "
               "left join karyawan k on k.idkaryawan=j.idkaryawan "
               "left join jabatan jk on jk.id=k.idjabatan "
               "left join departemen dk on dk.iddepartemen=jk.iddepartemen "
               "left join karyawan kp on kp.idkaryawan=j.idpemohon "
               "left join jabatan jp on jp.id=kp.idjabatan "
               "left join departemen dp on dp.iddepartemen=jp.iddepartemen "
               "left join gudang g on g.idgudang=j.idgudang "
               "left join barang b on b.kodebarang=jd.kodebarang "
               "left join orderkeluar ok on ok.noorderkeluar=j.noorderkeluar ")
        .arg(QLatin1String(kKeluarLineSum), QLatin1String(kStokBarang), QLatin1String(kQtyOrder));
}

// ---- Header totals shared by receipts (2), purchase orders (9) and outgoing orders (10) ----

QString headerTotals()
{
    // These fragments read the header through alias b and the lines through bd, so every select
    // that splices them must use those aliases. Each fragment ends in ", " so the select list
    // carries on. Take subtotal 1,000,000, diskpersen 10, disknilai 20,000, diskabcnominal 5,000
    // and pajaknominal 10,000: they give disknominal 100,000, disktotal 120,000, total 880,000 and
    // totalbeli 885,000. total falls back to 0 on a null part, while totalbeli is null then.
    return QStringLiteral(
        "b.diskpersen/100*b.subtotal as disknominal, "
        "b.disknilai+b.diskpersen/100*b.subtotal as disktotal, "
        "coalesce(b.subtotal-b.diskpersen/100*b.subtotal-b.disknilai,0) as total, "
        "b.subtotal-b.diskpersen/100*b.subtotal-b.disknilai-b.diskabcnominal+b.pajaknominal "
        "as totalbeli, ");
}

// Line discounts get an item suffix so they don't clash with the header's columns of the same
// names.
QString lineDiscounts()
{
    return QStringLiteral("bd.diskpersen as diskpersenitem, bd.disknominal as disknominalitem, "
                          "bd.disknilai as disknilaiitem, bd.diskabc as diskabcitem, "
                          "bd.diskabcnominal as diskabcnominalitem, bd.memo, ");
}

// The header's memo and subtotal are renamed to memonota and subtotalnota, leaving memo and
// subtotal to the lines.
QString headerDiscounts()
{
    return QStringLiteral("b.memo as memonota, b.diskpersen, b.disknilai, b.diskabc, b.diskabcnominal, "
                          "b.pajakpersen, b.pajaknominal, b.subtotal as subtotalnota, b.posting, ");
}

// The line subtotal comes last, with no trailing comma before "from". It is qty times hargabeli
// less the line's three nominal discounts: qty 3 at 5,000 with 200 and 300 off gives 13,500.
QString terimaSelect()
{
    return QStringLiteral("select b.nofaktur, b.noorder, b.nonota, b.nosuratjalan, b.tanggal, "
                          "date(b.jatuhtempo) as jatuhtempo, "
                          "b.idsupplier, sp.nama as namasupplier, sp.alamat, sp.telp, b.idgudang, "
                          "g.asalgudang as namagudang, b.idtermin, t.termin, t.hari, t.bulan, t.tahun, "
                          "b.idkaryawan, k.nama as namakaryawan, ") +
           headerDiscounts() +
           QStringLiteral(
               "bd.nourut, bd.kodebarang, bd.namabarang, bd.qty, bd.idsatuan, s.satuan, bd.hargabeli, "
               "bd.hargajual, ") +
           lineDiscounts() + headerTotals() +
           QStringLiteral("bd.qty*(bd.hargabeli-bd.diskabcnominal-bd.disknilai-bd.disknominal) as subtotal "
                          "from terima b "
                          "left join terimadetail bd on bd.nofaktur=b.nofaktur "
                          "left join supplier sp on sp.idsupplier=b.idsupplier "
                          "left join gudang g on g.idgudang=b.idgudang "
                          "left join satuan s on s.idsatuan=bd.idsatuan "
                          "left join termin t on t.idtermin=b.idtermin "
                          "left join karyawan k on k.idkaryawan=b.idkaryawan ");
}

// supplier is joined twice under two aliases, for idsupplier and idsupplier_terima, and karyawan
// three times for karyawan1 to karyawan3. An unmatched id leaves that name null.
QString orderBeliSelect()
{
    return QStringLiteral("select b.noorder, b.nonota, b.tanggal, date(b.jatuhtempo) as jatuhtempo, "
                          "b.kirimke, b.produksi, "
                          "b.idsupplier, sp.nama as namasupplier, sp.alamat, sp.telp, "
                          "b.idsupplier_terima, spt.nama as namasupplierterima, b.idgudang, "
                          "g.asalgudang as namagudang, b.idtermin, t.termin, t.hari, t.bulan, t.tahun, "
                          "k1.nama as karyawan1, k2.nama as karyawan2, k3.nama as karyawan3, ") +
           headerDiscounts() +
           QStringLiteral(
               "bd.nourut, bd.kodebarang, bd.namabarang, bd.qty, bd.idsatuan, s.satuan, bd.hargabeli, "
               "bd.hargajual, bd.hargajual_lama, ") +
           lineDiscounts() + headerTotals() +
           QStringLiteral("bd.qty*(bd.hargabeli-bd.diskabcnominal-bd.disknilai-bd.disknominal) as subtotal "
                          "from orderbeli b "
                          "left join orderbelidetail bd on bd.noorder=b.noorder "
                          "left join supplier sp on sp.idsupplier=b.idsupplier "
                          "left join supplier spt on spt.idsupplier=b.idsupplier_terima "
                          "left join gudang g on g.idgudang=b.idgudang "
                          "left join satuan s on s.idsatuan=bd.idsatuan "
                          "left join termin t on t.idtermin=b.idtermin "
                          "left join karyawan k1 on k1.idkaryawan=b.idkaryawan1 "
                          "left join karyawan k2 on k2.idkaryawan=b.idkaryawan2 "
                          "left join karyawan k3 on k3.idkaryawan=b.idkaryawan3 ");
}

// The line subtotal starts from hargajual here, and totalstok repeats the stock formula of
// kStokBarang against aliases bd and br. Mixed-case aliases such as namaPemohon are still found by
// templates, since TKwReportTable.indexOf ignores case.
QString orderKeluarSelect()
{
    return QStringLiteral("select b.noorderkeluar, b.nofaktur, b.tanggal, date(b.jatuhtempo) as jatuhtempo, "
                          "b.idpelanggan, "
                          "p.nama as namasupplier, p.alamat, p.telp, b.idtermin, t.termin, t.hari, t.bulan, "
                          "t.tahun, b.idkaryawan, k1.nama as karyawan1, d1.namadepartemen as bagiankaryawan, "
                          "b.idpemohon, kp.nama as namaPemohon, dp.namadepartemen as bagianPemohon, ") +
           headerDiscounts() +
           QStringLiteral("bd.nourut, bd.kodebarang, bd.namabarang, br.grup, bd.qty, bd.idsatuan, s.satuan, "
                          "bd.hargajual, ") +
           lineDiscounts() + headerTotals() +
           QStringLiteral("bd.qty*(bd.hargajual-bd.diskabcnominal-bd.disknilai-bd.disknominal) as subtotal, "
                          "(case when br.grup='Stok' then coalesce((select sum(ks.stok_in-ks.stok_out) "
                          "from kartu_stok ks where ks.kodebarang=bd.kodebarang),0) else 0 end) as totalstok "
                          "from orderkeluar b "
                          "left join orderkeluardetail bd on bd.noorderkeluar=b.noorderkeluar "
                          "left join pelanggan p on p.idpelanggan=b.idpelanggan "
                          "left join satuan s on s.idsatuan=bd.idsatuan "
                          "left join termin t on t.idtermin=b.idtermin "
                          "left join karyawan k1 on k1.idkaryawan=b.idkaryawan "
                          "left join jabatan j1 on j1.id=k1.idjabatan "
                          "left join departemen d1 on d1.iddepartemen=j1.iddepartemen "
                          "left join karyawan kp on kp.idkaryawan=b.idpemohon "
                          "left join jabatan jp on jp.id=kp.idjabatan "
                          "left join departemen dp on dp.iddepartemen=jp.iddepartemen "
                          "left join barang br on br.kodebarang=bd.kodebarang ");
}

// ---- Stock documents ----

QString penyesuaianSelect()
{
    // jumlah is each line's qty times harga. The warehouse comes from each detail row rather than
    // from the header.
    return QStringLiteral(
        "select st.nostoktaking, st.tanggal, st.idtipe, tp.tipe, st.memo as memonota, st.total, "
        "st.idkaryawan, k.nama as namakaryawan, st.posting, sd.nourut, sd.kodebarang, "
        "sd.namabarang, sd.idgudang, g.asalgudang, sd.qty, sd.idsatuan, s.satuan, sd.harga, "
        "sd.memo, sd.qty*sd.harga as jumlah "
        "from stoktaking st "
        "left join stoktaking_detail sd on sd.nostoktaking=st.nostoktaking "
        "left join stoktaking_tipe tp on tp.id=st.idtipe "
        "left join gudang g on g.idgudang=sd.idgudang "
        "left join satuan s on s.idsatuan=sd.idsatuan "
        "left join karyawan k on k.idkaryawan=st.idkaryawan ");
}

QString mutasiSelect()
{
    // gudang is joined twice, for the source and the destination warehouse. The item name comes
    // from barang rather than from the detail row.
    return QStringLiteral(
        "select m.nomutasistok, m.tanggal, m.idgudang_asal, g1.asalgudang as gudangasal, "
        "m.idgudang_tujuan, g2.asalgudang as gudangtujuan, m.memo as memonota, m.idkaryawan, "
        "k.nama as namakaryawan, m.posting, md.kodebarang, b.nama as namabarang, md.qty, "
        "md.idsatuan, s.satuan "
        "from mutasistok m "
        "left join mutasistok_detail md on md.nomutasistok=m.nomutasistok "
        "left join gudang g1 on g1.idgudang=m.idgudang_asal "
        "left join gudang g2 on g2.idgudang=m.idgudang_tujuan "
        "left join karyawan k on k.idkaryawan=m.idkaryawan "
        "left join barang b on b.kodebarang=md.kodebarang "
        "left join satuan s on s.idsatuan=md.idsatuan ");
}

// ---- Returns and payments ----

QString returKeluarSelect()
{
    // The customer is reached through the sale that nonota points to. A return whose sale is
    // missing still prints, with the customer columns null.
    return QStringLiteral(
        "select rj.noreturjual, rj.tanggal, rj.nonota, j.tanggal as tanggaljual, j.idpelanggan, "
        "p.nama as namapelanggan, p.alamat, rj.idgudangretur, g.asalgudang as namagudang, "
        "rj.idkaryawan, k.nama as namakaryawan, rj.memo as memonota, rj.posting, "
        "rjd.kodebarang, b.nama as namabarang, rjd.qty, rjd.idsatuan, s.satuan, rjd.memo "
        "from returkeluar rj "
        "left join returkeluar_detail rjd on rjd.noreturjual=rj.noreturjual "
        "left join keluar j on j.nonota=rj.nonota "
        "left join pelanggan p on p.idpelanggan=j.idpelanggan "
        "left join gudang g on g.idgudang=rj.idgudangretur "
        "left join karyawan k on k.idkaryawan=rj.idkaryawan "
        "left join barang b on b.kodebarang=rjd.kodebarang "
        "left join satuan s on s.idsatuan=rjd.idsatuan ");
}

QString returTerimaSelect()
{
    // The supplier and the purchase's own nonota come from the terima row that nofaktur names.
    return QStringLiteral("select rb.noreturbeli, rb.tanggal, rb.nofaktur, t.tanggal as tanggalbeli, "
                          "t.nonota as nonotabeli, t.idsupplier, sp.nama as namasupplier, sp.alamat, "
                          "rb.idgudang, g.asalgudang as namagudang, rb.idkaryawan, k.nama as namakaryawan, "
                          "rb.memo as memonota, rb.posting, rbd.kodebarang, b.nama as namabarang, rbd.qty, "
                          "rbd.idsatuan, s.satuan, rbd.memo "
                          "from returterima rb "
                          "left join returterima_detail rbd on rbd.noreturbeli=rb.noreturbeli "
                          "left join terima t on t.nofaktur=rb.nofaktur "
                          "left join supplier sp on sp.idsupplier=t.idsupplier "
                          "left join gudang g on g.idgudang=rb.idgudang "
                          "left join karyawan k on k.idkaryawan=rb.idkaryawan "
                          "left join barang b on b.kodebarang=rbd.kodebarang "
                          "left join satuan s on s.idsatuan=rbd.idsatuan ");
}

// One row per settled order. Beside the dataset's own columns: the order's total, what it
// still owed once this payment and the payments before it were made (sisa), and how the
// payment was made (carabayar: one line per means, "Transfer TRF-1 Bank Kota 10/03/2026 :
// 400.000,00").
QString pembayaranSelect()
{
    // Gives 0 when no orderbeli row matches, since the left join then leaves every part null.
    const QString orderTotal =
        QStringLiteral("coalesce(o.subtotal-o.disknominal-o.disknilai-o.diskabcnominal+o.pajaknominal,0)");
    // sisa subtracts from the order total the saldo of each settlement line for the same order
    // that falls in an earlier payment, or in one on the same date with an id not above this one,
    // which includes this payment. greatest keeps the result at 0 or more: a total of 1,000,000
    // with 300,000 settled earlier and 200,000 now gives 500,000. .arg replaces only %1, so
    // date_format's %d/%m/%Y pass through. nullif turns an empty document number into null so
    // concat_ws skips it.
    return QStringLiteral(
               "select p.idpembayaran, p.tanggal, p.idsupplier, sp.nama as namasupplier, sp.alamat, "
               "p.noreferensi, p.memo as memonota, p.posting, pp.nourut, pp.tipetransaksi, pp.nofaktur, "
               "pp.saldo, pp.bayar, %1 as totalorder, "
               "greatest(%1-coalesce((select sum(x.saldo) from pembayaran_penyelesaian x "
               "join pembayaran px on px.idpembayaran=x.idpembayaran where x.nofaktur=pp.nofaktur and "
               "(px.tanggal<p.tanggal or (px.tanggal=p.tanggal and px.idpembayaran<=p.idpembayaran))),0),0) "
               "as sisa, "
               "(select group_concat(concat_ws(' ', coalesce(t.metodebayar,'-'), nullif(t.nomordokumen,''), "
               "bk.namabank, date_format(t.tgldokumen,'%d/%m/%Y'), ':', format(t.saldo,2,'id_ID')) "
               "order by t.nourut separator '\n') from pembayaran_terbayar t left join bank bk on "
               "bk.idbank=t.idbank where t.idpembayaran=p.idpembayaran) as carabayar, ")
               .arg(orderTotal) +
           QStringLiteral(
               "(select min(t.tanggal) from terima t where t.noorder=pp.nofaktur) as tanggalterima, "
               "(select date(min(t.jatuhtempo)) from terima t where t.noorder=pp.nofaktur) as jatuhtempo, "
               "(select group_concat(distinct t.nonota order by t.nonota separator ', ') from terima t "
               "where t.noorder=pp.nofaktur) as nonota, "
               "(select sum(x.bayar) from pembayaran_penyelesaian x where x.idpembayaran=pp.idpembayaran) as "
               "totalbayar "
               "from pembayaran_penyelesaian pp "
               "join pembayaran p on p.idpembayaran=pp.idpembayaran "
               "left join orderbeli o on o.noorder=pp.nofaktur "
               "left join supplier sp on sp.idsupplier=p.idsupplier ");
}

// ---- Exchanges (13 with a customer, 14 with a supplier) ----

QString penukaranSelect(const QString& side)
{
    // Any side other than "pelanggan" is handled as the supplier side.
    const bool customer = side == QLatin1String("pelanggan");
    const QString partner = customer ? QStringLiteral("pelanggan") : QStringLiteral("supplier");
    const QString key = QStringLiteral("nopenukaran") + side;
    const QString table = QStringLiteral("penukaran_") + side;
    // For "supplier", %1 becomes penukaran_supplier, %2 nopenukaransupplier, %3 nopembelian and %4
    // supplier, so the partner joins as supplier pr on pr.idsupplier. The _bs and _standart line
    // tables are stacked with union all and tagged urutjenis 1 and 2, so sorting by urutjenis
    // lists the _bs lines first.
    return QStringLiteral(
               "select px.%2, px.%3, px.id%4, pr.nama as nama%4, pr.alamat, pr.telp, px.pengembalian, "
               "px.tglpengembalian, px.penukaran, px.tglpenukaran, px.idgudangbs, gb.asalgudang as gudangbs, "
               "px.idgudangstandart, gs.asalgudang as gudangstandart, px.catatan, px.idkaryawan, "
               "k.nama as namakaryawan, px.posting, x.urutjenis, x.jenis, x.nourut, x.kodebarang, "
               "b.nama as namabarang, x.qty, x.idsatuan, s.satuan, x.harga, x.qty*x.harga as jumlah, x.memo "
               "from %1 px "
               "left join (select 1 as urutjenis, 'Kembali (BS)' as jenis, %2, nourut, kodebarang, "
               "qty, "
               "idsatuan, harga, memo from %1_bs "
               "union all select 2, 'Pengganti', %2, nourut, kodebarang, qty, idsatuan, harga, memo "
               "from %1_standart) x on x.%2=px.%2 "
               "left join %4 pr on pr.id%4=px.id%4 "
               "left join gudang gb on gb.idgudang=px.idgudangbs "
               "left join gudang gs on gs.idgudang=px.idgudangstandart "
               "left join karyawan k on k.idkaryawan=px.idkaryawan "
               "left join barang b on b.kodebarang=x.kodebarang "
               "left join satuan s on s.idsatuan=x.idsatuan ")
        .arg(table, key, customer ? QStringLiteral("nopenjualan") : QStringLiteral("nopembelian"), partner);
}

} // namespace

// out is reset first so no field from an earlier lookup survives. An unknown kind returns false
// with only kind set. Every condition ends in '=' so open can append the quoted number.
bool find(int kind, TNotaQuery& out)
{
    out = TNotaQuery();
    out.kind = kind;
    switch (kind) {
    case dkBarangKeluar:
        out.select = keluarSelect();
        out.condition = QStringLiteral("where j.nonota=");
        out.orderBy = QStringLiteral(" order by jd.nourut");
        return true;
    case dkTerima:
        out.select = terimaSelect();
        out.condition = QStringLiteral("where b.nofaktur=");
        out.orderBy = QStringLiteral(" order by bd.nourut");
        return true;
    case dkPenyesuaian:
        out.select = penyesuaianSelect();
        out.condition = QStringLiteral("where st.nostoktaking=");
        out.orderBy = QStringLiteral(" order by sd.nourut, sd.kodebarang");
        return true;
    case dkMutasi:
        out.select = mutasiSelect();
        out.condition = QStringLiteral("where m.nomutasistok=");
        out.orderBy = QStringLiteral(" order by md.kodebarang");
        return true;
    case dkReturKeluar:
        out.select = returKeluarSelect();
        out.condition = QStringLiteral("where rj.noreturjual=");
        out.orderBy = QStringLiteral(" order by rjd.kodebarang");
        return true;
    case dkReturTerima:
        out.select = returTerimaSelect();
        out.condition = QStringLiteral("where rb.noreturbeli=");
        out.orderBy = QStringLiteral(" order by rbd.kodebarang");
        return true;
    case dkSuratJalan:
        out.select = keluarSelect();
        // Keeps only lines whose item grup is 'Stok'. Since barang is left-joined, lines with no
        // barang row are dropped too, as is the lone header row of a note without lines.
        out.condition = QStringLiteral("where b.grup='Stok' and j.nonota=");
        out.orderBy = QStringLiteral(" order by jd.nourut");
        return true;
    case dkPembayaranHutang:
        out.select = pembayaranSelect();
        out.condition = QStringLiteral("WHERE pp.idpembayaran=");
        out.orderBy = QStringLiteral(" order by pp.nourut");
        return true;
    case dkOrderBeli:
        out.select = orderBeliSelect();
        out.condition = QStringLiteral("where b.noorder=");
        out.orderBy = QStringLiteral(" order by bd.nourut");
        return true;
    case dkOrderBarangKeluar:
        out.select = orderKeluarSelect();
        out.condition = QStringLiteral("where b.noorderkeluar=");
        out.orderBy = QStringLiteral(" order by bd.nourut");
        return true;
    case dkTukarPelanggan:
        out.select = penukaranSelect(QStringLiteral("pelanggan"));
        out.condition = QStringLiteral("where px.nopenukaranpelanggan=");
        out.orderBy = QStringLiteral(" order by x.urutjenis, x.nourut, x.kodebarang");
        return true;
    case dkTukarSupplier:
        out.select = penukaranSelect(QStringLiteral("supplier"));
        out.condition = QStringLiteral("where px.nopenukaransupplier=");
        out.orderBy = QStringLiteral(" order by x.urutjenis, x.nourut, x.kodebarang");
        return true;
    default:
        return false;
    }
}

// Kinds outside DocumentKindFirst to DocumentKindLast give an empty name, which templateFile
// treats as having no template.
QString templateName(int kind)
{
    if (kind < DocumentKindFirst || kind > DocumentKindLast)
        return {};
    return DocumentKind(kind).templateFile;
}

// An unknown kind raises the same error as templateFile. Otherwise the number's text passes
// through QuotedSQL between the condition and the order-by, and KwReportQuery::open runs the
// statement.
TKwReportTablePtr open(int kind, const QVariant& number)
{
    TNotaQuery query;
    if (!find(kind, query))
        throw EKwError(QStringLiteral("Setting nota belum tersedia"));
    return KwReportQuery::open(query.select + query.condition + QuotedSQL(number.toString()) + query.orderBy);
}

} // namespace NotaQuery
