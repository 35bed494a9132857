/*
 * Builds and runs the program's main window. The constructor makes the hidden menu bar, the child
 * window area, one action per entry of MenuActions(), the ribbon pages of RibbonPages() tied to
 * those actions by name, the status bar and the one-second timer. The first showEvent schedules
 * runStartSequence, which starts logged out, loops until the database connects (starting the
 * built-in server when the settings name it), runs the start hooks and asks for a login. Every
 * action runs through runAction, which checks the user's right before dispatching. ShowChildWindow
 * and AddChildWindow open child windows and keep the ribbon's child buttons in step with whether a
 * child is maximized.
 */
#include "app/ui/TfrmMenuUtama.h"

#include "app/MenuSession.h"
#include "app/MenuTable.h"
#include "app/ui/GridWheelFilter.h"
#include "app/ui/MenuIcons.h"
#include "app/ui/TKwApplication.h"
#include "app/ui/TKwMdiArea.h"
#include "app/ui/TRibbon.h"
#include "app/ui/TStatusPanels.h"
#include "db/BuiltinServer.h"
#include "db/KwDBModule.h"
#include "db/TypeUnit.h"
#include "framework/ui/MenuWindow.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

TfrmMenuUtama* frmMenuUtama = nullptr;

namespace {
const QString LoginPrefix = QStringLiteral("Login : ");
} // namespace

TfrmMenuUtama::TfrmMenuUtama(QWidget* parent) : QMainWindow(parent)
{
    // The destructor clears this pointer only while it still points at this window.
    frmMenuUtama = this;
    setObjectName("frmMenuUtama");
    setWindowTitle("Tokora v2.0");
    setWindowIcon(AppIcon());
    setMinimumSize(980, 680);
    setFont(QFont("Tahoma", 8));
    SetIndonesianNames();

    // A maximized child window gives its title bar up and the ribbon shows its buttons instead.
    // (Qt hands those buttons to the window's menu bar, which exists but is never shown.)
    setAttribute(Qt::WA_CanHostQMdiSubWindowTitleBar);
    auto* hiddenMenuBar = new QMenuBar(this);
    setMenuBar(hiddenMenuBar);
    hiddenMenuBar->hide();

    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(client);
    m_mdi = new TKwMdiArea(client);
    TMdiFrame::SetArea(m_mdi);
    createActions();
    // Must follow createActions: each ribbon button looks up its action by name in m_actions, and
    // an unknown name gives a null action.
    createRibbon();
    column->addWidget(m_ribbon);
    column->addWidget(m_mdi, 1);
    createStatusBar();
    loadBackground();

    // The handler is cleared again in the destructor so that errors raised afterwards do not reach
    // a destroyed window.
    TKwApplication::setExceptionHandler(ShowDBError);
    qApp->installEventFilter(new GridWheelFilter(this));

    m_tmrMain = new QTimer(this);
    m_tmrMain->setObjectName("tmrMain");
    // The timer is only started by runStartSequence; until then the date, time and connection
    // panels stay empty.
    m_tmrMain->setInterval(1000);
    connect(m_tmrMain, &QTimer::timeout, this, &TfrmMenuUtama::tmrMainTimer);

    connect(m_mdi, &QMdiArea::subWindowActivated, this, &TfrmMenuUtama::updateChildButtons);
    // These three act on the current child window; with none open they do nothing.
    connect(m_ribbon, &TRibbon::minimizeChild, this, [this] {
        if (QMdiSubWindow* sub = m_mdi->currentSubWindow())
            sub->showMinimized();
    });
    connect(m_ribbon, &TRibbon::restoreChild, this, [this] {
        if (QMdiSubWindow* sub = m_mdi->currentSubWindow())
            sub->showNormal();
    });
    connect(m_ribbon, &TRibbon::closeChild, this, [this] {
        if (QMdiSubWindow* sub = m_mdi->currentSubWindow())
            sub->close();
    });
}

TfrmMenuUtama::~TfrmMenuUtama()
{
    LogoStream.clear();
    TMdiFrame::SetArea(nullptr);
    TKwApplication::setExceptionHandler({});
    if (frmMenuUtama == this)
        frmMenuUtama = nullptr;
}

void TfrmMenuUtama::createActions()
{
    for (const TMenuAction& item : MenuActions()) {
        auto* a = new QAction(MenuIcon(item.name), item.caption, this);
        a->setObjectName(item.name);
        a->setShortcut(QKeySequence(item.shortcut));
        a->setVisible(item.visible);
        a->setProperty("category", item.category);
        a->setProperty("menuId", item.menuId);
        a->setIconText(item.caption);
        // item is captured by value, so each action keeps its own copy of its menu entry.
        connect(a, &QAction::triggered, this, [this, item] { runAction(item); });
        addAction(a); // shortcuts work wherever the main window is active
        // A repeated name replaces the earlier action in the hash, while the list keeps both in
        // MenuActions order.
        m_actions.insert(item.name, a);
        m_actionList << a;
    }
}

void TfrmMenuUtama::createRibbon()
{
    m_ribbon = new TRibbon(this);
    m_ribbon->setObjectName("ribbon");
    for (const TRibbonPage& page : RibbonPages()) {
        const int index = m_ribbon->addPage(page.caption);
        for (const TRibbonToolbar& bar : page.toolbars) {
            QToolBar* toolbar = m_ribbon->addToolbar(index, bar.caption);
            for (const TRibbonButton& button : bar.buttons)
                m_ribbon->addButton(toolbar, m_actions.value(button.action), button.caption);
        }
    }
    m_ribbon->setCaption(windowTitle());
}

void TfrmMenuUtama::createStatusBar()
{
    m_status = new TStatusPanels(this);
    m_status->setObjectName("stbMain");
    setStatusBar(m_status);
}

void TfrmMenuUtama::loadBackground()
{
    m_mdi->loadBackground(ImageDir + "bg.png");
}

QAction* TfrmMenuUtama::action(const QString& name) const
{
    return m_actions.value(name);
}

void TfrmMenuUtama::ExecuteAction(const QString& name)
{
    if (const TMenuAction* item = FindMenuAction(name))
        runAction(*item);
}

void TfrmMenuUtama::runAction(const TMenuAction& item)
{
    // An entry whose menuId is 0 or less skips the right check.
    TKwApplication::runGuarded(this, [&] {
        if (item.menuId > 0)
            RequireHakAkses(item.menuId); // refused: the error box, then a silent abort
        if (item.name == "_Login") {
            const auto& showLogin = StartHooks().showLogin;
            // Without a login hook the session's current state is applied unchanged.
            SetLogin(showLogin ? showLogin() : SessionLoggedIn());
        } else if (item.name == "_Logout") {
            if (ShowConfirm("Anda yakin untuk logout?"))
                SetLogin(false);
        } else if (item.name == "_Keluar") {
            close();
        } else if (const MenuWindows::TEntry* entry = MenuWindows::find(item.name)) {
            if (entry->command)
                entry->command();
            else if (entry->factory)
                ShowChildWindow(entry->className, entry->factory, m_actions.value(item.name));
        }
    });
}

void TfrmMenuUtama::SetLogin(bool loggedIn)
{
    // Windows are closed before the actions are disabled, so none stays open without the right it
    // was opened under.
    if (!loggedIn)
        closeEveryOtherWindow();
    // Each action that has a menuId is enabled only while someone is logged in and the session
    // holds that right.
    for (const TMenuAction& item : MenuActions())
        if (item.menuId > 0)
            m_actions[item.name]->setEnabled(loggedIn && SessionHasRight(item.menuId));
    m_actions["_Login"]->setEnabled(!loggedIn);
    m_actions["_Logout"]->setEnabled(loggedIn);
    m_actions["_GantiPassword"]->setEnabled(loggedIn);
    // These three stay usable whether or not anyone is logged in and whatever the rights.
    for (const char* always : {"_SettingDB", "_Keluar", "_About"})
        m_actions[always]->setEnabled(true);

    if (!loggedIn) {
        // On logout the session is cleared and the panel keeps only the "Login : " prefix.
        SessionClear();
        m_status->setPanelText(TStatusPanels::spLogin, LoginPrefix);
        return;
    }
    m_status->setPanelText(TStatusPanels::spLogin, LoginPrefix + SessionUserName());
    openProgramSettingsWhenCompanyEmpty();
    // The reminder needs right 24 and a hook; a failure in it is handled by runGuarded and does
    // not undo the login.
    if (SessionHasRight(24) && StartHooks().showReminderAtLogin)
        TKwApplication::runGuarded(this, StartHooks().showReminderAtLogin);
}

void TfrmMenuUtama::openProgramSettingsWhenCompanyEmpty()
{
    // The company profile heads every printed document: whoever may fill it in is sent there.
    if (SessionHasRight(3) && Company[cpNama].trimmed().isEmpty())
        ExecuteAction("_Setting");
}

void TfrmMenuUtama::closeEveryOtherWindow()
{
    m_mdi->closeAllSubWindows();
    // Tooltip windows are left alone; every other visible top-level window, dialogs included, is
    // closed.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && !w->windowFlags().testFlag(Qt::ToolTip))
            w->close();
}

QWidget* TfrmMenuUtama::FindChildWindow(const QString& className) const
{
    // The first child whose widget has exactly this class name wins, so the program keeps one
    // child window per class.
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        if (sub->widget() && className == sub->widget()->metaObject()->className())
            return sub->widget();
    return nullptr;
}

QWidget* TfrmMenuUtama::ShowChildWindow(const QString& className, const MenuWindows::Factory& factory,
                                        QAction* action)
{
    if (QWidget* open = FindChildWindow(className)) {
        // A window not directly inside a frame is returned as it is, without being brought to the
        // front.
        auto* sub = qobject_cast<QMdiSubWindow*>(open->parentWidget());
        if (sub) {
            if (sub->isMinimized())
                sub->showNormal();
            m_mdi->setActiveSubWindow(sub);
            sub->raise();
        }
        return open;
    }
    // A null factory, or a factory that returns null, gives nullptr and opens nothing.
    QWidget* window = factory ? factory() : nullptr;
    if (window)
        AddChildWindow(window, action);
    return window;
}

QMdiSubWindow* TfrmMenuUtama::AddChildWindow(QWidget* window, QAction* action)
{
    QMdiSubWindow* sub = nullptr;
    if (auto* base = qobject_cast<TfrmBase*>(window)) {
        // The program's own windows: title icon of the action, their own opening step.
        TMdiFrame::AddChild(base, action);
        // When AddChild leaves the window outside a frame, sub stays null and nullptr is returned
        // with nothing connected.
        sub = qobject_cast<QMdiSubWindow*>(base->parentWidget());
    } else {
        // Worked out before adding, so the new window does not count itself.
        const bool maximize = !m_mdi->anyChildMaximized();
        // Both the window and its frame are deleted on close, so the frame does not outlive its
        // content.
        window->setAttribute(Qt::WA_DeleteOnClose);
        sub = m_mdi->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        if (action)
            sub->setWindowIcon(action->icon());
        if (maximize)
            sub->showMaximized();
        else
            sub->show(); // the area maximizes it like the child that is maximized now
        m_mdi->setActiveSubWindow(sub);
    }
    if (!sub)
        return nullptr;
    // UniqueConnection keeps a frame from being connected twice if the same window is added again.
    connect(sub, &QMdiSubWindow::windowStateChanged, this, &TfrmMenuUtama::updateChildButtons,
            Qt::UniqueConnection);
    connect(sub, &QObject::destroyed, this,
            [this] { QTimer::singleShot(0, this, &TfrmMenuUtama::updateChildButtons); });
    // A window that closes itself (Esc, its close button) takes its frame with it.
    connect(window, &QObject::destroyed, sub, &QObject::deleteLater);
    updateChildButtons();
    return sub;
}

void TfrmMenuUtama::updateChildButtons()
{
    // The ribbon's minimize, restore and close buttons are shown only while some child window is
    // maximized.
    m_ribbon->setChildButtonsVisible(m_mdi->anyChildMaximized());
}

void TfrmMenuUtama::tmrMainTimer()
{
    // Without a database module the panels keep their last values.
    if (!KwDB)
        return;
    // Date and time come from the server's clock, not from this computer's.
    const QDateTime now = KwDB->ServerTime();
    m_status->setPanelText(TStatusPanels::spTanggal, FormatDateTime("dd mmmm yyyy", now));
    m_status->setPanelText(TStatusPanels::spJam, FormatDateTime("HH:nn", now));
    const bool connected = KwDB->Connected();
    m_status->setPanelText(TStatusPanels::spKoneksi, connected ? "Terhubung" : "Terputus");
    m_status->setConnected(connected);
}

void TfrmMenuUtama::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show runs the sequence, and only while it is enabled; later shows just show
    // the window.
    if (m_shownOnce || !m_startSequenceEnabled)
        return;
    m_shownOnce = true;
    // The start sequence runs from the event loop, once the window is on the screen.
    QTimer::singleShot(0, this, &TfrmMenuUtama::runStartSequence);
}

void TfrmMenuUtama::runStartSequence()
{
    // Starting logged out disables every action that needs a right before anything else can run.
    SetLogin(false);
    tmrMainTimer();
    // The connection panel reads "Terputus" until the connection loop has run.
    m_status->setPanelText(TStatusPanels::spKoneksi, "Terputus");
    m_status->setPanelText(TStatusPanels::spLogin, LoginPrefix);
    m_tmrMain->start();
    if (screen())
        setGeometry(screen()->availableGeometry()); // also where no window manager maximizes
    showMaximized();
    activateWindow();
    repaint();
    // Paints the window before connectionLoop, which may block in dialogs and waits; user input is
    // held back meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    if (!connectionLoop()) {
        // Set first so that closeEvent lets the window close without asking.
        m_terminated = true;
        emit StartSequenceFinished(false);
        // Exit code 0 ends the event loop even though no connection was made.
        QCoreApplication::exit(0);
        return;
    }
    // A second tick shows the server's date and time and "Terhubung" at once, without waiting a
    // second.
    tmrMainTimer();
    // A failure here (the stored procedures could not be reinstalled) is reported and leaves
    // the window logged out: the user logs in with Login.
    TKwApplication::runGuarded(this, [this] {
        const TStartHooks& hooks = StartHooks();
        if (hooks.loadSettingStore)
            hooks.loadSettingStore();
        if (hooks.upgradeSchema)
            hooks.upgradeSchema();
        // The login is asked for only when the hooks did not leave a session logged in.
        if (!SessionLoggedIn())
            ExecuteAction("_Login");
    });
    emit StartSequenceFinished(true);
}

bool TfrmMenuUtama::connectionLoop()
{
    if (!KwDB)
        return false;
    for (;;) {
        // Settings are reloaded on every pass, so changes made in the settings dialog take effect
        // on the next try.
        const bool named = KwDB->LoadSettings();
        // Runs before Connect so that a built-in server named by the settings is already up.
        startBuiltinServerWhenNamed();
        if (named) {
            try {
                KwDB->Connect();
            } catch (const std::exception&) {
                // the loop offers the settings dialog instead
            }
        }
        if (KwDB->Connected())
            return true;
        // The loop ends when the connection succeeds, the user declines to change the settings, or
        // the settings dialog is missing or returns false.
        if (!ShowConfirm("Ganti setting database kemudian mencoba terkoneksi dengan database lagi?"))
            break;
        const auto& showSettings = StartHooks().showDatabaseSettings;
        if (!showSettings || !showSettings())
            break;
    }
    return KwDB->Connected();
}

void TfrmMenuUtama::startBuiltinServerWhenNamed()
{
    // Nothing happens unless automatic start is on and the host and port name the built-in server.
    if (!BuiltinServer::autoStart() || !BuiltinServer::namesBuiltin(KwDB->Host(), KwDB->Port()))
        return;
    // A running server is only joined (this copy counts as one of its users).
    if (!BuiltinServer::answers(BuiltinServer::LocalAddress, KwDB->Port())) {
        // The message appears only when nothing answers on the port, so a start is coming; repaint
        // shows it before the wait.
        m_status->setPanelText(TStatusPanels::spKosong, "Menjalankan server database bawaan...");
        m_status->repaint();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        BuiltinServer::ensureRunningFor(KwDB->Host(), KwDB->Port());
    } catch (const EKwError& e) {
        QApplication::restoreOverrideCursor();
        m_status->setPanelText(TStatusPanels::spKosong, QString());
        ShowWarning(e.message());
        return;
    }
    QApplication::restoreOverrideCursor();
    m_status->setPanelText(TStatusPanels::spKosong, QString());
}

void TfrmMenuUtama::closeEvent(QCloseEvent* event)
{
    // After a failed start sequence the program closes without asking.
    if (m_terminated || ShowConfirm("Anda yakin ingin keluar dari aplikasi?"))
        event->accept();
    else
        event->ignore();
}
