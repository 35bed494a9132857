/*
 * Makes edit controls accept input the Indonesian way. Number edits get a validator that checks
 * the sign, thousands dots, one decimal comma and the digit counts, plus a keypad filter that
 * types the comma. Multi-line edits get a length cap, and date fields get a key filter. Each
 * helper object in the anonymous namespace is parented to the control it serves, so it lives and
 * dies with it. ApplyColumnLimit routes a TColumnLimit to SetTextLimit or SetNumberEdit by its
 * kind, and the property set by SetNumberEdit is what IsNumberEdit reads.
 */
#include "util/ui/KwInputs.h"

#include "db/ColumnLimits.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextEdit>
#include <QWheelEvent>

namespace {

const char* const NumberEditProperty = "kwNumberEdit";

// The keypad's decimal key types the decimal comma.
class TKeypadComma : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(event);
        // Only keys carrying the keypad modifier count; a key event with no text is passed on
        // unchanged.
        const bool keypadPoint = (k->modifiers() & Qt::KeypadModifier) &&
                                 (k->key() == Qt::Key_Period || k->key() == Qt::Key_Comma ||
                                  k->key() == Qt::Key_Delete); // some layouts send Delete
        if (!keypadPoint || k->text().isEmpty())
            return false;
        // Returning true consumes the key, so the edit never receives the original period or
        // Delete; read-only edits get the key as usual.
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && !edit->isReadOnly()) {
            edit->insert(",");
            return true;
        }
        return false;
    }
};

// Keeps a multi-line edit within its number of characters.
class TTextLimit : public QObject
{
public:
    TTextLimit(QPlainTextEdit* edit, int maxChars) : QObject(edit), m_edit(edit), m_max(maxChars)
    {
        connect(edit, &QPlainTextEdit::textChanged, this, &TTextLimit::cut);
    }

private:
    // setPlainText emits textChanged again and re-enters cut, which then returns at once because
    // the text is now exactly m_max long.
    void cut()
    {
        const QString text = m_edit->toPlainText();
        if (text.size() <= m_max)
            return;
        QTextCursor cursor = m_edit->textCursor();
        // With max 5, pasting so the text reads "abcdefgh" with the cursor at 8 leaves "abcde"
        // with the cursor at 5.
        const int pos = qMin(cursor.position(), m_max);
        m_edit->setPlainText(text.left(m_max));
        cursor = m_edit->textCursor();
        cursor.setPosition(pos);
        m_edit->setTextCursor(cursor);
    }
    QPlainTextEdit* m_edit;
    int m_max;
};

// The keys and the wheel of a date field.
class TDateFieldKeys : public QObject
{
public:
    explicit TDateFieldKeys(QDateTimeEdit* edit) : QObject(edit), m_edit(edit) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // While the field lacks focus the wheel event is consumed, so scrolling the window past it
        // leaves the date alone.
        if (event->type() == QEvent::Wheel)
            return !m_edit->hasFocus();
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        switch (k->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Ctrl+Tab and Alt+Tab pass through for the window to handle.
            if (mods & (Qt::ControlModifier | Qt::AltModifier))
                return false;
            leave(k->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (k->key() == Qt::Key_Down && mods == Qt::AltModifier)
                return openCalendar();
            // Plain Up and Down are consumed and do nothing; with modifiers they reach the edit.
            return mods == Qt::NoModifier; // swallowed: no change by accident
        case Qt::Key_F4:
            // openCalendar always returns true, so a plain F4 is always consumed.
            return mods == Qt::NoModifier && openCalendar();
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (mods != Qt::NoModifier || m_edit->isReadOnly())
                return false;
            m_edit->stepBy(k->key() == Qt::Key_PageUp ? 1 : -1);
            // Re-selecting the section after the step lets the next typed digits replace it.
            m_edit->setSelectedSection(m_edit->currentSection());
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
            if (mods != Qt::NoModifier)
                return false;
            selectPart(k->key());
            return true;
        default:
            // Every other key goes to typedMonth, which consumes only digits typed into a named
            // month.
            return typedMonth(k->text(), mods);
        }
    }

private:
    void leave(bool forward)
    {
        QWidget* next = m_edit;
        // Skips widgets that are disabled, hidden or not reachable by Tab, and the edit's own
        // children. If the walk comes back to the edit, focus stays where it is.
        do {
            next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
        } while (next && next != m_edit &&
                 (!next->isEnabled() || !next->isVisible() || !(next->focusPolicy() & Qt::TabFocus) ||
                  m_edit->isAncestorOf(next)));
        if (next && next != m_edit)
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }
    // Left / Right go to the previous / next part (day, month, year), Home / End to the first /
    // last; the part is selected, so that what is typed replaces it.
    void selectPart(int key)
    {
        // The index is kept within 0..last, so Left on the first part and Right on the last part
        // do nothing.
        const int last = m_edit->sectionCount() - 1;
        int index = m_edit->currentSectionIndex();
        if (key == Qt::Key_Left)
            index = qMax(0, index - 1);
        else if (key == Qt::Key_Right)
            index = qMin(last, index + 1);
        else
            index = key == Qt::Key_Home ? 0 : last;
        m_edit->setCurrentSectionIndex(index);
        m_edit->setSelectedSection(m_edit->sectionAt(index));
    }
    // A month shown by its name takes its number as well: "17081990" typed from the day gives
    // 17 Agustus 1990. One digit waits for a second where one could follow (1 for 10 to 12, 0).
    bool typedMonth(const QString& text, Qt::KeyboardModifiers mods)
    {
        const bool digit = text.size() == 1 && text.at(0).isDigit();
        if (!digit || mods != Qt::NoModifier || m_edit->isReadOnly() ||
            m_edit->currentSection() != QDateTimeEdit::MonthSection ||
            !m_edit->displayFormat().contains(QLatin1String("MMM"))) {
            // Any key that is not a plain digit in a named month part drops the pending first
            // digit.
            m_monthDigits.clear();
            return false;
        }
        m_monthDigits += text;
        const int month = m_monthDigits.toInt();
        // "1" sets January at once and waits: a following "2" gives "12", December. "0" changes
        // nothing and waits: "0" then "8" gives August.
        if (m_monthDigits.size() == 1 && month <= 1) {
            if (month == 1)
                setMonth(month);
            return true;
        }
        // A lone "3" sets March and moves on to the next part. "13" is outside 1..12, so the month
        // stays as it is, but the key is still consumed.
        m_monthDigits.clear();
        if (month >= 1 && month <= 12) {
            setMonth(month);
            const int next = m_edit->currentSectionIndex() + 1;
            if (next < m_edit->sectionCount()) {
                m_edit->setCurrentSectionIndex(next);
                m_edit->setSelectedSection(m_edit->sectionAt(next));
            }
        }
        return true;
    }
    void setMonth(int month)
    {
        const int index = m_edit->currentSectionIndex();
        const QDate date = m_edit->date();
        // The day is clamped to the new month's length: 31 March 2023 changed to month 2 becomes
        // 28 February.
        const int day = qMin(date.day(), QDate(date.year(), month, 1).daysInMonth());
        m_edit->setDate(QDate(date.year(), month, day));
        // setDate can move the current section, so the index saved beforehand is restored.
        m_edit->setCurrentSectionIndex(index);
        m_edit->setSelectedSection(m_edit->sectionAt(index));
    }
    bool openCalendar()
    {
        // Without a popup, or when read-only, the key is still consumed but nothing opens.
        if (!m_edit->calendarPopup() || m_edit->isReadOnly())
            return true;
        // The calendar opens as a click on the field's drop-down arrow opens it.
        QStyleOptionComboBox opt;
        opt.initFrom(m_edit);
        opt.editable = true;
        opt.subControls = QStyle::SC_All;
        // The arrow's position comes from the style's combo-box layout, so the synthesized press
        // lands where a user's click would.
        const QRect arrow =
            m_edit->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, m_edit);
        QMouseEvent press(QEvent::MouseButtonPress, arrow.center(), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(m_edit, &press);
        return true;
    }
    QPointer<QDateTimeEdit> m_edit;
    QString m_monthDigits;
};

// Counts digits only, so thousands dots do not count against the integer-digit limit.
int countDigits(const QString& text)
{
    int n = 0;
    for (const QChar c : text)
        if (c.isDigit())
            ++n;
    return n;
}

} // namespace

TKwNumberValidator::TKwNumberValidator(int intDigits, int decimals, bool negative, QObject* parent)
    : QValidator(parent), m_intDigits(intDigits), m_decimals(decimals), m_negative(negative)
{
}

// Never returns Intermediate, and the cursor position is ignored. With 15 integer digits, 2
// decimals and negatives allowed: "-1.234,56" gives whole "1.234" (4 digits) and fraction "56", so
// it is Acceptable; "1,234" has 3 decimals and is Invalid. An empty text is Acceptable.
QValidator::State TKwNumberValidator::validate(QString& input, int&) const
{
    QString t = input.trimmed();
    if (t.startsWith('-')) {
        if (!m_negative)
            return Invalid;
        t.remove(0, 1);
    }
    const int comma = t.indexOf(',');
    // A comma is refused when the column has no decimals, or when a second comma appears.
    if (comma >= 0 && (m_decimals <= 0 || t.indexOf(',', comma + 1) >= 0))
        return Invalid;
    const QString whole = comma < 0 ? t : t.left(comma);
    const QString fraction = comma < 0 ? QString() : t.mid(comma + 1);
    // Dots are accepted anywhere in the whole part; where they stand is not checked here.
    for (const QChar c : whole)
        if (!c.isDigit() && c != '.')
            return Invalid;
    for (const QChar c : fraction)
        if (!c.isDigit())
            return Invalid;
    if (m_intDigits > 0 && countDigits(whole) > m_intDigits)
        return Invalid;
    if (fraction.size() > m_decimals)
        return Invalid;
    return Acceptable;
}

void SetNumberEdit(QLineEdit* edit, int intDigits, int decimals, bool negative)
{
    if (!edit)
        return;
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setValidator(new TKwNumberValidator(intDigits, decimals, negative, edit));
    // The property stops a second call from adding a second comma filter; the validator is set
    // again on each call.
    if (!edit->property(NumberEditProperty).toBool())
        edit->installEventFilter(new TKeypadComma(edit));
    edit->setProperty(NumberEditProperty, true);
}

bool IsNumberEdit(const QWidget* control)
{
    return control && control->property(NumberEditProperty).toBool();
}

void SetTextLimit(QWidget* edit, int maxChars)
{
    // A limit of 0 or less does nothing, so a limit set earlier stays in place.
    if (maxChars <= 0)
        return;
    // Widget types other than these two are ignored. Each call on a plain-text edit adds a further
    // TTextLimit.
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        line->setMaxLength(maxChars);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(edit))
        new TTextLimit(plain, maxChars);
}

void ApplyColumnLimit(QWidget* control, const TColumnLimit& limit)
{
    if (limit.kind == TColumnLimit::Text) {
        SetTextLimit(control, limit.maxChars);
    } else if (limit.isNumber()) {
        // Only line edits become number edits. Non-decimal kinds pass 0 decimals, so a comma is
        // refused, and unsigned columns refuse "-".
        if (auto* line = qobject_cast<QLineEdit*>(control))
            SetNumberEdit(line, limit.intDigits, limit.kind == TColumnLimit::Decimal ? limit.decimals : 0,
                          !limit.isUnsigned);
    }
}

void SetDateField(QDateTimeEdit* edit)
{
    if (!edit)
        return;
    // StrongFocus lets Tab and a click give the field focus, but not the wheel, so the wheel
    // filter holds until the user enters the field.
    edit->setFocusPolicy(Qt::StrongFocus);
    edit->setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia)); // month names in Indonesian
    edit->installEventFilter(new TDateFieldKeys(edit));
}
