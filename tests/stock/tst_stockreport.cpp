/*
 * Checks the stock reports and one item's movement list against a program-schema database that
 * StockFixture fills once in initTestCase. The helpers turn a report table into text lines: rows()
 * gives selected columns joined by bars with decimals trimmed, and cells() gives every header and
 * cell. The one-statement stock query is the reference that the program's two-step report must
 * match cell for cell. Rows that a test adds are either committed and removed afterwards by
 * ExtraRows, or written inside a KwTransaction that is rolled back.
 */
#include "StockFixture.h"
#include "TestDatabase.h"
#include "TestServer.h"
#include "db/KwDataset.h"
#include "db/KwTransaction.h"
#include "printing/KwReportQuery.h"
#include "stock/ItemActivity.h"
#include "stock/StockReport.h"
#include "util/KwExceptions.h"

#include <QtTest>

namespace {

// The rows of a report as "a|b|c" lines of the named columns (DECIMALs without trailing zeros).
QStringList rows(const TKwReportTable& table, const QStringList& columns)
{
    QStringList out;
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList values;
        for (const QString& c : columns) {
            const QVariant raw = table.value(r, c);
            QString v = raw.type() == QVariant::Date ? raw.toDate().toString(Qt::ISODate) : raw.toString();
            // Only text shaped like a decimal is trimmed: "40.0000" becomes "40", "12.50" becomes
            // "12.5", "-1.000" becomes "-1". Integers and codes are left alone.
            if (QRegularExpression("^-?\\d+\\.\\d+$").match(v).hasMatch()) {
                while (v.endsWith('0'))
                    v.chop(1);
                if (v.endsWith('.'))
                    v.chop(1);
            }
            values << v;
        }
        out << values.join('|');
    }
    return out;
}

QStringList rows(const QString& sql, const QStringList& columns)
{
    // Opens the SQL through KwReportQuery and formats the table the same way as a report.
    return rows(*KwReportQuery::open(sql), columns);
}

// Every cell of a report as text, with its column's name and kind, a null as "<null>".
QStringList cells(const TKwReportTable& table)
{
    // The first columnCount entries are the headers, written as name:kind. Row r therefore starts
    // at index columnCount*(r+1), which itemActivityNames relies on.
    QStringList out;
    for (int c = 0; c < table.columnCount(); ++c)
        out << table.names().at(c) + ":" + QString::number(table.kind(c));
    for (int r = 0; r < table.rowCount(); ++r)
        for (int c = 0; c < table.columnCount(); ++c) {
            const QVariant v = table.value(r, c);
            out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
    return out;
}

// The stock per date as one statement: every column of the item, the card summed per item
// and warehouse up to the end of the day, names joined, sorted by the server.
QString stockPerDateInOneStatement(const QDate& date, const QString& conditions)
{
    // The card is summed with tanggal < next day, so every row on the chosen day counts, even in
    // its last hour, and no row from the day after does.
    const QString day = date.toString(Qt::ISODate), next = date.addDays(1).toString(Qt::ISODate);
    // %3 is pasted into the WHERE clause as given. The ORDER BY fixes the order that the program's
    // report must reproduce.
    return QString("select b.*, cast('%1' as date) as pertanggal, coalesce(ks.stok,0) as total_stok, "
                   "coalesce(ks.stok,0)*coalesce(b.hargapokok,0) as nilaistok, "
                   "coalesce(bh.hargajual,0) as hargajual1, s.kode as kodesatuan, s.satuan, m.merk, "
                   "t.tipe, bs.idgudang, g.asalgudang, k.kategori "
                   "from barang b "
                   "left join barang_stok bs on bs.kodebarang=b.kodebarang "
                   "left join (select kodebarang, idgudang, sum(stok_in-stok_out) as stok from kartu_stok "
                   "where tanggal<'%2' group by kodebarang, idgudang) ks "
                   "on ks.kodebarang=bs.kodebarang and ks.idgudang=bs.idgudang "
                   "left join gudang g on g.idgudang=bs.idgudang "
                   "left join barang_harga bh on bh.kodebarang=b.kodebarang and bh.idharga=1 "
                   "left join satuan s on s.idsatuan=b.idsatuan "
                   "left join merk m on m.idmerk=b.idmerk "
                   "left join tipe t on t.idtipe=b.idtipe "
                   "left join kategori k on k.idkategori=b.idkategori "
                   "where b.grup='Stok' and coalesce(b.tutup,0)=0 %3 "
                   "ORDER BY asalgudang asc, idtipe, idmerk, nama ASC, kodebarang ASC, kategori ASC, "
                   "bs.idgudang")
        .arg(day, next, conditions);
}

TRegisterPeriod march()
{
    // The whole of March, both ends included.
    return {QDate(2026, 3, 1), QDate(2026, 3, 31)};
}

TRegisterPeriod day(const QDate& d)
{
    // A period of the single day d.
    return {d, d};
}

const QStringList StockColumns = {"kodebarang", "asalgudang", "total_stok", "satuan"};

// Removes the rows a test adds to the fixture's warehouses, items and card when it ends.
struct ExtraRows
{
    ~ExtraRows()
    {
        // Each delete has its own try, so a failing one is logged and the rest still run. 'X_'
        // matches the two-character codes X1 to X8 used in stockPerDateAsOneStatement.
        for (const char* sql : {"delete from kartu_stok where kodetransaksi like 'X_'",
                                "delete from barang_stok where kodebarang in ('B010','B011','B012') "
                                "or idgudang>3",
                                "delete from barang where kodebarang in ('B010','B011','B012')",
                                "delete from gudang where idgudang>3"}) {
            try {
                ExecSQL(sql);
            } catch (const std::exception& e) {
                qWarning("%s", e.what());
            }
        }
    }
};

} // namespace

// The stock reports and one item's movements, on rows written straight into the tables.
class TestStockReport : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        // A separate database named "stockreport" with the program's schema, dropped in
        // cleanupTestCase when m_db is reset.
        m_db = std::make_unique<TestDatabase>("stockreport", TestDatabase::ProgramSchema);
        StockFixture::fill();
    }
    void cleanupTestCase() { m_db.reset(); }

    // The card summed up to the end of the chosen day, whatever the card's own order; closed,
    // non-stock and service items never appear; an item kept nowhere appears once at 0.
    void stockPerDate_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QStringList>("expected");
        // B003 is kept in no warehouse, so it shows an empty warehouse and 0, and it comes first.
        QTest::newRow("before any movement")
            << QDate(2026, 1, 31)
            << QStringList{"B003||0|Kilogram", "B001|Gudang Utama|0|Kilogram", "B002|Gudang Utama|0|Pcs",
                           "B001|Toko Depan|0|Kilogram"};
        QTest::newRow("later rows ignored, the day's last hour counted")
            << QDate(2026, 3, 15)
            << QStringList{"B003||0|Kilogram", "B001|Gudang Utama|40|Kilogram", "B002|Gudang Utama|60|Pcs",
                           "B001|Toko Depan|12|Kilogram"};
        // Gudang Utama falls from 40 in mid-March to 35, because card rows after the 15th take 5
        // out. Toko Depan stays at 12.
        QTest::newRow("everything") << QDate(2026, 12, 31)
                                    << QStringList{"B003||0|Kilogram", "B001|Gudang Utama|35|Kilogram",
                                                   "B002|Gudang Utama|60|Pcs", "B001|Toko Depan|12|Kilogram"};
    }
    void stockPerDate()
    {
        QFETCH(QDate, date);
        QFETCH(QStringList, expected);
        // the start date plays no part
        const auto report = StockReport::Open(StockReport::srStokPertanggal, {QDate(2030, 1, 1), date});
        QCOMPARE(rows(*report, StockColumns), expected);
        // The pertanggal column carries the chosen end date.
        QCOMPARE(rows(*report, {"pertanggal"}).value(0), date.toString("yyyy-MM-dd"));
    }

    void stockPerDateFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("warehouse") << "gudang"
                                   << "2" << QStringList{"B001"};
        QTest::newRow("brand") << "merk"
                               << "1" << QStringList{"B003", "B001", "B001"};
        QTest::newRow("type") << "tipe"
                              << "2" << QStringList{"B003", "B002"};
        QTest::newRow("item") << "barang"
                              << "B002" << QStringList{"B002"};
        QTest::newRow("category") << "kategori"
                                  << "2" << QStringList{"B002"};
        // A value holding quotes matches no item code, so the report is empty rather than listing
        // every item.
        QTest::newRow("quote in a value") << "barang"
                                          << "B0' or '1'='1" << QStringList{};
    }
    void stockPerDateFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QString, value);
        QFETCH(QStringList, codes);
        // All five fields have one type, so the nested conditional is itself a field that can take
        // the assignment.
        TStockReportFilter f;
        (filter == "gudang"   ? f.idgudang
         : filter == "merk"   ? f.idmerk
         : filter == "tipe"   ? f.idtipe
         : filter == "barang" ? f.kodebarang
                              : f.idkategori) = value;
        // Report number 0, run over March with only the chosen filter set.
        QCOMPARE(rows(*StockReport::Open(0, march(), f), {"kodebarang"}), codes);
    }

    // The report is read in two steps (the card summed, then the items' columns and names put
    // to it in the program): cell for cell what the one statement gives, in its order, for
    // warehouses of equal and of no name, items without card rows or warehouse, a text memo,
    // card rows and warehouses whose item code differs from the item's only in case or
    // trailing spaces (the server takes them for the item), a negative stock, and every
    // filter; through the window's path (rows read into a dataset) as well.
    void stockPerDateAsOneStatement_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("value");
        QTest::newRow("before any movement") << QDate(2026, 1, 31) << ""
                                             << "";
        QTest::newRow("mid March") << QDate(2026, 3, 15) << ""
                                   << "";
        QTest::newRow("everything") << QDate(2026, 12, 31) << ""
                                    << "";
        QTest::newRow("warehouse") << QDate(2026, 12, 31) << "bs.idgudang"
                                   << "1";
        QTest::newRow("brand") << QDate(2026, 12, 31) << "b.idmerk"
                               << "1";
        QTest::newRow("type") << QDate(2026, 12, 31) << "b.idtipe"
                              << "2";
        QTest::newRow("item") << QDate(2026, 12, 31) << "b.kodebarang"
                              << "B001";
        QTest::newRow("category") << QDate(2026, 12, 31) << "b.idkategori"
                                  << "2";
        // "huge" is a marker, not a column. It adds a very large card row and is then cleared, so
        // the report runs unfiltered.
        QTest::newRow("a stock too large to multiply here") << QDate(2026, 12, 31) << "huge"
                                                            << "";
    }
    void stockPerDateAsOneStatement()
    {
        QFETCH(QDate, date);
        QFETCH(QString, filter);
        QFETCH(QString, value);
        // Declared before the inserts, so its destructor removes them even when a failing QCOMPARE
        // returns early.
        ExtraRows extra; // committed: the report sums the card on a connection of its own
        // The rows include: a lower-case 'toko depan', a warehouse with a null name and an empty
        // warehouse; B011 held in warehouse 9, which has no gudang row; card codes 'b010' and
        // 'B010 '; and a negative stock of -2 for B012. The X4 row (B010 in warehouse 3) has no
        // barang_stok row to join.
        for (const char* sql :
             {"insert into gudang values (4,'toko depan'),(5,null),(6,'Gudang Kosong')",
              "insert into barang (kodebarang,nama,memo,grup,idsatuan,idmerk,idtipe,idkategori,hargapokok) "
              "values ('B010','apel Merah','catatan panjang',"
              "'Stok',1,1,1,1,2500),('B011','Apel Hijau',null,'Stok',2,2,1,2,null),"
              "('B012','Zaitun',null,'Stok',1,null,null,null,100)",
              "insert into barang_stok values ('B010',1),('B010',2),('B010',4),('B010',5),('B010',6),"
              "('B011',4),('B011',9),('B012',2),('B003',6),('b012',4)",
              "insert into kartu_stok (kodebarang,idgudang,nourut,kodetransaksi,tanggal,stok_in,stok_out,"
              "jenistransaksi) values ('B010',4,1,'X1','2026-03-02',5.5,0,2),"
              "('B010',5,1,'X2','2026-03-02',3,1.25,2),('B011',9,1,'X3','2026-02-02',2,0,2),"
              "('B010',3,1,'X4','2026-02-02',8,0,2),('b010',1,1,'X5','2026-02-03',7,0,2),"
              "('B010 ',4,2,'X6','2026-02-04',1,0,2),('B012',4,1,'X7','2026-02-05',-2,0,2)"})
            ExecSQL(sql);
        if (filter == "huge") {
            // 123456789012345.6789 in stock times a cost of 99999999999 is about 1.2e25, far
            // beyond a 64-bit integer, and the program must still give the server's value.
            ExecSQL(
                "insert into kartu_stok (kodebarang,idgudang,nourut,kodetransaksi,tanggal,stok_in,stok_out,"
                "jenistransaksi) values ('B010',6,1,'X8','2026-02-06',123456789012345.6789,0,2)");
            ExecSQL("update barang set hargapokok=99999999999 where kodebarang='B010'");
            filter.clear();
        }
        TStockReportFilter f;
        if (filter == "bs.idgudang")
            f.idgudang = value;
        else if (filter == "b.idmerk")
            f.idmerk = value;
        else if (filter == "b.idtipe")
            f.idtipe = value;
        else if (filter == "b.kodebarang")
            f.kodebarang = value;
        else if (filter == "b.idkategori")
            f.idkategori = value;
        // Builds the reference condition from the column name in the data row. The program gets
        // the same filter through f.
        const QString condition = filter.isEmpty() ? QString() : "and " + filter + "='" + value + "'";
        const QStringList expected = cells(*KwReportQuery::open(stockPerDateInOneStatement(date, condition)));
        // Guards against an empty reference, which would make every comparison below pass
        // trivially.
        QVERIFY(expected.size() > 24);
        const TRegisterPeriod period{date, date};
        // Three paths must give identical cells: Open directly, SQL followed by Complete, and Open
        // inside an open transaction.
        QCOMPARE(cells(*StockReport::Open(0, period, f)), expected);
        const auto read = KwReportQuery::open(StockReport::SQL(0, period, f)); // as the window reads it
        QCOMPARE(cells(*StockReport::Complete(0, read, period, f)), expected);
        KwTransaction open; // in a transaction, all on the program's connection
        QCOMPARE(cells(*StockReport::Open(0, period, f)), expected);
    }

    // Each order line is one row with what its own order received of it, in the line's unit.
    void ordersAgainstReceipts()
    {
        const QStringList columns = {"noorder",      "kodebarang",       "qtyOrder",    "satuan",
                                     "qtyDiterima",  "qtyBelumDiterima", "noterima",    "tanggalterima",
                                     "gudangterima", "namabarangterima", "namasupplier"};
        // B001 was ordered as 10 Box with 6 received, so 4 are still outstanding. PO2 received
        // nothing, so its receipt columns are empty.
        QCOMPARE(rows(StockReport::SQL(1, march()), columns),
                 QStringList(
                     {"PO1|B001|10|Box|6|4|RI2|2026-03-08|Toko Depan|Beras Pandan Wangi|PT Sumber Rejeki",
                      "PO1|B002|24|Pcs|10|14|RI1|2026-03-05|Gudang Utama|Minyak Goreng 2L|PT Sumber Rejeki",
                      "PO2|B001|5|Kilogram|0|5|||||CV Maju Jaya"}));
        TStockReportFilter bySupplier;
        // The supplier filter is an integer, unlike the text filters of the stock report.
        bySupplier.idsupplier = 2;
        QCOMPARE(rows(StockReport::SQL(1, march(), bySupplier), {"noorder", "qtyBelumDiterima"}),
                 QStringList{"PO2|5"});
    }

    void ordersBesideTargetAndMinimum()
    {
        // The totalstok of 47 for B001 is 35 in Gudang Utama plus 12 in Toko Depan, from the
        // year-end stock rows.
        QCOMPARE(
            rows(StockReport::SQL(2, march()), {"noorder", "kodebarang", "qty", "stoktarget", "totalstok"}),
            QStringList({"PO1|B001|10|100|47", "PO1|B002|24|50|60", "PO2|B001|5|100|47"}));
        // Report 3 over April lists only PO3.
        QCOMPARE(rows(StockReport::SQL(3, {QDate(2026, 4, 1), QDate(2026, 4, 30)}),
                      {"noorder", "kodebarang", "stokminimum", "satuan", "satuandasar"}),
                 QStringList{"PO3|B002|10|Pcs|Pcs"});
    }

    void unknownReportIsRefused()
    {
        try {
            // Report number 4 is refused with an EKwError.
            StockReport::SQL(4, march());
            QFAIL("no error");
        } catch (const EKwError& e) {
            QCOMPARE(e.message(), QString("Laporan belum dipilih"));
        }
    }

    // Every kind of document that moved the item, newest first, both ends of the period included.
    void itemActivity()
    {
        const QStringList got =
            rows(*ItemActivity::Open("B002", march()),
                 {"tanggal", "jenistransaksi", "kodetransaksi", "asalgudang", "qty", "satuan", "posting"});
        // 13 rows in all: the first and last checked here plus the 11 in expectedSet.
        QCOMPARE(got.size(), 13);
        QCOMPARE(got.first(), QString("2026-03-31|Barang Keluar|K2|Toko Depan|5|Pcs|1"));
        QCOMPARE(got.last(), QString("2026-03-03|Barang Keluar|K1|Gudang Utama|2|Pcs|1"));
        const QStringList expectedSet = {"2026-03-17|Penukaran ke Pelanggan|PP2|Gudang Utama|1|Pcs|1",
                                         "2026-03-16|Pengembalian dari Pelanggan|PP2|Gudang BS|1|Pcs|1",
                                         "2026-03-14|Penukaran dari Supplier|PS1|Gudang Utama|1|Pcs|1",
                                         "2026-03-12|Pengembalian dari Pelanggan|PP1|Gudang BS|1|Pcs|1",
                                         "2026-03-11|Pengembalian ke Supplier|PS1|Gudang BS|1|Pcs|1",
                                         "2026-03-10|Retur terima|RB1|Gudang Utama|2|Pcs|1",
                                         "2026-03-09|Retur keluar|RJ1|Gudang Utama|1|Pcs|1",
                                         "2026-03-07|Mutasi Asal|MS1|Gudang Utama|3|Pcs|0",
                                         "2026-03-07|Mutasi Tujuan|MS1|Toko Depan|3|Pcs|0",
                                         "2026-03-06|Penyesuaian|ST1|Gudang Utama|-1|Pcs|1",
                                         "2026-03-05|Penerimaan|RI1|Gudang Utama|10|Pcs|1"};
        for (const QString& row : expectedSet)
            QVERIFY2(got.contains(row), qPrintable(row + " missing from\n" + got.join('\n')));
        // dates never go up
        for (int i = 1; i < got.size(); ++i)
            QVERIFY(got[i - 1].left(10) >= got[i].left(10));
        // the exchange whose replacement is not recorded gives only its return
        QCOMPARE(got.filter("|PP1|").size(), 1);
        // An empty item code gives no rows.
        QVERIFY(rows(*ItemActivity::Open("", march()), {"kodetransaksi"}).isEmpty());
        // A one-day period on 1 April finds only K3.
        QCOMPARE(rows(*ItemActivity::Open("B002", day(QDate(2026, 4, 1))), {"kodetransaksi"}),
                 QStringList{"K3"});
    }

    // The names on every line are those of its item, warehouse and unit: for warehouses past
    // and units past the many whose names the statement carries, for names that are null or
    // hold quotes, backslashes and percent signs.
    void itemActivityNames_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("named") << "B002" << QStringList{"Minyak Goreng 2L", "Tipe Kemas", "Merk Bumi"};
        // The %1 and %2 must come back unchanged, and the item has neither type nor brand. In the
        // insert below, the doubled quote and the escaped backslash each store a single character.
        QTest::newRow("odd names") << "B020" << QStringList{"Kopi 'Tubruk' \\ 50%1 %2", "<null>", "<null>"};
    }
    void itemActivityNames()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, names);
        KwTransaction extra; // rolled back at the end
        for (const char* sql :
             {"insert into gudang select seq, concat('Cabang ', seq) from seq_10_to_79",
              "insert into satuan (idsatuan,kode,satuan) select seq, concat('S', seq), concat('Satuan ', "
              "seq) "
              "from seq_10_to_79",
              "insert into gudang values (80, null)",
              "insert into barang (kodebarang,nama,grup,idsatuan) values ('B020','Kopi ''Tubruk'' \\\\ 50%1 "
              "%2',"
              "'Stok',1)",
              "insert into keluar (nonota,tanggal,idgudang) values ('K20','2026-03-20',79),"
              "('K21','2026-03-21',2),('K22','2026-03-22',80),('K23','2026-03-23',10)",
              "insert into keluardetail (nonota,nourut,kodebarang,qty,idsatuan) values ('K20',1,'B020',1,79),"
              "('K21',1,'B020',2,2),('K22',1,'B020',3,3),('K23',1,'B020',4,1),('K20',2,'B002',1,2)"})
            ExecSQL(sql);
        // Maps each id, as text, to its name, with a null name written as "<null>", the same way
        // cells() writes it.
        auto nameOf = [](const QString& sql) {
            QHash<QString, QString> out;
            const auto t = KwReportQuery::open(sql);
            for (int r = 0; r < t->rowCount(); ++r)
                out.insert(t->value(r, 0).toString(),
                           t->value(r, 1).isNull() ? QStringLiteral("<null>") : t->value(r, 1).toString());
            return out;
        };
        const auto warehouses = nameOf("select idgudang, asalgudang from gudang");
        const auto units = nameOf("select idsatuan, satuan from satuan");
        const auto list = ItemActivity::Open(item, march());
        QVERIFY(list->rowCount() >= 4);
        QStringList seen;
        for (int r = 0; r < list->rowCount(); ++r) {
            // Skips the header entries of cells() to take row r's values.
            const QStringList got = cells(*list).mid(list->columnCount() * (r + 1), list->columnCount());
            auto cell = [&](const char* column) { return got.at(list->indexOf(column)); };
            QCOMPARE(QStringList({cell("namabarang"), cell("tipe"), cell("merk")}), names);
            // A line whose warehouse id has no gudang row must show "<null>", like a warehouse
            // whose name is null.
            QCOMPARE(cell("asalgudang"), warehouses.value(cell("idgudang"), "<null>"));
            QCOMPARE(cell("satuan"), units.value(cell("idsatuan"), "<null>"));
            seen << cell("asalgudang") + "/" + cell("satuan");
        }
        // Newest first: K23 is warehouse 10 with unit 1 (Pcs), K22 is warehouse 80 (null name)
        // with unit 3 (Kilogram), K21 is warehouse 2 with unit 2 (Box), and K20 is warehouse 79
        // with unit 79.
        if (item == "B020")
            QCOMPARE(seen, QStringList({"Cabang 10/Pcs", "<null>/Kilogram", "Toko Depan/Box",
                                        "Cabang 79/Satuan 79"}));
    }

    void totalStockIsTheWholeCard()
    {
        // Each total sums the whole card whatever the date: B002 gives 60, and B001 gives 35 + 12
        // = 47. An unknown code gives 0.
        QCOMPARE(ItemActivity::TotalStock("B002"), Decimal::fromString("60"));
        QCOMPARE(ItemActivity::TotalStock("B001"), Decimal::fromString("47"));
        QCOMPARE(ItemActivity::TotalStock("N001"), Decimal::fromString("0")); // no stock outside "Stok"
        QCOMPARE(ItemActivity::TotalStock("TIDAKADA"), Decimal::fromString("0"));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestStockReport)
#include "tst_stockreport.moc"
