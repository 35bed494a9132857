#pragma once

#include <QString>

#include <memory>

class QProcess;

// The program's own MariaDB instance ("server bawaan"): a private server whose data lives in the
// user's data folder, listening on 127.0.0.1 only. It is initialised the first time it is needed,
// started when the settings name it and nothing answers on its port, and stopped when the program
// that started it ends. A shop whose other computers must reach the database runs MariaDB as a
// system service instead.
class BuiltinServer
{
public:
    static constexpr int DefaultPort = 9393;
    static const QString RootUser;     // "root"
    static const QString RootPassword; // "pavo418"

    // dataDir: the folder that holds the instance (its datadir, socket, pid and log files).
    explicit BuiltinServer(const QString& dataDir, int port = DefaultPort);
    ~BuiltinServer(); // stops the instance when this object started it
    BuiltinServer(const BuiltinServer&) = delete;
    BuiltinServer& operator=(const BuiltinServer&) = delete;

    // Initialises the datadir when it is new, starts the server, sets the root password (first
    // start) and waits until root can log in over TCP. Throws EKwError with the reason.
    void start();
    // Stops the instance this object started (SIGTERM, then waits for the clean shutdown).
    void stop();
    bool running() const;

    QString dataDir() const { return m_dir; }
    int port() const { return m_port; }

    // ~/.local/share/Tokora/mariadb (the application's data location).
    static QString defaultDataDir();
    // True when host and port name the built-in server: localhost or 127.0.0.1 on port 9393.
    static bool namesBuiltin(const QString& host, int port);
    // True when a TCP connection to host:port is accepted within timeoutMs.
    static bool answers(const QString& host, int port, int timeoutMs = 500);

    // The program-wide instance. When host and port name the built-in server and nothing answers
    // there, starts it in defaultDataDir() (throws EKwError when it cannot) and returns true;
    // otherwise returns false and does nothing.
    static bool ensureRunningFor(const QString& host, int port);
    // Stops the program-wide instance if this program started it.
    static void shutdown();
    // Whether ensureRunningFor may start a server at all (on by default; tests switch it off so
    // that they never start one on the real port).
    static bool autoStart();
    static void setAutoStart(bool on);

private:
    QString dataPath() const;
    QString socketPath() const;
    QString pidPath() const;
    QString logPath() const;
    QString readyMarkerPath() const;
    QString installedMarkerPath() const;
    bool initialised() const;
    void initialise();
    bool installDatadir(QString& output);
    QString writeInitFile() const;
    void waitUntilReady(bool firstStart);
    QString logTail() const;

    QString m_dir;
    int m_port;
    std::unique_ptr<QProcess> m_process;
};
