/*
 * Integration tests for printing documents from a database. A kind number together with a document
 * number selects a query, NotaQuery::open, which yields a report table, and NotaPrint::toPdf
 * renders that kind to a PDF file. initTestCase needs a database server, creates a fixture
 * database and fills the Company values; cleanupTestCase drops that database. The tests check
 * printed text through pdftotext, row counts and computed columns, the typing of due dates, error
 * messages for missing numbers and for kinds with no note, and the session-wide company dataset.
 * All tests share the fixture database and the Company values, so the tests that change those
 * values restore them before they end.
 */
#include "NotaFixture.h"
#include "db/TypeUnit.h"
#include "printing/KwCompanyDataset.h"
#include "printing/NotaPrint.h"
#include "printing/NotaQuery.h"
#include "util/KwExceptions.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// This helper does not check that pdftotext exists, so callers must check before calling it.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Returns the message of an EKwError thrown by f, or an empty string when nothing is thrown. Other
// exception types pass through. A thrown error with an empty message looks the same as success.
QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EKwError& e) {
        return e.message();
    }
    return {};
}

// Encodes a solid 120 by 90 image as JPEG bytes. The company test compares stored logo bytes with
// a second call for the same colour, relying on equal input encoding to equal bytes.
QByteArray jpeg(Qt::GlobalColor color)
{
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

} // namespace

class TestNotaPrint : public QObject
{
    Q_OBJECT
    QString m_db;
    QTemporaryDir m_dir;

private slots:
    // m_db keeps the created database name so that cleanup drops only that database. An empty name
    // means nothing was created, and cleanup then does nothing.
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_db = NotaFixture::create();
        SetAppDirs(qEnvironmentVariable("TOKORA_SOURCE_DIR"));
        Company[cpNama] = "Toko Sinar";
        Company[cpAlamat] = "Jl. Pasar Baru 7";
        Company[cpTelp] = "0274-1234";
    }
    void cleanupTestCase()
    {
        if (!m_db.isEmpty())
            NotaFixture::drop(m_db);
    }

    // Each row gives a kind, a document number and texts the PDF must contain. Kind 7 prints the
    // same goods-out document as kind 1 in another form. In the payment row, 650.000 less the
    // 400.000 paid leaves 250.000. Kinds 11 and 12 are absent because they have no note.
    void printsEveryKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("1 goods out") << 1 << "BK0000001" << QStringList{"BARANG KELUAR", "Beras Pandan Wangi",
                                                                        "Ongkos Kirim",  "Bagian Produksi",
                                                                        "158.500",       "Halaman 1 dari 1"};
        QTest::newRow("2 receipt") << 2 << "RI0000001"
                                   << QStringList{"PENERIMAAN BARANG", "PT Sumber Rejeki", "1.800.000",
                                                  "1.710.000"};
        QTest::newRow("3 adjustment")
            << 3 << "PY0000001" << QStringList{"PENYESUAIAN STOK", "Adjusment", "-65.000", "Selisih hitung"};
        QTest::newRow("4 transfer") << 4 << "MT0000001"
                                    << QStringList{"MUTASI STOK", "Toko Depan", "Kilogram"};
        QTest::newRow("5 return out")
            << 5 << "RK0000001" << QStringList{"RETUR BARANG KELUAR", "bocor", "BK0000001"};
        QTest::newRow("6 purchase return") << 6 << "RT0000001" << QStringList{"RETUR PENERIMAAN", "apek"};
        QTest::newRow("7 delivery note")
            << 7 << "BK0000001" << QStringList{"SURAT JALAN", "Minyak Goreng 2L"};
        QTest::newRow("8 payment") << 8 << "PH0000001"
                                   << QStringList{
                                          "PEMBAYARAN HUTANG", "BO0000001",
                                          "650.000",           "400.000",
                                          "250.000",           "Transfer TRF-778 10/03/2026 : 250.000,00"};
        QTest::newRow("9 purchase order")
            << 9 << "BO0000001" << QStringList{"ORDER PEMBELIAN", "Budi Santoso", "Sari Dewi", "Joko Widodo"};
        QTest::newRow("10 outgoing order")
            << 10 << "OK0000001" << QStringList{"ORDER BARANG KELUAR", "Budi Santoso", "Produksi", "Gudang"};
        QTest::newRow("13 customer exchange")
            << 13 << "PP0000001" << QStringList{"Kembali (BS)", "Pengganti", "Kemasan sobek"};
        QTest::newRow("14 supplier exchange")
            << 14 << "PS0000001" << QStringList{"Kembali (BS)", "Pengganti", "PT Sumber Rejeki"};
    }
    // The PDF size check runs before the pdftotext skip, so every kind is rendered and checked
    // even without the tool.
    void printsEveryKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, number);
        QFETCH(QStringList, texts);
        const QString pdf = m_dir.filePath(QString("nota%1.pdf").arg(kind));
        NotaPrint::toPdf(kind, number, pdf);
        QVERIFY(QFileInfo(pdf).size() > 1000);
        // TOKORA_PRINT_OUT=folder keeps the notes for a look.
        if (qEnvironmentVariableIsSet("TOKORA_PRINT_OUT"))
            QFile::copy(pdf, qEnvironmentVariable("TOKORA_PRINT_OUT") + QFileInfo(pdf).fileName());
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(number), qPrintable(text));
        for (const QString& t : texts)
            QVERIFY2(text.contains(t), qPrintable(t + " missing in:\n" + text));
    }

    // selisih is qtyreal minus qtyneed, 40 - 7 = 33. Printed as kind 7, the same number gives two
    // rows instead of three. For the outgoing order, the first line carries a total stock of 40
    // and the requesting department.
    void goodsOutPrintsEachLineOnceWithItsStockAndOrder()
    {
        const TKwReportTablePtr t = NotaQuery::open(1, "BK0000001");
        QCOMPARE(t->rowCount(), 3); // B001 sits in two warehouses and on two order lines
        QCOMPARE(t->value(0, "kodebarang").toString(), QString("B001"));
        QCOMPARE(t->value(0, "qtyreal").toDouble(), 40.0);
        QCOMPARE(t->value(0, "qtyneed").toDouble(), 7.0);
        QCOMPARE(t->value(0, "selisih").toDouble(), 33.0);
        QCOMPARE(t->value(1, "subtotal").toDouble(), 31000.0); // (35000 - 10% - 500) x 1
        QCOMPARE(t->value(0, "subtotal1").toDouble(), 171000.0);
        QCOMPARE(t->value(0, "total").toDouble(), 158500.0); // 175000 - 17500 + 1000
        QCOMPARE(t->value(2, "qtyreal").toDouble(), 0.0);    // a service has no stock
        QCOMPARE(NotaQuery::open(7, "BK0000001")->rowCount(), 2);
        const TKwReportTablePtr order = NotaQuery::open(10, "OK0000001");
        QCOMPARE(order->rowCount(), 2);
        QCOMPARE(order->value(0, "totalstok").toDouble(), 40.0);
        QCOMPARE(order->value(0, "bagianPemohon").toString(), QString("Produksi"));
    }

    // nonota joins both receipt numbers of the order with ", ". sisa reflects the state after this
    // payment. Of the 650000 total, 150000 in cash plus 250000 by transfer is 400000 paid, which
    // leaves 250000; the later payment PH0000002 leaves 150000. carabayar puts one method per line
    // with two-decimal amounts.
    void paymentPrintsOneRowPerSettledOrder()
    {
        const TKwReportTablePtr t = NotaQuery::open(8, "PH0000001");
        QCOMPARE(t->rowCount(), 1); // two receipts of the order
        QCOMPARE(t->value(0, "nonota").toString(), QString("001/RI-PM/III/2026, 002/RI-PM/III/2026"));
        QCOMPARE(t->value(0, "tanggalterima").toDate(), QDate(2026, 3, 1));
        // the order's total and what it still owed after this payment, not after later ones
        QCOMPARE(t->value(0, "totalorder").toDouble(), 650000.0);
        QCOMPARE(t->value(0, "sisa").toDouble(), 250000.0);
        QCOMPARE(NotaQuery::open(8, "PH0000002")->value(0, "sisa").toDouble(), 150000.0);
        QCOMPARE(t->value(0, "carabayar").toString(),
                 QString("Cash : 150.000,00\nTransfer TRF-778 10/03/2026 : 250.000,00"));
    }

    // A due date is a day: a document saved at 14:30 must not print its due date with that time.
    void dueDateIsPrintedAsADay_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::newRow("receipt") << 2 << "RI0000001"
                                 << "terima"
                                 << "nofaktur";
        QTest::newRow("purchase order") << 9 << "BO0000001"
                                        << "orderbeli"
                                        << "noorder";
    }
    // The update stores a time of day in the due date, and the query must still type the column
    // ckDate and return only the day. The change stays in the shared database for the tests that
    // follow.
    void dueDateIsPrintedAsADay()
    {
        QFETCH(int, kind);
        QFETCH(QString, number);
        QFETCH(QString, table);
        QFETCH(QString, key);
        NotaFixture::exec(
            QString("update %1 set jatuhtempo='2026-03-08 14:30:00' where %2='%3'").arg(table, key, number));
        const TKwReportTablePtr t = NotaQuery::open(kind, number);
        QCOMPARE(t->kind(t->indexOf("jatuhtempo")), TKwReportTable::ckDate);
        QCOMPARE(t->value(0, "jatuhtempo").toDate(), QDate(2026, 3, 8));
    }

    // The returned line comes first and the replacement second. Kind 13 carries the customer name,
    // and kind 14 carries the supplier name.
    void exchangeGivesReturnedAndReplacementLines()
    {
        const TKwReportTablePtr t = NotaQuery::open(13, "PP0000001");
        QCOMPARE(t->rowCount(), 2);
        QCOMPARE(t->value(0, "jenis").toString(), QString("Kembali (BS)"));
        QCOMPARE(t->value(1, "jenis").toString(), QString("Pengganti"));
        QCOMPARE(t->value(0, "namapelanggan").toString(), QString("Bagian Produksi"));
        QCOMPARE(NotaQuery::open(14, "PS0000001")->value(0, "namasupplier").toString(),
                 QString("PT Sumber Rejeki"));
    }

    // For an unknown number, toPdf must raise "Data tidak ditemukan" before writing, so the file
    // never appears. A number containing quotes and an or-clause must match no rows.
    void numberFindingNothing()
    {
        QCOMPARE(errorOf([&] { NotaPrint::toPdf(2, "RI9999999", m_dir.filePath("x.pdf")); }),
                 QString("Data tidak ditemukan"));
        QVERIFY(!QFile::exists(m_dir.filePath("x.pdf")));
        // A number with quotes is a value, not SQL.
        QCOMPARE(NotaQuery::open(2, "x' or '1'='1")->rowCount(), 0);
    }

    void kindsWithoutNote_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("11") << 11;
        QTest::newRow("12") << 12;
    }
    // Both the query and the print raise the same message for these kinds.
    void kindsWithoutNote()
    {
        QFETCH(int, kind);
        QCOMPARE(errorOf([&] { NotaQuery::open(kind, "1"); }), QString("Setting nota belum tersedia"));
        QCOMPARE(errorOf([&] { NotaPrint::toPdf(kind, "1", m_dir.filePath("y.pdf")); }),
                 QString("Setting nota belum tersedia"));
    }

    // After Reset, the first input fixes the company texts for the session. A later change to
    // Company[cpNama] still reaches the variables but not the dataset's NamaPerusahaan. The logo,
    // however, is read again: null at first, then the stored JPEG. The name holds quotes, a
    // backslash and an apostrophe so that it passes through template and rendering unchanged. The
    // closing Reset and name restore stop the changes from leaking into other tests.
    void companyDatasetKeepsTheFirstTextsOfTheSession()
    {
        TKwCompanyDataset::Reset();
        const QString tricky = "Toko \"Maju\" \\ Sejahtera's";
        Company[cpNama] = tricky;
        NotaFixture::exec("update setting set nilai=null where nama='logo'");
        TKwReportInput first = NotaPrint::input(2, "RI0000001");
        QCOMPARE(first.further.value("Company")->value(0, "NamaPerusahaan").toString(), tricky);
        QVERIFY(first.further.value("Company")->value(0, "Logo").isNull());

        Company[cpNama] = "Toko Baru";
        // The logo bytes are bound as a parameter on the kwdb connection, not written into the SQL
        // text.
        QSqlQuery q(QSqlDatabase::database("kwdb"));
        q.prepare("update setting set nilai=? where nama='logo'");
        q.addBindValue(jpeg(Qt::red));
        QVERIFY(q.exec());
        TKwReportInput second = NotaPrint::input(2, "RI0000001");
        QCOMPARE(second.further.value("Company")->value(0, "NamaPerusahaan").toString(), tricky);
        QCOMPARE(second.variables.value("namaperusahaan").toString(), QString("Toko Baru"));
        QCOMPARE(second.further.value("Company")->value(0, "Logo").toByteArray(), jpeg(Qt::red));

        // The whole print goes through with such a name and a logo.
        NotaPrint::toPdf(2, "RI0000001", m_dir.filePath("logo.pdf"));
        if (qEnvironmentVariableIsSet("TOKORA_PRINT_OUT"))
            QFile::copy(m_dir.filePath("logo.pdf"), qEnvironmentVariable("TOKORA_PRINT_OUT") + "logo.pdf");
        Company[cpNama] = "Toko Sinar";
        TKwCompanyDataset::Reset();
    }

    // Open turns name and value pairs into a one-row table. A QDate value gets the ckDate kind,
    // column lookup ignores case, and a Logo column is present even though none was passed.
    // Calling Open again with the note columns returns the first table unchanged, which is why
    // Judul stays at index 1.
    void companyDatasetOfAReportWindowCarriesItsPeriod()
    {
        // The report windows create it with their title, period and user.
        TKwCompanyDataset::Reset();
        const TKwReportTablePtr t = TKwCompanyDataset::Open({{"NamaPerusahaan", "Toko Sinar"},
                                                             {"Judul", "Data Barang"},
                                                             {"Tgl1", QDate(2026, 3, 1)},
                                                             {"Tgl2", QDate(2026, 3, 31)},
                                                             {"NamaUser", "Administrator"}});
        QCOMPARE(t->rowCount(), 1);
        QCOMPARE(t->value(0, "Tgl2").toDate(), QDate(2026, 3, 31));
        QCOMPARE(t->kind(t->indexOf("Tgl1")), TKwReportTable::ckDate);
        QCOMPARE(t->value(0, "judul").toString(), QString("Data Barang"));
        QVERIFY(t->indexOf("Logo") >= 0);
        // Whoever creates it first decides its columns for the session.
        QCOMPARE(TKwCompanyDataset::Open(TKwCompanyDataset::NotaColumns())->indexOf("Judul"), 1);
        TKwCompanyDataset::Reset();
    }
};

// QTEST_MAIN runs the slots, and the .moc include compiles the meta-object code for the class
// declared in this file.
QTEST_MAIN(TestNotaPrint)
#include "tst_notaprint.moc"
