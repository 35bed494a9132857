#pragma once

#include "app/ui/MenuWindows.h"

#include <QHash>
#include <QMainWindow>

class QAction;
class QMdiSubWindow;
class QTimer;
class TKwMdiArea;
class TRibbon;
class TStatusPanels;
struct TMenuAction;

// The program's main window "Tokora v2.0": the ribbon of the menu actions, the child windows
// in the client area and the status panels. When first shown it connects to the database (the
// start sequence), then asks for a login; the rights of the user decide what the menu enables.
class TfrmMenuUtama : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmMenuUtama(QWidget* parent = nullptr); // FormCreate
    ~TfrmMenuUtama() override;                         // FormDestroy

    // An action by name ("_Barang"); nullptr for an unknown name.
    QAction* action(const QString& name) const;
    QList<QAction*> menuActions() const { return m_actionList; }
    TRibbon* ribbon() const { return m_ribbon; }
    TStatusPanels* statusPanels() const { return m_status; }
    TKwMdiArea* mdiArea() const { return m_mdi; }
    QTimer* tmrMain() const { return m_tmrMain; }

    // Applies the session state to the menu (enabled actions, status panel, windows closed on
    // logout); after a login it may open the program settings and the reminder.
    void SetLogin(bool loggedIn);

    // Opens a child window by the program's convention: the open window of that class is
    // brought to the front, otherwise factory creates one, which is shown maximized unless
    // another child window is maximized. Returns the window (nullptr when none was made).
    // action: the menu action whose picture the window shows in its title (may be null).
    QWidget* ShowChildWindow(const QString& className, const MenuWindows::Factory& factory,
                             QAction* action = nullptr);
    // Makes window a child window of this one (it is destroyed when closed).
    QMdiSubWindow* AddChildWindow(QWidget* window, QAction* action = nullptr);
    // The open child window of a class, or nullptr.
    QWidget* FindChildWindow(const QString& className) const;

    // Runs what an action does (after checking its right) as if it had been triggered.
    void ExecuteAction(const QString& name);

    // Whether showing the window for the first time runs the start sequence (on by default;
    // tests that only look at the window switch it off).
    void SetStartSequenceEnabled(bool enabled) { m_startSequenceEnabled = enabled; }

    // True once the start sequence gave up connecting and ended the program.
    bool Terminated() const { return m_terminated; }

signals:
    // The start sequence has finished (connected or not).
    void StartSequenceFinished(bool connected);

protected:
    void showEvent(QShowEvent* event) override;   // FormShow
    void closeEvent(QCloseEvent* event) override; // FormCloseQuery

private:
    void createActions();
    void createRibbon();
    void createStatusBar();
    void loadBackground();
    void runAction(const TMenuAction& item);
    void runStartSequence();
    bool connectionLoop();
    void startBuiltinServerWhenNamed();
    void tmrMainTimer();
    void updateChildButtons();
    void closeEveryOtherWindow();
    void openProgramSettingsWhenCompanyEmpty();

    TRibbon* m_ribbon = nullptr;
    TKwMdiArea* m_mdi = nullptr;
    TStatusPanels* m_status = nullptr;
    QTimer* m_tmrMain = nullptr;
    QHash<QString, QAction*> m_actions;
    QList<QAction*> m_actionList;
    bool m_shownOnce = false;
    bool m_startSequenceEnabled = true;
    bool m_terminated = false;
};

// The one main window (nullptr before it is created and after it is destroyed).
extern TfrmMenuUtama* frmMenuUtama;
