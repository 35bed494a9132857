#pragma once

// Drives windows the way a clerk does: keys pressed on whatever has the focus, nothing set
// into widgets directly.
//
//   Keys("DUS{Tab}Dus besar{Enter}{Enter}");
//
// Plain text is typed; a name in braces is one key, with modifiers in front:
// {Tab} {Backtab} {Enter} {Esc} {Space} {Up} {Down} {Left} {Right} {Home} {End} {PgUp} {PgDn}
// {Insert} {Delete} {Backspace} {F1}..{F12}, {Ctrl+Enter}, {Alt+Down}, {Shift+Delete}, {Alt+S},
// {Ctrl+S}; "{{" types a brace. {Pick:TfrmDataSatuan:dus} presses F4 on a lookup field and, in
// the picker that opens, types "dus" and chooses with Ctrl+Enter.

#include <QString>
#include <QWidget>
#include <functional>

// Presses the keys on the focused widget (the active window when nothing has the focus).
// A key that opens a modal window returns when that window has closed.
void Keys(const QString& script);

// Runs `then` on the next modal window of that class (its metaObject's className; empty for
// any) once it is shown and active; used before the key that opens it. `then` usually presses
// the keys that close it.
void WhenModalOpens(const QString& className, const std::function<void(QWidget*)>& then);

// A picker opened by the next key: types the search text and chooses with Ctrl+Enter.
void WhenPickerOpens(const QString& className, const QString& search);

// The widget that has the focus now.
QWidget* Focused();
