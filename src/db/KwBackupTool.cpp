/*
 * Runs a command-line tool such as a MySQL client as a child process and waits for it in a local
 * event loop. The constructor fixes program, arguments and password. SetInput and SetOutput,
 * called before Run, replace the null stdin and stdout with pipes fed by a Source and emptied into
 * a Sink. During Run, Feed keeps the input pipe filled, Drain passes output on and KeepErrors
 * collects stderr. A source or sink exception, a failed start, a crash, a caught signal and, in
 * RunChecked, a non-zero exit code all become thrown errors.
 */
#include "db/KwBackupTool.h"

#include "db/KwBackupInterrupt.h"
#include "util/KwExceptions.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Output is read in pieces of 1 MiB and at most about four are kept queued on the input; stderr is
// kept to 64 KiB for the message.
const qint64 ChunkSize = 1 << 20;
const int MostErrorBytes = 64 * 1024;

// The wait cursor while a tool runs in a window.
class WaitCursor
{
public:
    WaitCursor() : m_gui(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (m_gui)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor()
    {
        if (m_gui)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_gui;
};

// When a client stops reading its input (it ended on an error), Qt closes the pipe in the middle of
// an event loop pass and then warns about the notifier it had just disabled. The warning says
// nothing to the shop; every other message goes where it went before.
QtMessageHandler PreviousHandler = nullptr;

void QuietClosedPipe(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Only this one warning is dropped; every other message reaches the handler that was installed
    // before.
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QSocketNotifier: Invalid socket")))
        return;
    if (PreviousHandler)
        PreviousHandler(type, context, message);
}

class QuietClosedPipeScope
{
public:
    QuietClosedPipeScope() { PreviousHandler = qInstallMessageHandler(QuietClosedPipe); }
    ~QuietClosedPipeScope() { qInstallMessageHandler(PreviousHandler); }
    QuietClosedPipeScope(const QuietClosedPipeScope&) = delete;
    QuietClosedPipeScope& operator=(const QuietClosedPipeScope&) = delete;
};

} // namespace

// A tool that the kernel kills when the process that started it ends, however it ends: a client
// left behind would go on writing into the server.
class KwBackupTool::Process : public QProcess
{
public:
    // getpid runs here in the parent, so the child can compare it with its own parent.
    Process() : m_parent(::getpid()) {}

protected:
    // Runs in the child between fork and exec: async-signal-safe calls only.
    void setupChildProcess() override
    {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent ended before prctl took effect, no death signal would ever come, so the
        // child exits at once with 127.
        if (::getppid() != m_parent)
            ::_exit(127);
    }

private:
    pid_t m_parent;
};

KwBackupTool::KwBackupTool(const QString& program, const QStringList& arguments, const QString& password)
    : m_process(std::make_unique<Process>()), m_program(program)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The MySQL clients read the password from MYSQL_PWD, which keeps it off the command line.
    env.insert("MYSQL_PWD", password);
    m_process->setProcessEnvironment(env);
    m_process->setProgram(program);
    m_process->setArguments(arguments);
    // Stdin and stdout start as the null device; SetInput and SetOutput switch them to pipes.
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(m_process.get(), &QProcess::readyReadStandardError, [this] { KeepErrors(); });
}

KwBackupTool::~KwBackupTool()
{
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        // Waits up to ten seconds so the child is reaped before the QProcess is destroyed.
        m_process->waitForFinished(10000);
    }
}

QString KwBackupTool::ToolHost(const QString& host)
{
    const QString h = host.trimmed();
    return h.isEmpty() || h.compare("localhost", Qt::CaseInsensitive) == 0 ? QStringLiteral("127.0.0.1") : h;
}

QStringList KwBackupTool::ConnectionArguments(const QString& host, int port, const QString& user)
{
    // --no-defaults must come first for the MySQL clients; it keeps option files from adding
    // settings.
    return {"--no-defaults", "--host=" + ToolHost(host), "--port=" + QString::number(port), "--user=" + user,
            "--default-character-set=utf8mb4"};
}

void KwBackupTool::SetInput(const Source& source)
{
    m_source = source;
    // An empty file name turns stdin back into a pipe; the first chunk goes in on started and the
    // next ones whenever bytes have been written.
    m_process->setStandardInputFile(QString());
    QObject::connect(m_process.get(), &QProcess::started, [this] { Feed(); });
    QObject::connect(m_process.get(), &QProcess::bytesWritten, [this] { Feed(); });
}

void KwBackupTool::SetOutput(const Sink& sink)
{
    m_sink = sink;
    m_process->setStandardOutputFile(QString());
    m_process->setReadChannel(QProcess::StandardOutput);
    QObject::connect(m_process.get(), &QProcess::readyReadStandardOutput, [this] { Drain(); });
}

void KwBackupTool::KeepErrors()
{
    const QByteArray more = m_process->readAllStandardError();
    if (m_errors.size() < MostErrorBytes)
        m_errors += more.left(MostErrorBytes - m_errors.size());
}

QString KwBackupTool::Errors() const
{
    return QString::fromLocal8Bit(m_errors).trimmed();
}

QString KwBackupTool::Program() const
{
    return m_program;
}

// Keeps a few pieces in the pipe; closes it at the end of the input.
void KwBackupTool::Feed()
{
    // Stops once 4 MiB or more wait to be written, so a large dump is never read whole into
    // memory; bytesWritten calls Feed again as the pipe empties. A source exception is kept for
    // Run to rethrow and the tool is killed.
    while (!m_closed && !m_failure && m_process->state() == QProcess::Running &&
           m_process->bytesToWrite() < 4 * ChunkSize) {
        QByteArray chunk;
        bool more = false;
        try {
            more = m_source(chunk);
        } catch (...) {
            m_failure = std::current_exception();
            m_process->kill();
            return;
        }
        if (!chunk.isEmpty())
            m_process->write(chunk);
        // The source returns false with its last piece; the write channel closes after that piece
        // is queued, so the client sees the end of its input.
        if (!more) {
            m_closed = true;
            m_process->closeWriteChannel();
        }
    }
}

void KwBackupTool::Drain()
{
    // After a failure the rest of the output is left unread.
    if (!m_sink || m_failure)
        return;
    try {
        while (m_process->bytesAvailable() > 0)
            m_sink(m_process->read(ChunkSize));
    } catch (...) {
        m_failure = std::current_exception();
        m_process->kill();
    }
}

int KwBackupTool::Run()
{
    KwBackupInterrupt::check();
    QEventLoop loop;
    QObject::connect(m_process.get(), QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop,
                     &QEventLoop::quit);
    // Only FailedToStart ends the loop here; the other process errors are followed by finished.
    QObject::connect(m_process.get(), &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    // A signal ends the wait while the tool still runs; the state check below then kills it.
    if (KwBackupInterrupt* interrupt = KwBackupInterrupt::current())
        QObject::connect(interrupt, &KwBackupInterrupt::interrupted, &loop, &QEventLoop::quit);
    {
        WaitCursor cursor;
        QuietClosedPipeScope quiet;
        m_process->start();
        // User input is held back while the tool runs, so the window cannot start another action.
        if (m_process->state() != QProcess::NotRunning)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (m_process->state() != QProcess::NotRunning) {
        // Left before the tool ended: a signal.
        m_process->kill();
        m_process->waitForFinished(10000);
    }
    // Output and errors still in the pipes after the loop are taken now, before the checks below
    // use them.
    Drain();
    KeepErrors();
    // The checks run in order: source or sink failure, signal, failed start, crash; only then is
    // the exit code returned.
    if (m_failure)
        std::rethrow_exception(m_failure);
    KwBackupInterrupt::check();
    if (m_process->error() == QProcess::FailedToStart)
        throw EKwError("Program " + m_program + " tidak dapat dijalankan: " + m_process->errorString());
    const QString errors = Errors();
    if (m_process->exitStatus() != QProcess::NormalExit)
        throw EKwError("Program " + m_program + " berhenti tidak wajar" +
                       (errors.isEmpty() ? QString() : ":\r\n" + errors));
    return m_process->exitCode();
}

void KwBackupTool::RunChecked()
{
    const int code = Run();
    if (code != 0) {
        const QString errors = Errors();
        throw EKwError("Program " + m_program + " gagal (kode " + QString::number(code) + ")" +
                       (errors.isEmpty() ? QString() : ":\r\n" + errors));
    }
}
