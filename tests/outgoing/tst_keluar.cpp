// Goods out and the outgoing order through their document logic: quantities compared in the
// item's base unit, the lines of an item counted together, the checks made again inside the
// save's transaction (also against a second workstation), the order's flags following its
// goods out, and refusals that write nothing.

#include "OutgoingFixture.h"
#include "TestServer.h"
#include "db/KwDataset.h"
#include "db/TypeUnit.h"
#include "framework/DocumentStore.h"
#include "outgoing/OrderIssues.h"
#include "printing/NotaPrint.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <future>
#include <thread>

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

// What a document took off the stock card, in base units.
Decimal CardOut(const QString& number)
{
    return KwDB->GetDecimal("SELECT COALESCE(SUM(stok_out),0) FROM kartu_stok WHERE kodetransaksi=" +
                            QuotedSQL(number));
}

// A second workstation: a connection of its own on another thread.
class SecondWorkstation
{
public:
    explicit SecondWorkstation(const QString& database) : m_database(database) {}

    // Runs statements on the second connection in one transaction: those before `pause` run,
    // then `paused` is signalled and the transaction waits `holdMs` before the rest and COMMIT.
    void Run(const QStringList& statements, int pause, std::promise<void>& paused, int holdMs)
    {
        const QString name = "second-workstation";
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QMYSQL", name);
            db.setHostName(TestServer::host());
            db.setPort(TestServer::port());
            db.setUserName(TestServer::user());
            db.setPassword(TestServer::password());
            db.setDatabaseName(m_database);
            if (!db.open()) {
                errors << db.lastError().text();
                paused.set_value();
            } else {
                exec(db, "SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED");
                exec(db, "START TRANSACTION");
                for (int i = 0; i < statements.size(); ++i) {
                    if (i == pause) {
                        paused.set_value();
                        std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
                    }
                    exec(db, statements[i]);
                }
                exec(db, "COMMIT");
                if (pause >= statements.size())
                    paused.set_value();
            }
        }
        QSqlDatabase::removeDatabase(name);
    }

    QStringList errors;

private:
    void exec(QSqlDatabase& db, const QString& sql)
    {
        QSqlQuery q(db);
        if (!q.exec(sql))
            errors << sql.left(60) + ": " + q.lastError().text();
        while (q.nextResult()) {
        }
    }
    QString m_database;
};

} // namespace

class TestKeluar : public QObject
{
    Q_OBJECT
    std::unique_ptr<OutgoingFixture> m_fx;

    OutgoingFixture& fx() { return *m_fx; }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_fx = std::make_unique<OutgoingFixture>("keluar");
    }
    void cleanupTestCase() { m_fx.reset(); }
    // Every case starts without documents and stock.
    void init()
    {
        for (const char* table : {"keluar", "orderkeluar", "kartu_stok", "barang_stok"})
            ExecSQL(QString("DELETE FROM ") + table);
    }

    // An order of 10 boxes of 12 pieces is issued as 60 pieces, then as 5 boxes: partly, then
    // fully issued, the stock card down by 120 pieces; nothing more can be issued against it.
    // Deleting the goods out brings the flags back, and the order can be deleted again.
    void orderIssuedInTwoParts()
    {
        fx().stockIn("A1", "200");
        const QString order = fx().saveOrder(R"([{"kodebarang": "A1", "qty": 10, "idsatuan": BOX}])");
        QCOMPARE(fx().flags(order), QString("0/0"));

        const QString first = fx().saveGoodsOut(order, R"([{"kodebarang": "A1", "qty": 60}])");
        QCOMPARE(fx().flags(order), QString("1/0"));
        QCOMPARE(fx().stock("A1", fx().gudang), Decimal(140));
        QCOMPARE(CardOut(first), Decimal(60));

        // The second part takes what is open, in boxes: 60 pieces are 5 boxes.
        TKeluarDocument second;
        DocumentFile::Read(second,
                           fx().goodsOutFile(order, R"([{"kodebarang": "A1", "qty": 5, "idsatuan": BOX}])"));
        second.Lines().lines()->first();
        QCOMPARE(Decimal::fromVariant(second.Lines().lines()->fieldByName("qtykurang")->value()), Decimal(5));
        const QString secondNumber = second.Save();
        QCOMPARE(fx().flags(order), QString("1/1"));
        QCOMPARE(fx().stock("A1", fx().gudang), Decimal(80));
        QCOMPARE(CardOut(secondNumber), Decimal(60));

        QCOMPARE(Refusal([&] { fx().saveGoodsOut(order, R"([{"kodebarang": "A1", "qty": 1}])"); }),
                 "Order " + order + " sudah keluar penuh");

        DocumentStore::Unpost(TKeluarDocument::Def(), secondNumber);
        DocumentStore::Delete(TKeluarDocument::Def(), secondNumber);
        QCOMPARE(fx().flags(order), QString("1/0"));
        QCOMPARE(Refusal([&] { DocumentStore::Unpost(TOrderKeluarDocument::Def(), order); }), QString());
        QCOMPARE(Refusal([&] { DocumentStore::Delete(TOrderKeluarDocument::Def(), order); }),
                 QString(TOrderKeluarDocument::MsgUsed));
        DocumentStore::Unpost(TKeluarDocument::Def(), first);
        DocumentStore::Delete(TKeluarDocument::Def(), first);
        QCOMPARE(fx().flags(order), QString("0/0"));
        QCOMPARE(fx().stock("A1", fx().gudang), Decimal(200));
        DocumentStore::Delete(TOrderKeluarDocument::Def(), order);
        QCOMPARE(Count("SELECT COUNT(*) FROM orderkeluardetail WHERE noorderkeluar=" + QuotedSQL(order)), 0);
    }

    // With 7 pieces on hand, the lines of an item together stay within them, whatever their
    // units; an order of 20 pieces leaves the stock as the limit. A refused save writes nothing.
    void stockOnHand_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("refusal");
        const QString overStock = "Qty barang A1 melebihi stok persediaan (tersedia 7 PCS)";
        QTest::newRow("7 on one line") << R"([{"kodebarang": "A1", "qty": 7}])" << QString();
        QTest::newRow("8 on one line") << R"([{"kodebarang": "A1", "qty": 8}])" << overStock;
        QTest::newRow("4 and 4 on two lines")
            << R"([{"kodebarang": "A1", "qty": 4}, {"kodebarang": "A1", "qty": 4}])" << overStock;
        QTest::newRow("3 and 4 on two lines")
            << R"([{"kodebarang": "A1", "qty": 3}, {"kodebarang": "A1", "qty": 4}])" << QString();
        QTest::newRow("one box of 12") << R"([{"kodebarang": "A1", "qty": 1, "idsatuan": BOX}])" << overStock;
        QTest::newRow("a half box and one piece")
            << R"([{"kodebarang": "A1", "qty": 0.5, "idsatuan": BOX}, {"kodebarang": "A1", "qty": 1}])"
            << QString();
        QTest::newRow("a half box and two pieces")
            << R"([{"kodebarang": "A1", "qty": 0.5, "idsatuan": BOX}, {"kodebarang": "A1", "qty": 2}])"
            << overStock;
        QTest::newRow("negative") << R"([{"kodebarang": "A1", "qty": -1}])"
                                  << "Qty barang A1 tidak boleh kurang dari 0";
        QTest::newRow("an unknown item")
            << R"([{"kodebarang": "A1", "qty": 1}, {"kodebarang": "ZZ9", "qty": 1}])"
            << "Barang ZZ9 tidak ditemukan";
        QTest::newRow("two unknown items, the first line's refused")
            << R"([{"kodebarang": "A1", "qty": 1}, {"kodebarang": "ZZ9", "qty": 1}, {"kodebarang": "ZZ1", "qty": 1}])"
            << "Barang ZZ9 tidak ditemukan";
        QTest::newRow("an unknown item after a line below 0")
            << R"([{"kodebarang": "A1", "qty": -1}, {"kodebarang": "ZZ9", "qty": 1}])"
            << "Barang ZZ9 tidak ditemukan";
        QTest::newRow("a unit without conversion")
            << R"([{"kodebarang": "A1", "qty": 1}, {"kodebarang": "A2", "qty": 1, "idsatuan": BOX}])"
            << "Satuan barang A2 tidak punya konversi ke satuan dasarnya";
        QTest::newRow("no lines") << "[]"
                                  << "detail barang tidak boleh kosong";
        QTest::newRow("not on the order") << R"([{"kodebarang": "A2", "qty": 1}])"
                                          << "Barang A2 tidak ada dalam order %1";
    }
    void stockOnHand()
    {
        QFETCH(QString, lines);
        QFETCH(QString, refusal);
        fx().stockIn("A1", "7");
        fx().stockIn("A2", "7");
        const QString order = fx().saveOrder(R"([{"kodebarang": "A1", "qty": 20}])");
        const auto before = TestDatabase::Checksums(fx().database());
        QString number;
        QCOMPARE(Refusal([&] { number = fx().saveGoodsOut(order, lines); }),
                 refusal.contains("%1") ? refusal.arg(order) : refusal);
        if (!refusal.isEmpty()) {
            QCOMPARE(TestDatabase::Checksums(fx().database()), before);
            return;
        }
        QCOMPARE(fx().flags(order), QString("1/0"));
        QVERIFY(fx().stock("A1", fx().gudang) >= Decimal());
    }

    // The order limits what goes out, in base units: 10 pieces ordered, 4 issued, 6 open.
    void openOnTheOrder_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("6 open") << R"([{"kodebarang": "A1", "qty": 6}])" << QString();
        QTest::newRow("7 of 6 open") << R"([{"kodebarang": "A1", "qty": 7}])"
                                     << "Qty barang A1 melebihi order (sisa 6 PCS)";
        QTest::newRow("a box of 12 of 6 open") << R"([{"kodebarang": "A1", "qty": 1, "idsatuan": BOX}])"
                                               << "Qty barang A1 melebihi order (sisa 6 PCS)";
        QTest::newRow("3 and 4") << R"([{"kodebarang": "A1", "qty": 3}, {"kodebarang": "A1", "qty": 4}])"
                                 << "Qty barang A1 melebihi order (sisa 6 PCS)";
    }
    void openOnTheOrder()
    {
        QFETCH(QString, lines);
        QFETCH(QString, refusal);
        fx().stockIn("A1", "100");
        const QString order = fx().saveOrder(R"([{"kodebarang": "A1", "qty": 10}])");
        fx().saveGoodsOut(order, R"([{"kodebarang": "A1", "qty": 4}])");
        QCOMPARE(Refusal([&] { fx().saveGoodsOut(order, lines); }), refusal);
        QCOMPARE(fx().flags(order), QString(refusal.isEmpty() ? "1/1" : "1/0"));
    }

    // Another workstation issues the last 7 pieces after this one's check passed: its goods
    // out is committed before this save starts, or while this save waits for the items. This
    // save is refused and the stock never goes below 0.
    void secondWorkstationTakesTheLastPieces_data()
    {
        QTest::addColumn<int>("holdMs");
        QTest::newRow("committed before the save") << 0;
        QTest::newRow("committed while the save waits") << 700;
    }
    void secondWorkstationTakesTheLastPieces()
    {
        QFETCH(int, holdMs);
        fx().stockIn("A1", "7");
        const QString order = fx().saveOrder(R"([{"kodebarang": "A1", "qty": 7}])");
        const QString theirs = fx().saveOrder(R"([{"kodebarang": "A1", "qty": 7}])");
        TKeluarDocument mine;
        DocumentFile::Read(mine, fx().goodsOutFile(order, R"([{"kodebarang": "A1", "qty": 7}])"));
        mine.Lines().lines()->first();
        QCOMPARE(mine.CheckLine(), TKeluarDocument::LineCheck::Ok);

        // The other workstation saves as the program does: items locked, header, lines, card.
        const QStringList statements{
            "SELECT kodebarang FROM barang WHERE kodebarang IN ('A1') ORDER BY kodebarang FOR UPDATE",
            "INSERT INTO keluar (nonota, noorderkeluar, tanggal, idgudang, iduser, posting) VALUES "
            "('LAIN', " +
                QuotedSQL(theirs) + ", '2026-03-03', " + QString::number(fx().gudang) + ", 1, 1)",
            "INSERT INTO keluardetail (nonota, nourut, kodebarang, qty, idsatuan, hargajual) VALUES ('LAIN', "
            "1, "
            "'A1', 7, " +
                QString::number(fx().pcs) + ", 0)",
            "CALL sp_kartu_stok_keluar('LAIN')"};
        SecondWorkstation other(fx().database());
        std::promise<void> paused;
        std::thread thread(
            [&] { other.Run(statements, holdMs > 0 ? 2 : statements.size(), paused, holdMs); });
        paused.get_future().wait();
        const QString refusal = Refusal([&] { mine.Save(); });
        thread.join();
        QCOMPARE(other.errors, QStringList());
        QCOMPARE(refusal, QString("Qty barang A1 melebihi stok persediaan (tersedia 0 PCS)"));
        QCOMPARE(fx().stock("A1", fx().gudang), Decimal(0));
        QCOMPARE(Count("SELECT COUNT(*) FROM keluar"), 1);
        QCOMPARE(fx().flags(order), QString("0/0"));
    }

    // The order's flags follow its stored goods out: a fully issued order whose quantity is
    // raised is open again; it cannot be lowered below what went out; posting changes nothing.
    void flagsFollowAChangedOrder()
    {
        fx().stockIn("A1", "100");
        const QString order = fx().saveOrder(R"([{"kodebarang": "A1", "qty": 1, "idsatuan": BOX}])");
        fx().saveGoodsOut(order, R"([{"kodebarang": "A1", "qty": 12}])");
        QCOMPARE(fx().flags(order), QString("1/1"));

        DocumentStore::Unpost(TOrderKeluarDocument::Def(), order);
        TOrderKeluarDocument doc;
        DocumentFile::Read(doc, fx().json(R"({"noorderkeluar": ")" + order +
                                          R"(", "orderkeluardetail": [{"kodebarang": "A1", "qty": 11}]})"));
        QCOMPARE(Refusal([&] { doc.Save(); }),
                 QString("Qty barang A1 kurang dari yang sudah dikeluarkan (12 PCS)"));
        DocumentFile::Read(
            doc, fx().json(R"({"noorderkeluar": ")" + order +
                           R"(", "orderkeluardetail": [{"kodebarang": "A1", "qty": 2, "idsatuan": BOX}]})"));
        QCOMPARE(doc.Save(), order);
        QCOMPARE(fx().flags(order), QString("1/0"));
        QCOMPARE(Count("SELECT posting FROM orderkeluar WHERE noorderkeluar=" + QuotedSQL(order)), 1);
        DocumentStore::Unpost(TOrderKeluarDocument::Def(), order);
        DocumentStore::Post(TOrderKeluarDocument::Def(), order);
        QCOMPARE(fx().flags(order), QString("1/0"));
        fx().saveGoodsOut(order, R"([{"kodebarang": "A1", "qty": 1, "idsatuan": BOX}])");
        QCOMPARE(fx().flags(order), QString("1/1"));
    }

    // A save sets the order's flags from what its checks read: they are the ones the recompute
    // from the stored goods out gives, in base units, whatever part of the order the lines
    // cover. An order of a box of A1 (12 pieces) and 5 pieces of A2; "earlier" is saved first,
    // then "lines" as a new goods out, or as that earlier one changed.
    void flagsSetBySaving_data()
    {
        QTest::addColumn<QString>("earlier");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<bool>("change");
        QTest::addColumn<QString>("flags");
        QTest::newRow("one item of two")
            << QString() << R"([{"kodebarang": "A1", "qty": 12}])" << false << "1/0";
        QTest::newRow("the other item issued before")
            << R"([{"kodebarang": "A2", "qty": 5}])"
            << R"([{"kodebarang": "A1", "qty": 1, "idsatuan": BOX}])" << false << "1/1";
        QTest::newRow("the other item partly issued before")
            << R"([{"kodebarang": "A2", "qty": 4}])"
            << R"([{"kodebarang": "A1", "qty": 12}])" << false << "1/0";
        QTest::newRow("the rest of both items")
            << R"([{"kodebarang": "A1", "qty": 5}, {"kodebarang": "A2", "qty": 1}])"
            << R"([{"kodebarang": "A1", "qty": 0.5, "idsatuan": BOX}, {"kodebarang": "A1", "qty": 1},
                   {"kodebarang": "A2", "qty": 4}])"
            << false << "1/1";
        QTest::newRow("one piece short")
            << R"([{"kodebarang": "A1", "qty": 5}, {"kodebarang": "A2", "qty": 5}])"
            << R"([{"kodebarang": "A1", "qty": 0.5, "idsatuan": BOX}])" << false << "1/0";
        QTest::newRow("changed to the whole order")
            << R"([{"kodebarang": "A1", "qty": 12}, {"kodebarang": "A2", "qty": 4}])"
            << R"([{"kodebarang": "A1", "qty": 1, "idsatuan": BOX}, {"kodebarang": "A2", "qty": 5}])" << true
            << "1/1";
        QTest::newRow("changed to less")
            << R"([{"kodebarang": "A1", "qty": 12}, {"kodebarang": "A2", "qty": 5}])"
            << R"([{"kodebarang": "A1", "qty": 11}, {"kodebarang": "A2", "qty": 5}])" << true << "1/0";
    }
    void flagsSetBySaving()
    {
        QFETCH(QString, earlier);
        QFETCH(QString, lines);
        QFETCH(bool, change);
        QFETCH(QString, flags);
        fx().stockIn("A1", "100");
        fx().stockIn("A2", "100");
        const QString order = fx().saveOrder(
            R"([{"kodebarang": "A1", "qty": 1, "idsatuan": BOX}, {"kodebarang": "A2", "qty": 5}])");
        const QString first = earlier.isEmpty() ? QString() : fx().saveGoodsOut(order, earlier);
        if (change) {
            DocumentStore::Unpost(TKeluarDocument::Def(), first);
            TKeluarDocument doc;
            QJsonObject file = fx().goodsOutFile(order, lines);
            file.insert("nonota", first);
            DocumentFile::Read(doc, file);
            QCOMPARE(doc.Save(), first);
        } else {
            fx().saveGoodsOut(order, lines);
        }
        QCOMPARE(fx().flags(order), flags);
        OrderIssues::LockAndUpdateFlags(order);
        QCOMPARE(fx().flags(order), flags);
    }

    // A line written to the working lines behind the document's back (not in the lines it
    // holds) is locked, checked and saved like the others.
    void aLineTheDocumentDoesNotHold()
    {
        fx().stockIn("A1", "10");
        fx().stockIn("A2", "10");
        const QString order =
            fx().saveOrder(R"([{"kodebarang": "A1", "qty": 5}, {"kodebarang": "A2", "qty": 5}])");
        TKeluarDocument doc;
        DocumentFile::Read(doc, fx().goodsOutFile(order, R"([{"kodebarang": "A1", "qty": 5}])"));
        ExecSQL(
            "INSERT INTO keluardetailtemp (kodebarang, namabarang, qty, idsatuan, satuan, subtotal) VALUES "
            "('A2', 'Sikat', 5, " +
            QString::number(fx().pcs) + ", 'PCS', 0)");
        const QString number = doc.Save();
        QCOMPARE(Count("SELECT COUNT(*) FROM keluardetail WHERE nonota=" + QuotedSQL(number)), 2);
        QCOMPARE(fx().stock("A2", fx().gudang), Decimal(5));
        QCOMPARE(fx().flags(order), QString("1/1"));
    }

    // Posting an unposted goods out again books its stock once more: it is checked first.
    void postingAgainChecksTheStock()
    {
        fx().stockIn("A1", "7");
        const QString order = fx().saveOrder(R"([{"kodebarang": "A1", "qty": 7}])");
        const QString first = fx().saveGoodsOut(order, R"([{"kodebarang": "A1", "qty": 7}])");
        DocumentStore::Unpost(TKeluarDocument::Def(), first);
        const QString other = fx().saveOrder(R"([{"kodebarang": "A1", "qty": 5}])");
        fx().saveGoodsOut(other, R"([{"kodebarang": "A1", "qty": 5}])");
        QCOMPARE(Refusal([&] { DocumentStore::Post(TKeluarDocument::Def(), first); }),
                 QString("Qty barang A1 melebihi stok persediaan (tersedia 2 PCS)"));
        QCOMPARE(Count("SELECT posting FROM keluar WHERE nonota=" + QuotedSQL(first)), 0);
        QCOMPARE(fx().stock("A1", fx().gudang), Decimal(2));
        fx().stockIn("A1", "5");
        DocumentStore::Post(TKeluarDocument::Def(), first);
        QCOMPARE(fx().stock("A1", fx().gudang), Decimal(0));
    }

    // A goods out names its order as the order picker offers them: posted, not fully issued.
    void theNamedOrder_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("unposted") << "UPDATE orderkeluar SET posting=0"
                                  << "Order %1 belum diposting";
        QTest::newRow("fully issued") << "UPDATE orderkeluar SET keluarpenuh=1"
                                      << "Order %1 sudah keluar penuh";
        QTest::newRow("gone") << "DELETE FROM orderkeluar"
                              << "Order %1 tidak ditemukan";
    }
    void theNamedOrder()
    {
        QFETCH(QString, setup);
        QFETCH(QString, refusal);
        fx().stockIn("A1", "7");
        const QString order = fx().saveOrder(R"([{"kodebarang": "A1", "qty": 7}])");
        ExecSQL(setup);
        const auto before = TestDatabase::Checksums(fx().database());
        // The employees are named, as the order is not there to give them.
        QJsonObject file = fx().goodsOutFile(order, R"([{"kodebarang": "A1", "qty": 1}])");
        file.insert("idpemohon", fx().pemohon);
        file.insert("idkaryawan", fx().kepada);
        QCOMPARE(Refusal([&] {
                     TKeluarDocument doc;
                     DocumentFile::Read(doc, file);
                     doc.Save();
                 }),
                 refusal.arg(order));
        QCOMPARE(TestDatabase::Checksums(fx().database()), before);
    }

    // A goods out with a return is neither deleted nor unposted; an order line below 0, an
    // item outside the group "Stok" and a missing requester are refused.
    void refusals()
    {
        fx().stockIn("A1", "7");
        const QString order = fx().saveOrder(R"([{"kodebarang": "A1", "qty": 7}])");
        const QString number = fx().saveGoodsOut(order, R"([{"kodebarang": "A1", "qty": 2}])");
        ExecSQL("UPDATE keluar SET retur=1 WHERE nonota=" + QuotedSQL(number));
        QCOMPARE(Refusal([&] { DocumentStore::Unpost(TKeluarDocument::Def(), number); }),
                 QString("Barang keluar ini sudah diretur, tidak bisa di-unposting"));
        ExecSQL("UPDATE keluar SET posting=0 WHERE nonota=" + QuotedSQL(number));
        QCOMPARE(Refusal([&] { DocumentStore::Delete(TKeluarDocument::Def(), number); }),
                 QString(TKeluarDocument::MsgUsed));
        QCOMPARE(Count("SELECT COUNT(*) FROM keluardetail WHERE nonota=" + QuotedSQL(number)), 1);

        QCOMPARE(Refusal([&] { fx().saveOrder(R"([{"kodebarang": "A1", "qty": -1}])"); }),
                 QString("Qty barang A1 tidak boleh kurang dari 0"));
        QCOMPARE(Refusal([&] { fx().saveOrder(R"([{"kodebarang": "J1", "qty": 1}])"); }),
                 QString("Barang J1 bukan barang stok"));
        QCOMPARE(Refusal([&] { fx().saveOrder("[]"); }), QString("detail barang tidak boleh kosong"));
        TOrderKeluarDocument doc;
        QCOMPARE(Refusal([&] {
                     DocumentFile::Read(
                         doc, fx().json(R"({"idkaryawan": KEPADA, "orderkeluardetail": [{"kodebarang":
                                                          "A1", "qty": 1}]})"));
                     doc.Save();
                 }),
                 QString("Pemohon harus diisi"));
    }

    // The goods-out note and the delivery note of a saved goods out, and the order's note.
    void notesPrinted_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("goods-out note") << int(dkBarangKeluar);
        QTest::newRow("delivery note") << int(dkSuratJalan);
        QTest::newRow("order note") << int(dkOrderBarangKeluar);
    }
    void notesPrinted()
    {
        QFETCH(int, kind);
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        SetAppDirs(qEnvironmentVariable("TOKORA_SOURCE_DIR"));
        fx().stockIn("A1", "200");
        const QString order = fx().saveOrder(R"([{"kodebarang": "A1", "qty": 10, "idsatuan": BOX}])");
        const QString number = fx().saveGoodsOut(order, R"([{"kodebarang": "A1", "qty": 60}])");
        QTemporaryDir dir;
        const QString pdf = dir.filePath("nota.pdf");
        NotaPrint::toPdf(kind, kind == dkOrderBarangKeluar ? order : number, pdf);
        QProcess text;
        text.start("pdftotext", {"-layout", pdf, "-"});
        text.waitForFinished(30000);
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printed.contains(kind == dkOrderBarangKeluar ? order : number), qPrintable(printed));
        QVERIFY2(printed.contains("Sabun"), qPrintable(printed));
        QVERIFY2(printed.contains(kind == dkOrderBarangKeluar ? "BOX" : "PCS"), qPrintable(printed));
        // Who asked for the goods and who receives them.
        QVERIFY2(printed.contains("Budi") && printed.contains("Sari"), qPrintable(printed));
    }

    // The window's check of a line: the item's lines together against the order and the stock.
    void checkOfALine()
    {
        fx().stockIn("A1", "7");
        const QString order = fx().saveOrder(R"([{"kodebarang": "A1", "qty": 10}])");
        TKeluarDocument doc;
        DocumentFile::Read(
            doc,
            fx().goodsOutFile(order, R"([{"kodebarang": "A1", "qty": 4}, {"kodebarang": "A1", "qty": 3}])"));
        TKwDataset& lines = *doc.Lines().lines();
        lines.last();
        QCOMPARE(doc.CheckLine(), TKeluarDocument::LineCheck::Ok);
        QCOMPARE(Decimal::fromVariant(lines.fieldByName("qtyada")->value()), Decimal(7));
        lines.edit();
        lines.fieldByName("qty")->setValue("4");
        QCOMPARE(doc.CheckLine(), TKeluarDocument::LineCheck::OverStock);
        doc.ZeroLine();
        QCOMPARE(Decimal::fromVariant(lines.fieldByName("qty")->value()), Decimal(0));
        lines.edit();
        lines.fieldByName("qty")->setValue("-1");
        QCOMPARE(doc.CheckLine(), TKeluarDocument::LineCheck::Negative);
        fx().stockIn("A1", "20");
        lines.edit();
        lines.fieldByName("qty")->setValue("7");
        QCOMPARE(doc.CheckLine(), TKeluarDocument::LineCheck::OverOrder);
        lines.edit();
        lines.fieldByName("qty")->setValue("6");
        QCOMPARE(doc.CheckLine(), TKeluarDocument::LineCheck::Ok);
    }
};

QTEST_MAIN(TestKeluar)
#include "tst_keluar.moc"
