#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>

// One run of a MariaDB command-line tool (mysqldump, mysql) for a backup or a restore. The
// password reaches the tool through its environment, never its command line. The tool ends
// with the process that started it (also when that one is killed), and is stopped when the
// run is left early or a signal arrives (KwBackupInterrupt). Its standard input can be fed from
// a source piece by piece and its standard output handed to a sink as it arrives; its error
// output is kept for the message. The event loop keeps running (without user input) while the
// tool works, so that windows repaint.
class KwBackupTool
{
public:
    // Gives the next piece of input in out; returns false at the end. May throw: the tool is
    // then stopped and Run() raises that error.
    using Source = std::function<bool(QByteArray& out)>;
    using Sink = std::function<void(const QByteArray& data)>;

    KwBackupTool(const QString& program, const QStringList& arguments, const QString& password);
    ~KwBackupTool();
    KwBackupTool(const KwBackupTool&) = delete;
    KwBackupTool& operator=(const KwBackupTool&) = delete;

    void SetInput(const Source& source);
    void SetOutput(const Sink& sink);

    // Runs the tool until it ends and returns its exit code. A tool that cannot start or that
    // crashes, a source or sink that fails, and a signal raise EKwError.
    int Run();
    // Runs the tool and raises EKwError with its error output unless it ends with 0.
    void RunChecked();

    // The tool's error output.
    QString Errors() const;
    QString Program() const;

    // The host the tools are given: "localhost" (or nothing) means TCP 127.0.0.1, as for the
    // program's own connection.
    static QString ToolHost(const QString& host);
    // --no-defaults (first, as the tools demand: the workstation's option files must not
    // redirect them), host, port, user and utf8mb4.
    static QStringList ConnectionArguments(const QString& host, int port, const QString& user);

private:
    class Process;
    void Feed();
    void Drain();
    void KeepErrors();

    std::unique_ptr<Process> m_process;
    QString m_program;
    Source m_source;
    Sink m_sink;
    QByteArray m_errors;
    bool m_closed = false;
    std::exception_ptr m_failure;
};
