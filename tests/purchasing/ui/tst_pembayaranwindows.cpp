// The debt payment as a clerk enters it, by keyboard alone: from the register's "PEMBAYARAN"
// (Ctrl+F1) over two orders, paid in cash and by transfer, to "Simpan" (Ctrl+S); and the
// due-date reminder as it opens after a login.

#include "DocumentFixture.h"
#include "KeyboardSteps.h"
#include "ScriptedMessages.h"
#include "TestServer.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "framework/DocumentFile.h"
#include "framework/ui/KwGridFooter.h"
#include "framework/ui/TDocumentLineGrid.h"
#include "framework/ui/TKwLookupEdit.h"
#include "purchasing/OrderBeliDocument.h"
#include "purchasing/TerimaDocument.h"
#include "purchasing/ui/TfrmDataPembayaranHutang.h"
#include "purchasing/ui/TfrmPembayaranHutangDetail.h"
#include "purchasing/ui/TfrmReminderHutangPiutang.h"
#include "util/KwFunctions.h"

#include <QApplication>
#include <QDateEdit>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace KeyboardSteps;

// Both tests share one DocumentFixture named "bayarwin" with one item, supplier, warehouse,
// employee and bank; the payment test settles the two orders that initTestCase saves.
class TestPembayaranWindows : public QObject
{
    Q_OBJECT
    std::unique_ptr<DocumentFixture> m_fx;
    // Ids the fixture returned, put into every document's JSON; they stay zero until initTestCase
    // has run.
    int m_supplier = 0, m_gudang = 0, m_karyawan = 0;
    // Order numbers in the order they were saved: index 0 is the 300000 order and index 1 the
    // 200000 one, and the payment steps and the final queries depend on that order.
    QStringList m_orders;

    // Reads a purchase order of one A1 line at the given price from JSON through DocumentFile,
    // saves it and returns what Save gives, which the test then uses as the order number.
    QString order(const QString& price)
    {
        TOrderBeliDocument doc;
        // QString::arg fills the lowest placeholder first, so the four arg calls below fill %1
        // supplier, %2 employee, %3 warehouse and %4 the price, which is quoted as a string.
        DocumentFile::Read(doc, QJsonDocument::fromJson(QString(R"({"tanggal": "2026-03-01 09:00:00",
            "idsupplier": %1, "idtermin": 5, "idkaryawan1": %2, "idgudang": %3,
            "orderbelidetail": [{"kodebarang": "A1", "qty": 1, "hargabeli": "%4"}]})")
                                                            .arg(m_supplier)
                                                            .arg(m_karyawan)
                                                            .arg(m_gudang)
                                                            .arg(price)
                                                            .toUtf8())
                                    .object());
        return doc.Save();
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_fx = std::make_unique<DocumentFixture>("bayarwin");
        const int pcs = m_fx->unit("PCS");
        m_fx->item("A1", "Sabun Mandi", pcs, "1500");
        m_supplier = m_fx->supplier("PT Maju Jaya");
        m_gudang = m_fx->warehouse("Gudang Utama");
        m_karyawan = m_fx->employee("Budi Santoso");
        // The bank goes in by plain SQL; the transfer line later finds it by typing "Kota" in its
        // picker.
        ExecSQL("INSERT INTO bank (namabank) VALUES ('Bank Kota')");
        // Two orders of different size let one be paid in full (300000) and the other in part
        // (50000 of 200000).
        m_orders << order("300000") << order("200000");
    }
    void cleanupTestCase() { m_fx.reset(); }

    void newPaymentByKeyboard()
    {
        // Collects the message texts shown during the test and answers confirmations queued with
        // queueConfirm; the checks read its texts.
        ScriptedMessages messages;
        TfrmDataPembayaranHutang registerWindow;
        registerWindow.show();
        registerWindow.MenuWindowCreated();
        QVERIFY(QTest::qWaitForWindowExposed(&registerWindow));

        QString failure;
        bool saved = false;
        // The handler runs once Ctrl+F1 below has opened the payment window modally; each step
        // returns early on the first mismatch, and `failure` and `saved` are read only after that
        // Press call returns.
        WhenModalOpens([&](QWidget* modal) {
            auto* w = qobject_cast<TfrmPembayaranHutangDetail*>(modal);
            if (!w) {
                failure = "no payment window";
                return;
            }
            // Records only the first wrong focus, naming the focused widget's object and class,
            // and returns false from then on, so each later step stops too.
            auto expect = [&](QWidget* widget, const char* what) {
                if (failure.isEmpty() && Focus() != widget)
                    failure = QString("focus is not on ") + what + " but on " +
                              (Focus() ? Focus()->objectName() + " " + Focus()->metaObject()->className()
                                       : QString("nothing"));
                return failure.isEmpty();
            };
            if (!expect(w->dtpTanggal, "Tanggal Pembayaran"))
                return;
            Press(Qt::Key_Return);
            if (!expect(w->edtSupplier->edit(), "Nama Supplier"))
                return;
            // After the supplier is picked with F4, focus is expected on No Referensi.
            ChooseInPicker("Maju", w);
            Press(Qt::Key_F4);
            if (!expect(w->edtNoReferensi, "No Referensi"))
                return;
            Type("KW-17");
            Press(Qt::Key_Return);
            Press(Qt::Key_Return); // Memo left empty
            if (!expect(w->dbgPenyelesaian, "the settlement grid"))
                return;
            // The first order: picked with F4, it offers all it owes; 300.000,00 are paid.
            ChooseInPicker(m_orders[0], w);
            Press(Qt::Key_F4);
            // A reference into the settlement grid's dataset; the fields read below are those of
            // its current line.
            TKwDataset& lines = *w->dbgPenyelesaian->lines();
            // Exactly one line must exist, for the first order, and its saldo must be 300000, the
            // whole order.
            if (lines.recordCount() != 1 || lines["nofaktur"].asString() != m_orders[0] ||
                Decimal::fromVariant(lines["saldo"].value()) != Decimal(300000)) {
                failure = "the first order was not picked with what it owes";
                return;
            }
            // The second: a new line, 50.000,00 of its 200.000,00.
            Press(Qt::Key_Return, Qt::ControlModifier);
            ChooseInPicker(m_orders[1], w);
            Press(Qt::Key_F4);
            // 250.000 is 50.000 above the 200.000 the second order owes, so the warning must
            // appear.
            Type("250.000");
            Press(Qt::Key_Tab); // above what it owes: the warning, the amount kept
            if (!WaitFor(
                    [&] {
                        return messages.texts().contains(
                            "Jumlah bayar anda melebihi jumlah sisa hutang anda");
                    },
                    2000)) {
                failure = "no warning above the maximum: " + messages.texts().join(" | ");
                return;
            }
            // Left goes back to the amount cell, where 50.000 is typed in place of the rejected
            // amount.
            Press(Qt::Key_Left);
            Type("50.000");
            Press(Qt::Key_Return); // stores the line and leaves the grid
            if (!expect(w->dbgTerbayar, "the means grid"))
                return;
            // 300.000 + 50.000 = 350.000; the footer shows it with dot grouping and comma
            // decimals.
            if (!WaitFor([&] { return w->ftrPenyelesaian->text() == "Total | 350.000,00"; }, 2000)) {
                failure = "settlement footer shows " + w->ftrPenyelesaian->text();
                return;
            }
            // Cash 100.000, the rest by transfer through the bank.
            Press(Qt::Key_Down);
            // 100.000 cash plus 250.000 transfer equals the 350.000 settled.
            Type("100.000");
            Press(Qt::Key_Tab);
            // "C" here and "T" below choose the method; the final query expects them stored as
            // Cash and Transfer.
            Type("C");
            Press(Qt::Key_Tab);
            Press(Qt::Key_Return, Qt::ControlModifier);
            Type("250.000");
            Press(Qt::Key_Tab);
            Type("T");
            Press(Qt::Key_Tab);
            Type("TRF-0042");
            Press(Qt::Key_Tab);
            Press(Qt::Key_Tab); // the document date left at today
            ChooseInPicker("Kota", w);
            Press(Qt::Key_F4);
            TKwDataset& means = *w->dbgTerbayar->lines();
            // Polls up to 3000 ms until the current means line holds the bank name.
            if (!WaitFor([&] { return means["namabank"].asString() == "Bank Kota"; }, 3000)) {
                failure = "the bank was not chosen: " + messages.texts().join(" | ");
                return;
            }
            Press(Qt::Key_S, Qt::ControlModifier);
            // The save counts as done only if the window has closed.
            saved = !w->isVisible();
        });
        // The register must be the active window for its list to hold focus and to receive
        // Ctrl+F1.
        QApplication::setActiveWindow(&registerWindow);
        QCOMPARE(Focus(), static_cast<QWidget*>(registerWindow.dbgDaftar));
        Press(Qt::Key_F1, Qt::ControlModifier);
        // The failure is checked before `saved` so the report names the step that went wrong.
        QVERIFY2(failure.isEmpty(), qPrintable(failure + " | " + messages.texts().join(" | ")));
        QVERIFY2(saved, qPrintable(messages.texts().join(" | ")));
        QCOMPARE(messages.texts().last(), QString("Data telah disimpan."));

        // Only one payment exists, so the unfiltered selects read this one.
        const QString number = KwDB->GetString("SELECT idpembayaran FROM pembayaran");
        QCOMPARE(KwDB->GetString("SELECT noreferensi FROM pembayaran"), QString("KW-17"));
        // Settlement lines in nourut order with what was paid on each order, stored with four
        // decimals.
        QCOMPARE(KwDB->GetString("SELECT GROUP_CONCAT(CONCAT(nofaktur,'=',saldo) ORDER BY nourut) FROM "
                                 "pembayaran_penyelesaian"),
                 m_orders[0] + "=300000.0000," + m_orders[1] + "=50000.0000");
        // Cash has no document number, bank or document date (the 0); the transfer has TRF-0042,
        // the bank and a date (the 1) because the date was left at today.
        QCOMPARE(
            KwDB->GetString("SELECT GROUP_CONCAT(CONCAT(metodebayar,'=',saldo,'=',COALESCE(nomordokumen,''),"
                            "'=',COALESCE(b.namabank,''),'=',tgldokumen IS NOT NULL) ORDER BY nourut) FROM "
                            "pembayaran_terbayar t LEFT JOIN bank b ON b.idbank=t.idbank"),
            QString("Cash=100000.0000===0,Transfer=250000.0000=TRF-0042=Bank Kota=1"));
        // The register was re-read: the posted payment, its total, its orders under it.
        QCOMPARE(registerWindow.qryDaftar->recordCount(), 1);
        // The register's current key is the saved payment's number, so the re-read list is
        // positioned on it.
        QCOMPARE(registerWindow.CurrentKey().toString(), number);
        // The caption "&Unposting" shows the payment is posted; deleting stays disabled while it
        // is.
        QCOMPARE(registerWindow._Posting->text(), QString("&Unposting"));
        QVERIFY(!registerWindow.btnOptHapus->isEnabled());
        // Two detail rows, one for each settled order.
        QCOMPARE(registerWindow.qryDetail->recordCount(), 2);

        // Posted, it is looked at through "Lihat Detail": its lines shown, nothing to change.
        QString seen;
        WhenModalOpens([&](QWidget* modal) {
            auto* w = qobject_cast<TfrmPembayaranHutangDetail*>(modal);
            if (!w) {
                seen = "no payment window";
                return;
            }
            // Packed into one string and compared after the window closes: supplier, 2 settlement
            // lines, 2 means lines, Simpan not visible (0), settlement grid disabled (0).
            seen = QString("%1|%2|%3|%4|%5")
                       .arg(w->edtSupplier->edit()->text())
                       .arg(w->dbgPenyelesaian->lines()->recordCount())
                       .arg(w->dbgTerbayar->lines()->recordCount())
                       .arg(w->btnSimpan->isVisible())
                       .arg(w->dbgPenyelesaian->isEnabled());
            Press(Qt::Key_S, Qt::ControlModifier); // not saved: only to look at
            Press(Qt::Key_Escape);
        });
        QApplication::setActiveWindow(&registerWindow);
        // TabTo moves focus onto "Lihat Detail"; Space presses it and opens the window.
        QVERIFY(TabTo(registerWindow.btnOptLihat));
        Press(Qt::Key_Space);
        QCOMPARE(seen, QString("PT Maju Jaya|2|2|0|0"));
        QCOMPARE(messages.texts().last(), QString("Data telah disimpan."));

        // Unposted by its action, it may be deleted, and the orders owe all again.
        QApplication::setActiveWindow(&registerWindow);
        QVERIFY(TabTo(registerWindow.dbgDaftar)); // back to the list
        // Ctrl+F5 toggles posting; unposted, the payment can be deleted.
        Press(Qt::Key_F5, Qt::ControlModifier);
        QVERIFY(registerWindow.btnOptHapus->isEnabled());
        // The confirmation is queued before Shift+Delete so the delete prompt is answered yes.
        messages.queueConfirm(true);
        Press(Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(m_fx->count("SELECT COUNT(*) FROM pembayaran"), 0);
        // No order is left marked as paid.
        QCOMPARE(m_fx->count("SELECT COUNT(*) FROM orderbeli WHERE pembayaran=1"), 0);
    }

    // At login the reminder opens only when something is due; "Lama" typed and Enter
    // searches again.
    void reminderAtLogin()
    {
        ScriptedMessages messages;
        // Before any receipt exists nothing is due, so no window is returned.
        QVERIFY(!ShowReminderHutangPiutang(QString())); // nothing due: no window

        // The due dates below are offsets from the server's date.
        const QDate today = KwDB->ServerTime().date();
        TTerimaDocument receipt;
        // One A1 at 75000, due three days after the server's date.
        DocumentFile::Read(receipt,
                           QJsonDocument::fromJson(QString(R"({"tanggal": "2026-03-01", "idsupplier": %1,
            "idtermin": 5, "idkaryawan": %2, "idgudang": %3, "jatuhtempo": "%4",
            "terimadetail": [{"kodebarang": "A1", "qty": 1, "hargabeli": "75000"}]})")
                                                       .arg(m_supplier)
                                                       .arg(m_karyawan)
                                                       .arg(m_gudang)
                                                       .arg(today.addDays(3).toString("yyyy-MM-dd"))
                                                       .toUtf8())
                               .object());
        receipt.Save();
        QVERIFY(!ShowReminderHutangPiutang(QString())); // due in three days: not yet

        // Moving the due date two days back makes it due; column 7 then shows -2.
        ExecSQL("UPDATE terima SET jatuhtempo=" + QuotedSQL(today.addDays(-2).toString("yyyy-MM-dd")));
        QPointer<TfrmReminderHutangPiutang> w = ShowReminderHutangPiutang(QString());
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QApplication::setActiveWindow(w);
        QCOMPARE(Focus(), w->edtLama);
        QCOMPARE(w->qryHutang->recordCount(), 1);
        // One unit at 75000, shown as 75.000,00.
        QCOMPARE(w->edtTotalHutang->text(), QString("75.000,00"));
        QCOMPARE(w->dbgHutang->model()->index(0, 7).data().toString(), QString("-2"));

        // The due date moves five days ahead; the window holds its old rows until Enter searches
        // again.
        ExecSQL("UPDATE terima SET jatuhtempo=" + QuotedSQL(today.addDays(5).toString("yyyy-MM-dd")));
        // With Lama 6 the receipt due in 5 days is listed; with Lama 5 below it is not, so the
        // total drops to 0,00.
        Type("6");
        Press(Qt::Key_Return);
        QCOMPARE(w->qryHutang->recordCount(), 1);
        QCOMPARE(w->dbgHutang->model()->index(0, 7).data().toString(), QString("5"));
        Press(Qt::Key_Backspace);
        Type("5");
        Press(Qt::Key_Return);
        QCOMPARE(w->qryHutang->recordCount(), 0);
        QCOMPARE(w->edtTotalHutang->text(), QString("0,00"));
        w->close();
        // The whole reminder flow showed no message.
        QVERIFY(messages.texts().isEmpty());
    }
};

// Builds the application object and runs each private slot in declaration order.
QTEST_MAIN(TestPembayaranWindows)
#include "tst_pembayaranwindows.moc"
