/*
 * Turns SIGTERM, SIGINT and SIGHUP into a flag and a Qt signal while a guard lives. The outermost
 * guard installs a handler that keeps the first signal's number and writes a byte into one end of
 * a non-blocking socket pair. A QSocketNotifier on the other end runs readSignal in the event
 * loop, which emits interrupted. Its destructor puts back the saved handlers, closes the pair and
 * raises the kept signal again.
 */
#include "db/KwBackupInterrupt.h"

#include "util/KwExceptions.h"

#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const int Signals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction Previous[3];
int Pipe[2] = {-1, -1};
volatile std::sig_atomic_t Caught = 0;
KwBackupInterrupt* Current = nullptr;

} // namespace

KwBackupInterrupt::KwBackupInterrupt()
{
    // A guard made while another is in place returns here with m_outermost false, so its
    // destructor does nothing.
    if (Current)
        return;
    // If the pair cannot be made, no handler is installed and the signals keep their previous
    // effect.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, Pipe) != 0)
        return;
    m_outermost = true;
    Current = this;
    Caught = 0;
    m_notifier = new QSocketNotifier(Pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &KwBackupInterrupt::readSignal);
    struct sigaction action = {};
    action.sa_handler = &KwBackupInterrupt::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i)
        ::sigaction(Signals[i], &action, &Previous[i]);
}

KwBackupInterrupt::~KwBackupInterrupt()
{
    if (!m_outermost)
        return;
    for (int i = 0; i < 3; ++i)
        ::sigaction(Signals[i], &Previous[i], nullptr);
    delete m_notifier;
    ::close(Pipe[0]);
    ::close(Pipe[1]);
    Pipe[0] = Pipe[1] = -1;
    Current = nullptr;
    const int caught = Caught;
    Caught = 0;
    // Everything inside the guard has been cleaned up: the signal now does what it would have.
    if (caught)
        ::raise(caught);
}

bool KwBackupInterrupt::requested()
{
    return Caught != 0;
}

void KwBackupInterrupt::check()
{
    if (requested())
        throw EKwError("Proses dihentikan oleh sistem (sinyal).");
}

KwBackupInterrupt* KwBackupInterrupt::current()
{
    return Current;
}

void KwBackupInterrupt::handle(int signal)
{
    // Only async-signal-safe work here: the event loop picks the byte up.
    if (!Caught)
        Caught = signal;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(Pipe[0], &byte, 1);
}

void KwBackupInterrupt::readSignal()
{
    char byte = 0;
    // The socket is non-blocking, so this empties every queued byte and stops when read reports
    // nothing left.
    while (::read(Pipe[1], &byte, 1) > 0) {
    }
    emit interrupted();
}
