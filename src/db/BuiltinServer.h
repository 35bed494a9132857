#pragma once

#include <QString>

#include <memory>

// The program's own MariaDB instance ("server bawaan"): a private server whose data lives in
// the user's data folder (~/.local/share/Tokora/mariadb). Every copy of the program on this
// computer whose settings name it (localhost or 127.0.0.1, port 9393) shares one instance:
//
// - The first copy that needs it starts it (initialising the data folder the first time);
//   the instance runs on its own, so it outlives the copy that started it.
// - Each copy that uses it holds a lease: a file of its own in the data folder, locked for as
//   long as the copy runs. A copy that crashes loses its lock with its process, so its lease
//   no longer counts. The instance is stopped when the last lease is given back, unless
//   "tokora-admin server start" holds it, which keeps it running without any copy open.
// - It listens on 127.0.0.1 unless the computer serves others: the key "alamat" of section
//   "server_bawaan" in setting.ini, or "tokora-admin server start --listen ADDRESS".
// - Its login is root / pavo418, known to every copy of the program. Over the network that
//   login reaches the data but not the computer: SQL can read and write no file (an empty,
//   read-only secure_file_priv folder, and no FILE right), and the login has no SUPER right
//   (which could point the server's logs at any file), re-applied at every start.
//
// Starting, stopping and the lease count are decided under one lock file, so copies starting
// and ending at the same time see one another.
class BuiltinServer
{
public:
    static constexpr int DefaultPort = 9393;
    static const QString RootUser;     // "root"
    static const QString RootPassword; // "pavo418"
    static const QString LocalAddress; // "127.0.0.1"

    // dataDir: the folder that holds the instance (its datadir, socket, pid, log and lease files).
    explicit BuiltinServer(const QString& dataDir, int port = DefaultPort);
    ~BuiltinServer();
    BuiltinServer(const BuiltinServer&) = delete;
    BuiltinServer& operator=(const BuiltinServer&) = delete;

    QString dataDir() const { return m_dir; }
    int port() const { return m_port; }

    // The address the next start listens on (127.0.0.1 unless set).
    QString listenAddress() const { return m_listen; }
    void setListenAddress(const QString& address);

    // Starts the instance unless it runs already: initialises the data folder when it is new,
    // (re)applies the accounts, and waits until root can log in over TCP. A running instance
    // listening on another address is restarted on the new one when no copy uses it, and
    // refused otherwise. Throws EKwError with the reason.
    void start();
    // Stops the instance, whoever started it (SIGTERM, then waits for the clean shutdown).
    void stop();
    // Whether the instance of this data folder runs (its pid file names a live server of it).
    bool running() const;
    // The address the running instance listens on (empty when it does not run).
    QString runningAddress() const;
    qint64 runningPid() const;

    // A copy of the program that uses the instance. Giving it back (destroying it) stops the
    // instance when it was the last lease and nothing holds the instance.
    class Lease
    {
    public:
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

    private:
        friend class BuiltinServer;
        Lease(BuiltinServer& server, int fd, const QString& path);
        BuiltinServer& m_server;
        int m_fd;
        QString m_path;
    };
    std::unique_ptr<Lease> takeLease();
    // The leases of live copies (leases of crashed copies are removed on the way).
    int users() const;

    // "tokora-admin server start": the running instance stays up without any copy.
    void hold();
    // Ends the hold and stops the instance when no copy uses it; returns whether it stopped.
    bool releaseHold();
    bool held() const;

    // ~/.local/share/Tokora/mariadb (the user's data location, the same for the program and
    // tokora-admin).
    static QString defaultDataDir();
    // Whether an address listens for this computer only (127.0.0.1, ::1, localhost).
    static bool isLocalAddress(const QString& address);
    // Whether an address can be given to the server to listen on (an IP address or a name of
    // this computer's loopback). Throws EKwError with a message when not.
    static QString checkedAddress(const QString& address);
    // True when host and port name the built-in server: localhost or 127.0.0.1 on its port.
    static bool namesBuiltin(const QString& host, int port);
    // True when a TCP connection to host:port is accepted within timeoutMs.
    static bool answers(const QString& host, int port, int timeoutMs = 500);

    // The listening address the shop chose: key "alamat" of section "server_bawaan" in
    // AppDir + "setting.ini"; 127.0.0.1 when not set.
    static QString configuredAddress();

    // The program-wide instance and this copy's lease. When host and port name the built-in
    // server: starts it when it does not run (and nothing else answers on its port), takes
    // this copy's lease, and returns true when it was started. Otherwise does nothing and
    // returns false. Throws EKwError when it cannot start.
    static bool ensureRunningFor(const QString& host, int port);
    // Gives back this copy's lease (stopping the instance when it was the last user).
    static void shutdown();
    // Whether ensureRunningFor may start a server at all (on by default; tests switch it off
    // so that they never start one on the real port).
    static bool autoStart();
    static void setAutoStart(bool on);
    // Where the program-wide instance lives (tests point it at a folder and port of their own).
    static void setProgramLocation(const QString& dataDir, int port);
    static QString programDataDir();
    static int programPort();

private:
    class StartLock;

    QString dataPath() const;
    QString filesPath() const;
    QString tmpPath() const;
    QString socketPath() const;
    QString pidPath() const;
    QString logPath() const;
    QString leasesPath() const;
    QString holdPath() const;
    QString lockPath() const;
    QString readyMarkerPath() const;
    QString installedMarkerPath() const;
    bool initialised() const;
    void initialise();
    bool installDatadir(QString& output);
    void prepareFolders();
    QString writeInitFile(bool firstStart) const;
    void startLocked();
    void stopLocked();
    void waitUntilReady(qint64 pid, bool firstStart);
    void releaseLease(Lease& lease);
    QString logTail() const;

    QString m_dir;
    int m_port;
    QString m_listen;
};
