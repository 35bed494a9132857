#pragma once

#include <QString>
#include <QWidget>

#include <functional>

// What the main window's actions open. Each module registers its windows here (see
// RegisterMenuWindows in MenuWiring.cpp); the main window looks an action up when it is
// triggered, after its right has been checked. An action with nothing registered does nothing.
namespace MenuWindows {

using Factory = std::function<QWidget*()>;
using Command = std::function<void()>;

// A child window of the main window: at most one per class. The first trigger creates it with
// factory (the main window then owns it and shows it maximized unless another child is
// maximized); later triggers bring the open one to the front. The factory may prepare the
// window (open its list on the first row) before returning it.
void registerChild(const QString& action, const QString& className, Factory factory);

template <class TWindow> void registerChild(const QString& action)
{
    registerChild(action, TWindow::staticMetaObject.className(), [] { return new TWindow(); });
}

// Anything else an action does (a modal dialog, a question): run as it is.
void registerCommand(const QString& action, Command command);

struct TEntry
{
    QString className; // empty for a command
    Factory factory;
    Command command;
};
// The entry of an action; nullptr when nothing is registered.
const TEntry* find(const QString& action);
// Removes every registration (tests).
void clear();

} // namespace MenuWindows

// Steps of the start sequence and of the login that other modules supply. Each is optional:
// a step that is not set is skipped.
struct TStartHooks
{
    std::function<void()> loadSettingStore;     // company profile, numeric settings, logo
    std::function<void()> upgradeSchema;        // the schema upgrade at start
    std::function<bool()> showLogin;            // the login dialog; true when a user logged in
    std::function<void()> showReminderAtLogin;  // the due-date reminder in its at-login mode
    std::function<bool()> showDatabaseSettings; // the database settings dialog; true on OK
};
TStartHooks& StartHooks();

// Registers every window and start step of the program. Called once by the program's entry
// point before the main window is created.
void RegisterMenuWindows();
