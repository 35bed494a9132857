/*
 * Implements keyboard letters for the ribbon as an application-wide event filter with three modes:
 * Hidden, Pages and Buttons. A tap of Alt, or F10, labels each visible tab with a letter. Typing a
 * page's letter switches to that page and labels its buttons, and typing a button's letter clicks
 * it. Escape steps back one level, while other keys, a mouse press on the window or deactivation
 * of the window remove the letters. The labels are QLabels on the top-level window tracked in
 * m_tips; m_pageOf and m_buttonOf map letters to targets and are cleared together with the labels.
 */
#include "app/ui/TRibbonKeyTips.h"

#include "app/ui/TRibbon.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

namespace {
const char* const TipStyle = "background: #fff7c2; color: #1a1a1a; border: 1px solid #8c7a35; "
                             "border-radius: 2px; padding: 0px 3px; font-weight: bold;";
} // namespace

TRibbonKeyTips::TRibbonKeyTips(TRibbon* ribbon) : QObject(ribbon), m_ribbon(ribbon)
{
    // A filter on qApp sees every object's events, hence the filtering in eventFilter.
    qApp->installEventFilter(this);
}

TRibbonKeyTips::~TRibbonKeyTips()
{
    // The labels are children of the window, not of this object, so they must be deleted here.
    clearTips();
}

QChar TRibbonKeyTips::LetterFor(const QString& caption, const QList<QChar>& taken)
{
    // Word-initial letters come first, then the other letters. Example: "Stock In\nReport" with S
    // taken gives I. Characters outside A–Z after upper-casing are skipped; after that come the
    // digits 1–9, then a null QChar.
    const QString text = QString(caption).remove('&');
    QList<int> order;
    for (int i = 0; i < text.size(); ++i)
        if (text[i].isLetter() && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\n'))
            order << i;
    for (int i = 0; i < text.size(); ++i)
        if (text[i].isLetter() && !order.contains(i))
            order << i;
    for (int i : order) {
        const QChar c = text[i].toUpper();
        if (c.unicode() >= 'A' && c.unicode() <= 'Z' && !taken.contains(c))
            return c;
    }
    for (char d = '1'; d <= '9'; ++d)
        if (!taken.contains(QChar(d)))
            return QChar(d);
    return QChar();
}

QStringList TRibbonKeyTips::shownLetters() const
{
    QStringList letters;
    // QPointer entries become null if a label was destroyed elsewhere; those are skipped.
    for (const auto& tip : m_tips)
        if (tip)
            letters << tip->text();
    return letters;
}

bool TRibbonKeyTips::active() const
{
    QWidget* window = m_ribbon->window();
    // Letters work only while the ribbon's window is active and no modal dialog or popup is open.
    return window->isVisible() && window->isActiveWindow() && !QApplication::activeModalWidget() &&
           !QApplication::activePopupWidget();
}

QLabel* TRibbonKeyTips::makeTip(const QChar& letter, const QPoint& bottomCentre)
{
    QWidget* window = m_ribbon->window();
    auto* tip = new QLabel(QString(letter), window);
    tip->setObjectName("keyTip");
    tip->setStyleSheet(TipStyle);
    // Mouse events pass through the label to the button underneath.
    tip->setAttribute(Qt::WA_TransparentForMouseEvents);
    tip->adjustSize();
    // adjustSize comes first so width and height are known; the label is centred on the point,
    // e.g. a 20x18 label at (100,40) gets its top-left at (90,31).
    tip->move(bottomCentre - QPoint(tip->width() / 2, tip->height() / 2));
    tip->show();
    tip->raise();
    m_tips << tip;
    return tip;
}

void TRibbonKeyTips::clearTips()
{
    for (const auto& tip : m_tips)
        delete tip.data();
    m_tips.clear();
    m_pageOf.clear();
    m_buttonOf.clear();
}

QList<QAbstractButton*> TRibbonKeyTips::pageButtons(int page) const
{
    QList<QAbstractButton*> buttons;
    for (QToolButton* b : m_ribbon->pageButtons(page))
        buttons << b;
    return buttons;
}

void TRibbonKeyTips::showPages()
{
    clearTips();
    QWidget* window = m_ribbon->window();
    QTabBar* bar = m_ribbon->tabBar();
    QList<QChar> taken;
    for (int i = 0; i < m_ribbon->count(); ++i) {
        // Hidden tabs get no letter; m_pageOf stores the tab index.
        if (!m_ribbon->isTabVisible(i))
            continue;
        const QChar letter = LetterFor(m_ribbon->tabText(i), taken);
        taken << letter;
        m_pageOf.insert(letter, i);
        const QRect r = bar->tabRect(i);
        // The tip is centred on the bottom edge of the tab, mapped into window coordinates.
        makeTip(letter, bar->mapTo(window, QPoint(r.center().x(), r.bottom())));
    }
    m_mode = Pages;
}

void TRibbonKeyTips::showButtons(int page)
{
    clearTips();
    // The page is made current first, so the letters land on the page the user sees.
    m_ribbon->setCurrentIndex(page);
    QWidget* window = m_ribbon->window();
    QList<QChar> taken;
    const QList<QAbstractButton*> buttons = pageButtons(page);
    for (QAbstractButton* b : buttons) {
        const QChar letter = LetterFor(b->text(), taken);
        taken << letter;
        m_buttonOf.insert(letter, b);
        // At the lower right of the icon: the caption, on one line or two, stays readable.
        makeTip(letter, b->mapTo(window, QPoint(b->width() / 2 + 16, 34)));
    }
    // The page's first button takes the focus: Left and Right walk the buttons from there.
    for (QAbstractButton* b : buttons)
        if (b->isEnabled()) {
            b->setFocus(Qt::ShortcutFocusReason);
            break;
        }
    m_mode = Buttons;
}

void TRibbonKeyTips::hide()
{
    clearTips();
    m_mode = Hidden;
}

bool TRibbonKeyTips::handleKey(int key, const QString& text)
{
    // Escape goes from button letters back to page letters, and from page letters to none.
    if (key == Qt::Key_Escape) {
        if (m_mode == Buttons)
            showPages();
        else
            hide();
        return true;
    }
    const QChar letter = text.isEmpty() ? QChar() : text[0].toUpper();
    if (m_mode == Pages && m_pageOf.contains(letter)) {
        showButtons(m_pageOf.value(letter));
        return true;
    }
    if (m_mode == Buttons && m_buttonOf.contains(letter)) {
        // Kept in a QPointer and checked after hide(), so a button destroyed in the meantime is
        // not clicked; the letters disappear before the click runs.
        QPointer<QAbstractButton> b = m_buttonOf.value(letter);
        hide();
        if (b && b->isEnabled())
            b->click();
        return true;
    }
    // Any other key ends the letters and does what it does.
    hide();
    // False lets the key continue to its normal receiver.
    return false;
}

bool TRibbonKeyTips::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Alt held for a shortcut or a button's letter (Alt+U: "&Ubah") shows no letters when
    // released: the key of the shortcut never arrives as a key press.
    if (type == QEvent::Shortcut ||
        (type == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() != Qt::Key_Alt)) {
        // A shortcut, or a key other than Alt arriving while Alt is held, disarms Alt so its
        // release does not show letters.
        m_altArmed = false;
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) {
        // A mouse press on the window, or the window losing activation, removes the letters; the
        // event still continues.
        if (m_mode != Hidden && (type == QEvent::MouseButtonPress || type == QEvent::WindowDeactivate) &&
            watched == m_ribbon->window())
            hide();
        return false;
    }
    if (!watched->isWidgetType() || !active())
        return false;
    // Each key reaches the filter once for every widget it travels through: the window's
    // focused widget (or the window itself) decides.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_ribbon->window();
    // An unhandled key press travels from the focused widget up to its parents, reaching this
    // filter at each step; only the first arrival is acted on.
    if (watched != target)
        return false;
    const auto* k = static_cast<QKeyEvent*>(event);
    if (type == QEvent::KeyRelease) {
        // An Alt tap counts only when Alt was pressed alone and no other key came before its
        // release; auto-repeat releases are ignored.
        if (k->key() == Qt::Key_Alt && m_altArmed && !k->isAutoRepeat()) {
            m_altArmed = false;
            if (m_mode == Hidden)
                showPages();
            else
                hide();
            return true;
        }
        return false;
    }
    if (k->key() == Qt::Key_Alt) {
        // Alt arms only when no modifier other than Alt or keypad is held, so Ctrl+Alt does not
        // arm.
        m_altArmed = (k->modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier)) == Qt::NoModifier;
        return false;
    }
    m_altArmed = false;
    if (k->key() == Qt::Key_F10 && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (m_mode == Hidden)
            showPages();
        else
            hide();
        return true;
    }
    // With no letters shown, every other key passes untouched.
    if (m_mode == Hidden)
        return false;
    return handleKey(k->key(), k->text());
}
