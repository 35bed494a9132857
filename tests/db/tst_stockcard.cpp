// The stock-card procedures against hand-computed rows.
//
// Fixture: units PCS (1), BOX (2, = 12 PCS for item A only) and LSN (3, no conversion row
// for any item); warehouses 1 "Utama", 2 "Cabang", 3 "BS"; items A, B and C counted in PCS.
// Card rows are compared as "item|warehouse|nourut|in|price in|out|price out|kind|saldo".

#include "tst_stockcard_database.h"
#include "util/KwFunctions.h"

#include <QtTest>

namespace {

// Checks the stored procedures that post documents into kartu_stok. Each test writes header and
// detail rows straight into the document tables, calls one procedure by name, and compares the
// card rows, balances, barang_stok pairs and item prices it leaves with worked numbers.
// initTestCase installs one database with the fixture above, init empties every document, card and
// price table and resets cost prices before each test, and cleanupTestCase drops the database.
// Card lists a document's rows by warehouse, item and sequence, so each expected list follows that
// order.
const QString CardColumns =
    "CONCAT_WS('|', kodebarang, idgudang, nourut, stok_in, harga_in, stok_out, harga_out, jenistransaksi, "
    "IFNULL(harga_saldo, 'NULL'))";

QStringList Card(const QString& number)
{
    // CardColumns wraps harga_saldo in IFNULL because CONCAT_WS skips NULL arguments, which would
    // shift the later columns instead of showing 'NULL'.
    return testdb::Rows("SELECT " + CardColumns + " FROM kartu_stok WHERE kodetransaksi = '" + number +
                        "' ORDER BY idgudang, kodebarang, nourut");
}

QString Balance(const QString& item, int warehouse)
{
    // COALESCE makes a pair without card rows read 0 rather than NULL.
    return testdb::Value(QString("SELECT COALESCE(SUM(stok_in - stok_out), 0) FROM kartu_stok "
                                 "WHERE kodebarang = '%1' AND idgudang = %2")
                             .arg(item)
                             .arg(warehouse));
}

QStringList Pairs()
{
    // barang_stok records which warehouses keep each item; the list is sorted as text.
    return testdb::Rows("SELECT CONCAT(kodebarang, '@', idgudang) FROM barang_stok ORDER BY 1");
}

void Call(const QString& procedure, const QStringList& args)
{
    // Arguments are SQL literals already, quoted by hand or by QuotedSQL, and are handed to
    // CallProc unchanged.
    CallProc(procedure, args);
}

// An opening stock written straight into the card (kind 4).
void OpeningStock(const QString& item, int warehouse, int qty)
{
    // Takes the next sequence number after the pair's highest, 1 on an empty card, so a document
    // posted afterwards gets nourut 2; no price is written.
    testdb::Exec(
        QString("INSERT INTO kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, "
                "jenistransaksi, iduser) SELECT '%1', %2, COALESCE(MAX(nourut), 0) + 1, 'AWAL', "
                "'2026-01-01', %3, 4, 1 FROM kartu_stok WHERE kodebarang = '%1' AND idgudang = %2")
            .arg(item)
            .arg(warehouse)
            .arg(qty));
}

} // namespace

class TestStockCard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void scriptHoldsEveryProcedure();
    void terima_data();
    void terima();
    void terimaSetsPricesOfItem();
    void lineWithoutConversionRowIsBooked_data();
    void lineWithoutConversionRowIsBooked();
    void keluar_data();
    void keluar();
    void stockCheckOfGoodsOut_data();
    void stockCheckOfGoodsOut();
    void returKeluarIntoNewWarehouse();
    void returKeluarOfAnItemOnTwoLines();
    void returTerima();
    void taking();
    void mutasi_data();
    void mutasi();
    void penukaranPelanggan_data();
    void penukaranPelanggan();
    void penukaranSupplier_data();
    void penukaranSupplier();
    void repostingMovesRowsToTheEnd();
    void documentWithoutLinesFails_data();
    void documentWithoutLinesFails();

private:
    void receipt(const QString& number, int warehouse, const QStringList& lines);
    QString m_database;
};

void TestStockCard::initTestCase()
{
    TOKORA_REQUIRE_SERVER();
    // The name is kept so cleanupTestCase can remove the database.
    m_database = testdb::Install("stockcard");
    testdb::Exec(
        "INSERT INTO satuan (idsatuan, kode, satuan) VALUES (1, 'PCS', 'Pieces'), (2, 'BOX', 'Box'), "
        "(3, 'LSN', 'Lusin')");
    testdb::Exec("INSERT INTO gudang (idgudang, asalgudang) VALUES (1, 'Utama'), (2, 'Cabang'), (3, 'BS')");
    testdb::Exec("INSERT INTO supplier (idsupplier, nama) VALUES (1, 'Pemasok')");
    testdb::Exec(
        "INSERT INTO barang (kodebarang, nama, grup, idsatuan, hargapokok) VALUES "
        "('A', 'Item A', 'Stok', 1, 4000), ('B', 'Item B', 'Stok', 1, 700), ('C', 'Item C', 'Stok', 1, 0)");
    testdb::Exec(
        "INSERT INTO barang_satuan (kodebarang, jumlahkonv, idsatuan_konv, jumlahasli, idsatuan_asli) "
        "VALUES ('A', 1, 2, 12, 1)");
}

void TestStockCard::cleanupTestCase()
{
    if (!m_database.isEmpty())
        testdb::Remove(m_database);
}

void TestStockCard::init()
{
    // kartu_stok, barang_stok and barang_harga are emptied along with every document table, so
    // each test starts with no stock, no pairs and no prices.
    for (const char* table : {"kartu_stok",
                              "barang_stok",
                              "barang_harga",
                              "terimadetail",
                              "returterima_detail",
                              "returterima",
                              "terima",
                              "returkeluar_detail",
                              "returkeluar",
                              "keluardetail",
                              "keluar",
                              "stoktaking_detail",
                              "stoktaking",
                              "mutasistok_detail",
                              "mutasistok",
                              "penukaran_pelanggan_bs",
                              "penukaran_pelanggan_standart",
                              "penukaran_pelanggan",
                              "penukaran_supplier_bs",
                              "penukaran_supplier_standart",
                              "penukaran_supplier"})
        testdb::Exec(QString("DELETE FROM %1").arg(table));
    // Receipts rewrite hargapokok, so it is put back to the fixture values.
    testdb::Exec(
        "UPDATE barang SET hargapokok = CASE kodebarang WHEN 'A' THEN 4000 WHEN 'B' THEN 700 ELSE 0 END");
}

void TestStockCard::scriptHoldsEveryProcedure()
{
    const QStringList names{"sp_kartu_stok_mulai",
                            "sp_kartu_stok_tulis",
                            "sp_kartu_stok_keluar",
                            "sp_kartu_stok_cek_keluar",
                            "sp_kartu_stok_terima",
                            "sp_kartu_stok_returkeluar",
                            "sp_kartu_stok_returterima",
                            "sp_kartu_stok_taking",
                            "sp_kartu_stok_mutasi",
                            "sp_kartu_stok_penukaran_pelanggan",
                            "sp_kartu_stok_penukaran_supplier",
                            "sp_kode"};
    // Names gives the procedures in script order; the installed routines must be exactly this set,
    // compared sorted.
    QCOMPARE(ProcedureScript::Names(), names);
    QCOMPARE(
        testdb::Rows("SELECT ROUTINE_NAME FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() "
                     "ORDER BY ROUTINE_NAME"),
        [&] {
            QStringList sorted = names;
            sorted.sort();
            return sorted;
        }());
    // the upgrade re-creates the exchange procedures one statement at a time
    const QStringList exchange = ProcedureScript::StatementsOf("SP_KARTU_STOK_PENUKARAN_SUPPLIER");
    QCOMPARE(exchange.size(), 2);
    QVERIFY(exchange[0].endsWith("DROP PROCEDURE IF EXISTS `sp_kartu_stok_penukaran_supplier`"));
    QVERIFY(exchange[1].startsWith("CREATE PROCEDURE `sp_kartu_stok_penukaran_supplier`"));
    QVERIFY(exchange[1].endsWith("END"));
}

// lines: "item,qty,unit,hargabeli,disknominal,disknilai,diskabcnominal,hargajual"
void TestStockCard::receipt(const QString& number, int warehouse, const QStringList& lines)
{
    testdb::Exec(QString("INSERT INTO terima (nofaktur, tanggal, idsupplier, idgudang, iduser) "
                         "VALUES ('%1', '2026-02-03', 1, %2, 1)")
                     .arg(number)
                     .arg(warehouse));
    // Lines are numbered from 1 in the order given.
    int nourut = 0;
    for (const QString& line : lines) {
        const QStringList f = line.split(',');
        // After %1 and %2 are filled, the eight-string arg fills %3 to %10 with the line's fields
        // in order.
        testdb::Exec(
            QString("INSERT INTO terimadetail (nofaktur, nourut, kodebarang, qty, idsatuan, hargabeli, "
                    "disknominal, disknilai, diskabcnominal, hargajual) "
                    "VALUES ('%1', %2, '%3', %4, %5, %6, %7, %8, %9, %10)")
                .arg(number)
                .arg(++nourut)
                .arg(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]));
    }
}

void TestStockCard::terima_data()
{
    // Saldo is the 6 opening pieces plus the received pieces times the new price in, and
    // hargapokok becomes that price: 5000 less 500 gives 4500, and 16 × 4500 = 72000.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("hargapokok");

    // opening stock of A in warehouse 1: 6 pieces
    QTest::newRow("10 pieces at 5000 less 500") << "A,10,1,5000,500,0,0,6000"
                                                << "A|1|2|10.0000|4500.0000|0.0000|"
                                                   "0.0000|2|72000.0000"
                                                << "4500";
    // All three discounts come off the unit price: 5000 − 500 − 200 − 300 = 4000, and 16 × 4000 =
    // 64000.
    QTest::newRow("every line discount") << "A,10,1,5000,500,200,300,6000"
                                         << "A|1|2|10.0000|4000.0000|0.0000|0.0000|2|64000.0000"
                                         << "4000";
    // Box lines are converted: 2 boxes are 24 pieces at 60000 / 12 = 5000, and 30 × 5000 = 150000.
    QTest::newRow("2 boxes of 12 at 60000") << "A,2,2,60000,0,0,0,80000"
                                            << "A|1|2|24.0000|5000.0000|0.0000|0.0000|2|150000.0000"
                                            << "5000";
    // The discount comes off the box price before dividing: (61200 − 1200) / 12 = 5000.
    QTest::newRow("box price with discount") << "A,2,2,61200,1200,0,0,80000"
                                             << "A|1|2|24.0000|5000.0000|0.0000|0.0000|2|150000.0000"
                                             << "5000";
    // The card keeps 1000.5, and 9 × 1000.5 = 9004.5, while hargapokok reads back as 1001.
    QTest::newRow("cost price rounded") << "A,3,1,1000.5,0,0,0,2000"
                                        << "A|1|2|3.0000|1000.5000|0.0000|0.0000|2|9004.5000"
                                        << "1001";
}

void TestStockCard::terima()
{
    QFETCH(QString, line);
    QFETCH(QString, row);
    QFETCH(QString, hargapokok);
    // The opening row takes nourut 1, so the receipt's row is the second of the pair.
    OpeningStock("A", 1, 6);
    receipt("RI0000001", 1, {line});

    Call("sp_kartu_stok_terima", {"'RI0000001'"});

    QCOMPARE(Card("RI0000001"), QStringList{row});
    QCOMPARE(testdb::Value("SELECT hargapokok FROM barang WHERE kodebarang = 'A'"), hargapokok);
    // Date and user come from the receipt header.
    QCOMPARE(
        testdb::Value("SELECT CONCAT_WS('|', DATE(tanggal), iduser) FROM kartu_stok WHERE kodetransaksi = "
                      "'RI0000001'"),
        QString("2026-02-03|1"));
    QCOMPARE(Pairs(), QStringList{"A@1"});
}

void TestStockCard::terimaSetsPricesOfItem()
{
    // B already has a level-1 price in its own unit; A has none yet
    testdb::Exec(
        "INSERT INTO barang_harga (kodebarang, idharga, hargajual, idsatuan) VALUES ('B', 1, 900, 1), "
        "('B', 2, 850, 1)");
    // The A line is in boxes, so its selling price belongs to unit 2.
    receipt("RI0000002", 2, {"A,1,2,60000,0,0,0,72000", "B,5,1,800,0,0,0,1000"});

    Call("sp_kartu_stok_terima", {"'RI0000002'"});

    // A gets a level-1 price of its line's selling price in the line's unit; B's level-1 price is
    // replaced by 1000, while its level 2 stays 850.
    QCOMPARE(testdb::Rows("SELECT CONCAT_WS('|', kodebarang, idharga, hargajual, idsatuan) FROM barang_harga "
                          "ORDER BY kodebarang, idharga"),
             (QStringList{"A|1|72000.0000|2", "B|1|1000.0000|1", "B|2|850.0000|1"}));
    // Cost prices become the per-piece buying price, 60000 / 12 = 5000 for A and 800 for B; C, not
    // on the receipt, keeps 0.
    QCOMPARE(testdb::Rows("SELECT CONCAT_WS('|', kodebarang, hargapokok) FROM barang ORDER BY kodebarang"),
             (QStringList{"A|5000", "B|800", "C|0"}));
    // Both pairs name the receipt's warehouse 2.
    QCOMPARE(Pairs(), (QStringList{"A@2", "B@2"}));
}

void TestStockCard::lineWithoutConversionRowIsBooked_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("rows");

    // B comes in LSN, which has no conversion row, so it is booked as 3 pieces at the line price,
    // 3 × 1200 = 3600, and the A line after it is still booked: 24 pieces, 24 × 5000 = 120000 with
    // no opening stock.
    QTest::newRow("first line") << QStringList{"B,3,3,1200,0,0,0,1500", "A,2,2,60000,0,0,0,80000"}
                                << QStringList{"A|1|1|24.0000|5000.0000|0.0000|0.0000|2|120000.0000",
                                               "B|1|1|3.0000|1200.0000|0.0000|0.0000|2|3600.0000"};
    // With the unconverted line in the middle, the line after it is booked too: 4 × 100 = 400.
    QTest::newRow("middle line") << QStringList{"A,1,1,5000,0,0,0,6000", "B,3,3,1200,0,0,0,1500",
                                                "C,4,1,100,0,0,0,150"}
                                 << QStringList{"A|1|1|1.0000|5000.0000|0.0000|0.0000|2|5000.0000",
                                                "B|1|1|3.0000|1200.0000|0.0000|0.0000|2|3600.0000",
                                                "C|1|1|4.0000|100.0000|0.0000|0.0000|2|400.0000"};
}

void TestStockCard::lineWithoutConversionRowIsBooked()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, rows);
    receipt("RI0000003", 1, lines);

    Call("sp_kartu_stok_terima", {"'RI0000003'"});

    QCOMPARE(Card("RI0000003"), rows);
}

void TestStockCard::keluar_data()
{
    QTest::addColumn<QString>("line");   // qty, unit, hargajual, diskpersen, disknilai
    QTest::addColumn<QString>("header"); // subtotal, diskpersen, disknilai
    // Price out is the per-piece price after the line's and the header's discounts; saldo is the
    // pieces left of the 10 opening ones times that price, 7 × 1000 = 7000 for the plain sale.
    QTest::addColumn<QString>("row");

    // opening stock of A in warehouse 1: 10 pieces
    QTest::newRow("plain") << "3,1,1000,0,0"
                           << "3000,0,0"
                           << "A|1|2|0.0000|0.0000|3.0000|1000.0000|1|7000.0000";
    // The line price is 1000 less 10%, 900, less 50, 850; the header's 10% and its 850 of the 8500
    // subtotal each take 10% of that, leaving 680, and with no pieces left saldo is 0.
    QTest::newRow("line and header discounts") << "10,1,1000,10,50"
                                               << "8500,10,850"
                                               << "A|1|2|0.0000|0.0000|10.0000|680.0000|1|0.0000";
    // A zero subtotal drops both header discounts: 850 a piece, and 8 × 850 = 6800.
    QTest::newRow("header subtotal 0") << "2,1,1000,10,50"
                                       << "0,10,50"
                                       << "A|1|2|0.0000|0.0000|2.0000|850.0000|1|6800.0000";
    // 2 boxes are 24 pieces at 60000 / 12 = 5000; selling 24 of 10 leaves −14, and −14 × 5000 =
    // −70000.
    QTest::newRow("2 boxes of 12 at 60000") << "2,2,60000,0,0"
                                            << "120000,0,0"
                                            << "A|1|2|0.0000|0.0000|24.0000|5000.0000|1|-70000.0000";
    // 60000 less 10% is 54000, the header's 5400 of 54000 takes another 10% to 48600, and 48600 /
    // 12 = 4050; −2 × 4050 = −8100.
    QTest::newRow("boxes with discounts") << "1,2,60000,10,0"
                                          << "54000,0,5400"
                                          << "A|1|2|0.0000|0.0000|12.0000|4050.0000|1|-8100.0000";
}

void TestStockCard::keluar()
{
    QFETCH(QString, line);
    QFETCH(QString, header);
    QFETCH(QString, row);
    OpeningStock("A", 1, 10);
    const QStringList h = header.split(',');
    const QStringList l = line.split(',');
    testdb::Exec(
        QString("INSERT INTO keluar (nonota, tanggal, idgudang, iduser, subtotal, diskpersen, disknilai) "
                "VALUES ('BK0000001', '2026-02-04', 1, 1, %1, %2, %3)")
            .arg(h[0], h[1], h[2]));
    testdb::Exec(QString("INSERT INTO keluardetail (nonota, nourut, kodebarang, qty, idsatuan, hargajual, "
                         "diskpersen, disknilai) VALUES ('BK0000001', 1, 'A', %1, %2, %3, %4, %5)")
                     .arg(l[0], l[1], l[2], l[3], l[4]));

    Call("sp_kartu_stok_keluar", {"'BK0000001'"});

    QCOMPARE(Card("BK0000001"), QStringList{row});
    QCOMPARE(Pairs(), QStringList{"A@1"});
}

// After the goods-out procedure, the check refuses an item and warehouse whose rows together
// take more than the balance before the document, in base units; a service item ("Jasa") is
// never short. A holds 10 pieces in warehouse 1, C is a service without stock.
void TestStockCard::stockCheckOfGoodsOut_data()
{
    QTest::addColumn<QString>("lines"); // qty:unit:item, ...
    QTest::addColumn<bool>("refused");
    QTest::newRow("all 10") << "10:1:A" << false;
    QTest::newRow("11 of 10") << "11:1:A" << true;
    // Two lines of one item add up: 6 + 5 = 11 is over 10.
    QTest::newRow("6 and 5 on two lines") << "6:1:A,5:1:A" << true;
    // A box is 12 base pieces, over 10.
    QTest::newRow("a box of 12") << "1:2:A" << true;
    QTest::newRow("a service without stock") << "5:1:C" << false;
    QTest::newRow("a service beside 11 of 10") << "5:1:C,11:1:A" << true;
}

void TestStockCard::stockCheckOfGoodsOut()
{
    QFETCH(QString, lines);
    QFETCH(bool, refused);
    OpeningStock("A", 1, 10);
    // C counts as a service only inside this test.
    testdb::Exec("UPDATE barang SET grup = 'Jasa' WHERE kodebarang = 'C'");
    testdb::Exec("INSERT INTO keluar (nonota, tanggal, idgudang, iduser, subtotal) VALUES ('BK0000001', "
                 "'2026-02-04', 1, 1, 0)");
    int nourut = 0;
    for (const QString& line : lines.split(',')) {
        const QStringList l = line.split(':');
        testdb::Exec(
            QString("INSERT INTO keluardetail (nonota, nourut, kodebarang, qty, idsatuan, hargajual) "
                    "VALUES ('BK0000001', %1, '%2', %3, %4, 0)")
                .arg(++nourut)
                .arg(l[2], l[0], l[1]));
    }
    Call("sp_kartu_stok_keluar", {"'BK0000001'"});
    QString error;
    try {
        // The check takes no arguments; a refusal arrives as an exception whose text is kept.
        Call("sp_kartu_stok_cek_keluar", {});
    } catch (const std::exception& e) {
        error = e.what();
    }
    // C is put back to 'Stok' before the comparisons, since init does not reset grup and a failing
    // QCOMPARE leaves the test early.
    testdb::Exec("UPDATE barang SET grup = 'Stok' WHERE kodebarang = 'C'");
    QCOMPARE(error.contains("stok tidak cukup"), refused);
    QCOMPARE(error.isEmpty(), !refused);
}

void TestStockCard::returKeluarIntoNewWarehouse()
{
    // The goods out itself is never posted; only the return is.
    testdb::Exec("INSERT INTO keluar (nonota, tanggal, idgudang, iduser, subtotal) "
                 "VALUES ('BK0000002', '2026-02-04', 1, 1, 120000)");
    testdb::Exec("INSERT INTO keluardetail (nonota, nourut, kodebarang, qty, idsatuan, hargajual) VALUES "
                 "('BK0000002', 1, 'A', 2, 2, 60000), ('BK0000002', 2, 'B', 4, 1, 900)");
    testdb::Exec("INSERT INTO returkeluar (noreturjual, tanggal, nonota, idgudangretur, iduser) "
                 "VALUES ('RK0000001', '2026-02-05', 'BK0000002', 2, 1)");
    testdb::Exec("INSERT INTO returkeluar_detail (noreturjual, kodebarang, qty, idsatuan) VALUES "
                 "('RK0000001', 'A', 1, 2), ('RK0000001', 'B', 3, 1)");

    Call("sp_kartu_stok_returkeluar", {"'RK0000001'"});

    // The return is booked as kind 6 into its own warehouse 2, not the sale's, at the sale price
    // per piece: 60000 / 12 = 5000, 12 × 5000 = 60000, and for B 3 × 900 = 2700.
    QCOMPARE(Card("RK0000001"), (QStringList{"A|2|1|12.0000|5000.0000|0.0000|0.0000|6|60000.0000",
                                             "B|2|1|3.0000|900.0000|0.0000|0.0000|6|2700.0000"}));
    // Only warehouse 2 appears, as the sale was not posted.
    QCOMPARE(Pairs(), (QStringList{"A@2", "B@2"}));
}

// A goods out holding A on two lines (a box and 6 pieces): the return's one line of A is
// booked once, priced per piece from the first line.
void TestStockCard::returKeluarOfAnItemOnTwoLines()
{
    testdb::Exec("INSERT INTO keluar (nonota, tanggal, idgudang, iduser, subtotal) "
                 "VALUES ('BK0000003', '2026-02-04', 1, 1, 0)");
    testdb::Exec("INSERT INTO keluardetail (nonota, nourut, kodebarang, qty, idsatuan, hargajual) VALUES "
                 "('BK0000003', 1, 'A', 1, 2, 60000), ('BK0000003', 2, 'A', 6, 1, 5000)");
    testdb::Exec("INSERT INTO returkeluar (noreturjual, tanggal, nonota, idgudangretur, iduser) "
                 "VALUES ('RK0000002', '2026-02-05', 'BK0000003', 1, 1)");
    testdb::Exec("INSERT INTO returkeluar_detail (noreturjual, kodebarang, qty, idsatuan) VALUES "
                 "('RK0000002', 'A', 15, 1)");

    Call("sp_kartu_stok_returkeluar", {"'RK0000002'"});

    // One row of 15 pieces rather than one row per sale line, at 5000 a piece: 15 × 5000 = 75000.
    QCOMPARE(Card("RK0000002"), QStringList{"A|1|1|15.0000|5000.0000|0.0000|0.0000|6|75000.0000"});
}

void TestStockCard::returTerima()
{
    // The receipt is posted first, so the return's rows are nourut 2 of their pairs.
    receipt("RI0000004", 1, {"A,2,2,60000,1000,0,0,80000", "B,10,1,800,0,0,0,1000"});
    Call("sp_kartu_stok_terima", {"'RI0000004'"});
    testdb::Exec("INSERT INTO returterima (noreturbeli, tanggal, nofaktur, idgudang, iduser) "
                 "VALUES ('RT0000001', '2026-02-06', 'RI0000004', 1, 1)");
    testdb::Exec("INSERT INTO returterima_detail (noreturbeli, kodebarang, qty, idsatuan) VALUES "
                 "('RT0000001', 'A', 1, 2), ('RT0000001', 'B', 4, 1)");

    // One returned box is 12 pieces at 60000 / 12 = 5000, not at (60000 − 1000) / 12, so saldo is
    // 12 × 5000 = 60000; B gives 4 × 800 = 3200.
    Call("sp_kartu_stok_returterima", {"'RT0000001'"});

    // priced at the receipt's buying price per base unit, without its discounts
    QCOMPARE(Card("RT0000001"), (QStringList{"A|1|2|0.0000|0.0000|12.0000|5000.0000|5|60000.0000",
                                             "B|1|2|0.0000|0.0000|4.0000|800.0000|5|3200.0000"}));
    // 24 received less 12 returned, and 10 less 4.
    QCOMPARE(Balance("A", 1), QString("12.0000"));
    QCOMPARE(Balance("B", 1), QString("6.0000"));
}

void TestStockCard::taking()
{
    // Each line names its own warehouse; the header names none.
    testdb::Exec("INSERT INTO stoktaking (nostoktaking, tanggal, idtipe, iduser) "
                 "VALUES ('PY0000001', '2026-02-07', 2, 1)");
    testdb::Exec(
        "INSERT INTO stoktaking_detail (nostoktaking, nourut, kodebarang, idgudang, qty, idsatuan, harga) "
        "VALUES ('PY0000001', 1, 'A', 1, 5, 1, 4000), ('PY0000001', 2, 'B', 1, -3, 1, 700), "
        "('PY0000001', 3, 'C', 2, 0, 1, 100), ('PY0000001', 4, 'A', 2, -1, 2, 48000)");

    // A positive qty books stock in and a negative one the same amount out, and zero still writes
    // a row of zeros; A's −1 box is 12 pieces out at 48000 / 12 = 4000, saldo 12 × 4000 = 48000,
    // and B's −3 gives 3 × 700 = 2100.
    Call("sp_kartu_stok_taking", {"'PY0000001'"});

    QCOMPARE(Card("PY0000001"), (QStringList{"A|1|1|5.0000|4000.0000|0.0000|0.0000|4|20000.0000",
                                             "B|1|1|0.0000|0.0000|3.0000|700.0000|4|2100.0000",
                                             "A|2|1|0.0000|0.0000|12.0000|4000.0000|4|48000.0000",
                                             "C|2|1|0.0000|0.0000|0.0000|0.0000|4|0.0000"}));
    // Every line's pair is kept, C's zero line included.
    QCOMPARE(Pairs(), (QStringList{"A@1", "A@2", "B@1", "C@2"}));
}

void TestStockCard::mutasi_data()
{
    QTest::addColumn<QString>("line"); // qty, unit
    QTest::addColumn<QStringList>("rows");

    // The 20 opening pieces are nourut 1 in warehouse 1, so the out row is nourut 2 there and the
    // in row nourut 1 in warehouse 2; both are priced at A's hargapokok 4000, saldo −(4 × 4000)
    // out and 4 × 4000 in.
    QTest::newRow("4 pieces") << "4,1"
                              << QStringList{"A|1|2|0.0000|0.0000|4.0000|4000.0000|3|-16000.0000",
                                             "A|2|1|4.0000|4000.0000|0.0000|0.0000|3|16000.0000"};
    // One box moves 12 pieces, still at 4000 a piece.
    QTest::newRow("1 box: price not divided")
        << "1,2"
        << QStringList{"A|1|2|0.0000|0.0000|12.0000|4000.0000|3|-48000.0000",
                       "A|2|1|12.0000|4000.0000|0.0000|0.0000|3|48000.0000"};
    // LSN has no conversion row for A, so 2 of it move as 2 pieces.
    QTest::newRow("unit without conversion row")
        << "2,3"
        << QStringList{"A|1|2|0.0000|0.0000|2.0000|4000.0000|3|-8000.0000",
                       "A|2|1|2.0000|4000.0000|0.0000|0.0000|3|8000.0000"};
}

void TestStockCard::mutasi()
{
    QFETCH(QString, line);
    QFETCH(QStringList, rows);
    OpeningStock("A", 1, 20);
    const QStringList l = line.split(',');
    testdb::Exec("INSERT INTO mutasistok (nomutasistok, tanggal, idgudang_asal, idgudang_tujuan, iduser) "
                 "VALUES ('MT0000001', '2026-02-08', 1, 2, 1)");
    testdb::Exec(QString("INSERT INTO mutasistok_detail (nomutasistok, kodebarang, qty, idsatuan) "
                         "VALUES ('MT0000001', 'A', %1, %2)")
                     .arg(l[0], l[1]));

    Call("sp_kartu_stok_mutasi", {"'MT0000001'"});

    QCOMPARE(Card("MT0000001"), rows);
    // the destination joins the warehouses that keep the item
    QCOMPARE(Pairs(), (QStringList{"A@1", "A@2"}));
}

void TestStockCard::penukaranPelanggan_data()
{
    QTest::addColumn<QString>("jenis");
    QTest::addColumn<QStringList>("rows");

    // The returned A goes into BS warehouse 3 as kind 9 and the replacements leave warehouse 1 as
    // kind 10; the A rows are 12 pieces at the line's 5000, 12 × 5000 = 60000 signed by direction,
    // and B is 2 × 900 = 1800 out.
    const QString returned = "A|3|1|12.0000|5000.0000|0.0000|0.0000|9|60000.0000";
    const QString replaced = "A|1|1|0.0000|0.0000|12.0000|5000.0000|10|-60000.0000";
    const QString replacedB = "B|1|1|0.0000|0.0000|2.0000|900.0000|10|-1800.0000";
    // Card orders by warehouse, so the warehouse 1 rows come before the BS row.
    QTest::newRow("semua") << "semua" << QStringList{replaced, replacedB, returned};
    QTest::newRow("pengembalian") << "pengembalian" << QStringList{returned};
    QTest::newRow("penukaran") << "penukaran" << QStringList{replaced, replacedB};
    // The kind argument matches regardless of letter case.
    QTest::newRow("letter case") << "Semua" << QStringList{replaced, replacedB, returned};
}

void TestStockCard::penukaranPelanggan()
{
    QFETCH(QString, jenis);
    QFETCH(QStringList, rows);
    testdb::Exec("INSERT INTO penukaran_pelanggan (nopenukaranpelanggan, idpelanggan, pengembalian, "
                 "tglpengembalian, penukaran, tglpenukaran, idgudangstandart, idgudangbs, iduser) "
                 "VALUES ('PP0000001', 1, 1, '2026-02-09', 1, '2026-02-10', 1, 3, 1)");
    // harga is the price of the line's unit: a box line keeps its price
    testdb::Exec(
        "INSERT INTO penukaran_pelanggan_bs (nopenukaranpelanggan, kodebarang, nourut, idsatuan, qty, "
        "harga) VALUES ('PP0000001', 'A', 1, 2, 1, 5000)");
    testdb::Exec(
        "INSERT INTO penukaran_pelanggan_standart (nopenukaranpelanggan, kodebarang, nourut, idsatuan, "
        "qty, harga) VALUES ('PP0000001', 'A', 1, 2, 1, 5000), ('PP0000001', 'B', 2, 1, 2, 900)");

    Call("sp_kartu_stok_penukaran_pelanggan", {"'PP0000001'", QuotedSQL(jenis)});

    QCOMPARE(Card("PP0000001"), rows);
    // Returned rows take tglpengembalian and replaced rows tglpenukaran; the list is sorted as
    // text, so "10@" comes before "9@".
    QCOMPARE(testdb::Rows("SELECT DISTINCT CONCAT(jenistransaksi, '@', DATE(tanggal)) FROM kartu_stok "
                          "ORDER BY 1"),
             jenis == "pengembalian" ? QStringList{"9@2026-02-09"}
             : jenis == "penukaran"  ? QStringList{"10@2026-02-10"}
                                     : (QStringList{"10@2026-02-10", "9@2026-02-09"}));
    // every line's pair is kept, also the lines the call leaves out
    QCOMPARE(Pairs(), (QStringList{"A@1", "A@3", "B@1"}));
}

void TestStockCard::penukaranSupplier_data()
{
    QTest::addColumn<QString>("jenis");
    QTest::addColumn<QStringList>("rows");

    // For a supplier the directions swap: the return leaves BS warehouse 3 as kind 7 and the
    // replacement comes into warehouse 1 as kind 8.
    const QString returned = "A|3|1|0.0000|0.0000|12.0000|5000.0000|7|-60000.0000";
    const QString replaced = "A|1|1|12.0000|5000.0000|0.0000|0.0000|8|60000.0000";
    QTest::newRow("semua") << "semua" << QStringList{replaced, returned};
    QTest::newRow("pengembalian") << "pengembalian" << QStringList{returned};
    QTest::newRow("penukaran") << "penukaran" << QStringList{replaced};
    // An unknown kind books no rows and raises no error.
    QTest::newRow("unknown") << "lain" << QStringList{};
}

void TestStockCard::penukaranSupplier()
{
    QFETCH(QString, jenis);
    QFETCH(QStringList, rows);
    testdb::Exec(
        "INSERT INTO penukaran_supplier (nopenukaransupplier, idsupplier, pengembalian, tglpengembalian, "
        "penukaran, tglpenukaran, idgudangstandart, idgudangbs, iduser) "
        "VALUES ('PS0000001', 1, 1, '2026-02-09', 1, '2026-02-10', 1, 3, 1)");
    testdb::Exec(
        "INSERT INTO penukaran_supplier_bs (nopenukaransupplier, kodebarang, nourut, idsatuan, qty, harga) "
        "VALUES ('PS0000001', 'A', 1, 2, 1, 5000)");
    testdb::Exec(
        "INSERT INTO penukaran_supplier_standart (nopenukaransupplier, kodebarang, nourut, idsatuan, qty, "
        "harga) VALUES ('PS0000001', 'A', 1, 2, 1, 5000)");

    Call("sp_kartu_stok_penukaran_supplier", {"'PS0000001'", QuotedSQL(jenis)});

    QCOMPARE(Card("PS0000001"), rows);
    QCOMPARE(testdb::Rows("SELECT DISTINCT CONCAT(jenistransaksi, '@', DATE(tanggal)) FROM kartu_stok "
                          "ORDER BY 1"),
             rows.isEmpty()            ? QStringList{}
             : jenis == "pengembalian" ? QStringList{"7@2026-02-09"}
             : jenis == "penukaran"    ? QStringList{"8@2026-02-10"}
                                       : (QStringList{"7@2026-02-09", "8@2026-02-10"}));
    // The pairs are kept even when nothing is booked.
    QCOMPARE(Pairs(), (QStringList{"A@1", "A@3"}));
}

void TestStockCard::repostingMovesRowsToTheEnd()
{
    // The receipt's row is nourut 1 and the opening row after it nourut 2.
    receipt("RI0000005", 1, {"A,10,1,5000,0,0,0,6000"});
    Call("sp_kartu_stok_terima", {"'RI0000005'"});
    OpeningStock("A", 1, 4);

    // un-posting removes the rows of its kind, posting books them again at the end
    testdb::Exec("DELETE FROM kartu_stok WHERE kodetransaksi = 'RI0000005' AND jenistransaksi = 2");
    QCOMPARE(Balance("A", 1), QString("4.0000"));
    // Reposting takes nourut 3, after the highest remaining row; number 1 is neither reused nor
    // renumbered, and the balance is 4 + 10 = 14.
    Call("sp_kartu_stok_terima", {"'RI0000005'"});

    QCOMPARE(Balance("A", 1), QString("14.0000"));
    QCOMPARE(testdb::Rows("SELECT CONCAT(nourut, ':', kodetransaksi) FROM kartu_stok ORDER BY nourut"),
             (QStringList{"2:AWAL", "3:RI0000005"}));
}

void TestStockCard::documentWithoutLinesFails_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QString>("number");

    // Each header is written without any detail rows.
    QTest::newRow("terima") << "INSERT INTO terima (nofaktur, idsupplier, tanggal, idgudang) "
                               "VALUES ('X1', 1, '2026-01-01', 1)"
                            << "sp_kartu_stok_terima"
                            << "X1";
    QTest::newRow("keluar") << "INSERT INTO keluar (nonota, tanggal, idgudang) VALUES ('X2', '2026-01-01', 1)"
                            << "sp_kartu_stok_keluar"
                            << "X2";
    QTest::newRow("mutasi")
        << "INSERT INTO mutasistok (nomutasistok, tanggal, idgudang_asal, idgudang_tujuan) "
           "VALUES ('X3', '2026-01-01', 1, 2)"
        << "sp_kartu_stok_mutasi"
        << "X3";
    // DO 0 does nothing, so for taking no document exists at all.
    QTest::newRow("unknown number") << "DO 0"
                                    << "sp_kartu_stok_taking"
                                    << "X4";
}

void TestStockCard::documentWithoutLinesFails()
{
    QFETCH(QString, header);
    QFETCH(QString, procedure);
    QFETCH(QString, number);
    testdb::Exec(header);

    // the caller's save is rolled back and the error reported like a missing item code
    int code = 0;
    try {
        // 1048 is MySQL's column-cannot-be-null error code.
        Call(procedure, {QuotedSQL(number)});
    } catch (const EDatabaseError& e) {
        code = e.code();
    }
    QCOMPARE(code, 1048);
    // No card rows are left behind.
    QCOMPARE(testdb::Value("SELECT COUNT(*) FROM kartu_stok"), QString("0"));
}

QTEST_GUILESS_MAIN(TestStockCard)
#include "tst_stockcard.moc"
