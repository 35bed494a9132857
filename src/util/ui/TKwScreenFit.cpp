#include "util/ui/TKwScreenFit.h"

#include "util/ui/TKwFitScrollArea.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {
// The frame around a window before the window system has drawn it: a title bar and thin borders.
const QMargins GuessedFrame(4, 30, 4, 6);

bool Sized(const QWidget* window)
{
    return window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized);
}

QMargins Margins(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

QMargins Larger(const QMargins& a, const QMargins& b)
{
    return QMargins(qMax(a.left(), b.left()), qMax(a.top(), b.top()), qMax(a.right(), b.right()),
                    qMax(a.bottom(), b.bottom()));
}

QSize FrameSize(const QMargins& m)
{
    return QSize(m.left() + m.right(), m.top() + m.bottom());
}

// The smallest size the window's layout and its own minimum allow.
QSize Smallest(QWidget* window)
{
    QSize smallest = window->minimumSize();
    if (QLayout* layout = window->layout()) {
        layout->activate();
        smallest = smallest.expandedTo(layout->totalMinimumSize());
    }
    return smallest;
}
} // namespace

QScreen* TKwScreenFit::ScreenOf(const QWidget* window)
{
    if (const QWidget* opener = window->parentWidget())
        if (QScreen* s = opener->window()->screen())
            return s;
    if (QScreen* s = QGuiApplication::screenAt(window->frameGeometry().center()))
        return s;
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

QMargins TKwScreenFit::FrameOf(const QWidget* window)
{
    const QMargins own = Margins(window);
    if (window->isVisible() && !own.isNull())
        return own;
    // Another window in the normal state shows the frame this window will have.
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != window && other->isVisible() && !Sized(other) && other->windowType() != Qt::Popup &&
            !Margins(other).isNull())
            return Margins(other);
    // A maximized window keeps at least its title bar.
    QMargins guess = GuessedFrame;
    if (const QWidget* opener = window->parentWidget())
        guess = Larger(guess, Margins(opener->window()));
    return guess;
}

void TKwScreenFit::Fit(QWidget* window)
{
    if (!window || !window->isWindow() || Sized(window) || window->windowType() == Qt::Popup)
        return;
    QScreen* screen = ScreenOf(window);
    if (!screen)
        return;
    place(window, screen->availableGeometry(), FrameOf(window), !window->testAttribute(Qt::WA_Moved));
    checkWhenPlaced(window);
}

void TKwScreenFit::place(QWidget* window, const QRect& area, const QMargins& frame, bool centre)
{
    const QSize room = area.size() - FrameSize(frame);
    // The scrolling content gives up what the window is too large by; a scroll bar it then
    // needs may ask for a little more, hence a second round.
    const QList<TKwFitScrollArea*> areas = window->findChildren<TKwFitScrollArea*>();
    for (int round = 0; round < 3 && !areas.isEmpty(); ++round) {
        const QSize excess = (Smallest(window) - room).expandedTo(QSize(0, 0));
        if (excess.isNull())
            break;
        TKwFitScrollArea* scroll = areas.first();
        scroll->AllowShrink(scroll->Shrink() + excess);
        // The layouts up to the window read the smaller content now, not at their next round.
        for (QWidget* w = scroll; w && w != window; w = w->parentWidget())
            w->updateGeometry();
    }
    if (window->minimumWidth() > room.width() || window->minimumHeight() > room.height())
        window->setMinimumSize(window->minimumSize().boundedTo(room));
    const QSize size = window->size().boundedTo(room).expandedTo(Smallest(window));
    if (size != window->size())
        window->resize(size);

    // Where the frame's top left corner goes; the window is moved by the top left corner of its
    // inside, as the frame of a window not yet on the screen is not known to pos() and move().
    const QSize outer = size + FrameSize(frame);
    const QPoint inside = window->geometry().topLeft() - window->pos();
    QPoint at = centre ? area.topLeft() +
                             QPoint((area.width() - outer.width()) / 2, (area.height() - outer.height()) / 2)
                       : window->geometry().topLeft() - QPoint(frame.left(), frame.top());
    at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() + 1 - outer.width())));
    at.setY(qBound(area.top(), at.y(), qMax(area.top(), area.bottom() + 1 - outer.height())));
    const QPoint to = at + QPoint(frame.left(), frame.top()) - inside;
    if (to != window->pos())
        window->move(to);
}

void TKwScreenFit::checkWhenPlaced(QWidget* window)
{
    // Once the window system has put its frame around the window, the guessed frame is checked.
    QPointer<QWidget> w = window;
    QTimer::singleShot(300, window, [w] {
        if (!w || !w->isVisible() || Sized(w))
            return;
        QScreen* screen = ScreenOf(w);
        if (screen && !screen->availableGeometry().contains(w->frameGeometry()))
            place(w, screen->availableGeometry(), Margins(w), false);
    });
}

void TKwScreenFit::KeepOnScreen(QWidget* window)
{
    window->installEventFilter(new TKwScreenFit(window));
}

bool TKwScreenFit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType())
        Fit(static_cast<QWidget*>(watched));
    return QObject::eventFilter(watched, event);
}
