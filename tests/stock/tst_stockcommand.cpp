// tokora-admin doc stoktaking|mutasistok: an adjustment saved from its counts and shown with
// its difference, sebelum and count, saved back; a transfer refused beyond the stock with
// nothing written; posting and unposting through the command.

#include "DocumentFixture.h"
#include "StockCardRows.h"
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

// Each test function calls the admin program's "doc" command in-process against a database built
// by DocumentFixture, then checks the printed output and the stock. QtTest runs the functions in
// declaration order, so transferRoundTrip starts from the 10 units that adjustmentRoundTrip leaves
// behind.
class TestStockCommand : public QObject
{
    Q_OBJECT
    std::unique_ptr<DocumentFixture> m_fx;
    // Holds the JSON files that file() writes for the save command; it is removed together with
    // the test object.
    QTemporaryDir m_dir;
    // Directory handed to SetAppDirs in initTestCase, so whatever the program keeps there stays
    // inside this throwaway directory.
    QTemporaryDir m_appDir;
    // Ids created in initTestCase and formatted into the JSON documents. Zero until then.
    int m_utama = 0, m_toko = 0, m_karyawan = 0;
    // The only command table RunAdmin sees here, so only "doc" can be dispatched, and it goes to
    // AdminDocument.
    const QList<AdminCommand> m_commands = {{"doc", "doc", AdminDocument}};

    struct Outcome
    {
        int status;
        QString out;
        QString err;
    };

    // Puts the server's connection options, login "admin" and the fixture's database in front of
    // the given arguments, then runs the program with both streams writing into strings.
    Outcome run(const QStringList& arguments)
    {
        QString out, err;
        QTextStream o(&out), e(&err);
        const QStringList all{
            "--host",     TestServer::host(), "--port",  QString::number(TestServer::port()),
            "--user",     TestServer::user(), "--login", "admin",
            "--database", m_fx->database()};
        const int status = RunAdmin(all + arguments, m_commands, o, e);
        // QTextStream buffers its writes, so without these flushes out and err could still be
        // empty when they are trimmed and returned.
        o.flush();
        e.flush();
        return {status, out.trimmed(), err.trimmed()};
    }

    // Writes the raw bytes under name and returns the full path. Calling it again with the same
    // name overwrites the earlier file.
    QString file(const QString& name, const QByteArray& json)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(json);
        return path;
    }

private slots:
    // Passwords reach the program only through these environment variables, so they are set before
    // any run() call. Stock starts at 10 of A1 in Utama, from one card row dated 2026-03-01.
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        SetAppDirs(m_appDir.path());
        qputenv("TOKORA_DB_PASSWORD", TestServer::password().toUtf8());
        qputenv("TOKORA_LOGIN_PASSWORD", "");
        m_fx = std::make_unique<DocumentFixture>("stockcmd");
        const int pcs = m_fx->unit("PCS");
        m_fx->item("A1", "Sabun", pcs, "1500");
        // Sets a cost price of 1000 on every item. The adjustment line later shows it as harga,
        // and the shown total of 7000 is the counted 7 times 1000.
        ExecSQL("UPDATE barang SET hargapokok=1000");
        m_utama = m_fx->warehouse("Utama");
        m_toko = m_fx->warehouse("Toko");
        m_karyawan = m_fx->employee("Budi");
        StockCardRows::Add("A1", m_utama, "2026-03-01", "10", "0");
    }
    void cleanupTestCase() { m_fx.reset(); }

    void adjustmentRoundTrip()
    {
        const QString json =
            QString(R"({"tanggal": "2026-03-05", "idtipe": 5, "idkaryawan": %1, "memo": "opname",
            "stoktaking_detail": [{"kodebarang": "A1", "idgudang": %2, "sekarang": "7"}]})")
                .arg(m_karyawan)
                .arg(m_utama);
        // On success, save prints only the new document number on out.
        const Outcome saved = run({"doc", "stoktaking", "save", file("st.json", json.toUtf8())});
        QCOMPARE(saved.status, 0);
        const QString number = saved.out;
        // If the number is wrong, err is printed to show why the save failed.
        QVERIFY2(number.startsWith("PY"), qPrintable(saved.err));
        // The counted 7 replaces the 10 on the card, so the saved adjustment is already posted.
        QCOMPARE(m_fx->stock("A1", m_utama), Decimal(7));

        const Outcome shown = run({"doc", "stoktaking", "show", number});
        QCOMPARE(shown.status, 0);
        QJsonObject doc = QJsonDocument::fromJson(shown.out.toUtf8()).object();
        QCOMPARE(doc.value("total").toString(), QString("7000"));
        QJsonObject line = doc.value("stoktaking_detail").toArray().first().toObject();
        // The difference is worked out by the program from the card: 7 counted minus 10 before
        // gives -3.
        QCOMPARE(line.value("qty").toString(), QString("-3"));
        QCOMPARE(line.value("sebelum").toString(), QString("10"));
        QCOMPARE(line.value("sekarang").toString(), QString("7"));
        QCOMPARE(line.value("harga").toString(), QString("1000"));

        // The shown file saved back with another count, once unposted; the difference and
        // sebelum in the file are the program's and are ignored.
        line.insert("sekarang", "9");
        line.insert("qty", "100");
        doc.insert("stoktaking_detail", QJsonArray{line});
        const QString back = file("back.json", QJsonDocument(doc).toJson());
        // The file is first saved while the document is still posted, and that save is refused
        // with this message.
        QCOMPARE(run({"doc", "stoktaking", "save", back}).err,
                 QString("Data sudah diposting, tidak bisa diubah"));
        QCOMPARE(run({"doc", "stoktaking", "unpost", number}).status, 0);
        // Unposting takes the -3 off the card, so the stock is 10 again.
        QCOMPARE(m_fx->stock("A1", m_utama), Decimal(10));
        const Outcome again = run({"doc", "stoktaking", "save", back});
        QCOMPARE(again.status, 0);
        // The same number comes back, so the save updated the existing document rather than
        // creating a new one.
        QCOMPARE(again.out, number);
        // The stored difference is 9 - 10 = -1, not the 100 that the file carried.
        QCOMPARE(
            KwDB->GetDecimal("SELECT qty FROM stoktaking_detail WHERE nostoktaking=" + QuotedSQL(number)),
            Decimal(-1));
        QCOMPARE(m_fx->stock("A1", m_utama), Decimal(9));

        // A key that is no column of the file is refused and writes nothing.
        const auto before = TestDatabase::Checksums(m_fx->database());
        const Outcome refused =
            run({"doc", "stoktaking", "save",
                 file("bad.json", R"({"stoktaking_detail": [{"kodebarang": "A1", "qtyadj": 1}]})")});
        QCOMPARE(refused.status, 1);
        QCOMPARE(refused.err, QString("Kolom tidak dikenal: stoktaking_detail.qtyadj"));
        QCOMPARE(TestDatabase::Checksums(m_fx->database()), before);

        // Unposting and deleting bring the stock back to 10 in Utama, which is the stock the
        // transfer test relies on.
        QCOMPARE(run({"doc", "stoktaking", "unpost", number}).status, 0);
        QCOMPARE(run({"doc", "stoktaking", "delete", number}).status, 0);
        QCOMPARE(m_fx->stock("A1", m_utama), Decimal(10));
    }

    void transferRoundTrip()
    {
        // QTY is replaced later: once by a bare JSON number 12, once by the string "4".
        const QString json =
            QString(R"({"tanggal": "2026-03-05", "idgudang_asal": %1, "idgudang_tujuan": %2, "idkaryawan": %3,
            "mutasistok_detail": [{"kodebarang": "A1", "qty": QTY}]})")
                .arg(m_utama)
                .arg(m_toko)
                .arg(m_karyawan);
        const auto before = TestDatabase::Checksums(m_fx->database());
        const Outcome refused = run(
            {"doc", "mutasistok", "save", file("over.json", QString(json).replace("QTY", "12").toUtf8())});
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.startsWith("Qty melebihi stok persediaan"), qPrintable(refused.err));
        QCOMPARE(TestDatabase::Checksums(m_fx->database()), before);

        const Outcome saved = run(
            {"doc", "mutasistok", "save", file("ok.json", QString(json).replace("QTY", "\"4\"").toUtf8())});
        QCOMPARE(saved.status, 0);
        const QString number = saved.out;
        // Toko starts with nothing, so 4 here means the saved transfer was posted at once.
        QCOMPARE(m_fx->stock("A1", m_toko), Decimal(4));
        const QJsonObject shown =
            QJsonDocument::fromJson(run({"doc", "mutasistok", "show", number}).out.toUtf8()).object();
        QCOMPARE(shown.value("idgudang_asal").toInt(), m_utama);
        QCOMPARE(shown.value("posting").toInt(), 1);
        const QJsonObject line = shown.value("mutasistok_detail").toArray().first().toObject();
        QCOMPARE(line.value("qty").toString(), QString("4"));
        // The shown line carries no qtyada key.
        QVERIFY(!line.contains("qtyada"));

        // Unposting removes the 4 from Toko, and posting again puts it back.
        QCOMPARE(run({"doc", "mutasistok", "unpost", number}).status, 0);
        QCOMPARE(m_fx->stock("A1", m_toko), Decimal(0));
        QCOMPARE(run({"doc", "mutasistok", "post", number}).status, 0);
        QCOMPARE(m_fx->stock("A1", m_toko), Decimal(4));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestStockCommand)
#include "tst_stockcommand.moc"
