#pragma once

#include <QObject>

class QSocketNotifier;

// Ends the event loop in an orderly way when the program is asked to stop by SIGTERM, SIGINT or
// SIGHUP (the desktop session ending, Ctrl+C), so that what runs after the loop still happens:
// the built-in database server is stopped instead of being left behind.
class QuitOnSignal : public QObject
{
    Q_OBJECT
public:
    explicit QuitOnSignal(QObject* parent = nullptr);
    ~QuitOnSignal() override;

private:
    static void handle(int signal);
    void readSignal();
    QSocketNotifier* m_notifier = nullptr;
};
