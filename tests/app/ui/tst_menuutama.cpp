#include "KeyboardScript.h"
#include "KeyboardSteps.h"
#include "ScriptedMessages.h"
#include "TestServer.h"

#include "access/TUser.h"
#include "app/MenuTable.h"
#include "app/ui/MenuWindows.h"
#include "app/ui/TKwApplication.h"
#include "app/ui/TKwMdiArea.h"
#include "app/ui/TRibbon.h"
#include "app/ui/TRibbonKeyTips.h"
#include "app/ui/TStatusPanels.h"
#include "app/ui/TfrmMenuUtama.h"
#include "db/BuiltinServer.h"
#include "db/KwDBModule.h"
#include "db/TypeUnit.h"
#include "util/KwExceptions.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

// Two child window classes for the one-window-per-class convention.
class TfrmContohA : public QWidget
{
    Q_OBJECT
};
class TfrmContohB : public QWidget
{
    Q_OBJECT
};

// Throws from its event handler, as a careless slot might.
class TThrower : public QObject
{
    Q_OBJECT
public:
    bool abort = false;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        if (abort)
            throw EAbort();
        throw EKwError("Kesalahan uji");
    }
};

namespace {
const QString AskSettings = "Ganti setting database kemudian mencoba terkoneksi dengan database lagi?";

QStringList buttonCaptions(QToolBar* toolbar)
{
    QStringList captions;
    for (QToolButton* b : toolbar->findChildren<QToolButton*>())
        if (b->defaultAction())
            captions << QString(b->text()).replace('\n', ' ').trimmed();
    return captions;
}
} // namespace

class TestMenuUtama : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_appDir;
    std::unique_ptr<TKwDB> m_db;
    QString m_database;

    // Writes setting.ini naming the test server's database.
    void writeTestSettings()
    {
        KwDB->SetHost(TestServer::host());
        KwDB->SetPort(TestServer::port());
        KwDB->SetUser(TestServer::user());
        KwDB->SetPassword(TestServer::password());
        KwDB->SetDatabase(m_database);
        KwDB->SaveSettings(m_appDir.filePath("setting.ini"));
    }

    // Shows a fresh main window and runs the event loop until its start sequence is over.
    // Returns the loop's exit code: 0 when the start sequence ended the program.
    int runStart(std::unique_ptr<TfrmMenuUtama>& window, bool* finished = nullptr)
    {
        window = std::make_unique<TfrmMenuUtama>();
        bool done = false;
        connect(window.get(), &TfrmMenuUtama::StartSequenceFinished, this, [&](bool connected) {
            done = true;
            if (connected)
                QCoreApplication::exit(42); // the program would go on running
        });
        QTimer::singleShot(20000, [] { QCoreApplication::exit(99); });
        window->show();
        const int code = QCoreApplication::exec();
        if (finished)
            *finished = done;
        return code;
    }

private slots:
    void initTestCase()
    {
        BuiltinServer::setAutoStart(false); // never start a server on the real port here
        SetAppDirs(m_appDir.path());
        m_db = std::make_unique<TKwDB>();
    }

    void cleanupTestCase()
    {
        m_db.reset();
        if (!m_database.isEmpty())
            TestServer::dropDatabase(m_database);
    }

    void cleanup()
    {
        TUser.clear();
        Company[cpNama].clear();
        MenuWindows::clear();
        StartHooks() = TStartHooks();
        QFile::remove(m_appDir.filePath("setting.ini"));
        if (KwDB)
            KwDB->Disconnect();
    }

    // First start without a settings file: the window is maximized, shows "Terputus", asks to
    // change the database settings, and answering No ends the program.
    void startWithoutSettingsEndsOnNo()
    {
        ScriptedMessages messages;
        messages.queueConfirm(false);
        std::unique_ptr<TfrmMenuUtama> window;
        bool finished = false;
        QCOMPARE(runStart(window, &finished), 0);
        QVERIFY(finished);
        QVERIFY(window->Terminated());
        QCOMPARE(messages.texts(), QStringList{AskSettings});
        QVERIFY(window->windowState() & Qt::WindowMaximized);
        QCOMPARE(window->statusPanels()->panelText(TStatusPanels::spKoneksi), QString("Terputus"));
        QCOMPARE(window->statusPanels()->panelText(TStatusPanels::spLogin), QString("Login : "));
        QVERIFY(window->tmrMain()->isActive());
        QCOMPARE(window->tmrMain()->interval(), 1000);
        window->close(); // a program that gave up closes without the exit question
        QCOMPARE(messages.texts().size(), 1);
    }

    // Yes opens the settings dialog; closing it without saving ends the program too.
    void settingsDialogCancelledEnds()
    {
        ScriptedMessages messages;
        messages.queueConfirm(true);
        int dialogs = 0;
        StartHooks().showDatabaseSettings = [&] {
            ++dialogs;
            return false;
        };
        std::unique_ptr<TfrmMenuUtama> window;
        QCOMPARE(runStart(window), 0);
        QCOMPARE(dialogs, 1);
        QVERIFY(window->Terminated());
    }

    // The dialog saves working settings: the loop reads them, connects and goes on with the
    // settings store, the schema upgrade and the login, in that order.
    void settingsDialogSavedConnectsAndGoesOn()
    {
        TOKORA_REQUIRE_SERVER();
        if (m_database.isEmpty())
            m_database = TestServer::createDatabase("app_start");
        ScriptedMessages messages;
        messages.queueConfirm(true);
        QStringList steps;
        StartHooks().showDatabaseSettings = [&] {
            steps << "dialog";
            writeTestSettings();
            return true;
        };
        StartHooks().loadSettingStore = [&] { steps << "store"; };
        StartHooks().upgradeSchema = [&] { steps << "upgrade"; };
        StartHooks().showLogin = [&] {
            steps << "login";
            return false;
        };
        std::unique_ptr<TfrmMenuUtama> window;
        QCOMPARE(runStart(window), 42);
        QCOMPARE(steps, (QStringList{"dialog", "store", "upgrade", "login"}));
        QVERIFY(!window->Terminated());
        QVERIFY(KwDB->Connected());
        QCOMPARE(window->statusPanels()->panelText(TStatusPanels::spKoneksi), QString("Terhubung"));
        QVERIFY(window->action("_Login")->isEnabled()); // the login was cancelled
    }

    // A failing schema upgrade is reported and leaves the window logged out without a login.
    void failingUpgradeIsReported()
    {
        TOKORA_REQUIRE_SERVER();
        if (m_database.isEmpty())
            m_database = TestServer::createDatabase("app_start");
        writeTestSettings();
        ScriptedMessages messages;
        bool loginShown = false;
        StartHooks().upgradeSchema = [] { throw EDatabaseError(1064, "syntax error"); };
        StartHooks().showLogin = [&] { return loginShown = true; };
        std::unique_ptr<TfrmMenuUtama> window;
        QCOMPARE(runStart(window), 42);
        QVERIFY(!loginShown);
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.last().contains("syntax error"), qPrintable(messages.last()));
    }

    void actionsHaveTheirCaptionsShortcutsAndMenuIds()
    {
        TfrmMenuUtama window;
        QCOMPARE(window.windowTitle(), QString("Tokora v2.0"));
        QCOMPARE(window.minimumSize(), QSize(980, 680));
        QCOMPARE(window.ribbon()->caption(), QString("Tokora v2.0"));
        QCOMPARE(window.menuActions().size(), MenuActions().size());
        for (const TMenuAction& item : MenuActions()) {
            QAction* a = window.action(item.name);
            QVERIFY2(a, qPrintable(item.name));
            QCOMPARE(a->text(), item.caption);
            QCOMPARE(a->shortcut(), QKeySequence(item.shortcut));
            QCOMPARE(a->property("category").toString(), item.category);
            QCOMPARE(a->property("menuId").toInt(), item.menuId);
            QCOMPARE(a->isVisible(), item.name != "_Pelanggan");
        }
        QCOMPARE(window.action("_PenerimaanBarang")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
        QCOMPARE(window.action("_About")->shortcut(), QKeySequence(Qt::Key_F1));
    }

    void ribbonShowsThePagesToolbarsAndButtonsInOrder()
    {
        TfrmMenuUtama window;
        TRibbon* ribbon = window.ribbon();
        QStringList pages;
        for (int i = 0; i < ribbon->count(); ++i)
            pages << ribbon->tabText(i);
        QCOMPARE(pages, (QStringList{"Akses Pengguna", "Master", "Stok Barang", "Tokora", "Keuangan",
                                     "Laporan", "Panduan"}));
        const QList<QToolBar*> first = ribbon->toolbars(0);
        QCOMPARE(first.size(), 4);
        QCOMPARE(ribbon->toolbarCaption(first[0]), QString("Login User"));
        QCOMPARE(buttonCaptions(first[0]), (QStringList{"Logout", "Login"}));
        QCOMPARE(buttonCaptions(first[1]), (QStringList{"Pengguna", "Ganti Password", "Level Pengguna"}));
        QCOMPARE(buttonCaptions(first[2]), (QStringList{"Database", "Program"}));
        QCOMPARE(ribbon->toolbarCaption(first[3]), QString());
        QCOMPARE(buttonCaptions(ribbon->toolbars(1)[0]),
                 (QStringList{"Jabatan", "Karyawan", "Satuan", "Kategori", "Termin", "Gudang", "Supplier",
                              "Pemohon", "Merk", "Tipe", "Bank", "Departemen"}));
        const QList<QToolBar*> tokora = ribbon->toolbars(3);
        QCOMPARE(buttonCaptions(tokora[0]), (QStringList{"Barang Keluar", "Penerimaan Barang",
                                                         "Order Pembelian", "Permintaan Barang Keluar"}));
        QCOMPARE(ribbon->toolbarCaption(tokora[2]), QString("Penukaran"));
        QCOMPARE(buttonCaptions(ribbon->toolbars(6)[0]), QStringList{"Tentang Program"});

        // The hidden action's button takes no room; a changed action keeps its button's caption.
        window.SetStartSequenceEnabled(false);
        window.show();
        auto* pemohon = window.findChild<QToolButton*>("btn_Pelanggan");
        QVERIFY(pemohon && !pemohon->isVisibleTo(pemohon->parentWidget()));
        auto* permintaan = window.findChild<QToolButton*>("btn_OrderBarangKeluar");
        window.action("_OrderBarangKeluar")->setEnabled(true);
        QCOMPARE(permintaan->text().replace('\n', ' ').trimmed(), QString("Permintaan Barang Keluar"));
    }

    // The shortcuts work wherever the main window is active.
    void shortcutsRunTheirActions()
    {
        int about = 0;
        MenuWindows::registerCommand("_About", [&] { ++about; });
        TfrmMenuUtama window;
        window.SetStartSequenceEnabled(false);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.SetLogin(false);
        QTest::keyClick(&window, Qt::Key_F1);
        QCOMPARE(about, 1);
    }

    // Logged out: only Login, Database, Keluar and Tentang Program can be used.
    void loggedOutMenu()
    {
        TfrmMenuUtama window;
        window.SetLogin(false);
        QStringList enabled;
        for (QAction* a : window.menuActions())
            if (a->isEnabled())
                enabled << a->objectName();
        QCOMPARE(enabled, (QStringList{"_Login", "_SettingDB", "_Keluar", "_About"}));
        QCOMPARE(window.statusPanels()->panelText(TStatusPanels::spLogin), QString("Login : "));
    }

    // A level without any right: only Logout, Ganti Password, Database, Keluar and Tentang
    // Program are enabled, and the status shows the user's name.
    void loggedInWithoutRights()
    {
        TfrmMenuUtama window;
        TUser.IdUser = 7;
        TUser.Nama = "Budi Santoso";
        window.SetLogin(true);
        QStringList enabled;
        for (QAction* a : window.menuActions())
            if (a->isEnabled())
                enabled << a->objectName();
        QCOMPARE(enabled, (QStringList{"_Logout", "_GantiPassword", "_SettingDB", "_Keluar", "_About"}));
        QCOMPARE(window.statusPanels()->panelText(TStatusPanels::spLogin), QString("Login : Budi Santoso"));
    }

    // Whoever may change the program settings is sent there while the company name is empty;
    // whoever may see the reminder gets it at login.
    void loginOpensSettingsAndReminder_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<bool>("settingsRight");
        QTest::addColumn<bool>("reminderRight");
        QTest::addColumn<int>("settingsOpened");
        QTest::addColumn<int>("reminderOpened");
        QTest::newRow("empty name, right") << "" << true << false << 1 << 0;
        QTest::newRow("blank name, right") << "   " << true << true << 1 << 1;
        QTest::newRow("empty name, no right") << "" << false << false << 0 << 0;
        QTest::newRow("name filled in") << "Toko Maju" << true << true << 0 << 1;
    }
    void loginOpensSettingsAndReminder()
    {
        QFETCH(QString, company);
        QFETCH(bool, settingsRight);
        QFETCH(bool, reminderRight);
        QFETCH(int, settingsOpened);
        QFETCH(int, reminderOpened);
        int settings = 0, reminder = 0;
        MenuWindows::registerCommand("_Setting", [&] { ++settings; });
        StartHooks().showReminderAtLogin = [&] { ++reminder; };
        TfrmMenuUtama window;
        Company[cpNama] = company;
        TUser.IdUser = 1;
        if (settingsRight)
            TUser.Akses[3] = THakSet{haStatus};
        if (reminderRight)
            TUser.Akses[24] = THakSet{haStatus};
        window.SetLogin(true);
        QCOMPARE(settings, settingsOpened);
        QCOMPARE(reminder, reminderOpened);
        QCOMPARE(window.action("_Setting")->isEnabled(), settingsRight);
    }

    // The same menu entry twice shows the same window; logging out closes it and forgets the
    // user.
    void sameMenuEntryTwiceAndLogout()
    {
        ScriptedMessages messages;
        int created = 0;
        MenuWindows::registerChild("_Barang", "TfrmContohA", [&] {
            ++created;
            return new TfrmContohA;
        });
        TfrmMenuUtama window;
        window.SetStartSequenceEnabled(false);
        window.show();
        TUser.IdUser = 3;
        TUser.Nama = "Kasir";
        TUser.Akses[15] = THakSet{haStatus};
        window.SetLogin(true);
        QVERIFY(window.action("_Barang")->isEnabled());
        window.action("_Barang")->trigger();
        window.action("_Barang")->trigger();
        QCOMPARE(created, 1);
        QCOMPARE(window.mdiArea()->subWindowList().size(), 1);

        messages.queueConfirm(true);
        window.action("_Logout")->trigger();
        QCOMPARE(messages.last(), QString("Anda yakin untuk logout?"));
        QTRY_COMPARE(window.mdiArea()->subWindowList().size(), 0);
        QCOMPARE(TUser.IdUser, 0);
        QVERIFY(TUser.Nama.isEmpty());
        QVERIFY(!window.action("_Barang")->isEnabled());
        QCOMPARE(window.statusPanels()->panelText(TStatusPanels::spLogin), QString("Login : "));
    }

    // The ribbon by keyboard: Alt alone shows the pages' letters, a page's letter its buttons'
    // letters (its first usable button focused, Left / Right walk on), a button's letter presses
    // it; F10 shows the letters too and Esc steps back.
    void ribbonByKeyboard()
    {
        ScriptedMessages messages;
        int created = 0;
        MenuWindows::registerChild("_Satuan", "TfrmContohB", [&] {
            ++created;
            return new TfrmContohB;
        });
        TfrmMenuUtama window;
        window.SetStartSequenceEnabled(false);
        window.show();
        QApplication::setActiveWindow(&window);
        TUser.IdUser = 3;
        TUser.Nama = "Kasir";
        TUser.Akses[10] = THakSet{haStatus};
        TUser.Akses[14] = THakSet{haStatus};
        window.SetLogin(true);
        TRibbonKeyTips* tips = window.ribbon()->keyTips();
        QCOMPARE(tips->mode(), TRibbonKeyTips::Hidden);

        QTest::keyClick(Focused(), Qt::Key_Alt);
        QCOMPARE(tips->mode(), TRibbonKeyTips::Pages);
        QCOMPARE(tips->shownLetters(), (QStringList{"A", "M", "S", "T", "K", "L", "P"}));
        Keys("m");
        QCOMPARE(tips->mode(), TRibbonKeyTips::Buttons);
        QCOMPARE(window.ribbon()->tabText(window.ribbon()->currentIndex()), QString("Master"));
        // Jabatan and Karyawan are not allowed: the first usable button is Satuan.
        QCOMPARE(Focused()->objectName(), QString("btn_Satuan"));
        QVERIFY(tips->shownLetters().contains("S"));
        Keys("{Esc}");
        QCOMPARE(tips->mode(), TRibbonKeyTips::Pages);
        Keys("m");
        // Moving along the buttons ends the letters; Enter presses the focused button.
        Keys("{Right}");
        QCOMPARE(tips->mode(), TRibbonKeyTips::Hidden);
        QCOMPARE(Focused()->objectName(), QString("btn_Kategori"));
        Keys("{Left}");
        QCOMPARE(Focused()->objectName(), QString("btn_Satuan"));
        Keys("{F10}");
        QCOMPARE(tips->mode(), TRibbonKeyTips::Pages);
        Keys("{Esc}");
        QCOMPARE(tips->mode(), TRibbonKeyTips::Hidden);

        Keys("{F10}m");
        QCOMPARE(tips->mode(), TRibbonKeyTips::Buttons);
        Keys("s");
        QCOMPARE(tips->mode(), TRibbonKeyTips::Hidden);
        QCOMPARE(created, 1);
        QVERIFY(window.FindChildWindow("TfrmContohB"));

        // Alt held for a window's shortcut (Alt+U for "&Ubah") presses it and shows no letters.
        int changed = 0;
        QAction ubah(&window);
        ubah.setShortcut(QKeySequence(Qt::ALT + Qt::Key_U));
        window.addAction(&ubah);
        connect(&ubah, &QAction::triggered, [&] { ++changed; });
        QTest::keyPress(Focused(), Qt::Key_Alt);
        QTest::keyClick(Focused(), Qt::Key_U, Qt::AltModifier);
        QTest::keyRelease(Focused(), Qt::Key_Alt, Qt::AltModifier);
        QCOMPARE(changed, 1);
        QCOMPARE(tips->mode(), TRibbonKeyTips::Hidden);
        window.mdiArea()->closeAllSubWindows();
    }

    void keyTipLetters_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<QString>("letter");
        QTest::newRow("first letter") << "Satuan"
                                      << ""
                                      << "S";
        QTest::newRow("next word") << "Stok Barang"
                                   << "S"
                                   << "B";
        QTest::newRow("another letter") << "Kategori"
                                        << "K"
                                        << "A";
        QTest::newRow("a digit at last") << "Ab"
                                         << "AB"
                                         << "1";
    }
    void keyTipLetters()
    {
        QFETCH(QString, caption);
        QFETCH(QString, taken);
        QFETCH(QString, letter);
        QList<QChar> used;
        for (const QChar c : taken)
            used << c;
        QCOMPARE(QString(TRibbonKeyTips::LetterFor(caption, used)), letter);
    }

    // A governed entry without the right is refused with the fixed message; nothing opens.
    void refusedRight()
    {
        ScriptedMessages messages;
        TfrmMenuUtama window;
        MenuWindows::registerChild<TfrmContohA>("_Barang");
        window.ExecuteAction("_Barang");
        QCOMPARE(messages.texts(), QStringList{"Anda tidak diperkenankan mengakses menu ini"});
        QCOMPARE(window.mdiArea()->subWindowList().size(), 0);
    }

    // The same window class twice gives the same window; a new one is maximized, and a second
    // class opened while one is maximized comes up maximized as well.
    void oneChildWindowPerClass()
    {
        TfrmMenuUtama window;
        window.SetStartSequenceEnabled(false);
        window.show();
        int created = 0;
        auto factoryA = [&] {
            ++created;
            return new TfrmContohA;
        };
        QWidget* first = window.ShowChildWindow("TfrmContohA", factoryA);
        QWidget* again = window.ShowChildWindow("TfrmContohA", factoryA);
        QCOMPARE(first, again);
        QCOMPARE(created, 1);
        QCOMPARE(window.mdiArea()->subWindowList().size(), 1);
        QVERIFY(window.mdiArea()->subWindowList().first()->isMaximized());
        QVERIFY(window.ribbon()->childButtonsVisible());

        QWidget* b = window.ShowChildWindow("TfrmContohB", [] { return new TfrmContohB; });
        QCOMPARE(window.mdiArea()->subWindowList().size(), 2);
        QVERIFY(qobject_cast<QMdiSubWindow*>(b->parentWidget())->isMaximized());
        QCOMPARE(window.mdiArea()->currentSubWindow()->widget(), b);
        QCOMPARE(window.ShowChildWindow("TfrmContohA", factoryA), first);
        QCOMPARE(window.mdiArea()->currentSubWindow()->widget(), first);

        // A child that closes itself is gone; logging out closes the rest.
        QPointer<QWidget> closing = b;
        b->close();
        QTRY_VERIFY(closing.isNull());
        QTRY_COMPARE(window.mdiArea()->subWindowList().size(), 1);
        window.SetLogin(false);
        QTRY_COMPARE(window.mdiArea()->subWindowList().size(), 0);
        QTRY_VERIFY(!window.ribbon()->childButtonsVisible());
    }

    void exitAsksFirst()
    {
        ScriptedMessages messages;
        TfrmMenuUtama window;
        window.SetStartSequenceEnabled(false);
        window.show();
        messages.queueConfirm(false);
        window.action("_Keluar")->trigger();
        QVERIFY(window.isVisible());
        QCOMPARE(messages.last(), QString("Anda yakin ingin keluar dari aplikasi?"));
        messages.queueConfirm(true);
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());
    }

    // The wheel over a data grid moves its current row one row per notch; over any other
    // control it does what it always does.
    void wheelOverGridMovesTheRow()
    {
        TfrmMenuUtama window;
        window.SetStartSequenceEnabled(false);
        window.show();
        auto* grid = new QTableView;
        auto* model = new QStandardItemModel(10, 2, grid);
        grid->setModel(model);
        window.AddChildWindow(grid);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(KeyboardSteps::TabTo(grid));
        for (int row = 0; row < 2; ++row) // from the first row
            QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->currentIndex().row(), 2);

        auto turn = [](QWidget* target, int delta) {
            const QPoint pos = target->rect().center();
            QWheelEvent wheel(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(target, &wheel);
        };
        turn(grid->viewport(), -120);
        QCOMPARE(grid->currentIndex().row(), 3);
        turn(grid->viewport(), -120);
        turn(grid->viewport(), 120);
        QCOMPARE(grid->currentIndex().row(), 3);
        turn(grid->viewport(), 0); // a touchpad's empty begin/end event moves nothing
        QCOMPARE(grid->currentIndex().row(), 3);

        QSpinBox spin;
        spin.setRange(0, 100);
        spin.show();
        spin.setFocus(); // a bare spin box of Qt's own, not a window of the program
        QTest::keyClicks(&spin, "50");
        turn(&spin, 120);
        QCOMPARE(spin.value(), 51);
    }

    // Nothing thrown by an event handler escapes into Qt: a silent abort shows nothing, any other
    // error reaches the reporter.
    void exceptionsStopAtTheApplication()
    {
        ScriptedMessages messages;
        TfrmMenuUtama window; // installs the database module's reporter
        TThrower thrower;
        QEvent event(QEvent::User);
        thrower.abort = true;
        QCoreApplication::sendEvent(&thrower, &event);
        QVERIFY(messages.shown.isEmpty());
        thrower.abort = false;
        QCoreApplication::sendEvent(&thrower, &event);
        QCOMPARE(messages.texts(), QStringList{"Kesalahan uji"});

        MenuWindows::registerCommand("_About", [] { throw EKwError("Gagal membuka"); });
        window.ExecuteAction("_About");
        QCOMPARE(messages.last(), QString("Gagal membuka"));
    }

    void statusPanelsAndBackground()
    {
        TfrmMenuUtama window;
        TStatusPanels* status = window.statusPanels();
        const int widths[] = {85, 135, 65, 0, 160};
        const QColor colours[] = {QColor(0, 0, 128), QColor(47, 136, 167), QColor(47, 136, 167), QColor(),
                                  QColor(41, 72, 95)};
        for (int i = 0; i < TStatusPanels::PanelCount; ++i) {
            QCOMPARE(status->panelWidth(i), widths[i]);
            if (colours[i].isValid())
                QCOMPARE(status->panelColour(i), colours[i]);
        }
        window.SetStartSequenceEnabled(false);
        window.show();
        status->setPanelText(TStatusPanels::spTanggal, "27 September 2026");
        QVERIFY(status->panelRect(TStatusPanels::spTanggal).width() >= 135);
        QCOMPARE(status->panelRect(TStatusPanels::spKosong).width(), 0);
        QVERIFY(window.mdiArea()->backgroundImage().isNull()); // no bg.png: the plain colour
        QCOMPARE(TKwMdiArea::BackgroundColour, QColor(198, 217, 239));

        QDir(m_appDir.path()).mkpath("images");
        QVERIFY(
            QFile::copy(qEnvironmentVariable("TOKORA_SOURCE_DIR") + "/images/bg.png", ImageDir + "bg.png"));
        TfrmMenuUtama withPicture;
        QVERIFY(!withPicture.mdiArea()->backgroundImage().isNull());
        QFile::remove(ImageDir + "bg.png");
    }
};

int main(int argc, char** argv)
{
    TKwApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestMenuUtama test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_menuutama.moc"
