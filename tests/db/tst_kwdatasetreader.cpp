#include "TestDatabase.h"
#include "TestServer.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "db/KwDatasetReader.h"
#include "util/KwFunctions.h"

#include <QSignalSpy>
#include <QtTest>

// Search texts kept with the rows, and lists read in the background on the reader's own
// connection: rows replaced in place, edits and saves meanwhile, failures, the session the
// reader works in, reconnects and transactions.
class TestKwDatasetReader : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;

    static std::unique_ptr<TKwDataset> openSatuan()
    {
        auto ds = std::make_unique<TKwDataset>();
        ds->setKeepSearchTexts(true);
        ds->setSQL("select idsatuan, kode, satuan, harga from satuan order by kode");
        ds->open();
        return ds;
    }
    static QStringList codes(const TKwDataset& ds)
    {
        QStringList out;
        for (int i = 0; i < ds.recordCount(); ++i)
            out << ds.valueAt(i, 1).toString();
        return out;
    }
    static QString searchTextOf(const TKwDataset& ds, int pos)
    {
        return TKwRecord(&ds, ds.storageRow(pos)).searchText().toString();
    }
    // Waits until the dataset's background read has ended (rows taken in or failed).
    static bool readEnds(TKwDataset& ds)
    {
        QSignalSpy ended(&ds, &TKwDataset::readingChanged);
        return !ds.isReading() || ended.wait(10000);
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_db = std::make_unique<TestDatabase>("dsreader");
        KwDatasetReader::SetEnabled(true);
    }
    void cleanupTestCase()
    {
        KwDatasetReader::Shutdown();
        KwDatasetReader::SetEnabled(false);
        m_db.reset();
    }
    void init()
    {
        ExecSQL("DROP TABLE IF EXISTS satuan");
        ExecSQL("CREATE TABLE satuan (idsatuan INT AUTO_INCREMENT PRIMARY KEY, kode VARCHAR(10) NOT NULL,"
                " satuan VARCHAR(50), harga DECIMAL(19,4))");
        ExecSQL("INSERT INTO satuan (kode, satuan, harga) VALUES ('BOX', 'Kotak', 1250.5000),"
                " ('KG', 'kilogram é `az{ÿ@[', NULL), ('PCS', 'Pieces', 0.0000)");
    }

    void searchTextsAreReadAndFollowSavedRows()
    {
        auto ds = openSatuan();
        QCOMPARE(searchTextOf(*ds, 0), QString("1|BOX|KOTAK|1250.5|"));
        // only a to z change, also next to them ('`' and '{' lie either side of a to z)
        QCOMPARE(searchTextOf(*ds, 1), QString("2|KG|KILOGRAM é `AZ{ÿ@[||"));
        ds->setRecNo(2);
        ds->edit();
        ds->fieldByName("satuan")->setValue("Buah");
        QCOMPARE(searchTextOf(*ds, 2), QString("3|PCS|PIECES|0|")); // saved text until the save
        ds->post();
        QCOMPARE(searchTextOf(*ds, 2), QString("3|PCS|BUAH|0|"));
        ds->edit();
        ds->fieldByName("satuan")->setValue("Lain");
        ds->cancel();
        QCOMPARE(searchTextOf(*ds, 2), QString("3|PCS|BUAH|0|"));
        ds->append();
        ds->fieldByName("kode")->setValue("ltr");
        ds->post();
        QCOMPARE(searchTextOf(*ds, 3), QString("4|LTR|||")); // the new key is in it too
        // A filter on the search text sees the saved row.
        ds->setRecordFilter([](const TKwRecord& r) { return r.searchText().toString().contains("BUAH"); });
        QCOMPARE(codes(*ds), QStringList{"PCS"});
    }

    void backgroundReadReplacesRowsKeepingTheCurrentRow()
    {
        auto ds = openSatuan();
        QVERIFY(ds->locate("kode", "KG"));
        ExecSQL("INSERT INTO satuan (kode, satuan) VALUES ('A1', 'Awal')");
        QSignalSpy reading(ds.get(), &TKwDataset::readingChanged);
        ds->readInBackground(0);
        QVERIFY(ds->isReading());
        QCOMPARE(reading.count(), 1);
        QCOMPARE(ds->recordCount(), 3); // the rows read before stay usable meanwhile
        QVERIFY(readEnds(*ds));
        QCOMPARE(codes(*ds), QStringList({"A1", "BOX", "KG", "PCS"}));
        QCOMPARE((*ds)["kode"].asString(), QString("KG"));
        QCOMPARE(searchTextOf(*ds, 0), QString("4|A1|AWAL||"));
        QCOMPARE(reading.count(), 2);
        // Mode 2 goes to the first row; a closed dataset opens.
        ds->readInBackground(2);
        QVERIFY(readEnds(*ds));
        QCOMPARE(ds->recNo(), 0);
        TKwDataset closed;
        closed.setSQL("select kode from satuan order by kode desc");
        closed.readInBackground(2);
        QVERIFY(readEnds(closed));
        QCOMPARE(closed.recordCount(), 4);
        QCOMPARE(closed.state(), TKwDataset::dsBrowse);
    }

    void rowsReadDuringAnEditWaitOrAreVoid()
    {
        auto ds = openSatuan();
        ExecSQL("INSERT INTO satuan (kode) VALUES ('ZZ')");
        // Cancelled edit: the rows read meanwhile come in afterwards.
        ds->readInBackground(0);
        ds->edit();
        ds->fieldByName("satuan")->setValue("Ubah");
        QTest::qWait(500);
        QVERIFY(ds->isReading());
        QCOMPARE(ds->recordCount(), 3);
        QCOMPARE(ds->state(), TKwDataset::dsEdit);
        ds->cancel();
        QVERIFY(!ds->isReading());
        QCOMPARE(ds->recordCount(), 4);
        // Saved edit: rows read before the save would not hold it; they are dropped.
        ExecSQL("DELETE FROM satuan WHERE kode = 'ZZ'");
        ds->readInBackground(0);
        ds->first();
        ds->edit();
        ds->fieldByName("satuan")->setValue("Kotak besar");
        ds->post();
        QVERIFY(!ds->isReading());
        QTest::qWait(500);
        QCOMPARE(ds->recordCount(), 4);
        QCOMPARE((*ds)["satuan"].asString(), QString("Kotak besar"));
        // A synchronous re-read voids a background one as well.
        ds->readInBackground(0);
        RefreshData(ds.get(), 0);
        QVERIFY(!ds->isReading());
        QCOMPARE(ds->recordCount(), 3);
    }

    void failureLeavesTheRows()
    {
        auto ds = openSatuan();
        QSignalSpy failed(ds.get(), &TKwDataset::readFailed);
        ds->setSQL("select kode from satuan where");
        ds->readInBackground(0);
        QVERIFY(failed.wait(10000));
        QCOMPARE(failed.first().at(0).toInt(), 1064);
        QVERIFY(!ds->isReading());
    }

    void readerWorksInTheProgramsSession()
    {
        // Character set and isolation level as the program's own connection has them.
        TKwDataset ds;
        ds.setSQL(
            "select @@character_set_client, @@session.tx_isolation, satuan from satuan where kode = 'KG'");
        ds.readInBackground(2);
        QVERIFY(ds.isReading());
        QVERIFY(readEnds(ds));
        QCOMPARE(ds.valueAt(0, 0).toString(), QString("utf8mb4"));
        QCOMPARE(ds.valueAt(0, 1).toString(), QString("READ-COMMITTED"));
        QCOMPARE(ds.valueAt(0, 2).toString(), QString("kilogram é `az{ÿ@["));
        // A setting changed and a database chosen later on the program's connection are
        // followed too.
        const QString other = TestServer::createDatabase("dsreaderuse");
        const QString mode = KwDB->GetString("select @@session.sql_mode");
        ExecSQL("SET time_zone = '+07:00'");
        ExecSQL("SET sql_mode = ''"); // an empty mode is a value, not NULL
        ExecSQL("USE `" + other + "`");
        ds.setSQL("select @@session.time_zone, database(), @@session.sql_mode");
        ds.readInBackground(2);
        QVERIFY(readEnds(ds));
        QCOMPARE(ds.valueAt(0, 0).toString(), QString("+07:00"));
        QCOMPARE(ds.valueAt(0, 1).toString(), other);
        QCOMPARE(ds.valueAt(0, 2).toString(), QString(""));
        ExecSQL("USE `" + m_db->name + "`");
        ExecSQL("SET time_zone = DEFAULT");
        ExecSQL("SET sql_mode = " + QuotedSQL(mode));
        TestServer::dropDatabase(other);
    }

    void workingTablesAndTransactionsAreReadOnTheProgramsConnection()
    {
        ExecSQL("CREATE TEMPORARY TABLE satuantemp (kode VARCHAR(10))");
        ExecSQL("INSERT INTO satuantemp VALUES ('T1'), ('T2')");
        TKwDataset temp;
        temp.setSQL("select kode from satuantemp");
        temp.readInBackground(2);
        QVERIFY(readEnds(temp));
        QCOMPARE(temp.recordCount(), 2);
        ExecSQL("DROP TEMPORARY TABLE satuantemp");

        auto ds = openSatuan();
        KwTransaction trans;
        ExecSQL("INSERT INTO satuan (kode) VALUES ('BARU')");
        ds->readInBackground(0);
        QVERIFY(!ds->isReading()); // read at once, seeing what the transaction wrote
        QCOMPARE(ds->recordCount(), 4);
    }

    void readerFollowsAReconnect()
    {
        const QString first = m_db->name;
        const QString second = TestServer::createDatabase("dsreader2");
        auto ds = openSatuan();
        ds->readInBackground(0);
        QVERIFY(readEnds(*ds));
        QVERIFY(KwDB->Reconnect(KwDB->Host(), KwDB->User(), KwDB->Port(), second, KwDB->Password()));
        ExecSQL("CREATE TABLE satuan (idsatuan INT PRIMARY KEY, kode VARCHAR(10), satuan VARCHAR(50),"
                " harga DECIMAL(19,4))");
        ExecSQL("INSERT INTO satuan VALUES (1, 'LAIN', NULL, NULL)");
        ds->readInBackground(0);
        QVERIFY(readEnds(*ds));
        QCOMPARE(codes(*ds), QStringList{"LAIN"});
        QVERIFY(KwDB->Reconnect(KwDB->Host(), KwDB->User(), KwDB->Port(), first, KwDB->Password()));
        TestServer::dropDatabase(second);
    }

    void datasetGoneBeforeItsRowsCome()
    {
        auto ds = openSatuan();
        ds->readInBackground(0);
        ds.reset();
        QTest::qWait(500); // nothing is delivered to the dataset that went away
        auto again = openSatuan();
        again->readInBackground(0);
        QVERIFY(readEnds(*again));
        QCOMPARE(again->recordCount(), 3);
    }
};

QTEST_GUILESS_MAIN(TestKwDatasetReader)
#include "tst_kwdatasetreader.moc"
