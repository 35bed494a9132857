// The outgoing order and goods out as a clerk enters them: from the register's new-document
// key (Ctrl+F1) to "Simpan" (Ctrl+S) by keyboard alone, a quantity above the stock or the
// order refused as it is typed; then the goods-out register's posting and "&Retur".

#include "../OutgoingFixture.h"
#include "KeyboardSteps.h"
#include "ScriptedMessages.h"
#include "TestServer.h"
#include "db/KwDataset.h"
#include "framework/ui/TKwLookupEdit.h"
#include "outgoing/ui/TfrmDataKeluar.h"
#include "outgoing/ui/TfrmDataOrderKeluar.h"
#include "outgoing/ui/TfrmKeluar.h"
#include "outgoing/ui/TfrmOrderKeluar.h"
#include "trade/ui/TTradeLineGrid.h"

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
    // Keeps only the first mismatch, so the report names the step where the flow went wrong.
    QString failure;
    // Returns false once any step has failed, so the scripted flow stops at the first wrong focus.
    bool at(QWidget* widget, const QString& what)
    {
        if (failure.isEmpty() && Focus() != widget)
            failure =
                "focus is not on " + what + " but on " +
                (Focus() ? Focus()->objectName() + " " + Focus()->metaObject()->className() : "nothing");
        return failure.isEmpty();
    }
};

// Quantity of the grid's current row.
Decimal LineQty(TKwDataset* lines)
{
    return Decimal::fromVariant((*lines)["qty"].value());
}

} // namespace

// Drives the register windows by simulated keys; the modal document window is scripted inside
// WhenModalOpens, which records failures in FocusCheck for the main body to verify afterwards.
class TestOutgoingWindows : public QObject
{
    Q_OBJECT
    std::unique_ptr<OutgoingFixture> m_fx;

    OutgoingFixture& fx() { return *m_fx; }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_fx = std::make_unique<OutgoingFixture>("outwin");
        // 200 pieces on hand, the cap the order's quantity is checked against.
        fx().stockIn("A1", "200");
    }
    void cleanupTestCase() { m_fx.reset(); }

    void newOrderByKeyboard()
    {
        ScriptedMessages messages;
        TfrmDataOrderKeluar registerWindow;
        registerWindow.show();
        registerWindow.MenuWindowCreated();
        QVERIFY(QTest::qWaitForWindowExposed(&registerWindow));

        FocusCheck focus;
        bool saved = false;
        // Runs once the modal order window opens after Ctrl+F1; failures are stored, not asserted,
        // and checked once the window has closed.
        WhenModalOpens([&](QWidget* modal) {
            auto* w = qobject_cast<TfrmOrderKeluar*>(modal);
            if (!w) {
                focus.failure = "no order window";
                return;
            }
            if (!focus.at(w->edtReferensi, "No Referensi"))
                return;
            Type("REQ-7");
            Press(Qt::Key_Return);
            if (!focus.at(w->dtpTanggal, "Tgl Barang Keluar"))
                return;
            Press(Qt::Key_Return);
            if (!focus.at(w->edtKepada->edit(), "Kepada"))
                return;
            // Each lookup is chosen in its picker and confirmed with F4, after which the focus
            // must have moved on.
            ChooseInPicker("Sari", w);
            Press(Qt::Key_F4);
            if (!focus.at(w->edtPemohon->edit(), "Pemohon"))
                return;
            ChooseInPicker("Budi", w);
            Press(Qt::Key_F4);
            if (!focus.at(w->dbgLines, "the line grid"))
                return;
            // Down on the empty grid starts the first line.
            Press(Qt::Key_Down); // a new line
            ChooseInPicker("Sabun", w);
            Press(Qt::Key_F4);
            TKwDataset* lines = w->dbgLines->lines();
            // A freshly picked item starts at quantity 1.
            if (lines->recordCount() != 1 || (*lines)["kodebarang"].asString() != "A1" ||
                LineQty(lines) != Decimal(1)) {
                focus.failure = "the item was not picked into the line";
                return;
            }
            Press(Qt::Key_Right); // Nama Barang
            Press(Qt::Key_Right); // Tersedia
            Press(Qt::Key_Right); // Qty
            Type("300");
            // 300 exceeds the 200 on hand: the line keeps 200 and the stock message appears.
            Press(Qt::Key_Tab); // stored: more than the 200 pieces on hand
            WaitFor([&] { return messages.texts().contains("Qty melebihi stok persediaan"); });
            if (LineQty(lines) != Decimal(200)) {
                focus.failure = "qty is " + LineQty(lines).toString() + ", not the 200 on hand";
                return;
            }
            // The cursor must return to the Qty column so the clerk can type again.
            if (!focus.at(w->dbgLines, "the line grid") ||
                w->dbgLines->currentIndex().column() != w->dbgLines->columnOfField("qty")) {
                focus.failure = "the cursor is not back on Qty";
                return;
            }
            Type("120");
            Press(Qt::Key_Return); // stores the line and leaves the grid
            Press(Qt::Key_S, Qt::ControlModifier);
            // The window closing after Ctrl+S is what counts as saved.
            saved = !w->isVisible();
        });
        QApplication::setActiveWindow(&registerWindow);
        // The register's list has the focus, so Ctrl+F1 goes to the register.
        QCOMPARE(Focus(), static_cast<QWidget*>(registerWindow.dbgDaftar));
        Press(Qt::Key_F1, Qt::ControlModifier);
        QVERIFY2(focus.failure.isEmpty(), qPrintable(focus.failure + " | " + messages.texts().join(" | ")));
        QVERIFY2(saved, qPrintable(messages.texts().join(" | ")));
        // Exactly these two messages, in this order.
        QCOMPARE(messages.texts(), QStringList({"Qty melebihi stok persediaan", "Data telah disimpan."}));

        const QVariantMap order = GetRow("SELECT * FROM orderkeluar");
        QCOMPARE(order.value("nofaktur").toString(), QString("REQ-7"));
        QCOMPARE(order.value("idpemohon").toInt(), fx().pemohon);
        QCOMPARE(order.value("idkaryawan").toInt(), fx().kepada);
        QCOMPARE(order.value("posting").toInt(), 1);
        QCOMPARE(KwDB->GetString("SELECT CONCAT(kodebarang,'/',qty,'/',hargajual) FROM orderkeluardetail"),
                 QString("A1/120.0000/1500.0000"));
        QCOMPARE(registerWindow.qryDaftar->recordCount(), 1);
        // The order is posted, so the register's button offers unposting.
        QCOMPARE(registerWindow._Posting->text(), QString("&Unposting"));
    }

    // Goods out of the order above: the order picker fills requester and employee, a quantity
    // above what is open is refused as it is typed, and the save takes the stock off the card.
    void newGoodsOutByKeyboard()
    {
        // Uses the order saved by the test above; the test functions run in the order they are
        // declared.
        const QString noorder = KwDB->GetString("SELECT noorderkeluar FROM orderkeluar");
        QVERIFY(!noorder.isEmpty());
        ScriptedMessages messages;
        TfrmDataKeluar registerWindow;
        registerWindow.show();
        registerWindow.MenuWindowCreated();
        QVERIFY(QTest::qWaitForWindowExposed(&registerWindow));

        FocusCheck focus;
        bool saved = false;
        WhenModalOpens([&](QWidget* modal) {
            auto* w = qobject_cast<TfrmKeluar*>(modal);
            if (!w) {
                focus.failure = "no goods-out window";
                return;
            }
            if (!focus.at(w->edtOrder->edit(), "No. Order"))
                return;
            ChooseInPicker(noorder, w);
            Press(Qt::Key_F4);
            // Picking the order must fill in the requester and employee from it.
            if (w->edtPemohon->text() != "Budi" || w->edtKepada->text() != "Sari") {
                focus.failure = "the order did not fill Pemohon and Kepada";
                return;
            }
            if (!focus.at(w->chkReferensi, "the reference box"))
                return;
            // Space clears the reference box, so the goods out is saved with a null nofaktur.
            Press(Qt::Key_Space); // no reference
            Press(Qt::Key_Return);
            if (!focus.at(w->dtpTanggal, "Tgl Barang Keluar"))
                return;
            Press(Qt::Key_Return);
            if (!focus.at(w->edtGudang->edit(), "Gudang"))
                return;
            ChooseInPicker("Utama", w);
            Press(Qt::Key_F4);
            Press(Qt::Key_Return); // Kepada, as the order gave it
            Press(Qt::Key_Return); // Pemohon, as the order gave it
            if (!focus.at(w->dbgLines, "the line grid"))
                return;
            Press(Qt::Key_Down); // a new line
            ChooseInPicker("Sabun", w);
            Press(Qt::Key_F4);
            TKwDataset* lines = w->dbgLines->lines();
            // The picked line shows 120 pieces still open on the order and 200 on hand.
            if (lines->recordCount() != 1 || LineQty(lines) != Decimal(1) ||
                Decimal::fromVariant((*lines)["qtykurang"].value()) != Decimal(120) ||
                Decimal::fromVariant((*lines)["qtyada"].value()) != Decimal(200)) {
                focus.failure = "the order's item was not picked with its stock and open quantity";
                return;
            }
            for (int i = 0; i < 4; ++i)
                Press(Qt::Key_Right); // Nama Barang, Tersedia, Qty Kurang, Qty
            Type("121");
            // 121 exceeds the 120 open; unlike the stock cap above, the quantity drops to 0.
            Press(Qt::Key_Tab); // more than the 120 pieces open on the order
            WaitFor([&] { return messages.texts().contains(TKeluarDocument::MsgQty); });
            if (LineQty(lines) != Decimal(0)) {
                focus.failure = "qty is " + LineQty(lines).toString() + " after the refusal";
                return;
            }
            if (w->dbgLines->currentIndex().column() != w->dbgLines->columnOfField("qty")) {
                focus.failure = "the cursor is not back on Qty";
                return;
            }
            Type("60");
            Press(Qt::Key_Return);
            Press(Qt::Key_S, Qt::ControlModifier);
            saved = !w->isVisible();
        });
        QApplication::setActiveWindow(&registerWindow);
        QCOMPARE(Focus(), static_cast<QWidget*>(registerWindow.dbgDaftar));
        Press(Qt::Key_F1, Qt::ControlModifier);
        QVERIFY2(focus.failure.isEmpty(), qPrintable(focus.failure + " | " + messages.texts().join(" | ")));
        QVERIFY2(saved, qPrintable(messages.texts().join(" | ")));
        QCOMPARE(messages.texts(), QStringList({TKeluarDocument::MsgQty, "Data telah disimpan."}));

        const QVariantMap keluar = GetRow("SELECT * FROM keluar");
        QCOMPARE(keluar.value("noorderkeluar").toString(), noorder);
        QVERIFY(keluar.value("nofaktur").isNull());
        QCOMPARE(keluar.value("idgudang").toInt(), fx().gudang);
        // 200 − 60 = 140.
        QCOMPARE(fx().stock("A1", fx().gudang), Decimal(140));
        QCOMPARE(fx().flags(noorder), QString("1/0"));
        QCOMPARE(registerWindow.qryDaftar->recordCount(), 1);

        // Posted: "&Retur" is offered (the return window is not there yet); unposted, it is not.
        QVERIFY(registerWindow._Retur->isEnabled());
        QApplication::setActiveWindow(&registerWindow);
        registerWindow._Retur->trigger();
        QCOMPARE(messages.texts().last(), QString("Jendela Retur Barang Keluar belum tersedia"));
        QCOMPARE(Focus(), static_cast<QWidget*>(registerWindow.dbgDaftar));
        // Ctrl+F5 unposts the goods out: the 60 pieces come back, "&Retur" is disabled and editing
        // is allowed again.
        Press(Qt::Key_F5, Qt::ControlModifier);
        QCOMPARE(KwDB->GetInt("SELECT posting FROM keluar"), 0);
        QCOMPARE(fx().stock("A1", fx().gudang), Decimal(200));
        QVERIFY(!registerWindow._Retur->isEnabled());
        QVERIFY(registerWindow.btnOptUbah->isEnabled());
    }
};

// A full application object is needed for the windows.
QTEST_MAIN(TestOutgoingWindows)
#include "tst_outgoingwindows.moc"
