/*
 * The dataset is tested against a server reached through TestServer. initTestCase creates a
 * database of its own and the named connection "kwdb"; init recreates three tables with fixed rows
 * before every test; cleanupTestCase drops the database. Each test opens data through OpenQuery or
 * a TKwDataset and checks the effect on the tables with scalar and exec, which use the same
 * connection. The direct row reader is compared with the driver's own reading, and number and
 * short-date formatting are tested without the server.
 */
#include "TestServer.h"
#include "db/KwDataset.h"
#include "db/KwDirectRows.h"
#include "util/KwExceptions.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

// The dataset against a real server: typed values, writing rows with generated and explicit
// statements, refresh modes, filter and sort.
class TestKwDataset : public QObject
{
    Q_OBJECT

    QString m_db;

    // An invalid QVariant comes back when the query fails or finds no row, so a missing row reads
    // as null or zero in the comparisons.
    static QVariant scalar(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database("kwdb"));
        if (!q.exec(sql) || !q.next())
            return QVariant();
        return q.value(0);
    }
    // QVERIFY2 inside this void helper returns only from the helper on failure; the calling test
    // goes on and fails at its next check.
    static void exec(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database("kwdb"));
        QVERIFY2(q.exec(sql), qPrintable(sql));
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        // The C locale is the default, so the formats below do not depend on the machine's locale;
        // shortDatesInEveryForm restores it after changing it.
        QLocale::setDefault(QLocale::c());
        m_db = TestServer::createDatabase("dataset");
        QSqlDatabase db = QSqlDatabase::addDatabase("QMYSQL", "kwdb");
        db.setHostName(TestServer::host());
        db.setPort(TestServer::port());
        db.setUserName(TestServer::user());
        db.setPassword(TestServer::password());
        db.setDatabaseName(m_db);
        QVERIFY(db.open());
        exec("SET NAMES utf8mb4");
    }

    void cleanupTestCase()
    {
        // m_db is empty when initTestCase stopped before creating the database, and then nothing
        // is left to close or drop.
        if (m_db.isEmpty())
            return;
        QSqlDatabase::database("kwdb").close();
        QSqlDatabase::removeDatabase("kwdb");
        TestServer::dropDatabase(m_db);
    }

    void init()
    {
        // Dropping and recreating before every test gives each one the same rows: satuan PCS, BOX,
        // KG with ids 1 to 3, two departemen and two jabatan.
        exec("DROP TABLE IF EXISTS jabatan, departemen, satuan");
        exec("CREATE TABLE satuan (idsatuan INT AUTO_INCREMENT PRIMARY KEY, kode VARCHAR(10) NOT NULL UNIQUE,"
             " satuan VARCHAR(50), harga DECIMAL(19,4), berat DOUBLE, tgl DATE, jam TIME, waktu DATETIME,"
             " aktif TINYINT(1) DEFAULT 1, jumlah BIGINT)");
        // PCS's harga has 18 significant digits, more than a double holds; BOX is mostly NULL; KG
        // is negative.
        exec("INSERT INTO satuan (kode, satuan, harga, berat, tgl, jam, waktu, aktif, jumlah) VALUES"
             " ('PCS', 'Pieces', 12345678901234.5678, 1.5, '2016-01-27', '15:30:00', '2016-01-27 15:30:45', "
             "1, 5),"
             " ('BOX', 'Kotak', 0.0001, NULL, NULL, NULL, NULL, 0, NULL),"
             " ('KG', 'Kilogram', -2.5, 1000, '2015-12-31', '08:05:00', '2015-12-31 23:59:00', 1, 1234567)");
        exec("CREATE TABLE departemen (iddepartemen INT AUTO_INCREMENT PRIMARY KEY, namadepartemen "
             "VARCHAR(50))");
        exec("CREATE TABLE jabatan (id INT PRIMARY KEY, nama VARCHAR(50) NOT NULL, iddepartemen INT)");
        exec("INSERT INTO departemen VALUES (1, 'Gudang'), (2, 'Kantor')");
        exec("INSERT INTO jabatan VALUES (10, 'Kepala', 1), (20, 'Staf', 2)");
    }

    void readsTypedValuesAndExactDecimals()
    {
        auto ds = OpenQuery("select * from satuan order by idsatuan");
        QCOMPARE(ds->recordCount(), 3);
        // The checks below fix the type mapping: TINYINT(1) reads as SmallInt, BIGINT as LargeInt,
        // DECIMAL as Decimal, DOUBLE as Float.
        QCOMPARE(ds->field(0)->type(), TKwFieldType::Integer);
        QCOMPARE(ds->fieldByName("harga")->type(), TKwFieldType::Decimal);
        QCOMPARE(ds->fieldByName("berat")->type(), TKwFieldType::Float);
        QCOMPARE(ds->fieldByName("tgl")->type(), TKwFieldType::Date);
        QCOMPARE(ds->fieldByName("jam")->type(), TKwFieldType::Time);
        QCOMPARE(ds->fieldByName("waktu")->type(), TKwFieldType::DateTime);
        QCOMPARE(ds->fieldByName("aktif")->type(), TKwFieldType::SmallInt);
        QCOMPARE(ds->fieldByName("jumlah")->type(), TKwFieldType::LargeInt);
        // asString keeps all four decimal places of the 18-digit value exactly.
        QCOMPARE((*ds)["harga"].asString(), QString("12345678901234.5678"));
        QCOMPARE((*ds)["tgl"].asDate(), QDate(2016, 1, 27));
        QCOMPARE((*ds)["waktu"].asDateTime(), QDateTime(QDate(2016, 1, 27), QTime(15, 30, 45)));

        SetFieldFormats(ds.get());
        // With the default formats a decimal shows '.' thousands separators and no fraction,
        // rounded (…4.5678 becomes …235), while the edit text keeps every place with a ',' decimal
        // mark.
        QCOMPARE((*ds)["harga"].displayText(), QString("12.345.678.901.235"));
        QCOMPARE((*ds)["harga"].editText(), QString("12345678901234,5678"));
        QCOMPARE((*ds)["tgl"].displayText(), QString("27 Jan 2016"));
        QCOMPARE((*ds)["jam"].displayText(), QString("15:30"));
        QCOMPARE((*ds)["waktu"].displayText(), QString("27 Jan 2016 15:30"));
        QCOMPARE((*ds)["jumlah"].displayText(), QString("5"));
        QCOMPARE((*ds)["aktif"].displayText(), QString("1"));
        ds->next();
        QVERIFY((*ds)["tgl"].isNull());
        QCOMPARE((*ds)["tgl"].displayText(), QString());
        QCOMPARE((*ds)["harga"].asString(), QString("0.0001"));
        ds->last();
        QCOMPARE((*ds)["jumlah"].displayText(), QString("1.234.567"));
        // -2.5 rounds away from zero to -3, as in numberFormats' "negative half".
        QCOMPARE((*ds)["harga"].displayText(), QString("-3"));

        // Names and patterns pair up by position; ",0.00" gives harga "-2,50", while satuan, a
        // text column, keeps an empty display format.
        SetFieldFormats(ds.get(), {"harga", "satuan"}, {",0.00", ",0.00"});
        QCOMPARE((*ds)["harga"].displayText(), QString("-2,50"));
        QCOMPARE((*ds)["satuan"].displayFormat(), QString());
    }

    // Rows are read from the client library's result directly: every kind of column, its
    // extremes, nulls, zero dates and texts the driver treats specially come out exactly as
    // the driver's own reading gives them.
    void readsEveryColumnKindAsTheDriver()
    {
        exec("DROP TABLE IF EXISTS ragam");
        exec("CREATE TABLE ragam (n INT, t TINYINT, tu TINYINT UNSIGNED, s SMALLINT, m MEDIUMINT,"
             " i INT, iu INT UNSIGNED, b BIGINT, bu BIGINT UNSIGNED, y YEAR, d DECIMAL(19,4), f FLOAT,"
             " g DOUBLE, tg DATE, jm TIME, wk DATETIME, wk3 DATETIME(3), v VARCHAR(40),"
             " vb VARCHAR(20) COLLATE utf8mb4_bin, bl BLOB, bt BIT(8), e ENUM('a','b'), c CHAR(3))"
             " CHARACTER SET utf8mb4");
        // An empty sql_mode lets zero dates in; the old mode is kept in @mode and restored after
        // the insert.
        exec("SET @mode = @@sql_mode, sql_mode = ''"); // zero dates, as old data may hold them
        exec("INSERT INTO ragam VALUES"
             " (1, -5, 200, -300, 70000, 12345, 7, -9000000000, 9000000000, 2026, 1250.5, 1.25,"
             " 2.5e100, '2026-01-31', '08:05:00', '2026-01-31 23:59:58', '2026-01-31 23:59:58.125',"
             " 'Barang é 漢 😀', 'Abc', x'00ff', b'101', 'b', 'ab'),"
             " (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
             " NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
             " (3, -128, 255, -32768, -8388608, -2147483648, 4294967295, -9223372036854775808,"
             " 18446744073709551615, 0, -0.0001, -3.5e-5, 0, '0000-00-00', '-838:59:59',"
             " '0000-00-00 00:00:00', '1000-01-01 00:00:00', '', '', '', b'0', '', ''),"
             " (4, 127, 0, 32767, 8388607, 2147483647, 0, 9223372036854775807, 0, 1901,"
             " 999999999999999.9999, 0, -1, '9999-12-31', '838:59:59', '9999-12-31 23:59:59',"
             " NULL, CONCAT(x'EFBBBF', 'awal'), 'z', NULL, NULL, NULL, 'xyz')");
        exec("SET sql_mode = @mode");
        const QString sql = "select * from ragam order by n";
        {
            QSqlQuery q(QSqlDatabase::database("kwdb"));
            q.setForwardOnly(true);
            QVERIFY(q.exec(sql));
            // The direct reader must call this forward-only result of 23 columns usable, so the
            // comparison below sets it against the driver's reading.
            QVERIFY(TKwDirectRows(q, std::vector<TKwFieldType>(23, TKwFieldType::String)).usable());
        }
        const TKwRowSet direct = ReadRowSet(QSqlDatabase::database("kwdb"), sql, true);
        // With the direct path off, the second read is the driver's own; it is turned back on at
        // once so later tests read the usual way.
        TKwDirectRows::SetEnabled(false);
        const TKwRowSet driver = ReadRowSet(QSqlDatabase::database("kwdb"), sql, true);
        TKwDirectRows::SetEnabled(true);
        QCOMPARE(direct.rows, 4);
        QCOMPARE(direct.rows, driver.rows);
        QCOMPARE(direct.cells.size(), driver.cells.size());
        // cells are row by row, 23 to a row: index c is row c / 23 + 1, column c % 23; 54, for
        // example, is row 3, column bu.
        for (size_t c = 0; c < direct.cells.size(); ++c) {
            const QVariant& a = direct.cells[c];
            const QVariant& b = driver.cells[c];
            const QString where = QString("row %1, %2: %3 / %4")
                                      .arg(c / 23 + 1)
                                      .arg(driver.columns[int(c % 23)].name)
                                      .arg(a.toString(), b.toString());
            // Type, nullness and value must all match, so a right value of another QVariant type
            // still fails.
            QVERIFY2(a.userType() == b.userType() && a.isNull() == b.isNull() && a == b, qPrintable(where));
        }
        QCOMPARE(direct.searchTexts.size(), 4);
        for (int r = 0; r < 4; ++r)
            QCOMPARE(direct.searchTexts.row(r).toString(), driver.searchTexts.row(r).toString());
        QCOMPARE(direct.cells[17].toString(), QString::fromUtf8("Barang é 漢 😀"));
        // Cell 54 is row 3's BIGINT UNSIGNED 18446744073709551615, which the dataset holds as the
        // signed 64-bit -1.
        QCOMPARE(direct.cells[23 * 2 + 8].toLongLong(), -1LL); // 2^64 - 1 as the dataset keeps it
    }

    void numberFormats_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        // In a pattern ',' asks for grouping, '0' a fixed place and '#' a place dropped when zero;
        // the output groups with '.' and marks decimals with ','.
        QTest::newRow("round half up") << "1234.5"
                                       << ",0."
                                       << "1.235";
        QTest::newRow("negative half") << "-1234.5"
                                       << ",0."
                                       << "-1.235";
        QTest::newRow("negative to zero") << "-0.4"
                                          << ",0."
                                          << "0";
        QTest::newRow("carry") << "999.5"
                               << ",0"
                               << "1.000";
        QTest::newRow("two places") << "1234567.125"
                                    << ",0.00"
                                    << "1.234.567,13";
        QTest::newRow("pads") << "7"
                              << ",0.00"
                              << "7,00";
        QTest::newRow("edit trims") << "12.30000"
                                    << "0.####"
                                    << "12,3";
        QTest::newRow("edit rounds") << "0.123456"
                                     << "0.####"
                                     << "0,1235";
        // Twenty significant digits rounded to two places carry through every 9 to
        // 100.000.000.000.000.000,00, exact beyond a double's precision.
        QTest::newRow("huge exact") << "99999999999999999.9999"
                                    << ",0.00"
                                    << "100.000.000.000.000.000,00";
    }
    void numberFormats()
    {
        QFETCH(QString, plain);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(KwFormat::formatNumberText(plain, pattern), expected);
    }

    // The search text's dates are written without the locale's formatter, in its short form
    // all the same: numbers, month and day names, separators.
    void shortDatesInEveryForm_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("C: d MMM yyyy") << QLocale::c();
        QTest::newRow("Indonesian") << QLocale(QLocale::Indonesian, QLocale::Indonesia);
        QTest::newRow("English, US") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
    }
    void shortDatesInEveryForm()
    {
        QFETCH(QLocale, locale);
        // before holds the default at this point, the C locale set by initTestCase, and is put
        // back at the end.
        const QLocale before;
        QLocale::setDefault(locale);
        const TKwShortDateWriter writer;
        for (const QDate& d : {QDate(2026, 1, 5), QDate(2026, 12, 31), QDate(1999, 9, 9)}) {
            QString out = "|";
            writer.append(out, d);
            // The "|" already in out shows that append adds after existing text; the result must
            // equal the locale's own short form.
            QCOMPARE(out, "|" + locale.toString(d, QLocale::ShortFormat));
        }
        QLocale::setDefault(before);
    }

    void generatedStatementsAddChangeDelete()
    {
        auto ds = OpenQuery("select * from satuan");
        // append adds the new row at once, so it is counted before post.
        ds->append();
        QCOMPARE(ds->state(), TKwDataset::dsInsert);
        QCOMPARE(ds->recordCount(), 4);
        (*ds)["kode"].setValue("L'T\\R");
        (*ds)["satuan"].setValue("Liter 'air'");
        (*ds)["harga"].setValue(QVariant::fromValue(Decimal::fromString("1234.5678")));
        QCOMPARE((*ds)["harga"].asDecimal(), Decimal::fromString("1234.5678"));
        (*ds)["tgl"].setValue(QDate(2020, 2, 29));
        ds->post();
        QCOMPARE(ds->state(), TKwDataset::dsBrowse);
        // After post the auto-increment key is read back into the row's field.
        const int id = (*ds)["idsatuan"].asInteger();
        QVERIFY(id > 3); // auto-increment key read back
        // The quote and backslash in the value reach the server unchanged through the generated
        // statement.
        QCOMPARE(scalar(QString("select kode from satuan where idsatuan=%1").arg(id)).toString(),
                 QString("L'T\\R"));
        QCOMPARE(scalar(QString("select harga from satuan where idsatuan=%1").arg(id)).toString(),
                 QString("1234.5678"));
        // aktif was never set, yet the row holds the column default 1, so the unset field did not
        // reach the server as NULL.
        QCOMPARE(scalar(QString("select aktif from satuan where idsatuan=%1").arg(id)).toInt(),
                 1); // default kept

        QVERIFY(ds->locate("kode", "PCS"));
        ds->edit();
        (*ds)["satuan"].setValue("Buah");
        (*ds)["harga"].setValue(QVariant());
        // A field set to an invalid QVariant is written as NULL.
        ds->post();
        QCOMPARE(scalar("select satuan from satuan where kode='PCS'").toString(), QString("Buah"));
        QVERIFY(scalar("select harga from satuan where kode='PCS'").isNull());

        QVERIFY(ds->locate("kode", "BOX"));
        // remove deletes the row on the server and drops it from the dataset.
        ds->remove();
        QCOMPARE(ds->recordCount(), 3);
        QCOMPARE(scalar("select count(*) from satuan where kode='BOX'").toInt(), 0);
    }

    void cancelRestoresRow()
    {
        auto ds = OpenQuery("select * from satuan order by idsatuan");
        // recNo counts from 0: 1 is BOX, the second row by idsatuan; insert puts the new row at
        // that place.
        ds->setRecNo(1);
        ds->insert();
        QCOMPARE(ds->recNo(), 1);
        (*ds)["kode"].setValue("NEW");
        // Cancelling the unposted insert removes it and leaves BOX current again.
        ds->cancel();
        QCOMPARE(ds->recordCount(), 3);
        QCOMPARE((*ds)["kode"].asString(), QString("BOX"));
        ds->edit();
        (*ds)["kode"].setValue("XXX");
        QCOMPARE((*ds)["kode"].asString(), QString("XXX"));
        // oldValue keeps the value the row had before edit, while the field shows the new one.
        QCOMPARE(ds->oldValue(ds->fieldIndex("kode")).toString(), QString("BOX"));
        ds->cancel();
        QCOMPARE((*ds)["kode"].asString(), QString("BOX"));
        QCOMPARE(scalar("select count(*) from satuan").toInt(), 3);
    }

    void failingPostKeepsModeAndInput()
    {
        auto ds = OpenQuery("select * from satuan");
        ds->append();
        (*ds)["kode"].setValue("PCS");
        try {
            ds->post();
            QFAIL("duplicate accepted");
        } catch (const EDatabaseError& e) {
            // 1062 is MySQL's duplicate-entry error, from the UNIQUE kode.
            QCOMPARE(e.code(), 1062);
        }
        // After the failed post the dataset stays in insert state with the typed value, so the
        // input can be corrected and posted again.
        QCOMPARE(ds->state(), TKwDataset::dsInsert);
        QCOMPARE((*ds)["kode"].asString(), QString("PCS"));
        (*ds)["kode"].setValue("PCS2");
        ds->post();
        QCOMPARE(ds->state(), TKwDataset::dsBrowse);
        QCOMPARE(scalar("select count(*) from satuan").toInt(), 4);

        // A before-post check stops the save the same way.
        ds->edit();
        // A beforePost handler that throws stops post; the exception comes through and the dataset
        // stays in edit state.
        ds->beforePost = [](TKwDataset&) { throw EAbort(); };
        (*ds)["satuan"].setValue("x");
        QVERIFY_EXCEPTION_THROWN(ds->post(), EAbort);
        QCOMPARE(ds->state(), TKwDataset::dsEdit);
    }

    void explicitStatementsOnJoinList()
    {
        // The statements below name jabatan's columns only; namadepartemen from the join appears
        // in none of them.
        auto ds = OpenQuery("select j.*, d.namadepartemen from jabatan j"
                            " left join departemen d on d.iddepartemen = j.iddepartemen order by j.id");
        ds->setInsertSQL("insert into jabatan (id, nama, iddepartemen) values (:id, :nama, :iddepartemen)");
        // :name binds the field's current value and :OLD_name its value before the edit, so
        // changing id from 10 to 11 still finds the row by id=10.
        ds->setModifySQL(
            "update jabatan set id=:id, nama=:nama, iddepartemen=:iddepartemen where id=:OLD_id");
        ds->setDeleteSQL("delete from jabatan where id=:OLD_id");

        // The key itself changes: the row is found by the value it had before.
        ds->first();
        ds->edit();
        (*ds)["id"].setValue(11);
        (*ds)["nama"].setValue("Kepala ':id' \\");
        ds->post();
        // The ':id' text inside the value is stored as it is, not taken for a parameter.
        QCOMPARE(scalar("select nama from jabatan where id=11").toString(), QString("Kepala ':id' \\"));
        QCOMPARE(scalar("select count(*) from jabatan where id=10").toInt(), 0);

        ds->append();
        (*ds)["id"].setValue(30);
        (*ds)["nama"].setValue("Sopir");
        (*ds)["iddepartemen"].setValue(2);
        (*ds)["namadepartemen"].setValue("Kantor");
        // namadepartemen was set, but no statement names it, and the insert still goes through.
        ds->post();
        QCOMPARE(scalar("select iddepartemen from jabatan where id=30").toInt(), 2);

        QVERIFY(ds->locate("id", 20));
        ds->remove();
        QCOMPARE(scalar("select count(*) from jabatan").toInt(), 2);

        TKwDataset bad;
        bad.setSQL("select * from jabatan");
        bad.open();
        bad.setModifySQL("update jabatan set nama=:nope where id=:OLD_id");
        bad.edit();
        // :nope names no field of the dataset, so post throws EKwError.
        QVERIFY_EXCEPTION_THROWN(bad.post(), EKwError);
    }

    void refreshModes()
    {
        // Ordered by kode the rows are BOX, KG, PCS, so KG is at 1.
        auto ds = OpenQuery("select * from satuan order by kode");
        QVERIFY(ds->locate("kode", "KG")); // BOX, KG, PCS
        QCOMPARE(ds->recNo(), 1);
        exec("insert into satuan (kode) values ('AAA')"); // shifts KG down
        // After AAA is inserted, KG is at 2, and mode 0 keeps KG as the current row.
        RefreshData(ds.get(), 0);
        QCOMPARE(ds->recordCount(), 4);
        QCOMPARE((*ds)["kode"].asString(), QString("KG"));

        // Mode 1 relocates by the first field (idsatuan).
        const int id = (*ds)["idsatuan"].asInteger();
        exec("insert into satuan (kode) values ('AAB')");
        RefreshData(ds.get(), 1);
        QCOMPARE((*ds)["idsatuan"].asInteger(), id);

        // Mode 2 goes to the first row, which is now AAA.
        RefreshData(ds.get(), 2);
        QCOMPARE(ds->recNo(), 0);
        QCOMPARE((*ds)["kode"].asString(), QString("AAA"));

        // Mode 0 when the row is gone keeps the position.
        ds->setRecNo(2);
        exec("delete from satuan where kode='BOX'");
        RefreshData(ds.get(), 0);
        QCOMPARE(ds->recNo(), 2);

        // Re-reading while a row is being changed saves it first.
        ds->edit();
        (*ds)["satuan"].setValue("Diubah");
        // Refreshing in the middle of an edit posts the change first, so it is both on the server
        // and in the re-read row.
        RefreshData(ds.get(), 0);
        QCOMPARE(ds->state(), TKwDataset::dsBrowse);
        QCOMPARE((*ds)["satuan"].asString(), QString("Diubah"));
        QCOMPARE(scalar("select count(*) from satuan where satuan='Diubah'").toInt(), 1);

        TKwDataset closed;
        closed.setSQL("select * from satuan order by kode");
        // Refreshing a closed dataset opens it at the first row.
        RefreshData(&closed, 0);
        QVERIFY(closed.isActive());
        QCOMPARE(closed.recNo(), 0);
    }

    void filterAndSort()
    {
        // ZZ's satuan contains ABC and AB's is NULL, giving five rows in all.
        exec("insert into satuan (kode, satuan, harga) values ('ZZ', 'xABCy', 5), ('AB', NULL, 100)");
        auto ds = OpenQuery("select * from satuan");
        // The record filter matches "abc" in any case, so only xABCy passes.
        ds->setRecordFilter([](const TKwRecord& r) {
            return r.value("satuan").toString().contains("abc", Qt::CaseInsensitive);
        });
        QCOMPARE(ds->recordCount(), 1);
        QCOMPARE((*ds)["kode"].asString(), QString("ZZ"));
        ds->setRecordFilter({});
        QCOMPARE(ds->recordCount(), 5);

        // Rows with harga above 0 are PCS, BOX, ZZ and AB; the string comparison ignores case, so
        // kode <> 'pcs' drops PCS and leaves 3.
        ds->setFilterExpression("harga > 0 and kode <> 'pcs'");
        QCOMPARE(ds->recordCount(), 3); // BOX, ZZ, AB
        // A NULL satuan passes through "is null"; LIKE 'K%' matches Kotak and Kilogram.
        ds->setFilterExpression("satuan is null or satuan like 'K%'");
        QCOMPARE(ds->recordCount(), 3); // BOX Kotak, KG Kilogram, AB null
        // A filter naming an unknown field throws EKwError.
        QVERIFY_EXCEPTION_THROWN(ds->setFilterExpression("nosuch = 1"), EKwError);
        ds->setFilterExpression("");

        QVERIFY(ds->locate("kode", "KG"));
        // The first sort on a field is ascending by harga: KG -2.5, BOX 0.0001, ZZ 5, AB 100, PCS
        // largest.
        SortData(ds.get(), "harga");
        QCOMPARE(ds->sortField(), QString("harga"));
        QVERIFY(ds->sortAscending());
        QCOMPARE((*ds)["kode"].asString(), QString("KG")); // current row kept
        QStringList order;
        for (int i = 0; i < ds->recordCount(); ++i)
            order << ds->valueAt(i, ds->fieldIndex("kode")).toString();
        QCOMPARE(order, QStringList({"KG", "BOX", "ZZ", "AB", "PCS"}));
        // Sorting again on the same field turns the direction to descending.
        SortData(ds.get(), "harga");
        QVERIFY(!ds->sortAscending());
        QCOMPARE(ds->valueAt(0, ds->fieldIndex("kode")).toString(), QString("PCS"));
        // A different field keeps descending order, so kode puts ZZ first.
        SortData(ds.get(), "kode"); // another field keeps the direction
        QVERIFY(!ds->sortAscending());
        QCOMPARE(ds->valueAt(0, ds->fieldIndex("kode")).toString(), QString("ZZ"));
        // Descending by tgl gives PCS (2016), then KG (2015), with the NULL dates after them.
        SortData(ds.get(), "tgl");
        QCOMPARE(ds->valueAt(0, ds->fieldIndex("kode")).toString(), QString("PCS")); // 2016 first, nulls last

        RefreshData(ds.get(), 0); // the sort survives a refresh
        QCOMPARE(ds->valueAt(0, ds->fieldIndex("kode")).toString(), QString("PCS"));
    }

    // Rows made in the program of the rows read: on every read, searched as they are made.
    void rowsTransform()
    {
        TKwDataset ds;
        ds.setReadOnly(true);
        // Search texts are kept, so TKwRecord::searchText has something to return below.
        ds.setKeepSearchTexts(true);
        ds.setSQL("select kode from satuan order by kode");
        int reads = 0;
        // The transform runs on each read; with one column, cells[r] is row r's kode, and the
        // reversed rows each get rows - r, so of 3 rows PCS (r = 2) gets 1 and BOX (r = 0) gets 3.
        ds.setRowsTransform([&reads](TKwRowSet& rows) { // the rows backwards, each with its place
            ++reads;
            rows.columns.append({"urut", TKwFieldType::Integer, {}, false});
            std::vector<QVariant> cells;
            for (int r = rows.rows - 1; r >= 0; --r)
                cells.insert(cells.end(), {rows.cells[size_t(r)], rows.rows - r});
            rows.cells = std::move(cells);
        });
        ds.open();
        QCOMPARE(ds.fieldNames(), QStringList({"kode", "urut"}));
        QCOMPARE(ds.valueAt(0, 0).toString(), QString("PCS"));
        QCOMPARE(ds.valueAt(2, 1).toInt(), 3);
        // storageRow maps the row's place to its stored row; the search text lists each value
        // followed by "|", urut included.
        QCOMPARE(TKwRecord(&ds, ds.storageRow(0)).searchText().toString(), QString("PCS|1|"));
        exec("insert into satuan (kode) values ('ZZ')");
        ds.refresh();
        // refresh reads again and runs the transform a second time; of the 4 rows ZZ now comes
        // first and BOX last, numbered 4.
        QCOMPARE(reads, 2);
        QCOMPARE(ds.valueAt(0, 0).toString(), QString("ZZ"));
        QCOMPARE(TKwRecord(&ds, ds.storageRow(3)).searchText().toString(), QString("BOX|4|"));
    }
};

QTEST_GUILESS_MAIN(TestKwDataset)
#include "tst_kwdataset.moc"
