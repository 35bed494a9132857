// The return of goods out through its document logic: every item limited to what the goods out
// issued of it (its lines together, in base units) less what the other returns took, checked
// again inside the save; the goods out's `retur` flag following its stored returns; the stock
// card of the return warehouse moved by exactly the returned quantity; its note printed.

#include "OutgoingFixture.h"
#include "TestServer.h"
#include "db/KwDataset.h"
#include "db/TypeUnit.h"
#include "framework/DocumentStore.h"
#include "outgoing/ReturKeluarDocument.h"
#include "printing/NotaPrint.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {

// Runs the action and returns the EKwError message it throws, or an empty string when it
// completes; any other exception passes through.
QString Refusal(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EKwError& e) {
        return e.message();
    }
    return QString();
}

} // namespace

// Drives TReturKeluarDocument and DocumentStore directly, with no command layer, checking limits,
// flags, stock and the printed note.
class TestReturKeluar : public QObject
{
    Q_OBJECT
    std::unique_ptr<OutgoingFixture> m_fx;

    OutgoingFixture& fx() { return *m_fx; }
    // The return's definition, used with DocumentStore to unpost and delete stored returns.
    const TDocumentDef& def() const { return TReturKeluarDocument::Def(); }

    // Goods out of the given lines against an order of 50 pieces of A1 and A2 each.
    QString goodsOut(const QString& lines)
    {
        // Each call adds 100 pieces of A1 and A2; init empties the stock tables first, so every
        // test or data row starts from 100 each.
        fx().stockIn("A1", "100");
        fx().stockIn("A2", "100");
        const QString order =
            fx().saveOrder(R"([{"kodebarang": "A1", "qty": 50}, {"kodebarang": "A2", "qty": 50}])");
        // The goods out covers only the given lines, even though the order also has 50 pieces of
        // A2.
        return fx().saveGoodsOut(order, lines);
    }
    // Builds the return's JSON by splicing text; `more` is placed right before the detail key, so
    // it must end with ", ", as with `"idgudangretur": N, ` below.
    QJsonObject returnFile(const QString& nonota, const QString& lines, const QString& more = QString())
    {
        return fx().json(R"({"tanggal": "2026-03-05", "nonota": ")" + nonota +
                         R"(", "idkaryawan": KEPADA, )" + more + R"("returkeluar_detail": )" + lines + "}");
    }
    // Returns the saved return's number; a refusal propagates as EKwError.
    QString saveReturn(const QString& nonota, const QString& lines, const QString& more = QString())
    {
        TReturKeluarDocument doc;
        DocumentFile::Read(doc, returnFile(nonota, lines, more));
        return doc.Save();
    }
    // The goods out's `retur` column, read straight from the table.
    int returFlag(const QString& nonota)
    {
        return KwDB->GetInt("SELECT retur FROM keluar WHERE nonota=" + QuotedSQL(nonota));
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_fx = std::make_unique<OutgoingFixture>("returkeluar");
    }
    void cleanupTestCase() { m_fx.reset(); }
    // Runs before every test function and every data row; detail tables are emptied before their
    // headers.
    void init()
    {
        for (const char* table :
             {"returkeluar_detail", "returkeluar", "keluar", "orderkeluar", "kartu_stok", "barang_stok"})
            ExecSQL(QString("DELETE FROM ") + table);
    }

    // What may still be returned of an item: the goods out's lines of it together, less the
    // other returns; in the unit of those lines, or in pieces when their units differ.
    void limitOfAnItem_data()
    {
        // lines are the goods out's lines, earlier the quantities of returns saved beforehand,
        // unit and offered what the read line shows, qty the quantity tried, and refusal the
        // expected message (empty when the save must pass).
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QStringList>("earlier");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("refusal");
        const QString ten = R"([{"kodebarang": "A1", "qty": 10}])";
        const QString over = "Qty retur barang A1 melebihi qty keluar (sisa %1 PCS)";
        // 10 issued − 3 returned = 7 offered, and 7 passes.
        QTest::newRow("a return of 3 offers 7") << ten << QStringList{"3"} << "PCS"
                                                << "7"
                                                << "7" << QString();
        QTest::newRow("a return of 3 refuses 9") << ten << QStringList{"3"} << "PCS"
                                                 << "7"
                                                 << "9" << over.arg(7);
        // 10 − 2 − 3 = 5 left, so 6 is refused.
        QTest::newRow("returns of 2 and 3 leave 5") << ten << QStringList{"2", "3"} << "PCS"
                                                    << "5"
                                                    << "6" << over.arg(5);
        // The two lines of A1 are added once: 4 + 6 = 10, − 3 = 7.
        QTest::newRow("two lines of pieces, summed once")
            << R"([{"kodebarang": "A1", "qty": 4}, {"kodebarang": "A1", "qty": 6}])" << QStringList{"3"}
            << "PCS"
            << "7"
            << "7" << QString();
        // One box is 12 pieces, plus 6 pieces = 18; because the units differ, the limit is given
        // in pieces and 19 is refused.
        QTest::newRow("a box and pieces, counted in pieces")
            << R"([{"kodebarang": "A1", "qty": 1, "idsatuan": BOX}, {"kodebarang": "A1", "qty": 6}])"
            << QStringList{} << "PCS"
            << "18"
            << "19" << over.arg(18);
        // Both issued units are boxes, so the earlier return of 1, saved with no unit, leaves 2 −
        // 1 = 1 box.
        QTest::newRow("boxes stay boxes")
            << R"([{"kodebarang": "A1", "qty": 2, "idsatuan": BOX}])" << QStringList{"1"} << "BOX"
            << "1"
            << "1" << QString();
        // A negative quantity gets its own message, not the over-limit one.
        QTest::newRow("minus 5 refused") << ten << QStringList{} << "PCS"
                                         << "10"
                                         << "-5"
                                         << "Qty tidak boleh minus. (A1)";
    }
    void limitOfAnItem()
    {
        QFETCH(QString, lines);
        QFETCH(QStringList, earlier);
        QFETCH(QString, unit);
        QFETCH(QString, offered);
        QFETCH(QString, qty);
        QFETCH(QString, refusal);
        // Each row gets a fresh goods out, because init cleared the previous one.
        const QString nonota = goodsOut(lines);
        for (const QString& q : earlier)
            saveReturn(nonota, R"([{"kodebarang": "A1", "qty": )" + q + "}]");
        // Stock in the goods out's warehouse after the issue, so the rise can be measured against
        // it.
        const Decimal before = fx().stock("A1", fx().gudang);

        TReturKeluarDocument doc;
        DocumentFile::Read(doc, returnFile(nonota, R"([{"kodebarang": "A1", "qty": )" + qty + "}]"));
        // The unit and the offered quantity are already on the line once the file is read, before
        // Save runs.
        TKwDataset& rows = *doc.Lines();
        QCOMPARE(rows["satuan"].asString(), unit);
        QCOMPARE(Decimal::fromVariant(rows["qtyjual"].value()), Decimal::fromString(offered));
        QCOMPARE(Refusal([&] { doc.Save(); }), refusal);
        if (!refusal.isEmpty())
            return;
        // Booked once, into the goods out's own warehouse (proposed), in pieces.
        const Decimal pieces = Decimal::fromString(qty) * (unit == "BOX" ? Decimal(12) : Decimal(1));
        // Exactly one stock-card row carries the return's number, so the line was booked only
        // once.
        QCOMPARE(
            KwDB->GetInt("SELECT COUNT(*) FROM kartu_stok WHERE kodetransaksi=" + QuotedSQL(doc.Number())),
            1);
        // No idgudangretur is in the file, so the pieces go back into fx().gudang, the goods out's
        // warehouse.
        QCOMPARE(fx().stock("A1", fx().gudang), before + pieces);
        QCOMPARE(returFlag(nonota), 1);
    }

    // A stored return being changed is limited by the other returns, not by the whole line.
    void changedReturnKeepsTheOthers()
    {
        const QString nonota = goodsOut(R"([{"kodebarang": "A1", "qty": 10}])");
        // The first return takes 4 and the second 3, leaving 3 of the 10 unreturned.
        const QString first = saveReturn(nonota, R"([{"kodebarang": "A1", "qty": 4}])");
        saveReturn(nonota, R"([{"kodebarang": "A1", "qty": 3}])");
        // Unposted before loading, so it can be changed and saved again.
        DocumentStore::Unpost(def(), first);
        TReturKeluarDocument doc;
        doc.Load(first);
        // The offer is 10 − 3 = 7: the return's own 4 does not count against itself.
        QCOMPARE(Decimal::fromVariant((*doc.Lines())["qtyjual"].value()), Decimal(7));
        doc.SetLineQty(Decimal(8));
        // CheckLine reports the over-limit line before saving, and Save refuses it again.
        QCOMPARE(doc.CheckLine(), TReturnDocument::LineCheck::OverLimit);
        QCOMPARE(Refusal([&] { doc.Save(); }),
                 QString("Qty retur barang A1 melebihi qty keluar (sisa 7 PCS)"));
        doc.SetLineQty(Decimal(7));
        // Saving a loaded return keeps its number.
        QCOMPARE(doc.Save(), first);
    }

    // The goods out is marked while a return of it is stored: it cannot be unposted; deleting
    // one of two returns keeps the mark, deleting the last clears it.
    void goodsOutFlagFollowsItsReturns()
    {
        const QString nonota = goodsOut(R"([{"kodebarang": "A1", "qty": 10}])");
        // The first return names the branch warehouse, so its piece lands there instead of in the
        // goods out's warehouse.
        const QString first = saveReturn(nonota, R"([{"kodebarang": "A1", "qty": 1}])",
                                         R"("idgudangretur": )" + QString::number(fx().cabang) + ", ");
        QCOMPARE(fx().stock("A1", fx().cabang), Decimal(1));
        QCOMPARE(returFlag(nonota), 1);
        // A goods out with a stored return cannot be unposted.
        QCOMPARE(Refusal([&] { DocumentStore::Unpost(TKeluarDocument::Def(), nonota); }),
                 QString("Barang keluar ini sudah diretur, tidak bisa di-unposting"));
        // The second return has no idgudangretur, so its 2 pieces go to the goods out's own
        // warehouse.
        const QString second = saveReturn(nonota, R"([{"kodebarang": "A1", "qty": 2}])");
        DocumentStore::Unpost(def(), first);
        // Unposting the first return takes its one piece back out of the branch.
        QCOMPARE(fx().stock("A1", fx().cabang), Decimal(0));
        DocumentStore::Delete(def(), first);
        // The second return is still stored, so the flag stays at 1.
        QCOMPARE(returFlag(nonota), 1);
        DocumentStore::Unpost(def(), second);
        DocumentStore::Delete(def(), second);
        QCOMPARE(returFlag(nonota), 0);
        // With no return left, the goods out really is unposted here, which the next refusal
        // depends on.
        QCOMPARE(Refusal([&] { DocumentStore::Unpost(TKeluarDocument::Def(), nonota); }), QString());
        // An unposted goods out takes no return.
        const auto before = TestDatabase::Checksums(fx().database());
        QCOMPARE(Refusal([&] { saveReturn(nonota, R"([{"kodebarang": "A1", "qty": 1}])"); }),
                 "Barang keluar " + nonota + " belum diposting");
        QCOMPARE(TestDatabase::Checksums(fx().database()), before);
    }

    void refusals_data()
    {
        // drop names the key removed from the file; an empty QString removes nothing.
        QTest::addColumn<QString>("drop");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("message");
        QTest::newRow("no goods out") << "nonota"
                                      << R"([{"kodebarang": "A1", "qty": 1}])"
                                      << "Nomor Nota harus diisi";
        QTest::newRow("no employee") << "idkaryawan"
                                     << R"([{"kodebarang": "A1", "qty": 1}])"
                                     << "Karyawan harus diisi";
        QTest::newRow("no lines") << QString() << "[]"
                                  << "detail barang tidak boleh kosong";
        // %1 is filled with the goods out's number when compared; A2 was ordered but not issued.
        QTest::newRow("item not issued") << QString() << R"([{"kodebarang": "A2", "qty": 1}])"
                                         << "Barang A2 tidak ada dalam barang keluar %1";
    }
    void refusals()
    {
        QFETCH(QString, drop);
        QFETCH(QString, lines);
        QFETCH(QString, message);
        const QString nonota = goodsOut(R"([{"kodebarang": "A1", "qty": 10}])");
        QJsonObject file = returnFile(nonota, lines);
        file.remove(drop);
        const auto before = TestDatabase::Checksums(fx().database());
        QCOMPARE(Refusal([&] {
                     TReturKeluarDocument doc;
                     DocumentFile::Read(doc, file);
                     doc.Save();
                 }),
                 message.contains("%1") ? message.arg(nonota) : message);
        QCOMPARE(TestDatabase::Checksums(fx().database()), before);
    }

    void notePrinted()
    {
        // The check reads the PDF's text with pdftotext, so the test is skipped without it.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        SetAppDirs(qEnvironmentVariable("TOKORA_SOURCE_DIR"));
        const QString nonota = goodsOut(R"([{"kodebarang": "A1", "qty": 10}])");
        const QString number = saveReturn(nonota, R"([{"kodebarang": "A1", "qty": 3, "memo": "bocor"}])");
        QTemporaryDir dir;
        const QString pdf = dir.filePath("nota.pdf");
        NotaPrint::toPdf(dkReturKeluar, number, pdf);
        QProcess text;
        text.start("pdftotext", {"-layout", pdf, "-"});
        // Waits up to 30 s for the text before reading it.
        text.waitForFinished(30000);
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        // "Sabun" is A1's item name, and "bocor" is the line's memo.
        for (const QString& expected : {number, nonota, QString("Sabun"), QString("bocor")})
            QVERIFY2(printed.contains(expected), qPrintable(expected + " not in:\n" + printed));
    }
};

// A full application object is created, unlike the command tests, because this test prints.
QTEST_MAIN(TestReturKeluar)
#include "tst_returkeluar.moc"
