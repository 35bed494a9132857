// The goods receipt through its document logic: receiving against an order (line by line,
// limited to what is open, in the order line's unit and price), free receipts with their
// automatic order, display numbers, due dates, the credit limit, posting and unposting.

#include "DocumentFixture.h"
#include "TestServer.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "framework/DocumentFile.h"
#include "framework/DocumentStore.h"
#include "purchasing/OrderBeliDocument.h"
#include "purchasing/OrderReceipts.h"
#include "purchasing/TerimaDocument.h"
#include "util/KwFunctions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// Runs the action and returns the message of an EKwError it throws, or an empty string when it
// returns normally. Any other exception type passes through to the caller, so tests that expect a
// database error catch it themselves.
QString Error(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EKwError& e) {
        return e.message();
    }
    return QString();
}

// Parses the JSON text into an object. A parse error is only logged with the offending text and
// the empty object is returned, so the document read from it will then fail its own checks instead
// of the test stopping here.
QJsonObject Json(const QString& text)
{
    QJsonParseError e;
    const QJsonObject o = QJsonDocument::fromJson(text.toUtf8(), &e).object();
    if (e.error != QJsonParseError::NoError)
        qWarning() << e.errorString() << text;
    return o;
}

// Reads the whole orderbeli row of the given order number, with the number quoted into the SQL.
QVariantMap Order(const QString& number)
{
    return GetRow("SELECT * FROM orderbeli WHERE noorder=" + QuotedSQL(number));
}

// Joins the order's partly-received flag and its fully-received flag into two characters. For
// example "10" means partly received, "11" means fully received and "00" means nothing received.
QString Flags(const QString& noorder)
{
    const QVariantMap o = Order(noorder);
    return o.value("diterimasebagian").toString() + o.value("diterimapenuh").toString();
}

} // namespace

// Each slot saves documents through TTerimaDocument or TOrderBeliDocument against the fixture
// database. Later slots depend on the data left by earlier ones, so the declaration order matters.
class TestTerima : public QObject
{
    Q_OBJECT
    std::unique_ptr<DocumentFixture> m_fx;
    // Ids of the fixture's suppliers, warehouse, employee and units, filled in initTestCase. Until
    // then they are 0.
    int m_supplier = 0, m_other = 0, m_limited = 0, m_gudang = 0, m_karyawan = 0, m_pcs = 0, m_box = 0;

    // Builds the JSON members of a receipt's header without the braces. A supplier of 0 means
    // m_supplier, and a non-empty extra is appended after a comma. The caller wraps the result in
    // braces together with the detail array.
    QString head(int supplier = 0, const QString& extra = QString()) const
    {
        return QString(R"("tanggal": "2026-03-20", "idsupplier": %1, "idtermin": 4, "idkaryawan": %2,
                          "idgudang": %3 %4)")
            .arg(supplier ? supplier : m_supplier)
            .arg(m_karyawan)
            .arg(m_gudang)
            .arg(extra.isEmpty() ? QString() : ", " + extra);
    }
    // An order of lines "code qty [price]", saved posted.
    QString order(const QString& lines, int supplier = 0, int termin = 1)
    {
        // Reads the order from JSON as a file would be read, then saves it. The returned order
        // number is what the receipts refer to.
        TOrderBeliDocument doc;
        DocumentFile::Read(doc,
                           Json(QString(R"({"tanggal": "2026-03-01 08:00:00", "idsupplier": %1, "idtermin":
            %2, "idkaryawan1": %3, "idgudang": %4, "orderbelidetail": [%5]})")
                                    .arg(supplier ? supplier : m_supplier)
                                    .arg(termin)
                                    .arg(m_karyawan)
                                    .arg(m_gudang)
                                    .arg(lines)));
        return doc.Save();
    }
    // Builds a receipt from head() and the given lines and saves it. An empty noorder leaves out
    // the "noorder" member, which makes it a free receipt. Returns the saved receipt's number, and
    // refusals surface as exceptions.
    QString receive(const QString& noorder, const QString& lines, const QString& extra = QString())
    {
        TTerimaDocument doc;
        DocumentFile::Read(doc, Json("{" + head(0, extra) +
                                     (noorder.isEmpty() ? QString() : ", \"noorder\": \"" + noorder + "\"") +
                                     ", \"terimadetail\": [" + lines + "]}"));
        return doc.Save();
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        // Creates the fixture's database. Item B gets a BOX conversion of 12, which the
        // free-receipt test books as 12 pieces per box.
        m_fx = std::make_unique<DocumentFixture>("terima");
        m_pcs = m_fx->unit("PCS");
        m_box = m_fx->unit("BOX");
        m_fx->item("A", "Sabun", m_pcs, "1500");
        m_fx->item("B", "Sikat", m_pcs, "800");
        m_fx->conversion("B", m_box, "12");
        m_fx->item("D", "Lap", m_pcs, "500");
        m_supplier = m_fx->supplier("PT Maju");
        m_other = m_fx->supplier("CV Lain");
        // Only this supplier has a debt limit of 10000, and it is the one used by
        // creditLimitOfAReceipt.
        m_limited = m_fx->supplier("CV Terbatas", "10000");
        m_gudang = m_fx->warehouse("Utama");
        m_karyawan = m_fx->employee("Budi");
    }
    void cleanupTestCase() { m_fx.reset(); }

    // An order of 10 A and 5 B: 10 and 2 received, then what is open of B (3) offered and
    // received: partly, then fully received; the order is no longer offered.
    void receivingAnOrderInTwoDeliveries()
    {
        // B costs 600 with a 10 percent discount, so its net price is 540. That 540 is the cost
        // price checked further down.
        const QString noorder = order(R"({"kodebarang": "A", "qty": 10, "hargabeli": 1000},
                                          {"kodebarang": "B", "qty": 5, "hargabeli": 600, "diskpersen": 10})");
        TTerimaDocument doc;
        // New() and ChooseOrder() fill the lines with every line that is still open, each offered
        // with a quantity of 1.
        doc.New();
        doc.ChooseOrder(noorder);
        TKwDataset& lines = *doc.Lines().lines();
        QCOMPARE(lines.recordCount(), 2);
        QCOMPARE(Decimal::fromVariant(lines["qtykurang"].value()), Decimal(10)); // "Qty Order"
        QCOMPARE(Decimal::fromVariant(lines["qtyorder"].value()), Decimal(10));  // "Qty Kurang"
        QCOMPARE(Decimal::fromVariant(lines["qty"].value()), Decimal(1));

        // After this, 10 of A and 2 of B are received. The order is partly received but not full,
        // hence flags "10".
        receive(noorder, R"({"kodebarang": "A", "qty": 10}, {"kodebarang": "B", "qty": 2})");
        QCOMPARE(Flags(noorder), QString("10"));
        doc.New();
        doc.ChooseOrder(noorder);
        // The same dataset reference is read again after the second ChooseOrder(). Only B is left,
        // with 5 - 2 = 3 open.
        QCOMPARE(lines.recordCount(), 1);
        QCOMPARE(lines["kodebarang"].asString(), QString("B"));
        QCOMPARE(Decimal::fromVariant(lines["qtyorder"].value()), Decimal(3));
        // Lines taken from the order carry its price and discounts, and the item's selling price.
        QCOMPARE(Decimal::fromVariant(lines["hargabeli"].value()), Decimal(600));
        // The discount is carried as a nominal amount: 10 percent of 600 is 60.
        QCOMPARE(Decimal::fromVariant(lines["disknominal"].value()), Decimal(60));
        QCOMPARE(Decimal::fromVariant(lines["hargajual"].value()), Decimal(800));

        const QString last = receive(noorder, R"({"kodebarang": "B", "qty": 3})");
        QCOMPARE(Flags(noorder), QString("11"));
        QCOMPARE(KwDB->GetDecimal("SELECT hargabeli FROM terimadetail WHERE nofaktur=" + QuotedSQL(last)),
                 Decimal(600));
        QCOMPARE(KwDB->GetDecimal("SELECT hargajual FROM barang_harga WHERE kodebarang='B' AND idharga=1"),
                 Decimal(800)); // receiving left the selling price as it was
        // The cost price is 600 less the discount of 60, which is 540.
        QCOMPARE(KwDB->GetDecimal("SELECT hargapokok FROM barang WHERE kodebarang='B'"), Decimal(540));
        // Stock of B is 2 + 3 = 5 across both receipts.
        QCOMPARE(m_fx->stock("B", m_gudang), Decimal(5));
        // A fully received order is refused.
        QCOMPARE(Error([&] { receive(noorder, R"({"kodebarang": "A", "qty": 1})"); }),
                 "Order " + noorder + " sudah diterima penuh");
    }

    // Each line is limited to what is still open, and the order is fully received only when
    // every line is, compared as exact decimals in base units.
    void limitsAndFullReceipt_data()
    {
        // Each row lists receipts that are saved one after another. Only the error of the last one
        // is kept and compared.
        QTest::addColumn<QStringList>("receipts");
        QTest::addColumn<QString>("refusal"); // of the last receipt
        QTest::addColumn<QString>("flags");
        // The first receipt of 5 succeeds. The second asks for 10 while only 5 are open, so it is
        // refused and the order stays partly received.
        QTest::newRow("A 5 then A 10 is over what is open")
            << QStringList{R"({"kodebarang": "A", "qty": 5})", R"({"kodebarang": "A", "qty": 10})"}
            << "qty tidak boleh kurang dari 1 atau lebih dari order (A)"
            << "10";
        // A is received in full but B is not, so the order is still only partly received.
        QTest::newRow("A in full, B never came")
            << QStringList{R"({"kodebarang": "A", "qty": 5})", R"({"kodebarang": "A", "qty": 5})"} << ""
            << "10";
        // 9.5 of A and 5 of B leave 0.5 of A open, which keeps the order from being full.
        QTest::newRow("9.5 of 10 is not full")
            << QStringList{R"({"kodebarang": "A", "qty": 9.5}, {"kodebarang": "B", "qty": 5})"} << ""
            << "10";
        // The quantities come as strings, so 9.5 + 0.5 adds up to exactly 10 as decimals and the
        // order becomes full.
        QTest::newRow("9.5 and 0.5 is full")
            << QStringList{R"({"kodebarang": "A", "qty": "9.5"}, {"kodebarang": "B", "qty": 5})",
                           R"({"kodebarang": "A", "qty": "0.5"})"}
            << ""
            << "11";
        // A refused first receipt leaves the order untouched: "00".
        QTest::newRow("a quantity of 0") << QStringList{R"({"kodebarang": "A", "qty": 0})"}
                                         << "qty tidak boleh kurang dari 1 atau lebih dari order (A)"
                                         << "00";
        QTest::newRow("an item not in the order")
            << QStringList{R"({"kodebarang": "D", "qty": 1})"} << "Barang D tidak ada dalam order"
            << "00";
        // A is valid but ZZ is not, so the whole receipt is refused and nothing of A is stored
        // either.
        QTest::newRow("an unknown item")
            << QStringList{R"({"kodebarang": "A", "qty": 1}, {"kodebarang": "ZZ", "qty": 1})"}
            << "Barang ZZ tidak ditemukan"
            << "00";
        QTest::newRow("a quantity below 0")
            << QStringList{R"({"kodebarang": "A", "qty": 1}, {"kodebarang": "B", "qty": -1})"}
            << "Qty dan harga barang B tidak boleh negatif"
            << "00";
        // BOX is a placeholder that the test slot replaces with the unit's id. The order line's
        // unit is PCS, so a receipt in BOX is refused.
        QTest::newRow("another unit than the order's")
            << QStringList{QString(R"({"kodebarang": "B", "qty": 1, "idsatuan": BOX})")}
            << "Satuan barang B harus PCS seperti pada order"
            << "00";
    }
    void limitsAndFullReceipt()
    {
        QFETCH(QStringList, receipts);
        QFETCH(QString, refusal);
        QFETCH(QString, flags);
        const QString noorder = order(R"({"kodebarang": "A", "qty": 10}, {"kodebarang": "B", "qty": 5})");
        QString error;
        // The loop takes each string by value because replace() changes it. Each pass overwrites
        // error, so only the last receipt's outcome is compared.
        for (QString lines : receipts)
            error = Error([&] { receive(noorder, lines.replace("BOX", QString::number(m_box))); });
        // A refusal is matched by its start, since the message may carry more text after it.
        QVERIFY2(refusal.isEmpty() ? error.isEmpty() : error.startsWith(refusal), qPrintable(error));
        QCOMPARE(Flags(noorder), flags);
        // The flags a save sets are the ones the recompute from the stored receipts gives.
        OrderReceipts::UpdateFlags(noorder);
        QCOMPARE(Flags(noorder), flags);
    }

    // A receipt file is checked as the order picker filters: posted, not fully received, of
    // the receipt's supplier. A refused receipt writes nothing.
    void orderNamedByAFile_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("message");
        // Each row puts the order into a state that the order picker would not offer. A receipt
        // naming that order in its file must then be refused.
        QTest::newRow("unposted") << "UPDATE orderbeli SET posting=0"
                                  << "belum diposting";
        QTest::newRow("fully received") << "UPDATE orderbeli SET diterimapenuh=1"
                                        << "sudah diterima penuh";
        // OTHER is replaced with the second supplier's id in the test slot.
        QTest::newRow("another supplier") << "UPDATE orderbeli SET idsupplier=OTHER"
                                          << "bukan order dari supplier ini";
    }
    void orderNamedByAFile()
    {
        QFETCH(QString, state);
        QFETCH(QString, message);
        const QString noorder = order(R"({"kodebarang": "A", "qty": 10})");
        ExecSQL(QString(state).replace("OTHER", QString::number(m_other)) +
                " WHERE noorder=" + QuotedSQL(noorder));
        // The checksums are taken after the state change but before the receipt. Equal sums
        // afterwards show that the refused save wrote nothing.
        const auto before = TestDatabase::Checksums(m_fx->database());
        const QString error = Error([&] { receive(noorder, R"({"kodebarang": "A", "qty": 1})"); });
        QVERIFY2(error.contains(message), qPrintable(error));
        QCOMPARE(TestDatabase::Checksums(m_fx->database()), before);
    }

    // A free receipt writes its automatic order, with the same lines, received in full, in the
    // same transaction; a failing receipt leaves neither behind.
    void freeReceiptWithItsAutomaticOrder()
    {
        // A free receipt: A has a purchase price and a selling price, and B is received as 2
        // boxes.
        const QString number = receive(QString(), QString(R"({"kodebarang": "A", "qty": 4, "hargabeli": 900,
            "hargajual": 1600}, {"kodebarang": "B", "qty": 2, "idsatuan": BOX, "hargabeli": 9000})")
                                                      .replace("BOX", QString::number(m_box)));
        const QVariantMap receipt = GetRow("SELECT * FROM terima WHERE nofaktur=" + QuotedSQL(number));
        // The automatic order is found through the noorder that the save stored on the receipt.
        const QString noorder = receipt.value("noorder").toString();
        const QVariantMap automatic = Order(noorder);
        QCOMPARE(automatic.value("posting").toInt(), 1);
        QCOMPARE(Flags(noorder), QString("11"));
        QCOMPARE(automatic.value("kirimke").toString(), QString("gudang"));
        QCOMPARE(automatic.value("idkaryawan1").toInt(), m_karyawan);
        QVERIFY(automatic.value("nonota").toString().contains("PO-PM"));
        QVERIFY(receipt.value("nonota").toString().contains("RI-PM"));
        QCOMPARE(KwDB->GetInt("SELECT COUNT(*) FROM orderbelidetail WHERE noorder=" + QuotedSQL(noorder)), 2);
        // The box is booked in pieces; the selling price given is applied.
        QCOMPARE(KwDB->GetDecimal("SELECT stok_in FROM kartu_stok WHERE kodetransaksi=" + QuotedSQL(number) +
                                  " AND kodebarang='B'"),
                 Decimal(24));
        QCOMPARE(KwDB->GetDecimal("SELECT hargajual FROM barang_harga WHERE kodebarang='A' AND idharga=1"),
                 Decimal(1600));
        // Jatuh tempo on "Kredit 14 Hari" from 20 March.
        QCOMPARE(receipt.value("jatuhtempo").toDateTime().date(), QDate(2026, 4, 3));

        // The same item twice breaks the line key: nothing of the receipt or its order stays.
        const auto before = TestDatabase::Checksums(m_fx->database());
        // Only a database error with code 1062 (a duplicate key) counts as the expected failure.
        // Any other error leaves failed false.
        bool failed = false;
        try {
            receive(QString(), R"({"kodebarang": "A", "qty": 1}, {"kodebarang": "A", "qty": 2})");
        } catch (const EDatabaseError& e) {
            failed = e.code() == 1062;
        }
        QVERIFY(failed);
        QCOMPARE(TestDatabase::Checksums(m_fx->database()), before);
    }

    // Free mode offers and accepts only the base unit and units with a conversion.
    void freeUnitsNeedAConversion()
    {
        const int kg = m_fx->unit("KG");
        ExecSQL("UPDATE barang_harga SET idsatuan=" + QString::number(kg) + " WHERE kodebarang='A'");
        TTerimaDocument doc;
        // B offers its base unit and BOX through its conversion, which makes 2. A, set to KG,
        // offers only 1.
        QCOMPARE(KwDB->GetInt("SELECT COUNT(*) FROM (" + doc.UnitsSQL("B") + ") u"), 2);
        QCOMPARE(KwDB->GetInt("SELECT COUNT(*) FROM (" + doc.UnitsSQL("A") + ") u"), 1);
        QCOMPARE(Error([&] {
                     receive(QString(), QString(R"({"kodebarang": "A", "qty": 1, "idsatuan": %1})").arg(kg));
                 }),
                 QString("Satuan barang A tidak punya konversi ke satuan dasarnya"));
        ExecSQL("UPDATE barang_harga SET idsatuan=" + QString::number(m_pcs) + " WHERE kodebarang='A'");
    }

    // Unposting takes exactly the receipt's kind-2 rows off the card; posting books them again
    // at the end; a changed receipt keeps its numbers and replaces lines and rows.
    void unpostPostAndChange()
    {
        const QString noorder = order(R"({"kodebarang": "A", "qty": 10, "hargabeli": 1000})");
        const QString number = receive(noorder, R"({"kodebarang": "A", "qty": 4})");
        // Adds a kind-5 row with this receipt's number. This shows that unposting removes only the
        // kind-2 rows and leaves other kinds alone.
        ExecSQL("INSERT INTO kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_out, "
                "jenistransaksi) VALUES ('A', " +
                QString::number(m_gudang) + ", 900, " + QuotedSQL(number) + ", NOW(), 0, 5)");
        const TDocumentDef& def = TTerimaDocument::Def();
        DocumentStore::Unpost(def, number);
        const QString rows = "SELECT COUNT(*) FROM kartu_stok WHERE kodetransaksi=" + QuotedSQL(number);
        QCOMPARE(KwDB->GetInt(rows + " AND jenistransaksi=2"), 0);
        QCOMPARE(KwDB->GetInt(rows + " AND jenistransaksi=5"), 1);
        // Removes the added row again, so the sum of stok_in below counts only the receipt's own
        // rows.
        ExecSQL("DELETE FROM kartu_stok WHERE kodetransaksi=" + QuotedSQL(number) + " AND jenistransaksi=5");

        const QVariantMap before = GetRow("SELECT * FROM terima WHERE nofaktur=" + QuotedSQL(number));
        TTerimaDocument doc;
        doc.Load(number);
        // Loading a receipt that has an order puts it in order mode. The open quantity shown is
        // the order's full 10, because this receipt's own 4 is not counted against it.
        QVERIFY(doc.OrderMode());
        QCOMPARE(Decimal::fromVariant((*doc.Lines().lines())["qtyorder"].value()), Decimal(10));
        // The quantity is changed in the dataset and the line is recalculated before saving, as
        // editing in the grid would do.
        doc.Lines().lines()->edit();
        (*doc.Lines().lines())["qty"].setValue("7");
        doc.Lines().RecalcLine();
        QCOMPARE(doc.Save(), number);
        const QVariantMap after = GetRow("SELECT * FROM terima WHERE nofaktur=" + QuotedSQL(number));
        QCOMPARE(after.value("nonota"), before.value("nonota"));
        QCOMPARE(after.value("noorder"), before.value("noorder"));
        QCOMPARE(after.value("posting").toInt(), 1);
        // The stock is 7, not 4 + 7: saving replaced the old card rows instead of adding to them.
        QCOMPARE(
            KwDB->GetDecimal("SELECT SUM(stok_in) FROM kartu_stok WHERE kodetransaksi=" + QuotedSQL(number)),
            Decimal(7));
        // Reposting puts the receipt's row at the end of A's card, so it has the highest nourut.
        QCOMPARE(KwDB->GetDecimal("SELECT MAX(nourut) FROM kartu_stok WHERE kodebarang='A'"),
                 KwDB->GetDecimal("SELECT nourut FROM kartu_stok WHERE kodetransaksi=" + QuotedSQL(number)));

        // A return or a payment keeps it posted.
        ExecSQL("UPDATE terima SET retur=1 WHERE nofaktur=" + QuotedSQL(number));
        QCOMPARE(Error([&] { DocumentStore::Unpost(def, number); }),
                 QString("Penerimaan ini sudah diretur, tidak bisa di-unposting"));
        ExecSQL("UPDATE terima SET retur=0, pembayaran=1 WHERE nofaktur=" + QuotedSQL(number));
        QCOMPARE(Error([&] { DocumentStore::Unpost(def, number); }),
                 QString("Penerimaan ini sudah dibayar, tidak bisa di-unposting"));
        ExecSQL("UPDATE terima SET pembayaran=0 WHERE nofaktur=" + QuotedSQL(number));

        // Deleted, the order's flags follow its remaining receipts.
        DocumentStore::Unpost(def, number);
        DocumentStore::Delete(def, number);
        // With its only receipt gone, the order is neither partly nor fully received.
        QCOMPARE(Flags(noorder), QString("00"));
    }

    // The display number counts on through back-dated January receipts once the year's first
    // number is stored, whatever the documents' dates.
    void displayNumbersAcrossABackDatedJanuary()
    {
        // The year comes from the server's clock, the same clock the numbering uses.
        const int year = KwDB->ServerTime().date().year();
        // The counter is set to 41 and every stored display number is rewritten to end in the
        // previous year. The new receipts must still start again at 001.
        ExecSQL("UPDATE tempnomor SET noakhir=41 WHERE tabel='NotaTerima'");
        ExecSQL("UPDATE terima SET nonota=CONCAT(LEFT(nonota, 12), '" + QString::number(year - 1) + "')");
        // Each receipt is dated 30 December of the previous year, yet its number must end in the
        // current year.
        const QString backDated = "\"tanggal\": \"" + QString::number(year - 1) + "-12-30\"";
        QStringList numbers;
        for (int i = 0; i < 3; ++i) {
            TTerimaDocument doc;
            DocumentFile::Read(doc, Json("{" + head() + ", " + backDated +
                                         R"(, "terimadetail": [{"kodebarang": "A", "qty": 1}]})"));
            const QString number = doc.Save();
            numbers << KwDB->GetString("SELECT LEFT(nonota, 3) FROM terima WHERE nofaktur=" +
                                       QuotedSQL(number));
            QVERIFY(KwDB->GetString("SELECT nonota FROM terima WHERE nofaktur=" + QuotedSQL(number))
                        .endsWith("/" + QString::number(year)));
        }
        QCOMPARE(numbers, QStringList({"001", "002", "003"}));
    }

    // The credit limit counts the supplier's orders less their settlements; a receipt against
    // an order counts that order once (its own total in its place).
    void creditLimitOfAReceipt_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<bool>("accepted");
        // 4000 from the other order plus 6 x 1000 from this receipt reaches the limit of 10000
        // exactly, and that is accepted.
        QTest::newRow("reaching the limit") << "6" << true; // 4000 + 6 x 1000 = 10000
        QTest::newRow("one over") << "6.001" << false;      // 10001
    }
    void creditLimitOfAReceipt()
    {
        // Both rows run the same slot. The supplier's receipts, orders and limit are therefore
        // reset first, in an order where stock rows and details go before their headers.
        QFETCH(QString, qty);
        QFETCH(bool, accepted);
        const QString supplier = QString::number(m_limited);
        for (const char* sql :
             {"DELETE FROM kartu_stok WHERE kodetransaksi IN (SELECT nofaktur FROM terima WHERE "
              "idsupplier=%1)",
              "DELETE FROM terimadetail WHERE nofaktur IN (SELECT nofaktur FROM terima WHERE "
              "idsupplier=%1)",
              "DELETE FROM terima WHERE idsupplier=%1", "DELETE FROM orderbeli WHERE idsupplier=%1",
              "UPDATE supplier SET maxhutang=0 WHERE idsupplier=%1"})
            ExecSQL(QString(sql).arg(supplier));
        order(R"({"kodebarang": "A", "qty": 4, "hargabeli": 1000})", m_limited, 5); // 4000 owed
        // The open order of 9 x 1000 = 9000 is the one received against. It must not be added on
        // top of this receipt's own total.
        const QString open = order(R"({"kodebarang": "B", "qty": 9, "hargabeli": 1000})", m_limited, 5);
        // The limit is set only after both orders are saved.
        ExecSQL("UPDATE supplier SET maxhutang=10000 WHERE idsupplier=" + supplier);
        // The order received against is left out: 4000 + this receipt's total.
        TTerimaDocument doc;
        const QString error = Error([&] {
            DocumentFile::Read(doc,
                               Json("{" + head(m_limited, "\"idtermin\": 5, \"noorder\": \"" + open + "\"") +
                                    ", \"terimadetail\": [{\"kodebarang\": \"B\", \"qty\": " + qty + "}]}"));
            doc.Save();
        });
        // An accepted receipt leaves error empty. A refused one must carry exactly the
        // credit-limit message.
        QCOMPARE(error.isEmpty(), accepted);
        if (!accepted)
            QCOMPARE(error,
                     QString("Hutang anda terhadap supplier CV Terbatas sudah mencapai batas, Silakan anda "
                             "bayar tagihan terlebih dahulu"));
    }
};

QTEST_GUILESS_MAIN(TestTerima)
#include "tst_terima.moc"
