#pragma once

#include <QString>
#include <QWidget>
#include <functional>

// A person at the keyboard: keys go to whatever has the focus, and the modal windows that a
// key opens (pickers, dialogs) are answered by steps that run once they are up.
namespace KeyboardSteps {

// The widget with the keyboard focus (the window is made active first).
QWidget* Focus();
// Types text / presses a key on the focused widget.
void Type(const QString& text);
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Runs steps on the next modal window that opens above `below` (null: any), and rejects it
// if the steps leave it open, so a failed step never leaves the test waiting.
void WhenModalOpens(const std::function<void(QWidget*)>& steps, QWidget* below = nullptr);
// A picker: types the search into its focused search box and chooses with Ctrl+Enter.
void ChooseInPicker(const QString& search, QWidget* below = nullptr);
// Presses Tab until the widget has the focus, as a person reaches a field or button of the
// window (at most `most` presses); true when it got there.
bool TabTo(QWidget* widget, int most = 40);
// Waits until the condition holds (at most timeoutMs), processing events.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000);

} // namespace KeyboardSteps
