// tokora-admin doc penukaran_pelanggan|penukaran_supplier: a return saved from a file, shown,
// its replacement recorded by saving the shown document back with replacement lines, nothing
// else accepted while it is posted, and refused files that write nothing.

#include "../outgoing/OutgoingFixture.h"
#include "TestServer.h"
#include "app/AdminCommand.h"
#include "app/AdminDocument.h"
#include "db/TypeUnit.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

// Runs the admin tool in-process against a fixture database and checks its status, output and
// error text, then the database through the fixture's count queries and checksums. The fixture is
// built once in initTestCase and freed in cleanupTestCase, so both rows of roundTrip share its
// data.
class TestExchangeCommand : public QObject
{
    Q_OBJECT
    std::unique_ptr<OutgoingFixture> m_fx;
    QTemporaryDir m_dir;
    // Given to SetAppDirs so the tool reads and writes its application files in a throwaway
    // directory.
    QTemporaryDir m_appDir;
    // Only the doc command is registered, so RunAdmin can dispatch nothing else here.
    const QList<AdminCommand> m_commands = {{"doc", "doc", AdminDocument}};
    // Ids of the BS warehouse and the supplier, set in initTestCase; 0 until then.
    int m_bs = 0, m_supplier = 0;

    struct Outcome
    {
        int status;
        QString out;
        QString err;
    };

    // Prepends the server, database and login options so callers pass only the command words.
    // Output and error come back trimmed, which lets a saved document number be compared as it
    // stands.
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
        // Until flushed, the text may still sit in the stream buffers and out and err would be
        // read short.
        o.flush();
        e.flush();
        return {status, out.trimmed(), err.trimmed()};
    }

    QString file(const QJsonObject& json)
    {
        // One counter for all calls, so each write gets a new name (f1.json, f2.json, ...) and
        // never overwrites a file an earlier run read.
        static int n = 0;
        const QString path = m_dir.filePath(QString("f%1.json").arg(++n));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QJsonDocument(json).toJson());
        return path;
    }

    QJsonObject show(const QString& kind, const QString& number)
    {
        // If show prints nothing or not JSON, this gives an empty object and the later value
        // checks fail instead of crashing.
        return QJsonDocument::fromJson(run({"doc", kind, "show", number}).out.toUtf8()).object();
    }

    int cardRows(const QString& number, int kind)
    {
        // Counts stock card rows for one document number and transaction type; the number is
        // passed through QuotedSQL.
        return m_fx->count("SELECT COUNT(*) FROM kartu_stok WHERE kodetransaksi=" + QuotedSQL(number) +
                           " AND jenistransaksi=" + QString::number(kind));
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        SetAppDirs(m_appDir.path());
        // The tool takes its passwords from the environment, so no run waits for a prompt.
        qputenv("TOKORA_DB_PASSWORD", TestServer::password().toUtf8());
        qputenv("TOKORA_LOGIN_PASSWORD", "");
        m_fx = std::make_unique<OutgoingFixture>("exchcmd");
        m_bs = m_fx->warehouse("BS");
        m_supplier = m_fx->supplier("PT Maju");
        // INSERT IGNORE keeps a customer 1 that already exists; the customer row of roundTrip uses
        // id 1.
        ExecSQL(
            "INSERT IGNORE INTO pelanggan (idpelanggan, noktp, nama, idharga) VALUES (1, 'Umum', 'Umum', 1)");
        // A1 feeds the replacement line; the 10 of A2 sit in the BS warehouse that the return line
        // draws from.
        m_fx->stockIn("A1", "100");
        m_fx->stockIn("A2", "10", m_bs);
        // The cashier level may look at and add exchanges, not change them.
        ExecSQL("REPLACE INTO user_hakakses (idlevel, idmenu, status, tambah, ubah, hapus, cetak) "
                "VALUES (2, 29, 1, 1, 0, 0, 0), (2, 30, 1, 1, 0, 0, 0)");
    }
    void cleanupTestCase() { m_fx.reset(); }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("party");
        QTest::addColumn<int>("returnKind");
        // The jenistransaksi codes that cardRows looks for: return then replacement, 9 and 10 for
        // customers, 7 and 8 for suppliers.
        QTest::addColumn<int>("replaceKind");
        QTest::newRow("customer") << "penukaran_pelanggan"
                                  << "idpelanggan" << 9 << 10;
        QTest::newRow("supplier") << "penukaran_supplier"
                                  << "idsupplier" << 7 << 8;
    }
    void roundTrip()
    {
        QFETCH(QString, kind);
        QFETCH(QString, party);
        QFETCH(int, returnKind);
        QFETCH(int, replaceKind);
        // Key column of the exchange table, used only to check the row is gone after delete.
        const QString key = kind == "penukaran_supplier" ? "nopenukaransupplier" : "nopenukaranpelanggan";
        QJsonObject doc{{party, party == "idsupplier" ? m_supplier : 1},
                        {"tglpengembalian", "2026-03-05"},
                        {"idgudangbs", m_bs},
                        {"idkaryawan", m_fx->kepada},
                        {"catatan", "pecah"},
                        {kind + "_bs", QJsonArray{QJsonObject{{"kodebarang", "A2"}, {"qty", "2"}}}}};

        // The return alone, by the cashier.
        const Outcome saved = run({"doc", kind, "save", file(doc)}, "kasir");
        QCOMPARE(saved.err, QString());
        QCOMPARE(saved.status, 0);
        const QString number = saved.out;
        // Saving the return alone already posts it: exactly one stock card row of the return kind.
        QCOMPARE(cardRows(number, returnKind), 1);
        QJsonObject shown = show(kind, number);
        // penukaran 0 with a null tglpenukaran marks a return that has no replacement yet.
        QCOMPARE(shown.value("penukaran").toInt(), 0);
        QCOMPARE(shown.value("tglpenukaran"), QJsonValue(QJsonValue::Null));
        QCOMPARE(shown.value(kind + "_bs").toArray()[0].toObject().value("nourut").toInt(), 1);

        // Anything but the replacement is refused while posted, and a key that is no column.
        const auto before = TestDatabase::Checksums(m_fx->database());
        QJsonObject changed = shown;
        changed.insert("idgudangbs", m_fx->cabang);
        QCOMPARE(run({"doc", kind, "save", file(changed)}).err,
                 QString("Data sudah diposting, tidak bisa diubah"));
        // Built from doc, which has no number, so this is a new document; harga is no column and
        // the save fails with status 1.
        QJsonObject unknown = doc;
        unknown.insert("harga", 5);
        QCOMPARE(run({"doc", kind, "save", file(unknown)}).status, 1);
        QCOMPARE(TestDatabase::Checksums(m_fx->database()), before);

        // The replacement: the shown document saved back with replacement lines.
        shown.insert("tglpenukaran", "2026-03-09");
        shown.insert("idgudangstandart", m_fx->gudang);
        shown.insert(kind + "_standart", QJsonArray{QJsonObject{{"kodebarang", "A1"}, {"qty", 2}}});
        // The cashier level may add but not change, so recording a replacement on the saved
        // document is refused.
        QCOMPARE(run({"doc", kind, "save", file(shown)}, "kasir").err,
                 QString("Anda tidak diperkenankan mengakses menu ini"));
        // As admin the same file is accepted and prints the same number, so the replacement
        // updates the document rather than making a new one.
        const Outcome replaced = run({"doc", kind, "save", file(shown)});
        QCOMPARE(replaced.err, QString());
        QCOMPARE(replaced.out, number);
        QCOMPARE(cardRows(number, returnKind), 1);
        QCOMPARE(cardRows(number, replaceKind), 1);
        QCOMPARE(show(kind, number).value("penukaran").toInt(), 1);

        // Unposting removes both card rows and posting brings both back; the document is then
        // unposted again before delete.
        QCOMPARE(run({"doc", kind, "unpost", number}).status, 0);
        QCOMPARE(cardRows(number, returnKind) + cardRows(number, replaceKind), 0);
        QCOMPARE(run({"doc", kind, "post", number}).status, 0);
        QCOMPARE(cardRows(number, returnKind) + cardRows(number, replaceKind), 2);
        QCOMPARE(run({"doc", kind, "unpost", number}).status, 0);
        QCOMPARE(run({"doc", kind, "delete", number}).status, 0);
        QCOMPARE(m_fx->count("SELECT COUNT(*) FROM " + kind + " WHERE " + key + "=" + QuotedSQL(number)), 0);
    }
};

QTEST_GUILESS_MAIN(TestExchangeCommand)
#include "tst_exchangecommand.moc"
