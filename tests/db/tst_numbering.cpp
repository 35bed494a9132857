// Document kinds, counter seeding, sp_kode numbers and the yearly display numbers.

#include "db/Numbering.h"
#include "tst_stockcard_database.h"
#include "util/KwFunctions.h"

#include <QtTest>
#include <atomic>
#include <thread>

namespace {

// Returns every counter row as "idnomor|tabel|noakhir|prefix", ordered by id so that the list
// lines up with DocumentKinds().
QStringList Counters()
{
    return testdb::Rows(
        "SELECT CONCAT_WS('|', idnomor, tabel, noakhir, prefix) FROM tempnomor ORDER BY idnomor");
}

// Draws inside one committed transaction, as a document save does.
QString DrawCommitted(const QString& counter)
{
    // The Commit is needed: a KwTransaction left without Commit is rolled back, as
    // drawRolledBackIsDrawnAgain shows, and that would undo the counter step.
    KwTransaction transaction;
    const QString number = Numbering::Draw(counter);
    transaction.Commit();
    return number;
}
// Same as DrawCommitted, for the yearly display number of a document kind.
QString DrawCommittedDisplay(NDocumentKind kind)
{
    KwTransaction transaction;
    const QString number = Numbering::DrawDisplayNumber(kind);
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
    void displayNumber_data();
    void displayNumber();
    void displayNumberWrapsAfterThreeDigits();
    void displayNumberOutsideATransaction();
    void displayNumberWaitsForTheYearsFirstDocument();
    void numberWithDisplayNumber();

private:
    // Name returned by testdb::Install; cleanupTestCase removes the database only when this was
    // set.
    QString m_database;
    int m_year = 0;
    QString m_monthYear; // "/<roman month>/<year>" of the server's clock
};

void TestNumbering::initTestCase()
{
    TOKORA_REQUIRE_SERVER();
    m_database = testdb::Install("numbering");
    const QStringList roman{"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
    // Month and year come from the server's NOW() in one query, so both belong to the same instant
    // and match the date the server puts into display numbers, whatever the client clock says.
    const QStringList now = testdb::Value("SELECT CONCAT(MONTH(NOW()), '|', YEAR(NOW()))").split('|');
    m_year = now[1].toInt();
    // The list starts at I, so the month is used minus one: month 3 gives "/III/" followed by the
    // year.
    m_monthYear = "/" + roman.at(now[0].toInt() - 1) + "/" + now[1];
    // Every terima row inserted by these tests names supplier 1.
    testdb::Exec("INSERT INTO supplier (idsupplier, nama) VALUES (1, 'Pemasok')");
}

void TestNumbering::cleanupTestCase()
{
    if (!m_database.isEmpty())
        testdb::Remove(m_database);
}

void TestNumbering::init()
{
    // Each test starts with no counters and no stored receipts or orders, so tests that need
    // counters call SeedCounters first, and drawUnknownCounterRefused can see an empty counter
    // table.
    testdb::Exec("DELETE FROM tempnomor");
    testdb::Exec("DELETE FROM terima");
    testdb::Exec("DELETE FROM orderbeli");
}

void TestNumbering::kindsTable()
{
    const QVector<TDocumentKind>& kinds = DocumentKinds();
    // Fourteen kinds with id i+1 at index i; the other tests rely on this when they use a kind's
    // value as its idnomor and read Counters().at(1) as id 2.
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
    // 0 and 15 lie just outside the ids 1 to 14.
    QVERIFY_EXCEPTION_THROWN(DocumentKind(0), EKwError);
    QVERIFY_EXCEPTION_THROWN(DocumentKind(15), EKwError);
}

void TestNumbering::seedCountersText()
{
    const QString sql = Numbering::SeedCountersSQL();
    QVERIFY(sql.startsWith("INSERT INTO tempnomor"));
    // A seeded row lists idnomor, noakhir, prefix and counter name, in that order.
    QVERIFY(sql.contains("(1, 0, 'BK', 'BarangKeluar')"));
    // only the counter name is rewritten on an existing row
    const QString update = sql.mid(sql.indexOf("ON DUPLICATE KEY UPDATE"));
    // Running the seed again rewrites only the counter name, so a used counter or a changed prefix
    // survives a reseed.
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
    // Simulates a counter that was used, given another prefix and left with a stale name.
    testdb::Exec("UPDATE tempnomor SET noakhir = 57, prefix = 'TR', tabel = 'lama' WHERE idnomor = 2");

    SeedCounters();

    // After reseeding, the name is back to Terima while 57 and TR are kept; a count of 14 shows no
    // duplicate row was added.
    QCOMPARE(Counters().at(1), QString("2|Terima|57|TR"));
    QCOMPARE(Counters().size(), 14);
}

void TestNumbering::drawSequence()
{
    SeedCounters();

    // A number is the prefix followed by the counter padded to seven digits; each kind counts on
    // its own, so BarangKeluar still starts at 1.
    QCOMPARE(DrawCommitted("Terima"), QString("RI0000001"));
    QCOMPARE(DrawCommitted("Terima"), QString("RI0000002"));
    QCOMPARE(DrawCommitted("BarangKeluar"), QString("BK0000001"));
    QCOMPARE(testdb::Value("SELECT noakhir FROM tempnomor WHERE idnomor = 2"), QString("2"));
}

void TestNumbering::drawByKindAndLetterCase()
{
    SeedCounters();

    QCOMPARE(Numbering::Draw(dkMutasi), QString("MT0000001"));
    // Looking a counter up by name ignores letter case, so "mutasi" continues the Mutasi counter
    // at 2.
    QCOMPARE(Numbering::Draw("mutasi"), QString("MT0000002"));
    QCOMPARE(Numbering::Draw(dkTukarPelanggan), QString("PP0000001"));
}

void TestNumbering::drawWrapsAfterSevenDigits()
{
    SeedCounters();
    // Starting at 9999998 lets the next draws cross the seven-digit limit.
    testdb::Exec("UPDATE tempnomor SET noakhir = 9999998 WHERE tabel = 'Penyesuaian'");

    QCOMPARE(Numbering::Draw("Penyesuaian"), QString("PY9999999"));
    // Only seven digits are shown, so 0000000 follows 9999999 and 0000001 follows that.
    QCOMPARE(Numbering::Draw("Penyesuaian"), QString("PY0000000"));
    QCOMPARE(Numbering::Draw("Penyesuaian"), QString("PY0000001"));
}

void TestNumbering::changedPrefixAppliesToNextNumber()
{
    SeedCounters();
    QCOMPARE(Numbering::Draw("ReturKeluar"), QString("RK0000001"));
    // The prefix is read at every draw, while the counter carries on: the result is RJ0000002, not
    // RJ0000001.
    testdb::Exec("UPDATE tempnomor SET prefix = 'RJ' WHERE tabel = 'ReturKeluar'");

    QCOMPARE(Numbering::Draw("ReturKeluar"), QString("RJ0000002"));
}

void TestNumbering::drawUnknownCounterRefused()
{
    // a database whose counters were never written
    QVERIFY_EXCEPTION_THROWN(Numbering::Draw("Terima"), EKwError);
    SeedCounters();
    // After seeding, an unknown name is refused as well; a sum of 0 shows that none of the failed
    // draws moved a counter.
    QVERIFY_EXCEPTION_THROWN(Numbering::Draw("TidakAda"), EKwError);
    QCOMPARE(testdb::Value("SELECT SUM(noakhir) FROM tempnomor"), QString("0"));
}

void TestNumbering::drawRolledBackIsDrawnAgain()
{
    SeedCounters();
    {
        // The number is drawn but never committed, so leaving the scope rolls back the counter
        // step.
        KwTransaction transaction;
        QCOMPARE(Numbering::Draw("OrderBeli"), QString("BO0000001"));
    } // a failed save: rolled back

    // The same number is drawn again, so a failed save leaves no gap in the sequence.
    QCOMPARE(DrawCommitted("OrderBeli"), QString("BO0000001"));
}

// Stored receipts ("display number@date", Y standing for the server's year, P for the year
// before), the counter before the draw, and the sequence drawn. The year starts again only
// while no stored display number ends in "/" + the year: receipts dated back into the old
// year in January keep counting on.
void TestNumbering::displayNumber_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<int>("counter");
    QTest::addColumn<QString>("sequence");

    // A counter left at 40 with no display number of this year stored starts again at 001.
    QTest::newRow("nothing stored") << int(dkNotaTerima) << QStringList{} << 40 << "001";
    QTest::newRow("only last year's numbers")
        << int(dkNotaTerima) << QStringList{"040/RI-PM/XII/P@P-12-30"} << 40 << "001";
    // The second receipt is dated back into the previous December but its number ends in this
    // year, so the year has already started and counter 1 gives 002.
    QTest::newRow("January: dated back, numbered this year")
        << int(dkNotaTerima) << QStringList{"040/RI-PM/XII/P@P-12-20", "001/RI-PM/I/Y@P-12-28"} << 1 << "002";
    // Only the year at the end of a stored number counts, not the document date, so this case
    // starts again at 001.
    QTest::newRow("dated this year, numbered last year")
        << int(dkNotaTerima) << QStringList{"050/RI-PM/XII/P@Y-01-01"} << 50 << "001";
    QTest::newRow("this year's numbers count on")
        << int(dkNotaTerima) << QStringList{"002/RI-PM/II/Y@Y-02-01"} << 2 << "003";
    // Any prefix ending in this year counts: a number stored with plain RI keeps the RI-PM
    // sequence going at 008.
    QTest::newRow("another prefix of this year")
        << int(dkNotaTerima) << QStringList{"007/RI/III/Y@Y-03-01"} << 7 << "008";
    // "/1" plus the year does not end in "/" plus the year, so the year starts again.
    QTest::newRow("a longer year is another year")
        << int(dkNotaTerima) << QStringList{"007/RI-PM/III/1Y@Y-03-01"} << 7 << "001";
    // A receipt stored with a NULL display number does not count as this year's number.
    QTest::newRow("receipts without display number")
        << int(dkNotaTerima) << QStringList{"@Y-03-01"} << 5 << "001";
    // Order numbers look only at their own documents, so a receipt numbered this year does not
    // keep the order sequence from starting again.
    QTest::newRow("orders count on their own")
        << int(dkNotaOrderBeli) << QStringList{"009/RI-PM/I/Y@Y-01-05"} << 9 << "001";
}

void TestNumbering::displayNumber()
{
    QFETCH(int, kind);
    QFETCH(QStringList, stored);
    QFETCH(int, counter);
    QFETCH(QString, sequence);
    SeedCounters();
    // The kind's value is used directly as its idnomor, which kindsTable shows to match.
    testdb::Exec(QString("UPDATE tempnomor SET noakhir = %1 WHERE idnomor = %2").arg(counter).arg(kind));
    int n = 0;
    for (QString receipt : stored) {
        receipt.replace("P", QString::number(m_year - 1)).replace("Y", QString::number(m_year));
        const QStringList f = receipt.split('@');
        // Receipts get the distinct names RI1, RI2 and so on; an empty number part is stored as
        // NULL, and the part after '@' becomes the date.
        testdb::Exec(QString("INSERT INTO terima (nofaktur, nonota, tanggal, idsupplier) VALUES ('RI%1', %2, "
                             "'%3', 1)")
                         .arg(++n)
                         .arg(f[0].isEmpty() ? "NULL" : QuotedSQL(f[0]), f[1]));
    }

    const QString prefix = DocumentKind(kind).prefix;
    // The expected result is the three-digit sequence, "/", the kind's prefix and "/<roman
    // month>/<year>".
    QCOMPARE(DrawCommittedDisplay(NDocumentKind(kind)), sequence + "/" + prefix + m_monthYear);
    // The counter is written back as the drawn sequence without padding, so "001" leaves 1 after a
    // restart and "003" leaves 3.
    QCOMPARE(testdb::Value(QString("SELECT noakhir FROM tempnomor WHERE idnomor = %1").arg(kind)),
             QString::number(sequence.toInt()));
}

void TestNumbering::displayNumberWrapsAfterThreeDigits()
{
    SeedCounters();
    // A receipt numbered this year stops the year from starting again, so the three-digit wrap can
    // be seen.
    testdb::Exec(QString("INSERT INTO terima (nofaktur, nonota, tanggal, idsupplier) VALUES ('RI0000001', "
                         "'998/RI-PM/I/%1', CURDATE(), 1)")
                     .arg(m_year));
    testdb::Exec("UPDATE tempnomor SET noakhir = 998 WHERE tabel = 'NotaTerima'");

    QCOMPARE(Numbering::DrawDisplayNumber(dkNotaTerima), "999/RI-PM" + m_monthYear);
    // Display numbers keep three digits: 000 follows 999, and 001 follows that.
    QCOMPARE(Numbering::DrawDisplayNumber(dkNotaTerima), "000/RI-PM" + m_monthYear);
    QCOMPARE(Numbering::DrawDisplayNumber(dkNotaTerima), "001/RI-PM" + m_monthYear);
    // Asking for a display number of dkTerima is refused.
    QVERIFY_EXCEPTION_THROWN(Numbering::DrawDisplayNumber(dkTerima), EKwError);
}

// Outside a transaction the draw commits by itself; inside one it goes with the save.
void TestNumbering::displayNumberOutsideATransaction()
{
    SeedCounters();
    testdb::Exec(QString("INSERT INTO terima (nofaktur, nonota, tanggal, idsupplier) VALUES ('RI1', "
                         "'004/RI-PM/I/%1', CURDATE(), 1)")
                     .arg(m_year));
    testdb::Exec("UPDATE tempnomor SET noakhir = 4 WHERE tabel = 'NotaTerima'");

    // With no transaction open, the draw commits itself, so the counter stays at 5.
    QCOMPARE(Numbering::DrawDisplayNumber(dkNotaTerima), "005/RI-PM" + m_monthYear);
    {
        KwTransaction failedSave;
        // Inside an open transaction the draw becomes part of it and is rolled back with the
        // unfinished save.
        QCOMPARE(Numbering::DrawDisplayNumber(dkNotaTerima), "006/RI-PM" + m_monthYear);
    }
    // The value 5 shows that the 006 draw was undone.
    QCOMPARE(testdb::Value("SELECT noakhir FROM tempnomor WHERE tabel = 'NotaTerima'"), QString("5"));
    ExecSQL("DELETE FROM tempnomor WHERE tabel = 'NotaTerima'");
    // With its counter row gone, the display draw throws.
    QVERIFY_EXCEPTION_THROWN(Numbering::DrawDisplayNumber(dkNotaTerima), EKwError);
}

// Another workstation holds the counter while it saves the year's first receipt: this draw
// waits for it and goes on from its number instead of starting the year a second time.
void TestNumbering::displayNumberWaitsForTheYearsFirstDocument()
{
    SeedCounters();
    // Counter 77 with no receipt of this year: drawing alone, the year would start again at 001.
    testdb::Exec("UPDATE tempnomor SET noakhir = 77 WHERE tabel = 'NotaTerima'");
    const QString first = "001/RI-PM" + m_monthYear;
    // Set by the other thread once it holds the counter row or has failed; the main thread waits
    // for it before drawing.
    std::atomic<bool> locked{false};
    QString otherError;
    std::thread other([&] {
        {
            // A separate named connection gives the thread its own session and transaction, apart
            // from the connection the main thread draws on.
            QSqlDatabase db = QSqlDatabase::addDatabase("QMYSQL", "other-workstation");
            db.setHostName(TestServer::host());
            db.setPort(TestServer::port());
            db.setUserName(TestServer::user());
            db.setPassword(TestServer::password());
            db.setDatabaseName(m_database);
            QSqlQuery q(db);
            // The steps lock the counter row, set it to 1 and insert the year's first receipt
            // numbered 001, all left uncommitted.
            const QStringList steps{
                "SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED", "START TRANSACTION",
                "SELECT noakhir FROM tempnomor WHERE tabel = 'NotaTerima' FOR UPDATE",
                "UPDATE tempnomor SET noakhir = 1 WHERE tabel = 'NotaTerima'",
                "INSERT INTO terima (nofaktur, nonota, tanggal, idsupplier) VALUES ('RI9', '" + first +
                    "', CURDATE(), 1)"};
            if (!db.open())
                otherError = db.lastError().text();
            // After the first failure the remaining steps are skipped and that error is kept for
            // the check after join.
            for (const QString& sql : steps)
                if (otherError.isEmpty() && !q.exec(sql))
                    otherError = q.lastError().text();
            // Set even after a failure, so the main thread never waits forever.
            locked = true;
            // The lock is held for 700 ms, long enough for the main thread's draw to block on the
            // row.
            QThread::msleep(700);
            if (otherError.isEmpty() && !q.exec("COMMIT"))
                otherError = q.lastError().text();
            locked = true;
        }
        // Removed after the inner block, once db and q have been destroyed, because Qt warns about
        // removing a connection that is still in use.
        QSqlDatabase::removeDatabase("other-workstation");
    });
    while (!locked)
        QThread::msleep(10);

    // Blocks until the other session commits, then goes on from counter 1 and the stored 001
    // number, which gives 002.
    const QString drawn = DrawCommittedDisplay(dkNotaTerima);
    other.join();

    // An error on the other side means the lock was never held, so the drawn value would prove
    // nothing.
    QCOMPARE(otherError, QString());
    QCOMPARE(drawn, "002/RI-PM" + m_monthYear);
}

// The macro needs only the class declaration, so the slot defined below still runs.
QTEST_GUILESS_MAIN(TestNumbering)
// Both numbers of a save in one draw: counted on as separate draws would, given back
// together, and neither drawn when one counter is missing.
void TestNumbering::numberWithDisplayNumber()
{
    SeedCounters();
    testdb::Exec(QString("INSERT INTO terima (nofaktur, nonota, tanggal, idsupplier) VALUES ('RI1', "
                         "'004/RI-PM/I/%1', CURDATE(), 1)")
                     .arg(m_year));
    // Both counters start at 4, and a receipt numbered this year keeps the display sequence from
    // starting again.
    testdb::Exec("UPDATE tempnomor SET noakhir = 4 WHERE tabel IN ('Terima', 'NotaTerima')");
    using Numbers = QPair<QString, QString>;
    {
        KwTransaction failedSave;
        // Leaving this scope rolls both draws back, so the committed save below gets the same
        // pair.
        QCOMPARE(Numbering::DrawWithDisplayNumber(dkTerima, dkNotaTerima),
                 Numbers("RI0000005", "005/RI-PM" + m_monthYear));
    }
    {
        KwTransaction save;
        QCOMPARE(Numbering::DrawWithDisplayNumber(dkTerima, dkNotaTerima),
                 Numbers("RI0000005", "005/RI-PM" + m_monthYear));
        save.Commit();
    }
    // Outside a transaction the pair commits on its own, which is why the Terima counter still
    // reads 6 after the failure below.
    QCOMPARE(Numbering::DrawWithDisplayNumber(dkTerima, dkNotaTerima),
             Numbers("RI0000006", "006/RI-PM" + m_monthYear));

    ExecSQL("DELETE FROM tempnomor WHERE tabel = 'NotaTerima'");
    // With the display counter gone the call throws, and the Terima counter staying at 6 shows the
    // plain number was not drawn alone either.
    QVERIFY_EXCEPTION_THROWN(Numbering::DrawWithDisplayNumber(dkTerima, dkNotaTerima), EKwError);
    QCOMPARE(testdb::Value("SELECT noakhir FROM tempnomor WHERE tabel = 'Terima'"), QString("6"));
    // Passing the same kind for both numbers is refused.
    QVERIFY_EXCEPTION_THROWN(Numbering::DrawWithDisplayNumber(dkTerima, dkTerima), EKwError);
}

#include "tst_numbering.moc"
