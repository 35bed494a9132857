#pragma once

#include <QApplication>

#include <exception>
#include <functional>

// The program's application object. Every event passes through notify(), which catches what
// an event handler or slot threw so that no exception ever escapes into Qt: a silent abort
// (EAbort) ends the user's action without a message, anything else goes to the installed
// exception handler (the database module's error reporter, installed by the main window).
class TKwApplication : public QApplication
{
    Q_OBJECT
public:
    using Handler = std::function<void(QObject* sender, const std::exception& e)>;

    TKwApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Replaces the handler of uncaught exceptions; an empty one restores the default (a warning
    // box with the exception's message).
    static void setExceptionHandler(Handler handler);
    // Passes an exception caught elsewhere (a slot that must go on) to the handler; never throws.
    static void reportException(QObject* sender, const std::exception& e);
    // Runs work and reports what it throws the same way as notify() does; true when it ran through.
    static bool runGuarded(QObject* sender, const std::function<void()>& work);
};
