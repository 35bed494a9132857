/*
 * Adds F4 and Alt+Down to lookup fields and builds TKwLookupEdit, a read-only line edit with a
 * search button beside it. InstallLookupKeys tags both widgets with properties, makes the button
 * reachable by Tab, adds an F4 hint to its tooltip and attaches a TLookupKeys filter that turns
 * those keys into a button click. TKwLookupEdit runs its own setup through InstallLookupKeys. Its
 * button runs OnSearch through RunAction and then emits searchRequested, and the chosen key is
 * kept on the line edit by SetEditKey and read back by GetEditKey.
 */
#include "framework/ui/TKwLookupEdit.h"

#include "framework/ui/ButtonImages.h"
#include "framework/ui/TfrmBase.h"
#include "util/ui/KwComponents.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

namespace {

const char* const LookupProperty = "kwLookup";

// F4 and Alt+Down press the search button.
class TLookupKeys : public QObject
{
public:
    // Parented to the button, so the filter is deleted with it; it watches both the edit and the
    // button.
    TLookupKeys(QLineEdit* edit, QAbstractButton* button) : QObject(button), m_button(button)
    {
        edit->installEventFilter(this);
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(event);
        // The keypad flag is dropped so it cannot spoil the test, while Shift+F4 or Ctrl+Alt+Down
        // still do not count.
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        const bool f4 = k->key() == Qt::Key_F4 && mods == Qt::NoModifier;
        const bool altDown = k->key() == Qt::Key_Down && mods == Qt::AltModifier;
        if (!f4 && !altDown)
            return false;
        // The key is swallowed even when the button is disabled, hidden or already deleted (null
        // QPointer), so it reaches neither the edit nor the window.
        if (m_button && m_button->isEnabled() && m_button->isVisible())
            m_button->click();
        return true;
    }

private:
    QPointer<QAbstractButton> m_button;
};

} // namespace

void InstallLookupKeys(QLineEdit* edit, QAbstractButton* button)
{
    if (!edit || !button)
        return;
    edit->setProperty(LookupProperty, true);
    button->setProperty("kwLookupButton", true);
    button->setFocusPolicy(Qt::StrongFocus);
    // "(F4)" is added only once: a tooltip that already names F4 is kept as it is, and an empty
    // one becomes "Pencarian (F4)".
    if (!button->toolTip().contains("F4"))
        button->setToolTip((button->toolTip().isEmpty() ? QString("Pencarian") : button->toolTip()) +
                           " (F4)");
    new TLookupKeys(edit, button);
    // The Tab order is set only between siblings; widgets with different parents keep their order.
    if (edit->parentWidget() == button->parentWidget())
        QWidget::setTabOrder(edit, button);
}

TKwLookupEdit::TKwLookupEdit(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    m_edit = new QLineEdit(this);
    m_edit->setReadOnly(true);
    m_button = new QToolButton(this);
    m_button->setToolTip("Pencarian");
    TfrmBase::SetGlyph(m_button, biCari);
    row->addWidget(m_edit, 1);
    row->addWidget(m_button);
    setFocusProxy(m_edit);
    InstallLookupKeys(m_edit, m_button);
    connect(m_button, &QToolButton::clicked, this, [this] {
        if (OnSearch)
            TfrmBase::RunAction(this, OnSearch);
        emit searchRequested();
    });
}

void TKwLookupEdit::setKey(const QVariant& key, const QString& text)
{
    SetEditKey(m_edit, key, text);
}

QVariant TKwLookupEdit::key() const
{
    return GetEditKey(m_edit);
}

QString TKwLookupEdit::text() const
{
    return m_edit->text();
}

void TKwLookupEdit::clear()
{
    ClearEditKey(m_edit);
}
