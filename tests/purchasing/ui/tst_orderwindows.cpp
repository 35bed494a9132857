// The purchase order as a clerk enters it: from the register's "ORDER BARANG" (Ctrl+F1) to
// "Simpan" (Ctrl+S) by keyboard alone; then the register's posting action and its rules.

#include "DocumentFixture.h"
#include "KeyboardSteps.h"
#include "ScriptedMessages.h"
#include "TestServer.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "framework/ui/TKwLookupEdit.h"
#include "purchasing/ui/TfrmDataOrder.h"
#include "purchasing/ui/TfrmOrder.h"
#include "trade/ui/TTradeLineGrid.h"
#include "trade/ui/TTradeSummary.h"
#include "util/KwFunctions.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace KeyboardSteps;

class TestOrderWindows : public QObject
{
    Q_OBJECT
    std::unique_ptr<DocumentFixture> m_fx;

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_fx = std::make_unique<DocumentFixture>("orderwin");
        const int pcs = m_fx->unit("PCS");
        m_fx->item("A1", "Sabun Mandi", pcs, "1500");
        m_fx->item("B1", "Sikat Gigi", pcs, "800");
        m_fx->supplier("PT Maju Jaya");
        m_fx->warehouse("Gudang Utama");
        m_fx->employee("Budi Santoso");
    }
    void cleanupTestCase() { m_fx.reset(); }

    void newOrderByKeyboard()
    {
        // Collects the texts of the messages shown during the test, so they can be compared at the
        // end.
        ScriptedMessages messages;
        TfrmDataOrder registerWindow;
        registerWindow.show();
        registerWindow.MenuWindowCreated();
        QVERIFY(QTest::qWaitForWindowExposed(&registerWindow));

        QString failure;
        bool saved = false;
        // The order window is modal, so the script runs inside this callback while it is open.
        // Failures go into failure and are checked after Ctrl+F1 returns, because the callback
        // cannot stop the test itself.
        WhenModalOpens([&](QWidget* modal) {
            auto* w = qobject_cast<TfrmOrder*>(modal);
            if (!w) {
                failure = "no order window";
                return;
            }
            // Records only the first focus mismatch and describes where focus is instead. A false
            // result ends the script early.
            auto expect = [&](QWidget* widget, const char* what) {
                if (failure.isEmpty() && Focus() != widget)
                    failure =
                        QString("focus is not on ") + what + " but on " +
                        (Focus() ? Focus()->objectName() + " " + Focus()->metaObject()->className() + " in " +
                                       (Focus()->parentWidget() ? Focus()->parentWidget()->objectName()
                                                                : QString()) +
                                       " window " + Focus()->window()->objectName() +
                                       " supplier=" + w->edtSupplier->text()
                                 : "nothing");
                return failure.isEmpty();
            };
            if (!expect(w->dtpTanggal, "Tanggal"))
                return;
            Press(Qt::Key_Return);
            if (!expect(w->edtSupplier->edit(), "Supplier"))
                return;
            // Chooses the row matching "Maju" in the picker. F4 then moves on from the picker
            // field.
            ChooseInPicker("Maju", w);
            Press(Qt::Key_F4);
            if (!expect(w->edtTermin->edit(), "Termin"))
                return;
            ChooseInPicker("Kredit 1 Bulan", w);
            Press(Qt::Key_F4);
            if (!expect(w->dtpJatuhTempo, "Jatuh Tempo"))
                return;
            Press(Qt::Key_Return);
            if (!expect(w->edtGudang->edit(), "Gudang"))
                return;
            ChooseInPicker("Utama", w);
            Press(Qt::Key_F4);
            Press(Qt::Key_Return); // "Order Produksi Barang Jadi" left as it is
            Press(Qt::Key_Return); // the delivery choice
            if (!expect(w->edtKaryawan1->edit(), "Karyawan 1"))
                return;
            ChooseInPicker("Budi", w);
            Press(Qt::Key_F4);
            Press(Qt::Key_Return); // Karyawan 2 not ticked
            Press(Qt::Key_Return); // Karyawan 3 not ticked
            if (!expect(w->dbgLines, "the line grid"))
                return;
            // Down on the empty grid adds a line, and the item picker fills it.
            Press(Qt::Key_Down); // a new line
            ChooseInPicker("Sabun", w);
            Press(Qt::Key_F4);
            TKwDataset* lines = w->dbgLines->lines();
            if (lines->recordCount() != 1 || (*lines)["kodebarang"].asString() != "A1") {
                failure = "the item was not picked into the line";
                return;
            }
            Press(Qt::Key_Right); // Nama Barang
            Press(Qt::Key_Right); // Qty
            Type("12");
            Press(Qt::Key_Tab);   // stores the cell, on to Satuan
            Press(Qt::Key_Right); // Harga Beli
            // The typed price uses a dot for thousands and a comma for decimals, so this means
            // 1250.5.
            Type("1.250,5");
            Press(Qt::Key_Return, Qt::ControlModifier); // stores the line, on to a new one
            // A typed code and Enter open the picker on that code.
            WhenModalOpens([](QWidget*) { Press(Qt::Key_Return, Qt::ControlModifier); }, w);
            Type("B1");
            Press(Qt::Key_Return);
            // Waits until the picker has filled the second line, because the pick happens after
            // the modal closes.
            if (!WaitFor([lines] {
                    return lines->recordCount() == 2 && (*lines)["kodebarang"].asString() == "B1";
                })) {
                failure = "a typed code did not pick its item";
                return;
            }
            Press(Qt::Key_Right); // Nama Barang
            Press(Qt::Key_Right); // Qty
            Type("2");
            Press(Qt::Key_Tab);   // Satuan
            Press(Qt::Key_Right); // Harga Beli
            Type("1.000");
            Press(Qt::Key_Return); // stores the line and leaves the grid
            // The total is 12 x 1250.5 + 2 x 1000 = 15006 + 2000 = 17006, shown with dot thousands
            // and a comma decimal.
            if (w->pnlSummary->lblTotal->text() != "Total : 17.006,00") {
                failure = "total shows " + w->pnlSummary->lblTotal->text();
                return;
            }
            Press(Qt::Key_S, Qt::ControlModifier);
            // The window closes only on a successful save, so a still-visible window means the
            // save failed.
            saved = !w->isVisible();
        });
        QApplication::setActiveWindow(&registerWindow);
        QCOMPARE(Focus(), static_cast<QWidget*>(registerWindow.dbgDaftar));
        // Ctrl+F1 opens the order window. WhenModalOpens runs the whole script before this call
        // returns.
        Press(Qt::Key_F1, Qt::ControlModifier);
        QVERIFY2(failure.isEmpty(), qPrintable(failure + " | " + messages.texts().join(" | ")));
        QVERIFY2(saved, qPrintable(messages.texts().join(" | ")));
        QCOMPARE(messages.texts(), QStringList({"Berhasil disimpan"}));

        const QVariantMap order = GetRow("SELECT * FROM orderbeli");
        QCOMPARE(Decimal::fromVariant(order.value("subtotal")), Decimal::fromString("17006"));
        QCOMPARE(order.value("kirimke").toString(), QString("gudang"));
        // The stored quantities and prices carry four decimal places, in line order.
        QCOMPARE(KwDB->GetString("SELECT GROUP_CONCAT(kodebarang,'/',qty,'/',hargabeli ORDER BY nourut) FROM "
                                 "orderbelidetail"),
                 QString("A1/12.0000/1250.5000,B1/2.0000/1000.0000"));
        // The register was re-read and shows the posted order.
        QCOMPARE(registerWindow.qryDaftar->recordCount(), 1);
        // The posting action reads "&Unposting" once the order is posted, and changing a posted
        // order is disabled.
        QCOMPARE(registerWindow._Posting->text(), QString("&Unposting"));
        QVERIFY(!registerWindow.btnOptUbah->isEnabled());

        // Unposted by its action, it can be changed and deleted again.
        QApplication::setActiveWindow(&registerWindow);
        QCOMPARE(Focus(), static_cast<QWidget*>(registerWindow.dbgDaftar));
        // Ctrl+F5 triggers the posting action, which unposts the posted order.
        Press(Qt::Key_F5, Qt::ControlModifier);
        QCOMPARE(KwDB->GetInt("SELECT posting FROM orderbeli"), 0);
        QVERIFY(registerWindow.btnOptUbah->isEnabled());
        QCOMPARE(registerWindow._Posting->text(), QString("&Posting"));
    }
};

QTEST_MAIN(TestOrderWindows)
#include "tst_orderwindows.moc"
