// tokora-admin doc: documents saved from files and shown as files, through the same document
// logic as the windows, with the user's rights; a refused file writes nothing.

#include "DocumentFixture.h"
#include "TestServer.h"
#include "app/AdminCommand.h"
#include "app/AdminDocument.h"
#include "db/KwDBModule.h"
#include "db/TypeUnit.h"
#include "util/KwFunctions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

// Runs the doc command in this process against a fixture database holding two items, a supplier, a
// warehouse and an employee. It logs in as a program user through --login.
class TestAdminDocument : public QObject
{
    Q_OBJECT
    std::unique_ptr<DocumentFixture> m_fx;
    // Holds the JSON files given to save; file() overwrites a name when it is reused.
    QTemporaryDir m_dir;
    // An empty application folder, so no settings file feeds the runner.
    QTemporaryDir m_appDir;
    // Fixture row ids that orderFile puts into the order.
    int m_supplier = 0, m_gudang = 0, m_karyawan = 0;
    // Only the doc command is known to the runner in these tests.
    const QList<AdminCommand> m_commands = {{"doc", "doc", AdminDocument}};

    struct Outcome
    {
        int status;
        QString out;
        QString err;
    };

    // Adds the fixture's connection options and, unless login is empty, --login. The no login row
    // passes an empty login to check that the option is required. Both streams are trimmed, so a
    // printed document number compares directly.
    Outcome run(const QStringList& arguments, const QString& login = "admin")
    {
        QString out, err;
        QTextStream o(&out), e(&err);
        QStringList all{"--host", TestServer::host(), "--port",     QString::number(TestServer::port()),
                        "--user", TestServer::user(), "--database", m_fx->database()};
        if (!login.isEmpty())
            all << "--login" << login;
        const int status = RunAdmin(all + arguments, m_commands, o, e);
        o.flush();
        e.flush();
        return {status, out.trimmed(), err.trimmed()};
    }

    // Writes the JSON text into the temporary folder and returns the file's path.
    QString file(const QString& name, const QString& json)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(json.toUtf8());
        return path;
    }

    // An order with two lines. Amounts are given both as strings and as numbers, to check that
    // both forms are accepted. %1, %2 and %3 take the supplier, employee and warehouse ids, in
    // that order.
    QString orderFile() const
    {
        return QString(
                   R"({"tanggal": "2026-03-02 08:30:00", "idsupplier": %1, "idtermin": 5, "idkaryawan1": %2,
            "idgudang": %3, "diskpersen": "10", "memo": "dari file",
            "orderbelidetail": [{"kodebarang": "A1", "qty": "10", "hargabeli": "1000", "diskabc": "10+5+0"},
                                {"kodebarang": "A2", "qty": 5, "hargabeli": 2000}]})")
            .arg(m_supplier)
            .arg(m_karyawan)
            .arg(m_gudang);
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        SetAppDirs(m_appDir.path());
        qputenv("TOKORA_DB_PASSWORD", TestServer::password().toUtf8());
        // The login password comes from the environment and is empty for every login used here.
        qputenv("TOKORA_LOGIN_PASSWORD", "");
        m_fx = std::make_unique<DocumentFixture>("admindoc");
        // One unit, PCS, is shared by both items.
        const int pcs = m_fx->unit("PCS");
        m_fx->item("A1", "Sabun", pcs, "1500");
        m_fx->item("A2", "Sikat", pcs, "2500");
        m_supplier = m_fx->supplier("PT Maju");
        m_gudang = m_fx->warehouse("Utama");
        m_karyawan = m_fx->employee("Budi");
        // The cashier level may only look at purchase orders.
        ExecSQL("REPLACE INTO user_hakakses (idlevel, idmenu, status, tambah, ubah, hapus, cetak) "
                "VALUES (2, 26, 1, 0, 0, 0, 0)");
    }
    // Destroys the fixture before the test object goes away.
    void cleanupTestCase() { m_fx.reset(); }

    // A file saved, shown in the same shape with what the program computed, and saved back.
    void saveShowAndSaveBack()
    {
        // A successful save prints only the new order number on stdout.
        const Outcome saved = run({"doc", "orderbeli", "save", file("order.json", orderFile())});
        QCOMPARE(saved.status, 0);
        const QString number = saved.out;
        QVERIFY2(number.startsWith("BO"), qPrintable(saved.err));
        // The amounts are computed as the window computes them: line A1 10 x (1000 - 145),
        // A2 5 x 2000, header 10 %.
        QCOMPARE(KwDB->GetDecimal("SELECT subtotal FROM orderbeli WHERE noorder=" + QuotedSQL(number)),
                 Decimal(18550));
        // The header's 10 % of 18550 is 1855.
        QCOMPARE(KwDB->GetDecimal("SELECT disknominal FROM orderbeli WHERE noorder=" + QuotedSQL(number)),
                 Decimal(1855));
        // The due date follows from the termin and the order date.
        QCOMPARE(KwDB->GetString("SELECT DATE(jatuhtempo) FROM orderbeli WHERE noorder=" + QuotedSQL(number)),
                 QString("2026-04-02"));

        // show prints the document as JSON with the keys the file uses, plus the computed values
        // as strings.
        const Outcome shown = run({"doc", "orderbeli", "show", number});
        QCOMPARE(shown.status, 0);
        QJsonObject json = QJsonDocument::fromJson(shown.out.toUtf8()).object();
        QCOMPARE(json.value("noorder").toString(), number);
        QCOMPARE(json.value("subtotal").toString(), QString("18550"));
        // iduser is 1 for the admin login that saved the order.
        QCOMPARE(json.value("iduser").toInt(), 1);
        const QJsonArray lines = json.value("orderbelidetail").toArray();
        QCOMPARE(lines.size(), 2);
        // The per-unit cascade discount of line A1, 145, is shown as well.
        QCOMPARE(lines[0].toObject().value("diskabcnominal").toString(), QString("145"));

        // A posted document is not changed; unposted, the shown file is saved back as it is.
        json.insert("memo", "diubah");
        const QString back = file("back.json", QJsonDocument(json).toJson());
        // Saving right after a save is refused with status 1, so a saved order is already posted.
        // The message makes up the whole of stderr.
        const Outcome refused = run({"doc", "orderbeli", "save", back});
        QCOMPARE(refused.status, 1);
        QCOMPARE(refused.err, QString("Data sudah diposting, tidak bisa diubah"));
        // Once unposted, the same file, which carries noorder, updates the order instead of making
        // a new one: the number is the same, the memo is changed, and there are still two lines
        // rather than four.
        QCOMPARE(run({"doc", "orderbeli", "unpost", number}).status, 0);
        const Outcome again = run({"doc", "orderbeli", "save", back});
        QCOMPARE(again.status, 0);
        QCOMPARE(again.out, number);
        QCOMPARE(KwDB->GetString("SELECT memo FROM orderbeli WHERE noorder=" + QuotedSQL(number)),
                 QString("diubah"));
        QCOMPARE(KwDB->GetInt("SELECT COUNT(*) FROM orderbelidetail WHERE noorder=" + QuotedSQL(number)), 2);
    }

    // Refused files and commands: the message on stderr, nothing written.
    void refusals_data()
    {
        // Columns: arguments, login, the JSON written for the FILE placeholder, the expected
        // status and a stderr fragment. Status 1 means the file, login or document was refused.
        // Status 2 means a command line the runner rejects: an unknown kind or action, or a
        // missing --login.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // Unknown keys are named in the message, at header level or line level; a line key is
        // prefixed by its array key.
        QTest::newRow("unknown key") << QStringList{"doc", "orderbeli", "save", "FILE"} << "admin"
                                     << R"({"idsupplier": 1, "warna": "merah"})" << 1
                                     << "Kolom tidak dikenal: warna";
        QTest::newRow("unknown line key") << QStringList{"doc", "orderbeli", "save", "FILE"} << "admin"
                                          << R"({"orderbelidetail": [{"kodebarang": "A1", "harga": 1}]})" << 1
                                          << "Kolom tidak dikenal: orderbelidetail.harga";
        QTest::newRow("bad amount") << QStringList{"doc", "orderbeli", "save", "FILE"} << "admin"
                                    << R"({"diskpersen": "sepuluh"})" << 1
                                    << "Nilai kolom diskpersen tidak sah: sepuluh";
        QTest::newRow("not json") << QStringList{"doc", "orderbeli", "save", "FILE"} << "admin"
                                  << "bukan json" << 1 << "bukan JSON yang sah";
        // kasir may only view orders, so saving even an empty object is refused for lack of the
        // add right.
        QTest::newRow("no add right") << QStringList{"doc", "orderbeli", "save", "FILE"} << "kasir"
                                      << "{}" << 1 << "Anda tidak diperkenankan mengakses menu ini";
        // The login nobody must fail before any document is read.
        QTest::newRow("wrong password") << QStringList{"doc", "orderbeli", "show", "BO0000001"} << "nobody"
                                        << "" << 1 << "Login gagal";
        QTest::newRow("no login") << QStringList{"doc", "orderbeli", "show", "BO0000001"} << ""
                                  << "" << 2 << "--login";
        QTest::newRow("unknown kind") << QStringList{"doc", "faktur", "show", "X"} << "admin"
                                      << "" << 2 << "Jenis dokumen tidak dikenal: faktur";
        QTest::newRow("unknown action") << QStringList{"doc", "orderbeli", "hapus", "X"} << "admin"
                                        << "" << 2 << "Tindakan tidak dikenal: hapus";
        // Deleting a number that does not exist is refused.
        QTest::newRow("missing document") << QStringList{"doc", "orderbeli", "delete", "BO9999999"} << "admin"
                                          << "" << 1 << "Data tidak ditemukan";
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, login);
        QFETCH(QString, json);
        QFETCH(int, status);
        QFETCH(QString, message);
        // Replaces the FILE placeholder with the path of a file holding this row's JSON.
        if (arguments.contains("FILE"))
            arguments.replace(arguments.indexOf("FILE"), file("refused.json", json));
        // The database checksums before and after must match, so no refusal writes anything, not
        // even part of a document.
        const auto before = TestDatabase::Checksums(m_fx->database());
        const Outcome outcome = run(arguments, login);
        QCOMPARE(outcome.status, status);
        QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
        QCOMPARE(TestDatabase::Checksums(m_fx->database()), before);
    }
};

// Runs the tests under a core application, without a GUI.
QTEST_GUILESS_MAIN(TestAdminDocument)
#include "tst_admindocument.moc"
