// The one document store, once per document kind: save, change, post, unpost and delete, each
// in one transaction, the refusals writing nothing, and the transaction run again after a
// deadlock. A later document kind adds its row to kinds_data().

#include "DocumentFixture.h"
#include "TestServer.h"
#include "db/KwDBModule.h"
#include "db/TypeUnit.h"
#include "framework/Document.h"
#include "framework/DocumentFile.h"
#include "framework/DocumentStore.h"
#include "outgoing/KeluarDocument.h"
#include "outgoing/OrderKeluarDocument.h"
#include "outgoing/ReturKeluarDocument.h"
#include "purchasing/OrderBeliDocument.h"
#include "purchasing/PembayaranDocument.h"
#include "purchasing/ReturTerimaDocument.h"
#include "purchasing/TerimaDocument.h"
#include "stock/MutasiStokDocument.h"
#include "stock/StokTakingDocument.h"
#include "util/KwFunctions.h"

#include <QJsonDocument>
#include <QtTest>
#include <functional>

namespace {

using Maker = std::function<std::unique_ptr<TDocument>()>;

// Text that is not a JSON object gives an empty object, so a broken template shows up as a refused
// or empty document rather than an exception here.
QJsonObject Json(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

int Count(const QString& sql)
{
    // Also reads single values such as posting or diterimapenuh, not only counts.
    return KwDB->GetInt(sql);
}

// Gives the message of an EKwError, or an empty string when the action finishes; any other
// exception passes through to the test.
QString StoreError(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EKwError& e) {
        return e.message();
    }
    return QString();
}

} // namespace

// Runs every case against one fixture database built once in initTestCase; the documents made
// there are the ones the later kinds refer to, so rows from earlier cases stay in place for the
// next ones.
class TestDocumentStore : public QObject
{
    Q_OBJECT
    std::unique_ptr<DocumentFixture> m_fx;
    // Row ids made by the fixture in initTestCase and spliced into every document file.
    int m_supplier = 0, m_gudang = 0, m_karyawan = 0, m_toko = 0;
    QStringList m_creditOrders; // settled by the payments of these tests
    QString m_orderKeluar;      // an outgoing order of A1 and A2 that goods out are issued against
    QString m_terima;           // a receipt of A1 and A2 that purchase returns give back goods of
    QString m_keluar;           // goods out of A1 and A2 that returns take goods back of

    // A new document of the kind with two lines of the items A1 and A2.
    QJsonObject fileOf(const QString& kind) const
    {
        // The ids are turned into text once, because the files are built by joining JSON text.
        const QString s = QString::number(m_supplier), g = QString::number(m_gudang),
                      k = QString::number(m_karyawan);
        // Settles two credit orders for 100 and 50, paid by one cash line of 150, so the settled
        // and paid totals match; one saldo is written as text and one as a number.
        // QStringList::value gives an empty number if an order is missing.
        if (kind == "pembayaran")
            return Json(R"({"tanggal": "2026-03-05", "idsupplier": )" + s + R"(, "pembayaran_penyelesaian": [
                {"nofaktur": ")" +
                        m_creditOrders.value(0) + R"(", "saldo": "100"},
                {"nofaktur": ")" +
                        m_creditOrders.value(1) + R"(", "saldo": 50}],
                "pembayaran_terbayar": [{"metodebayar": "Cash", "saldo": 150}]})");
        // The template for the purchase orders made in initTestCase and for the purchase order
        // case of lifeCycle.
        if (kind == "orderbeli")
            return Json(R"({"tanggal": "2026-03-02 09:00:00", "idsupplier": )" + s + R"(, "idtermin": 1,
                "idkaryawan1": )" +
                        k + R"(, "idgudang": )" + g + R"(, "kirimke": "gudang",
                "orderbelidetail": [{"kodebarang": "A1", "qty": "2", "hargabeli": "1000"},
                                    {"kodebarang": "A2", "qty": 3, "hargabeli": 500}]})");
        // Orders 20 and 30, more than the goods out below take, so that document stays within the
        // order.
        if (kind == "orderkeluar")
            return Json(R"({"tanggal": "2026-03-02", "idpemohon": )" + k + R"(, "idkaryawan": )" + k + R"(,
                "orderkeluardetail": [{"kodebarang": "A1", "qty": "20"}, {"kodebarang": "A2", "qty": 30}]})");
        // Refers to m_orderKeluar, so it only makes a valid file after initTestCase has saved the
        // outgoing order.
        if (kind == "keluar")
            return Json(
                R"({"tanggal": "2026-03-02", "noorderkeluar": ")" + m_orderKeluar + R"(", "idgudang": )" + g +
                R"(, "keluardetail": [{"kodebarang": "A1", "qty": "2"}, {"kodebarang": "A2", "qty": 3}]})");
        if (kind == "stoktaking")
            return Json(R"({"tanggal": "2026-03-02", "idtipe": 2, "idkaryawan": )" + k +
                        R"(, "stoktaking_detail": [{"kodebarang": "A1", "idgudang": )" + g +
                        R"(, "sekarang": "8"}, {"kodebarang": "A2", "idgudang": )" + g +
                        R"(, "sekarang": 3}]})");
        // Moves stock from the main warehouse to m_toko, which initTestCase creates before any
        // transfer is built.
        if (kind == "mutasistok")
            return Json(
                R"({"tanggal": "2026-03-02", "idgudang_asal": )" + g + R"(, "idgudang_tujuan": )" +
                QString::number(m_toko) + R"(, "idkaryawan": )" + k +
                R"(, "mutasistok_detail": [{"kodebarang": "A1", "qty": "2"}, {"kodebarang": "A2", "qty": 1}]})");
        // Returns one of each item from m_terima, the last receipt saved in initTestCase.
        if (kind == "returterima")
            return Json(R"({"tanggal": "2026-03-03", "nofaktur": ")" + m_terima + R"(", "idkaryawan": )" + k +
                        R"(,
                "returterima_detail": [{"kodebarang": "A1", "qty": "1"}, {"kodebarang": "A2", "qty": 1}]})");
        // Takes one of each item back from m_keluar into the main warehouse.
        if (kind == "returkeluar")
            return Json(R"({"tanggal": "2026-03-03", "nonota": ")" + m_keluar + R"(", "idkaryawan": )" + k +
                        R"(, "idgudangretur": )" + g + R"(,
                "returkeluar_detail": [{"kodebarang": "A1", "qty": "1"}, {"kodebarang": "A2", "qty": 1}]})");
        // Any other kind, "terima" included, gets a receipt of 2 × 1000 and 3 × 500.
        return Json(R"({"tanggal": "2026-03-02", "idsupplier": )" + s + R"(, "idtermin": 1, "idkaryawan": )" +
                    k + R"(, "idgudang": )" + g + R"(, "terimadetail": [{"kodebarang": "A1", "qty": "2",
                    "hargabeli": "1000"}, {"kodebarang": "A2", "qty": 3, "hargabeli": 500}]})");
    }

    // Like fileOf, an unknown kind falls back to a receipt, so a misspelt kind tests receipts
    // rather than failing.
    static std::unique_ptr<TDocument> make(const QString& kind)
    {
        if (kind == "orderbeli")
            return std::make_unique<TOrderBeliDocument>();
        if (kind == "pembayaran")
            return std::make_unique<TPembayaranDocument>();
        if (kind == "orderkeluar")
            return std::make_unique<TOrderKeluarDocument>();
        if (kind == "keluar")
            return std::make_unique<TKeluarDocument>();
        if (kind == "stoktaking")
            return std::make_unique<TStokTakingDocument>();
        if (kind == "mutasistok")
            return std::make_unique<TMutasiStokDocument>();
        if (kind == "returterima")
            return std::make_unique<TReturTerimaDocument>();
        if (kind == "returkeluar")
            return std::make_unique<TReturKeluarDocument>();
        return std::make_unique<TTerimaDocument>();
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        // One database for the whole run; cleanupTestCase releases the fixture.
        m_fx = std::make_unique<DocumentFixture>("docstore");
        const int pcs = m_fx->unit("PCS");
        m_fx->item("A1", "Sabun", pcs, "1500");
        m_fx->item("A2", "Sikat", pcs, "800");
        m_supplier = m_fx->supplier("PT Maju");
        m_gudang = m_fx->warehouse("Utama");
        m_karyawan = m_fx->employee("Budi");
        // Two purchase orders with idtermin 5 in place of 1; their numbers are the orders the
        // payment file settles.
        for (int i = 0; i < 2; ++i) {
            QJsonObject file = fileOf("orderbeli");
            file.insert("idtermin", 5);
            TOrderBeliDocument order;
            DocumentFile::Read(order, file);
            m_creditOrders << order.Save();
        }
        // Stock of both items for goods out, and the order they are issued against.
        // Two receipts: one that returns give goods back of, the other stock for goods out.
        for (int i = 0; i < 2; ++i) {
            auto receipt = make("terima");
            DocumentFile::Read(*receipt, fileOf("terima"));
            m_terima = receipt->Save();
        }
        // Saved before goods out, because fileOf("keluar") reads m_orderKeluar.
        auto order = make("orderkeluar");
        DocumentFile::Read(*order, fileOf("orderkeluar"));
        m_orderKeluar = order->Save();
        m_toko = m_fx->warehouse("Toko");
        auto goodsOut = make("keluar");
        DocumentFile::Read(*goodsOut, fileOf("keluar"));
        m_keluar = goodsOut->Save();
    }
    void cleanupTestCase() { m_fx.reset(); }

    // prefix is how every number of the kind must start; lifeCycle_data reuses these rows.
    void kinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("purchase order") << "orderbeli"
                                        << "BO";
        QTest::newRow("goods receipt") << "terima"
                                       << "RI";
        QTest::newRow("debt payment") << "pembayaran"
                                      << "PH";
        QTest::newRow("outgoing order") << "orderkeluar"
                                        << "OK";
        QTest::newRow("goods out") << "keluar"
                                   << "BK";
        QTest::newRow("stock adjustment") << "stoktaking"
                                          << "PY";
        QTest::newRow("stock transfer") << "mutasistok"
                                        << "MT";
        QTest::newRow("purchase return") << "returterima"
                                         << "RT";
        QTest::newRow("return of goods out") << "returkeluar"
                                             << "RK";
    }

    // Saved posted with its lines and card rows; changed when unposted, keeping its number;
    // deleted only when unposted, leaving nothing behind.
    void lifeCycle_data() { kinds_data(); }
    void lifeCycle()
    {
        QFETCH(QString, kind);
        QFETCH(QString, prefix);
        auto doc = make(kind);
        const TDocumentDef& def = doc->Def();
        // Only the first line table is counted; each template has two lines in it.
        const TLineTableDef& lines = def.lines.first();
        DocumentFile::Read(*doc, fileOf(kind));
        const QString number = doc->Save();
        QVERIFY2(number.startsWith(prefix), qPrintable(number));
        // The key field is backquoted and the number quoted, so the same condition serves every
        // header query.
        const QString key = "`" + def.keyField + "`=" + QuotedSQL(number);
        const QVariantMap header = GetRow("SELECT * FROM " + def.kind + " WHERE " + key);
        QCOMPARE(header.value("posting").toInt(), 1);
        // Only kinds that have the column are checked, so one test serves headers with different
        // columns.
        if (def.column("iduser"))
            QCOMPARE(header.value("iduser").toInt(), 1);
        if (def.column("nonota"))
            QVERIFY(!header.value("nonota").toString().isEmpty());
        QCOMPARE(
            Count("SELECT COUNT(*) FROM " + lines.table + " WHERE " + lines.link + "=" + QuotedSQL(number)),
            2);
        const QString cardRows = "SELECT COUNT(*) FROM kartu_stok WHERE kodetransaksi=" + QuotedSQL(number);
        // A transfer writes two rows a line: out of the source, into the destination.
        const int booked = def.booksStock() ? (kind == "mutasistok" ? 4 : 2) : 0;
        QCOMPARE(Count(cardRows), booked);

        // Posted: neither changed nor deleted.
        QCOMPARE(StoreError([&] { DocumentStore::Delete(def, number); }),
                 QString(DocumentStore::MsgPostedNoDelete));
        // Save after Load tries to change the posted document, which the store refuses.
        doc->Load(number);
        QCOMPARE(StoreError([&] { doc->Save(); }), QString(DocumentStore::MsgPostedNoChange));
        QCOMPARE(StoreError([&] { DocumentStore::Post(def, number); }),
                 QString(DocumentStore::MsgAlreadyPosted));

        // Unposting clears the posting flag and removes every card row of the number; a second
        // unpost is refused.
        DocumentStore::Unpost(def, number);
        QCOMPARE(Count("SELECT posting FROM " + def.kind + " WHERE " + key), 0);
        QCOMPARE(Count(cardRows), 0);
        QCOMPARE(StoreError([&] { DocumentStore::Unpost(def, number); }),
                 QString(DocumentStore::MsgNotPosted));

        // After a reload the change is saved under the same number and posted again, so posting is
        // 1 and the card rows are back.
        doc->Load(number);
        doc->SetValue("memo", "diubah");
        QCOMPARE(doc->Save(), number);
        const QVariantMap changed = GetRow("SELECT * FROM " + def.kind + " WHERE " + key);
        QCOMPARE(changed.value("memo").toString(), QString("diubah"));
        // Saving a change keeps the header's nonota.
        QCOMPARE(changed.value("nonota"), header.value("nonota"));
        QCOMPARE(changed.value("posting").toInt(), 1);
        QCOMPARE(Count(cardRows), booked);

        DocumentStore::Unpost(def, number);
        if (kind == "terima") // a receipt takes its automatic order with it only by its flags
            QCOMPARE(Count("SELECT diterimapenuh FROM orderbeli WHERE noorder=" +
                           QuotedSQL(changed.value("noorder").toString())),
                     1);
        // Delete is allowed only now that the document is unposted; afterwards the number is
        // unknown, so Post reports it as not found.
        DocumentStore::Delete(def, number);
        QCOMPARE(Count("SELECT COUNT(*) FROM " + def.kind + " WHERE " + key), 0);
        QCOMPARE(
            Count("SELECT COUNT(*) FROM " + lines.table + " WHERE " + lines.link + "=" + QuotedSQL(number)),
            0);
        QCOMPARE(Count(cardRows), 0);
        QCOMPARE(StoreError([&] { DocumentStore::Post(def, number); }), QString(DocumentStore::MsgNotFound));
    }

    // A refused save (a required field, no lines) leaves every table as it was.
    void refusalsWriteNothing_data()
    {
        // dropKey is either a header field or the whole lines array, so each row tests one
        // required field or an empty document.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("dropKey");
        QTest::addColumn<QString>("message");
        QTest::newRow("order without supplier") << "orderbeli"
                                                << "idsupplier"
                                                << "Supplier harus diisi";
        QTest::newRow("order without lines") << "orderbeli"
                                             << "orderbelidetail"
                                             << "detail barang tidak boleh kosong";
        QTest::newRow("receipt without warehouse") << "terima"
                                                   << "idgudang"
                                                   << "Gudang harus diisi";
        QTest::newRow("receipt without lines") << "terima"
                                               << "terimadetail"
                                               << "detail barang tidak boleh kosong";
        QTest::newRow("payment without supplier") << "pembayaran"
                                                  << "idsupplier"
                                                  << "Supplier harus diisi";
        // Without the paid lines, the 150 settled no longer matches what is paid, so the totals
        // message is expected.
        QTest::newRow("payment without its means")
            << "pembayaran"
            << "pembayaran_terbayar" << QString(TPembayaranDocument::MsgTotalsDiffer);
        QTest::newRow("outgoing order without requester") << "orderkeluar"
                                                          << "idpemohon"
                                                          << "Pemohon harus diisi";
        QTest::newRow("goods out without warehouse") << "keluar"
                                                     << "idgudang"
                                                     << "Gudang harus diisi";
        QTest::newRow("goods out without lines") << "keluar"
                                                 << "keluardetail"
                                                 << "detail barang tidak boleh kosong";
        QTest::newRow("adjustment without type") << "stoktaking"
                                                 << "idtipe"
                                                 << "Tipe harus diisi";
        QTest::newRow("adjustment without lines") << "stoktaking"
                                                  << "stoktaking_detail"
                                                  << "detail barang tidak boleh kosong";
        QTest::newRow("transfer without destination") << "mutasistok"
                                                      << "idgudang_tujuan"
                                                      << "Gudang Tujuan harus diisi";
        QTest::newRow("transfer without lines") << "mutasistok"
                                                << "mutasistok_detail"
                                                << "detail barang tidak boleh kosong";
        QTest::newRow("purchase return without receipt") << "returterima"
                                                         << "nofaktur"
                                                         << "Nomor Faktur harus diisi";
        QTest::newRow("return of goods out without lines") << "returkeluar"
                                                           << "returkeluar_detail"
                                                           << "detail barang tidak boleh kosong";
    }
    void refusalsWriteNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, dropKey);
        QFETCH(QString, message);
        // fileOf gives a fresh object, so removing the key changes only this row's file.
        QJsonObject file = fileOf(kind);
        file.remove(dropKey);
        auto doc = make(kind);
        // Read runs inside the guarded action too, so a refusal during reading is also caught and
        // must also leave the checksums unchanged.
        const auto before = TestDatabase::Checksums(m_fx->database());
        QCOMPARE(StoreError([&] {
                     DocumentFile::Read(*doc, file);
                     doc->Save();
                 }),
                 message);
        QCOMPARE(TestDatabase::Checksums(m_fx->database()), before);
    }

    // A deadlock or lock wait timeout runs the work again from the start, three runs at most;
    // the failed run leaves nothing.
    void deadlocksAreRunAgain_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("runs");
        QTest::addColumn<bool>("saved");
        // failures is how many runs throw the code, runs how many times the work must run, and
        // saved whether its row remains; the duplicate row shows that other codes are not run
        // again.
        QTest::newRow("deadlock once") << 1213 << 1 << 2 << true;
        QTest::newRow("lock wait twice") << 1205 << 2 << 3 << true;
        // The third run fails as well and no run is left, so the error reaches the caller and
        // nothing is saved.
        QTest::newRow("three deadlocks") << 1213 << 3 << 3 << false;
        QTest::newRow("duplicate is no retry") << 1062 << 1 << 1 << false;
    }
    void deadlocksAreRunAgain()
    {
        QFETCH(int, code);
        QFETCH(int, failures);
        QFETCH(int, runs);
        QFETCH(bool, saved);
        // Clears the rows earlier data rows left, so the count below starts from zero.
        ExecSQL("DELETE FROM gudang WHERE asalgudang='Coba'");
        int run = 0;
        // RetryCount keeps counting across calls, so only the difference from here is compared.
        const int retriesBefore = DocumentStore::RetryCount();
        bool thrown = false;
        try {
            DocumentStore::RunInTransaction([&] {
                ++run;
                ExecSQL("INSERT INTO gudang (asalgudang) VALUES ('Coba')");
                // The throw comes after the insert, so the count of one or zero proves that each
                // failed run was rolled back.
                if (run <= failures)
                    throw EDatabaseError(code, "gagal");
            });
        } catch (const EDatabaseError& e) {
            thrown = true;
            QCOMPARE(e.code(), code);
        }
        QCOMPARE(run, runs);
        QCOMPARE(thrown, !saved);
        QCOMPARE(Count("SELECT COUNT(*) FROM gudang WHERE asalgudang='Coba'"), saved ? 1 : 0);
        // Every run after the first is one retry, so two runs count one.
        QCOMPARE(DocumentStore::RetryCount() - retriesBefore, runs - 1);
    }

    // Inside an open transaction the work is not run again: it runs once and the deadlock reaches
    // the caller, where the outer transaction is ended as the exception unwinds.
    void insideATransactionItRunsOnce()
    {
        int run = 0;
        try {
            KwTransaction outer;
            DocumentStore::RunInTransaction([&] {
                ++run;
                throw EDatabaseError(1213, "deadlock");
            });
        } catch (const EDatabaseError&) {
        }
        QCOMPARE(run, 1);
    }
};

QTEST_GUILESS_MAIN(TestDocumentStore)
#include "tst_documentstore.moc"
