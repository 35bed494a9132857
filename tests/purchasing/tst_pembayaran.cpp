// The debt payment through its document logic, and the one measure of what is owed that the
// payment's order list, the credit limit, the paid marks and the due-date reminder share.

#include "DocumentFixture.h"
#include "TestServer.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "framework/DocumentFile.h"
#include "framework/DocumentStore.h"
#include "purchasing/OrderBeliDocument.h"
#include "purchasing/PembayaranDocument.h"
#include "purchasing/PurchaseDebt.h"
#include "purchasing/ReminderHutang.h"
#include "purchasing/TerimaDocument.h"
#include "util/KwFunctions.h"

#include <QJsonDocument>
#include <QtTest>

namespace {

// Terms ids written into idtermin. In these tests credit orders create debt and cash orders never
// do.
const int Credit = 5; // "Kredit 1 Bulan"
const int Cash = 1;   // "Tunai"

// Returns the EKwError message from action, or an empty string when it ran through; exceptions of
// other types are not caught.
QString Error(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EKwError& e) {
        return e.message();
    }
    return QString();
}

// Stops the whole run on malformed template JSON, so a typo in a test cannot pass as a document
// refusal.
QJsonObject Json(const QString& text)
{
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8(), &error).object();
    if (error.error != QJsonParseError::NoError)
        qFatal("bad test JSON: %s", qPrintable(text));
    return object;
}

// Builds expected amounts from text, so values such as 999999.99 are written exactly as the test
// means them.
Decimal Dec(const char* text)
{
    return Decimal::fromString(text);
}

// Reads the paid mark (the pembayaran column) of one row. table and key are spliced into the SQL
// as written, so only the test's own names go here.
int Mark(const QString& table, const QString& key, const QString& number)
{
    return KwDB->GetInt("SELECT pembayaran FROM " + table + " WHERE " + key + "=" + QuotedSQL(number));
}

// The reminder's debt rows by receipt number: "outstanding/paid/days".
QMap<QString, QString> Reminded(int days, const QString& today = "CURRENT_DATE()")
{
    // Runs the reminder's SQL with today as an SQL expression, either CURRENT_DATE() or a quoted
    // date. bataswaktu is the due date minus that day, so a receipt due yesterday gives, for
    // example, "150000/100000/-1".
    QMap<QString, QString> out;
    for (const QVariantMap& row : GetRows(ReminderHutang::DebtSQL(days, today)))
        out.insert(row.value("nofaktur").toString(),
                   Decimal::fromVariant(row.value("sisaHutang")).toString() + "/" +
                       Decimal::fromVariant(row.value("terbayar")).toString() + "/" +
                       row.value("bataswaktu").toString());
    return out;
}

} // namespace

// Exercises the payment document and PurchaseDebt against one shared fixture database. Tests whose
// sums could be disturbed by earlier payments create a supplier of their own; the rest create
// fresh orders for m_supplier.
class TestPembayaran : public QObject
{
    Q_OBJECT
    std::unique_ptr<DocumentFixture> m_fx;
    // m_other owns the other supplier's order in refusals; m_bank is the bank a Transfer means
    // carries.
    int m_supplier = 0, m_other = 0, m_gudang = 0, m_karyawan = 0, m_bank = 0;

    // A posted order of one line of item A1 (quantity qty at the given price).
    QString order(int supplier, const QString& price, int termin = Credit, const QString& qty = "1")
    {
        TOrderBeliDocument doc;
        // The last arg fills %5 with qty and %6 with price; both go into the file as strings.
        DocumentFile::Read(doc, Json(QString(R"({"tanggal": "2026-03-01 09:00:00", "idsupplier": %1,
            "idtermin": %2, "idkaryawan1": %3, "idgudang": %4,
            "orderbelidetail": [{"kodebarang": "A1", "qty": "%5", "hargabeli": "%6"}]})")
                                         .arg(supplier)
                                         .arg(termin)
                                         .arg(m_karyawan)
                                         .arg(m_gudang)
                                         .arg(qty, price)));
        return doc.Save();
    }
    // A receipt: against the order (one piece of A1) or, without one, entered freely at the
    // price (its automatic order bought on the same terms).
    QString receipt(const QString& noorder, const QDate& due, int supplier = 0, const QString& price = "0",
                    int termin = Credit)
    {
        TTerimaDocument doc;
        // With an order, the line carries no price. Without one, the price is given, and the
        // receipt's own order is bought at that price.
        const QString line = noorder.isEmpty()
                                 ? QString(R"({"kodebarang": "A1", "qty": 1, "hargabeli": "%1"})").arg(price)
                                 : QString(R"({"kodebarang": "A1", "qty": 1})");
        // The "noorder" key, with its trailing comma, is put first inside the braces only when an
        // order is named. A supplier of 0 stands for m_supplier.
        DocumentFile::Read(doc,
                           Json(QString(R"({%1 "tanggal": "2026-03-01", "idsupplier": %2, "idtermin": %3,
            "idkaryawan": %4, "idgudang": %5, "jatuhtempo": "%6", "terimadetail": [%7]})")
                                    .arg(noorder.isEmpty() ? QString() : "\"noorder\": \"" + noorder + "\",")
                                    .arg(supplier ? supplier : m_supplier)
                                    .arg(termin)
                                    .arg(m_karyawan)
                                    .arg(m_gudang)
                                    .arg(due.toString("yyyy-MM-dd"), line)));
        return doc.Save();
    }
    // A payment to the supplier: settlements "order=amount", means "method=amount".
    QJsonObject payment(int supplier, const QStringList& settlements, const QStringList& means) const
    {
        QStringList s, m;
        // Each "order=amount" becomes one settlement line; an empty order part gives an empty
        // nofaktur.
        for (const QString& pair : settlements)
            s << QString(R"({"nofaktur": "%1", "saldo": "%2"})")
                     .arg(pair.section('=', 0, 0), pair.section('=', 1));
        // Only a Transfer carries the bank; other methods write a null idbank.
        for (const QString& pair : means) {
            const QString method = pair.section('=', 0, 0);
            m << QString(
                     R"({"metodebayar": "%1", "saldo": "%2", "nomordokumen": "TF-01", "tgldokumen": "2026-03-05",
                "idbank": %3})")
                     .arg(method, pair.section('=', 1))
                     .arg(method == "Transfer" ? QString::number(m_bank) : QString("null"));
        }
        // noreferensi is padded with spaces so the test can check that it is stored trimmed.
        return Json(QString(R"({"tanggal": "2026-03-05", "idsupplier": %1, "noreferensi": " REF-1 ",
            "pembayaran_penyelesaian": [%2], "pembayaran_terbayar": [%3]})")
                        .arg(supplier)
                        .arg(s.join(","), m.join(",")));
    }
    QString pay(int supplier, const QStringList& settlements, const QStringList& means)
    {
        TPembayaranDocument doc;
        DocumentFile::Read(doc, payment(supplier, settlements, means));
        return doc.Save();
    }
    // The server's date, the same day CURRENT_DATE() gives the reminder SQL.
    QDate today() const { return KwDB->ServerTime().date(); }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_fx = std::make_unique<DocumentFixture>("pembayaran");
        const int pcs = m_fx->unit("PCS");
        m_fx->item("A1", "Sabun", pcs, "1500");
        m_supplier = m_fx->supplier("PT Maju");
        m_other = m_fx->supplier("CV Lain");
        m_gudang = m_fx->warehouse("Utama");
        m_karyawan = m_fx->employee("Budi");
        ExecSQL("INSERT INTO bank (namabank) VALUES ('Bank Kota')");
        // LAST_INSERT_ID on the same connection gives the new bank's id.
        m_bank = KwDB->GetInt("SELECT LAST_INSERT_ID()");
    }
    void cleanupTestCase() { m_fx.reset(); }

    // Over two orders with cash and a transfer: the lines stored numbered from 1, bayar equal
    // to saldo, the reference trimmed, the bank kept for the transfer; the orders owe less.
    void paymentOverTwoOrders()
    {
        const QString first = order(m_supplier, "300000");
        const QString second = order(m_supplier, "200000");
        // Settled 300,000 + 50,000 = 350,000 and paid 100,000 + 250,000 = 350,000, so the totals
        // agree.
        const QString number =
            pay(m_supplier, {first + "=300000", second + "=50000"}, {"Cash=100000", "Transfer=250000"});
        QVERIFY(number.startsWith("PH"));
        const QVariantMap header = GetRow("SELECT * FROM pembayaran WHERE idpembayaran=" + QuotedSQL(number));
        QCOMPARE(header.value("posting").toInt(), 1);
        QCOMPARE(header.value("noreferensi").toString(), QString("REF-1"));
        // The expression saldo=bayar gives 1 when the stored bayar equals the saldo sent.
        QCOMPARE(
            KwDB->GetString("SELECT GROUP_CONCAT(CONCAT(nourut,':',tipetransaksi,':',saldo=bayar) ORDER BY "
                            "nourut) FROM pembayaran_penyelesaian WHERE idpembayaran=" +
                            QuotedSQL(number)),
            QString("1:Invoice:1,2:Invoice:1"));
        // COALESCE shows a null idbank as '-', so the cash line reads 1:Cash:-.
        QCOMPARE(
            KwDB->GetString("SELECT GROUP_CONCAT(CONCAT(nourut,':',metodebayar,':',COALESCE(idbank,'-')) "
                            "ORDER BY nourut) FROM pembayaran_terbayar WHERE idpembayaran=" +
                            QuotedSQL(number)),
            QString("1:Cash:-,2:Transfer:%1").arg(m_bank));
        QCOMPARE(PurchaseDebt::OrderOutstanding(first), Decimal());
        // 200,000 ordered less 50,000 paid.
        QCOMPARE(PurchaseDebt::OrderOutstanding(second), Dec("150000"));
        QCOMPARE(Mark("orderbeli", "noorder", first), 1);
        // The partly paid order is marked as well, so a partial settlement also sets the mark.
        QCOMPARE(Mark("orderbeli", "noorder", second), 1);
    }

    // What the window and a file can bring, refused before anything is written.
    void refusals_data()
    {
        // settlement is "kind=amount". An empty kind means a fresh credit order of 1,000,000,
        // "other" an order of m_other, "cash" a cash order and "-" no order number. message may
        // hold %1 for that number.
        QTest::addColumn<QString>("settlement");
        QTest::addColumn<QString>("means");
        QTest::addColumn<QString>("message");
        // 1,000,000 settled against 999,999.99 paid.
        QTest::newRow("totals differ by a cent")
            << "=1000000"
            << "Cash=999999.99" << QString(TPembayaranDocument::MsgTotalsDiffer);
        QTest::newRow("an amount without an order") << "-=100000"
                                                    << "Cash=100000"
                                                    << "Tagihan tanpa No.Order tidak bisa disimpan: pilih "
                                                       "No.Order-nya atau hapus barisnya";
        QTest::newRow("a negative settlement") << "=-100"
                                               << "Cash=-100"
                                               << "Tagihan order %1 tidak boleh negatif";
        // The two means total 100, matching the settlement, so only the negative line causes the
        // refusal.
        QTest::newRow("a negative means") << "=100"
                                          << "Cash=200,Cash=-100"
                                          << "Nominal pembayaran tidak boleh negatif";
        QTest::newRow("an order of another supplier") << "other=100"
                                                      << "Cash=100"
                                                      << "Order %1 bukan order dari supplier ini";
        QTest::newRow("a cash order") << "cash=100"
                                      << "Cash=100"
                                      << "Order %1 dibayar tunai, tidak ada hutang yang bisa dibayar";
        // Giro is not one of the methods the message lists.
        QTest::newRow("an unknown method") << "=100"
                                           << "Giro=100"
                                           << "Metode bayar Giro tidak dikenal (B/G, Cash, Cek, Transfer)";
    }
    void refusals()
    {
        QFETCH(QString, settlement);
        QFETCH(QString, means);
        QFETCH(QString, message);
        const QString kind = settlement.section('=', 0, 0);
        // Orders are created before the checksum is taken, so only the payment's writes are
        // measured.
        const QString number = kind == "other"  ? order(m_other, "1000")
                               : kind == "cash" ? order(m_supplier, "1000", Cash)
                               : kind == "-"    ? QString()
                                                : order(m_supplier, "1000000");
        // The kind is replaced by the real order number. For "-" the number is empty, leaving a
        // line with an amount and no order.
        settlement = number + "=" + settlement.section('=', 1);
        const auto before = TestDatabase::Checksums(m_fx->database());
        QCOMPARE(Error([&] { pay(m_supplier, {settlement}, means.split(',')); }), message.arg(number));
        QCOMPARE(TestDatabase::Checksums(m_fx->database()), before);
    }

    void totalsEqualAreAccepted()
    {
        const QString number = order(m_supplier, "1000000");
        // 999,999.99 + 0.01 is exactly 1,000,000, so equal totals spread over two means pass.
        QVERIFY(!pay(m_supplier, {number + "=1000000"}, {"Cash=999999.99", "Cek=0.01"}).isEmpty());
        // With no lines at all the header alone is saved.
        const QString empty = pay(m_supplier, {}, {});
        // A payment with no lines is still saved and numbered, with no means rows.
        QCOMPARE(
            m_fx->count("SELECT COUNT(*) FROM pembayaran_terbayar WHERE idpembayaran=" + QuotedSQL(empty)),
            0);
    }

    // The picker's list: each credit order of the supplier once, settled ones with 0, cash
    // orders and other suppliers' never.
    void orderListOfTheSupplier()
    {
        // The supplier is created here, so the list holds only the three orders below.
        const int supplier = m_fx->supplier("UD Daftar");
        const QString open = order(supplier, "100000");
        const QString settled = order(supplier, "80000");
        const QString cash = order(supplier, "5000", Cash);
        // settled gets 30,000 + 50,000 on two lines, and open gets 10,000 of its 100,000. The
        // 90,000 in cash matches their sum.
        pay(supplier, {settled + "=30000", settled + "=50000", open + "=10000"}, {"Cash=90000"});
        QMap<QString, QString> listed;
        for (const QVariantMap& row : GetRows(TPembayaranDocument::CreditOrdersQuery(supplier).SQL()))
            listed.insert(row.value("noorder").toString(),
                          Decimal::fromVariant(row.value("totalygdibayarkan")).toString() + "/" +
                              Decimal::fromVariant(row.value("sisaHutang")).toString());
        // Values read "paid/still owed": open shows 10,000/90,000 and settled shows 80,000/0,
        // listed once despite two lines. The cash order is absent.
        QCOMPARE(listed, (QMap<QString, QString>{{open, "10000/90000"}, {settled, "80000/0"}}));
        // The cash order exists only so the test can check it is missing from the list.
        Q_UNUSED(cash);
    }

    // 250,000 owed, 100,000 paid: 150,000 for the payment's list, the receipt's credit limit
    // and the reminder alike; the order and its receipt marked paid, the receipt not unposted.
    void oneMeasureEverywhere()
    {
        const int supplier = m_fx->supplier("PT Batas");
        // A receipt without an order creates its own order of 250,000, due the day before the
        // server's date.
        const QString received = receipt(QString(), today().addDays(-1), supplier, "250000");
        // The limit is set after the receipt, because 250,000 would already be over a limit of
        // 200,000.
        ExecSQL("UPDATE supplier SET maxhutang=200000 WHERE idsupplier=" + QString::number(supplier));
        const QString noorder =
            KwDB->GetString("SELECT noorder FROM terima WHERE nofaktur=" + QuotedSQL(received));
        pay(supplier, {noorder + "=100000"}, {"Transfer=100000"});

        const QVariantMap listed = GetRow(TPembayaranDocument::CreditOrdersQuery(supplier).SQL());
        QCOMPARE(Decimal::fromVariant(listed.value("sisaHutang")), Dec("150000"));
        QCOMPARE(PurchaseDebt::SupplierDebt(supplier), Dec("150000"));
        // The reminder shows 150,000 owed, 100,000 paid and a due date one day past.
        QCOMPARE(Reminded(0).value(received), QString("150000/100000/-1"));
        // The limit of 200,000 leaves room for 50,000 more, not a cent above.
        const QString limit = "Hutang anda terhadap supplier PT Batas sudah mencapai batas, Silakan anda "
                              "bayar tagihan terlebih dahulu";
        // 150,000 + 50,000.01 exceeds 200,000. The refused receipt writes nothing, so the next one
        // still starts from 150,000 and reaches exactly 200,000.
        QCOMPARE(Error([&] { receipt(QString(), today(), supplier, "50000.01"); }), limit);
        QCOMPARE(Error([&] { receipt(QString(), today(), supplier, "50000"); }), QString());

        // Both the automatic order and the receipt carry the paid mark.
        QCOMPARE(Mark("orderbeli", "noorder", noorder), 1);
        QCOMPARE(Mark("terima", "nofaktur", received), 1);
        QCOMPARE(Error([&] { DocumentStore::Unpost(TTerimaDocument::Def(), received); }),
                 QString("Penerimaan ini sudah dibayar, tidak bisa di-unposting"));
    }

    // A stored payment's line may pay what the order owes plus what the payment pays on it.
    void storedLineMaximum()
    {
        const QString number = order(m_supplier, "250000");
        const QString paid = pay(m_supplier, {number + "=100000"}, {"Cash=100000"});
        // Unposted so the payment can be loaded and its line edited.
        DocumentStore::Unpost(TPembayaranDocument::Def(), paid);
        TPembayaranDocument doc;
        doc.Load(paid);
        TKwDataset& lines = *doc.Settlements();
        // The line's maximum is the 150,000 still owed plus the 100,000 this payment already pays
        // on it.
        QCOMPARE(Decimal::fromVariant(lines["MaksimalBayar"].value()), Dec("250000"));
        QCOMPARE(doc.MaximumFor(number), Dec("250000"));
        // saldo is raised to exactly the maximum. StoreSettlement returns false, meaning no
        // warning, and bayar follows saldo.
        lines.edit();
        lines["saldo"].setValue("250000");
        QVERIFY(!doc.StoreSettlement());
        QCOMPARE(lines["bayar"].asString(), lines["saldo"].asString());
        lines.edit();
        // One cent above the maximum, the value is kept and StoreSettlement returns true.
        lines["saldo"].setValue("250000.01");
        QVERIFY(doc.StoreSettlement()); // kept, with the window's warning
        // A new payment may take only what is owed.
        TPembayaranDocument fresh;
        fresh.New();
        // A new payment has no amount of its own on the order, so its maximum is only the 150,000
        // owed.
        QCOMPARE(fresh.MaximumFor(number), Dec("150000"));
        // Choosing the order fills saldo with that maximum.
        fresh.ChooseOrder(number);
        QCOMPARE(Decimal::fromVariant((*fresh.Settlements())["saldo"].value()), Dec("150000"));
    }

    // Unposting then deleting a payment raises what its orders owe again and clears the paid
    // marks when no other settlement remains.
    void deleteRaisesTheDebtAgain()
    {
        // A receipt with its own order of 400,000, three days overdue.
        const QString received = receipt(QString(), today().addDays(-3), m_supplier, "400000");
        const QString noorder =
            KwDB->GetString("SELECT noorder FROM terima WHERE nofaktur=" + QuotedSQL(received));
        const QString a = pay(m_supplier, {noorder + "=100000"}, {"Cash=100000"});
        const QString b = pay(m_supplier, {noorder + "=50000"}, {"Cash=50000"});
        // 400,000 − 100,000 − 50,000.
        QCOMPARE(PurchaseDebt::OrderOutstanding(noorder), Dec("250000"));
        const TDocumentDef& def = TPembayaranDocument::Def();
        // A posted payment has to be unposted before it can be deleted.
        QCOMPARE(Error([&] { DocumentStore::Delete(def, a); }), QString(DocumentStore::MsgPostedNoDelete));
        DocumentStore::Unpost(def, a);
        DocumentStore::Delete(def, a);
        // Deleting a gives back its 100,000: 250,000 + 100,000.
        QCOMPARE(PurchaseDebt::OrderOutstanding(noorder), Dec("350000"));
        QCOMPARE(Mark("orderbeli", "noorder", noorder), 1); // b still settles it
        DocumentStore::Unpost(def, b);
        DocumentStore::Delete(def, b);
        QCOMPARE(PurchaseDebt::OrderOutstanding(noorder), Dec("400000"));
        QCOMPARE(Mark("orderbeli", "noorder", noorder), 0);
        // With both payments deleted, the marks on the order and the receipt clear and the means
        // rows are gone.
        QCOMPARE(Mark("terima", "nofaktur", received), 0);
        QCOMPARE(m_fx->count("SELECT COUNT(*) FROM pembayaran_terbayar WHERE idpembayaran IN (" +
                             QuotedSQL(a) + "," + QuotedSQL(b) + ")"),
                 0);
        // Changing a payment to another order moves the marks with it.
        const QString other = order(m_supplier, "1000");
        const QString c = pay(m_supplier, {noorder + "=10"}, {"Cash=10"});
        DocumentStore::Unpost(def, c);
        TPembayaranDocument doc;
        // The file names c's number and holds only a settlement on other. The save therefore
        // changes c and moves its line off noorder.
        DocumentFile::Read(doc, Json(QString(R"({"idpembayaran": "%1", "pembayaran_penyelesaian":
            [{"nofaktur": "%2", "saldo": 10}]})")
                                         .arg(c, other)));
        doc.Save();
        QCOMPARE(Mark("orderbeli", "noorder", noorder), 0);
        // The old order's mark clears because c was its only remaining settlement.
        QCOMPARE(Mark("orderbeli", "noorder", other), 1);
    }

    // An order with settlements is neither unposted, changed nor deleted; the order's save
    // keeps the stored paid mark.
    void paidOrdersStayAsTheyAre()
    {
        const TDocumentDef& def = TOrderBeliDocument::Def();
        const QString posted = order(m_supplier, "1000");
        pay(m_supplier, {posted + "=500"}, {"Cash=500"});
        // The posted order stays posted once paid, so unposting is refused.
        QCOMPARE(Error([&] { DocumentStore::Unpost(def, posted); }),
                 QString("Order sudah dibayar, tidak bisa di-unposting"));

        const QString unposted = order(m_supplier, "1000");
        // This order is unposted before it is paid, so the test can reach the change and delete
        // checks.
        DocumentStore::Unpost(def, unposted);
        const QString paid = pay(m_supplier, {unposted + "=500"}, {"Cash=500"});
        TOrderBeliDocument doc;
        doc.Load(unposted);
        QCOMPARE(Error([&] { doc.Save(); }), QString("Order sudah dibayar, tidak bisa diubah"));
        QCOMPARE(Error([&] { DocumentStore::Delete(def, unposted); }),
                 QString("Order sudah dibayar, tidak bisa dihapus"));

        DocumentStore::Unpost(TPembayaranDocument::Def(), paid);
        DocumentStore::Delete(TPembayaranDocument::Def(), paid);
        // After the payment is removed, the mark is forced back to 1 in SQL. The order's save
        // keeps that stored value instead of working it out again.
        ExecSQL("UPDATE orderbeli SET pembayaran=1 WHERE noorder=" + QuotedSQL(unposted));
        doc.Load(unposted);
        doc.Save();
        QCOMPARE(Mark("orderbeli", "noorder", unposted), 1);
    }

    // The cut-off is the server's date plus "Lama": strictly before it.
    void reminderCutOff_data()
    {
        // days is Lama and today is an SQL date, or empty for the server's date. dueOffset places
        // the due date relative to today, and listed says whether the credit receipt appears.
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("today"); // empty: the server's date
        QTest::addColumn<int>("dueOffset"); // days after today
        QTest::addColumn<bool>("listed");
        QTest::newRow("Lama 0: yesterday") << 0 << QString() << -1 << true;
        QTest::newRow("Lama 0: today") << 0 << QString() << 0 << false;
        QTest::newRow("Lama 0: long ago") << 0 << QString() << -400 << true;
        // With Lama 7 the cut-off is today plus 7. A due date 6 days on falls before it and is
        // listed; one 7 days on falls at it and is not.
        QTest::newRow("Lama 7 on 10 March: the 16th") << 7 << "2026-03-10" << 6 << true;
        QTest::newRow("Lama 7 on 10 March: the 17th") << 7 << "2026-03-10" << 7 << false;
    }
    void reminderCutOff()
    {
        QFETCH(int, days);
        QFETCH(QString, today);
        QFETCH(int, dueOffset);
        QFETCH(bool, listed);
        // Due dates are placed relative to the same day the SQL receives as today.
        const QDate base = today.isEmpty() ? this->today() : QDate::fromString(today, "yyyy-MM-dd");
        const int supplier = m_fx->supplier("UD Tempo");
        // Each row adds a credit receipt and a cash receipt of 700 with the same due date.
        const QString credit = receipt(QString(), base.addDays(dueOffset), supplier, "700");
        const QString cash = receipt(QString(), base.addDays(dueOffset), supplier, "700", Cash);
        const QMap<QString, QString> rows =
            Reminded(days, today.isEmpty() ? QString("CURRENT_DATE()") : QuotedSQL(today));
        QCOMPARE(rows.contains(credit), listed);
        if (listed)
            QCOMPARE(rows.value(credit), QString("700/0/%1").arg(dueOffset));
        // The cash receipt is never listed, whether due or not.
        QVERIFY(!rows.contains(cash));
    }

    // An order's settlements cover its receipts oldest due date first; a receipt is listed
    // while something of it is owed.
    void settlementsSpreadOverReceipts()
    {
        const int supplier = m_fx->supplier("CV Bertahap");
        // Two pieces at 100,000 make an order of 200,000; each receipt takes one piece worth
        // 100,000.
        const QString number = order(supplier, "100000", Credit, "2");
        // later is saved first but due later, showing that the spreading follows due date rather
        // than save order.
        const QString later = receipt(number, today().addDays(-2), supplier);
        const QString earlier = receipt(number, today().addDays(-5), supplier);
        // 120,000 covers earlier's 100,000 in full and 20,000 of later.
        pay(supplier, {number + "=120000"}, {"Cash=120000"});
        QMap<QString, QString> rows = Reminded(0);
        QVERIFY(!rows.contains(earlier));
        // later shows 80,000 owed, 20,000 paid and two days overdue.
        QCOMPARE(rows.value(later), QString("80000/20000/-2"));
        // The remaining 80,000 settles later as well, so it leaves the list.
        pay(supplier, {number + "=80000"}, {"Cash=80000"});
        QVERIFY(!Reminded(0).contains(later));
    }
};

QTEST_GUILESS_MAIN(TestPembayaran)
#include "tst_pembayaran.moc"
