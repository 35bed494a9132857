// The exchanges as a clerk enters them, by keyboard alone from the register: with a customer
// against a goods out (a returned quantity above the goods out cut as it is typed, return and
// replacement at once), and with a supplier without a receipt (typed prices, the return first
// and its replacement later through "P&ENUKARAN").

#include "../../outgoing/OutgoingFixture.h"
#include "KeyboardSteps.h"
#include "ScriptedMessages.h"
#include "TestServer.h"
#include "access/TUser.h"
#include "db/KwDataset.h"
#include "framework/DocumentFile.h"
#include "framework/ui/KwGridFooter.h"
#include "framework/ui/TDocumentLineGrid.h"
#include "framework/ui/TKwLookupEdit.h"
#include "outgoing/PenukaranPelangganDocument.h"
#include "outgoing/ui/TfrmDataPenukaranBarangPembeli.h"
#include "outgoing/ui/TfrmPenukaranBarangPembeli.h"
#include "purchasing/PenukaranSupplierDocument.h"
#include "purchasing/ui/TfrmDataPenukaranBarangSupplier.h"
#include "purchasing/ui/TfrmPenukaranBarangSupplier.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace KeyboardSteps;

namespace {

// Notes the first step at which the focus is not where the clerk expects it.
struct FocusCheck
{
    // Holds only the first mismatch; once it is set, every later check fails without overwriting
    // it.
    QString failure;
    bool at(QWidget* widget, const QString& what)
    {
        // The message names the widget that does have focus, or says nothing has it, so a failed
        // script shows where the keys went.
        if (failure.isEmpty() && Focus() != widget)
            failure =
                "focus is not on " + what + " but on " +
                (Focus() ? Focus()->objectName() + " " + Focus()->metaObject()->className() : "nothing");
        // A false return tells the script to stop at the first wrong step.
        return failure.isEmpty();
    }
};

Decimal Qty(TKwDataset* lines)
{
    // Reads the qty of the dataset's current record.
    return Decimal::fromVariant((*lines)["qty"].value());
}

QStringList Card(const QString& number)
{
    QStringList out;
    for (const QVariantMap& r :
         GetRows("SELECT CONCAT(jenistransaksi,':',kodebarang,':',ROUND(stok_in),':',"
                 "ROUND(stok_out),':',ROUND(harga_in+harga_out)) c FROM kartu_stok WHERE "
                 "kodetransaksi=" +
                 QuotedSQL(number) + " ORDER BY jenistransaksi"))
        out << r.value("c").toString();
    return out;
}

} // namespace

// The register's list report query, read as the report reads it.
struct ReportOfRegister : TfrmDataPenukaranBarangSupplier
{
    using TfrmDataPenukaran::ReportSQL;
};

// One fixture serves all tests, so their order matters. The customer test uses the goods out made
// in initTestCase. Item B9, inserted by the supplier test, is a line in listReportPairsLines.
class TestExchangeWindows : public QObject
{
    Q_OBJECT
    std::unique_ptr<OutgoingFixture> m_fx;
    // Id of the Rusak warehouse, used as the warehouse for returned goods.
    int m_bs = 0;
    // Number of the goods out that issued 4 A1; the customer exchange is made against it.
    QString m_keluar;

    OutgoingFixture& fx() { return *m_fx; }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_fx = std::make_unique<OutgoingFixture>("exchwin");
        m_bs = fx().warehouse("Rusak");
        fx().supplier("PT Maju");
        // The goods out's customer is expected to be this one (id 1); IGNORE keeps the row if it
        // is already there.
        ExecSQL("INSERT IGNORE INTO pelanggan (idpelanggan, noktp, nama, idharga) VALUES (1, 'Umum', "
                "'Pelanggan Umum', 1)");
        // The supplier test expects a picked A2 to arrive at this cost price of 650.
        ExecSQL("UPDATE barang SET hargapokok=650 WHERE kodebarang='A2'");
        fx().stockIn("A1", "100");
        fx().stockIn("A2", "100");
        // Rusak gets 10 A2, so an A2 returned from it has stock to go out.
        fx().stockIn("A2", "10", m_bs);
        const QString order = fx().saveOrder(R"([{"kodebarang": "A1", "qty": 10}])");
        // Of the order's 10 A1, the goods out issues 4, which becomes the limit on A1 returned
        // against it.
        m_keluar = fx().saveGoodsOut(order, R"([{"kodebarang": "A1", "qty": 4}])");
    }
    void cleanupTestCase() { m_fx.reset(); }

    void customerByKeyboard()
    {
        // The message texts are collected, so the test can check later that exactly the expected
        // boxes appeared.
        ScriptedMessages messages;
        TfrmDataPenukaranBarangPembeli registerWindow;
        registerWindow.show();
        registerWindow.MenuWindowCreated();
        QVERIFY(QTest::qWaitForWindowExposed(&registerWindow));

        FocusCheck focus;
        int saves = 0;
        // The script runs once the Insert key opens the exchange window modally. On the first
        // wrong focus it returns and leaves the reason in focus.failure, which is checked after
        // Insert returns.
        WhenModalOpens([&](QWidget* modal) {
            auto* w = qobject_cast<TfrmPenukaranBarangPembeli*>(modal);
            if (!w) {
                focus.failure = "no exchange window";
                return;
            }
            if (!focus.at(w->dtpPengembalian, "Tgl Pengembalian"))
                return;
            Press(Qt::Key_Return);
            if (!focus.at(w->edtKaryawan->edit(), "Karyawan"))
                return;
            ChooseInPicker("Sari", w);
            // After each picker choice, F4 is pressed and focus is expected on the next field.
            Press(Qt::Key_F4);
            if (!focus.at(w->chkFaktur, "the No Faktur box"))
                return;
            Press(Qt::Key_Return);
            if (!focus.at(w->edtFaktur->edit(), "No Faktur"))
                return;
            ChooseInPicker(m_keluar, w);
            Press(Qt::Key_F4);
            // Choosing the goods out must also fill in its customer as the party.
            if (w->edtParty->text() != "Pelanggan Umum" || w->edtFaktur->key().toString() != m_keluar) {
                focus.failure = "the goods out did not give its customer: " + w->edtFaktur->text() + " / " +
                                w->edtParty->text();
                return;
            }
            if (!focus.at(w->edtGudangBS->edit(), "Gudang BS"))
                return;
            ChooseInPicker("Rusak", w);
            Press(Qt::Key_F4);
            if (!focus.at(w->chkPenukaran, "the replacement box"))
                return;
            // Space ticks the replacement box, so replacement lines can be entered in the same
            // exchange.
            Press(Qt::Key_Space);
            Press(Qt::Key_Return);
            if (!focus.at(w->dtpPenukaran, "Tgl Penukaran"))
                return;
            Press(Qt::Key_Return);
            if (!focus.at(w->edtGudangStandard->edit(), "Gudang Standard"))
                return;
            ChooseInPicker("Utama", w);
            Press(Qt::Key_F4);
            if (!focus.at(w->dbgBS, "the returned lines"))
                return;
            // Down below the last line starts a new one; the picked item is the goods out's A1
            // line.
            Press(Qt::Key_Down); // a new line: the goods out's lines are offered
            ChooseInPicker("Sabun", w);
            Press(Qt::Key_F4);
            TKwDataset* returned = w->dbgBS->lines();
            // The picked line arrives with the 4 pieces the goods out issued.
            if (returned->recordCount() != 1 || Qty(returned) != Decimal(4)) {
                focus.failure = "the goods-out line was not picked with its 4 pieces";
                return;
            }
            for (int i = 0; i < 3; ++i)
                Press(Qt::Key_Right); // Nama Barang, Satuan, Qty
            Type("6");
            // Six is above the 4 issued, so leaving the cell must raise MsgQtyOver, set qty back
            // to 4 and keep the cursor on Qty.
            Press(Qt::Key_Tab); // more than the goods out issued
            WaitFor([&] { return messages.texts().contains(TExchangeDocument::MsgQtyOver); });
            if (Qty(returned) != Decimal(4)) {
                focus.failure = "qty is " + Qty(returned).toString() + ", not cut to 4";
                return;
            }
            if (!focus.at(w->dbgBS, "the returned lines") ||
                w->dbgBS->currentIndex().column() != w->dbgBS->columnOfField("qty")) {
                focus.failure = "the cursor is not back on Qty";
                return;
            }
            // The second try of 3 is within the limit; the stock card later shows 3 A1 in.
            Type("3");
            Press(Qt::Key_Return); // stores the line and leaves the grid
            if (!focus.at(w->dbgStandard, "the replacement lines"))
                return;
            Press(Qt::Key_Down);
            // The replacement item is A2, which goes out 1 with price 800 on the card.
            ChooseInPicker("Sikat", w);
            Press(Qt::Key_F4);
            Press(Qt::Key_Return);
            if (!focus.at(w->edtCatatan, "Catatan"))
                return;
            Type("pecah");
            WaitFor([&] { return w->edtTotalBS->text() == "3"; });
            // Three returned against one replaced gives a difference of 2.
            if (w->edtTotalBS->text() != "3" || w->edtSelisih->text() != "2") {
                focus.failure = "totals " + w->edtTotalBS->text() + " / " + w->edtSelisih->text();
                return;
            }
            Press(Qt::Key_S, Qt::ControlModifier);
            // Saves are counted straight after Ctrl+S, while the window is still open.
            saves = KwDB->GetInt("SELECT COUNT(*) FROM penukaran_pelanggan");
            // A new exchange leaves the window empty for the next one.
            if (w->isVisible() && w->dbgBS->lines()->recordCount() == 0 && w->edtGudangBS->text().isEmpty())
                Press(Qt::Key_Escape);
            else
                focus.failure = "the window was not cleared for the next exchange";
        });
        QApplication::setActiveWindow(&registerWindow);
        QCOMPARE(Focus(), static_cast<QWidget*>(registerWindow.dbgDaftar));
        // Insert on the list opens the exchange window, and the script above runs inside it.
        Press(Qt::Key_Insert);
        QVERIFY2(focus.failure.isEmpty(), qPrintable(focus.failure + " | " + messages.texts().join(" | ")));
        QCOMPARE(saves, 1);
        // The list must be exactly these two texts in this order, so no other box appeared.
        QCOMPARE(messages.texts(), QStringList({TExchangeDocument::MsgQtyOver, "Data telah disimpan."}));

        const QVariantMap header = GetRow("SELECT * FROM penukaran_pelanggan");
        const QString number = header.value("nopenukaranpelanggan").toString();
        QCOMPARE(header.value("nopenjualan").toString(), m_keluar);
        QCOMPARE(header.value("idpelanggan").toInt(), 1);
        QCOMPARE(header.value("penukaran").toInt(), 1);
        QCOMPARE(header.value("catatan").toString(), QString("pecah"));
        // The return puts 3 A1 in, and the replacement takes 1 A2 out at 800.
        QCOMPARE(Card(number), QStringList({"9:A1:3:0:0", "10:A2:0:1:800"}));
        QCOMPARE(registerWindow.qryDaftar->recordCount(), 1);
        QCOMPARE(registerWindow.qryDetail->recordCount(), 1);
        // The register shows the one exchange, with one replacement line and one returned line.
        QCOMPARE(registerWindow.qryDetailBS->recordCount(), 1);
        QVERIFY2(registerWindow.ftrDetailBS->text().contains("3,00") &&
                     registerWindow.ftrDetailBS->text().contains("Total"),
                 qPrintable(registerWindow.ftrDetailBS->text()));
        // Recorded at once: no replacement to add; posted: neither changed nor deleted.
        QVERIFY(!registerWindow._Penukaran->isEnabled());
        // A replacement entered at save leaves nothing for P&ENUKARAN, and a posted exchange can't
        // be changed.
        QVERIFY(!registerWindow.btnOptUbah->isEnabled());
        QApplication::setActiveWindow(&registerWindow);
        QCOMPARE(Focus(), static_cast<QWidget*>(registerWindow.dbgDaftar));
        // Ctrl+F5 removes the exchange from the stock card, which makes Ubah available again.
        Press(Qt::Key_F5, Qt::ControlModifier);
        QVERIFY2(Card(number).isEmpty(), qPrintable(messages.texts().join(" | ")));
        QVERIFY(registerWindow.btnOptUbah->isEnabled());
    }

    void supplierByKeyboard()
    {
        ScriptedMessages messages;
        TfrmDataPenukaranBarangSupplier registerWindow;
        registerWindow.show();
        registerWindow.MenuWindowCreated();
        QVERIFY(QTest::qWaitForWindowExposed(&registerWindow));

        FocusCheck focus;
        WhenModalOpens([&](QWidget* modal) {
            auto* w = qobject_cast<TfrmPenukaranBarangSupplier*>(modal);
            if (!w) {
                focus.failure = "no exchange window";
                return;
            }
            // Return leaves the return date, and the next picker choice is the employee.
            Press(Qt::Key_Return);
            ChooseInPicker("Sari", w);
            Press(Qt::Key_F4);
            if (!focus.at(w->chkFaktur, "the No Faktur box"))
                return;
            // Space unticks No Faktur, so the return is made without a receipt; this raises the
            // first message checked below.
            Press(Qt::Key_Space); // no receipt
            Press(Qt::Key_Return);
            if (!focus.at(w->edtParty->edit(), "Supplier"))
                return;
            ChooseInPicker("Maju", w);
            Press(Qt::Key_F4);
            ChooseInPicker("Rusak", w);
            // Focus goes from the supplier straight to the returned-goods warehouse, where Rusak
            // is chosen.
            Press(Qt::Key_F4);
            if (!focus.at(w->chkPenukaran, "the replacement box"))
                return;
            // Return without Space leaves replacement unticked, so only the return is recorded
            // now.
            Press(Qt::Key_Return); // the return only
            if (!focus.at(w->dbgBS, "the returned lines"))
                return;
            Press(Qt::Key_Down);
            ChooseInPicker("Sikat", w); // after the information on a return without receipt
            Press(Qt::Key_F4);
            TKwDataset* returned = w->dbgBS->lines();
            if (returned->recordCount() != 1 ||
                Decimal::fromVariant((*returned)["harga"].value()) != Decimal(650)) {
                focus.failure = "the item was not picked at its cost price";
                return;
            }
            for (int i = 0; i < 3; ++i)
                Press(Qt::Key_Right);
            Type("2");
            Press(Qt::Key_Tab); // Harga
            Type("700");
            Press(Qt::Key_Return);
            // Two at the typed 700 gives a returned total of 1400.
            WaitFor([&] { return w->edtTotalBS->text() == "1.400,00"; });
            if (w->edtTotalBS->text() != "1.400,00") {
                focus.failure = "Total BS is " + w->edtTotalBS->text();
                return;
            }
            Press(Qt::Key_S, Qt::ControlModifier);
            Press(Qt::Key_Escape);
        });
        QApplication::setActiveWindow(&registerWindow);
        QCOMPARE(Focus(), static_cast<QWidget*>(registerWindow.dbgDaftar));
        Press(Qt::Key_Insert);
        QVERIFY2(focus.failure.isEmpty(), qPrintable(focus.failure + " | " + messages.texts().join(" | ")));
        QCOMPARE(messages.texts(), QStringList({"Pegembelian barang dilakukan tanpa mengambil no faktur",
                                                "Data telah disimpan."}));
        const QString number = KwDB->GetString("SELECT nopenukaransupplier FROM penukaran_supplier");
        // The card carries the typed 700, not the 650 cost price.
        QCOMPARE(Card(number), QStringList({"7:A2:0:2:700"}));
        // No replacement date is written while the replacement is still to come.
        QVERIFY(KwDB->GetString("SELECT COALESCE(tglpenukaran,'') FROM penukaran_supplier").isEmpty());

        // "P&ENUKARAN" later: only the replacement can be entered, and it comes in from the
        // supplier, so an item without stock in the standard warehouse is offered too.
        ExecSQL("INSERT INTO barang (kodebarang, nama, grup, idsatuan) VALUES ('B9', 'Sapu baru', 'Stok', " +
                QString::number(fx().pcs) + ")");
        // Cleared so the check after this round sees only its own messages.
        messages.clear();
        WhenModalOpens([&](QWidget* modal) {
            auto* w = qobject_cast<TfrmPenukaranBarangSupplier*>(modal);
            // The window must open in replacement mode: the box is ticked and the returned lines
            // are locked.
            if (!w || !w->chkPenukaran->isChecked() || w->dbgBS->isEnabled()) {
                focus.failure = "not in replacement mode";
                return;
            }
            if (!focus.at(w->dtpPenukaran, "Tgl Penukaran"))
                return;
            Press(Qt::Key_Return);
            ChooseInPicker("Utama", w);
            Press(Qt::Key_F4);
            if (!focus.at(w->dbgStandard, "the replacement lines"))
                return;
            Press(Qt::Key_Down);
            ChooseInPicker("Sapu", w);
            Press(Qt::Key_F4);
            Press(Qt::Key_Return);
            Press(Qt::Key_S, Qt::ControlModifier);
        });
        QApplication::setActiveWindow(&registerWindow);
        QCOMPARE(Focus(), static_cast<QWidget*>(registerWindow.dbgDaftar));
        QVERIFY(registerWindow._Penukaran->isEnabled());
        // Ctrl+F1 opens the replacement for the exchange the list is on.
        Press(Qt::Key_F1, Qt::ControlModifier);
        QVERIFY2(focus.failure.isEmpty(), qPrintable(focus.failure + " | " + messages.texts().join(" | ")));
        QCOMPARE(messages.texts(), QStringList({"Data telah disimpan."}));
        // The first return's row stays, and the replacement adds 1 B9 in.
        QCOMPARE(Card(number), QStringList({"7:A2:0:2:700", "8:B9:1:0:0"}));
        // Once the replacement is recorded, P&ENUKARAN is no longer offered.
        QVERIFY(!registerWindow._Penukaran->isEnabled());
    }

    // Two returned lines and three replacement lines give three rows of the list report, each
    // line once, paired by line number.
    void listReportPairsLines()
    {
        TPenukaranSupplierDocument doc;
        DocumentFile::Read(
            doc, fx().json(R"({"idsupplier": )" + KwDB->GetString("SELECT MIN(idsupplier) FROM supplier") +
                           R"(, "tglpengembalian": "2026-03-05", "idgudangbs": )" + QString::number(m_bs) +
                           R"(, "idgudangstandart": GUDANG, "idkaryawan": KEPADA,
            "penukaran_supplier_bs": [{"kodebarang": "A2", "qty": 1}, {"kodebarang": "A1", "qty": 1}],
            "penukaran_supplier_standart": [{"kodebarang": "A1", "qty": 1}, {"kodebarang": "A2", "qty": 2},
                                            {"kodebarang": "B9", "qty": 3}]})"));
        // Rusak got only A2 in setup, so A1 is added here before the A1 return is saved.
        fx().stockIn("A1", "5", m_bs);
        const QString number = doc.Save();
        ReportOfRegister registerWindow;
        // The period covers the document's 5 March date.
        registerWindow.SetPeriod({QDate(2026, 3, 1), QDate(2026, 3, 31)});
        const QList<QVariantMap> rows =
            GetRows("SELECT * FROM (" + registerWindow.ReportSQL() +
                    ") r WHERE r.nopenukaransupplier=" + QuotedSQL(number) + " ORDER BY r.nourut");
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].value("kodebarangkembali").toString(), QString("A2"));
        QCOMPARE(rows[0].value("kodebarangtukar").toString(), QString("A1"));
        QCOMPARE(rows[1].value("kodebarangkembali").toString(), QString("A1"));
        // With two returned lines against three replacements, row 2 has no returned item, only the
        // B9 replacement.
        QVERIFY(rows[2].value("kodebarangkembali").isNull());
        QCOMPARE(rows[2].value("kodebarangtukar").toString(), QString("B9"));
        QCOMPARE(rows[2].value("namaSupplier").toString(), QString("PT Maju"));
    }

    // A level that may only look: neither the replacement, nor change, delete or posting.
    void rightsGateTheRegister()
    {
        TPenukaranPelangganDocument doc;
        DocumentFile::Read(
            doc,
            fx().json(
                R"({"idpelanggan": 1, "idgudangbs": )" + QString::number(m_bs) +
                R"(, "idkaryawan": KEPADA, "penukaran_pelanggan_bs": [{"kodebarang": "A2", "qty": 1}]})"));
        doc.Save();
        // The same register is checked with full rights and then with haStatus alone.
        for (bool allowed : {true, false}) {
            TUser.Akses[29] =
                allowed ? THakSet{haStatus, haTambah, haUbah, haHapus, haCetak} : THakSet{haStatus};
            TfrmDataPenukaranBarangPembeli registerWindow;
            registerWindow.show();
            registerWindow.MenuWindowCreated();
            QApplication::setActiveWindow(&registerWindow);
            QVERIFY(QTest::qWaitForWindowActive(&registerWindow));
            // A wide period typed in the fields after the list and the search box, and Filter.
            QCOMPARE(KeyboardSteps::Focus(), static_cast<QWidget*>(registerWindow.dbgDaftar));
            // The Tab loop is bounded, so a lost focus fails the QCOMPARE below instead of looping
            // forever.
            for (int i = 0; i < 10 && KeyboardSteps::Focus() != registerWindow.dtp1; ++i)
                KeyboardSteps::Press(Qt::Key_Tab);
            QCOMPARE(KeyboardSteps::Focus(), static_cast<QWidget*>(registerWindow.dtp1));
            for (const char* date : {"01012000", "01012100"}) {
                // Home puts the cursor at the start of the date, so the typed day-month-year
                // digits fill it from the start.
                KeyboardSteps::Press(Qt::Key_Home);
                KeyboardSteps::Type(date);
                KeyboardSteps::Press(Qt::Key_Tab);
            }
            // Tab from the second date lands on Filter, which Space presses.
            QCOMPARE(KeyboardSteps::Focus(), static_cast<QWidget*>(registerWindow.btnFilter));
            KeyboardSteps::Press(Qt::Key_Space);
            QCOMPARE(registerWindow.dtp2->date(), QDate(2100, 1, 1));
            // locate moves the list onto the saved exchange, so the buttons reflect that record.
            QVERIFY(registerWindow.qryDaftar->locate("nopenukaranpelanggan", doc.Number()));
            // Pending events are processed, so the buttons' enabled state is updated before it is
            // read.
            QApplication::processEvents();
            QCOMPARE(registerWindow._Penukaran->isEnabled(), allowed);
            QCOMPARE(registerWindow._Posting->isEnabled(), allowed);
            QCOMPARE(registerWindow._Insert->isEnabled(), allowed);
        }
        // Full rights are restored, so later tests run with them.
        TUser.Akses[29] = THakSet{haStatus, haTambah, haUbah, haHapus, haCetak};
    }
};

QTEST_MAIN(TestExchangeWindows)
#include "tst_exchangewindows.moc"
