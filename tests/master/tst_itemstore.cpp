/*
 * Checks the item register's store functions against a real server: per-item list figures, the
 * below-minimum filter, per-warehouse stock, delete rules and messages, required fields, and saves
 * through work tables. A single ItemDatabase serves the whole class, and Qt runs the slots in
 * declaration order, so each test sees rows that earlier tests changed. cleanup() drops the
 * trigger that the last test installs.
 */
#include "TestServer.h"
#include "db/KwDataset.h"
#include "master/ItemStore.h"
#include "tst_item_database.h"

#include <QtTest>

// The item register's list, its stock filter, the delete of an item with its child rows and
// the save of an item with its prices, conversions and warehouses, against a real server.
class TestItemStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<ItemDatabase> m_db;

    static std::unique_ptr<TKwDataset> list(bool belowMinimum = false)
    {
        auto ds = std::make_unique<TKwDataset>();
        ds->setSQL(ItemStore::ListSQL(belowMinimum));
        ItemStore::SetListStatements(*ds);
        ds->open();
        return ds;
    }

    static QString value(TKwDataset& ds, const QString& kode, const QString& field)
    {
        // A code that is absent yields the text missing, so the comparison fails visibly instead
        // of reading the current row.
        if (!ds.locate("kodebarang", kode))
            return "missing";
        return ds[field].asString();
    }

    // First row as text, or an empty string when the query returns no rows.
    static QString one(const QString& sql) { return ItemDatabase::rows(sql).value(0); }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_db = std::make_unique<ItemDatabase>("tst_item");
    }
    void cleanupTestCase() { m_db.reset(); }
    void cleanup()
    {
        // Runs after every test, including a failed one, so a trigger left behind cannot block
        // later writes for M.
        if (m_db)
            ExecSQL("drop trigger if exists fail_stok");
    }

    // Price per base unit and stock summed from the card, per group.
    void listFigures_data()
    {
        QTest::addColumn<QString>("kode");
        QTest::addColumn<QString>("hargajual");
        QTest::addColumn<QString>("totalstok");
        // Price level 1 is 120,000 per BOX and a BOX is 12 PCS, so the base-unit price is 120,000
        // / 12 = 10,000. Stock is 7 + 5 = 12 over both warehouses.
        QTest::newRow("box of 12 at 120,000") << "A"
                                              << "10000"
                                              << "12";
        // J's card records 4 received, yet a service is listed with 0 stock.
        QTest::newRow("service holds no stock") << "J"
                                                << "0"
                                                << "0";
        QTest::newRow("non-stock sums its own card") << "N"
                                                     << "0"
                                                     << "5";
        QTest::newRow("price in the base unit") << "M"
                                                << "3000"
                                                << "7";
        // K has no card rows, and its total is 0 rather than NULL.
        QTest::newRow("no card rows") << "K"
                                      << "1500"
                                      << "0";
    }
    void listFigures()
    {
        QFETCH(QString, kode);
        QFETCH(QString, hargajual);
        QFETCH(QString, totalstok);
        auto ds = list();
        // Both sides go through Decimal::fromString, so the comparison is on values and not on the
        // decimals the server prints.
        QCOMPARE(Decimal::fromString(value(*ds, kode, "hargajual")), Decimal::fromString(hargajual));
        QCOMPARE(Decimal::fromString(value(*ds, kode, "totalstok")), Decimal::fromString(totalstok));
    }

    void belowMinimumExcludesItemAtItsMinimum()
    {
        auto ds = list(true);
        QStringList codes;
        for (ds->first(); !ds->eof(); ds->next())
            codes << (*ds)["kodebarang"].asString();
        // L is 7 against a minimum of 10. K, with 0 against a minimum of 0, is also left out, so
        // the filter is strictly below.
        QCOMPARE(codes, QStringList{"L"}); // M holds exactly its minimum of 7
        QVERIFY(ItemStore::ReportSQL(true).contains(ItemStore::BelowMinimumSQL()));
    }

    void stockPerWarehouse()
    {
        // The store's SQL is wrapped in a subquery so its columns can be checked in a fixed order:
        // 10 - 3 = 7 in warehouse 1 and 5 in warehouse 2.
        QCOMPARE(ItemDatabase::rows("select idgudang, asalgudang, stok from (" +
                                    ItemStore::WarehouseStockSQL("A") + ") x"),
                 (QStringList{"1|Gudang Satu|7.0000", "2|Gudang Dua|5.0000"}));
        // The service yields one row of 0 although its card records 4 received.
        QCOMPARE(ItemDatabase::rows("select stok from (" + ItemStore::WarehouseStockSQL("J") + ") x"),
                 QStringList{"0.0000"});
    }

    void reportRowsPerWarehouse()
    {
        const QStringList rows =
            ItemDatabase::rows("select kodebarang, asalgudang, totalstok from (" +
                               ItemStore::ReportSQL(false) + ") x where kodebarang='A' order by asalgudang");
        // Each warehouse row carries the item's total of 12, not that warehouse's own 7 or 5.
        QCOMPARE(rows, (QStringList{"A|Gudang Dua|12.0000", "A|Gudang Satu|12.0000"}));
    }

    void deleteOfItemWithStockCardIsRefusedAndKeepsItsRows()
    {
        const QString children = "select (select count(*) from barang_satuan where kodebarang='A'),"
                                 "(select count(*) from barang_harga where kodebarang='A'),"
                                 "(select count(*) from barang_stok where kodebarang='A')";
        const QString before = one(children);
        QCOMPARE(before, QString("1|2|2"));
        // A has stock-card rows, so the server refuses the delete with MySQL error 1451, a row
        // still referenced by a foreign key.
        try {
            ItemStore::DeleteItem("A");
            QFAIL("the delete went through");
        } catch (const EDatabaseError& e) {
            QCOMPARE(e.code(), 1451);
            QCOMPARE(ItemStore::DeleteErrorMessage(e),
                     QString("Data sudah digunakan, jadi tidak bisa dihapus"));
        }
        // The child counts are unchanged as well, so a refused delete leaves no half-removed item.
        QCOMPARE(one(children), before);
        QCOMPARE(one("select count(*) from barang where kodebarang='A'"), QString("1"));
    }

    void deleteRemovesItemAndChildren()
    {
        // DEL has one row in each child table but no card rows, so nothing blocks its delete.
        ExecSQL("insert into barang (kodebarang, nama, grup, idsatuan) values ('DEL','Hapus','Stok',1)");
        ExecSQL("insert into barang_harga values ('DEL',1,5,1)");
        ExecSQL("insert into barang_satuan values ('DEL',1,2,6,1)");
        ExecSQL("insert into barang_stok values ('DEL',1)");
        ItemStore::DeleteItem("DEL");
        QCOMPARE(one("select (select count(*) from barang where kodebarang='DEL')+(select count(*) from "
                     "barang_harga where kodebarang='DEL')+(select count(*) from barang_satuan where "
                     "kodebarang='DEL')+(select count(*) from barang_stok where kodebarang='DEL')"),
                 QString("0"));
        // Codes other than 1451 give a generic text with the server message and the code,
        // separated by CR LF.
        QCOMPARE(ItemStore::DeleteErrorMessage(EDatabaseError(1205, "Lock wait timeout")),
                 QString("Terjadi kesalahan\r\nLock wait timeout\r\nError Code : 1205"));
    }

    void requiredFields_data()
    {
        QTest::addColumn<QStringList>("input"); // kode, nama, grup, kategori, merk, tipe, satuan
        QTest::addColumn<QString>("missing");
        QTest::newRow("complete") << QStringList{"X", "N", "Stok", "K", "M", "T", "Pcs"} << "";
        // A Jasa item needs no category, brand or type, while Stok and Non-Stok items do.
        QTest::newRow("service without category, brand, type")
            << QStringList{"X", "N", "Jasa", "", "", "", "Pcs"} << "";
        // Whitespace-only values count as missing, as with the single space here and the two-space
        // code below.
        QTest::newRow("stock item without category")
            << QStringList{"X", "N", "Stok", " ", "M", "T", "Pcs"} << "Kategori";
        QTest::newRow("non-stock item without type")
            << QStringList{"X", "N", "Non-Stok", "K", "M", "", "Pcs"} << "Tipe";
        QTest::newRow("blank code") << QStringList{"  ", "N", "Stok", "K", "M", "T", "Pcs"} << "Kode";
        QTest::newRow("no group") << QStringList{"X", "N", "", "K", "M", "T", "Pcs"} << "Grup";
        // The unit is required even for a service.
        QTest::newRow("service without unit") << QStringList{"X", "N", "Jasa", "", "", "", ""} << "Satuan";
    }
    void requiredFields()
    {
        QFETCH(QStringList, input);
        QFETCH(QString, missing);
        QCOMPARE(
            ItemStore::MissingField(input[0], input[1], input[2], input[3], input[4], input[5], input[6]),
            missing);
    }

    void newServiceItemSavedWithoutCategoryBrandType()
    {
        // The work tables hold prices and warehouses until SaveItem writes them for the appended
        // row.
        ItemStore::CreateWorkTables();
        auto ds = list();
        ds->append();
        (*ds)["kodebarang"].setValue("SRV");
        (*ds)["nama"].setValue("Servis");
        (*ds)["grup"].setValue("Jasa");
        (*ds)["idsatuan"].setValue(1);
        (*ds)["multisatuan"].setValue(0);
        // Level 2 has no selling price and is not stored; only level 1 reaches barang_harga.
        ExecSQL(
            "insert into barang_hargatemp (idharga, hargajual, idsatuan) values (1, 25000, 1), (2, null, 1)");
        ExecSQL("insert into barang_stoktemp (idgudang, asalgudang) values (2, 'Gudang Dua')");
        ItemStore::SaveItem(*ds);
        // A successful save posts the row, leaving the dataset in browse state.
        QCOMPARE(ds->state(), TKwDataset::dsBrowse);
        QCOMPARE(one("select grup, idkategori, idmerk, idtipe, iduser from barang where kodebarang='SRV'"),
                 QString("Jasa|NULL|NULL|NULL|1"));
        QCOMPARE(ItemDatabase::rows(
                     "select idharga, hargajual, idsatuan from barang_harga where kodebarang='SRV'"),
                 QStringList{"1|25000.0000|1"});
        QCOMPARE(ItemDatabase::rows("select idgudang from barang_stok where kodebarang='SRV'"),
                 QStringList{"2"});
    }

    // Loaded child rows go back as they were; prices entered per level are stored; the
    // conversions stay untouched when the item is no longer multi-unit.
    void changedItemKeepsItsChildRows()
    {
        ItemStore::CreateWorkTables();
        // LoadDetail copies A's child rows into the work tables, with stock 7 and 5 per warehouse.
        ItemStore::LoadDetail("A");
        QCOMPARE(ItemDatabase::rows("select idgudang, stok from barang_stoktemp order by idgudang"),
                 (QStringList{"1|7.0000", "2|5.0000"}));
        QCOMPARE(ItemStore::PurchasePrice("A"), QString("8000"));
        ExecSQL("insert into barang_hargatemp (idharga, hargajual, idsatuan, satuan) values (16, 7000, 1, "
                "'Pcs')");
        // Clearing the conversion work rows together with multisatuan=0 checks that barang_satuan
        // keeps its row once the item is single-unit.
        ExecSQL("delete from barang_satuantemp");
        auto ds = list();
        QVERIFY(ds->locate("kodebarang", "A"));
        ds->edit();
        (*ds)["multisatuan"].setValue(0);
        ItemStore::SaveItem(*ds);
        QCOMPARE(
            ItemDatabase::rows("select idharga, hargajual, idsatuan from barang_harga where kodebarang='A' "
                               "order by idharga"),
            (QStringList{"1|120000.0000|2", "2|9500.0000|1", "16|7000.0000|1"}));
        QCOMPARE(one("select count(*) from barang_satuan where kodebarang='A'"), QString("1"));
        // Restores A as multi-unit in the shared database; price level 16 stays.
        ExecSQL("update barang set multisatuan=1 where kodebarang='A'");
    }

    // A child write that fails after the item and its prices were written leaves every table
    // as it was before the save; the row keeps the user's input.
    void failingChildWriteLeavesItemAsBefore()
    {
        const QString snapshot =
            "select (select concat(nama,'/',hargapokok) from barang where kodebarang='M'),"
            "(select group_concat(concat(idharga,':',hargajual) order by idharga) from barang_harga where "
            "kodebarang='M'),(select group_concat(idgudang) from barang_stok where kodebarang='M')";
        const QString before = one(snapshot);
        // The trigger fails any insert into barang_stok for M. That insert comes after the item
        // and its prices are written, so the rollback of those writes is tested.
        ExecSQL(
            "create trigger fail_stok before insert on barang_stok for each row begin if new.kodebarang='M' "
            "then signal sqlstate '45000' set message_text='gagal menulis gudang'; end if; end");
        ItemStore::CreateWorkTables();
        ItemStore::LoadDetail("M");
        // Every loaded price level of M becomes 3500, so a partial write would show in the
        // snapshot.
        ExecSQL("update barang_hargatemp set hargajual=3500");
        auto ds = list();
        QVERIFY(ds->locate("kodebarang", "M"));
        ds->edit();
        (*ds)["nama"].setValue("Mie Goreng");
        (*ds)["hargapokok"].setValue(2600);
        QVERIFY_EXCEPTION_THROWN(ItemStore::SaveItem(*ds), EDatabaseError);
        QCOMPARE(one(snapshot), before);
        // The dataset stays in edit with the user's new name, so the input can be corrected and
        // saved again.
        QCOMPARE(ds->state(), TKwDataset::dsEdit);
        QCOMPARE((*ds)["nama"].asString(), QString("Mie Goreng"));
    }
};

// The moc include supplies the Q_OBJECT code for this class, which is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestItemStore)
#include "tst_itemstore.moc"
