#pragma once

#include <QObject>

class QSocketNotifier;

// While a backup or a restore runs, SIGTERM, SIGINT and SIGHUP do not end the process at once:
// they are noted, the tool being waited for is stopped (KwBackupTool), and the step unwinds
// through its clean-up (working files, the staging database, the temporary account). When the
// guard ends, the handlers that were there before are put back and a signal that arrived is
// raised again, so that the process then ends (or quits its event loop) as it would have.
// Guards nest; only the outermost one acts.
class KwBackupInterrupt : public QObject
{
    Q_OBJECT
public:
    KwBackupInterrupt();
    ~KwBackupInterrupt() override;
    KwBackupInterrupt(const KwBackupInterrupt&) = delete;
    KwBackupInterrupt& operator=(const KwBackupInterrupt&) = delete;

    // A signal has arrived while a guard is in place.
    static bool requested();
    // Throws EKwError when a signal has arrived.
    static void check();
    // The guard in place (null when none), to be told when a signal arrives.
    static KwBackupInterrupt* current();

signals:
    void interrupted();

private:
    static void handle(int signal);
    void readSignal();

    bool m_outermost = false;
    QSocketNotifier* m_notifier = nullptr;
};
