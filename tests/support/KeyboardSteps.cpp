/*
 * Sends key presses through QTest to the focused widget, first making the active modal window the
 * active window so the keys reach it. WhenModalOpens polls every 20 ms for a visible modal window
 * other than `below` and runs the steps on it. If the window is still a visible QDialog
 * afterwards, it rejects it. It must be set up before the key that opens the window.
 * ChooseInPicker and TabTo are built from these pieces.
 */
#include "KeyboardSteps.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QtTest>

namespace KeyboardSteps {

QWidget* Focus()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && QApplication::activeWindow() != modal)
        QApplication::setActiveWindow(modal);
    QWidget* focus = QApplication::focusWidget();
    // With no focus widget the modal window itself is returned, or null when there is neither.
    return focus ? focus : modal;
}

void Type(const QString& text)
{
    // Key by key to whatever has the focus then: the first key may open a cell's editor.
    for (const QChar c : text)
        if (QWidget* w = Focus())
            QTest::keyClicks(w, QString(c));
}

void Press(int key, Qt::KeyboardModifiers modifiers)
{
    if (QWidget* w = Focus())
        QTest::keyClick(w, Qt::Key(key), modifiers);
}

void WhenModalOpens(const std::function<void(QWidget*)>& steps, QWidget* below)
{
    QPointer<QWidget> under(below);
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, steps, under, below] {
        QWidget* modal = QApplication::activeModalWidget();
        // Polling goes on while no modal window is visible or the visible one is still `below`,
        // the window that was up before the key.
        if (!modal || !modal->isVisible() || modal == below || (under && modal == under.data()))
            return;
        timer->stop();
        timer->deleteLater();
        QApplication::setActiveWindow(modal);
        // The steps may close and delete the window, so it is held by a QPointer and rejected only
        // if it still exists and is visible.
        QPointer<QWidget> open(modal);
        steps(modal);
        if (open && open->isVisible())
            if (auto* d = qobject_cast<QDialog*>(open.data()))
                d->reject();
    });
    timer->start();
}

void ChooseInPicker(const QString& search, QWidget* below)
{
    WhenModalOpens(
        [search](QWidget*) {
            Type(search);
            Press(Qt::Key_Return, Qt::ControlModifier);
        },
        below);
}

bool TabTo(QWidget* widget, int most)
{
    // After a modal window closes the offscreen platform activates no window (a window
    // manager gives the activation back to the window below).
    if (!QApplication::activeModalWidget() && !QApplication::focusWidget())
        QApplication::setActiveWindow(widget->window());
    // Each Tab moves the focus one step in the tab order. The loop stops as soon as the widget has
    // the focus, or after `most` presses.
    for (int i = 0; i < most && Focus() != widget; ++i)
        Press(Qt::Key_Tab);
    return Focus() == widget;
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    // qWaitFor keeps processing events between checks, so timers such as WhenModalOpens's keep
    // running.
    return QTest::qWaitFor(condition, timeoutMs);
}

} // namespace KeyboardSteps
