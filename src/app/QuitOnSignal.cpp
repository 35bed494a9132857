/*
 * Turns SIGTERM, SIGINT and SIGHUP into an orderly exit of the event loop. The handler writes the
 * signal number as one byte into one end of a socket pair. A QSocketNotifier on the other end runs
 * readSignal in the event loop, which reads the byte and exits the loop with 0.
 */
#include "app/QuitOnSignal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int signalPipe[2] = {-1, -1};
const int handledSignals[] = {SIGTERM, SIGINT, SIGHUP};
} // namespace

QuitOnSignal::QuitOnSignal(QObject* parent) : QObject(parent)
{
    // On failure no handler is installed, so the signals keep their default effect.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    m_notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitOnSignal::readSignal);
    struct sigaction action = {};
    action.sa_handler = &QuitOnSignal::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : handledSignals)
        ::sigaction(s, &action, nullptr);
}

QuitOnSignal::~QuitOnSignal()
{
    for (int s : handledSignals)
        ::signal(s, SIG_DFL);
    if (signalPipe[0] >= 0) {
        ::close(signalPipe[0]);
        ::close(signalPipe[1]);
        signalPipe[0] = signalPipe[1] = -1;
    }
}

void QuitOnSignal::handle(int signal)
{
    // Only async-signal-safe work here: the event loop picks the byte up.
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

void QuitOnSignal::readSignal()
{
    char byte = 0;
    [[maybe_unused]] const ssize_t got = ::read(signalPipe[1], &byte, 1);
    QCoreApplication::exit(0);
}
