// tokora-admin for debts: a payment saved from a file, shown, refused and taken back; and the
// reminder printed for a morning e-mail.

#include "DocumentFixture.h"
#include "TestServer.h"
#include "app/AdminCommand.h"
#include "app/AdminDocument.h"
#include "db/KwDBModule.h"
#include "db/TypeUnit.h"
#include "framework/DocumentFile.h"
#include "purchasing/AdminReminder.h"
#include "purchasing/PembayaranDocument.h"
#include "purchasing/TerimaDocument.h"
#include "util/KwFunctions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

// Drives the admin command line in-process: each run hands RunAdmin the server options plus a
// command, and payment files are JSON written to a temporary directory. roundTrip builds on the
// single receipt prepared in initTestCase, so its steps run in order and each depends on the debt
// the previous step left.
class TestAdminPembayaran : public QObject
{
    Q_OBJECT
    std::unique_ptr<DocumentFixture> m_fx;
    // Holds the JSON files passed to "doc pembayaran save"; the directory and its files are
    // removed with the test object.
    QTemporaryDir m_dir;
    // Handed to SetAppDirs in initTestCase, so the application's own directories point at a
    // throwaway location for the whole run.
    QTemporaryDir m_appDir;
    // Ids filled by initTestCase that paymentFile writes into every payment file.
    int m_supplier = 0, m_bank = 0;
    // m_order is the order the receipt created for itself, and payments settle that number; the
    // reminder instead lists m_receipt, the receipt number.
    QString m_order, m_receipt;
    // The command table passed to RunAdmin on every run: "doc" goes to AdminDocument and
    // "reminder" to AdminReminder.
    const QList<AdminCommand> m_commands = {{"doc", "doc", AdminDocument},
                                            {"reminder", "reminder", AdminReminder}};

    // What one run left behind. In these tests status 0 is accepted, 1 is a refused document and 2
    // is a bad command line; both streams are kept as trimmed text.
    struct Outcome
    {
        int status;
        QString out;
        QString err;
    };

    // Prepends the connection options from TestServer, the fixture's database and login admin, so
    // each test names only the command. No password option appears here; initTestCase puts the
    // database password in the environment instead.
    Outcome run(const QStringList& arguments)
    {
        QString out, err;
        QTextStream o(&out), e(&err);
        const QStringList all{"--host",     TestServer::host(),
                              "--port",     QString::number(TestServer::port()),
                              "--user",     TestServer::user(),
                              "--database", m_fx->database(),
                              "--login",    "admin"};
        const int status = RunAdmin(all + arguments, m_commands, o, e);
        // QTextStream buffers its writes, so without these flushes the captured strings could miss
        // the command's last output.
        o.flush();
        e.flush();
        // Trimming drops the final newline, so a test can compare a bare number or line exactly.
        return {status, out.trimmed(), err.trimmed()};
    }

    // Writes json as UTF-8 under name in m_dir and returns the path. WriteOnly truncates, so
    // reusing a name replaces the earlier file. The QFile closes and flushes when it leaves scope,
    // before the caller uses the path.
    QString file(const QString& name, const QString& json)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(json.toUtf8());
        return path;
    }

    QString paymentFile(const QString& amount, const QString& means) const
    {
        // Builds one settlement on m_order for amount and one transfer means for means; passing
        // unequal amounts gives the totals-differ case. Each arg fills the lowest placeholder
        // still left: the int goes to %1, the three strings to %2, %3 and %4, and the bank id to
        // %5.
        return QString(R"({"tanggal": "2026-03-05", "idsupplier": %1, "noreferensi": "MAIL-1",
            "pembayaran_penyelesaian": [{"nofaktur": "%2", "saldo": "%3"}],
            "pembayaran_terbayar": [{"metodebayar": "transfer", "saldo": "%4", "nomordokumen": "TRF-7",
                                     "tgldokumen": "2026-03-05", "idbank": %5}]})")
            .arg(m_supplier)
            .arg(m_order, amount, means)
            .arg(m_bank);
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        SetAppDirs(m_appDir.path());
        // run passes no password option, so the database password reaches the command through the
        // environment.
        qputenv("TOKORA_DB_PASSWORD", TestServer::password().toUtf8());
        qputenv("TOKORA_LOGIN_PASSWORD", "");
        m_fx = std::make_unique<DocumentFixture>("adminbayar");
        const int pcs = m_fx->unit("PCS");
        m_fx->item("A1", "Sabun", pcs, "1500");
        m_supplier = m_fx->supplier("PT Maju");
        const int gudang = m_fx->warehouse("Utama");
        const int karyawan = m_fx->employee("Budi");
        ExecSQL("INSERT INTO bank (namabank) VALUES ('Bank Kota')");
        // LAST_INSERT_ID is per connection in MySQL, so read right after the INSERT it gives the
        // new bank's id, which the transfer means uses.
        m_bank = KwDB->GetInt("SELECT LAST_INSERT_ID()");
        // A receipt on credit of 250,000, due two days ago, with its automatic order.
        TTerimaDocument receipt;
        // The due date comes from the server's clock rather than the test machine's, so "two days
        // ago" agrees with the day the reminder counts from. roundTrip expects this date,
        // formatted dd/MM/yyyy, in the reminder's first column.
        DocumentFile::Read(receipt, QJsonDocument::fromJson(
                                        QString(R"({"tanggal": "2026-03-01", "idsupplier": %1,
            "idtermin": 5, "idkaryawan": %2, "idgudang": %3, "jatuhtempo": "%4",
            "terimadetail": [{"kodebarang": "A1", "qty": 1, "hargabeli": "250000"}]})")
                                            .arg(m_supplier)
                                            .arg(karyawan)
                                            .arg(gudang)
                                            .arg(KwDB->ServerTime().date().addDays(-2).toString("yyyy-MM-dd"))
                                            .toUtf8())
                                        .object());
        m_receipt = receipt.Save();
        // Payments settle orders, so the test keeps the order number stored on the receipt row
        // rather than the receipt number itself.
        m_order = KwDB->GetString("SELECT noorder FROM terima WHERE nofaktur=" + QuotedSQL(m_receipt));
    }
    void cleanupTestCase() { m_fx.reset(); }

    // Saved, shown in the same shape, refused while posted, taken back; the reminder follows.
    void roundTrip()
    {
        // Settlement and means are both 100,000, so the totals agree. On success the new payment
        // number is the only output.
        const Outcome saved =
            run({"doc", "pembayaran", "save", file("bayar.json", paymentFile("100000", "100000"))});
        QCOMPARE(saved.status, 0);
        const QString number = saved.out;
        // If the number is missing, the command's error text is printed with the failure.
        QVERIFY2(number.startsWith("PH"), qPrintable(saved.err));

        const Outcome shown = run({"doc", "pembayaran", "show", number});
        QCOMPARE(shown.status, 0);
        // Kept as a JSON object because the later steps edit this shown document and save it back.
        QJsonObject json = QJsonDocument::fromJson(shown.out.toUtf8()).object();
        QCOMPARE(json.value("idpembayaran").toString(), number);
        QCOMPARE(json.value("posting").toInt(), 1);
        const QJsonObject settlement = json.value("pembayaran_penyelesaian").toArray().at(0).toObject();
        QCOMPARE(settlement.value("nofaktur").toString(), m_order);
        // The file gave only saldo. Once shown, the line also carries bayar equal to it and the
        // type Invoice.
        QCOMPARE(settlement.value("bayar").toString(), QString("100000"));
        QCOMPARE(settlement.value("tipetransaksi").toString(), QString("Invoice"));
        const QJsonObject means = json.value("pembayaran_terbayar").toArray().at(0).toObject();
        // The file said "transfer"; the stored method reads "Transfer".
        QCOMPARE(means.value("metodebayar").toString(), QString("Transfer"));
        QCOMPARE(means.value("idbank").toInt(), m_bank);

        // The reminder: the receipt with what is still owed of it, and the total.
        const Outcome reminded = run({"reminder", "--days", "0"});
        QCOMPARE(reminded.status, 0);
        const QString due = KwDB->ServerTime().date().addDays(-2).toString("dd/MM/yyyy");
        // The output is tab-separated: due date, supplier, receipt, total, paid and still owed,
        // followed by the total line. Amounts use dot thousands and comma decimals, so 250,000 −
        // 100,000 = 150,000 is shown as 150.000,00.
        QCOMPARE(reminded.out, due + "\tPT Maju\t" + m_receipt +
                                   "\t250.000,00\t100.000,00\t150.000,00\nTotal Hutang\t150.000,00");

        // Posted, the shown file is refused; unposted it is saved back with a new amount.
        json.insert("memo", "dua kali");
        // Settlement and means are both raised to 250,000 so the totals agree. That leaves posting
        // as the only reason for the refusal below.
        QJsonArray lines{QJsonObject{{"nofaktur", m_order}, {"saldo", "250000"}}};
        json.insert("pembayaran_penyelesaian", lines);
        QJsonArray paid = json.value("pembayaran_terbayar").toArray();
        QJsonObject first = paid.at(0).toObject();
        first.insert("saldo", "250000");
        paid.replace(0, first);
        json.insert("pembayaran_terbayar", paid);
        // The shown JSON still holds idpembayaran, so saving it back targets the same payment; the
        // comparison with number after unposting confirms this.
        const QString back = file("back.json", QJsonDocument(json).toJson());
        QCOMPARE(run({"doc", "pembayaran", "save", back}).err,
                 QString("Data sudah diposting, tidak bisa diubah"));
        QCOMPARE(run({"doc", "pembayaran", "unpost", number}).status, 0);
        // Once unposted, the same file saves back under the same number.
        QCOMPARE(run({"doc", "pembayaran", "save", back}).out, number);
        // With the whole 250,000 paid, no receipt line remains, only the zero total.
        QCOMPARE(run({"reminder"}).out, QString("Total Hutang\t0,00"));

        // Unposted and deleted, the debt is back.
        QCOMPARE(run({"doc", "pembayaran", "unpost", number}).status, 0);
        QCOMPARE(run({"doc", "pembayaran", "delete", number}).status, 0);
        // Deleting the payment restores the full debt. The "--days=0" form is accepted as well as
        // "--days 0", and endsWith skips the receipt's own line.
        QVERIFY(run({"reminder", "--days=0"}).out.endsWith("Total Hutang\t250.000,00"));
    }

    // A refused file writes nothing; a wrong command line exits with 2.
    void refusals_data()
    {
        // The json column holds either a file's text or "settlement/means" amounts, which refusals
        // turns into a payment file. "FILE" in arguments stands for the path of that file.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // 100,000 settled against 99,999 paid.
        QTest::newRow("totals differ")
            << QStringList{"doc", "pembayaran", "save", "FILE"} << "100000/99999" << 1
            << "total hutang yang akan dibayarkan dan Nominal pembayaran tidak sama";
        // A key belonging to another table's lines is refused by its full column name rather than
        // ignored.
        QTest::newRow("a line key of another table")
            << QStringList{"doc", "pembayaran", "save", "FILE"}
            << R"({"pembayaran_penyelesaian": [{"kodebarang": "A1"}]})" << 1
            << "Kolom tidak dikenal: pembayaran_penyelesaian.kodebarang";
        QTest::newRow("days not a number") << QStringList{"reminder", "--days", "tujuh"} << "" << 2
                                           << "Pilihan --days memerlukan jumlah hari: tujuh";
        QTest::newRow("unknown option")
            << QStringList{"reminder", "--hari", "7"} << "" << 2 << "Pilihan tidak dikenal: --hari";
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, json);
        QFETCH(int, status);
        QFETCH(QString, message);
        // The '/' shorthand is expanded through paymentFile; the literal JSON rows contain no '/'.
        if (json.contains('/'))
            json = paymentFile(json.section('/', 0, 0), json.section('/', 1));
        // Only the doc rows name a file; the reminder rows run with their arguments exactly as
        // given.
        if (arguments.contains("FILE"))
            arguments.replace(arguments.indexOf("FILE"), file("refused.json", json));
        // Checksums taken before and after the run show that the refused command wrote nothing to
        // any table.
        const auto before = TestDatabase::Checksums(m_fx->database());
        const Outcome outcome = run(arguments);
        QCOMPARE(outcome.status, status);
        QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
        QCOMPARE(TestDatabase::Checksums(m_fx->database()), before);
    }
};

QTEST_GUILESS_MAIN(TestAdminPembayaran)
#include "tst_adminpembayaran.moc"
