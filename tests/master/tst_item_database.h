/*
 * Builds a uniquely named test database on the server, points the shared KwDB connection at it,
 * fixes the current user and optionally loads the fixture rows; the destructor drops the database
 * again. A test class keeps one instance for all its tests, so each test sees what earlier ones
 * changed. rows() flattens a query result into strings for QCOMPARE.
 */
#pragma once

// A freshly created program database on the test server with a few items: units PCS and BOX,
// two warehouses, an item sold by the box of 12, a service item, a non-stock item and two items
// around their minimum stock, each with stock-card rows.

#include "TestServer.h"
#include "access/TUser.h"
#include "db/DatabaseCreator.h"
#include "db/KwDBModule.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <memory>

class ItemDatabase
{
public:
    explicit ItemDatabase(const QString& prefix, bool withItems = true)
    {
        // The name ends in the current milliseconds modulo 100,000,000, e.g. tst_item_12345678,
        // and any leftover database of that name is dropped first.
        name = prefix + "_" + QString::number(QDateTime::currentMSecsSinceEpoch() % 100000000);
        TestServer::dropDatabase(name);
        // A connection is created and owned by module only when no KwDB exists yet; otherwise the
        // existing one is reused.
        if (!KwDB)
            module = std::make_unique<TKwDB>();
        KwDB->Reconnect(TestServer::host(), TestServer::user(), TestServer::port(), "mysql",
                        TestServer::password());
        DatabaseCreator::Create(name);
        // Saved items record this user as iduser 1.
        TUser.clear();
        TUser.IdUser = 1;
        TUser.Nama = "Tester";
        if (withItems)
            fill();
    }
    ~ItemDatabase()
    {
        // The owned connection is released before the drop; an empty module makes this a no-op.
        module.reset();
        TestServer::dropDatabase(name);
    }

    // Figures the tests rely on: A's card nets 10 - 3 = 7 in warehouse 1 and 5 in warehouse 2, and
    // one BOX of A is 12 PCS. M holds 7 against a minimum of 7, L holds 7 against 10. K has
    // warehouse rows but no card rows. Units, warehouses, category, brand and type are inserted
    // before the items that refer to them.
    static void fill()
    {
        for (const char* sql :
             {"insert into satuan (idsatuan, kode, satuan) values (1,'PCS','Pcs'),(2,'BOX','Box')",
              "insert into gudang (idgudang, asalgudang) values (1,'Gudang Satu'),(2,'Gudang Dua')",
              "insert into kategori (idkategori, tipe, KodeKategori, kategori, idparent) values "
              "(1,'Stok','MKN','Makanan',0)",
              "insert into merk (idmerk, merk) values (1,'Merk A')",
              "insert into tipe (idtipe, tipe) values (1,'Tipe A')",
              "insert into barang (kodebarang, nama, grup, idkategori, idmerk, idtipe, idsatuan, hargapokok, "
              "multisatuan, stokminimum) values "
              "('A','Air Mineral','Stok',1,1,1,1,8000,1,0),"
              "('J','Jasa Antar','Jasa',null,null,null,1,0,0,0),"
              "('N','Kantong','Non-Stok',1,1,1,1,100,0,0),"
              "('M','Mie Instan','Stok',1,1,1,1,2500,0,7),"
              "('L','Lilin','Stok',1,1,1,1,1000,0,10),"
              "('K','Kosong','Stok',1,1,1,1,1000,0,0)",
              "insert into barang_satuan (kodebarang, jumlahkonv, idsatuan_konv, jumlahasli, idsatuan_asli) "
              "values ('A',1,2,12,1)",
              "insert into barang_harga (kodebarang, idharga, hargajual, idsatuan) values "
              "('A',1,120000,2),('A',2,9500,1),('M',1,3000,1),('K',1,1500,1)",
              "insert into barang_stok (kodebarang, idgudang) values ('A',1),('A',2),('J',1),('N',1),('M',1),"
              "('L',1),('K',1),('K',2)",
              "insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, "
              "stok_out) "
              "values ('A',1,1,'T1','2026-01-01',10,0),('A',1,2,'T2','2026-01-02',0,3),"
              "('A',2,1,'T3','2026-01-03',5,0),('J',1,1,'T4','2026-01-01',4,0),"
              "('N',1,1,'T5','2026-01-01',6,1),('M',1,1,'T6','2026-01-01',7,0),"
              "('L',1,1,'T7','2026-01-01',7,0)"})
            ExecSQL(sql);
    }

    // Every row of a query, its columns joined by '|' (NULL as "NULL").
    static QStringList rows(const QString& sql)
    {
        QSqlQuery q = RunQuery(sql);
        QStringList all;
        while (q.next()) {
            QStringList cols;
            // The column count comes from each row's record. A NULL becomes the text NULL, so it
            // differs from an empty string, e.g. Jasa|NULL|NULL|NULL|1.
            for (int i = 0; i < q.record().count(); ++i)
                cols << (q.value(i).isNull() ? QString("NULL") : q.value(i).toString());
            all << cols.join('|');
        }
        return all;
    }

    QString name;
    // Holds the connection only when the constructor had to create one.
    std::unique_ptr<TKwDB> module;
};
