// The purchase return and the return of goods out as a clerk enters them by keyboard: the
// purchase return from the receipt register's "&Retur" with the receipt filled in, a quantity
// above what may still go back cut to it and a negative one refused as they are typed; the
// return of goods out from its own register's new-document key, its goods out chosen in the
// window; then the registers' posting and delete.

#include "../OutgoingFixture.h"
#include "KeyboardSteps.h"
#include "ScriptedMessages.h"
#include "TestServer.h"
#include "access/HakAkses.h"
#include "access/TUser.h"
#include "db/KwDataset.h"
#include "framework/ui/TDocumentLineGrid.h"
#include "framework/ui/TKwLookupEdit.h"
#include "outgoing/ReturKeluarDocument.h"
#include "outgoing/ui/TfrmDataKeluar.h"
#include "outgoing/ui/TfrmDataReturKeluar.h"
#include "outgoing/ui/TfrmReturKeluar.h"
#include "purchasing/ReturTerimaDocument.h"
#include "purchasing/TerimaDocument.h"
#include "purchasing/ui/TfrmDataReturTerima.h"
#include "purchasing/ui/TfrmDataTerima.h"
#include "purchasing/ui/TfrmReturTerima.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QtTest>

using namespace KeyboardSteps;

namespace {

// Notes the first step at which the focus is not where the clerk expects it.
struct FocusCheck
{
    QString failure;
    bool at(QWidget* widget, const QString& what)
    {
        if (failure.isEmpty() && Focus() != widget)
            failure =
                "focus is not on " + what + " but on " +
                (Focus() ? Focus()->objectName() + " " + Focus()->metaObject()->className() : "nothing");
        return failure.isEmpty();
    }
};

Decimal Field(TKwDataset* lines, const char* name)
{
    return Decimal::fromVariant((*lines)[name].value());
}

} // namespace

class TestReturWindows : public QObject
{
    Q_OBJECT
    std::unique_ptr<OutgoingFixture> m_fx;
    int m_supplier = 0;

    OutgoingFixture& fx() { return *m_fx; }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_fx = std::make_unique<OutgoingFixture>("retwin");
        m_supplier = fx().supplier("PT Maju");
        // As the main window wires them.
        TfrmDataTerima::ShowReturHook() = [](const QString& nofaktur, QAction* refresh) {
            ShowReturTerima(QString(), nofaktur, refresh);
        };
        TfrmDataKeluar::ReturHook() = [](const QString& nonota, QAction* refresh, QWidget*) {
            ShowReturKeluar(QString(), nonota, refresh);
        };
    }
    void cleanupTestCase() { m_fx.reset(); }

    // A receipt of 10 pieces with a stored return of 4: "&Retur" of the receipt register opens
    // the return with the receipt, its supplier and warehouse; the line offers 6, takes no 7
    // and no -5, and the save takes 5 pieces off the warehouse's card.
    void purchaseReturnFromTheReceiptRegister()
    {
        const QString today = KwDB->ServerTime().date().toString("yyyy-MM-dd");
        TTerimaDocument receipt;
        DocumentFile::Read(receipt, fx().json(R"({"tanggal": ")" + today + R"(", "idsupplier": )" +
                                              QString::number(m_supplier) + R"(, "idtermin": 1,
            "idkaryawan": KEPADA, "idgudang": GUDANG, "terimadetail": [{"kodebarang": "A1", "qty": 10,
            "idsatuan": PCS, "hargabeli": 1000}]})"));
        const QString nofaktur = receipt.Save();
        TReturTerimaDocument earlier;
        DocumentFile::Read(earlier, fx().json(R"({"nofaktur": ")" + nofaktur + R"(", "idkaryawan": KEPADA,
            "returterima_detail": [{"kodebarang": "A1", "qty": 4}]})"));
        earlier.Save();
        QCOMPARE(fx().stock("A1", fx().gudang), Decimal(6));

        ScriptedMessages messages;
        TfrmDataTerima registerWindow;
        registerWindow.show();
        registerWindow.MenuWindowCreated();
        QVERIFY(QTest::qWaitForWindowExposed(&registerWindow));
        QCOMPARE(registerWindow.qryDaftar->recordCount(), 1);
        QVERIFY(registerWindow._Retur->isEnabled());

        FocusCheck focus;
        bool saved = false;
        WhenModalOpens([&](QWidget* modal) {
            auto* w = qobject_cast<TfrmReturTerima*>(modal);
            if (!w) {
                focus.failure = "no purchase-return window";
                return;
            }
            if (w->edtSource->text() != nofaktur || w->edtSupplier->text() != "PT Maju" ||
                w->edtGudang->text() != "Utama") {
                focus.failure = "the receipt, its supplier and warehouse are not filled in";
                return;
            }
            if (!focus.at(w->dtpTanggal, "Tanggal Retur"))
                return;
            Press(Qt::Key_Return);
            if (!focus.at(w->edtKaryawan->edit(), "Karyawan"))
                return;
            ChooseInPicker("Sari", w);
            Press(Qt::Key_F4);
            if (!focus.at(w->dbgLines, "the line grid"))
                return;
            Press(Qt::Key_Down); // a new line
            ChooseInPicker("Sabun", w);
            Press(Qt::Key_F4);
            TKwDataset* lines = w->dbgLines->lines();
            if (lines->recordCount() != 1 || (*lines)["kodebarang"].asString() != "A1" ||
                Field(lines, "qtybeli") != Decimal(6) || Field(lines, "qty") != Decimal(0)) {
                focus.failure = "the receipt's item was not picked with the 6 pieces left";
                return;
            }
            if (w->dbgLines->currentIndex().column() != w->dbgLines->columnOfField("qty")) {
                focus.failure = "the cursor is not on Qty Retur after the pick";
                return;
            }
            Type("7");
            Press(Qt::Key_Tab);
            WaitFor([&] { return messages.texts().contains("Qty melebihi stok"); });
            if (Field(lines, "qty") != Decimal(6)) {
                focus.failure = "qty is " + Field(lines, "qty").toString() + ", not cut to 6";
                return;
            }
            Press(Qt::Key_Left);
            Type("-5");
            Press(Qt::Key_Tab);
            WaitFor([&] { return messages.texts().contains("Qty tidak boleh minus."); });
            if (Field(lines, "qty") != Decimal(0)) {
                focus.failure = "qty is " + Field(lines, "qty").toString() + " after -5";
                return;
            }
            Press(Qt::Key_Left);
            Type("5");
            Press(Qt::Key_Return); // stores the line and leaves the grid
            Press(Qt::Key_S, Qt::ControlModifier);
            saved = !w->isVisible();
        });
        QApplication::setActiveWindow(&registerWindow);
        QCOMPARE(Focus(), static_cast<QWidget*>(registerWindow.dbgDaftar));
        Press(Qt::Key_F7, Qt::ControlModifier); // "&Retur"
        QVERIFY2(focus.failure.isEmpty(), qPrintable(focus.failure + " | " + messages.texts().join(" | ")));
        QVERIFY2(saved, qPrintable(messages.texts().join(" | ")));
        QCOMPARE(messages.texts(),
                 QStringList({"Qty melebihi stok", "Qty tidak boleh minus.", "Data telah disimpan."}));

        const QVariantMap ret = GetRow("SELECT * FROM returterima ORDER BY noreturbeli DESC LIMIT 1");
        QCOMPARE(ret.value("nofaktur").toString(), nofaktur);
        QCOMPARE(ret.value("idkaryawan").toInt(), fx().kepada);
        QCOMPARE(ret.value("idgudang").toInt(), fx().gudang);
        QCOMPARE(fx().stock("A1", fx().gudang), Decimal(1));
        // The receipt register re-read: the receipt is marked and cannot be unposted.
        QCOMPARE(registerWindow.qryDaftar->fieldByName("retur")->asInteger(), 1);
        QVERIFY(!registerWindow._Posting->isEnabled());
    }

    // A return of goods out from its register: the goods out chosen in the window proposes its
    // warehouse; then unposting, and deleting the only return clears the goods out's mark.
    void returnOfGoodsOutFromItsRegister()
    {
        fx().stockIn("A1", "100");
        const QString order = fx().saveOrder(R"([{"kodebarang": "A1", "qty": 10}])");
        const QString nonota = fx().saveGoodsOut(order, R"([{"kodebarang": "A1", "qty": 10}])");
        const Decimal before = fx().stock("A1", fx().gudang);

        ScriptedMessages messages;
        TfrmDataReturKeluar registerWindow;
        registerWindow.show();
        registerWindow.MenuWindowCreated();
        QVERIFY(QTest::qWaitForWindowExposed(&registerWindow));

        FocusCheck focus;
        bool saved = false;
        WhenModalOpens([&](QWidget* modal) {
            auto* w = qobject_cast<TfrmReturKeluar*>(modal);
            if (!w) {
                focus.failure = "no return window";
                return;
            }
            if (!focus.at(w->edtSource->edit(), "No. Nota"))
                return;
            ChooseInPicker(nonota, w);
            Press(Qt::Key_F4);
            if (w->edtPemohon->text() != "Budi" || w->edtGudangRetur->text() != "Utama") {
                focus.failure = "the goods out did not fill Pemohon and Gudang Retur";
                return;
            }
            if (!focus.at(w->dtpTanggal, "Tanggal Retur"))
                return;
            Press(Qt::Key_Return);
            if (!focus.at(w->edtKaryawan->edit(), "Karyawan"))
                return;
            ChooseInPicker("Sari", w);
            Press(Qt::Key_F4);
            Press(Qt::Key_Return); // Gudang Retur, as proposed
            if (!focus.at(w->dbgLines, "the line grid"))
                return;
            Press(Qt::Key_Down);
            ChooseInPicker("Sabun", w);
            Press(Qt::Key_F4);
            TKwDataset* lines = w->dbgLines->lines();
            if (lines->recordCount() != 1 || Field(lines, "qtyjual") != Decimal(10)) {
                focus.failure = "the goods out's item was not picked with its 10 pieces";
                return;
            }
            Type("3");
            Press(Qt::Key_Return);
            Press(Qt::Key_S, Qt::ControlModifier);
            saved = !w->isVisible();
        });
        QApplication::setActiveWindow(&registerWindow);
        QCOMPARE(Focus(), static_cast<QWidget*>(registerWindow.dbgDaftar));
        Press(Qt::Key_F1, Qt::ControlModifier);
        QVERIFY2(focus.failure.isEmpty(), qPrintable(focus.failure + " | " + messages.texts().join(" | ")));
        QVERIFY2(saved, qPrintable(messages.texts().join(" | ")));
        QCOMPARE(messages.texts(), QStringList({"Data telah disimpan."}));
        QCOMPARE(fx().stock("A1", fx().gudang), before + Decimal(3));
        QCOMPARE(KwDB->GetInt("SELECT retur FROM keluar WHERE nonota=" + QuotedSQL(nonota)), 1);
        QCOMPARE(registerWindow.qryDaftar->recordCount(), 1);

        // Unposted, then deleted: the stock goes back and the goods out is free again.
        QApplication::setActiveWindow(&registerWindow);
        QCOMPARE(Focus(), static_cast<QWidget*>(registerWindow.dbgDaftar));
        Press(Qt::Key_F5, Qt::ControlModifier);
        QCOMPARE(fx().stock("A1", fx().gudang), before);
        QVERIFY(registerWindow._Delete->isEnabled());
        messages.queueConfirm(true);
        Press(Qt::Key_F3, Qt::ControlModifier);
        QCOMPARE(KwDB->GetInt("SELECT COUNT(*) FROM returkeluar"), 0);
        QCOMPARE(KwDB->GetInt("SELECT retur FROM keluar WHERE nonota=" + QuotedSQL(nonota)), 0);
    }

    // Another goods out chosen for a return that holds lines: asked first; kept when the clerk
    // says no, emptied when he says yes, so no line goes back against the wrong goods out.
    void anotherGoodsOutEmptiesTheLines()
    {
        const QString order = fx().saveOrder(R"([{"kodebarang": "A1", "qty": 10}])");
        const QString first = fx().saveGoodsOut(order, R"([{"kodebarang": "A1", "qty": 4}])");
        const QString second = fx().saveGoodsOut(order, R"([{"kodebarang": "A1", "qty": 2}])");

        ScriptedMessages messages;
        FocusCheck focus;
        QString keptSource, keptCount, emptiedSource, emptiedCount;
        WhenModalOpens([&](QWidget* modal) {
            auto* w = qobject_cast<TfrmReturKeluar*>(modal);
            if (!w) {
                focus.failure = "no return window";
                return;
            }
            if (!focus.at(w->dtpTanggal, "Tanggal Retur"))
                return;
            Press(Qt::Key_Return);
            ChooseInPicker("Sari", w);
            Press(Qt::Key_F4);
            Press(Qt::Key_Return); // Gudang Retur, as proposed
            if (!focus.at(w->dbgLines, "the line grid"))
                return;
            Press(Qt::Key_Down);
            ChooseInPicker("Sabun", w);
            Press(Qt::Key_F4);
            Type("1");
            Press(Qt::Key_Return); // stores the line and leaves the grid
            auto backToSource = [&] {
                for (int i = 0; i < 12 && Focus() != w->edtSource->edit(); ++i)
                    Press(Qt::Key_Tab);
                return focus.at(w->edtSource->edit(), "No. Nota");
            };
            if (!backToSource())
                return;
            TKwDataset* lines = w->dbgLines->lines();
            messages.queueConfirm(false);
            ChooseInPicker(second, w);
            Press(Qt::Key_F4);
            keptSource = w->edtSource->text();
            keptCount = QString::number(lines->recordCount());
            if (!backToSource())
                return;
            messages.queueConfirm(true);
            ChooseInPicker(second, w);
            Press(Qt::Key_F4);
            emptiedSource = w->edtSource->text();
            emptiedCount = QString::number(lines->recordCount());
        });
        ShowReturKeluar(QString(), first, nullptr);
        QVERIFY2(focus.failure.isEmpty(), qPrintable(focus.failure + " | " + messages.texts().join(" | ")));
        QCOMPARE(keptSource, first);
        QCOMPARE(keptCount, QString("1"));
        QCOMPARE(emptiedSource, second);
        QCOMPARE(emptiedCount, QString("0"));
        QCOMPARE(messages.texts().count("Tindakan ini akan menghapus detail. Yakin akan melanjutkan?"), 2);
    }

    // A level that may only look at purchase returns and not at returns of goods out opens
    // neither entry window for a new return.
    void entryWindowsNeedTheirRights()
    {
        const THakSet purchase = TUser.Akses[22], goodsOut = TUser.Akses[21];
        TUser.Akses[22] = THakSet{haStatus};
        TUser.Akses[21] = THakSet{};
        ScriptedMessages messages;
        const bool opened =
            ShowReturTerima(QString(), QString(), nullptr) || ShowReturKeluar(QString(), QString(), nullptr);
        TUser.Akses[22] = purchase;
        TUser.Akses[21] = goodsOut;
        QVERIFY(!opened);
        const QString refused = "Anda tidak diperkenankan mengakses menu ini";
        QCOMPARE(messages.texts(), QStringList({refused, refused}));
    }
};

QTEST_MAIN(TestReturWindows)
#include "tst_returwindows.moc"
