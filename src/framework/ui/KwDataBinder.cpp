/*
 * Binds edit controls to fields of a TKwDataset by name, in both directions. showValue copies a
 * field into its control when the row, the state or a field changes, and writeValue copies input
 * back while the dataset is editing. m_updating marks the binder's own writes, so neither
 * direction echoes into the other. Bad numeric text marks the binding invalid. It is warned about
 * when the line edit is left, and checkControls passes it to FocusAndWarn.
 */
#include "framework/ui/KwDataBinder.h"

#include "db/KwDataset.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"
#include "util/KwNumber.h"
#include "util/ui/KwComponents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

// The bound field name is also stored on the control as a dynamic property under this key, so it
// can be read from the control itself.
const char* const TKwDataBinder::FieldProperty = "kwDataField";

namespace {
const char* const CaptionProperty = "kwCaption";
}

// A caption set here takes the place of the field's label in the messages about invalid values.
void TKwDataBinder::SetCaption(QWidget* control, const QString& caption)
{
    if (control)
        control->setProperty(CaptionProperty, caption);
}

QString TKwDataBinder::CaptionOf(const QWidget* control)
{
    return control ? control->property(CaptionProperty).toString() : QString();
}

QString TKwDataBinder::invalidMessage(const Binding& b) const
{
    const TKwField* f = fieldFor(b);
    QString caption = CaptionOf(b.control);
    // The control's caption comes first, then the field's display label, then the bare field name
    // when the field is missing.
    if (caption.isEmpty())
        caption = f ? f->displayLabel() : b.field;
    if (f && f->isNumeric())
        return caption + " harus berupa angka, misalnya 1.234,5";
    return caption + " tidak sah";
}

TKwDataBinder::TKwDataBinder(TKwDataset* ds, QObject* parent) : QObject(parent), m_ds(ds)
{
    connect(ds, &TKwDataset::currentRowChanged, this, &TKwDataBinder::refreshControls);
    connect(ds, &TKwDataset::stateChanged, this, &TKwDataBinder::refreshControls);
    connect(ds, &TKwDataset::reset, this, &TKwDataBinder::refreshControls);
    // A negative field index refreshes every control; otherwise only the controls bound to that
    // field are refreshed. Nothing happens while the binder is writing, so the control being typed
    // in is not rewritten.
    connect(ds, &TKwDataset::fieldChanged, this, [this](int field) {
        if (m_updating)
            return;
        for (Binding& b : m_bindings) {
            const TKwField* f = fieldFor(b);
            if (field < 0 || (f && f->index() == field))
                showValue(b);
        }
    });
}

void TKwDataBinder::bind(QWidget* control, const QString& fieldName)
{
    if (!control)
        return;
    Binding b;
    b.control = control;
    b.field = fieldName;
    control->setProperty(FieldProperty, fieldName);
    m_bindings.append(b);
    // The lambdas capture this position in m_bindings, so an entry must keep its place for as long
    // as its control is connected.
    connectControl(m_bindings.size() - 1);
    showValue(m_bindings.last());
}

void TKwDataBinder::bindCheck(QWidget* checkBox, const QString& fieldName, const QVariant& checkedValue,
                              const QVariant& uncheckedValue)
{
    // bind() shows the value before checked and unchecked are known, so the value is shown again
    // after they are set.
    bind(checkBox, fieldName);
    m_bindings.last().checked = checkedValue;
    m_bindings.last().unchecked = uncheckedValue;
    showValue(m_bindings.last());
}

QWidget* TKwDataBinder::controlOf(const QString& fieldName) const
{
    // Names compare without case; when several controls share one field, the first bound is
    // returned.
    for (const Binding& b : m_bindings)
        if (b.field.compare(fieldName, Qt::CaseInsensitive) == 0)
            return b.control;
    return nullptr;
}

QString TKwDataBinder::fieldOf(const QWidget* control) const
{
    for (const Binding& b : m_bindings)
        if (b.control == control)
            return b.field;
    return QString();
}

QVector<QWidget*> TKwDataBinder::controls() const
{
    QVector<QWidget*> out;
    for (const Binding& b : m_bindings)
        if (b.control)
            out.append(b.control);
    return out;
}

TKwField* TKwDataBinder::fieldFor(const Binding& b) const
{
    return m_ds ? m_ds->findField(b.field) : nullptr;
}

void TKwDataBinder::connectControl(int index)
{
    QWidget* w = m_bindings[index].control;
    auto write = [this, index]() {
        if (!m_updating)
            writeValue(m_bindings[index]);
    };
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // textEdited fires only for typing, not for setText, so showValue's own changes never
        // write back through it.
        connect(e, &QLineEdit::textEdited, this, write);
        connect(e, &QLineEdit::editingFinished, this, [this, index]() {
            Binding& b = m_bindings[index];
            // m_warning blocks a second warning while one is being shown, for example when showing
            // it ends the editing again.
            if (!b.invalid || m_warning)
                return;
            // The text stays for the user to correct; the row keeps its last valid value.
            m_warning = true;
            ShowWarning(invalidMessage(b));
            m_warning = false;
            // Back to the text once the focus has moved on.
            if (b.control && b.control->isVisible())
                QMetaObject::invokeMethod(b.control, "setFocus", Qt::QueuedConnection);
        });
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        connect(p, &QPlainTextEdit::textChanged, this, write);
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        connect(t, &QTextEdit::textChanged, this, write);
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
        connect(c, &QCheckBox::toggled, this, write);
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        connect(cb, QOverload<int>::of(&QComboBox::currentIndexChanged), this, write);
        if (cb->isEditable())
            connect(cb, &QComboBox::editTextChanged, this, write);
    } else if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
        connect(d, &QDateTimeEdit::dateTimeChanged, this, write);
    } else if (auto* s = qobject_cast<QSpinBox*>(w)) {
        connect(s, QOverload<int>::of(&QSpinBox::valueChanged), this, write);
    } else if (auto* ds = qobject_cast<QDoubleSpinBox*>(w)) {
        connect(ds, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, write);
    }
}

void TKwDataBinder::refreshControls()
{
    for (Binding& b : m_bindings)
        showValue(b);
}

void TKwDataBinder::commitControls()
{
    if (!m_ds || !m_ds->isEditing())
        return;
    // Writes the focused line edit once more, so its latest text reaches the field before the
    // caller goes on.
    for (Binding& b : m_bindings)
        if (qobject_cast<QLineEdit*>(b.control) && b.control->hasFocus())
            writeValue(b);
}

void TKwDataBinder::checkControls()
{
    for (Binding& b : m_bindings) {
        if (!b.invalid || !b.control)
            continue;
        // If FocusAndWarn aborts by throwing, the controls after the first invalid one are not
        // reached.
        FocusAndWarn(b.control, invalidMessage(b)); // its page in front, then abort
    }
}

void TKwDataBinder::showValue(Binding& b)
{
    QWidget* w = b.control;
    const TKwField* f = fieldFor(b);
    if (!w)
        return;
    const bool editing = m_ds && m_ds->isEditing();
    const QVariant v = f ? f->value() : QVariant();
    // The flag is restored, not cleared, so a call made while the binder is already writing leaves
    // it set.
    const bool wasUpdating = m_updating;
    m_updating = true;
    b.invalid = false;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // Shows the edit text while editing and the display text otherwise. Calling setText only
        // when the text differs keeps the cursor where it is.
        const QString text = !f ? QString() : (editing ? f->editText() : f->displayText());
        if (e->text() != text)
            e->setText(text);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        const QString text = f ? f->asString() : QString();
        if (p->toPlainText() != text)
            p->setPlainText(text);
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        const QString text = f ? f->asString() : QString();
        if (t->toPlainText() != text)
            t->setPlainText(text);
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
        bool on = false;
        if (f && !v.isNull())
            on = b.checked.type() == QVariant::String ? f->asString() == b.checked.toString()
                                                      : v.toDouble() == b.checked.toDouble();
        c->setChecked(on);
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        const bool hasData = cb->count() > 0 && cb->itemData(0).isValid();
        if (hasData) {
            int idx = -1;
            // Both sides go through the field's coerce and plainText. When several items match,
            // the last one wins; when none match, the index is -1 and nothing is selected.
            for (int i = 0; f && i < cb->count(); ++i)
                if (!v.isNull() && f->plainText(f->coerce(cb->itemData(i))) == f->plainText(v))
                    idx = i;
            cb->setCurrentIndex(idx);
        } else {
            const QString text = f ? f->asString() : QString();
            const int idx = cb->findText(text, Qt::MatchFixedString);
            if (cb->isEditable())
                cb->setEditText(text);
            else
                cb->setCurrentIndex(idx);
        }
    } else if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
        // A null field leaves the editor on its previous date, because QDateTimeEdit has no empty
        // state.
        if (f && !v.isNull())
            d->setDateTime(f->asDateTime());
    } else if (auto* s = qobject_cast<QSpinBox*>(w)) {
        s->setValue(f ? f->asInteger() : 0);
    } else if (auto* sd = qobject_cast<QDoubleSpinBox*>(w)) {
        sd->setValue(f ? f->asFloat() : 0.0);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(f ? f->displayText() : QString());
    }
    m_updating = wasUpdating;
}

void TKwDataBinder::writeValue(Binding& b)
{
    QWidget* w = b.control;
    TKwField* f = fieldFor(b);
    if (!w || !f || !m_ds || !m_ds->isEditing())
        return;
    m_updating = true;
    try {
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (f->isNumeric()) {
                QString plain;
                // Blank text becomes null, and text that ParseTyped accepts is stored in the plain
                // form it returns. Any other text marks the binding invalid and leaves the field
                // unchanged.
                if (e->text().trimmed().isEmpty())
                    f->setValue(QVariant());
                else if (KwNumber::ParseTyped(e->text(), &plain))
                    f->setValue(plain);
                else
                    throw EKwError(invalidMessage(b));
            } else {
                f->setValue(e->text());
            }
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
            f->setValue(p->toPlainText());
        } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
            f->setValue(t->toPlainText());
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            f->setValue(c->isChecked() ? b.checked : b.unchecked);
        } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
            const bool hasData = cb->count() > 0 && cb->itemData(0).isValid();
            if (hasData)
                f->setValue(cb->currentIndex() < 0 ? QVariant() : cb->currentData());
            else
                f->setValue(cb->currentText());
        } else if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
            f->setValue(d->dateTime());
        } else if (auto* s = qobject_cast<QSpinBox*>(w)) {
            f->setValue(s->value());
        } else if (auto* sd = qobject_cast<QDoubleSpinBox*>(w)) {
            f->setValue(sd->value());
        }
        b.invalid = false;
    } catch (const EKwError&) {
        // Only EKwError is caught here; the flag stays set until a valid write or a showValue
        // clears it.
        b.invalid = true; // reported when the user leaves the control
    }
    m_updating = false;
}
