/*
 * Tests the spreadsheet import: the rules that turn one cell into a column value, the SQL of the
 * staging table, and whole imports from .xlsx and .xls files into a freshly created database. An
 * import test writes a fixture with the ImportFixtures writers, builds a TImportStaging from the
 * table's import definition, stages it (key columns, then the temporary table), appends the file,
 * saves, and checks the target table by query. Tests with _data from formats_data run once per
 * file format. The bad-input cases put one row into importtemp first and check it is still the
 * only row after AppendFile throws.
 */
#include "ImportFixtures.h"
#include "TestServer.h"
#include "db/DatabaseCreator.h"
#include "db/KwDBModule.h"
#include "master/ImportStaging.h"
#include "master/XlsxReader.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Items from row 8: kodebarang .. stoktarget (A..M).
FixtureSheet ItemSheet()
{
    // Rows 8 to 11 fill columns A to M; IMP-01 and IMP-04 are complete and copied, IMP-02 and
    // IMP-03 are staged but lack a value the save needs.
    FixtureSheet s;
    // A thousands-and-decimal price written as text, a stock minimum of 0.
    s += FixtureRow(8, {"IMP-01", "899100", "Sabun", "wangi", "Stok", 1, 1, 1, 1, "1.234,5", 1, 0, 10});
    // The memo is empty: the row is staged but not copied.
    s += FixtureRow(9, {"IMP-02", "899101", "Sikat", QVariant(), "Stok", 1, 1, 1, 1, 500, 1, 1, 2});
    // "Null" is read as null: not copied either.
    s += FixtureRow(10, {"IMP-03", "Null", "Pasta", "mint", "Jasa", 1, 1, 1, 1, 750.25, 1, 1, 2});
    // The barcode is a number cell and the group is written in lower case; after saving they read
    // "8991234567890" and "Non-Stok".
    s += FixtureRow(11,
                    {"IMP-04", 8991234567890.0, "Sikat gigi", "lembut", "non-stok", 1, 1, 1, 1, 12, 1, 2, 3});
    return s;
}

} // namespace

class TestImport : public QObject
{
    Q_OBJECT
    QString m_db;
    // The test's own connection, opened to the server's "mysql" database before the import
    // database exists.
    std::unique_ptr<TKwDB> m_kwdb;
    // Every fixture file lives here and goes with the directory when the test object is destroyed.
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Writes the sheet in the format of the file name; skips when .xls cannot be written.
    QString write(const QString& name, const FixtureSheet& cells)
    {
        const QString file = path(name);
        // Any earlier file of the same name is removed, so each writer starts from nothing.
        QFile::remove(file);
        if (name.endsWith(".xls")) {
            QString why;
            // A writer failure ends the whole test run with qFatal.
            if (!WriteXls(file, cells, &why))
                qFatal("cannot write %s: %s", qPrintable(name), qPrintable(why));
        } else {
            if (!WriteXlsx(file, cells))
                qFatal("cannot write %s", qPrintable(name));
        }
        return file;
    }

    // The data of a test run once for each file format.
    static void formats_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::newRow("xlsx") << "xlsx";
        QTest::newRow("xls") << "xls";
    }

    static void stage(TImportStaging& staging)
    {
        // Key columns are read and set only for definitions with a key, and before the table is
        // created, because the CREATE statement carries the PRIMARY KEY of the key columns.
        if (staging.definition().withKey)
            staging.SetKeyColumns(staging.ReadKeyColumns());
        staging.CreateStagingTable();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TOKORA_REQUIRE_SERVER();
        m_kwdb = std::make_unique<TKwDB>();
        QVERIFY(m_kwdb->Reconnect(TestServer::host(), TestServer::user(), TestServer::port(), "mysql",
                                  TestServer::password()));
        // A new database is made and built by the program's creation routine.
        m_db = TestServer::createDatabase("import");
        DatabaseCreator::Create(m_db);
        // The reference rows give id 1 to type, category, brand and unit and add warehouses 1 and
        // 2; ON DUPLICATE KEY keeps the inserts from failing on rows already there.
        ExecSQL("insert into tipe (idtipe, tipe) values (1, 'Umum') on duplicate key update tipe = 'Umum'");
        ExecSQL("insert into kategori (idkategori, tipe, kodekategori, kategori, idparent) values "
                "(1, 'Stok', 'K1', 'Kategori', 0) on duplicate key update kategori = kategori");
        ExecSQL("insert into merk (idmerk, merk) values (1, 'Merk') on duplicate key update merk = merk");
        ExecSQL("insert into satuan (idsatuan, kode, satuan) values (1, 'PCS', 'Pieces') "
                "on duplicate key update kode = 'PCS'");
        ExecSQL("insert into gudang (idgudang, asalgudang) values (1, 'Utama'), (2, 'Belakang') "
                "on duplicate key update asalgudang = asalgudang");
    }
    void cleanupTestCase()
    {
        m_kwdb.reset();
        // The database is dropped only when initTestCase got as far as creating it.
        if (!m_db.isEmpty())
            TestServer::dropDatabase(m_db);
    }

    // ---- reading rules ----------------------------------------------------------------

    void localNumbers_data()
    {
        QTest::addColumn<QString>("text");
        // A point with groups of three digits is thousands and a comma is the decimal mark:
        // "1.234,5" is 1234.5. A point followed by another group size is refused, as "1.5" and
        // "12.34" are.
        QTest::addColumn<QString>("plain"); // empty: refused
        QTest::newRow("thousands and decimals") << "1.234,5"
                                                << "1234.5";
        QTest::newRow("millions") << "-1.234.567,89"
                                  << "-1234567.89";
        QTest::newRow("decimals only") << "1234,5"
                                       << "1234.5";
        QTest::newRow("thousands only") << "1.234"
                                        << "1234";
        QTest::newRow("leading comma") << ",5"
                                       << "0.5";
        QTest::newRow("point as decimal") << "1.5"
                                          << "";
        QTest::newRow("short group") << "12.34"
                                     << "";
        QTest::newRow("two commas") << "1,2,3"
                                    << "";
        // A comma and exactly three digits may be thousands written the English way.
        QTest::newRow("comma and three digits") << "15,000"
                                                << "";
        QTest::newRow("comma and three digits, negative") << "-1,500"
                                                          << "";
        QTest::newRow("thousands point then comma") << "1.500,000"
                                                    << "1500.000";
        // Two digits after the comma are decimals, while three with no point ("15,000") are
        // refused, since they may be thousands.
        QTest::newRow("comma and two digits") << "15,00"
                                              << "15.00";
        QTest::newRow("words") << "dua"
                               << "";
    }
    void localNumbers()
    {
        QFETCH(QString, text);
        QFETCH(QString, plain);
        QString out;
        // The return must be true exactly when a plain form is expected, and the output is
        // compared only then.
        QCOMPARE(ParseLocalNumber(text, &out), !plain.isEmpty());
        if (!plain.isEmpty())
            QCOMPARE(out, plain);
    }

    void cellsBecomeValues_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("cell");  // text, double or bool
        // A "!" value means convert must throw an EKwError whose message contains the rest of the
        // text.
        QTest::addColumn<QVariant>("value"); // null QVariant: null; "!fragment": refused
        const QString money = "decimal(19,4) DEFAULT NULL";
        QTest::newRow("text trimmed")
            << "varchar(30) DEFAULT NULL" << QVariant("  Sabun ") << QVariant("Sabun");
        QTest::newRow("Null is null") << "varchar(30) DEFAULT NULL" << QVariant("Null") << QVariant();
        QTest::newRow("blank is null") << "int(11) DEFAULT NULL" << QVariant("   ") << QVariant();
        QTest::newRow("local decimal") << money << QVariant("1.234,5") << QVariant("1234.5");
        QTest::newRow("number cell") << money << QVariant(1234.5) << QVariant("1234.5");
        QTest::newRow("number as code")
            << "varchar(20) DEFAULT NULL" << QVariant(8991234567890.0) << QVariant("8991234567890");
        // Whole numbers and the text True also convert from text cells: "True" gives "1" for
        // tinyint(1).
        QTest::newRow("whole from text") << "int(11) DEFAULT NULL" << QVariant("12") << QVariant("12");
        QTest::newRow("True") << "tinyint(1) DEFAULT NULL" << QVariant("True") << QVariant("1");
        QTest::newRow("date") << "date DEFAULT NULL" << QVariant("31/01/2024") << QVariant("2024-01-31");
        // The enum value is matched without regard to case and comes back in the spelling the type
        // declares.
        QTest::newRow("enum any case")
            << "enum('Stok','Non-Stok','Jasa') DEFAULT NULL" << QVariant("non-stok") << QVariant("Non-Stok");
        QTest::newRow("text in number") << money << QVariant("dua ribu") << QVariant("!bukan angka");
        QTest::newRow("comma thousands")
            << money << QVariant("15,000") << QVariant("!\"15,000\" bukan angka (tulis ribuan dengan titik");
        QTest::newRow("fraction in int")
            << "int(11) DEFAULT NULL" << QVariant(2.5) << QVariant("!bukan bilangan bulat");
        QTest::newRow("too long") << "varchar(5) DEFAULT NULL" << QVariant("PIECES")
                                  << QVariant("!lebih panjang dari 5");
        QTest::newRow("unknown enum") << "enum('Stok','Non-Stok','Jasa') DEFAULT NULL" << QVariant("Barang")
                                      << QVariant("!Stok, Non-Stok, Jasa");
        QTest::newRow("bad date") << "date DEFAULT NULL" << QVariant("2024-31-01")
                                  << QVariant("!bukan tanggal");
        // decimal(5,2) holds three whole digits, so 1234.5 is refused as too big.
        QTest::newRow("too big decimal")
            << "decimal(5,2) DEFAULT NULL" << QVariant("1.234,5") << QVariant("!terlalu besar");
    }
    void cellsBecomeValues()
    {
        QFETCH(QString, type);
        QFETCH(QVariant, cell);
        QFETCH(QVariant, value);
        const TImportColumnType t = TImportColumnType::Parse(type);
        // Every cell starts as text from the value's string form; only a double becomes a number
        // cell.
        TSheetCell c = TSheetCell::OfText(cell.toString());
        if (cell.userType() == QMetaType::Double)
            c = TSheetCell::OfNumber(cell.toDouble());
        const QString expected = value.toString();
        if (expected.startsWith('!')) {
            try {
                t.convert(c);
                QFAIL("accepted");
            } catch (const EKwError& e) {
                QVERIFY2(e.message().contains(expected.mid(1)), qPrintable(e.message()));
            }
            return;
        }
        const QVariant got = t.convert(c);
        // Null-ness is compared first, so a null expected value needs no text comparison.
        QCOMPARE(got.isNull(), value.isNull());
        if (!value.isNull())
            QCOMPARE(got.toString(), expected);
    }

    void statementsOfTheStagingTable()
    {
        TImportStaging staging(ImportDefinitionOf("tipe"));
        staging.SetKeyColumns({"idtipe"});
        // The staging table adds _baris, an auto-increment row number, and _barislembar beside the
        // target columns, with the key as primary key.
        QCOMPARE(staging.CreateSQL(),
                 QString(" CREATE TEMPORARY TABLE IF NOT EXISTS importtemp (idtipe int(11) "
                         "NOT NULL, tipe varchar(30) DEFAULT NULL, PRIMARY KEY (idtipe), "
                         "_baris int(11) NOT NULL AUTO_INCREMENT, UNIQUE KEY (_baris), "
                         "_barislembar int(11) DEFAULT NULL)"));
        // Only rows with a key and a non-empty name are copied; an existing key is updated in
        // place rather than refused.
        QCOMPARE(staging.SaveSQL(),
                 QString("INSERT INTO tipe (idtipe, tipe) SELECT idtipe, tipe FROM importtemp t "
                         "WHERE t.idtipe is not null AND t.tipe <> '' and t.tipe is not null "
                         "ON DUPLICATE KEY UPDATE idtipe=t.idtipe, tipe=t.tipe"));
        // Each column starts at row 8 in its own column letter.
        QCOMPARE(staging.CellMap(), QStringList({"idtipe=A8-colfinish", "tipe=B8-colfinish"}));
        // The staging table never numbers suppliers itself.
        TImportStaging suppliers(ImportDefinitionOf("supplier"));
        QVERIFY(
            suppliers.CreateSQL().startsWith(" CREATE TEMPORARY TABLE IF NOT EXISTS importtemp (idsupplier "
                                             "int(11) NOT NULL, nama"));
    }

    // ---- importing ------------------------------------------------------------------------

    void itemsOnlyCompleteRowsAreCopied_data() { formats_data(); }
    void itemsOnlyCompleteRowsAreCopied()
    {
        TOKORA_REQUIRE_SERVER();
        QFETCH(QString, ext);
        ExecSQL("delete from barang where kodebarang like 'IMP-%'");
        const QString file = write("barang." + ext, ItemSheet());
        TImportStaging staging(ImportDefinitionOf("barang"));
        stage(staging);
        QCOMPARE(staging.keyColumns(), QStringList{"kodebarang"});
        // All four rows are staged, including the two that will not be copied.
        QCOMPARE(staging.AppendFile(file), 4);
        QCOMPARE(staging.RowCount(), 4);
        // The rows that will not be copied are known by their sheet row, before the save.
        int total = 0;
        // Two incomplete rows are counted in total while, for the argument 1, one entry comes
        // back: sheet row 9 with its empty memo.
        const QVector<TImportStaging::Incomplete> incomplete = staging.IncompleteRows(1, &total);
        QCOMPARE(total, 2);
        QCOMPARE(incomplete.size(), 1);
        QCOMPARE(incomplete[0].sheetRow, 9);
        QCOMPARE(incomplete[0].columns, QStringList{"memo"});
        // The text "1.234,5" is staged as 1234.5000 in the staging column.
        QCOMPARE(KwDB->GetString("select hargapokok from importtemp where kodebarang = 'IMP-01'"),
                 QString("1234.5000"));
        // The text "Null" is staged as a null barcode, which is why IMP-03 is not copied.
        QVERIFY(KwDB->GetValue("select barcode is null from importtemp where kodebarang = 'IMP-03'",
                               QMetaType::Int)
                    .toInt() == 1);
        staging.Save();
        QCOMPARE(KwDB->GetString("select group_concat(kodebarang order by kodebarang) from barang where "
                                 "kodebarang like 'IMP-%'"),
                 QString("IMP-01,IMP-04"));
        // In barang the same price reads 1235, and the stock minimum of 0 stays 0.0000 rather than
        // null.
        QCOMPARE(KwDB->GetString("select concat(hargapokok, '|', stokminimum, '|', grup, '|', barcode) from "
                                 "barang where kodebarang = 'IMP-01'"),
                 QString("1235|0.0000|Stok|899100"));
        QCOMPARE(KwDB->GetString("select concat(grup, '|', barcode) from barang where kodebarang = 'IMP-04'"),
                 QString("Non-Stok|8991234567890"));
    }

    void typeWithExistingKeyIsUpdated_data() { formats_data(); }
    // Key 901 exists as "Lama" and is overwritten with "Baru"; 902 is new and inserted.
    void typeWithExistingKeyIsUpdated()
    {
        TOKORA_REQUIRE_SERVER();
        QFETCH(QString, ext);
        ExecSQL("delete from tipe where idtipe in (901, 902)");
        ExecSQL("insert into tipe (idtipe, tipe) values (901, 'Lama')");
        const QString file = write("tipe." + ext, FixtureRow(8, {901, "Baru"}) + FixtureRow(9, {902, "Dua"}));
        TImportStaging staging(ImportDefinitionOf("tipe"));
        stage(staging);
        QCOMPARE(staging.AppendFile(file), 2);
        staging.Save();
        QCOMPARE(KwDB->GetString("select group_concat(concat(idtipe, '=', tipe) order by idtipe) from tipe "
                                 "where idtipe in (901, 902)"),
                 QString("901=Baru,902=Dua"));
    }

    void duplicateUnitCodeWritesNothing_data() { formats_data(); }
    void duplicateUnitCodeWritesNothing()
    {
        TOKORA_REQUIRE_SERVER();
        QFETCH(QString, ext);
        ExecSQL("delete from satuan where kode in ('BOXI', 'LSNI')");
        const int before = KwDB->GetInt("select count(*) from satuan");
        // Row 9 repeats the unit code PCS that initTestCase already holds; the first column, left
        // empty, is not given.
        const QString file = write("satuan." + ext, FixtureRow(8, {QVariant(), "BOXI", "Box"}) +
                                                        FixtureRow(9, {QVariant(), "PCS", "Pieces lagi"}) +
                                                        FixtureRow(10, {QVariant(), "LSNI", "Lusin"}));
        TImportStaging staging(ImportDefinitionOf("satuan"));
        stage(staging);
        QCOMPARE(staging.AppendFile(file), 3);
        // The save must fail with a database error whose code is checked.
        try {
            staging.Save();
            QFAIL("saved");
        } catch (const EDatabaseError& e) {
            QCOMPARE(e.code(), 1062);
        }
        // The count is unchanged: neither BOXI nor LSNI, the rows around the duplicate, were
        // written.
        QCOMPARE(KwDB->GetInt("select count(*) from satuan"), before);
        QCOMPARE(staging.RowCount(), 3); // kept for correction
    }

    void suppliersByKey_data() { formats_data(); }
    // Supplier 701 exists and gets the new name and limit; the limit as text "2.500.000" is read
    // as 2500000, and the number cell 1500000.75 is kept with its decimals.
    void suppliersByKey()
    {
        TOKORA_REQUIRE_SERVER();
        QFETCH(QString, ext);
        ExecSQL("delete from supplier where idsupplier in (701, 702)");
        ExecSQL("insert into supplier (idsupplier, nama, maxhutang) values (701, 'PT Lama', 5)");
        const QString file = write(
            "supplier." + ext,
            FixtureRow(
                8, {"1", 701, "PT Baru", "Jl. Merdeka 1", "Budi", "0811", "021-1", "021-2", "2.500.000"}) +
                FixtureRow(9, {"2", 702, "CV Dua", "Jl. Dua", "Sari", "0812", "022-1", "022-2", 1500000.75}));
        TImportStaging staging(ImportDefinitionOf("supplier"));
        stage(staging);
        QCOMPARE(staging.AppendFile(file), 2);
        staging.Save();
        QCOMPARE(KwDB->GetString("select group_concat(concat(idsupplier, '=', nama, '/', maxhutang) order by "
                                 "idsupplier) from supplier where idsupplier in (701, 702)"),
                 QString("701=PT Baru/2500000.0000,702=CV Dua/1500000.7500"));
    }

    void itemInTwoWarehouses()
    {
        TOKORA_REQUIRE_SERVER();
        // INSERT IGNORE keeps an existing IMP-G from failing the test.
        ExecSQL("insert ignore into barang (kodebarang, nama) values ('IMP-G', 'Gudang')");
        const QString file =
            write("gudangbarang.xlsx", FixtureRow(8, {"IMP-G", 1}) + FixtureRow(9, {"IMP-G", 2}));
        TImportStaging staging(ImportDefinitionOf("barang_stok"));
        stage(staging);
        // Stock rows are keyed on item and warehouse together, so IMP-G in warehouses 1 and 2
        // gives two rows.
        QCOMPARE(staging.keyColumns(), QStringList({"kodebarang", "idgudang"}));
        QCOMPARE(staging.AppendFile(file), 2);
        staging.Save();
        // A second save of the same rows updates them, leaving the count at two.
        staging.Save(); // again: the same rows are only updated
        QCOMPARE(KwDB->GetInt("select count(*) from barang_stok where kodebarang = 'IMP-G'"), 2);
    }

    void datesAndBooleansFromBothFormats_data() { formats_data(); }
    void datesAndBooleansFromBothFormats()
    {
        QFETCH(QString, ext);
        const QString file = write("jenis." + ext, FixtureRow(8, {QDate(2024, 1, 31), true, "31/12/2023"}));
        // The reader is used directly, with no staging or server.
        std::unique_ptr<TSheetReader> reader = CreateSheetReader(file);
        reader->Open(file);
        QVector<TSheetCell> got;
        // Each spec names a column, its zero-based index and row 8; the callback keeps the cells
        // of the last row read.
        reader->ReadRows({{"a", 0, 8}, {"b", 1, 8}, {"c", 2, 8}},
                         [&](int, const QVector<TSheetCell>& cells) { got = cells; });
        QCOMPARE(got.size(), 3);
        const TImportColumnType date = TImportColumnType::Parse("date DEFAULT NULL");
        // A date cell and the text "31/12/2023" both convert to ISO dates, and the boolean cell
        // converts to "1".
        QCOMPARE(date.convert(got[0]).toString(), QString("2024-01-31"));
        QCOMPARE(date.convert(got[2]).toString(), QString("2023-12-31"));
        QCOMPARE(TImportColumnType::Parse("tinyint(1)").convert(got[1]).toString(), QString("1"));
    }

    // Files saved by spreadsheet programs hold the result of each formula: it is read.
    void formulaResultsAreRead_data() { formats_data(); }
    void formulaResultsAreRead()
    {
        TOKORA_REQUIRE_SERVER();
        QFETCH(QString, ext);
        ExecSQL("delete from tipe where idtipe in (15000, 15001)");
        // The files store each formula with its result; the imported values are the stored results
        // 15000, "Rumus" and 15001.
        const QString file = write(
            "rumus." + ext,
            FixtureRow(8, {FixtureFormula("1000*15", 15000), FixtureFormula("\"Ru\"&\"mus\"", "Rumus")}) +
                FixtureRow(9, {FixtureFormula("15000+1", 15001), "Biasa"}));
        TImportStaging staging(ImportDefinitionOf("tipe"));
        stage(staging);
        QCOMPARE(staging.AppendFile(file), 2);
        staging.Save();
        QCOMPARE(KwDB->GetString("select group_concat(concat(idtipe, '=', tipe) order by idtipe) from tipe "
                                 "where idtipe in (15000, 15001)"),
                 QString("15000=Rumus,15001=Biasa"));
    }

    // ---- bad input: a clear message and nothing staged ---------------------------------

    void badInputChangesNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("message");

        const QString good = write("good.xlsx", FixtureRow(8, {QVariant(), "KG", "Kilogram"}));
        // A valid workbook copied to a .csv name is refused by its extension alone.
        QFile::copy(good, path("data.csv"));
        QTest::newRow("wrong extension") << path("data.csv") << "satuan"
                                         << "Ekstensi file salah";

        QFile junk(path("junk.xlsx"));
        junk.open(QIODevice::WriteOnly);
        junk.write("this is not a spreadsheet at all");
        junk.close();
        QTest::newRow("not a zip") << junk.fileName() << "satuan"
                                   << "File rusak atau bukan file Excel 2007";

        QFile whole(good);
        whole.open(QIODevice::ReadOnly);
        const QByteArray bytes = whole.readAll();
        QFile cut(path("cut.xlsx"));
        cut.open(QIODevice::WriteOnly);
        // The first half of a valid workbook must be reported as damaged.
        cut.write(bytes.left(bytes.size() / 2));
        cut.close();
        QTest::newRow("truncated xlsx") << cut.fileName() << "satuan"
                                        << "File rusak atau bukan file Excel 2007";

        // Bytes of the compressed members changed: inflating fails or the checksum differs.
        QByteArray flipped = bytes;
        // 64 bytes from one third into the file are inverted.
        for (int i = flipped.size() / 3; i < flipped.size() / 3 + 64; ++i)
            flipped[i] = char(~flipped[i]);
        QFile corrupt(path("corrupt.xlsx"));
        corrupt.open(QIODevice::WriteOnly);
        corrupt.write(flipped);
        corrupt.close();
        QTest::newRow("corrupted xlsx") << corrupt.fileName() << "satuan"
                                        << "File rusak atau bukan file Excel 2007";

        QFile encrypted(path("locked.xlsx"));
        encrypted.open(QIODevice::WriteOnly);
        // The hex bytes followed by 2048 zero bytes, under an .xlsx name, must be reported as
        // encrypted.
        encrypted.write(QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(2048, '\0'));
        encrypted.close();
        QTest::newRow("encrypted xlsx") << encrypted.fileName() << "satuan"
                                        << "terenkripsi";

        const QString xls = write("good.xls", FixtureRow(8, {QVariant(), "KG", "Kilogram"}));
        QFile xlsFile(xls);
        xlsFile.open(QIODevice::ReadOnly);
        const QByteArray xlsBytes = xlsFile.readAll();
        QFile brokenXls(path("broken.xls"));
        brokenXls.open(QIODevice::WriteOnly);
        // The first 600 bytes of a valid .xls.
        brokenXls.write(xlsBytes.left(600));
        brokenXls.close();
        QTest::newRow("damaged xls") << brokenXls.fileName() << "satuan"
                                     << "bukan file Excel 97-2003";
        // A valid .xlsx under an .xls name must be refused as not Excel 97-2003.
        QFile::copy(good, path("renamed.xls"));
        QTest::newRow("xlsx named xls") << path("renamed.xls") << "satuan"
                                        << "bukan Excel 97-2003";

        // A supplier row filling only A to D leaves the columns from E on empty.
        QTest::newRow("sheet without the columns")
            << write("kurang.xlsx", FixtureRow(8, {QVariant(), 5, "Nama", "Alamat"})) << "supplier"
            << "Kolom berikut kosong pada lembar kerja pertama: penanggungjawab (mulai sel E8)";
        // A sheet with no cells holds only the title in A1.
        QTest::newRow("empty sheet") << write("kosong.xlsx", {}) << "satuan"
                                     << "tidak berisi data tabel satuan";
        QTest::newRow("text in number column")
            << write("teks.xlsx",
                     FixtureRow(8, {QVariant(), 5, "Toko", "Jl", "Budi", "08", "1", "2", "1.000"}) +
                         FixtureRow(9, {QVariant(), 6, "Toko", "Jl", "Budi", "08", "1", "2", "banyak"}))
            << "supplier"
            << "Baris 9, kolom I (maxhutang): \"banyak\" bukan angka";
        QTest::newRow("key missing") << write("tanpakunci.xlsx", FixtureRow(8, {QVariant(), "Tipe"}))
                                     << "tipe"
                                     << "Baris 8, kolom A (idtipe): harus diisi";
        // Rows 8 and 12 share key 7, and the message names both rows.
        QTest::newRow("key twice") << write("ganda.xlsx", FixtureRow(8, {7, "A"}) + FixtureRow(12, {7, "B"}))
                                   << "tipe"
                                   << "Baris 12: idtipe sama dengan baris 8";

        // Error values, as cells and as results of formulas.
        for (const QString& ext : {QString("xlsx"), QString("xls")}) {
            QTest::newRow(qPrintable("error value " + ext))
                << write("galat." + ext, FixtureRow(8, {7, FixtureError("#DIV/0!")})) << "tipe"
                << "Baris 8, kolom B (tipe): berisi galat #DIV/0!";
            QTest::newRow(qPrintable("error result " + ext))
                << write("galatrumus." + ext, FixtureRow(8, {FixtureFormula("NA()", "#N/A"), "Tipe"}))
                << "tipe"
                << "Baris 8, kolom A (idtipe): berisi galat #N/A";
            // What the target table holds and refers to is checked while reading.
            QTest::newRow(qPrintable("unknown category " + ext))
                << write("kategori." + ext,
                         FixtureRow(8, {"IMP-09", "1", "Sabun", "wangi", "Stok", 99, 1, 1, 1, 500, 1, 0, 1}))
                << "barang"
                << "Baris 8, kolom F (idkategori): 99 tidak ada di tabel kategori";
            QTest::newRow(qPrintable("price too large " + ext))
                << write("harga." + ext, FixtureRow(8, {"IMP-09", "1", "Sabun", "wangi", "Stok", 1, 1, 1, 1,
                                                        123456789012.0, 1, 0, 1}))
                << "barang"
                << "Baris 8, kolom J (hargapokok): 123456789012 terlalu besar untuk kolom ini";
        }
        QString why;
        // The locked workbook is written directly, since write() has no locked flag.
        QVERIFY(WriteXls(path("terkunci.xls"), FixtureRow(8, {7, "Tipe"}), &why, true));
        QTest::newRow("locked xls") << path("terkunci.xls") << "tipe"
                                    << "File terkunci dengan kata sandi";
        // The expected message writes 20000 with a point as thousands separator.
        QTest::newRow("very long text xls")
            << write("panjang.xls", FixtureRow(8, {7, QString(20000, 'x')})) << "tipe"
            << "Sel B8 berisi teks 20.000 karakter, terlalu panjang";

        FixtureSheet big;
        // One row more than TSheetReader::MaxRows, from row 8 down in column B.
        for (int r = 8; r < 8 + TSheetReader::MaxRows + 1; ++r)
            big.append({"B" + QString::number(r), "G" + QString::number(r)});
        QTest::newRow("very large sheet") << write("besar.xlsx", big) << "gudang"
                                          << "terlalu besar";
    }
    void badInputChangesNothing()
    {
        TOKORA_REQUIRE_SERVER();
        QFETCH(QString, file);
        QFETCH(QString, table);
        QFETCH(QString, message);
        TImportStaging staging(ImportDefinitionOf(table));
        stage(staging);
        // One row is seeded first: the first definition column gets 'ada' when textual, else 99.
        ExecSQL("insert into importtemp (" + staging.definition().columns.first() + ") values (" +
                (staging.columnType(0).isTextual() ? "'ada'" : "99") + ")");
        try {
            staging.AppendFile(file);
            QFAIL("accepted");
        } catch (const EKwError& e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
        // The seeded row is still the only row, so the refused file staged nothing.
        QCOMPARE(staging.RowCount(), 1);
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestImport)
#include "tst_import.moc"
