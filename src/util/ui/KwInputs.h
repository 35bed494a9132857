#pragma once

// What edit controls accept: numbers typed the Indonesian way and limited to their column's
// digits, texts limited to their column's length, and date fields that a keyboard user
// leaves with Tab. Each helper is applied once to a control.

#include <QValidator>

class QDateTimeEdit;
class QLineEdit;
class QWidget;
struct TColumnLimit;

// Accepts only what can become a number: digits, "." between thousands, one "," before the
// decimals, a leading "-" when negatives are allowed, and no more digits than the column
// holds. Letters and other characters are refused as they are typed. Whether the whole text
// is a number ("1.5" is not) is decided when it is read (KwNumber::ParseTyped).
class TKwNumberValidator : public QValidator
{
    Q_OBJECT
public:
    TKwNumberValidator(int intDigits, int decimals, bool negative, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;

private:
    int m_intDigits; // 0: no limit
    int m_decimals;
    bool m_negative;
};

// A number edit: right-aligned, TKwNumberValidator, and the keypad's decimal key typing ",".
void SetNumberEdit(QLineEdit* edit, int intDigits = 15, int decimals = 4, bool negative = false);
// A line or text edit taking at most maxChars characters (0: no limit).
void SetTextLimit(QWidget* edit, int maxChars);
// The limit of a database column on its edit control: a text length or a number's digits.
void ApplyColumnLimit(QWidget* control, const TColumnLimit& limit);
// True when the control is a number edit made by SetNumberEdit.
bool IsNumberEdit(const QWidget* control);

// A date field for the keyboard, with Indonesian month names: Tab and Shift+Tab leave it (instead of walking its day, month
// and year), Left / Right / Home / End select a part to type over, Up and Down do not change the
// date behind the user's back (PgUp / PgDn step the selected part, F4 or Alt+Down open the
// calendar), and the mouse wheel changes it only while it has the focus.
void SetDateField(QDateTimeEdit* edit);

// Multi-line edits: Enter moves on like everywhere else, Ctrl+Enter starts a new line.
// (TfrmBase's key preview applies this to every memo of a window.)
