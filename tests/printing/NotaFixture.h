/*
 * Builds a throwaway MySQL database that the print tests read through the named Qt connection
 * "kwdb". create() asks TestServer for a new database, opens "kwdb" on it, runs the schema script
 * from Qt resources and then inserts the fixed rows through exec(), so it must run before any
 * other call that uses "kwdb". Every failure throws std::runtime_error carrying the driver's error
 * text. drop() takes the name that create() returned and tears down the connection and then the
 * database.
 */
#pragma once

// A small database with one document of every printed kind, on the program's
// connection "kwdb". Header-only: shared by the document print tests.

#include "TestServer.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <stdexcept>

// The schema scripts live in a static library's resources.
inline void initNotaFixtureResources()
{
    // Resources compiled into a static library are not registered on their own, so without this
    // call ":/sql/create_database.sql" cannot be opened and runScript throws; the macro stays
    // outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
    Q_INIT_RESOURCE(sql);
}

namespace NotaFixture {

// Uses the connection by name, so it only works after create() has added "kwdb"; the error message
// keeps just the first 200 characters of the SQL so that a long insert does not bury the driver's
// error.
inline void exec(const QString& sql)
{
    QSqlQuery q(QSqlDatabase::database("kwdb"));
    if (!q.exec(sql))
        throw std::runtime_error((sql.left(200) + ": " + q.lastError().text()).toStdString());
}

// Sends each piece of text between semicolons as a separate statement, so a statement is only
// complete if it contains no semicolon of its own.
inline void runScript(const QString& resource)
{
    QFile f(resource);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("no resource " + resource).toStdString());
    const QString script = QString::fromUtf8(f.readAll());
    for (const QString& part : script.split(';')) {
        QString statement = part.trimmed();
        while (statement.startsWith("/*")) {
            const int end = statement.indexOf("*/");
            statement = statement.mid(end + 2).trimmed();
        }
        // The text after the final semicolon, or a piece that held nothing but comments, ends up
        // empty and is skipped.
        if (!statement.isEmpty())
            exec(statement);
    }
}

// Creates the database, connects "kwdb" to it and fills it. Returns its name.
inline QString create()
{
    // The returned name is the handle drop() needs later; every object below is created inside
    // this database.
    const QString name = TestServer::createDatabase("printing");
    // The "QMYSQL" driver is registered under the connection name "kwdb", which is the connection
    // exec() and the tested code look up by name.
    QSqlDatabase db = QSqlDatabase::addDatabase("QMYSQL", "kwdb");
    db.setHostName(TestServer::host());
    db.setPort(TestServer::port());
    db.setUserName(TestServer::user());
    db.setPassword(TestServer::password());
    db.setDatabaseName(name);
    if (!db.open())
        throw std::runtime_error(db.lastError().text().toStdString());
    // Sets the character set before any text is sent, so the names inserted below are sent as
    // utf8mb4.
    exec("SET NAMES utf8mb4");
    initNotaFixtureResources();
    // The schema has to exist before the rows below can be inserted into its tables.
    runScript(":/sql/create_database.sql");

    // The figures are consistent with one another. Order OK0000001 is 7 × 65000 = 455000. Goods
    // out BK0000001 is 2 × 65000 + 35000 + 10000 = 175000, and 10% of that is 17500. Order
    // BO0000001 is 10 × 60000 + 50000 = 650000. Receipt RI0000001 is 30 × 60000 = 1800000 and
    // RI0000002 is 5 × 20000 = 100000. Payment PH0000001 settles 400000 as 150000 + 250000. The
    // stock taking total is -1 × 65000. The stock card rows carry the receipt, transfer and goods
    // out numbers used here.
    const QStringList rows = {
        "insert into satuan values (1,'PCS','Pcs'),(2,'KG','Kilogram')",
        "insert into gudang values (1,'Gudang Utama'),(2,'Gudang BS'),(3,'Toko Depan')",
        "insert into departemen values (1,'Produksi'),(2,'Gudang')",
        "insert into jabatan (id,nama,iddepartemen) values (1,'Operator',1),(2,'Kepala Gudang',2)",
        "insert into karyawan (idkaryawan,nik,nama,idjabatan) values (1,'K001','Budi Santoso',1),"
        "(2,'K002','Sari Dewi',2),(3,'K003','Joko Widodo',2)",
        "insert into termin values (1,'Tunai',0,0,0),(2,'Kredit 7 Hari',7,0,0)",
        "insert into supplier (idsupplier,nama,alamat,telp) values (1,'PT Sumber Rejeki','Jl. Merdeka "
        "1','021-555')",
        "insert into pelanggan (idpelanggan,noktp,nama,alamat,telp) values (1,'Umum','Pelanggan "
        "Umum','Umum','0'),"
        "(2,'3201','Bagian Produksi','Gedung B','0812')",
        "insert into stoktaking_tipe values (1,'Stok Awal'),(2,'Adjusment')",
        "insert into jenistransaksi values (1,'Penjualan'),(2,'Pembelian')",
        "insert into barang (kodebarang,nama,grup,idsatuan) values ('B001','Beras Pandan Wangi','Stok',2),"
        "('B002','Minyak Goreng 2L','Stok',1),('J001','Ongkos Kirim','Jasa',1)",
        // B001 has stock in two warehouses (two barang_stok pairs): 30 + 12 - 2 = 40
        "insert into barang_stok values ('B001',1),('B001',3),('B002',1)",
        "insert into kartu_stok (kodebarang,idgudang,nourut,kodetransaksi,tanggal,stok_in,stok_out) values "
        "('B001',1,1,'RI0000001','2026-03-01',30,0),('B001',3,1,'MT0000001','2026-03-02',12,0),"
        "('B001',1,2,'BK0000001','2026-03-03',0,2),('B002',1,1,'RI0000001','2026-03-01',5,0)",
        // outgoing order: B001 asked for on two lines (3 + 4)
        "insert into orderkeluar (noorderkeluar,tanggal,idkaryawan,idpelanggan,idtermin,subtotal,idpemohon) "
        "values "
        "('OK0000001','2026-03-02',2,2,1,455000,1)",
        "insert into orderkeluardetail (noorderkeluar,nourut,kodebarang,namabarang,qty,idsatuan,hargajual) "
        "values "
        "('OK0000001',1,'B001','Beras Pandan Wangi',3,2,65000),('OK0000001',2,'B001','Beras Pandan "
        "Wangi',4,2,65000)",
        "insert into keluar (nonota,noorderkeluar,nofaktur,tanggal,idkaryawan,idpelanggan,idgudang,idtermin,"
        "subtotal,diskpersen,disknominal,pajaknominal,memo) values "
        "('BK0000001','OK0000001','F-001','2026-03-03',2,2,1,1,175000,10,17500,1000,'Kirim pagi')",
        "insert into keluardetail "
        "(nonota,nourut,kodebarang,namabarang,qty,idsatuan,hargajual,diskpersen,disknilai) "
        "values ('BK0000001',1,'B001','Beras Pandan Wangi',2,2,65000,0,0),"
        "('BK0000001',2,'B002','Minyak Goreng 2L',1,1,35000,10,500),"
        "('BK0000001',3,'J001','Ongkos Kirim',1,1,10000,0,0)",
        "insert into orderbeli "
        "(noorder,nonota,tanggal,idsupplier,idgudang,idkaryawan1,idkaryawan2,idkaryawan3,"
        "idtermin,subtotal) values ('BO0000001','001/PO-PM/III/2026','2026-02-25',1,1,1,2,3,2,650000)",
        "insert into orderbelidetail (noorder,nourut,kodebarang,namabarang,qty,idsatuan,hargabeli) values "
        "('BO0000001',1,'B001','Beras Pandan Wangi',10,2,60000),('BO0000001',2,'B002','Minyak Goreng "
        "2L',1,1,50000)",
        "insert into terima "
        "(nofaktur,noorder,nonota,tanggal,idsupplier,idkaryawan,idgudang,idtermin,jatuhtempo,"
        "subtotal,diskpersen,pajaknominal) values "
        "('RI0000001','BO0000001','001/RI-PM/III/2026','2026-03-01',1,1,1,2,'2026-03-08',1800000,5,0),"
        "('RI0000002','BO0000001','002/RI-PM/III/2026','2026-03-05',1,1,1,2,'2026-03-12',100000,0,0)",
        "insert into terimadetail (nofaktur,nourut,kodebarang,namabarang,qty,idsatuan,hargabeli,disknominal) "
        "values "
        "('RI0000001',1,'B001','Beras Pandan Wangi',30,2,60000,0),('RI0000002',1,'B002','Minyak Goreng "
        "2L',5,1,20000,0)",
        "insert into stoktaking (nostoktaking,tanggal,idtipe,memo,total,idkaryawan) values "
        "('PY0000001','2026-03-04',2,'Selisih hitung',-65000,1)",
        "insert into stoktaking_detail values ('PY0000001',1,'B001',1,'Beras Pandan "
        "Wangi',-1,2,65000,'rusak')",
        "insert into mutasistok (nomutasistok,tanggal,idgudang_asal,idgudang_tujuan,idkaryawan) values "
        "('MT0000001','2026-03-02',1,3,2)",
        "insert into mutasistok_detail values ('MT0000001','B001',12,2)",
        "insert into returkeluar (noreturjual,tanggal,nonota,idkaryawan,idgudangretur) values "
        "('RK0000001','2026-03-06','BK0000001',2,1)",
        "insert into returkeluar_detail values ('RK0000001','B002',1,1,'bocor')",
        "insert into returterima (noreturbeli,tanggal,nofaktur,idkaryawan,idgudang) values "
        "('RT0000001','2026-03-07','RI0000001',1,1)",
        "insert into returterima_detail values ('RT0000001','B001',2,2,'apek')",
        "insert into pembayaran (idpembayaran,tanggal,idsupplier,noreferensi) values "
        "('PH0000001','2026-03-10',1,'TRF-778')",
        "insert into pembayaran_penyelesaian values ('PH0000001',1,'Invoice','BO0000001',400000,400000)",
        "insert into pembayaran_terbayar (idpembayaran,nourut,saldo,metodebayar,nomordokumen,tgldokumen) "
        "values "
        "('PH0000001',1,150000,'Cash',NULL,NULL),('PH0000001',2,250000,'Transfer','TRF-778','2026-03-10')",
        // a later payment of the same order leaves the first one's figures as they were
        "insert into pembayaran (idpembayaran,tanggal,idsupplier) values ('PH0000002','2026-03-20',1)",
        "insert into pembayaran_penyelesaian values ('PH0000002',1,'Invoice','BO0000001',100000,100000)",
        "insert into penukaran_pelanggan (nopenukaranpelanggan,nopenjualan,idpelanggan,pengembalian,"
        "tglpengembalian,penukaran,tglpenukaran,idgudangstandart,idgudangbs,catatan,idkaryawan) values "
        "('PP0000001','BK0000001',2,1,'2026-03-08',1,'2026-03-09',1,2,'Kemasan sobek',2)",
        "insert into penukaran_pelanggan_bs values ('PP0000001','B002',1,1,1,35000,'sobek')",
        "insert into penukaran_pelanggan_standart values ('PP0000001','B002',1,1,1,35000,'baru')",
        "insert into penukaran_supplier "
        "(nopenukaransupplier,nopembelian,idsupplier,pengembalian,tglpengembalian,"
        "penukaran,tglpenukaran,idgudangstandart,idgudangbs,idkaryawan) values "
        "('PS0000001','RI0000001',1,1,'2026-03-08',1,'2026-03-11',1,2,1)",
        "insert into penukaran_supplier_bs values ('PS0000001','B001',1,2,2,60000,'apek')",
        "insert into penukaran_supplier_standart values ('PS0000001','B001',1,2,2,60000,'ganti')",
        "insert into setting values ('logo',NULL)",
    };
    // Rows are inserted in list order; the first one that fails throws, and the rows after it are
    // not inserted.
    for (const QString& row : rows)
        exec(row);
    return name;
}

// The connection is closed and removed before the drop, so this program no longer holds the
// database open when the server is asked to drop it.
inline void drop(const QString& name)
{
    QSqlDatabase::database("kwdb").close();
    QSqlDatabase::removeDatabase("kwdb");
    TestServer::dropDatabase(name);
}

} // namespace NotaFixture
