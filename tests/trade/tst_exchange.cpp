// The exchanges with a customer and with a supplier through their one logic: the return and the
// replacement booked as separate steps, the replacement of an unposted exchange booking both,
// returned lines limited by the goods out or receipt they come from and kept in base units,
// prices from the customer's level, and refusals that write nothing.

#include "../outgoing/OutgoingFixture.h"
#include "TestServer.h"
#include "db/KwDataset.h"
#include "framework/DocumentStore.h"
#include "outgoing/PenukaranPelangganDocument.h"
#include "purchasing/PenukaranSupplierDocument.h"
#include "purchasing/TerimaDocument.h"

#include <QtTest>
#include <functional>

namespace {

QString Refusal(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EKwError& e) {
        return e.message();
    }
    return QString();
}

int Count(const QString& sql)
{
    return KwDB->GetInt(sql);
}

} // namespace

class TestExchange : public QObject
{
    Q_OBJECT
    std::unique_ptr<OutgoingFixture> m_fx;
    int m_bs = 0, m_supplier = 0, m_customer = 0, m_levelTwo = 0;
    QString m_keluar4;   // goods out of 4 pieces of A1
    QString m_keluarBox; // goods out of 2 boxes of A1
    QString m_terima4;   // receipt of 4 pieces of A1 at 1,000 less 100 discount
    QString m_terimaBox; // receipt of 2 boxes of A1 at 12,000 a box

    bool supplier(const QString& kind) const { return kind == "penukaran_supplier"; }
    std::unique_ptr<TExchangeDocument> make(const QString& kind) const
    {
        if (supplier(kind))
            return std::make_unique<TPenukaranSupplierDocument>();
        return std::make_unique<TPenukaranPelangganDocument>();
    }
    QString partyOf(const QString& kind) const
    {
        return supplier(kind) ? "\"idsupplier\": " + QString::number(m_supplier)
                              : "\"idpelanggan\": " + QString::number(m_customer);
    }
    // A file of the kind: the party, both warehouses and the employee, and the given line lists.
    QJsonObject file(const QString& kind, const QString& rest) const
    {
        QString text = "{" + partyOf(kind) +
                       R"(, "tglpengembalian": "2026-03-05", "tglpenukaran": "2026-03-06",
            "idgudangbs": BS, "idgudangstandart": GUDANG, "idkaryawan": KEPADA, "catatan": "rusak")" +
                       (rest.isEmpty() ? QString() : ", " + rest) + "}";
        text.replace("BS", QString::number(m_bs)).replace("TABLE", kind);
        return m_fx->json(text);
    }
    QString save(TExchangeDocument& doc, const QJsonObject& f) const
    {
        DocumentFile::Read(doc, f);
        return doc.Save();
    }
    // Card rows of the number as "kind:gudang:in:out" in code order.
    QStringList card(const QString& number) const
    {
        QStringList out;
        for (const QVariantMap& r : GetRows("SELECT jenistransaksi, idgudang, stok_in, stok_out, harga_in, "
                                            "harga_out FROM kartu_stok WHERE "
                                            "kodetransaksi=" +
                                            QuotedSQL(number) + " ORDER BY jenistransaksi, kodebarang"))
            out << QString("%1:%2:%3:%4")
                       .arg(r.value("jenistransaksi").toInt())
                       .arg(r.value("idgudang").toInt() == m_bs ? "BS" : "STD")
                       .arg(FormatDecimal(Decimal::fromVariant(r.value("stok_in")), 0))
                       .arg(FormatDecimal(Decimal::fromVariant(r.value("stok_out")), 0));
        return out;
    }
    QString sourceOf(const QString& kind, bool boxes) const
    {
        return supplier(kind) ? (boxes ? m_terimaBox : m_terima4) : (boxes ? m_keluarBox : m_keluar4);
    }
    QString sourceKey(const QString& kind) const { return supplier(kind) ? "nopembelian" : "nopenjualan"; }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_fx = std::make_unique<OutgoingFixture>("exchange");
        m_bs = m_fx->warehouse("BS");
        m_supplier = m_fx->supplier("PT Maju");
        ExecSQL(
            "INSERT IGNORE INTO pelanggan (idpelanggan, noktp, nama, idharga) VALUES (1, 'Umum', 'Umum', 1)");
        ExecSQL("INSERT INTO pelanggan (noktp, nama, idharga) VALUES ('K2', 'Toko Grosir', 2)");
        m_customer = KwDB->GetInt("SELECT LAST_INSERT_ID()");
        // A2 has a level-2 price of 9,600 a box of 12 pieces: 800 a piece.
        ExecSQL(
            "INSERT INTO barang_satuan (kodebarang, jumlahkonv, idsatuan_konv, jumlahasli, idsatuan_asli) "
            "VALUES ('A2', 1, " +
            QString::number(m_fx->box) + ", 12, " + QString::number(m_fx->pcs) + ")");
        ExecSQL(
            "INSERT INTO barang_harga (kodebarang, idharga, hargajual, idsatuan) VALUES ('A2', 2, 9600, " +
            QString::number(m_fx->box) + ")");
        ExecSQL("UPDATE barang SET hargapokok=650 WHERE kodebarang='A2'");
        m_fx->stockIn("A1", "200");
        m_fx->stockIn("A2", "200");
        m_fx->stockIn("A1", "50", m_bs);
        m_fx->stockIn("A2", "50", m_bs);
        const QString order = m_fx->saveOrder(R"([{"kodebarang": "A1", "qty": 60}])");
        m_keluar4 = m_fx->saveGoodsOut(order, R"([{"kodebarang": "A1", "qty": 4}])");
        m_keluarBox = m_fx->saveGoodsOut(order, R"([{"kodebarang": "A1", "qty": 2, "idsatuan": BOX}])");
        for (const QString& lines :
             {QString(R"([{"kodebarang": "A1", "qty": 4, "hargabeli": 1000, "disknilai": 100}])"),
              QString(R"([{"kodebarang": "A1", "qty": 2, "idsatuan": BOX, "hargabeli": 12000}])")}) {
            TTerimaDocument receipt;
            DocumentFile::Read(receipt,
                               m_fx->json(R"({"tanggal": "2026-03-02", "idsupplier": )" +
                                          QString::number(m_supplier) +
                                          R"(, "idtermin": 1, "idkaryawan": KEPADA, "idgudang": GUDANG,
                                                   "terimadetail": )" +
                                          lines + "}"));
            (m_terima4.isEmpty() ? m_terima4 : m_terimaBox) = receipt.Save();
        }
    }
    void cleanupTestCase() { m_fx.reset(); }

    void kinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("customer") << "penukaran_pelanggan";
        QTest::newRow("supplier") << "penukaran_supplier";
    }

    // The return alone books the BS side only and leaves the replacement empty; the replacement
    // recorded later on the posted exchange adds the standard side and keeps the return's rows.
    void returnThenReplacement_data() { kinds_data(); }
    void returnThenReplacement()
    {
        QFETCH(QString, kind);
        const bool s = supplier(kind);
        auto doc = make(kind);
        const QString number =
            save(*doc, file(kind, R"("TABLE_bs": [{"kodebarang": "A2", "qty": 3, "memo": "pecah"}])"));
        QVERIFY(number.startsWith(s ? "PS" : "PP"));
        const QVariantMap header =
            GetRow("SELECT * FROM " + kind + " WHERE " + doc->Def().keyField + "=" + QuotedSQL(number));
        QCOMPARE(header.value("pengembalian").toInt(), 1);
        QCOMPARE(header.value("penukaran").toInt(), 0);
        QVERIFY(header.value("tglpenukaran").isNull());
        QVERIFY(header.value("idgudangstandart").isNull());
        QCOMPARE(header.value("posting").toInt(), 1);
        QCOMPARE(Count("SELECT COUNT(*) FROM " + kind + "_standart WHERE " + doc->Def().keyField + "=" +
                       QuotedSQL(number)),
                 0);
        QCOMPARE(card(number), QStringList{s ? "7:BS:0:3" : "9:BS:3:0"});
        const int returnRow = Count("SELECT nourut FROM kartu_stok WHERE kodetransaksi=" + QuotedSQL(number));

        // "P&ENUKARAN": only the replacement is added.
        auto replacing = make(kind);
        replacing->LoadFor(number, TExchangeDocument::Mode::Replacement);
        QVERIFY(replacing->MayExtendPosted());
        replacing->SetStandardWarehouse(m_fx->gudang);
        replacing->Replacement()->append();
        replacing->FillReplacement("A1");
        replacing->Replacement()->edit();
        (*replacing->Replacement())["qty"].setValue("2");
        replacing->Replacement()->post();
        QCOMPARE(replacing->Save(), number);
        QCOMPARE(card(number), (QStringList{s ? "7:BS:0:3" : "9:BS:3:0", s ? "8:STD:2:0" : "10:STD:0:2"}));
        QCOMPARE(Count("SELECT nourut FROM kartu_stok WHERE kodetransaksi=" + QuotedSQL(number) +
                       " AND idgudang=" + QString::number(m_bs)),
                 returnRow);
        const QVariantMap replaced =
            GetRow("SELECT * FROM " + kind + " WHERE " + doc->Def().keyField + "=" + QuotedSQL(number));
        QCOMPARE(replaced.value("penukaran").toInt(), 1);
        QCOMPARE(replaced.value("idgudangstandart").toInt(), m_fx->gudang);
        // Recorded once only; a posted exchange accepts nothing else.
        QCOMPARE(Refusal([&] { make(kind)->LoadFor(number, TExchangeDocument::Mode::Replacement); }),
                 QString(TExchangeDocument::MsgAlreadyReplaced));
        auto changing = make(kind);
        changing->LoadFor(number, TExchangeDocument::Mode::Change);
        QCOMPARE(Refusal([&] { changing->Save(); }), QString(DocumentStore::MsgPostedNoChange));

        // Unposting removes both sides; posting books both again; delete leaves nothing.
        DocumentStore::Unpost(doc->Def(), number);
        QCOMPARE(card(number), QStringList());
        DocumentStore::Post(doc->Def(), number);
        QCOMPARE(card(number).size(), 2);
        DocumentStore::Unpost(doc->Def(), number);
        DocumentStore::Delete(doc->Def(), number);
        QCOMPARE(Count("SELECT COUNT(*) FROM " + kind + "_bs WHERE " + doc->Def().keyField + "=" +
                       QuotedSQL(number)),
                 0);
    }

    // The replacement of an unposted exchange books the return as well.
    void replacementOfUnpostedBooksBoth_data() { kinds_data(); }
    void replacementOfUnpostedBooksBoth()
    {
        QFETCH(QString, kind);
        auto doc = make(kind);
        const QString number = save(*doc, file(kind, R"("TABLE_bs": [{"kodebarang": "A2", "qty": 1}])"));
        DocumentStore::Unpost(doc->Def(), number);
        // the command's way: the same number saved again with replacement lines
        auto replacing = make(kind);
        QJsonObject f = file(kind, R"("TABLE_standart": [{"kodebarang": "A1", "qty": 1}])");
        f.insert(doc->Def().keyField, number);
        QCOMPARE(save(*replacing, f), number);
        QCOMPARE(card(number).size(), 2);
        QCOMPARE(
            Count("SELECT posting FROM " + kind + " WHERE " + doc->Def().keyField + "=" + QuotedSQL(number)),
            1);
        QCOMPARE(Count("SELECT penukaran FROM " + kind + " WHERE " + doc->Def().keyField + "=" +
                       QuotedSQL(number)),
                 1);
    }

    // A returned line from a source line of 4: 3 is accepted, 6 cut to 4 as typed and refused at
    // save; a second exchange of the same document has what the first left.
    void limitOfSourceLine_data() { kinds_data(); }
    void limitOfSourceLine()
    {
        QFETCH(QString, kind);
        auto doc = make(kind);
        doc->New();
        doc->SetSource(sourceOf(kind, false));
        doc->SetValue("idkaryawan", m_fx->kepada);
        doc->SetBSWarehouse(m_bs);
        doc->Returned()->append();
        doc->FillReturned("A1");
        TKwDataset& lines = *doc->Returned();
        QCOMPARE(Decimal::fromVariant(lines["qty"].value()), Decimal(4));
        QCOMPARE(Decimal::fromVariant(lines["qtymaks"].value()), Decimal(4));
        // the receipt's net price: 1,000 less 100; goods out are priced at 0
        QCOMPARE(Decimal::fromVariant(lines["harga"].value()), Decimal(supplier(kind) ? 900 : 0));
        lines.edit();
        lines["qty"].setValue("6");
        lines.post();
        QCOMPARE(doc->CheckReturned(), QString(TExchangeDocument::MsgQtyOver));
        QCOMPARE(Decimal::fromVariant(lines["qty"].value()), Decimal(4));

        QJsonObject over = file(kind, R"("TABLE_bs": [{"kodebarang": "A1", "qty": 6}])");
        over.insert(sourceKey(kind), sourceOf(kind, false));
        const auto before = TestDatabase::Checksums(m_fx->database());
        QVERIFY(Refusal([&] { save(*make(kind), over); }).startsWith(TExchangeDocument::MsgQtyOver));
        QCOMPARE(TestDatabase::Checksums(m_fx->database()), before);

        QJsonObject three = file(kind, R"("TABLE_bs": [{"kodebarang": "A1", "qty": 3}])");
        three.insert(sourceKey(kind), sourceOf(kind, false));
        const QString first = save(*make(kind), three);
        // the limit of the first stays 4 when it is changed; a second exchange has 1 left
        auto changed = make(kind);
        changed->LoadFor(first, TExchangeDocument::Mode::Change);
        QCOMPARE(Decimal::fromVariant((*changed->Returned())["qtymaks"].value()), Decimal(4));
        QVERIFY(Refusal([&] { save(*make(kind), three); }).startsWith(TExchangeDocument::MsgQtyOver));
        QJsonObject one = file(kind, R"("TABLE_bs": [{"kodebarang": "A1", "qty": "1"}])");
        one.insert(sourceKey(kind), sourceOf(kind, false));
        const QString second = save(*make(kind), one);
        for (const QString& n : {second, first}) {
            DocumentStore::Unpost(doc->Def(), n);
            DocumentStore::Delete(doc->Def(), n);
        }
    }

    // 2 boxes of 12 become 24 pieces at a twelfth of the box price; the exchange belongs to the
    // source document's party whatever the file says.
    void boxesBecomePieces_data() { kinds_data(); }
    void boxesBecomePieces()
    {
        QFETCH(QString, kind);
        QJsonObject f = file(kind, R"("TABLE_bs": [{"kodebarang": "A1", "qty": 24, "idsatuan": BOX}])");
        f.insert(sourceKey(kind), sourceOf(kind, true));
        auto doc = make(kind);
        const QString number = save(*doc, f);
        const QVariantMap line =
            GetRow("SELECT * FROM " + kind + "_bs WHERE " + doc->Def().keyField + "=" + QuotedSQL(number));
        QCOMPARE(line.value("idsatuan").toInt(), m_fx->pcs);
        QCOMPARE(Decimal::fromVariant(line.value("qty")), Decimal(24));
        QCOMPARE(Decimal::fromVariant(line.value("harga")), Decimal(supplier(kind) ? 1000 : 0));
        QCOMPARE(card(number), QStringList{supplier(kind) ? "7:BS:0:24" : "9:BS:24:0"});
        const QString party = supplier(kind) ? "idsupplier" : "idpelanggan";
        QCOMPARE(Count("SELECT " + party + " FROM " + kind + " WHERE " + doc->Def().keyField + "=" +
                       QuotedSQL(number)),
                 supplier(kind) ? m_supplier : 1);
        DocumentStore::Unpost(doc->Def(), number);
        DocumentStore::Delete(doc->Def(), number);
    }

    // Without a source document: the customer's price level per base unit (9,600 a box of 12 at
    // level 2), the supplier's cost price; no limit.
    void priceWithoutSource_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("price");
        QTest::newRow("customer level 2") << "penukaran_pelanggan"
                                          << "800";
        QTest::newRow("supplier cost") << "penukaran_supplier"
                                       << "650";
    }
    void priceWithoutSource()
    {
        QFETCH(QString, kind);
        QFETCH(QString, price);
        auto doc = make(kind);
        doc->New();
        doc->SetParty(supplier(kind) ? m_supplier : m_customer);
        doc->SetBSWarehouse(m_bs);
        doc->Returned()->append();
        doc->FillReturned("A2");
        QCOMPARE(Decimal::fromVariant((*doc->Returned())["harga"].value()), Decimal::fromString(price));
        QVERIFY((*doc->Returned())["qtymaks"].value().isNull());
        doc->Replacement()->append();
        doc->FillReplacement("A2");
        // the selling price of the lowest level per base unit
        QCOMPARE(Decimal::fromVariant((*doc->Replacement())["harga"].value()), Decimal(800));
        const TExchangeDocument::Totals t = doc->ComputeTotals();
        QCOMPARE(t.bs, supplier(kind) ? Decimal(650) : Decimal(1));
        QCOMPARE(t.selisih, supplier(kind) ? Decimal(650 - 800) : Decimal(0));
    }

    // Refusals before anything is written, and a failure in the middle of the save.
    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("rest");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("cardFails"); // the stock card fails after header and lines are written
        for (const QString kind : {"penukaran_pelanggan", "penukaran_supplier"}) {
            QTest::addRow("%s no returned line", qPrintable(kind))
                << kind << "" << QString(TExchangeDocument::MsgReturnedEmpty) << false;
            QTest::addRow("%s negative", qPrintable(kind))
                << kind << R"("TABLE_bs": [{"kodebarang": "A2", "qty": -1}])"
                << "Qty barang A2 harus lebih dari 0" << false;
            QTest::addRow("%s twice", qPrintable(kind))
                << kind << R"("TABLE_bs": [{"kodebarang": "A2", "qty": 1}, {"kodebarang": "A2", "qty": 2}])"
                << "Barang A2 ada lebih dari satu baris" << false;
            QTest::addRow("%s service", qPrintable(kind))
                << kind << R"("TABLE_bs": [{"kodebarang": "J1", "qty": 1}])"
                << "Barang J1 bukan barang stok" << false;
            QTest::addRow("%s card fails", qPrintable(kind))
                << kind
                << R"("TABLE_bs": [{"kodebarang": "A2", "qty": 1}], "TABLE_standart": [{"kodebarang": "A1", "qty": 1}])"
                << "kartu gagal" << true;
        }
    }
    void refusalsWriteNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, rest);
        QFETCH(QString, message);
        QFETCH(bool, cardFails);
        const auto before = TestDatabase::Checksums(m_fx->database());
        if (cardFails)
            ExecSQL("CREATE TRIGGER kw_test_card BEFORE INSERT ON kartu_stok FOR EACH ROW "
                    "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='kartu gagal'");
        const QString refusal = Refusal([&] { save(*make(kind), file(kind, rest)); });
        if (cardFails)
            ExecSQL("DROP TRIGGER kw_test_card");
        QCOMPARE(refusal, message);
        QCOMPARE(TestDatabase::Checksums(m_fx->database()), before);
    }

    // The window's replacement box ticked with no replacement line.
    void replacementWithoutLines()
    {
        TPenukaranPelangganDocument doc;
        DocumentFile::Read(doc, file("penukaran_pelanggan",
                                     R"("penukaran_pelanggan_bs": [{"kodebarang": "A2", "qty": 1}])"));
        doc.SetReplacing(true);
        QCOMPARE(Refusal([&] { doc.Save(); }), QString(TExchangeDocument::MsgReplacedEmpty));
    }
};

QTEST_GUILESS_MAIN(TestExchange)
#include "tst_exchange.moc"
