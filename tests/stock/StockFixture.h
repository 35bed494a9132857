#pragma once

// A small shop written straight into the program's tables: items of every group, two
// warehouses with stock-card rows out of date order, purchase orders with and without
// receipts, and one item (B002) moved by a document of each of the eleven kinds.
// Header-only: shared by the stock report, item activity and command tests.

#include "db/KwDBModule.h"

#include <QStringList>

namespace StockFixture {

inline void fill()
{
    const QStringList rows = {
        "insert into satuan (idsatuan,kode,satuan) values "
        "(1,'PCS','Pcs'),(2,'BOX','Box'),(3,'KG','Kilogram')",
        "insert into gudang values (1,'Gudang Utama'),(2,'Toko Depan'),(3,'Gudang BS')",
        "insert into merk values (1,'Merk Alam'),(2,'Merk Bumi')",
        "insert into tipe values (1,'Tipe Curah'),(2,'Tipe Kemas')",
        "insert into kategori (idkategori,tipe,KodeKategori,kategori) values (1,'Stok','K1','Sembako'),"
        "(2,'Stok','K2','Minuman')",
        "insert into supplier (idsupplier,nama) values (1,'PT Sumber Rejeki'),(2,'CV Maju Jaya')",
        "insert into barang "
        "(kodebarang,nama,grup,idsatuan,idmerk,idtipe,idkategori,tutup,stokminimum,stoktarget)"
        " values ('B001','Beras Pandan Wangi','Stok',3,1,1,1,0,20,100),"
        "('B002','Minyak Goreng 2L','Stok',1,2,2,2,0,10,50),"
        "('B003','Gula Pasir','Stok',3,1,2,1,0,0,0),"
        "('B004','Sabun Lama','Stok',1,2,1,2,1,0,0),"
        "('N001','Kantong Plastik','Non-Stok',1,1,1,1,0,0,0),"
        "('J001','Ongkos Kirim','Jasa',1,1,1,1,0,0,0)",
        // a box of rice holds 25 kg
        "insert into barang_satuan values ('B001',1,2,25,3)",
        "insert into barang_harga values ('B001',1,12000,3),('B002',1,35000,1)",
        "insert into barang_stok values ('B001',1),('B001',2),('B002',1),('B004',1),('N001',1),('J001',1)",
        // B001 in Gudang Utama: the card's third row is dated before its second
        "insert into kartu_stok "
        "(kodebarang,idgudang,nourut,kodetransaksi,tanggal,stok_in,stok_out,jenistransaksi)"
        " values ('B001',1,1,'RI1','2026-03-01',30,0,2),('B001',1,2,'K9','2026-03-20',0,5,1),"
        "('B001',1,3,'ST9','2026-03-10 08:00:00',10,0,4),('B001',2,1,'RI9','2026-03-05',12,0,2),"
        "('B002',1,1,'RI8','2026-02-15',100,0,2),('B002',1,2,'K8','2026-03-15 23:30:00',0,40,1),"
        "('B004',1,1,'RI7','2026-01-01',7,0,2),('N001',1,1,'RI7','2026-01-01',9,0,2)",

        // Purchase orders: PO1 and PO2 both order rice; PO2 has no receipt; PO3 is in April.
        "insert into orderbeli (noorder,tanggal,idsupplier,idgudang) values ('PO1','2026-03-02',1,1),"
        "('PO2','2026-03-12',2,2),('PO3','2026-04-01',1,1)",
        "insert into orderbelidetail (noorder,nourut,kodebarang,qty,idsatuan) values ('PO1',1,'B001',10,2),"
        "('PO1',2,'B002',24,1),('PO2',1,'B001',5,3),('PO3',1,'B002',6,1)",
        // PO1's rice arrives as 100 kg (4 boxes) and then 2 boxes
        "insert into terima (nofaktur,noorder,tanggal,idsupplier,idgudang) values "
        "('RI1','PO1','2026-03-05',1,1),('RI2','PO1','2026-03-08',1,2)",
        "insert into terimadetail (nofaktur,nourut,kodebarang,qty,idsatuan) values ('RI1',1,'B001',100,3),"
        "('RI1',2,'B002',10,1),('RI2',1,'B001',2,2)",

        // B002 through every other kind of document.
        "insert into keluar (nonota,tanggal,idgudang) values ('K1','2026-03-03',1),('K2','2026-03-31',2),"
        "('K3','2026-04-01',1)",
        "insert into keluardetail (nonota,nourut,kodebarang,qty,idsatuan) values ('K1',1,'B002',2,1),"
        "('K2',1,'B002',5,1),('K3',1,'B002',1,1)",
        "insert into stoktaking (nostoktaking,tanggal,idtipe) values ('ST1','2026-03-06',2)",
        "insert into stoktaking_detail (nostoktaking,nourut,kodebarang,idgudang,qty,idsatuan) values "
        "('ST1',1,'B002',1,-1,1)",
        "insert into mutasistok (nomutasistok,tanggal,idgudang_asal,idgudang_tujuan,posting) values "
        "('MS1','2026-03-07',1,2,0)",
        "insert into mutasistok_detail values ('MS1','B002',3,1)",
        "insert into returkeluar (noreturjual,tanggal,nonota,idgudangretur) values "
        "('RJ1','2026-03-09','K1',1)",
        "insert into returkeluar_detail (noreturjual,kodebarang,qty,idsatuan) values ('RJ1','B002',1,1)",
        "insert into returterima (noreturbeli,tanggal,nofaktur,idgudang) values ('RB1','2026-03-10','RI1',1)",
        "insert into returterima_detail (noreturbeli,kodebarang,qty,idsatuan) values ('RB1','B002',2,1)",
        "insert into penukaran_supplier "
        "(nopenukaransupplier,pengembalian,tglpengembalian,penukaran,tglpenukaran,"
        "idgudangstandart,idgudangbs) values ('PS1',1,'2026-03-11',1,'2026-03-14',1,3)",
        "insert into penukaran_supplier_bs (nopenukaransupplier,kodebarang,qty,idsatuan) values "
        "('PS1','B002',1,1)",
        "insert into penukaran_supplier_standart (nopenukaransupplier,kodebarang,qty,idsatuan) values "
        "('PS1','B002',1,1)",
        // PP1: the customer's damaged goods came back, the replacement is not recorded yet
        "insert into penukaran_pelanggan (nopenukaranpelanggan,pengembalian,tglpengembalian,penukaran,"
        "tglpenukaran,idgudangstandart,idgudangbs) values ('PP1',1,'2026-03-12',0,null,1,3),"
        "('PP2',1,'2026-03-16',1,'2026-03-17',1,3)",
        "insert into penukaran_pelanggan_bs (nopenukaranpelanggan,kodebarang,qty,idsatuan) values "
        "('PP1','B002',1,1),('PP2','B002',1,1)",
        "insert into penukaran_pelanggan_standart (nopenukaranpelanggan,kodebarang,qty,idsatuan) values "
        "('PP2','B002',1,1)",
    };
    for (const QString& sql : rows)
        ExecSQL(sql);
}

} // namespace StockFixture
