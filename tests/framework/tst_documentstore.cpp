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
#include "purchasing/OrderBeliDocument.h"
#include "purchasing/TerimaDocument.h"
#include "util/KwFunctions.h"

#include <QJsonDocument>
#include <QtTest>
#include <functional>

namespace {

using Maker = std::function<std::unique_ptr<TDocument>()>;

QJsonObject Json(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

int Count(const QString& sql)
{
    return KwDB->GetInt(sql);
}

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

class TestDocumentStore : public QObject
{
    Q_OBJECT
    std::unique_ptr<DocumentFixture> m_fx;
    int m_supplier = 0, m_gudang = 0, m_karyawan = 0;
    QString m_orderKeluar; // an outgoing order of A1 and A2 that goods out are issued against

    // A new document of the kind with two lines of the items A1 and A2.
    QJsonObject fileOf(const QString& kind) const
    {
        const QString s = QString::number(m_supplier), g = QString::number(m_gudang),
                      k = QString::number(m_karyawan);
        if (kind == "orderbeli")
            return Json(R"({"tanggal": "2026-03-02 09:00:00", "idsupplier": )" + s + R"(, "idtermin": 1,
                "idkaryawan1": )" +
                        k + R"(, "idgudang": )" + g + R"(, "kirimke": "gudang",
                "orderbelidetail": [{"kodebarang": "A1", "qty": "2", "hargabeli": "1000"},
                                    {"kodebarang": "A2", "qty": 3, "hargabeli": 500}]})");
        if (kind == "orderkeluar")
            return Json(R"({"tanggal": "2026-03-02", "idpemohon": )" + k + R"(, "idkaryawan": )" + k + R"(,
                "orderkeluardetail": [{"kodebarang": "A1", "qty": "20"}, {"kodebarang": "A2", "qty": 30}]})");
        if (kind == "keluar")
            return Json(
                R"({"tanggal": "2026-03-02", "noorderkeluar": ")" + m_orderKeluar + R"(", "idgudang": )" + g +
                R"(, "keluardetail": [{"kodebarang": "A1", "qty": "2"}, {"kodebarang": "A2", "qty": 3}]})");
        return Json(R"({"tanggal": "2026-03-02", "idsupplier": )" + s + R"(, "idtermin": 1, "idkaryawan": )" +
                    k + R"(, "idgudang": )" + g + R"(, "terimadetail": [{"kodebarang": "A1", "qty": "2",
                    "hargabeli": "1000"}, {"kodebarang": "A2", "qty": 3, "hargabeli": 500}]})");
    }

    static std::unique_ptr<TDocument> make(const QString& kind)
    {
        if (kind == "orderbeli")
            return std::make_unique<TOrderBeliDocument>();
        if (kind == "orderkeluar")
            return std::make_unique<TOrderKeluarDocument>();
        if (kind == "keluar")
            return std::make_unique<TKeluarDocument>();
        return std::make_unique<TTerimaDocument>();
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_fx = std::make_unique<DocumentFixture>("docstore");
        const int pcs = m_fx->unit("PCS");
        m_fx->item("A1", "Sabun", pcs, "1500");
        m_fx->item("A2", "Sikat", pcs, "800");
        m_supplier = m_fx->supplier("PT Maju");
        m_gudang = m_fx->warehouse("Utama");
        m_karyawan = m_fx->employee("Budi");
        // Stock of both items for goods out, and the order they are issued against.
        auto receipt = make("terima");
        DocumentFile::Read(*receipt, fileOf("terima"));
        receipt->Save();
        auto order = make("orderkeluar");
        DocumentFile::Read(*order, fileOf("orderkeluar"));
        m_orderKeluar = order->Save();
    }
    void cleanupTestCase() { m_fx.reset(); }

    void kinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("purchase order") << "orderbeli"
                                        << "BO";
        QTest::newRow("goods receipt") << "terima"
                                       << "RI";
        QTest::newRow("outgoing order") << "orderkeluar"
                                        << "OK";
        QTest::newRow("goods out") << "keluar"
                                   << "BK";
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
        const TLineTableDef& lines = def.lines.first();
        DocumentFile::Read(*doc, fileOf(kind));
        const QString number = doc->Save();
        QVERIFY2(number.startsWith(prefix), qPrintable(number));
        const QString key = "`" + def.keyField + "`=" + QuotedSQL(number);
        const QVariantMap header = GetRow("SELECT * FROM " + def.kind + " WHERE " + key);
        QCOMPARE(header.value("posting").toInt(), 1);
        QCOMPARE(header.value("iduser").toInt(), 1);
        if (def.column("nonota"))
            QVERIFY(!header.value("nonota").toString().isEmpty());
        QCOMPARE(
            Count("SELECT COUNT(*) FROM " + lines.table + " WHERE " + lines.link + "=" + QuotedSQL(number)),
            2);
        const QString cardRows = "SELECT COUNT(*) FROM kartu_stok WHERE kodetransaksi=" + QuotedSQL(number);
        const int booked = def.booksStock() ? 2 : 0;
        QCOMPARE(Count(cardRows), booked);

        // Posted: neither changed nor deleted.
        QCOMPARE(StoreError([&] { DocumentStore::Delete(def, number); }),
                 QString(DocumentStore::MsgPostedNoDelete));
        doc->Load(number);
        QCOMPARE(StoreError([&] { doc->Save(); }), QString(DocumentStore::MsgPostedNoChange));
        QCOMPARE(StoreError([&] { DocumentStore::Post(def, number); }),
                 QString(DocumentStore::MsgAlreadyPosted));

        DocumentStore::Unpost(def, number);
        QCOMPARE(Count("SELECT posting FROM " + def.kind + " WHERE " + key), 0);
        QCOMPARE(Count(cardRows), 0);
        QCOMPARE(StoreError([&] { DocumentStore::Unpost(def, number); }),
                 QString(DocumentStore::MsgNotPosted));

        doc->Load(number);
        doc->SetValue("memo", "diubah");
        QCOMPARE(doc->Save(), number);
        const QVariantMap changed = GetRow("SELECT * FROM " + def.kind + " WHERE " + key);
        QCOMPARE(changed.value("memo").toString(), QString("diubah"));
        QCOMPARE(changed.value("nonota"), header.value("nonota"));
        QCOMPARE(changed.value("posting").toInt(), 1);
        QCOMPARE(Count(cardRows), booked);

        DocumentStore::Unpost(def, number);
        if (kind == "terima") // a receipt takes its automatic order with it only by its flags
            QCOMPARE(Count("SELECT diterimapenuh FROM orderbeli WHERE noorder=" +
                           QuotedSQL(changed.value("noorder").toString())),
                     1);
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
        QTest::newRow("outgoing order without requester") << "orderkeluar"
                                                          << "idpemohon"
                                                          << "Pemohon harus diisi";
        QTest::newRow("goods out without warehouse") << "keluar"
                                                     << "idgudang"
                                                     << "Gudang harus diisi";
        QTest::newRow("goods out without lines") << "keluar"
                                                 << "keluardetail"
                                                 << "detail barang tidak boleh kosong";
    }
    void refusalsWriteNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, dropKey);
        QFETCH(QString, message);
        QJsonObject file = fileOf(kind);
        file.remove(dropKey);
        auto doc = make(kind);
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
        QTest::newRow("deadlock once") << 1213 << 1 << 2 << true;
        QTest::newRow("lock wait twice") << 1205 << 2 << 3 << true;
        QTest::newRow("three deadlocks") << 1213 << 3 << 3 << false;
        QTest::newRow("duplicate is no retry") << 1062 << 1 << 1 << false;
    }
    void deadlocksAreRunAgain()
    {
        QFETCH(int, code);
        QFETCH(int, failures);
        QFETCH(int, runs);
        QFETCH(bool, saved);
        ExecSQL("DELETE FROM gudang WHERE asalgudang='Coba'");
        int run = 0;
        const int retriesBefore = DocumentStore::RetryCount();
        bool thrown = false;
        try {
            DocumentStore::RunInTransaction([&] {
                ++run;
                ExecSQL("INSERT INTO gudang (asalgudang) VALUES ('Coba')");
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
        QCOMPARE(DocumentStore::RetryCount() - retriesBefore, runs - 1);
    }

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
