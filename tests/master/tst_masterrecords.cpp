/*
 * Checks BacaKaryawan, which reads one employee by key into a TDataKaryawan along with the
 * position's name and its department. initTestCase must run first: it makes the scratch database
 * and the fixture rows the reads depend on, one employee with a position and one without.
 */
#include "MasterDatabase.h"
#include "master/MasterRecords.h"

#include <QtTest>

// Loading one employee by key, with the position's name and its department.
class TestMasterRecords : public QObject
{
    Q_OBJECT
    std::unique_ptr<MasterDatabase> m_db;

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_db = std::make_unique<MasterDatabase>("masterrec");
        ExecSQL("INSERT INTO departemen (iddepartemen, namadepartemen) VALUES (41, 'Gudang')");
        ExecSQL("INSERT INTO jabatan (id, nama, iddepartemen) VALUES (51, 'Kepala Gudang', 41)");
        // Employee 62 has empty texts and null noktp and idjabatan, so its read must come back
        // without position or department.
        ExecSQL("INSERT INTO karyawan (idkaryawan, nik, nama, alamat, tptlahir, noktp, idjabatan) VALUES "
                "(61, 'K061', 'Sari', 'Jl. Mawar 1', 'Bogor', '3201', 51), (62, 'K062', 'Tono', '', '', "
                "null, null)");
    }
    void cleanupTestCase() { m_db.reset(); }

    void bacaKaryawanFindsTheEmployeeWithPositionAndDepartment()
    {
        TDataKaryawan d;
        QVERIFY(BacaKaryawan(61, d));
        QCOMPARE(d.idkaryawan, QVariant(61));
        QCOMPARE(d.nik, QString("K061"));
        QCOMPARE(d.nama, QString("Sari"));
        QCOMPARE(d.alamat, QString("Jl. Mawar 1"));
        QCOMPARE(d.tptlahir, QString("Bogor"));
        QCOMPARE(d.noktp, QString("3201"));
        QCOMPARE(d.idjabatan, QVariant(51));
        QCOMPARE(d.jabatan, QString("Kepala Gudang"));
        // The department key arrives as a string, so 41 is compared as "41".
        QCOMPARE(d.iddepartemen, QString("41"));
        QCOMPARE(d.namadepartemen, QString("Gudang"));
    }

    void bacaKaryawanWithoutPositionLeavesThePositionEmpty()
    {
        TDataKaryawan d;
        QVERIFY(BacaKaryawan(62, d));
        QVERIFY(d.idjabatan.isNull());
        QCOMPARE(d.jabatan, QString());
        QCOMPARE(d.iddepartemen, QString());
    }

    void bacaKaryawanOfAnUnknownKeyKeepsTheCallersFields_data()
    {
        QTest::addColumn<QVariant>("key");
        QTest::newRow("no such employee") << QVariant(999);
        // A text that starts with an existing key still finds nothing: the key is not read as 61.
        QTest::newRow("not a number") << QVariant("61 or 1=1");
        QTest::newRow("null") << QVariant();
    }
    void bacaKaryawanOfAnUnknownKeyKeepsTheCallersFields()
    {
        QFETCH(QVariant, key);
        TDataKaryawan d;
        d.idkaryawan = 5;
        d.nama = "dari pemanggil";
        QVERIFY(!BacaKaryawan(key, d));
        // On a miss the key field is cleared to null, while the other fields keep what the caller
        // put there.
        QVERIFY(d.idkaryawan.isNull());
        QCOMPARE(d.nama, QString("dari pemanggil"));
    }
};

QTEST_GUILESS_MAIN(TestMasterRecords)
#include "tst_masterrecords.moc"
