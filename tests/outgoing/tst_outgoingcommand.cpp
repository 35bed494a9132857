// tokora-admin doc orderkeluar|keluar: an order and its goods out saved from files, shown in the
// same shape and saved back, posted and unposted, and refused files that write nothing.

#include "OutgoingFixture.h"
#include "TestServer.h"
#include "app/AdminCommand.h"
#include "app/AdminDocument.h"
#include "db/TypeUnit.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

// Each test saves and changes documents by calling RunAdmin in-process with the doc command, just
// as the tokora-admin binary would be called, against the database the fixture creates on the test
// server.
class TestOutgoingCommand : public QObject
{
    Q_OBJECT
    std::unique_ptr<OutgoingFixture> m_fx;
    // JSON files written by file() go here; the directory and its files go away with the test
    // object.
    QTemporaryDir m_dir;
    // Handed to SetAppDirs in initTestCase so the command's application directories point into a
    // throwaway folder.
    QTemporaryDir m_appDir;
    // The only command RunAdmin is given, so every argument list below must begin with "doc".
    const QList<AdminCommand> m_commands = {{"doc", "doc", AdminDocument}};

    struct Outcome
    {
        int status;
        QString out;
        QString err;
    };

    // Prepends the connection options and the login to the arguments, so every call reaches the
    // fixture's database; the login is "admin" unless a test passes another one.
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
        // The streams buffer their text, so they are flushed before the strings are read; without
        // this, out and err could still be empty.
        o.flush();
        e.flush();
        // Trimmed so that a one-line result, such as a document number, compares directly against
        // a plain string.
        return {status, out.trimmed(), err.trimmed()};
    }

    // Writes the JSON under the given name and returns its path for the "save" argument; reusing a
    // name overwrites the earlier file.
    QString file(const QString& name, const QJsonObject& json)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QJsonDocument(json).toJson());
        return path;
    }

    // Parses standard output as one JSON object; if the output is not JSON, the object is empty
    // and later value checks fail.
    QJsonObject show(const QString& kind, const QString& number)
    {
        const Outcome shown = run({"doc", kind, "show", number});
        return QJsonDocument::fromJson(shown.out.toUtf8()).object();
    }

private slots:
    // run() passes no password option, so both passwords are set in the environment here, once,
    // for every later call.
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        SetAppDirs(m_appDir.path());
        qputenv("TOKORA_DB_PASSWORD", TestServer::password().toUtf8());
        qputenv("TOKORA_LOGIN_PASSWORD", "");
        m_fx = std::make_unique<OutgoingFixture>("outcmd");
        // A1 starts with 200 pieces on hand; the stock checks later (200 after unposting, 140
        // after 60 pieces out) count from this.
        m_fx->stockIn("A1", "200");
        // The cashier level may look at goods out and add them, nothing more.
        ExecSQL("REPLACE INTO user_hakakses (idlevel, idmenu, status, tambah, ubah, hapus, cetak) "
                "VALUES (2, 20, 1, 1, 0, 0, 0), (2, 27, 1, 0, 0, 0, 0)");
    }
    // Releases the fixture after all test functions have run.
    void cleanupTestCase() { m_fx.reset(); }

    // The steps build on each other: the order, then its goods out, then refusals, an edit, and
    // deletes in dependency order, so they cannot be reordered.
    void roundTrip()
    {
        // The order: priced at the item's price per piece times 12 for its boxes.
        const Outcome order =
            run({"doc", "orderkeluar", "save",
                 file("order.json",
                      m_fx->json(R"({"tanggal": "2026-03-02", "idpemohon": PEMOHON, "idkaryawan": KEPADA,
                  "nofaktur": "REQ-1", "memo": "untuk gudang depan",
                  "orderkeluardetail": [{"kodebarang": "A1", "qty": 10, "idsatuan": BOX}]})"))});
        // err is compared first so that on failure the command's own message appears in the
        // report.
        QCOMPARE(order.err, QString());
        QCOMPARE(order.status, 0);
        // On success the trimmed output is only the new order's number, which starts with "OK".
        const QString noorder = order.out;
        QVERIFY(noorder.startsWith("OK"));
        QJsonObject shownOrder = show("orderkeluar", noorder);
        QCOMPARE(shownOrder.value("nofaktur").toString(), QString("REQ-1"));
        // 10 boxes × 18000 per box = 180000; the per-box price is 1500 per piece × 12.
        QCOMPARE(shownOrder.value("subtotal").toString(), QString("180000"));
        // Nothing has been issued against the order yet.
        QCOMPARE(shownOrder.value("keluarpenuh").toInt(), 0);
        QCOMPARE(shownOrder.value("orderkeluardetail").toArray()[0].toObject().value("hargajual").toString(),
                 QString("18000"));

        // Goods out of 60 pieces, the cashier's; the requester and employee come from the order.
        const Outcome out =
            run({"doc", "keluar", "save",
                 file("out.json", m_fx->goodsOutFile(noorder, R"([{"kodebarang": "A1", "qty": 60}])"))},
                "kasir");
        QCOMPARE(out.err, QString());
        const QString nonota = out.out;
        QVERIFY(nonota.startsWith("BK"));
        QJsonObject shown = show("keluar", nonota);
        QCOMPARE(shown.value("idpemohon").toInt(), m_fx->pemohon);
        QCOMPARE(shown.value("idkaryawan").toInt(), m_fx->kepada);
        // The goods-out file carries no nofaktur, and show returns JSON null for it rather than an
        // empty string.
        QCOMPARE(shown.value("nofaktur"), QJsonValue(QJsonValue::Null));
        // Saving a goods out also posts it.
        QCOMPARE(shown.value("posting").toInt(), 1);
        QCOMPARE(shown.value("keluardetail").toArray()[0].toObject().value("qty").toString(), QString("60"));
        // The fixture's flags for the order read "1/0" once the goods out names it.
        QCOMPARE(m_fx->flags(noorder), QString("1/0"));

        // More than is open: refused, nothing written.
        const auto before = TestDatabase::Checksums(m_fx->database());
        const Outcome tooMuch =
            run({"doc", "keluar", "save",
                 file("more.json",
                      m_fx->goodsOutFile(noorder, R"([{"kodebarang": "A1", "qty": 6, "idsatuan": BOX}])"))});
        // Run as admin, so the refusal comes from the quantity and not from rights.
        QCOMPARE(tooMuch.status, 1);
        QCOMPARE(tooMuch.err, QString("Qty barang A1 melebihi order (sisa 60 PCS)"));
        // On menu 27 the cashier level has status 1 but every right at 0, so unposting is refused.
        const Outcome noRight = run({"doc", "keluar", "unpost", nonota}, "kasir");
        QCOMPARE(noRight.status, 1);
        QCOMPARE(noRight.err, QString("Anda tidak diperkenankan mengakses menu ini"));
        QCOMPARE(TestDatabase::Checksums(m_fx->database()), before);

        // Unposted, the shown document is changed and saved back: posted again, stock taken again.
        QCOMPARE(run({"doc", "keluar", "unpost", nonota}).status, 0);
        QCOMPARE(m_fx->stock("A1", m_fx->gudang), Decimal(200));
        shown.insert("memo", "diubah");
        QJsonObject line = shown.value("keluardetail").toArray()[0].toObject();
        // 5 boxes = 60 pieces, within the 120 open now that the goods out is unposted; 200 − 60 =
        // 140 after the save.
        line.insert("qty", "5");
        line.insert("idsatuan", m_fx->box);
        shown.insert("keluardetail", QJsonArray{line});
        // The file still carries the goods out's number, so the save updates that document and
        // prints the same number.
        const Outcome back = run({"doc", "keluar", "save", file("back.json", shown)});
        QCOMPARE(back.err, QString());
        QCOMPARE(back.out, nonota);
        QCOMPARE(m_fx->stock("A1", m_fx->gudang), Decimal(140));
        QCOMPARE(show("keluar", nonota).value("memo").toString(), QString("diubah"));

        // The order cannot go while goods out name it; its goods out deleted, it can.
        QCOMPARE(run({"doc", "orderkeluar", "unpost", noorder}).status, 0);
        QCOMPARE(run({"doc", "orderkeluar", "delete", noorder}).err,
                 QString("Data Sudah digunakan, tidak bisa dihapus"));
        QCOMPARE(run({"doc", "keluar", "unpost", nonota}).status, 0);
        QCOMPARE(run({"doc", "keluar", "delete", nonota}).status, 0);
        QCOMPARE(run({"doc", "orderkeluar", "delete", noorder}).status, 0);
        // The count proves the order row itself is gone.
        QCOMPARE(m_fx->count("SELECT COUNT(*) FROM orderkeluar"), 0);
    }
};

// Runs without a GUI application object, since only the command is exercised.
QTEST_GUILESS_MAIN(TestOutgoingCommand)
#include "tst_outgoingcommand.moc"
