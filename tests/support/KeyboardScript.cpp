/*
 * Turns a text script into key presses, sent through QTest to whatever widget has the focus at
 * that moment. Keys scans the script and buffers plain characters. It flushes them before each
 * braced name, which pressNamed splits into modifiers and a key resolved by keyByName. Focused
 * finds the target for every key and reactivates a window when nothing has the focus.
 * WhenModalOpens polls with a timer for the modal window, so it must be called before the key that
 * opens it; WhenPickerOpens uses it to type a search and choose with Ctrl+Enter.
 */
#include "KeyboardScript.h"

#include <QApplication>
#include <QHash>
#include <QTimer>
#include <QtTest>

namespace {

// Names match case-insensitively. F1 to F12 are offsets from Key_F1, so "f5" gives Key_F1 + 4. A
// single letter or digit maps to its uppercase code, so "s" gives Qt::Key_S. Any other name ends
// the run through qFatal.
int keyByName(const QString& name)
{
    static const QHash<QString, int> keys{{"tab", Qt::Key_Tab},       {"backtab", Qt::Key_Backtab},
                                          {"enter", Qt::Key_Return},  {"esc", Qt::Key_Escape},
                                          {"space", Qt::Key_Space},   {"up", Qt::Key_Up},
                                          {"down", Qt::Key_Down},     {"left", Qt::Key_Left},
                                          {"right", Qt::Key_Right},   {"home", Qt::Key_Home},
                                          {"end", Qt::Key_End},       {"pgup", Qt::Key_PageUp},
                                          {"pgdn", Qt::Key_PageDown}, {"insert", Qt::Key_Insert},
                                          {"delete", Qt::Key_Delete}, {"backspace", Qt::Key_Backspace}};
    const QString lower = name.toLower();
    if (keys.contains(lower))
        return keys.value(lower);
    if (lower.size() >= 2 && lower[0] == 'f' && lower.mid(1).toInt() >= 1 && lower.mid(1).toInt() <= 12)
        return Qt::Key_F1 + lower.mid(1).toInt() - 1;
    if (lower.size() == 1 && lower[0].isLetterOrNumber())
        return lower[0].toUpper().unicode();
    qFatal("unknown key name {%s}", qPrintable(name));
    return 0;
}

void pressNamed(const QString& spec)
{
    // The last '+'-separated part is the key and the rest are modifiers: "Ctrl+Shift+Tab" gives
    // the key "Tab" with Control and Shift. Modifier names other than ctrl, alt and shift are
    // ignored.
    QStringList parts = spec.split('+');
    const QString keyName = parts.takeLast();
    Qt::KeyboardModifiers mods;
    for (const QString& m : parts) {
        if (m.compare("ctrl", Qt::CaseInsensitive) == 0)
            mods |= Qt::ControlModifier;
        else if (m.compare("alt", Qt::CaseInsensitive) == 0)
            mods |= Qt::AltModifier;
        else if (m.compare("shift", Qt::CaseInsensitive) == 0)
            mods |= Qt::ShiftModifier;
    }
    int key = keyByName(keyName);
    // Both spellings end as Key_Backtab with Shift held, so {Shift+Tab} and {Backtab} send the
    // same event.
    if (key == Qt::Key_Tab && (mods & Qt::ShiftModifier))
        key = Qt::Key_Backtab;
    if (key == Qt::Key_Backtab)
        mods |= Qt::ShiftModifier;
    QTest::keyClick(Focused(), Qt::Key(key), mods);
}

} // namespace

QWidget* Focused()
{
    if (QWidget* w = QApplication::focusWidget())
        return w;
    // A closed modal window leaves no active window without a window manager: the window
    // under it becomes active again, as on a desktop.
    QWidget* window = QApplication::activeModalWidget();
    // With no modal window, the last visible top-level Window or Dialog in topLevelWidgets order
    // is taken.
    if (!window) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && (top->windowType() == Qt::Window || top->windowType() == Qt::Dialog))
                window = top;
    }
    // After activation the window's own focus widget is preferred; otherwise the window itself is
    // returned, or null when no such window is visible.
    if (window && QApplication::activeWindow() != window) {
        QApplication::setActiveWindow(window);
        if (QWidget* w = QApplication::focusWidget())
            return w;
    }
    return window;
}

void Keys(const QString& script)
{
    QString text;
    // The buffer is flushed only when a braced key comes or the script ends.
    auto flush = [&text] {
        // One character at a time to whatever has the focus then: a key may move the focus
        // (a grid opens its cell editor on the first digit).
        for (const QChar c : qAsConst(text))
            QTest::keyClicks(Focused(), QString(c));
        text.clear();
    };
    for (int i = 0; i < script.size(); ++i) {
        // "{{" types a single '{' and skips both characters.
        if (script[i] == '{' && i + 1 < script.size() && script[i + 1] == '{') {
            text += '{';
            ++i;
            continue;
        }
        if (script[i] != '{') {
            text += script[i];
            continue;
        }
        // A key name runs to the next '}'. Typed text is flushed first so characters and keys keep
        // their order: "DUS{Tab}" types D, U and S, then presses Tab.
        const int close = script.indexOf('}', i);
        if (close < 0)
            qFatal("unclosed key name in %s", qPrintable(script));
        flush();
        const QString name = script.mid(i + 1, close - i - 1);
        // Section 1 is the picker's class and everything from section 2 on is the search, so the
        // search may itself contain ':'.
        if (name.startsWith("Pick:")) {
            // {Pick:TfrmDataSatuan:dus}: F4 opens the picker, which chooses what the search finds.
            WhenPickerOpens(name.section(':', 1, 1), name.section(':', 2));
            pressNamed("F4");
        } else {
            pressNamed(name);
        }
        // i moves to the '}', and the loop's ++i steps past it.
        i = close;
    }
    flush();
}

void WhenModalOpens(const QString& className, const std::function<void(QWidget*)>& then)
{
    // The timer and the counter are on the heap because the lambda runs after this call returns.
    // Both are released when the window is found or the wait runs out, and in the second case
    // `then` is never called.
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto* waited = new int(0);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, className, then]() {
        QWidget* modal = QApplication::activeModalWidget();
        // An empty className accepts any visible modal window.
        const bool match = modal && modal->isVisible() &&
                           (className.isEmpty() || className == modal->metaObject()->className());
        if (!match) {
            if (++*waited > 1000) { // 10 s: the window never came
                qWarning("no modal window %s opened", qPrintable(className));
                timer->stop();
                timer->deleteLater();
                delete waited;
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        delete waited;
        // The modal is made active, and gets the focus itself when none of its children has it, so
        // keys sent through Focused reach it.
        QApplication::setActiveWindow(modal);
        if (!modal->focusWidget())
            modal->setFocus();
        then(modal);
    });
    timer->start();
}

void WhenPickerOpens(const QString& className, const QString& search)
{
    // The search goes through Keys, so it may contain braced keys too.
    WhenModalOpens(className, [search](QWidget*) { Keys(search + "{Ctrl+Enter}"); });
}
