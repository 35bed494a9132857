// The purchase return through its document logic: every line limited to what the receipt
// brought less what the other returns of it took (in base units, checked again inside the
// save), the receipt's `retur` flag following its stored returns, the stock card of the
// receipt's warehouse moved by exactly the returned quantity, refusals that write nothing,
// and its note printed.

#include "DocumentFixture.h"
#include "TestServer.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "db/TypeUnit.h"
#include "framework/CariBarangSQL.h"
#include "framework/DocumentFile.h"
#include "framework/DocumentStore.h"
#include "printing/NotaPrint.h"
#include "purchasing/ReturTerimaDocument.h"
#include "purchasing/TerimaDocument.h"
#include "util/KwFunctions.h"

#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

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

Decimal QtyOf(const TKwDataset& lines, const QString& field)
{
    return Decimal::fromVariant(lines[field].value());
}

} // namespace

class TestReturTerima : public QObject
{
    Q_OBJECT
    std::unique_ptr<DocumentFixture> m_fx;
    int m_pcs = 0, m_box = 0, m_supplier = 0, m_gudang = 0, m_cabang = 0, m_karyawan = 0;

    QJsonObject json(const QString& text) const
    {
        QString t = text;
        t.replace("PCS", QString::number(m_pcs))
            .replace("BOX", QString::number(m_box))
            .replace("SUPPLIER", QString::number(m_supplier))
            .replace("GUDANG", QString::number(m_gudang))
            .replace("KARYAWAN", QString::number(m_karyawan));
        return QJsonDocument::fromJson(t.toUtf8()).object();
    }

    // A receipt into the main warehouse with the given lines (a JSON array); returns its number.
    QString receipt(const QString& lines)
    {
        TTerimaDocument doc;
        DocumentFile::Read(doc, json(R"({"tanggal": "2026-03-02", "idsupplier": SUPPLIER, "idtermin": 1,
            "idkaryawan": KARYAWAN, "idgudang": GUDANG, "terimadetail": )" +
                                     lines + "}"));
        return doc.Save();
    }
    QJsonObject returnFile(const QString& nofaktur, const QString& lines) const
    {
        return json(R"({"tanggal": "2026-03-04", "nofaktur": ")" + nofaktur +
                    R"(", "idkaryawan": KARYAWAN, "returterima_detail": )" + lines + "}");
    }
    QString saveReturn(const QString& nofaktur, const QString& lines)
    {
        TReturTerimaDocument doc;
        DocumentFile::Read(doc, returnFile(nofaktur, lines));
        return doc.Save();
    }
    int returFlag(const QString& nofaktur) const
    {
        return KwDB->GetInt("SELECT retur FROM terima WHERE nofaktur=" + QuotedSQL(nofaktur));
    }
    const TDocumentDef& def() const { return TReturTerimaDocument::Def(); }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_fx = std::make_unique<DocumentFixture>("returterima");
        m_pcs = m_fx->unit("PCS");
        m_box = m_fx->unit("BOX");
        m_fx->item("A1", "Sabun", m_pcs, "1500");
        m_fx->conversion("A1", m_box, "12");
        m_fx->item("A2", "Sikat", m_pcs, "800");
        m_fx->item("A3", "Sisir", m_pcs, "500");
        m_supplier = m_fx->supplier("PT Maju");
        m_gudang = m_fx->warehouse("Utama");
        m_cabang = m_fx->warehouse("Cabang");
        m_karyawan = m_fx->employee("Budi");
    }
    void cleanupTestCase() { m_fx.reset(); }
    void init()
    {
        for (const char* table : {"returterima_detail", "returterima", "terimadetail", "terima",
                                  "orderbelidetail", "orderbeli", "kartu_stok", "barang_stok"})
            ExecSQL(QString("DELETE FROM ") + table);
    }

    // A receipt line of 10 pieces; earlier returns of it (stored, some unposted) leave what
    // may still be returned; the line offers it and takes no more, at the window and at save.
    void limitOfALine_data()
    {
        QTest::addColumn<QStringList>("earlier");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("refusal");
        const QString over = "Qty retur barang A1 melebihi qty terima (sisa %1 PCS)";
        QTest::newRow("one return of 4 offers 6, takes 6") << QStringList{"4"} << "6"
                                                           << "6" << QString();
        QTest::newRow("one return of 4 refuses 7") << QStringList{"4"} << "7"
                                                   << "6" << over.arg(6);
        QTest::newRow("returns of 2 and 3 leave 5") << QStringList{"2", "3"} << "5"
                                                    << "5" << QString();
        QTest::newRow("returns of 2 and 3 refuse 6") << QStringList{"2", "3"} << "6"
                                                     << "5" << over.arg(5);
        QTest::newRow("all returned") << QStringList{"10"} << "0.5"
                                      << "0" << over.arg(0);
        QTest::newRow("a line left at 0 is written") << QStringList{} << "0"
                                                     << "10" << QString();
        QTest::newRow("minus 5 refused") << QStringList{} << "-5"
                                         << "10"
                                         << "Qty tidak boleh minus. (A1)";
    }
    void limitOfALine()
    {
        QFETCH(QStringList, earlier);
        QFETCH(QString, qty);
        QFETCH(QString, offered);
        QFETCH(QString, refusal);
        const QString nofaktur = receipt(R"([{"kodebarang": "A1", "qty": 10, "hargabeli": 1000},
                                             {"kodebarang": "A2", "qty": 5, "hargabeli": 700}])");
        for (int i = 0; i < earlier.size(); ++i) {
            const QString number =
                saveReturn(nofaktur, R"([{"kodebarang": "A1", "qty": )" + earlier[i] + "}]");
            if (i == 0)
                DocumentStore::Unpost(def(), number); // an unposted return still counts
        }

        TReturTerimaDocument doc;
        doc.New();
        doc.ChooseSource(nofaktur);
        doc.SetValue("idkaryawan", m_karyawan);
        doc.FillLine("A1");
        TKwDataset& lines = *doc.Lines();
        QCOMPARE(QtyOf(lines, "qtybeli"), Decimal::fromString(offered));
        QCOMPARE(lines["satuan"].asString(), QString("PCS"));
        lines.edit();
        lines["qty"].setValue(qty);
        const Decimal typed = Decimal::fromString(qty);
        const auto expected = typed < Decimal()                      ? TReturnDocument::LineCheck::Negative
                              : typed > Decimal::fromString(offered) ? TReturnDocument::LineCheck::OverLimit
                                                                     : TReturnDocument::LineCheck::Ok;
        QCOMPARE(doc.CheckLine(), expected);

        const auto before = TestDatabase::Checksums(m_fx->database());
        QCOMPARE(Refusal([&] { doc.Save(); }), refusal);
        if (!refusal.isEmpty()) {
            QCOMPARE(TestDatabase::Checksums(m_fx->database()), before);
            return;
        }
        QCOMPARE(
            KwDB->GetDecimal("SELECT qty FROM returterima_detail WHERE kodebarang='A1' AND noreturbeli=" +
                             QuotedSQL(doc.Number())),
            typed);
        QCOMPARE(returFlag(nofaktur), 1);
    }

    // A stored return being changed takes up to the line less what the other returns took,
    // not the whole line: with returns of 4 and 3, the first goes up to 7, not to 10.
    void changedReturnKeepsTheOthers()
    {
        const QString nofaktur = receipt(R"([{"kodebarang": "A1", "qty": 10, "hargabeli": 1000}])");
        const QString first = saveReturn(nofaktur, R"([{"kodebarang": "A1", "qty": 4}])");
        saveReturn(nofaktur, R"([{"kodebarang": "A1", "qty": 3}])");
        DocumentStore::Unpost(def(), first);

        TReturTerimaDocument doc;
        doc.Load(first);
        TKwDataset& lines = *doc.Lines();
        QCOMPARE(QtyOf(lines, "qty"), Decimal(4));
        QCOMPARE(QtyOf(lines, "qtybeli"), Decimal(7));
        doc.SetLineQty(Decimal(8));
        QCOMPARE(doc.CheckLine(), TReturnDocument::LineCheck::OverLimit);
        QCOMPARE(Refusal([&] { doc.Save(); }),
                 QString("Qty retur barang A1 melebihi qty terima (sisa 7 PCS)"));
        doc.SetLineQty(Decimal(7));
        QCOMPARE(doc.Save(), first);
        QCOMPARE(m_fx->stock("A1", m_gudang), Decimal(0));
        // A file naming the stored return cannot move it to another receipt.
        const QString other = receipt(R"([{"kodebarang": "A1", "qty": 1, "hargabeli": 1000}])");
        DocumentStore::Unpost(def(), first);
        QJsonObject file = returnFile(other, R"([{"kodebarang": "A1", "qty": 1}])");
        file.insert("noreturbeli", first);
        QCOMPARE(Refusal([&] {
                     TReturTerimaDocument moved;
                     DocumentFile::Read(moved, file);
                     moved.Save();
                 }),
                 QString("Retur yang sudah disimpan tidak bisa pindah ke penerimaan lain"));
    }

    // The first return marks the receipt, which then cannot be unposted; deleting one of two
    // returns keeps the mark, deleting the last clears it and the receipt can be unposted.
    void receiptFlagFollowsItsReturns()
    {
        const QString nofaktur = receipt(R"([{"kodebarang": "A1", "qty": 10, "hargabeli": 1000}])");
        QCOMPARE(returFlag(nofaktur), 0);
        const QString first = saveReturn(nofaktur, R"([{"kodebarang": "A1", "qty": 1}])");
        QCOMPARE(returFlag(nofaktur), 1);
        QCOMPARE(Refusal([&] { DocumentStore::Unpost(TTerimaDocument::Def(), nofaktur); }),
                 QString("Penerimaan ini sudah diretur, tidak bisa di-unposting"));
        const QString second = saveReturn(nofaktur, R"([{"kodebarang": "A1", "qty": 2}])");

        DocumentStore::Unpost(def(), first);
        QCOMPARE(returFlag(nofaktur), 1); // an unposted return still names the receipt
        DocumentStore::Delete(def(), first);
        QCOMPARE(returFlag(nofaktur), 1);
        DocumentStore::Unpost(def(), second);
        DocumentStore::Delete(def(), second);
        QCOMPARE(returFlag(nofaktur), 0);
        QCOMPARE(Refusal([&] { DocumentStore::Unpost(TTerimaDocument::Def(), nofaktur); }), QString());
    }

    // The card of the receipt's warehouse moves by the returned quantity in pieces, kind 5,
    // priced per piece; unposting and posting again takes and puts back exactly that.
    void stockCardInBaseUnits()
    {
        const QString nofaktur =
            receipt(R"([{"kodebarang": "A1", "qty": 2, "idsatuan": BOX, "hargabeli": 12000}])");
        QCOMPARE(m_fx->stock("A1", m_gudang), Decimal(24));
        TReturTerimaDocument doc;
        DocumentFile::Read(doc, returnFile(nofaktur, R"([{"kodebarang": "A1", "qty": 1.5}])"));
        TKwDataset& lines = *doc.Lines();
        QCOMPARE(lines["satuan"].asString(), QString("BOX")); // the receipt line's unit
        QCOMPARE(QtyOf(lines, "qtybeli"), Decimal(2));
        const QString number = doc.Save();
        QCOMPARE(KwDB->GetInt("SELECT idgudang FROM returterima WHERE noreturbeli=" + QuotedSQL(number)),
                 m_gudang);
        QCOMPARE(m_fx->stock("A1", m_gudang), Decimal(6));
        QCOMPARE(KwDB->GetString("SELECT CONCAT(CAST(stok_out AS DOUBLE),' ',CAST(harga_out AS DOUBLE),' "
                                 "',jenistransaksi) FROM kartu_stok "
                                 "WHERE kodetransaksi=" +
                                 QuotedSQL(number)),
                 QString("18 1000 5"));
        DocumentStore::Unpost(def(), number);
        QCOMPARE(m_fx->stock("A1", m_gudang), Decimal(24));
        DocumentStore::Post(def(), number);
        QCOMPARE(m_fx->stock("A1", m_gudang), Decimal(6));
        // Another half box is all that is left.
        QCOMPARE(Refusal([&] { saveReturn(nofaktur, R"([{"kodebarang": "A1", "qty": 0.75}])"); }),
                 QString("Qty retur barang A1 melebihi qty terima (sisa 6 PCS)"));
        saveReturn(nofaktur, R"([{"kodebarang": "A1", "qty": 0.5}])");
        QCOMPARE(m_fx->stock("A1", m_cabang), Decimal(0));
        QCOMPARE(m_fx->stock("A1", m_gudang), Decimal(0));
    }

    // Refused before anything is written.
    void refusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("no receipt") << "no receipt"
                                    << "Nomor Faktur harus diisi";
        QTest::newRow("no employee") << "no employee"
                                     << "Karyawan harus diisi";
        QTest::newRow("no lines") << "no lines"
                                  << "detail barang tidak boleh kosong";
        QTest::newRow("item not received") << "item not received"
                                           << "Barang A3 tidak ada dalam penerimaan %1";
        QTest::newRow("receipt not posted") << "receipt not posted"
                                            << "Penerimaan %1 belum diposting";
        QTest::newRow("unknown receipt") << "unknown receipt"
                                         << "Penerimaan RI-X tidak ditemukan";
    }
    void refusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        const QString nofaktur = receipt(R"([{"kodebarang": "A1", "qty": 10, "hargabeli": 1000}])");
        QString lines = R"([{"kodebarang": "A1", "qty": 1}])";
        QJsonObject file;
        if (kind == "item not received")
            lines = R"([{"kodebarang": "A3", "qty": 1}])";
        if (kind == "no lines")
            lines = "[]";
        file = returnFile(kind == "unknown receipt" ? "RI-X" : nofaktur, lines);
        if (kind == "no receipt")
            file.remove("nofaktur");
        if (kind == "no employee")
            file.remove("idkaryawan");
        if (kind == "receipt not posted")
            DocumentStore::Unpost(TTerimaDocument::Def(), nofaktur);
        if (kind == "unknown receipt")
            file.insert("nofaktur", "RI-X");
        const auto before = TestDatabase::Checksums(m_fx->database());
        QCOMPARE(Refusal([&] {
                     TReturTerimaDocument doc;
                     DocumentFile::Read(doc, file);
                     if (kind == "unknown receipt")
                         doc.SetValue("idgudang", m_gudang); // past the window's checks
                     doc.Save();
                 }),
                 message.contains("%1") ? message.arg(nofaktur) : message);
        QCOMPARE(TestDatabase::Checksums(m_fx->database()), before);
    }

    // Choosing another receipt empties the lines; the picker lists the receipt's items with
    // what may still be returned of each.
    void anotherReceiptEmptiesTheLines()
    {
        const QString one = receipt(R"([{"kodebarang": "A1", "qty": 10, "hargabeli": 1000},
                                        {"kodebarang": "A2", "qty": 4, "hargabeli": 700}])");
        const QString two = receipt(R"([{"kodebarang": "A2", "qty": 3, "hargabeli": 700}])");
        saveReturn(one, R"([{"kodebarang": "A2", "qty": 1}])");
        TReturTerimaDocument doc;
        doc.New();
        doc.ChooseSource(one);
        QStringList offered;
        for (const QVariantMap& row : GetRows(CariBarangSQL::Base() + doc.ItemPickerSQL()))
            offered << row.value("kodebarang").toString() + "=" +
                           Decimal::fromVariant(row.value("totalstok")).toString();
        offered.sort();
        QCOMPARE(offered, (QStringList{"A1=10", "A2=3"}));
        doc.FillLine("A1");
        QCOMPARE(Refusal([&] {
                     doc.Lines()->append();
                     doc.FillLine("A1");
                 }),
                 QString("Barang A1 sudah ada dalam daftar retur"));
        doc.Lines()->cancel();
        QCOMPARE(doc.Lines()->recordCount(), 1);
        doc.ChooseSource(one);
        QCOMPARE(doc.Lines()->recordCount(), 1);
        doc.ChooseSource(two);
        QCOMPARE(doc.Lines()->recordCount(), 0);
        QCOMPARE(Refusal([&] { doc.FillLine("A1"); }), "Barang A1 tidak ada dalam penerimaan " + two);
    }

    void notePrinted()
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        SetAppDirs(qEnvironmentVariable("TOKORA_SOURCE_DIR"));
        const QString nofaktur = receipt(R"([{"kodebarang": "A1", "qty": 10, "hargabeli": 1000}])");
        const QString number = saveReturn(nofaktur, R"([{"kodebarang": "A1", "qty": 3, "memo": "rusak"}])");
        QTemporaryDir dir;
        const QString pdf = dir.filePath("nota.pdf");
        NotaPrint::toPdf(dkReturTerima, number, pdf);
        QProcess text;
        text.start("pdftotext", {"-layout", pdf, "-"});
        text.waitForFinished(30000);
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        for (const QString& expected :
             {number, nofaktur, QString("Sabun"), QString("PT Maju"), QString("rusak")})
            QVERIFY2(printed.contains(expected), qPrintable(expected + " not in:\n" + printed));
    }
};

QTEST_MAIN(TestReturTerima)
#include "tst_returterima.moc"
