/*
 * Drives the item-activity window the way a user reaches it: through the main menu, against a test
 * database filled by StockFixture, with "today" fixed at 15 March 2026. Each test opens the window
 * from its menu action and picks an item in the modal picker; a polling timer answers the picker,
 * because the key press that opens it blocks until it closes. The window's list dataset is then
 * read back as text lines. init grants rights on the window's menu slot before each test. cleanup
 * closes every MDI sub-window and flushes deferred deletes, so open() never finds a window left
 * over from an earlier test.
 */
#include "../StockFixture.h"
#include "KeyboardSteps.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "TestServer.h"

#include "access/TUser.h"
#include "app/ui/MenuWindows.h"
#include "app/ui/TKwMdiArea.h"
#include "app/ui/TfrmMenuUtama.h"
#include "db/KwDataset.h"
#include "db/TypeUnit.h"
#include "framework/ui/TKwLookupEdit.h"
#include "framework/ui/TfrmData.h"
#include "printing/ui/KwListReportBinding.h"
#include "stock/ui/TfrmAktifitasBarang.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// The slot of TUser.Akses that setRights writes for this window.
const int MenuAktifitas = 18;

// Runs `answer` on the modal window that the next step opens.
void whenModalOpens(const std::function<void(QWidget*)>& answer)
{
    // The timer polls every 20 ms because the step that opens the modal runs the modal's loop and
    // does not return until it closes. The timer deletes itself on the first tick that finds a
    // visible modal, and keeps polling until one appears.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, answer]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        answer(modal);
    });
    timer->start();
}

// Types into the item picker's search box, where it starts, and chooses with Ctrl+Enter.
void pickByTyping(QWidget* modal, const QString& text)
{
    // The picker is made the active window so that the typed keys reach it. The focus must already
    // be in its search box; Ctrl+Return chooses the row.
    QApplication::setActiveWindow(modal);
    auto* picker = qobject_cast<TfrmData*>(modal);
    QVERIFY(picker);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(picker->edtKeyword));
    QTest::keyClicks(picker->edtKeyword, text);
    QTest::keyClick(picker->edtKeyword, Qt::Key_Return, Qt::ControlModifier);
}

// The list as "date|kind|number|warehouse|qty" lines.
QStringList listed(TfrmAktifitasBarang* w)
{
    TKwDataset* ds = w->qryDaftar;
    QStringList rows;
    for (int i = 0; i < ds->recordCount(); ++i) {
        auto v = [&](const char* f) { return ds->valueAt(i, ds->fieldIndex(f)); };
        rows << QStringList{v("tanggal").toDate().toString(Qt::ISODate), v("jenistransaksi").toString(),
                            v("kodetransaksi").toString(), v("asalgudang").toString(),
                            QString::number(v("qty").toDouble())}
                    .join('|');
    }
    return rows;
}

} // namespace

// One item followed through every document that moved it, as a clerk opens it from the menu
// and picks the item with the keyboard.
class TestAktifitasBarang : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TfrmMenuUtama> m_main;

    // Returns the first sub-window that holds the activity window, or nullptr when the action
    // opened none.
    TfrmAktifitasBarang* open()
    {
        m_main->action("_AktifitasBarang")->trigger();
        for (QMdiSubWindow* sub : m_main->mdiArea()->subWindowList())
            if (auto* w = qobject_cast<TfrmAktifitasBarang*>(sub->widget()))
                return w;
        return nullptr;
    }

    void setRights(THakSet rights)
    {
        // Every test acts as user 1. Only this window's menu slot receives the given rights.
        TUser.IdUser = 1;
        TUser.Nama = "Tester";
        TUser.Akses[MenuAktifitas] = rights;
        m_main->SetLogin(true);
    }

    // Opens the window and picks the item with F4 in "Nama Barang".
    TfrmAktifitasBarang* openOn(const QString& typed)
    {
        TfrmAktifitasBarang* w = open();
        // The answer must be armed before F4, because the key press opens the picker and waits
        // until it closes.
        whenModalOpens([typed](QWidget* modal) { pickByTyping(modal, typed); });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        QApplication::setActiveWindow(m_main.get()); // the picker has closed
        return w;
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        // The C locale makes the stock total read "60" whatever locale the machine uses.
        QLocale::setDefault(QLocale::c());
        m_db = std::make_unique<TestDatabase>("aktifitas", TestDatabase::ProgramSchema);
        StockFixture::fill();
        SetAppDirs(qEnvironmentVariable("TOKORA_SOURCE_DIR"));
        // With "today" on 15 March 2026, the window opens on March 1 to 31.
        SetPeriodToday(QDate(2026, 3, 15));
        InstallListReportBinding();
        RegisterMenuWindows();
        m_main = std::make_unique<TfrmMenuUtama>();
        m_main->SetStartSequenceEnabled(false);
        m_main->show();
    }
    void cleanupTestCase()
    {
        m_main.reset();
        m_db.reset();
    }
    void init()
    {
        // Every test starts with full rights; rightsGateTheWindowAndItsPrint narrows them itself.
        setRights({haStatus, haTambah, haUbah, haHapus, haCetak});
        QApplication::setActiveWindow(m_main.get());
    }
    void cleanup()
    {
        for (QMdiSubWindow* sub : m_main->mdiArea()->subWindowList())
            sub->close();
        // Flushing the deferred deletes removes the closed windows before the next test calls
        // open().
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A read-only register: no document buttons, an empty list and item panel, the focus on
    // "Nama Barang".
    void opensEmptyOnTheItemName()
    {
        TfrmAktifitasBarang* w = open();
        QVERIFY(w);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->lkpBarang->edit()));
        QVERIFY(w->qryDaftar->isActive());
        QCOMPARE(w->qryDaftar->recordCount(), 0);
        QVERIFY(w->lkpBarang->text().isEmpty() && w->edtStokTotal->text().isEmpty());
        QCOMPARE(w->Period(), (TRegisterPeriod{QDate(2026, 3, 1), QDate(2026, 3, 31)}));
        for (QToolButton* b :
             {w->btnOptTambah, w->btnOptLihat, w->btnOptUbah, w->btnOptHapus, w->btnOptReprint})
            QVERIFY2(!b->isVisible(), qPrintable(b->objectName()));
        QVERIFY(!w->dbgDetail->isVisible());
        QVERIFY(w->btnOptCetak->isVisible());
        QVERIFY(!w->_Cetak->isEnabled()); // nothing to print yet
    }

    // Every document of the month, newest first and the month's last day included; a transfer
    // is two rows with one number; an exchange whose replacement is not recorded, one row.
    void pickedItemShowsItsMovements()
    {
        // Typing "Minyak" picks B002. Its 13 March rows run newest first, from the 31st down to
        // the 3rd.
        TfrmAktifitasBarang* w = openOn("Minyak");
        QCOMPARE(w->KodeBarang(), QString("B002"));
        QCOMPARE(w->lkpBarang->text(), QString("Minyak Goreng 2L"));
        QCOMPARE(w->edtStokTotal->text(), QString("60"));
        QCOMPARE(w->edtSatuan->text(), QString("Pcs"));
        const QStringList rows = listed(w);
        QCOMPARE(rows.size(), 13);
        QCOMPARE(rows.first(), QString("2026-03-31|Barang Keluar|K2|Toko Depan|5"));
        QCOMPARE(rows.last(), QString("2026-03-03|Barang Keluar|K1|Gudang Utama|2"));
        // The transfer MS1 shows once for the source warehouse and once for the destination, under
        // one number.
        QCOMPARE(rows.filter("|MS1|").size(), 2);
        QVERIFY(rows.contains("2026-03-07|Mutasi Asal|MS1|Gudang Utama|3"));
        QVERIFY(rows.contains("2026-03-07|Mutasi Tujuan|MS1|Toko Depan|3"));
        QCOMPARE(rows.filter("|PP1|"), QStringList{"2026-03-12|Pengembalian dari Pelanggan|PP1|Gudang BS|1"});
        QVERIFY(w->_Cetak->isEnabled());
    }

    // The dates move the list; the item's whole stock stays.
    void totalStockDoesNotFollowTheDates()
    {
        TfrmAktifitasBarang* w = openOn("Minyak");
        // The next month moves the period to April, which holds only K3, while the item's total
        // stock stays 60.
        QVERIFY(KeyboardSteps::TabTo(w->btnNextMonth));
        QTest::keyClick(w->btnNextMonth, Qt::Key_Space);
        QCOMPARE(w->Period(), (TRegisterPeriod{QDate(2026, 4, 1), QDate(2026, 4, 30)}));
        QCOMPARE(listed(w), QStringList{"2026-04-01|Barang Keluar|K3|Gudang Utama|1"});
        QCOMPARE(w->edtStokTotal->text(), QString("60"));
        QVERIFY(KeyboardSteps::TabTo(w->btnToday));
        // "Today" narrows the period to the 15th; the item has no rows that day, so the list is
        // empty.
        QTest::keyClick(w->btnToday, Qt::Key_Space);
        QCOMPARE(listed(w), QStringList{});
        QCOMPARE(w->edtStokTotal->text(), QString("60"));

        // another item: its own stock, in its own unit
        whenModalOpens([](QWidget* modal) { pickByTyping(modal, "Beras"); });
        QVERIFY(KeyboardSteps::TabTo(w->lkpBarang->edit()));
        // Alt+Down on the lookup's edit opens the same picker that F4 opens.
        QTest::keyClick(w->lkpBarang->edit(), Qt::Key_Down, Qt::AltModifier);
        QApplication::setActiveWindow(m_main.get());
        QCOMPARE(w->KodeBarang(), QString("B001"));
        QCOMPARE(w->edtStokTotal->text(), QString("47"));
        QCOMPARE(w->edtSatuan->text(), QString("Kilogram"));
    }

    // The printed list: Ctrl+P shows it inside the window, Esc closes it again.
    void printedListInTheWindow()
    {
        // Catches the message boxes so that their texts can explain a failed preview.
        ScriptedMessages messages;
        TfrmAktifitasBarang* w = openOn("Minyak");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY2(w->PreviewShown(), qPrintable(messages.texts().join('\n')));
        QVERIFY(messages.shown.isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w->PreviewShown());
    }

    void rightsGateTheWindowAndItsPrint()
    {
        ScriptedMessages messages;
        // With status rights only, the list still fills but printing stays off.
        setRights({haStatus});
        TfrmAktifitasBarang* w = openOn("Minyak");
        QCOMPARE(w->qryDaftar->recordCount(), 13);
        QVERIFY(!w->_Cetak->isEnabled());
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // With no rights, the action is refused with a message and no sub-window opens.
        setRights(THakSet{});
        m_main->ExecuteAction("_AktifitasBarang");
        QCOMPARE(messages.last(), QString("Anda tidak diperkenankan mengakses menu ini"));
        QVERIFY(m_main->mdiArea()->subWindowList().isEmpty());
    }
};

QTEST_MAIN(TestAktifitasBarang)
#include "tst_aktifitasbarang.moc"
