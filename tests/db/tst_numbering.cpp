// Document kinds, counter seeding, sp_kode numbers and the yearly display numbers.

#include "db/Numbering.h"
#include "tst_stockcard_database.h"
#include "util/KwFunctions.h"

#include <QtTest>

namespace {

QStringList Counters()
{
    return testdb::Rows(
        "SELECT CONCAT_WS('|', idnomor, tabel, noakhir, prefix) FROM tempnomor ORDER BY idnomor");
}

// Draws inside one committed transaction, as a document save does.
QString DrawCommitted(const QString& counter)
{
    KwTransaction transaction;
    const QString number = Numbering::Draw(counter);
    transaction.Commit();
    return number;
}

} // namespace

class TestNumbering : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void kindsTable();
    void unknownKindRefused();
    void seedCountersText();
    void seedCountersOnEmptyTable();
    void seedCountersKeepsCountersAndPrefixes();
    void drawSequence();
    void drawByKindAndLetterCase();
    void drawWrapsAfterSevenDigits();
    void changedPrefixAppliesToNextNumber();
    void drawUnknownCounterRefused();
    void drawRolledBackIsDrawnAgain();
    void displayNumberCountsWithinYear();
    void displayNumberWrapsAfterThreeDigits();

private:
    QString m_database;
    QString m_monthYear; // "/<roman month>/<year>" of the server's clock
};

void TestNumbering::initTestCase()
{
    TOKORA_REQUIRE_SERVER();
    m_database = testdb::Install("numbering");
    const QStringList roman{"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
    const QStringList now = testdb::Value("SELECT CONCAT(MONTH(NOW()), '|', YEAR(NOW()))").split('|');
    m_monthYear = "/" + roman.at(now[0].toInt() - 1) + "/" + now[1];
    testdb::Exec("INSERT INTO supplier (idsupplier, nama) VALUES (1, 'Pemasok')");
}

void TestNumbering::cleanupTestCase()
{
    if (!m_database.isEmpty())
        testdb::Remove(m_database);
}

void TestNumbering::init()
{
    testdb::Exec("DELETE FROM tempnomor");
    testdb::Exec("DELETE FROM terima");
}

void TestNumbering::kindsTable()
{
    const QVector<TDocumentKind>& kinds = DocumentKinds();
    QCOMPARE(kinds.size(), 14);
    for (int i = 0; i < kinds.size(); ++i)
        QCOMPARE(kinds[i].id, i + 1);
    QCOMPARE(DocumentKind(dkTerima).tabel, QString("Terima"));
    QCOMPARE(DocumentKind(dkTerima).prefix, QString("RI"));
    QCOMPARE(DocumentKind(dkTerima).templateFile, QString("NotaTerima.fr3"));
    QCOMPARE(DocumentKind(dkMutasi).templateFile, QString("NotaMutasiStok.fr3"));
    QCOMPARE(DocumentKind(dkNotaTerima).prefix, QString("RI-PM"));
    QVERIFY(DocumentKind(dkNotaOrderBeli).templateFile.isEmpty());
    QCOMPARE(DocumentKind(dkTukarSupplier).tabel, QString("TukarSupplier"));
}

void TestNumbering::unknownKindRefused()
{
    QVERIFY_EXCEPTION_THROWN(DocumentKind(0), EKwError);
    QVERIFY_EXCEPTION_THROWN(DocumentKind(15), EKwError);
}

void TestNumbering::seedCountersText()
{
    const QString sql = Numbering::SeedCountersSQL();
    QVERIFY(sql.startsWith("INSERT INTO tempnomor"));
    QVERIFY(sql.contains("(1, 0, 'BK', 'BarangKeluar')"));
    // only the counter name is rewritten on an existing row
    const QString update = sql.mid(sql.indexOf("ON DUPLICATE KEY UPDATE"));
    QVERIFY(update.contains("tabel=VALUES(tabel)"));
    QVERIFY(!update.contains("noakhir"));
    QVERIFY(!update.contains("prefix"));
}

void TestNumbering::seedCountersOnEmptyTable()
{
    SeedCounters();

    QStringList expected;
    for (const TDocumentKind& kind : DocumentKinds())
        expected << QString("%1|%2|0|%3").arg(kind.id).arg(kind.tabel, kind.prefix);
    QCOMPARE(Counters(), expected);
}

void TestNumbering::seedCountersKeepsCountersAndPrefixes()
{
    SeedCounters();
    testdb::Exec("UPDATE tempnomor SET noakhir = 57, prefix = 'TR', tabel = 'lama' WHERE idnomor = 2");

    SeedCounters();

    QCOMPARE(Counters().at(1), QString("2|Terima|57|TR"));
    QCOMPARE(Counters().size(), 14);
}

void TestNumbering::drawSequence()
{
    SeedCounters();

    QCOMPARE(DrawCommitted("Terima"), QString("RI0000001"));
    QCOMPARE(DrawCommitted("Terima"), QString("RI0000002"));
    QCOMPARE(DrawCommitted("BarangKeluar"), QString("BK0000001"));
    QCOMPARE(testdb::Value("SELECT noakhir FROM tempnomor WHERE idnomor = 2"), QString("2"));
}

void TestNumbering::drawByKindAndLetterCase()
{
    SeedCounters();

    QCOMPARE(Numbering::Draw(dkMutasi), QString("MT0000001"));
    QCOMPARE(Numbering::Draw("mutasi"), QString("MT0000002"));
    QCOMPARE(Numbering::Draw(dkTukarPelanggan), QString("PP0000001"));
}

void TestNumbering::drawWrapsAfterSevenDigits()
{
    SeedCounters();
    testdb::Exec("UPDATE tempnomor SET noakhir = 9999998 WHERE tabel = 'Penyesuaian'");

    QCOMPARE(Numbering::Draw("Penyesuaian"), QString("PY9999999"));
    QCOMPARE(Numbering::Draw("Penyesuaian"), QString("PY0000000"));
    QCOMPARE(Numbering::Draw("Penyesuaian"), QString("PY0000001"));
}

void TestNumbering::changedPrefixAppliesToNextNumber()
{
    SeedCounters();
    QCOMPARE(Numbering::Draw("ReturKeluar"), QString("RK0000001"));
    testdb::Exec("UPDATE tempnomor SET prefix = 'RJ' WHERE tabel = 'ReturKeluar'");

    QCOMPARE(Numbering::Draw("ReturKeluar"), QString("RJ0000002"));
}

void TestNumbering::drawUnknownCounterRefused()
{
    // a database whose counters were never written
    QVERIFY_EXCEPTION_THROWN(Numbering::Draw("Terima"), EKwError);
    SeedCounters();
    QVERIFY_EXCEPTION_THROWN(Numbering::Draw("TidakAda"), EKwError);
    QCOMPARE(testdb::Value("SELECT SUM(noakhir) FROM tempnomor"), QString("0"));
}

void TestNumbering::drawRolledBackIsDrawnAgain()
{
    SeedCounters();
    {
        KwTransaction transaction;
        QCOMPARE(Numbering::Draw("OrderBeli"), QString("BO0000001"));
    } // a failed save: rolled back

    QCOMPARE(DrawCommitted("OrderBeli"), QString("BO0000001"));
}

void TestNumbering::displayNumberCountsWithinYear()
{
    SeedCounters();
    testdb::Exec("UPDATE tempnomor SET noakhir = 40 WHERE tabel = 'NotaTerima'");

    // no receipt dated this year: every draw starts the year again
    QCOMPARE(Numbering::DrawDisplayNumber(dkNotaTerima), "001/RI-PM" + m_monthYear);
    testdb::Exec("INSERT INTO terima (nofaktur, tanggal, idsupplier) VALUES ('RI0000001', '2001-05-05', 1)");
    QCOMPARE(Numbering::DrawDisplayNumber(dkNotaTerima), "001/RI-PM" + m_monthYear);

    testdb::Exec("INSERT INTO terima (nofaktur, tanggal, idsupplier) VALUES ('RI0000002', CURDATE(), 1)");
    QCOMPARE(Numbering::DrawDisplayNumber(dkNotaTerima), "002/RI-PM" + m_monthYear);
    QCOMPARE(Numbering::DrawDisplayNumber("terima", "NotaTerima"), "003/RI-PM" + m_monthYear);
    // the purchase-order counter is a counter of its own
    QCOMPARE(Numbering::DrawDisplayNumber(dkNotaOrderBeli), "001/PO-PM" + m_monthYear);
    QVERIFY_EXCEPTION_THROWN(Numbering::DrawDisplayNumber(dkTerima), EKwError);
}

void TestNumbering::displayNumberWrapsAfterThreeDigits()
{
    SeedCounters();
    testdb::Exec("INSERT INTO terima (nofaktur, tanggal, idsupplier) VALUES ('RI0000001', CURDATE(), 1)");
    testdb::Exec("UPDATE tempnomor SET noakhir = 998 WHERE tabel = 'NotaTerima'");

    QCOMPARE(Numbering::DrawDisplayNumber(dkNotaTerima), "999/RI-PM" + m_monthYear);
    QCOMPARE(Numbering::DrawDisplayNumber(dkNotaTerima), "000/RI-PM" + m_monthYear);
    QCOMPARE(Numbering::DrawDisplayNumber(dkNotaTerima), "001/RI-PM" + m_monthYear);
}

QTEST_GUILESS_MAIN(TestNumbering)
#include "tst_numbering.moc"
