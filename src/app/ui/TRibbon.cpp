/*
 * Builds the ribbon out of ordinary widgets. Each page has a horizontal layout that ends in a
 * stretch; addToolbar inserts captioned toolbar groups before that stretch, with a separator
 * between groups. addButton places TRibbonButtons in a toolbar through holder actions that follow
 * the action's visibility. toolbars() and pageButtons() read this structure back from the layouts,
 * and the key tips and arrow-key navigation rely on them. The corner widget on the tab row holds
 * the caption and the child-window buttons that emit the ribbon's signals.
 */
#include "app/ui/TRibbon.h"

#include "app/ui/TRibbonKeyTips.h"

#include <QAction>
#include <QActionEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Long captions go on two lines under the picture, split at the space nearest the middle,
// so that the buttons stay compact like those of a ribbon.
QString twoLines(const QString& caption)
{
    // Ampersands are doubled so the button shows them literally instead of treating them as
    // mnemonics.
    const QString text = QString(caption).replace('&', "&&");
    // Captions shorter than 12 characters, or with a single word, are not split.
    if (text.length() < 12 || !text.contains(' '))
        return text + '\n'; // every button has two lines, so the pictures line up
    int best = -1;
    // The strict < keeps the earlier space on a tie. Example: "Stock In Report" has length 15 and
    // middle 7; the spaces at 5 and 8 are 2 and 1 away, so the split is at 8: "Stock In\nReport".
    for (int i = 0; i < text.length(); ++i)
        if (text[i] == ' ' && (best < 0 || qAbs(i - text.length() / 2) < qAbs(best - text.length() / 2)))
            best = i;
    return text.left(best) + '\n' + text.mid(best + 1);
}

// A ribbon button: follows its action (enabled, visible, picture, trigger) but keeps its own
// two-line caption, which the action would otherwise overwrite on every change.
class TRibbonButton : public QToolButton
{
public:
    // An empty caption falls back to the action's text as it is at construction; later changes to
    // the action's text do not reach the button.
    TRibbonButton(QAction* action, const QString& caption, QWidget* parent)
        : QToolButton(parent), m_caption(twoLines(caption.isEmpty() ? action->text() : caption))
    {
        // setDefaultAction copies the action's text onto the button, so the stored caption has to
        // be reapplied right after.
        setDefaultAction(action);
        applyCaption();
    }

protected:
    void actionEvent(QActionEvent* event) override
    {
        // The base class resyncs the text from the action on each change, so the two-line caption
        // is put back after every action event.
        QToolButton::actionEvent(event);
        applyCaption();
    }

private:
    void applyCaption()
    {
        setText(m_caption);
        // The tooltip undoes the wrapping and the escaping ("Stock In\nReport" becomes "Stock In
        // Report") and appends any shortcut in native form, e.g. " (Ctrl+S)".
        QString tip = QString(m_caption).replace('\n', ' ').replace("&&", "&").trimmed();
        if (defaultAction() && !defaultAction()->shortcut().isEmpty())
            tip += " (" + defaultAction()->shortcut().toString(QKeySequence::NativeText) + ")";
        setToolTip(tip);
    }
    QString m_caption;
};

// Set on the ribbon so it cascades to its toolbars, buttons and labels; the selectors match the
// object names given below (ribbonGroupCaption, ribbonCaption, childButton).
const char* const RibbonStyle = R"(
TRibbon::pane {
    border: 1px solid #9fb6d4; border-top: 1px solid #9fb6d4;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fdfeff, stop:0.6 #e9f0fa, stop:1 #d9e5f4);
}
TRibbon > QTabBar::tab {
    padding: 4px 14px; margin-right: 2px; color: #1f3a5f;
    border: 1px solid transparent; border-bottom: none;
    border-top-left-radius: 4px; border-top-right-radius: 4px;
}
TRibbon > QTabBar::tab:selected {
    background: #fdfeff; border-color: #9fb6d4; color: #10305a;
}
TRibbon > QTabBar::tab:hover:!selected { background: #e4edf9; border-color: #c4d5ec; }
QToolBar { border: none; background: transparent; spacing: 1px; }
QToolBar QToolButton {
    color: #1f2f45; border: 1px solid transparent; border-radius: 3px; padding: 2px 3px;
}
QToolBar QToolButton:hover { background: #fff3c9; border-color: #e6c46b; }
QToolBar QToolButton:pressed { background: #ffd98a; border-color: #c8a040; }
QToolBar QToolButton:focus { background: #dce8fb; border: 2px solid #2f6fd6; }
QToolBar QToolButton:disabled { color: #8c99aa; }
QLabel#ribbonGroupCaption { color: #4b6485; }
QLabel#ribbonCaption { color: #2b4c7e; font-weight: bold; padding: 0 8px; }
QToolButton#childButton { border: 1px solid transparent; border-radius: 2px; padding: 1px; }
QToolButton#childButton:hover { background: #fff3c9; border-color: #e6c46b; }
)";

// Left and Right walk the buttons of a page, Enter presses the focused one.
class TRibbonButtonKeys : public QObject
{
public:
    TRibbonButtonKeys(TRibbon* ribbon) : QObject(ribbon), m_ribbon(ribbon) {}

protected:
    // Installed only by addButton on TRibbonButtons, so the static_cast to QToolButton holds for
    // every watched object.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* button = static_cast<QToolButton*>(watched);
        const auto* k = static_cast<QKeyEvent*>(event);
        // Only an unmodified Return or Enter clicks; modified ones pass on.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            button->click();
            return true;
        }
        if ((k->key() != Qt::Key_Left && k->key() != Qt::Key_Right) || k->modifiers() != Qt::NoModifier)
            return false;
        // Recomputed on each key, so hidden actions drop out. Disabled buttons are skipped and
        // there is no wrap-around: with A, a disabled B and C, Right from A focuses C, and Right
        // from C does nothing. A button not in the list (at < 0) moves nowhere.
        const QList<QToolButton*> buttons = m_ribbon->pageButtons(m_ribbon->currentIndex());
        const int at = buttons.indexOf(button);
        const int step = k->key() == Qt::Key_Right ? 1 : -1;
        for (int i = at + step; at >= 0 && i >= 0 && i < buttons.size(); i += step)
            if (buttons[i]->isEnabled()) {
                buttons[i]->setFocus(Qt::TabFocusReason);
                break;
            }
        // The arrow is consumed even when focus does not move, so it never reaches the toolbar or
        // the tab widget.
        return true;
    }

private:
    TRibbon* m_ribbon;
};

} // namespace

TRibbon::TRibbon(QWidget* parent) : QTabWidget(parent)
{
    // Parented to the ribbon, so the key tips and their application-wide filter are destroyed with
    // it.
    m_keyTips = new TRibbonKeyTips(this);
    setDocumentMode(false);
    setStyleSheet(RibbonStyle);
    setCornerWidget(makeCorner(), Qt::TopRightCorner);
    // A fixed vertical policy keeps the ribbon at its own height when the window grows.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QWidget* TRibbon::makeCorner()
{
    auto* corner = new QWidget(this);
    auto* row = new QHBoxLayout(corner);
    row->setContentsMargins(0, 0, 4, 0);
    row->setSpacing(1);
    m_caption = new QLabel(corner);
    m_caption->setObjectName("ribbonCaption");
    row->addWidget(m_caption);

    m_childButtons = new QWidget(corner);
    auto* buttons = new QHBoxLayout(m_childButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(1);
    // Each button connects straight to a ribbon signal, so a click emits minimizeChild,
    // restoreChild or closeChild.
    auto addChildButton = [&](QStyle::StandardPixmap pixmap, const QString& tip, void (TRibbon::*signal)()) {
        auto* b = new QToolButton(m_childButtons);
        b->setObjectName("childButton");
        b->setIcon(style()->standardIcon(pixmap));
        b->setToolTip(tip);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, signal);
        buttons->addWidget(b);
    };
    addChildButton(QStyle::SP_TitleBarMinButton, "Minimize", &TRibbon::minimizeChild);
    addChildButton(QStyle::SP_TitleBarNormalButton, "Restore", &TRibbon::restoreChild);
    addChildButton(QStyle::SP_TitleBarCloseButton, "Tutup", &TRibbon::closeChild);
    // Stays hidden until setChildButtonsVisible(true).
    m_childButtons->hide();
    row->addWidget(m_childButtons);
    return corner;
}

int TRibbon::addPage(const QString& caption)
{
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(4, 3, 4, 1);
    row->setSpacing(0);
    // The trailing stretch keeps the groups packed to the left; addToolbar relies on it being the
    // layout's last item.
    row->addStretch(1);
    return addTab(page, caption);
}

QToolBar* TRibbon::addToolbar(int pageIndex, const QString& caption)
{
    QWidget* page = widget(pageIndex);
    // The static_cast assumes the page was made by addPage, whose layout is a QHBoxLayout.
    auto* row = static_cast<QHBoxLayout*>(page->layout());
    auto* group = new QWidget(page);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(2, 0, 2, 0);
    column->setSpacing(0);
    auto* toolbar = new QToolBar(caption, group);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar->setIconSize(QSize(32, 32));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    column->addWidget(toolbar);
    column->addStretch(1);
    auto* label = new QLabel(caption, group);
    label->setObjectName("ribbonGroupCaption");
    label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    column->addWidget(label);

    // Example: a fresh page holds only the stretch (count 1), so insertAt is 0 and no separator is
    // added. For the second group the count is 2, so a separator goes in at 1 and the group then
    // goes in at 2, still before the stretch.
    const int insertAt = row->count() - 1; // before the closing stretch
    if (insertAt > 0) {
        auto* separator = new QFrame(page);
        separator->setFrameShape(QFrame::VLine);
        separator->setStyleSheet("color: #b9cbe3;");
        row->insertWidget(insertAt, separator);
    }
    // The count is read again because a separator may just have been inserted.
    row->insertWidget(row->count() - 1, group);
    // Keyed by pointer; the entry is not removed when the toolbar is destroyed.
    m_toolbarCaptions.insert(toolbar, caption);
    return toolbar;
}

QToolButton* TRibbon::addButton(QToolBar* toolbar, QAction* action, const QString& caption)
{
    auto* button = new TRibbonButton(action, caption, toolbar);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(32, 32));
    button->setMinimumWidth(54);
    button->setObjectName("btn" + action->objectName());
    button->setFocusPolicy(Qt::TabFocus);
    // One filter object is shared by all buttons and kept in a function-local static. It is
    // recreated when it was destroyed or belongs to a different ribbon, so each ribbon's buttons
    // look up that ribbon's pages.
    static QPointer<TRibbonButtonKeys> keys;
    if (!keys || keys->parent() != this)
        keys = new TRibbonButtonKeys(this);
    button->installEventFilter(keys);
    // The holder action returned by addWidget controls the button's slot in the toolbar; hiding it
    // frees the space, which hiding the button alone would not do.
    QAction* holder = toolbar->addWidget(button);
    // The button's place in the toolbar disappears together with a hidden action.
    holder->setVisible(action->isVisible());
    // The holder is the context object, so the connection ends when the holder is destroyed.
    connect(action, &QAction::changed, holder, [holder, action] { holder->setVisible(action->isVisible()); });
    return button;
}

void TRibbon::setCaption(const QString& caption)
{
    m_caption->setText(caption);
}
QString TRibbon::caption() const
{
    return m_caption->text();
}

void TRibbon::setChildButtonsVisible(bool visible)
{
    m_childButtons->setVisible(visible);
}
bool TRibbon::childButtonsVisible() const
{
    // isHidden rather than isVisible, so the answer does not depend on whether the ribbon itself
    // is on screen.
    return !m_childButtons->isHidden();
}

QList<QToolBar*> TRibbon::toolbars(int page) const
{
    QList<QToolBar*> result;
    QWidget* w = widget(page);
    // An index with no page gives an empty list.
    auto* row = w ? w->layout() : nullptr;
    // The stretch has no widget and a separator has no toolbar child, so only groups contribute.
    for (int i = 0; row && i < row->count(); ++i)
        if (QWidget* group = row->itemAt(i)->widget())
            if (auto* toolbar = group->findChild<QToolBar*>())
                result << toolbar;
    return result;
}

QList<QToolButton*> TRibbon::pageButtons(int page) const
{
    QList<QToolButton*> buttons;
    for (QToolBar* toolbar : toolbars(page))
        for (QToolButton* b : toolbar->findChildren<QToolButton*>())
            if (b->defaultAction() && !b->isHidden() && b->defaultAction()->isVisible())
                buttons << b;
    return buttons;
}

QString TRibbon::toolbarCaption(QToolBar* toolbar) const
{
    // Gives an empty string for a toolbar not added through addToolbar.
    return m_toolbarCaptions.value(toolbar);
}
