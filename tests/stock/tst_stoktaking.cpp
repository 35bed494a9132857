// The stock adjustment through its document logic against the server: the stored difference
// is the count less the card's stock at the document's date, read again on every change of
// item, warehouse and date and once more under lock when it is saved.

#include "DocumentFixture.h"
#include "StockCardRows.h"
#include "TestServer.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "framework/CariBarangSQL.h"
#include "framework/DocumentFile.h"
#include "framework/DocumentStore.h"
#include "stock/StokTakingDocument.h"
#include "util/KwFunctions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// Runs the action and returns the text of the EKwError it throws, or an empty string when it
// throws none. Comparing the result with an expected message therefore also fails when no refusal
// happens. Exceptions of any other type are not caught here.
QString Refusal(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EKwError& e) {
        return e.message();
    }
    return QString();
}

// Turns a dataset or query value into a Decimal, so the checks compare it with Decimal values and
// never with the raw variant.
Decimal Dec(const QVariant& v)
{
    return Decimal::fromVariant(v);
}

} // namespace

class TestStokTaking : public QObject
{
    Q_OBJECT
    std::unique_ptr<DocumentFixture> m_fx;
    // Ids of the two warehouses and the employee, made once in initTestCase. file() and card() map
    // the names "Utama" and "Toko" onto them.
    int m_utama = 0, m_toko = 0, m_karyawan = 0;

    // A file of an adjustment dated `date` with lines "A1|Utama|7" (item, warehouse, count).
    QJsonObject file(const QString& date, const QStringList& lines, const QString& extra = QString()) const
    {
        // Each line "item|warehouse|count" becomes one detail object. Any warehouse name other
        // than Utama or Toko gets id 0, which is how the "no warehouse" row "A1|-|1" is built. A
        // count of "-" or no third part leaves "sekarang" out. "-1" differs from "-", so it is
        // stored as the count -1.
        QJsonArray array;
        for (const QString& line : lines) {
            const QStringList p = line.split('|');
            QJsonObject o{{"kodebarang", p[0]},
                          {"idgudang", p[1] == "Utama"  ? m_utama
                                       : p[1] == "Toko" ? m_toko
                                                        : 0}};
            if (p.size() > 2 && p[2] != "-")
                o.insert("sekarang", p[2]);
            array.append(o);
        }
        // The header is built as JSON text so that `extra` can be spliced in before the closing
        // brace. The refusal rows use it to add keys such as "idtipe": null.
        QJsonObject f =
            QJsonDocument::fromJson(("{\"tanggal\": \"" + date + "\", \"idtipe\": 5, \"idkaryawan\": " +
                                     QString::number(m_karyawan) + extra + "}")
                                        .toUtf8())
                .object();
        // The lines are added after parsing, as a real array, not through the text.
        f.insert("stoktaking_detail", array);
        return f;
    }

    // Unlike file(), any name other than "Utama" gives Toko's id here, never 0.
    int gudang(const QString& name) const { return name == "Utama" ? m_utama : m_toko; }

    // Card rows "A1|Utama|2026-03-01|10" (in) or "...|-4" (out).
    void card(const QStringList& rows) const
    {
        for (const QString& row : rows) {
            const QStringList p = row.split('|');
            // A leading '-' marks an outgoing row. "A1|Utama|2026-03-02|-2" is added with stock in
            // "0" and stock out "2"; an incoming row has out "0".
            const bool out = p[3].startsWith('-');
            StockCardRows::Add(p[0], gudang(p[1]), p[2], out ? "0" : p[3], out ? p[3].mid(1) : "0");
        }
    }

    // The item as the window's picker offers it, in a warehouse.
    static TDataBarang Picked(const TStokTakingDocument& doc, const QString& code, int idgudang)
    {
        // Runs the picker's base query plus the document's own picker SQL and returns the row that
        // matches both code and warehouse, since one item can appear once per warehouse. Returns a
        // default TDataBarang when no row matches.
        auto list = OpenROQuery(CariBarangSQL::Base() + doc.ItemPickerSQL());
        for (list->first(); !list->eof(); list->next())
            if ((*list)["kodebarang"].asString() == code && (*list)["idgudang"].asInteger() == idgudang)
                return TDataBarang::FromRow(*list);
        return TDataBarang();
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_fx = std::make_unique<DocumentFixture>("stoktaking");
        const int pcs = m_fx->unit("PCS");
        m_fx->item("A1", "Sabun", pcs, "1500");
        m_fx->item("A2", "Sikat", pcs, "800");
        // The line price is the item's cost price, so the tests fix it here: A1 at 1000, A2 at
        // 500. The total 7 × 500 in sebelumFollowsItemWarehouseAndDate rests on this.
        ExecSQL("UPDATE barang SET hargapokok=1000 WHERE kodebarang='A1'");
        ExecSQL("UPDATE barang SET hargapokok=500 WHERE kodebarang='A2'");
        m_utama = m_fx->warehouse("Utama");
        m_toko = m_fx->warehouse("Toko");
        m_karyawan = m_fx->employee("Budi");
    }
    void cleanupTestCase() { m_fx.reset(); }
    void init()
    {
        // Empties the card, the stock, the details and the headers before every test, so each data
        // row starts from the card it writes itself.
        for (const char* table : {"kartu_stok", "barang_stok", "stoktaking_detail", "stoktaking"})
            ExecSQL(QString("DELETE FROM ") + table);
    }

    // What a save stores and books: the difference against the card at the date.
    void savesTheDifference_data()
    {
        QTest::addColumn<QStringList>("cardRows");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("stored"); // qty of each line, in order
        QTest::addColumn<QStringList>("stock");  // item|warehouse|stock after
        // Document date 2026-03-05 with a card of 10: sebelum 10, and a count of 7 stores 7 − 10 =
        // −3.
        QTest::newRow("counted below the card")
            << QStringList{"A1|Utama|2026-03-01|10"} << QStringList{"A1|Utama|7"} << QStringList{"-3"}
            << QStringList{"A1|Utama|7"};
        QTest::newRow("counted as the card holds")
            << QStringList{"A1|Utama|2026-03-01|10"} << QStringList{"A1|Utama|10"} << QStringList{"0"}
            << QStringList{"A1|Utama|10"};
        // Card 10 in and 2 out gives sebelum 8; a count of 12.5 stores 12.5 − 8 = 4.5.
        QTest::newRow("counted above, in part")
            << QStringList{"A1|Utama|2026-03-01|10", "A1|Utama|2026-03-02|-2"} << QStringList{"A1|Utama|12.5"}
            << QStringList{"4.5"} << QStringList{"A1|Utama|12.5"};
        QTest::newRow("one item in two warehouses")
            << QStringList{"A1|Utama|2026-03-01|10", "A1|Toko|2026-03-01|4"}
            << QStringList{"A1|Utama|7", "A1|Toko|6"} << QStringList{"-3", "2"}
            << QStringList{"A1|Utama|7", "A1|Toko|6"};
        // The row of the 10th is after the document's date, so sebelum is 10 and the count 8
        // stores −2. The stock after still includes that row: 10 − 2 + 5 = 13.
        QTest::newRow("later rows left out of sebelum")
            << QStringList{"A1|Utama|2026-03-01|10", "A1|Utama|2026-03-10|5"} << QStringList{"A1|Utama|8"}
            << QStringList{"-2"} << QStringList{"A1|Utama|13"};
        // No card rows: sebelum is 0, so the whole count of 5 is booked.
        QTest::newRow("opening stock of an item new to the warehouse")
            << QStringList{} << QStringList{"A2|Toko|5"} << QStringList{"5"} << QStringList{"A2|Toko|5"};
    }
    void savesTheDifference()
    {
        QFETCH(QStringList, cardRows);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, stock);
        card(cardRows);
        TStokTakingDocument doc;
        DocumentFile::Read(doc, file("2026-03-05", lines));
        const QString number = doc.Save();
        QVERIFY2(number.startsWith("PY"), qPrintable(number));

        // Ordered by nourut so that the stored values line up with the order of the lines in the
        // data row.
        const QList<QVariantMap> saved = GetRows(
            "SELECT qty, idsatuan, harga FROM stoktaking_detail WHERE nostoktaking=" + QuotedSQL(number) +
            " ORDER BY nourut");
        QCOMPARE(saved.size(), stored.size());
        for (int i = 0; i < stored.size(); ++i)
            QCOMPARE(Dec(saved[i].value("qty")), Decimal::fromString(stored[i]));
        for (const QString& s : stock) {
            const QStringList p = s.split('|');
            QCOMPARE(m_fx->stock(p[0], gudang(p[1])), Decimal::fromString(p[2]));
        }
        // One card row of type 4 per line, including a line whose difference is 0, as in "counted
        // as the card holds".
        QCOMPARE(m_fx->count("SELECT COUNT(*) FROM kartu_stok WHERE jenistransaksi=4 AND kodetransaksi=" +
                             QuotedSQL(number)),
                 lines.size());
        // The line's price is the item's cost price; the header's total counted x price.
        QCOMPARE(m_fx->count("SELECT posting FROM stoktaking WHERE nostoktaking=" + QuotedSQL(number)), 1);
        // Each data row touches distinct item and warehouse pairs, so barang_stok holds exactly
        // one row per entry of the stock column.
        QCOMPARE(m_fx->count("SELECT COUNT(*) FROM barang_stok"), stock.size());
    }

    // Refused documents leave every table as it was.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("message");
        QTest::newRow("no lines") << QStringList{} << ""
                                  << "detail barang tidak boleh kosong";
        QTest::newRow("no type") << QStringList{"A1|Utama|1"} << ", \"idtipe\": null"
                                 << "Tipe harus diisi";
        QTest::newRow("no employee") << QStringList{"A1|Utama|1"} << ", \"idkaryawan\": null"
                                     << "Karyawan harus diisi";
        QTest::newRow("twice in one warehouse") << QStringList{"A1|Utama|1", "A1|Utama|2"} << ""
                                                << "Barang A1 di gudang Utama ada lebih dari satu baris";
        QTest::newRow("no warehouse")
            << QStringList{"A1|-|1"} << "" << TStokTakingDocument::MsgLineIncomplete;
        QTest::newRow("no count") << QStringList{"A1|Utama|-"} << ""
                                  << "Qty sekarang barang A1 harus diisi";
        QTest::newRow("negative count") << QStringList{"A1|Utama|-1"} << ""
                                        << "Qty sekarang dan harga barang A1 tidak boleh negatif";
        QTest::newRow("unknown item") << QStringList{"ZZ|Utama|1"} << ""
                                      << "Barang ZZ tidak ditemukan";
    }
    void refusals()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, extra);
        QFETCH(QString, message);
        // The card is written before the checksums are taken, so only what the document changes is
        // compared.
        card({"A1|Utama|2026-03-01|10"});
        const auto before = TestDatabase::Checksums(m_fx->database());
        TStokTakingDocument doc;
        // Both reading the file and saving sit inside the action, so a refusal raised by either
        // one counts.
        QCOMPARE(Refusal([&] {
                     DocumentFile::Read(doc, file("2026-03-05", lines, extra));
                     doc.Save();
                 }),
                 message);
        QCOMPARE(TestDatabase::Checksums(m_fx->database()), before);
    }

    // The window's path: sebelum is read again whenever the line's item or warehouse or the
    // date changes, and the difference follows.
    void sebelumFollowsItemWarehouseAndDate()
    {
        // A2 in Toko gets 6 on the 1st and 1 on the 20th, so that moving the date can leave the
        // later row out.
        card({"A1|Utama|2026-03-01|10", "A2|Utama|2026-03-01|4", "A2|Toko|2026-03-01|6",
              "A2|Toko|2026-03-20|1"});
        TStokTakingDocument doc;
        doc.New();
        // The date is the 31st, so the first readings include every March row.
        doc.SetDate(QDate(2026, 3, 31));
        TKwDataset& lines = *doc.Lines();
        auto line = [&](const char* field) { return Dec(lines[field].value()); };

        lines.append();
        // Picking A1 in Utama with no count yet gives qty = 0 − 10 = −10.
        const TDataBarang a1 = Picked(doc, "A1", m_utama);
        QCOMPARE(a1.totalstok, Decimal(10));
        QCOMPARE(a1.hargapokok, Decimal(1000));
        doc.FillLineFromItem(a1);
        QCOMPARE(line("sebelum"), Decimal(10));
        QCOMPARE(line("qty"), Decimal(-10));
        QCOMPARE(line("harga"), Decimal(1000));
        lines.edit();
        lines["sekarang"].setValue("7");
        doc.RecalcLine();
        QCOMPARE(line("qty"), Decimal(-3));

        // Another item on the same line: its own stock.
        doc.FillLineFromItem(Picked(doc, "A2", m_utama));
        QCOMPARE(lines["kodebarang"].asString(), QString("A2"));
        QCOMPARE(line("sebelum"), Decimal(4));
        QCOMPARE(line("qty"), Decimal(3));
        // Another warehouse.
        doc.SetLineWarehouse(m_toko, "Toko");
        QCOMPARE(line("sebelum"), Decimal(7));
        QCOMPARE(line("qty"), Decimal(0));
        // Another date: the row of the 20th is after it.
        doc.SetDate(QDate(2026, 3, 10));
        QCOMPARE(line("sebelum"), Decimal(6));
        QCOMPARE(line("qty"), Decimal(1));
        QCOMPARE(doc.Total(), Decimal(7 * 500)); // counted x the item's cost price

        // The same item and warehouse on a second line is refused; the line stays as it was.
        lines.append();
        QCOMPARE(Refusal([&] { doc.FillLineFromItem(Picked(doc, "A2", m_toko)); }),
                 QString("Barang A2 di gudang Toko sudah ada pada baris lain"));
        QCOMPARE(lines["kodebarang"].asString(), QString(""));
        doc.FillLineFromItem(Picked(doc, "A2", m_utama));
        QCOMPARE(lines.recordCount(), 2);
    }

    // Another workstation books stock between the window's reading and the save: the stored
    // difference is the one against the card the adjustment is booked on.
    void sebelumIsReadAgainWhenSaved()
    {
        card({"A1|Utama|2026-03-01|10"});
        TStokTakingDocument doc;
        // Reading the file already fills the temporary detail with sebelum 10.
        DocumentFile::Read(doc, file("2026-03-05", {"A1|Utama|7"}));
        QCOMPARE(Dec(GetRow("SELECT sebelum FROM stoktaking_detailtemp").value("sebelum")), Decimal(10));
        // A row of +2 dated the 4th is booked after that reading but before the document's date of
        // the 5th.
        card({"A1|Utama|2026-03-04|2"});
        // The save reads sebelum again as 12 and stores 7 − 12 = −5, which leaves the stock at 7.
        // The in-memory line shows the new sebelum.
        const QString number = doc.Save();
        QCOMPARE(Dec(GetRow("SELECT qty FROM stoktaking_detail WHERE nostoktaking=" + QuotedSQL(number))
                         .value("qty")),
                 Decimal(-5));
        QCOMPARE(m_fx->stock("A1", m_utama), Decimal(7));
        QCOMPARE(Dec(doc.Lines()->fieldByName("sebelum")->value()), Decimal(12));
    }

    // Unposting removes exactly the document's own rows; posting again books the stored
    // difference without reading the card again; a stored document loads with its count.
    void unpostPostAndLoad()
    {
        card({"A1|Utama|2026-03-01|10", "A2|Utama|2026-03-01|3"});
        TStokTakingDocument doc;
        DocumentFile::Read(doc, file("2026-03-05", {"A1|Utama|7"}));
        const QString number = doc.Save();
        // An A2 row carries the document's number but type 2. `others` counts every row that is
        // not both this number and type 4, so this row shows that unposting matches on number and
        // type together.
        ExecSQL("INSERT INTO kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, "
                "jenistransaksi) VALUES ('A2', " +
                QString::number(m_utama) + ", 2, " + QuotedSQL(number) + ", '2026-03-06', 1, 2)");
        const QString others =
            "SELECT COUNT(*) FROM kartu_stok WHERE NOT (kodetransaksi=" + QuotedSQL(number) +
            " AND jenistransaksi=4)";
        // Taken after the save and the extra insert, so it holds every row except the document's
        // own.
        const int otherRows = m_fx->count(others);

        DocumentStore::Unpost(TStokTakingDocument::Def(), number);
        QCOMPARE(m_fx->count("SELECT COUNT(*) FROM kartu_stok WHERE jenistransaksi=4"), 0);
        QCOMPARE(m_fx->count(others), otherRows);
        // Only the document's −3 is gone, so the stock is back to the card's 10.
        QCOMPARE(m_fx->stock("A1", m_utama), Decimal(10));

        // The loaded line joins the warehouse name and the unit name. sebelum is 10, read without
        // the document's unposted rows.
        doc.Load(number);
        TKwDataset& lines = *doc.Lines();
        QCOMPARE(Dec(lines["sebelum"].value()), Decimal(10));
        QCOMPARE(Dec(lines["sekarang"].value()), Decimal(7));
        QCOMPARE(Dec(lines["qty"].value()), Decimal(-3));
        QCOMPARE(lines["asalgudang"].asString(), QString("Utama"));
        QCOMPARE(lines["satuan"].asString(), QString("PCS"));

        // +5 on the 2nd, before the date. Posting books the stored −3 unchanged: 10 + 5 − 3 = 12.
        card({"A1|Utama|2026-03-02|5"});
        DocumentStore::Post(TStokTakingDocument::Def(), number);
        QCOMPARE(Dec(GetRow("SELECT qty FROM stoktaking_detail").value("qty")), Decimal(-3));
        QCOMPARE(m_fx->stock("A1", m_utama), Decimal(12));

        // Shown as a file: the stored difference, sebelum at the date without the document's own
        // rows, and the count.
        const QJsonObject shown = DocumentFile::Show(TStokTakingDocument::Def(), number);
        const QJsonObject line = shown.value("stoktaking_detail").toArray().first().toObject();
        QCOMPARE(line.value("qty").toString(), QString("-3"));
        // sebelum at the date is 10 + 5 = 15, and the shown count is 15 − 3 = 12. The total of
        // 7000 is the count of 7 at save time times A1's cost of 1000.
        QCOMPARE(line.value("sebelum").toString(), QString("15"));
        QCOMPARE(line.value("sekarang").toString(), QString("12"));
        QCOMPARE(shown.value("total").toString(), QString("7000"));

        // The Delete follows an Unpost, so the card rows are already gone when the document's rows
        // are deleted.
        DocumentStore::Unpost(TStokTakingDocument::Def(), number);
        DocumentStore::Delete(TStokTakingDocument::Def(), number);
        QCOMPARE(m_fx->count("SELECT COUNT(*) FROM stoktaking_detail"), 0);
        QCOMPARE(m_fx->count("SELECT COUNT(*) FROM stoktaking"), 0);
        // otherRows already included the A2 row of type 2. The +1 is the card row added for the
        // 2nd.
        QCOMPARE(m_fx->count(others), otherRows + 1); // the receipt of the 2nd stays
    }
};

QTEST_GUILESS_MAIN(TestStokTaking)
#include "tst_stoktaking.moc"
