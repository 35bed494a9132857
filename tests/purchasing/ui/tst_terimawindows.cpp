// The goods receipt as a clerk enters it against an order: from the register's "PENERIMAAN"
// (Ctrl+F1) through the order picker to "Simpan" (Ctrl+S) by keyboard alone; and a receipt
// saved from a file opened by the window.

#include "DocumentFixture.h"
#include "KeyboardSteps.h"
#include "ScriptedMessages.h"
#include "TestServer.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "db/TypeUnit.h"
#include "framework/DocumentFile.h"
#include "framework/ui/TKwLookupEdit.h"
#include "printing/KwCompanyDataset.h"
#include "printing/KwReportRenderer.h"
#include "printing/KwReportTemplate.h"
#include "purchasing/OrderBeliDocument.h"
#include "purchasing/ui/TfrmDataOrder.h"
#include "purchasing/ui/TfrmDataTerima.h"
#include "purchasing/ui/TfrmTerimaBarang.h"
#include "trade/ui/TTradeLineGrid.h"
#include "trade/ui/TTradeSummary.h"
#include "util/KwFunctions.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace KeyboardSteps;

// Every test here uses the one order saved in initTestCase; the tests run in declaration order, so
// later ones see the receipts that earlier ones saved.
class TestTerimaWindows : public QObject
{
    Q_OBJECT
    std::unique_ptr<DocumentFixture> m_fx;
    // Number of the order for 10 A1 at 1000 and 5 B1 at 600.
    QString m_order;

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_fx = std::make_unique<DocumentFixture>("terimawin");
        const int pcs = m_fx->unit("PCS");
        m_fx->item("A1", "Sabun Mandi", pcs, "1500");
        m_fx->item("B1", "Sikat Gigi", pcs, "900");
        const int supplier = m_fx->supplier("PT Maju Jaya");
        const int gudang = m_fx->warehouse("Gudang Utama");
        const int karyawan = m_fx->employee("Budi Santoso");
        // Dated March 2026 so that the report test's March period finds this order.
        TOrderBeliDocument order;
        DocumentFile::Read(order, QJsonDocument::fromJson(QString(R"({"tanggal": "2026-03-01 08:00:00",
            "idsupplier": %1, "idtermin": 1, "idkaryawan1": %2, "idgudang": %3, "orderbelidetail": [
            {"kodebarang": "A1", "qty": 10, "hargabeli": 1000}, {"kodebarang": "B1", "qty": 5, "hargabeli": 600}]})")
                                                              .arg(supplier)
                                                              .arg(karyawan)
                                                              .arg(gudang)
                                                              .toUtf8())
                                      .object());
        m_order = order.Save();
    }
    void cleanupTestCase() { m_fx.reset(); }

    void receiptAgainstAnOrderByKeyboard()
    {
        ScriptedMessages messages;
        TfrmDataTerima registerWindow;
        registerWindow.show();
        registerWindow.MenuWindowCreated();
        QVERIFY(QTest::qWaitForWindowExposed(&registerWindow));

        QString failure;
        bool saved = false;
        WhenModalOpens([&](QWidget* modal) {
            // `w` may be null when another window opened; it is checked before the first focus
            // check.
            auto* w = qobject_cast<TfrmTerimaBarang*>(modal);
            // Records only the first wrong focus, naming the focused widget and its parent, and
            // returns false from then on.
            auto expect = [&](QWidget* widget, const char* what) {
                if (failure.isEmpty() && Focus() != widget)
                    failure =
                        QString("focus is not on ") + what + " but on " +
                        (Focus() ? Focus()->objectName() + " in " + Focus()->parentWidget()->objectName()
                                 : QString("nothing"));
                return failure.isEmpty();
            };
            // The order checkbox holds focus first; Enter moves on to the order lookup.
            if (!w || !expect(w->chkOrder, "No. Order"))
                return;
            Press(Qt::Key_Return);
            if (!expect(w->edtOrder->edit(), "the order"))
                return;
            ChooseInPicker(m_order, w);
            Press(Qt::Key_F4);
            TKwDataset* lines = w->dbgLines->lines();
            // Picking the order must bring its two lines, A1 and B1, and its supplier.
            if (lines->recordCount() != 2 || w->edtSupplier->text() != "PT Maju Jaya") {
                failure = "the order's lines and supplier were not taken";
                return;
            }
            // Against an order the amounts come from the order: its price columns stay hidden.
            if (!w->dbgLines->isColumnHidden(w->dbgLines->columnOfField("hargabeli")) ||
                w->dbgLines->isColumnHidden(w->dbgLines->columnOfField("qtyorder"))) {
                failure = "the price columns are shown against an order";
                return;
            }
            // After the order is picked with F4, focus is expected on the Surat Jalan checkbox.
            if (!expect(w->chkSuratJalan, "No. Surat Jalan"))
                return;
            Press(Qt::Key_Return);
            Type("SJ-0042");
            Press(Qt::Key_Return);
            if (!expect(w->dtpTanggal, "Tanggal Terima"))
                return;
            Press(Qt::Key_Return);
            // The employee and then the warehouse are picked, each closed with F4.
            ChooseInPicker("Budi", w);
            Press(Qt::Key_F4);
            ChooseInPicker("Utama", w);
            Press(Qt::Key_F4);
            if (!expect(w->edtSupplier->edit(), "Supplier"))
                return;
            Press(Qt::Key_Tab); // the supplier came with the order
            Press(Qt::Key_Tab);
            if (!expect(w->edtTermin->edit(), "Termin"))
                return;
            // The terms are changed to "Kredit 14".
            ChooseInPicker("Kredit 14", w);
            Press(Qt::Key_F4);
            Press(Qt::Key_Return); // Jatuh Tempo as the terms set it
            if (!expect(w->dbgLines, "the line grid"))
                return;
            for (int i = 0; i < 4; ++i)
                Press(Qt::Key_Right); // Nama Barang, Qty Order, Qty Kurang, Qty
            // 10 is all of the A1 that was ordered.
            Type("10");
            Press(Qt::Key_Return, Qt::ControlModifier); // stored; the line below
            Type("6");                                  // more than is open of B1
            Press(Qt::Key_Tab);
            // The warning must be the last message right after Tab: B1 was ordered 5, and 6 is
            // above that.
            if (messages.last() != "qty tidak boleh kurang dari 1 atau lebih dari order") {
                failure = "no warning for a quantity above what is open: " + messages.texts().join(" | ");
                return;
            }
            // Left goes back to the Qty cell; 2 of B1's 5 is within what is open.
            Press(Qt::Key_Left);
            Type("2");
            Press(Qt::Key_Return); // stored; the grid is left
            // Ctrl+S; the save counts as done only if the window has closed.
            Press(Qt::Key_S, Qt::ControlModifier);
            saved = !w->isVisible();
        });
        QApplication::setActiveWindow(&registerWindow);
        QCOMPARE(Focus(), static_cast<QWidget*>(registerWindow.dbgDaftar));
        // Ctrl+F1 opens the receipt window modally; the handler above runs within this call.
        Press(Qt::Key_F1, Qt::ControlModifier);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(saved, qPrintable(messages.texts().join(" | ")));
        QCOMPARE(messages.last(), QString("Data telah disimpan."));

        // This is the only receipt at this point, so the unfiltered select reads it.
        const QVariantMap receipt = GetRow("SELECT * FROM terima");
        QCOMPARE(receipt.value("noorder").toString(), m_order);
        QCOMPARE(receipt.value("nosuratjalan").toString(), QString("SJ-0042"));
        // Received quantities in line order: all 10 of A1 and 2 of B1.
        QCOMPARE(KwDB->GetString(
                     "SELECT GROUP_CONCAT(CONCAT(kodebarang,' ',qty+0) ORDER BY nourut) FROM terimadetail"),
                 QString("A1 10.0000,B1 2.0000"));
        // "1" then "0": the order is partly received, since B1 still has 3 open.
        QCOMPARE(KwDB->GetString("SELECT CONCAT(diterimasebagian, diterimapenuh) FROM orderbeli"),
                 QString("10"));
        // All 10 A1 went into the receipt's warehouse.
        QCOMPARE(m_fx->stock("A1", receipt.value("idgudang").toInt()), Decimal(10));
        // The register shows it posted; a return is offered, unposting too (no return, no payment).
        QCOMPARE(registerWindow.qryDaftar->recordCount(), 1);
        // Posted: the caption offers unposting, a return is allowed and editing is not.
        QCOMPARE(registerWindow._Posting->text(), QString("&Unposting"));
        QVERIFY(registerWindow._Posting->isEnabled());
        QVERIFY(registerWindow._Retur->isEnabled());
        QVERIFY(!registerWindow._Edit->isEnabled());
        QApplication::setActiveWindow(&registerWindow);
        QCOMPARE(Focus(), static_cast<QWidget*>(registerWindow.dbgDaftar));
        // Ctrl+F5 unposts from the list; the receipt's posting turns 0, a return is no longer
        // offered and editing is.
        Press(Qt::Key_F5, Qt::ControlModifier);
        QCOMPARE(KwDB->GetInt("SELECT posting FROM terima"), 0);
        QVERIFY(!registerWindow._Retur->isEnabled()); // an unposted receipt is not returned
        QVERIFY(registerWindow._Edit->isEnabled());
    }

    // A receipt saved from a file opens in the window with what the file gave.
    void aFileSavedReceiptOpensInTheWindow()
    {
        // A receipt against the same order for 3 B1, read from JSON and saved without any window.
        TTerimaDocument doc;
        DocumentFile::Read(doc, QJsonDocument::fromJson(QString(R"({"noorder": "%1", "tanggal": "2026-03-05",
            "idkaryawan": 1, "idgudang": 1, "idtermin": 1, "nosuratjalan": "SJ-7",
            "terimadetail": [{"kodebarang": "B1", "qty": "3"}]})")
                                                            .arg(m_order)
                                                            .toUtf8())
                                    .object());
        const QString number = doc.Save();
        TfrmTerimaBarang window;
        // The receipt is loaded before the window is shown.
        window.LoadReceipt(number);
        window.show();
        QCOMPARE(window.edtOrder->text(), m_order);
        // On a loaded receipt the order checkbox is disabled, so the order cannot be swapped.
        QVERIFY(!window.chkOrder->isEnabled());
        QCOMPARE(window.edtSuratJalan->text(), QString("SJ-7"));
        // The supplier comes through the order; the JSON names none.
        QCOMPARE(window.edtSupplier->text(), QString("PT Maju Jaya"));
        QCOMPARE(window.dtpTanggal->date(), QDate(2026, 3, 5));
        TKwDataset* lines = window.dbgLines->lines();
        QCOMPARE(lines->recordCount(), 1);
        QCOMPARE((*lines)["kodebarang"].asString(), QString("B1"));
        QCOMPARE(Decimal::fromVariant((*lines)["qty"].value()), Decimal(3));
        QCOMPARE(Decimal::fromVariant((*lines)["qtyorder"].value()), Decimal(3)); // what it may take
        // Against an order the price column stays hidden here as well.
        QVERIFY(window.dbgLines->isColumnHidden(window.dbgLines->columnOfField("hargabeli")));
    }

    // A receipt another workstation deleted after the register was read is told, and the window
    // does not open on an empty receipt.
    void aReceiptDeletedMeanwhileIsTold()
    {
        ScriptedMessages messages;
        bool opened = false;
        // Polls every 50 ms; any modal dialog found is rejected and noted, so the test cannot hang
        // on it.
        QTimer guard; // a window that opened anyway is closed, and this test fails
        guard.setInterval(50);
        connect(&guard, &QTimer::timeout, [&] {
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                opened = true;
                modal->reject();
            }
        });
        guard.start();
        // An unknown receipt number must give no window, only the message "Data tidak ditemukan".
        QVERIFY(!ShowTerimaBarang("RI9999999", nullptr, nullptr));
        QVERIFY(!opened);
        QCOMPARE(messages.last(), QString("Data tidak ditemukan"));
    }

    // The registers' "Cetak" and "Cetak Detail" templates print the period's documents.
    void registerReportsPrint_data()
    {
        // Each row names a report template file, the alias its main table goes under, and which
        // register and query to use.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("kind");
        QTest::newRow("order list") << "DataOrderBeli.fr3"
                                    << "OrderBeli"
                                    << "order";
        QTest::newRow("order detail") << "LaporanDetailBarangOrder&Diterima.Fr3"
                                      << "CetakDetail"
                                      << "order detail";
        QTest::newRow("receipt list") << "DataTerimaBarang.fr3"
                                      << "TerimaBarang"
                                      << "receipt";
        QTest::newRow("receipt detail") << "LapTerimaBarangDetail.Fr3"
                                        << "CetakDetail"
                                        << "receipt detail";
    }
    void registerReportsPrint()
    {
        QFETCH(QString, file);
        QFETCH(QString, alias);
        QFETCH(QString, kind);
        TfrmDataOrder orders;
        TfrmDataTerima receipts;
        // Kinds starting with "order" use the order register and the others the receipt register;
        // both are used through TfrmDataDtlOpt.
        TfrmDataDtlOpt* window = kind.startsWith("order") ? static_cast<TfrmDataDtlOpt*>(&orders) : &receipts;
        window->show();
        window->MenuWindowCreated();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        // March 2026 typed in the period fields, reached with Tab from the list, and Filter.
        for (int i = 0; i < 20 && KeyboardSteps::Focus() != window->dtp1; ++i)
            KeyboardSteps::Press(Qt::Key_Tab);
        QCOMPARE(KeyboardSteps::Focus(), static_cast<QWidget*>(window->dtp1));
        // Home puts the cursor at the start of each date edit, the digits go in as ddMMyyyy, and
        // Tab moves on; after the second date focus must be on Filter.
        for (const char* date : {"01032026", "31032026"}) {
            KeyboardSteps::Press(Qt::Key_Home);
            KeyboardSteps::Type(date);
            KeyboardSteps::Press(Qt::Key_Tab);
        }
        QCOMPARE(KeyboardSteps::Focus(), static_cast<QWidget*>(window->btnFilter));
        KeyboardSteps::Press(Qt::Key_Space);
        // The register's period must match the typed dates.
        QCOMPARE(window->Period().from, QDate(2026, 3, 1));
        QCOMPARE(window->Period().to, QDate(2026, 3, 31));
        QVERIFY(!window->qryDaftar->isEmpty());
        // The register's list or detail query, chosen by kind.
        const QString sql = kind == "order"          ? orders.ReportSQL()
                            : kind == "order detail" ? orders.DetailSQL()
                            : kind == "receipt"      ? receipts.ReportSQL()
                                                     : receipts.DetailSQL();
        // The query's rows become the report's main table under the template's alias.
        TKwReportInput input;
        QSqlQuery rows = RunQuery(sql);
        input.main = TKwReportTable::fromQuery(rows);
        input.alias = alias;
        QVERIFY(input.main->rowCount() > 0);
        // Names and values match by position; Tgl1/Tgl2 and tgl1/tgl2 both get the period.
        input.variables.SetVariables({"NamaPerusahaan", "AlamatPerusahaan", "TelpPerusahaan", "Judul", "Tgl1",
                                      "Tgl2", "tgl1", "tgl2", "NamaUser"},
                                     {"Toko Uji", "Jl. Uji", "021", window->windowTitle(), QDate(2026, 3, 1),
                                      QDate(2026, 3, 31), QDate(2026, 3, 1), QDate(2026, 3, 31), "Tester"});
        input.further.insert("Company", TKwCompanyDataset::Open({{"NamaPerusahaan", "Toko Uji"}}));
        QTemporaryDir dir;
        const QString pdf = dir.filePath("laporan.pdf");
        // The template loads from TOKORA_SOURCE_DIR/report and is rendered to a PDF inside the
        // temporary directory.
        TKwReportRenderer(
            TKwReportTemplate::load(qEnvironmentVariable("TOKORA_SOURCE_DIR") + "/report/" + file), input)
            .toPdf(pdf);
        // A PDF above 1000 bytes is taken to hold more than an empty page.
        QVERIFY(QFileInfo(pdf).size() > 1000);
        // The text checks need pdftotext; without it the test is skipped once the PDF check has
        // passed.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        QProcess text;
        text.start("pdftotext", {pdf, "-"});
        text.waitForFinished();
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printed.contains(m_order) || printed.contains("Sabun Mandi") ||
                     printed.contains("Sikat Gigi"),
                 qPrintable(printed));
        // Every row also requires "Sikat Gigi", B1's name, which appears in both the order and the
        // receipts.
        QVERIFY2(printed.contains("Sikat Gigi"), qPrintable(printed));
    }

    // A free receipt by keyboard: the order box cleared, an item typed by its code, its price
    // typed; saving makes the receipt's own fully received order.
    void freeReceiptByKeyboard()
    {
        ScriptedMessages messages;
        // Counted first, so that saving can be shown to add exactly one order.
        const int ordersBefore = KwDB->GetInt("SELECT COUNT(*) FROM orderbeli");
        QString failure;
        bool saved = false;
        TfrmDataTerima registerWindow;
        registerWindow.show();
        registerWindow.MenuWindowCreated();
        QVERIFY(QTest::qWaitForWindowExposed(&registerWindow));
        WhenModalOpens([&](QWidget* modal) {
            auto* w = qobject_cast<TfrmTerimaBarang*>(modal);
            auto expect = [&](QWidget* widget, const char* what) {
                if (failure.isEmpty() && Focus() != widget)
                    failure = QString("focus is not on ") + what + " but on " +
                              (Focus() ? Focus()->objectName() : QString("nothing"));
                return failure.isEmpty();
            };
            if (!w || !expect(w->chkOrder, "No. Order"))
                return;
            // Space clears the order checkbox; in free mode qtyorder is hidden and hargabeli is
            // shown.
            Press(Qt::Key_Space); // free mode
            if (!w->dbgLines->isColumnHidden(w->dbgLines->columnOfField("qtyorder")) ||
                w->dbgLines->isColumnHidden(w->dbgLines->columnOfField("hargabeli"))) {
                failure = "free mode does not show the price columns";
                return;
            }
            Press(Qt::Key_Return);
            if (!expect(w->chkSuratJalan, "No. Surat Jalan"))
                return;
            Press(Qt::Key_Return);
            Type("SJ-FREE");
            Press(Qt::Key_Return);
            Press(Qt::Key_Return); // Tanggal Terima
            ChooseInPicker("Budi", w);
            Press(Qt::Key_F4);
            ChooseInPicker("Utama", w);
            Press(Qt::Key_F4);
            if (!expect(w->edtSupplier->edit(), "Supplier"))
                return;
            ChooseInPicker("Maju", w);
            Press(Qt::Key_F4);
            if (!expect(w->edtTermin->edit(), "Termin"))
                return;
            ChooseInPicker("Tunai", w);
            Press(Qt::Key_F4);
            Press(Qt::Key_Return); // Jatuh Tempo
            if (!expect(w->dbgLines, "the line grid"))
                return;
            Press(Qt::Key_Down); // a new line
            // Set up before Enter opens the item picker over `w`; Ctrl+Enter in that picker takes
            // the item that was found.
            WhenModalOpens([](QWidget*) { Press(Qt::Key_Return, Qt::ControlModifier); }, w);
            Type("B1"); // its code, and Enter opens the picker on it
            Press(Qt::Key_Return);
            TKwDataset* lines = w->dbgLines->lines();
            // Waits until the current line holds B1.
            if (!WaitFor([lines] { return (*lines)["kodebarang"].asString() == "B1"; })) {
                failure = "the typed code did not pick its item";
                return;
            }
            Press(Qt::Key_Right); // Nama Barang
            Press(Qt::Key_Right); // Qty
            Type("4");
            Press(Qt::Key_Tab);   // Satuan
            Press(Qt::Key_Right); // Harga Beli
            Type("750");
            Press(Qt::Key_Return); // stored; the grid is left
            // 4 × 750 = 3.000,00.
            if (w->pnlSummary->lblTotal->text() != "Total : 3.000,00") {
                failure = "total shows " + w->pnlSummary->lblTotal->text();
                return;
            }
            Press(Qt::Key_S, Qt::ControlModifier);
            saved = !w->isVisible();
        });
        QApplication::setActiveWindow(&registerWindow);
        QCOMPARE(Focus(), static_cast<QWidget*>(registerWindow.dbgDaftar));
        Press(Qt::Key_F1, Qt::ControlModifier);
        QVERIFY2(failure.isEmpty(), qPrintable(failure + " | " + messages.texts().join(" | ")));
        QVERIFY2(saved, qPrintable(messages.texts().join(" | ")));
        const QVariantMap receipt = GetRow("SELECT * FROM terima WHERE nosuratjalan='SJ-FREE'");
        // Exactly one new order: the receipt's own.
        QCOMPARE(KwDB->GetInt("SELECT COUNT(*) FROM orderbeli"), ordersBefore + 1);
        const QVariantMap order =
            GetRow("SELECT * FROM orderbeli WHERE noorder=" + QuotedSQL(receipt.value("noorder").toString()));
        // That order is marked fully received.
        QCOMPARE(order.value("diterimapenuh").toInt(), 1);
        // The receipt's one line: 4 of B1 at 750.
        QCOMPARE(KwDB->GetString("SELECT CONCAT(kodebarang,' ',qty,' ',hargabeli) FROM terimadetail WHERE "
                                 "nofaktur=" +
                                 QuotedSQL(receipt.value("nofaktur").toString())),
                 QString("B1 4.0000 750.0000"));
    }
};

QTEST_MAIN(TestTerimaWindows)
#include "tst_terimawindows.moc"
