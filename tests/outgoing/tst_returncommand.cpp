// tokora-admin doc returterima|returkeluar: returns saved from files, shown in the same shape
// and saved back once unposted, posted, unposted and deleted; refused files and commands that
// write nothing; the rights of the user's level on each return's menu entry.

#include "OutgoingFixture.h"
#include "TestServer.h"
#include "app/AdminCommand.h"
#include "app/AdminDocument.h"
#include "db/TypeUnit.h"
#include "purchasing/TerimaDocument.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

// Runs RunAdmin in-process, as the goods-out command test does, for a purchase return against a
// receipt and for a return of goods out.
class TestReturnCommand : public QObject
{
    Q_OBJECT
    std::unique_ptr<OutgoingFixture> m_fx;
    QTemporaryDir m_dir;
    QTemporaryDir m_appDir;
    const QList<AdminCommand> m_commands = {{"doc", "doc", AdminDocument}};
    // Receipt number saved in initTestCase; the purchase return refers to it.
    QString m_terima;
    // Goods-out number saved in initTestCase; the return of goods out refers to it.
    QString m_keluar;

    struct Outcome
    {
        int status;
        QString out;
        QString err;
    };

    Outcome run(const QStringList& arguments, const QString& login = "admin")
    {
        QString out, err;
        QTextStream o(&out), e(&err);
        const QStringList all{"--host",     TestServer::host(),
                              "--port",     QString::number(TestServer::port()),
                              "--user",     TestServer::user(),
                              "--database", m_fx->database(),
                              "--login",    login};
        const int status = RunAdmin(all + arguments, m_commands, o, e);
        o.flush();
        e.flush();
        return {status, out.trimmed(), err.trimmed()};
    }

    QString file(const QString& name, const QJsonObject& json)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QJsonDocument(json).toJson());
        return path;
    }

    QJsonObject show(const QString& kind, const QString& number)
    {
        return QJsonDocument::fromJson(run({"doc", kind, "show", number}).out.toUtf8()).object();
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        SetAppDirs(m_appDir.path());
        qputenv("TOKORA_DB_PASSWORD", TestServer::password().toUtf8());
        qputenv("TOKORA_LOGIN_PASSWORD", "");
        m_fx = std::make_unique<OutgoingFixture>("retcmd");
        const int supplier = m_fx->supplier("PT Maju");
        // A receipt of 2 boxes, 24 pieces of A1, into the fixture's warehouse.
        TTerimaDocument receipt;
        DocumentFile::Read(receipt, m_fx->json(R"({"tanggal": "2026-03-02", "idsupplier": )" +
                                               QString::number(supplier) + R"(, "idtermin": 1,
            "idkaryawan": KEPADA, "idgudang": GUDANG, "terimadetail": [{"kodebarang": "A1", "qty": 2,
            "idsatuan": BOX, "hargabeli": 12000}]})"));
        m_terima = receipt.Save();
        const QString order = m_fx->saveOrder(R"([{"kodebarang": "A1", "qty": 10}])");
        // Takes 10 of those pieces out again, leaving 14 on hand.
        m_keluar = m_fx->saveGoodsOut(order, R"([{"kodebarang": "A1", "qty": 10}])");
        // The cashier level may look at purchase returns and add them, nothing more.
        ExecSQL("REPLACE INTO user_hakakses (idlevel, idmenu, status, tambah, ubah, hapus, cetak) "
                "VALUES (2, 22, 1, 1, 0, 0, 0), (2, 21, 0, 0, 0, 0, 0)");
    }
    void cleanupTestCase() { m_fx.reset(); }

    void purchaseReturnRoundTrip()
    {
        const Outcome saved =
            run({"doc", "returterima", "save",
                 file("rt.json", m_fx->json(R"({"tanggal": "2026-03-04", "nofaktur": ")" + m_terima +
                                            R"(", "idkaryawan": KEPADA, "idgudang": 999, "memo": "rusak",
                  "returterima_detail": [{"kodebarang": "A1", "qty": 1, "idsatuan": PCS}]})"))},
                "kasir");
        QCOMPARE(saved.err, QString());
        QCOMPARE(saved.status, 0);
        const QString number = saved.out;
        QVERIFY(number.startsWith("RT"));
        QJsonObject shown = show("returterima", number);
        // The warehouse and the unit are the receipt's, whatever the file said.
        QCOMPARE(shown.value("idgudang").toInt(), m_fx->gudang);
        QCOMPARE(shown.value("posting").toInt(), 1);
        QCOMPARE(shown.value("memo").toString(), QString("rusak"));
        const QJsonObject line = shown.value("returterima_detail").toArray()[0].toObject();
        // The line takes the receipt's box unit, so qty 1 means 12 pieces.
        QCOMPARE(line.value("idsatuan").toInt(), m_fx->box);
        QCOMPARE(line.value("qty").toString(), QString("1"));
        // 24 received − 10 out − 12 returned = 2.
        QCOMPARE(m_fx->stock("A1", m_fx->gudang), Decimal(24 - 10 - 12));

        // Posted: not saved over; more than is left refused; nothing written.
        const auto before = TestDatabase::Checksums(m_fx->database());
        // Resaving the shown file with its number is refused because it is posted.
        QCOMPARE(run({"doc", "returterima", "save", file("again.json", shown)}).err,
                 QString("Data sudah diposting, tidak bisa diubah"));
        QJsonObject more = shown;
        // Without its number, the file is saved as a new return; 2 boxes = 24 pieces exceeds the
        // 12 not yet returned.
        more.remove("noreturbeli");
        QJsonObject twoBoxes = line;
        twoBoxes.insert("qty", "2");
        more.insert("returterima_detail", QJsonArray{twoBoxes});
        const Outcome tooMuch = run({"doc", "returterima", "save", file("more.json", more)});
        QCOMPARE(tooMuch.status, 1);
        QCOMPARE(tooMuch.err, QString("Qty retur barang A1 melebihi qty terima (sisa 12 PCS)"));
        // The cashier level lacks the unpost right on this return's menu.
        QCOMPARE(run({"doc", "returterima", "unpost", number}, "kasir").err,
                 QString("Anda tidak diperkenankan mengakses menu ini"));
        // Posting an already posted return is refused too.
        QCOMPARE(run({"doc", "returterima", "post", number}).err, QString("Data sudah diposting"));
        QCOMPARE(TestDatabase::Checksums(m_fx->database()), before);

        // Unposted, the shown return is changed and saved back, posted again.
        QCOMPARE(run({"doc", "returterima", "unpost", number}).status, 0);
        shown.insert("memo", "diubah");
        const Outcome back = run({"doc", "returterima", "save", file("back.json", shown)});
        QCOMPARE(back.err, QString());
        QCOMPARE(back.out, number);
        QCOMPARE(show("returterima", number).value("memo").toString(), QString("diubah"));
        // The saved-back return is posted again, so the stock is back at 2.
        QCOMPARE(m_fx->stock("A1", m_fx->gudang), Decimal(2));
        // The receipt's retur value reads 1 while the return is stored and 0 once it is deleted.
        QCOMPARE(m_fx->count("SELECT retur FROM terima WHERE nofaktur=" + QuotedSQL(m_terima)), 1);

        // A posted return cannot be deleted, so it is unposted first.
        QCOMPARE(run({"doc", "returterima", "delete", number}).err,
                 QString("Data sudah diposting, tidak bisa dihapus"));
        QCOMPARE(run({"doc", "returterima", "unpost", number}).status, 0);
        QCOMPARE(run({"doc", "returterima", "delete", number}).status, 0);
        QCOMPARE(m_fx->count("SELECT retur FROM terima WHERE nofaktur=" + QuotedSQL(m_terima)), 0);
    }

    void returnOfGoodsOutRoundTrip()
    {
        // Refused on the user's rights, whatever the number given.
        QCOMPARE(run({"doc", "returkeluar", "show", "RK-X"}, "kasir").err,
                 QString("Anda tidak diperkenankan mengakses menu ini"));
        const Outcome saved =
            run({"doc", "returkeluar", "save",
                 file("rk.json", m_fx->json(R"({"tanggal": "2026-03-05", "nonota": ")" + m_keluar +
                                            R"(", "idkaryawan": KEPADA, "idgudangretur": )" +
                                            QString::number(m_fx->cabang) + R"(,
                  "returkeluar_detail": [{"kodebarang": "A1", "qty": "4", "memo": "bocor"}]})"))});
        QCOMPARE(saved.err, QString());
        const QString number = saved.out;
        QVERIFY(number.startsWith("RK"));
        const QJsonObject shown = show("returkeluar", number);
        QCOMPARE(shown.value("nonota").toString(), m_keluar);
        QCOMPARE(shown.value("idgudangretur").toInt(), m_fx->cabang);
        QCOMPARE(shown.value("returkeluar_detail").toArray()[0].toObject().value("memo").toString(),
                 QString("bocor"));
        // The 4 pieces go into the named branch warehouse.
        QCOMPARE(m_fx->stock("A1", m_fx->cabang), Decimal(4));
        QCOMPARE(m_fx->count("SELECT retur FROM keluar WHERE nonota=" + QuotedSQL(m_keluar)), 1);

        // A key that is no column, a negative quantity: refused, nothing written.
        const auto before = TestDatabase::Checksums(m_fx->database());
        QJsonObject wrong = shown;
        // Without its number, the file is treated as a new return, so only the invalid key or
        // quantity can refuse it.
        wrong.remove("noreturjual");
        wrong.insert("harga", 5);
        QCOMPARE(run({"doc", "returkeluar", "save", file("wrong.json", wrong)}).err,
                 QString("Kolom tidak dikenal: harga"));
        wrong.remove("harga");
        QJsonObject minus = shown.value("returkeluar_detail").toArray()[0].toObject();
        minus.insert("qty", "-5");
        wrong.insert("returkeluar_detail", QJsonArray{minus});
        QCOMPARE(run({"doc", "returkeluar", "save", file("minus.json", wrong)}).err,
                 QString("Qty tidak boleh minus. (A1)"));
        // Neither refusal wrote anything.
        QCOMPARE(TestDatabase::Checksums(m_fx->database()), before);

        QCOMPARE(run({"doc", "returkeluar", "unpost", number}).status, 0);
        // Unposting and posting again take the 4 pieces out of the branch and put them back.
        QCOMPARE(m_fx->stock("A1", m_fx->cabang), Decimal(0));
        QCOMPARE(run({"doc", "returkeluar", "post", number}).status, 0);
        QCOMPARE(m_fx->stock("A1", m_fx->cabang), Decimal(4));
        QCOMPARE(run({"doc", "returkeluar", "unpost", number}).status, 0);
        QCOMPARE(run({"doc", "returkeluar", "delete", number}).status, 0);
        // Deleting the only return clears the goods out's flag.
        QCOMPARE(m_fx->count("SELECT retur FROM keluar WHERE nonota=" + QuotedSQL(m_keluar)), 0);
    }
};

QTEST_GUILESS_MAIN(TestReturnCommand)
#include "tst_returncommand.moc"
