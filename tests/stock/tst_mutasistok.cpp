// The stock transfer through its document logic against the server: it never takes the
// source warehouse below 0, neither at its date nor as the card stands now, in base units,
// when typed, saved and posted again.

#include "DocumentFixture.h"
#include "StockCardRows.h"
#include "TestServer.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "framework/CariBarangSQL.h"
#include "framework/DocumentFile.h"
#include "framework/DocumentStore.h"
#include "stock/MutasiStokDocument.h"
#include "util/KwFunctions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// Returns the message of an EKwError the action throws, or an empty string when it finishes, so
// tests compare refusals as text and an empty result means accepted.
QString Refusal(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EKwError& e) {
        return e.message();
    }
    return QString();
}

Decimal Dec(const QVariant& v)
{
    return Decimal::fromVariant(v);
}

} // namespace

class TestMutasiStok : public QObject
{
    Q_OBJECT
    std::unique_ptr<DocumentFixture> m_fx;
    // Ids taken from the fixture in initTestCase; each stays 0 until then.
    int m_utama = 0, m_toko = 0, m_karyawan = 0, m_pcs = 0, m_box = 0;

    // A transfer from Utama to Toko dated `date` with lines "A1|12" (item, qty[, unit id]).
    QJsonObject file(const QString& date, const QStringList& lines, const QString& extra = QString()) const
    {
        QJsonArray array;
        for (const QString& line : lines) {
            // Each line splits on '|' into item, qty and an optional unit id; the unit id is
            // stored as an int.
            const QStringList p = line.split('|');
            QJsonObject o{{"kodebarang", p[0]}, {"qty", p[1]}};
            if (p.size() > 2)
                o.insert("idsatuan", p[2].toInt());
            array.append(o);
        }
        // extra is spliced raw into the JSON text after idkaryawan, so it must start with a comma,
        // e.g. `, "idkaryawan": null`.
        QJsonObject f =
            QJsonDocument::fromJson(("{\"tanggal\": \"" + date +
                                     "\", \"idgudang_asal\": " + QString::number(m_utama) +
                                     ", \"idgudang_tujuan\": " + QString::number(m_toko) +
                                     ", \"idkaryawan\": " + QString::number(m_karyawan) + extra + "}")
                                        .toUtf8())
                .object();
        // The detail array is added after parsing, so it is never part of the spliced text.
        f.insert("mutasistok_detail", array);
        return f;
    }

    static TDataBarang Picked(const TMutasiStokDocument& doc, const QString& code)
    {
        // Runs the document's item-picker query on top of CariBarangSQL's base; an item the picker
        // does not offer yields an empty TDataBarang, which callers test by an empty kodebarang.
        auto list = OpenROQuery(CariBarangSQL::Base() + doc.ItemPickerSQL());
        return list->locate("kodebarang", code) ? TDataBarang::FromRow(*list) : TDataBarang();
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_fx = std::make_unique<DocumentFixture>("mutasistok");
        m_pcs = m_fx->unit("PCS");
        m_box = m_fx->unit("BOX");
        m_fx->item("A1", "Sabun", m_pcs, "1500");
        m_fx->item("A2", "Sikat", m_pcs, "800");
        m_fx->conversion("A1", m_box, "12");
        ExecSQL("UPDATE barang SET hargapokok=1000");
        m_utama = m_fx->warehouse("Utama");
        m_toko = m_fx->warehouse("Toko");
        m_karyawan = m_fx->employee("Budi");
    }
    void cleanupTestCase() { m_fx.reset(); }
    void init()
    {
        // Empties the card, the stock rows and every transfer before each test, so each data row
        // starts from no stock.
        for (const char* table : {"kartu_stok", "barang_stok", "mutasistok_detail", "mutasistok"})
            ExecSQL(QString("DELETE FROM ") + table);
    }

    // What a save accepts and refuses, against the source's card at the date and now.
    void saveChecksTheSource_data()
    {
        QTest::addColumn<QStringList>("cardRows"); // item|date|in (or -out), all in Utama
        QTest::addColumn<QString>("date");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("message"); // empty: saved
        QTest::newRow("all there is")
            << QStringList{"A1|2026-03-01|10"} << "2026-03-05" << QStringList{"A1|10"} << "";
        QTest::newRow("more than there is")
            << QStringList{"A1|2026-03-01|10"} << "2026-03-05" << QStringList{"A1|12"}
            << "Qty melebihi stok persediaan: barang A1 di gudang asal tersedia 10,00 PCS pada tanggal "
               "mutasi";
        QTest::newRow("negative") << QStringList{"A1|2026-03-01|10"} << "2026-03-05" << QStringList{"A1|-1"}
                                  << "Qty tidak boleh minus. (barang A1)";
        // On the 5th there are 10, but the goods out of 8 on the 10th leave 2 now, so 5 fails the
        // "now" check.
        QTest::newRow("issued after the date")
            << QStringList{"A1|2026-03-01|10", "A1|2026-03-10|-8"} << "2026-03-05" << QStringList{"A1|5"}
            << "Qty melebihi stok persediaan: barang A1 di gudang asal tersedia 2,00 PCS saat ini";
        // 10 are there now, but none on the 5th, so the check at the date refuses.
        QTest::newRow("received after the date")
            << QStringList{"A1|2026-03-10|10"} << "2026-03-05" << QStringList{"A1|5"}
            << "Qty melebihi stok persediaan: barang A1 di gudang asal tersedia 0,00 PCS pada tanggal mutasi";
        QTest::newRow("within both") << QStringList{"A1|2026-03-01|10", "A1|2026-03-10|-8"} << "2026-03-05"
                                     << QStringList{"A1|2"} << "";
        QTest::newRow("boxes counted in pieces")
            << QStringList{"A1|2026-03-01|10"} << "2026-03-05" << QStringList{"A1|1|BOX"}
            << "Qty melebihi stok persediaan: barang A1 di gudang asal tersedia 10,00 PCS pada tanggal "
               "mutasi";
        QTest::newRow("two boxes of 24 pieces")
            << QStringList{"A1|2026-03-01|24"} << "2026-03-05" << QStringList{"A1|2|BOX"} << "";
        QTest::newRow("item not kept in the source")
            << QStringList{"A1|2026-03-01|10"} << "2026-03-05" << QStringList{"A2|1"}
            << "Barang A2 tidak ada di gudang asal";
        QTest::newRow("no lines") << QStringList{"A1|2026-03-01|10"} << "2026-03-05" << QStringList{}
                                  << "detail barang tidak boleh kosong";
        QTest::newRow("twice") << QStringList{"A1|2026-03-01|10"} << "2026-03-05"
                               << QStringList{"A1|1", "A1|2"} << "Barang A1 ada lebih dari satu baris";
    }
    void saveChecksTheSource()
    {
        QFETCH(QStringList, cardRows);
        QFETCH(QString, date);
        QFETCH(QStringList, lines);
        QFETCH(QString, message);
        for (const QString& row : cardRows) {
            const QStringList p = row.split('|');
            // A leading '-' marks a goods-out row; its quantity goes into stok_out without the
            // sign.
            const bool out = p[2].startsWith('-');
            StockCardRows::Add(p[0], m_utama, p[1], out ? "0" : p[2], out ? p[2].mid(1) : "0");
        }
        for (QString& line : lines)
            line.replace("BOX", QString::number(m_box));
        // Checksums of the whole database, so a refusal can be shown to have changed nothing.
        const auto before = TestDatabase::Checksums(m_fx->database());
        TMutasiStokDocument doc;
        QString number;
        // Reading and saving share one Refusal, so a refusal from either of them is caught.
        const QString refused = Refusal([&] {
            DocumentFile::Read(doc, file(date, lines));
            number = doc.Save();
        });
        QCOMPARE(refused, message);
        if (!message.isEmpty()) {
            QCOMPARE(TestDatabase::Checksums(m_fx->database()), before);
            return;
        }
        QVERIFY2(number.startsWith("MT"), qPrintable(number));
        // Two rows a line: out of the source and into the destination, in base units.
        const Decimal moved =
            m_fx->count("SELECT COUNT(*) FROM mutasistok_detail WHERE idsatuan=" + QString::number(m_box)) > 0
                ? Decimal(24)
                : Decimal::fromString(lines.first().section('|', 1, 1));
        // The single line gives exactly two kind-3 rows.
        QCOMPARE(m_fx->count("SELECT COUNT(*) FROM kartu_stok WHERE jenistransaksi=3"), 2);
        QCOMPARE(m_fx->stock("A1", m_toko), moved);
        // The transfer's posting flag reads 1, so a save also posts.
        QCOMPARE(m_fx->count("SELECT posting FROM mutasistok"), 1);
    }

    void sameWarehouseAndRequiredFields_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("message");
        QTest::newRow("source as destination")
            << ", \"idgudang_tujuan\": SRC" << TMutasiStokDocument::MsgSameWarehouse;
        QTest::newRow("no employee") << ", \"idkaryawan\": null"
                                     << "Karyawan harus diisi";
        QTest::newRow("no source") << ", \"idgudang_asal\": null"
                                   << "Gudang Asal harus diisi";
        QTest::newRow("no destination") << ", \"idgudang_tujuan\": null"
                                        << "Gudang Tujuan harus diisi";
    }
    void sameWarehouseAndRequiredFields()
    {
        QFETCH(QString, extra);
        QFETCH(QString, message);
        StockCardRows::Add("A1", m_utama, "2026-03-01", "10", "0");
        TMutasiStokDocument doc;
        QCOMPARE(Refusal([&] {
                     DocumentFile::Read(
                         doc, file("2026-03-05", {"A1|1"}, extra.replace("SRC", QString::number(m_utama))));
                     doc.Save();
                 }),
                 message);
        // Every refusal leaves no transfer stored.
        QCOMPARE(m_fx->count("SELECT COUNT(*) FROM mutasistok"), 0);
        // The window refuses the destination as it is chosen.
        doc.New();
        doc.SetSource(m_utama);
        QCOMPARE(Refusal([&] { doc.SetDestination(m_utama); }),
                 QString(TMutasiStokDocument::MsgSameWarehouse));
    }

    // The window's path: the picker offers what the source holds; a quantity above what the
    // line may take becomes that, a negative one 0; the date and unit are followed.
    void typedQuantitiesAreChecked()
    {
        // Utama's A1 holds 10 from the 1st and 14 more from the 10th, 24 now; A2 is kept only in
        // Toko.
        StockCardRows::Add("A1", m_utama, "2026-03-01", "10", "0");
        StockCardRows::Add("A1", m_utama, "2026-03-10", "14", "0");
        StockCardRows::Add("A2", m_toko, "2026-03-01", "5", "0");
        TMutasiStokDocument doc;
        doc.New();
        doc.SetDate(QDate(2026, 3, 5));
        doc.SetSource(m_utama);
        QVERIFY(Picked(doc, "A2").kodebarang.isEmpty()); // not kept in the source
        TKwDataset& lines = *doc.Lines();
        lines.append();
        const TDataBarang a1 = Picked(doc, "A1");
        // totalstok is the whole card now (24), while qtyada below counts only up to the 5th (10).
        QCOMPARE(a1.totalstok, Decimal(24));
        doc.FillLineFromItem(a1);
        QCOMPARE(Dec(lines["qtyada"].value()), Decimal(10)); // at the date
        QCOMPARE(Dec(lines["qty"].value()), Decimal(0));

        // Puts the line in edit, sets qty and returns CheckLineQty's message; the checks after
        // each call show the qty it corrects to.
        auto type = [&](const QString& qty) {
            lines.edit();
            lines["qty"].setValue(qty);
            return doc.CheckLineQty();
        };
        // 12 is over the 10 available, so qty is cut to 10; -1 becomes 0; 7 fits.
        QCOMPARE(type("12"), QString(TMutasiStokDocument::MsgQtyOver));
        QCOMPARE(Dec(lines["qty"].value()), Decimal(10));
        QCOMPARE(type("-1"), QString(TMutasiStokDocument::MsgQtyMinus));
        QCOMPARE(Dec(lines["qty"].value()), Decimal(0));
        QCOMPARE(type("7"), QString());
        QCOMPARE(Dec(lines["qty"].value()), Decimal(7));

        // In boxes of 12: 10 pieces are 0.8333 of a box.
        QCOMPARE(doc.SetLineUnit(m_box, "BOX"), QString(TMutasiStokDocument::MsgQtyOver));
        QCOMPARE(Dec(lines["qtyada"].value()), Decimal::fromString("0.8333"));
        QCOMPARE(Dec(lines["qty"].value()), Decimal::fromString("0.8333"));
        QCOMPARE(doc.SetLineUnit(m_pcs, "PCS"), QString());
        // A later date: more to take; an earlier one lowers the line.
        QCOMPARE(doc.SetDate(QDate(2026, 3, 12)), QString());
        QCOMPARE(Dec(lines["qtyada"].value()), Decimal(24));
        type("20");
        QCOMPARE(doc.SetDate(QDate(2026, 3, 5)), QString(TMutasiStokDocument::MsgQtyOver));
        QCOMPARE(Dec(lines["qty"].value()), Decimal(10));

        // The item once per transfer; a new source empties the lines.
        lines.append();
        QCOMPARE(Refusal([&] { doc.FillLineFromItem(a1); }), QString("Barang A1 sudah ada pada baris lain"));
        lines.cancel();
        // Setting the same source returns false and keeps the line; a different source returns
        // true and empties the lines.
        QVERIFY(!doc.SetSource(m_utama));
        QCOMPARE(lines.recordCount(), 1);
        QVERIFY(doc.SetSource(m_toko));
        QCOMPARE(lines.recordCount(), 0);
    }

    // Unposting removes exactly the transfer's rows of kind 3; posting again checks the source
    // as a save does; a stored transfer loads with what its lines may take, its own rows left
    // out.
    void unpostAndPostAgain()
    {
        StockCardRows::Add("A1", m_utama, "2026-03-01", "10", "0");
        // The card before the save, compared after unposting.
        const QString card = StockCardRows::Snapshot();
        TMutasiStokDocument doc;
        DocumentFile::Read(doc, file("2026-03-05", {"A1|10"}));
        const QString number = doc.Save();
        // All 10 left Utama for Toko.
        QCOMPARE(m_fx->stock("A1", m_utama), Decimal(0));
        QCOMPARE(m_fx->stock("A1", m_toko), Decimal(10));

        DocumentStore::Unpost(TMutasiStokDocument::Def(), number);
        // The card matches the one before the save, so unposting removed only the transfer's rows.
        QCOMPARE(StockCardRows::Snapshot(), card);
        QCOMPARE(m_fx->count("SELECT posting FROM mutasistok"), 0);

        // Loading a stored transfer gives qtyada 10 for its line: its own rows are left out of
        // what the line may take.
        doc.Load(number);
        QCOMPARE(Dec(doc.Lines()->fieldByName("qtyada")->value()), Decimal(10));
        QCOMPARE(doc.Lines()->fieldByName("satuan")->asString(), QString("PCS"));

        // Goods out took 5 meanwhile: posting again is refused and changes nothing.
        StockCardRows::Add("A1", m_utama, "2026-03-07", "0", "5", "KL-1", 1);
        const QString taken = StockCardRows::Snapshot();
        QCOMPARE(
            Refusal([&] { DocumentStore::Post(TMutasiStokDocument::Def(), number); }),
            QString("Qty melebihi stok persediaan: barang A1 di gudang asal tersedia 5,00 PCS saat ini"));
        // The refused post leaves the card just as it was after the goods out.
        QCOMPARE(StockCardRows::Snapshot(), taken);
        QCOMPARE(m_fx->count("SELECT posting FROM mutasistok"), 0);

        // Changed to what is left, it saves and posts.
        doc.Load(number);
        QCOMPARE(Dec(doc.Lines()->fieldByName("qtyada")->value()), Decimal(5));
        doc.Lines()->edit();
        doc.Lines()->fieldByName("qty")->setValue("5");
        QCOMPARE(doc.CheckLineQty(), QString());
        // Saving a loaded transfer keeps its number.
        QCOMPARE(doc.Save(), number);
        QCOMPARE(m_fx->stock("A1", m_utama), Decimal(0));
        QCOMPARE(m_fx->stock("A1", m_toko), Decimal(5));
        DocumentStore::Unpost(TMutasiStokDocument::Def(), number);
        // After unposting and posting again, the number has two card rows, not four.
        DocumentStore::Post(TMutasiStokDocument::Def(), number);
        QCOMPARE(m_fx->stock("A1", m_toko), Decimal(5));
        QCOMPARE(m_fx->count("SELECT COUNT(*) FROM kartu_stok WHERE kodetransaksi=" + QuotedSQL(number)), 2);
    }
};

QTEST_GUILESS_MAIN(TestMutasiStok)
#include "tst_mutasistok.moc"
