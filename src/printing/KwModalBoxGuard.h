#pragma once

#include <QStringList>
#include <QTimer>

// While it lives, any message box that a library opens on its own (the report engine
// does so for a wrong script) is closed at once and its text kept, so that a print
// without a display never waits for a click and the error reaches the program's own
// reporting.
class TKwModalBoxGuard
{
public:
    TKwModalBoxGuard();
    ~TKwModalBoxGuard();
    const QStringList& messages() const { return m_messages; }

private:
    void sweep();
    QTimer m_timer;
    QStringList m_messages;
};
