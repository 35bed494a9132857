// The purchase order through its document logic: what a save writes, delivery and production,
// the credit limit, and the conditions that keep received orders as they are.

#include "DocumentFixture.h"
#include "TestServer.h"
#include "access/TUser.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "framework/DocumentFile.h"
#include "framework/DocumentStore.h"
#include "purchasing/OrderBeliDocument.h"
#include "purchasing/PurchaseDebt.h"
#include "util/KwFunctions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {
// Runs action and returns the EKwError message it threw, or an empty string when it finished.
// Comparing the result with QString() therefore asserts success; exceptions of other types pass
// through.
QString Error(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EKwError& e) {
        return e.message();
    }
    return QString();
}

// Returns the stored orderbeli row for an order number. The last test expects this map to be empty
// once the order is deleted.
QVariantMap Row(const QString& number)
{
    return GetRow("SELECT * FROM orderbeli WHERE noorder=" + QuotedSQL(number));
}
} // namespace

// Exercises TOrderBeliDocument directly against the test server. Saves go through
// DocumentFile::Read and Save, and later changes go through DocumentStore::Unpost and Load. All
// tests share one fixture database, so each works on orders it creates itself, and creditLimit
// clears its own supplier's orders first.
class TestOrderBeli : public QObject
{
    Q_OBJECT
    std::unique_ptr<DocumentFixture> m_fx;
    // m_limited is the supplier created with a limit of 10,000; the other members are plain ids
    // from the fixture.
    int m_supplier = 0, m_limited = 0, m_gudang = 0, m_karyawan = 0;

    // Builds an order on idtermin 5. When extra is given it is added after idgudang with its own
    // leading comma, and lines becomes the orderbelidetail array.
    QJsonObject order(int supplier, const QString& lines, const QString& extra = QString()) const
    {
        const QString text = QString(R"({"tanggal": "2026-01-31 10:00:00", "idsupplier": %1, "idtermin": 5,
            "idkaryawan1": %2, "idgudang": %3 %4, "orderbelidetail": [%5]})")
                                 .arg(supplier)
                                 .arg(m_karyawan)
                                 .arg(m_gudang)
                                 .arg(extra.isEmpty() ? QString() : ", " + extra)
                                 .arg(lines);
        return QJsonDocument::fromJson(text.toUtf8()).object();
    }
    // Returns the saved order's number; a refusal arrives as an EKwError, which Error catches.
    QString save(const QJsonObject& file)
    {
        TOrderBeliDocument doc;
        DocumentFile::Read(doc, file);
        return doc.Save();
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_fx = std::make_unique<DocumentFixture>("orderbeli");
        const int pcs = m_fx->unit("PCS");
        m_fx->item("A1", "Sabun", pcs, "1500");
        m_fx->item("A2", "Sikat", pcs, "800");
        // N1 and J1 get the groups "Non-Stok" and "Jasa". A1 and A2 take the fixture's default
        // group, which the delivery rows treat as stock.
        m_fx->item("N1", "Kardus", pcs, "100", "Non-Stok");
        m_fx->item("J1", "Ongkos", pcs, "0", "Jasa");
        m_supplier = m_fx->supplier("PT Maju");
        // The second argument is the supplier's limit, so creditLimit works against 10,000.
        m_limited = m_fx->supplier("CV Terbatas", "10000");
        m_gudang = m_fx->warehouse("Utama");
        m_karyawan = m_fx->employee("Budi");
    }
    void cleanupTestCase() { m_fx.reset(); }

    // A warehouse order with two lines; unposted and saved again it keeps its numbers and
    // user, and the display counter still moves on.
    void warehouseOrderSavedAndSavedAgain()
    {
        // 10 × 1,000 + 5 × 500 = 12,500, the subtotal checked after the order is loaded again.
        const QString number = save(order(m_supplier, R"({"kodebarang": "A1", "qty": 10, "hargabeli": 1000},
                                                        {"kodebarang": "A2", "qty": 5, "hargabeli": 500})"));
        QVariantMap row = Row(number);
        // The file names no delivery, so the order goes to the warehouse with no receiving
        // supplier.
        QCOMPARE(row.value("kirimke").toString(), QString("gudang"));
        QVERIFY(row.value("idsupplier_terima").isNull());
        QCOMPARE(row.value("posting").toInt(), 1);
        QCOMPARE(row.value("produksi").toInt(), 0);
        for (const char* flag : {"diterimasebagian", "diterimapenuh", "pembayaran", "tutup"})
            QCOMPARE(row.value(flag).toInt(), 0);
        // 31 January on "Kredit 1 Bulan" falls due on the last day of February.
        QCOMPARE(row.value("jatuhtempo").toDateTime().date(), QDate(2026, 2, 28));

        // This is the order numbering counter. A save after unposting still moves it on by one,
        // even though the order keeps its number and its nonota.
        const QString counter = "SELECT noakhir FROM tempnomor WHERE tabel='NotaOrderBeli'";
        const int before = KwDB->GetInt(counter);
        // Posting is lifted so that the loaded order can be saved again.
        DocumentStore::Unpost(TOrderBeliDocument::Def(), number);
        TOrderBeliDocument doc;
        doc.Load(number);
        QCOMPARE(doc.Lines().lines()->recordCount(), 2);
        QCOMPARE(doc.Totals().subtotal, Decimal(12500));
        // The order is saved by another user, yet the row keeps the first saver's iduser, as
        // checked below. The id is put back so later tests save as user 1.
        TUser.IdUser = 2;
        doc.SetValue("memo", "lagi");
        QCOMPARE(doc.Save(), number);
        TUser.IdUser = 1;
        const QVariantMap again = Row(number);
        QCOMPARE(again.value("nonota"), row.value("nonota"));
        QCOMPARE(again.value("iduser").toInt(), 1);
        // Saving again posts the order again.
        QCOMPARE(again.value("posting").toInt(), 1);
        QCOMPARE(KwDB->GetInt(counter), before + 1);
    }

    // What the item picker offers, checked again on save; the groups in parentheses.
    void itemsFollowTheDelivery_data()
    {
        // extra adds header keys and lines supplies the detail rows. message is the expected
        // refusal, or empty for an accepted save.
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("message");
        QTest::newRow("warehouse: stock and service") << ""
                                                      << R"({"kodebarang": "A1", "qty": 1}, {"kodebarang": "J1", "qty": 1})"
                                                      << "";
        QTest::newRow("warehouse: no non-stock") << "" << R"({"kodebarang": "N1", "qty": 1})"
                                                 << "Barang N1 tidak bisa diorder untuk tujuan ini";
        // Delivery to a supplier takes non-stock items but refuses stock items, the reverse of a
        // warehouse delivery.
        QTest::newRow("supplier: no stock item")
            << R"("kirimke": "supplier", "idsupplier_terima": 1)" << R"({"kodebarang": "A1", "qty": 1})"
            << "Barang A1 tidak bisa diorder untuk tujuan ini";
        QTest::newRow("supplier: non-stock") << R"("kirimke": "supplier", "idsupplier_terima": 1)"
                                             << R"({"kodebarang": "N1", "qty": 1})"
                                             << "";
        QTest::newRow("supplier needs its supplier") << R"("kirimke": "supplier")"
                                                     << R"({"kodebarang": "N1", "qty": 1})"
                                                     << "Supplier harus diisi";
        // An unknown item gets the same refusal as an item of the wrong group.
        QTest::newRow("unknown item") << "" << R"({"kodebarang": "ZZ", "qty": 1})"
                                      << "Barang ZZ tidak bisa diorder untuk tujuan ini";
        QTest::newRow("negative quantity") << "" << R"({"kodebarang": "A1", "qty": -1})"
                                           << "Qty dan harga barang A1 tidak boleh negatif";
        QTest::newRow("production without raw materials")
            << R"("produksi": 1)" << R"({"kodebarang": "A1", "qty": 1})" << "detail barang mentah tidak boleh kosong";
    }
    void itemsFollowTheDelivery()
    {
        QFETCH(QString, extra);
        QFETCH(QString, lines);
        QFETCH(QString, message);
        QString number;
        // number is set only when the save succeeds.
        QCOMPARE(Error([&] { number = save(order(m_supplier, lines, extra)); }), message);
        // Accepted supplier deliveries are stored without a warehouse, even though order() always
        // writes idgudang.
        if (message.isEmpty() && extra.contains("supplier")) {
            QVERIFY(Row(number).value("idgudang").isNull());
            QCOMPARE(Row(number).value("kirimke").toString(), QString("supplier"));
        }
        // A new document's item filter is the SQL condition the picker uses; it names the groups a
        // warehouse delivery takes, the same rule the save checks.
        QCOMPARE(TOrderBeliDocument().ItemGroupCondition(), QString("(b.grup = \"Stok\" OR b.grup = \"Jasa\")"));
    }

    // A production order keeps its raw materials; cleared, they go.
    void productionOrderRawMaterials()
    {
        // Four of A1 are made from eight of N1, given as the raw-material lines.
        QJsonObject file = order(m_supplier, R"({"kodebarang": "A1", "qty": 4, "hargabeli": 100})", R"("produksi": 1)");
        file.insert("orderbelimentah", QJsonArray{QJsonObject{{"kodebarang", "N1"}, {"qty", "8"}}});
        const QString number = save(file);
        QCOMPARE(KwDB->GetInt("SELECT COUNT(*) FROM orderbelimentah WHERE noorder=" + QuotedSQL(number)), 1);
        // After unposting and loading again, the order still reads as production.
        DocumentStore::Unpost(TOrderBeliDocument::Def(), number);
        TOrderBeliDocument doc;
        doc.Load(number);
        QVERIFY(doc.IsProduction());
        // Clearing the flag and saving deletes the stored raw-material rows, not only the header
        // value.
        doc.SetValue("produksi", 0);
        doc.Save();
        QCOMPARE(KwDB->GetInt("SELECT COUNT(*) FROM orderbelimentah WHERE noorder=" + QuotedSQL(number)), 0);
        QCOMPARE(Row(number).value("produksi").toInt(), 0);
    }

    // The limit of a supplier: its orders on credit less their settlements, this order's own
    // total added; equal passes, one over is refused; cash terms and a zero limit never.
    void creditLimit_data()
    {
        // price is the second order's single line and termin its terms (5 credit, 1 cash);
        // accepted says whether its save passes.
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("termin");
        QTest::addColumn<bool>("accepted");
        // Debt before: 5000 ordered on credit, 2000 of it settled = 3000.
        QTest::newRow("reaching the limit") << "7000" << 5 << true;
        // 3,000 + 7,001 = 10,001 is over the limit and is refused.
        QTest::newRow("one over") << "7001" << 5 << false;
        // 3,000 + 9,000 would exceed the limit, but a cash order is not checked against it.
        QTest::newRow("cash is never limited") << "9000" << 1 << true;
    }
    void creditLimit()
    {
        QFETCH(QString, price);
        QFETCH(int, termin);
        QFETCH(bool, accepted);
        // Each row starts over: all settlements go, then the limited supplier's detail lines
        // before its orders. This rebuilds the debt to exactly 3,000.
        ExecSQL("DELETE FROM pembayaran_penyelesaian");
        ExecSQL("DELETE FROM orderbelidetail WHERE noorder IN (SELECT noorder FROM orderbeli WHERE idsupplier=" +
                QString::number(m_limited) + ")");
        ExecSQL("DELETE FROM orderbeli WHERE idsupplier=" + QString::number(m_limited));
        const QString first = save(order(m_limited, R"({"kodebarang": "A1", "qty": 1, "hargabeli": 5000})"));
        // PH1 is inserted on the first row and left in place by the later rows, where only its
        // posting is set to 1.
        ExecSQL("INSERT INTO pembayaran (idpembayaran) VALUES ('PH1') ON DUPLICATE KEY UPDATE posting=1");
        // 2,000 of the first order is settled directly, without a payment document.
        ExecSQL("INSERT INTO pembayaran_penyelesaian (idpembayaran, nourut, nofaktur, saldo, bayar) VALUES ('PH1', 1, " +
                QuotedSQL(first) + ", 2000, 2000)");
        // 5,000 ordered less 2,000 settled.
        QCOMPARE(PurchaseDebt::SupplierDebt(m_limited), Decimal(3000));
        QJsonObject file =
            order(m_limited, QString(R"({"kodebarang": "A2", "qty": 1, "hargabeli": %1})").arg(price));
        // Replaces the terms that order() wrote.
        file.insert("idtermin", termin);
        const QString message = Error([&] { save(file); });
        QCOMPARE(message.isEmpty(), accepted);
        if (!accepted)
            QCOMPARE(message, QString("Hutang anda terhadap supplier CV Terbatas sudah mencapai batas, Silakan anda "
                                      "bayar tagihan terlebih dahulu"));
        // The order saved again is not counted twice.
        if (accepted && termin == 5) {
            // The new order is taken as the greatest number in orderbeli, which relies on numbers
            // growing with each save.
            const QString number = KwDB->GetString("SELECT MAX(noorder) FROM orderbeli");
            DocumentStore::Unpost(TOrderBeliDocument::Def(), number);
            TOrderBeliDocument doc;
            doc.Load(number);
            QCOMPARE(Error([&] { doc.Save(); }), QString());
        }
    }

    void outstandingNeverBelowZero()
    {
        const QString number = save(order(m_supplier, R"({"kodebarang": "A1", "qty": 1, "hargabeli": 100})"));
        ExecSQL("INSERT INTO pembayaran (idpembayaran) VALUES ('PH2')");
        ExecSQL("INSERT INTO pembayaran_penyelesaian (idpembayaran, nourut, nofaktur, saldo, bayar) VALUES ('PH2', 1, " +
                QuotedSQL(number) + ", 250, 250)");
        // 100 is ordered and 250 settled, so the outstanding amount stops at 0 rather than −150.
        QCOMPARE(PurchaseDebt::OrderOutstanding(number), Decimal(0));
    }

    // An order that a receipt names is neither changed, unposted nor deleted.
    void receivedOrdersStayAsTheyAre()
    {
        const QString number = save(order(m_supplier, R"({"kodebarang": "A1", "qty": 3, "hargabeli": 100})"));
        // A posted receipt row naming the order, inserted directly.
        ExecSQL("INSERT INTO terima (nofaktur, noorder, idsupplier, posting) VALUES ('RX1', " + QuotedSQL(number) +
                ", " + QString::number(m_supplier) + ", 1)");
        const TDocumentDef& def = TOrderBeliDocument::Def();
        QCOMPARE(Error([&] { DocumentStore::Unpost(def, number); }), QString("Order sudah diterima, tidak bisa di-unposting"));
        // Posting is cleared in SQL so that the delete and save checks reach the receipt condition
        // instead of stopping at posting.
        ExecSQL("UPDATE orderbeli SET posting=0 WHERE noorder=" + QuotedSQL(number));
        QCOMPARE(Error([&] { DocumentStore::Delete(def, number); }), QString("Data Sudah digunakan, tidak bisa dihapus"));
        TOrderBeliDocument doc;
        doc.Load(number);
        QCOMPARE(Error([&] { doc.Save(); }), QString("Order sudah diterima, tidak bisa diubah"));
        // With the receipt row gone, the same delete succeeds.
        ExecSQL("DELETE FROM terima WHERE nofaktur='RX1'");
        DocumentStore::Delete(def, number);
        QVERIFY(Row(number).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestOrderBeli)
#include "tst_orderbeli.moc"
