/*
 * Implements the common window: the constructor builds a title strip, with a picture slot and a
 * close button, above a client area, and installs one application-wide key filter. Before the
 * focused control sees a key press, that filter hands it to FormKeyPress of the nearest TfrmBase
 * up the parent chain. FormKeyPress turns Enter into a move to the next field or a button click,
 * and Esc into the escape button or a close. While the strip follows the caption, it is rewritten
 * on show and on every caption change. Actions go through RunAction, so their errors are reported
 * rather than thrown.
 */
#include "framework/ui/TfrmBase.h"

#include "db/KwDBModule.h"
#include "framework/ui/ButtonImages.h"
#include "framework/ui/MenuWindow.h"
#include "util/KwExceptions.h"
#include "util/MessageService.h"
#include "util/ui/TKwScreenFit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

// Key preview: every key press reaches the innermost base window of the focused control
// before the control itself.
class TKeyPreview : public QObject
{
public:
    // Installs the filter once per process; later windows find it already in place.
    static void install()
    {
        static TKeyPreview* preview = nullptr;
        if (!preview) {
            preview = new TKeyPreview();
            qApp->installEventFilter(preview);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        QWidget* receiver = static_cast<QWidget*>(watched);
        // The event travels up the parents when a control ignores it: preview it once only.
        QWidget* focus = QApplication::focusWidget();
        // With a focused widget, only the delivery to that widget counts, not the retries on its
        // parents; with no focus, a TfrmBase that receives the key directly is previewed.
        if (focus ? receiver != focus : !qobject_cast<TfrmBase*>(receiver))
            return false;
        // While a popup such as a menu is open, the key is left to it.
        if (QApplication::activePopupWidget())
            return false;
        // Walks up only as far as the receiver's own window, so a form behind a separate window
        // never handles the key. A true result from FormKeyPress swallows the key.
        for (QWidget* w = receiver; w; w = w->parentWidget()) {
            if (auto* form = qobject_cast<TfrmBase*>(w))
                return form->FormKeyPress(static_cast<QKeyEvent*>(event));
            if (w->isWindow())
                break;
        }
        return false;
    }
};

namespace {

const char* const ReceivesEnterProperty = "kwReceivesEnter";

// True when w sits inside an item view within its own window, as a grid's open cell editor does.
bool isCellEditor(const QWidget* w)
{
    for (const QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(p))
            return true;
        if (p->isWindow())
            break;
    }
    return false;
}

// Only editable plain or rich text edits count as memos; a read-only one handles Enter like any
// other control.
bool isMemo(const QWidget* w)
{
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w))
        return !t->isReadOnly();
    if (auto* t = qobject_cast<const QTextEdit*>(w))
        return !t->isReadOnly();
    return false;
}

} // namespace

TfrmBase::TfrmBase(QWidget* parent) : QDialog(parent)
{
    TKeyPreview::install();
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    resize(700, 500);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnlTitle = new QLabel(this);
    pnlTitle->setObjectName("pnlTitle");
    pnlTitle->setAutoFillBackground(true);
    pnlTitle->setTextFormat(Qt::PlainText);
    pnlTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pnlTitle->setFixedHeight(30);
    QFont titleFont("Tahoma");
    titleFont.setBold(true);
    titleFont.setPixelSize(13);
    pnlTitle->setFont(titleFont);
    QPalette pal = pnlTitle->palette();
    pal.setColor(QPalette::Window, TitleColor());
    pal.setColor(QPalette::WindowText, TitleFontColor());
    pnlTitle->setPalette(pal);

    imgTitle = new QLabel(pnlTitle);
    imgTitle->setObjectName("imgTitle");
    // The picture slot sits at (2, 2), outside the layout; ShowTitle shows it and pads the text
    // past it.
    imgTitle->setGeometry(2, 2, 32, 32);
    imgTitle->hide();

    auto* titleLayout = new QHBoxLayout(pnlTitle);
    titleLayout->setContentsMargins(0, 0, 4, 0);
    titleLayout->addStretch();
    pnlClose = new QWidget(pnlTitle);
    pnlClose->setObjectName("pnlClose");
    pnlClose->setFixedWidth(22);
    auto* closeLayout = new QHBoxLayout(pnlClose);
    closeLayout->setContentsMargins(0, 0, 0, 0);
    btnClose = new QToolButton(pnlClose);
    btnClose->setObjectName("btnClose");
    btnClose->setAutoRaise(true);
    // With no focus policy, the close button is never reached by Tab or Enter and never takes the
    // focus from a field.
    btnClose->setFocusPolicy(Qt::NoFocus);
    btnClose->setToolTip("Tutup");
    closeLayout->addWidget(btnClose);
    titleLayout->addWidget(pnlClose);
    layout->addWidget(pnlTitle);

    m_client = new QWidget(this);
    m_client->setObjectName("pnlClient");
    layout->addWidget(m_client, 1);

    SetGlyph(btnClose, biClose);
    // Goes through RunAction, so an error thrown by an override of btnCloseClick is reported.
    connect(btnClose, &QToolButton::clicked, this, [this] { RunAction(this, [this] { btnCloseClick(); }); });
}

TfrmBase::~TfrmBase()
{
    // Closing any window leaves the normal mouse cursor.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void TfrmBase::ShowTitle(QLabel* panel, const QString& caption, const QIcon& icon)
{
    if (!panel)
        return;
    QLabel* picture = panel->findChild<QLabel*>("imgTitle", Qt::FindDirectChildrenOnly);
    if (icon.isNull()) {
        panel->setText(QString(3, ' ') + caption);
        panel->setFixedHeight(30);
        if (picture)
            picture->hide();
        return;
    }
    // Nine blanks push the text past the 32-pixel picture at x = 2; the height of 36 is 32 plus 2
    // pixels above and below.
    panel->setText(QString(9, ' ') + caption);
    panel->setFixedHeight(36);
    if (!picture) {
        picture = new QLabel(panel);
        picture->setObjectName("imgTitle");
    }
    QPixmap square(32, 32);
    square.fill(TitleColor());
    QPainter p(&square);
    p.drawPixmap(0, 0, icon.pixmap(32, 32));
    p.end();
    picture->setGeometry(2, 2, 32, 32);
    picture->setPixmap(square);
    picture->show();
}

void TfrmBase::ShowTitle(const QString& caption, const QIcon& icon)
{
    // A title written with the window's own caption follows later caption changes.
    m_titleFollowsCaption = caption == windowTitle();
    m_titleIcon = icon;
    ShowTitle(pnlTitle, caption, icon);
}

void TfrmBase::ShowTitleOfAction(QAction* action)
{
    // Held in a QPointer, so TitleAction returns null once the action is destroyed; a null action
    // writes the title without an icon.
    m_titleAction = action;
    ShowTitle(windowTitle(), action ? action->icon() : QIcon());
}

void TfrmBase::SetGlyph(QWidget* button, int index)
{
    if (!button)
        return;
    if (auto* b = qobject_cast<QAbstractButton*>(button)) {
        b->setIcon(ButtonImages::icon(index));
        b->setIconSize(QSize(16, 16));
    } else if (auto* l = qobject_cast<QLabel*>(button)) {
        l->setPixmap(ButtonImages::normal(index));
    }
}

void TfrmBase::SetChildWindowState(Qt::WindowState state)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    // The state is applied to the MDI sub-window when the window lives in one, and otherwise to
    // the window itself.
    QWidget* target = sub ? static_cast<QWidget*>(sub) : this;
    const Qt::WindowStates current = target->windowState();
    // No state is matched exactly; other states are tested as flags, because a state set can carry
    // more than one flag.
    if (state == Qt::WindowNoState ? current == Qt::WindowNoState : current.testFlag(state))
        return;
    QMdiArea* area = sub ? sub->mdiArea() : TMdiFrame::Area();
    // If any other sub-window of the area is maximized, the state is left unchanged.
    if (area) {
        for (QMdiSubWindow* other : area->subWindowList())
            if (other != target && other->isMaximized())
                return;
    }
    target->setWindowState(state);
}

void TfrmBase::CloseWindow()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void TfrmBase::SetReceivesEnter(QWidget* control, bool receives)
{
    if (control)
        control->setProperty(ReceivesEnterProperty, receives);
}

bool TfrmBase::ReceivesEnter(const QWidget* control)
{
    // Stored as a dynamic property; an unset property reads as false, so unmarked controls and
    // null both give false.
    return control && control->property(ReceivesEnterProperty).toBool();
}

namespace {

// The letter a text's "&" marks, lower-case; null when none.
QChar mnemonicOf(const QString& text)
{
    // Stops one character short of the end, so a trailing "&" marks nothing. "&&" is a literal
    // ampersand and is skipped: in "Save && &Close" the result is 'c'.
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return QChar();
}

} // namespace

void TfrmBase::AssignAccelerators(QWidget* window, const QList<QAbstractButton*>& only)
{
    if (!window)
        return;
    // Letters already taken come from every button, every tab and every label that has a buddy,
    // even when only some buttons are being given a letter.
    QSet<QChar> used;
    const QList<QAbstractButton*> buttons = window->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : buttons)
        if (const QChar c = mnemonicOf(b->text()); !c.isNull())
            used.insert(c);
    for (QLabel* l : window->findChildren<QLabel*>())
        if (const QChar c = mnemonicOf(l->text()); !c.isNull() && l->buddy())
            used.insert(c);
    for (QTabBar* bar : window->findChildren<QTabBar*>())
        for (int i = 0; i < bar->count(); ++i)
            if (const QChar c = mnemonicOf(bar->tabText(i)); !c.isNull())
                used.insert(c);

    for (QAbstractButton* b : only.isEmpty() ? buttons : only) {
        // Tool buttons, blank captions and captions that already hold any '&' are left alone.
        if (!b || qobject_cast<QToolButton*>(b))
            continue;
        const QString text = b->text();
        if (text.trimmed().isEmpty() || text.contains('&'))
            continue;
        // Word-initial letters are tried first, then the remaining letters in order, and only a to
        // z qualify. Once "Simpan" has taken s, "Sortir" becomes "S&ortir".
        QList<int> candidates;
        for (int i = 0; i < text.size(); ++i)
            if (text[i].isLetter() && (i == 0 || text[i - 1] == ' '))
                candidates << i;
        for (int i = 0; i < text.size(); ++i)
            if (text[i].isLetter() && !candidates.contains(i))
                candidates << i;
        for (int i : candidates) {
            const QChar c = text[i].toLower();
            if (c.unicode() < 'a' || c.unicode() > 'z' || used.contains(c))
                continue;
            used.insert(c);
            b->setText(text.left(i) + '&' + text.mid(i));
            break;
        }
    }
}

void TfrmBase::RunAction(QObject* sender, const std::function<void()>& action)
{
    // EAbort is caught before the general handler and dropped; any other std::exception is shown
    // by ShowDBError with the sender.
    try {
        action();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        ShowDBError(sender, e);
    }
}

void TfrmBase::btnCloseClick()
{
    CloseWindow();
}

bool TfrmBase::FormKeyPress(QKeyEvent* event)
{
    // The keypad flag is dropped so the number pad's Enter counts as plain Enter.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    QWidget* focus = QApplication::focusWidget();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && mods == Qt::ControlModifier && isMemo(focus)) {
        // Enter moves on in a memo too; Ctrl+Enter starts a new line.
        if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
            plain->insertPlainText("\n");
        else if (auto* text = qobject_cast<QTextEdit*>(focus))
            text->insertPlainText("\n");
        return true;
    }
    if (enter && mods == Qt::NoModifier) {
        // Returning false lets the key reach a control marked by SetReceivesEnter.
        if (ReceivesEnter(focus))
            return false;
        auto* button = qobject_cast<QAbstractButton*>(focus);
        // Push and tool buttons are clicked. Check boxes and radio buttons are excluded, so Enter
        // moves past them instead of toggling them.
        if (button && !qobject_cast<QCheckBox*>(button) && !qobject_cast<QRadioButton*>(button)) {
            button->click();
            return true;
        }
        // Any other control moves on to the next field, and the key is consumed.
        moveToNextField();
        return true;
    }
    if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        // An open cell editor of a grid takes Esc to cancel its edit.
        if (focus && isCellEditor(focus) && !ReceivesEnter(focus))
            return false;
        // Next comes the escape button, if it is visible within this window and enabled; otherwise
        // the close path runs.
        QWidget* escape = EscapeButton();
        if (auto* button = qobject_cast<QAbstractButton*>(escape);
            button && button->isVisibleTo(this) && button->isEnabled()) {
            button->click();
            return true;
        }
        RunAction(this, [this] { btnCloseClick(); });
        return true;
    }
    return false;
}

void TfrmBase::moveToNextField()
{
    // From a grid's open cell editor the focus goes on from the grid itself (the editor gives
    // its value to the grid as it closes).
    QWidget* focus = QApplication::focusWidget();
    if (focus && isCellEditor(focus)) {
        for (QWidget* p = focus->parentWidget(); p; p = p->parentWidget()) {
            if (auto* view = qobject_cast<QAbstractItemView*>(p)) {
                view->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
    // Taken from the original focus, before any jump to the grid.
    const bool fromLookup = focus && focus->property("kwLookup").toBool();
    focusNextPrevChild(true);
    // Enter walks the fields: a lookup's search button is reached with Tab, F4 or Alt+Down.
    QWidget* now = QApplication::focusWidget();
    // A step from a lookup onto a control marked "kwLookupButton" is repeated once, skipping that
    // button.
    if (fromLookup && now && now != focus && now->property("kwLookupButton").toBool())
        focusNextPrevChild(true);
}

void TfrmBase::showEvent(QShowEvent* event)
{
    // Shown non-modally the window frees itself on close; with exec() its opener owns it.
    if (!testAttribute(Qt::WA_ShowModal))
        setAttribute(Qt::WA_DeleteOnClose, true);
    // Rewrites the strip with the current caption and the remembered icon, since the caption may
    // have been set after ShowTitle.
    if (m_titleFollowsCaption)
        ShowTitle(pnlTitle, windowTitle(), m_titleIcon);
    QDialog::showEvent(event);
    TKwScreenFit::Fit(this); // a window of its own stays inside the screen it opens on
}

void TfrmBase::keyPressEvent(QKeyEvent* event)
{
    // Enter and Esc were dealt with by the key preview; a dialog's own default-button and
    // reject-on-Esc handling would bypass it.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TfrmBase::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
    // A child window closed by itself takes its MDI sub-window with it.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    // m_closingFrame lets the sub-window close run only once, so a close that comes back here
    // through the sub-window does not loop. An ignored close leaves the sub-window open.
    if (event->isAccepted() && sub && !m_closingFrame) {
        m_closingFrame = true;
        sub->close();
    }
}

bool TfrmBase::event(QEvent* event)
{
    // Keeps a caption-following strip in step with every setWindowTitle; the base handler still
    // runs afterwards.
    if (event->type() == QEvent::WindowTitleChange && m_titleFollowsCaption && pnlTitle)
        ShowTitle(pnlTitle, windowTitle(), m_titleIcon);
    return QDialog::event(event);
}
