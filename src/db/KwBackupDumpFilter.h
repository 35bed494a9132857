#pragma once

#include <QByteArray>
#include <QString>

// Reads a dump on its way to the mysql client and stops what a backup of one database never
// holds, with a message that says what was found and where:
//   - client commands (\! system, source, \u, connect, quit, ...) anywhere outside strings;
//   - statements that select, create, change or drop a database (USE, CREATE DATABASE,
//     CREATE SCHEMA, DROP/ALTER DATABASE, also inside /*! */ comments and after other
//     statements on the same line), which a dump made with --databases starts with;
//   - statements about accounts, the server or files (GRANT, CREATE USER, LOAD DATA, ...).
// It follows strings, quoted names, comments and the DELIMITER changes of routines the way the
// client does, so statements are seen where the client would cut them. The accounts that
// created procedures, views and triggers (DEFINER=...) are left out, so that they belong to the
// account that restores. At the end the dump must not stop inside a statement, and a dump
// written by mysqldump must reach its last statement: a file cut short is refused.
//
// The server's rights are the barrier (the client runs in --sandbox mode under an account that
// reaches one staging database only); this reading gives the clear message before anything of
// such a file is executed.
class KwBackupDumpFilter
{
public:
    explicit KwBackupDumpFilter(const QString& shownName);

    // Checks the next piece of the dump and returns what goes to the client. Throws EKwError
    // (in Indonesian) for anything refused.
    QByteArray feed(const char* data, qint64 size);
    QByteArray feed(const QByteArray& data) { return feed(data.constData(), data.size()); }
    // The dump has ended: returns the rest, or throws when it is cut short or holds nothing.
    QByteArray finish();

    // A statement other than a session setting (SET ...) has been passed: a dump of several
    // databases would have shown itself before this.
    bool contentStarted() const { return m_contentStarted; }

    // The message for a dump that selects or creates its own database (made with --databases).
    static QString DatabasesDumpMessage(const QString& shownName, qint64 line);

private:
    enum State
    {
        Code,
        SingleQuoted,
        DoubleQuoted,
        BackQuoted,
        LineComment,
        BlockComment
    };

    void processLine(const char* begin, const char* end, QByteArray& out);
    void scan(const char* p, const char* end);
    const char* scanCode(const char* p, const char* end);
    bool clientCommandLine(const char* p, const char* end);
    void addToHead(char c);
    void endStatement();
    void checkHead();
    [[noreturn]] void refuse(const QString& what) const;

    QString m_name;
    QByteArray m_partial; // the start of a line whose end has not arrived
    QByteArray m_delimiter = ";";
    State m_state = Code;
    bool m_executable = false;    // inside /*! ... */
    bool m_escapePending = false; // a backslash in a string ended the last piece
    bool m_midLine = false;       // the last piece ended inside a line
    bool m_statementEmpty = true;
    bool m_headChecked = false;
    bool m_pendingSpace = false;
    QByteArray m_head; // the statement's start: capitals, blanks collapsed, comments left out
    QByteArray m_firstHead;
    QByteArray m_lastHead;
    qint64 m_line = 0;
    qint64 m_statementLine = 0;
    qint64 m_statements = 0;
    bool m_contentStarted = false;
};
