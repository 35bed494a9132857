/*
 * Checks a dump's text while it streams to the mysql client, returning the bytes to pass on and
 * throwing EKwError to refuse it. feed cuts the input into lines, carrying an unfinished line
 * across calls, and processLine lets DELIMITER lines through, scans the rest and strips DEFINER
 * clauses. scan is a state machine over quotes and comments that persists across lines and calls.
 * It builds an upper-cased head for each statement, which checkHead judges. finish must follow the
 * last feed: it flushes the carried line and refuses a stream that ends inside text, a comment or
 * a statement.
 */
#include "db/KwBackupDumpFilter.h"

#include "util/KwExceptions.h"

#include <QRegularExpression>
#include <QStringList>

#include <cctype>
#include <cstring>

namespace {

// What is kept of a statement to judge it (its start, and a SET statement whole).
constexpr int KeptText = 4096;
// A "line" longer than this is read in pieces (a hostile file need not have line breaks).
constexpr int LongestLine = 16 * 1024 * 1024;
// Header lines of routines, views and triggers are short; longer lines carry data.
constexpr int LongestDefinerLine = 64 * 1024;

// These are words the client takes as its own commands when they open a line at a statement's
// start. They are matched whole and lower-cased in clientCommandLine.
const char* const ClientCommands[] = {
    "?",       "charset", "clear",  "connect",   "delimiter", "edit",  "ego",     "exit", "go",
    "help",    "nopager", "notee",  "nowarning", "pager",     "print", "prompt",  "quit", "rehash",
    "sandbox", "source",  "status", "system",    "tee",       "use",   "warnings"};

bool isBlank(char c)
{
    // These are the six bytes std::isspace accepts in the C locale, tested without depending on
    // the locale.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

char upper(char c)
{
    // Upper-cases ASCII letters only, so matching never depends on the locale; bytes of multi-byte
    // UTF-8 pass unchanged.
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// Bytes that can change the reading state in code; a run of other bytes is skipped at once
// once the statement's start has been kept.
struct SpecialBytes
{
    // The table is indexed by unsigned byte value. Every entry is false except the listed quote,
    // comment, escape, ';' and blank bytes.
    bool table[256] = {};
    SpecialBytes()
    {
        for (unsigned char c :
             {'\'', '"', '`', '#', '-', '/', '*', '\\', ';', ' ', '\t', '\r', '\n', '\f', '\v'})
            table[c] = true;
    }
};
const SpecialBytes Special;

// The words of a statement's start: runs of letters, digits, _ and $.
QList<QByteArray> words(const QByteArray& text, int most)
{
    QList<QByteArray> out;
    int i = 0;
    // Stops after `most` words. checkHead asks for 4, enough for "CREATE OR REPLACE VIEW".
    while (i < text.size() && out.size() < most) {
        while (i < text.size() && !(std::isalnum(uchar(text[i])) || text[i] == '_' || text[i] == '$'))
            ++i;
        const int start = i;
        while (i < text.size() && (std::isalnum(uchar(text[i])) || text[i] == '_' || text[i] == '$'))
            ++i;
        if (i > start)
            out << text.mid(start, i - start);
    }
    return out;
}

// A header line of a procedure, function, view, trigger or event names the account that
// created it; the line is kept without that account.
QByteArray withoutDefiner(const QByteArray& line)
{
    static const QRegularExpression definer("DEFINER\\s*=\\s*(?:`(?:[^`]|``)*`|'(?:[^']|'')*'|[^\\s@]+)@(?:`("
                                            "?:[^`]|``)*`|'(?:[^']|'')*'|[^\\s*]+)\\s*",
                                            QRegularExpression::CaseInsensitiveOption);
    // Every DEFINER clause on the line is removed, not only the first.
    return QString::fromUtf8(line).remove(definer).toUtf8();
}

bool mayNameDefiner(const char* begin, const char* end)
{
    // Lines over 64 KiB are taken as data, so the regular expression never runs over a long INSERT
    // line.
    if (end - begin > LongestDefinerLine)
        return false;
    while (begin < end && isBlank(*begin))
        ++begin;
    const QByteArray line = QByteArray::fromRawData(begin, int(end - begin));
    const bool header = line.startsWith("/*!") || line.startsWith("CREATE") || line.startsWith("create");
    return header && (line.contains("DEFINER") || line.contains("definer"));
}

} // namespace

KwBackupDumpFilter::KwBackupDumpFilter(const QString& shownName) : m_name(shownName) {}

QString KwBackupDumpFilter::DatabasesDumpMessage(const QString& shownName, qint64 line)
{
    return "File backup " + shownName + " ditolak: baris " + QString::number(line) +
           " memilih atau membuat database sendiri (USE / CREATE DATABASE), seperti dump "
           "yang dibuat dengan mysqldump --databases atau --all-databases. Database tidak diubah.\r\n"
           "Buat backup dengan tombol \"Backup data\" (atau tokora-admin backup), atau dump satu database "
           "tanpa --databases: mysqldump --routines NAMA_DATABASE > backup.sql";
}

void KwBackupDumpFilter::refuse(const QString& what) const
{
    throw EKwError("File backup " + m_name + " ditolak: " + what + " (baris " + QString::number(m_line) +
                   "). Database tidak diubah.");
}

QByteArray KwBackupDumpFilter::feed(const char* data, qint64 size)
{
    QByteArray out;
    // The reserve covers this chunk plus a carried line capped at LongestDefinerLine; the buffer
    // still grows when a rewrite needs more.
    out.reserve(int(size + qMin<qint64>(m_partial.size(), LongestDefinerLine)));
    const char* p = data;
    const char* end = data + size;
    // A line left over from the previous call is completed with this chunk's bytes up to its first
    // newline.
    if (!m_partial.isEmpty()) {
        const char* newline = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* lineEnd = newline ? newline + 1 : end;
        m_partial.append(p, int(lineEnd - p));
        p = lineEnd;
        if (newline) {
            processLine(m_partial.constData(), m_partial.constData() + m_partial.size(), out);
            m_partial.clear();
        } else if (m_partial.size() > LongestLine) {
            // No line end in sight: read what there is as a piece of a line.
            if (!m_midLine)
                ++m_line;
            m_midLine = true;
            // An oversized piece is scanned but is not checked for client commands or DEFINER.
            // m_midLine keeps the next piece from counting as a new line, so m_line stays the
            // number of the line being read.
            scan(m_partial.constData(), m_partial.constData() + m_partial.size());
            out += m_partial;
            m_partial.clear();
        }
    }
    // Complete lines are processed in place in the chunk; only the tail without a newline is
    // copied into m_partial.
    while (p < end) {
        const char* newline = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!newline) {
            m_partial.append(p, int(end - p));
            break;
        }
        processLine(p, newline + 1, out);
        p = newline + 1;
    }
    return out;
}

QByteArray KwBackupDumpFilter::finish()
{
    QByteArray out;
    // A last line without a newline is processed here.
    if (!m_partial.isEmpty()) {
        processLine(m_partial.constData(), m_partial.constData() + m_partial.size(), out);
        m_partial.clear();
    }
    const QString cut = "File backup " + m_name + " tidak lengkap (terpotong): ";
    // These checks read the state scan left behind: an open quote, an open block or executable
    // comment, or a statement without its delimiter all mean the file was cut short.
    if (m_state == SingleQuoted || m_state == DoubleQuoted || m_state == BackQuoted)
        throw EKwError(cut + "berakhir di dalam teks. Database tidak diubah.");
    if (m_state == BlockComment || m_executable)
        throw EKwError(cut + "berakhir di dalam komentar. Database tidak diubah.");
    if (!m_statementEmpty)
        throw EKwError(cut + "perintah terakhir (baris " + QString::number(m_statementLine) +
                       ") tidak diakhiri " + QString::fromUtf8(m_delimiter) + ". Database tidak diubah.");
    // Only non-empty statements are counted, so a file of only comments and blanks is refused.
    if (m_statements == 0)
        throw EKwError("File backup " + m_name + " tidak berisi data database. Database tidak diubah.");
    // mysqldump puts its session settings back as its very last statement.
    if (m_firstHead.startsWith("SET @OLD_CHARACTER_SET_CLIENT") && !m_lastHead.startsWith("SET SQL_NOTES"))
        throw EKwError(cut + "akhir dump dari mysqldump tidak ada. Database tidak diubah.");
    return out;
}

void KwBackupDumpFilter::processLine(const char* begin, const char* end, QByteArray& out)
{
    // A line whose earlier piece was already scanned is not a new line and is never taken as a
    // client command.
    const bool lineStart = !m_midLine;
    if (lineStart)
        ++m_line;
    m_midLine = false;
    // This is the only place the client reads its commands: a line start in plain code, outside an
    // executable comment and before any statement text. Such a line is passed on without being
    // scanned.
    if (lineStart && m_state == Code && !m_executable && m_statementEmpty && clientCommandLine(begin, end)) {
        out.append(begin, int(end - begin));
        return;
    }
    scan(begin, end);
    // Only header lines that may name a definer are rewritten; all other lines are copied as they
    // are.
    if (mayNameDefiner(begin, end))
        out += withoutDefiner(QByteArray(begin, int(end - begin)));
    else
        out.append(begin, int(end - begin));
}

// The client takes a line that starts a statement with one of its command words as a command.
// DELIMITER is the one a dump needs (routines); every other is refused.
bool KwBackupDumpFilter::clientCommandLine(const char* p, const char* end)
{
    while (p < end && isBlank(*p))
        ++p;
    // The command word ends at a blank or ';', so "quit;" is recognised too.
    const char* wordStart = p;
    while (p < end && !isBlank(*p) && *p != ';')
        ++p;
    const QByteArray word = QByteArray(wordStart, int(p - wordStart)).toLower();
    if (word.isEmpty())
        return false;
    bool command = false;
    for (const char* name : ClientCommands)
        command = command || word == name;
    if (!command)
        return false;
    // USE gets the --databases message, since such a dump selects a database of its own.
    if (word == "use")
        throw EKwError(DatabasesDumpMessage(m_name, m_line));
    if (word != "delimiter")
        refuse("memuat perintah klien mysql \"" + QString::fromUtf8(word) +
               "\" yang tidak dijalankan restore");
    while (p < end && isBlank(*p))
        ++p;
    // The argument is the next run of non-blanks: "DELIMITER $$" sets m_delimiter to "$$", which
    // scanCode then matches.
    const char* argument = p;
    while (p < end && !isBlank(*p))
        ++p;
    if (p == argument)
        refuse("DELIMITER tanpa tanda pemisah");
    m_delimiter = QByteArray(argument, int(p - argument));
    return true;
}

void KwBackupDumpFilter::addToHead(char c)
{
    // The first byte of a statement resets the head and records its line for finish's message
    // about an unfinished statement.
    if (m_statementEmpty) {
        m_statementEmpty = false;
        m_statementLine = m_line;
        m_head.clear();
        m_pendingSpace = false;
    }
    // Once the head has been checked, bytes still mark the statement as non-empty but are no
    // longer kept.
    if (m_headChecked)
        return;
    if (m_pendingSpace) {
        m_head += ' ';
        m_pendingSpace = false;
    }
    m_head += upper(c);
    // The head is judged as soon as KeptText bytes are kept, so a long statement never keeps more
    // than that.
    if (m_head.size() >= KeptText)
        checkHead();
}

void KwBackupDumpFilter::scan(const char* p, const char* end)
{
    // A backslash at the end of the previous piece escapes this piece's first byte, which is
    // skipped.
    if (m_escapePending && p < end) {
        m_escapePending = false;
        ++p;
    }
    while (p < end) {
        switch (m_state) {
        case SingleQuoted:
        case DoubleQuoted: {
            // A backslash escapes the next byte. A doubled quote closes the text and reopens it in
            // Code, which gives the same reading.
            const char quote = m_state == SingleQuoted ? '\'' : '"';
            while (p < end) {
                const char c = *p++;
                if (!m_headChecked)
                    addToHead(c);
                if (c == '\\') {
                    if (p == end) {
                        m_escapePending = true;
                        break;
                    }
                    if (!m_headChecked)
                        addToHead(*p);
                    ++p;
                } else if (c == quote) {
                    m_state = Code;
                    break;
                }
            }
            break;
        }
        // Back quotes have no escape; a doubled back quote closes and reopens the same way.
        case BackQuoted:
            while (p < end) {
                const char c = *p++;
                if (!m_headChecked)
                    addToHead(c);
                if (c == '`') {
                    m_state = Code;
                    break;
                }
            }
            break;
        case LineComment:
            // A line comment ends at its newline, which counts as a space between words.
            while (p < end) {
                if (*p++ == '\n') {
                    m_state = Code;
                    m_pendingSpace = !m_statementEmpty;
                    break;
                }
            }
            break;
        case BlockComment:
            while (p < end) {
                if (p[0] == '*' && p + 1 < end && p[1] == '/') {
                    p += 2;
                    m_state = Code;
                    m_pendingSpace = !m_statementEmpty;
                    break;
                }
                ++p;
            }
            break;
        case Code:
            p = scanCode(p, end);
            break;
        }
    }
}

const char* KwBackupDumpFilter::scanCode(const char* p, const char* end)
{
    // Only the first delimiter byte is tested first; a longer delimiter is confirmed with memcmp.
    const char delimiter = m_delimiter.at(0);
    while (p < end) {
        const char c = *p;
        if (c == delimiter && (m_delimiter.size() == 1 ||
                               (end - p >= m_delimiter.size() &&
                                std::memcmp(p, m_delimiter.constData(), size_t(m_delimiter.size())) == 0))) {
            // Delimiters are recognised only in code, never inside quotes or comments, because
            // those states are handled in scan.
            endStatement();
            p += m_delimiter.size();
            continue;
        }
        // While the head is still open, each plain byte joins it; after checkHead, a run of plain
        // bytes is skipped in one loop.
        if (!Special.table[uchar(c)] && c != delimiter) {
            if (m_headChecked && !m_statementEmpty) {
                // The statement's start is kept: skip a run of plain bytes at once.
                while (p < end && !Special.table[uchar(*p)] && *p != delimiter)
                    ++p;
            } else {
                addToHead(c);
                ++p;
            }
            continue;
        }
        // A blank sets a pending space only inside a statement, so leading blanks do not start
        // one.
        if (isBlank(c)) {
            m_pendingSpace = !m_statementEmpty;
            ++p;
            continue;
        }
        const char next = p + 1 < end ? p[1] : '\0';
        switch (c) {
        case '\'':
        case '"':
        case '`':
            // The opening quote joins the head, and scan's quoted states take over.
            addToHead(c);
            m_state = c == '\'' ? SingleQuoted : c == '"' ? DoubleQuoted : BackQuoted;
            return p + 1;
        case '#':
            m_state = LineComment;
            return p + 1;
        case '-':
            // "--" opens a comment only when followed by a blank, a control byte or the end of the
            // piece, so "a--b" stays code.
            if (next == '-' && (p + 2 >= end || uchar(p[2]) <= ' ')) {
                m_state = LineComment;
                return p + 2;
            }
            break;
        case '/':
            if (next == '*') {
                const char third = p + 2 < end ? p[2] : '\0';
                const char fourth = p + 3 < end ? p[3] : '\0';
                if (!m_executable && (third == '!' || ((third == 'M' || third == 'm') && fourth == '!'))) {
                    // Executable comment: its content is code, after the version number.
                    m_executable = true;
                    p += third == '!' ? 3 : 4;
                    while (p < end && *p >= '0' && *p <= '9')
                        ++p;
                    m_pendingSpace = !m_statementEmpty;
                    continue;
                }
                m_state = BlockComment;
                return p + 2;
            }
            break;
        case '*':
            if (m_executable && next == '/') {
                m_executable = false;
                m_pendingSpace = !m_statementEmpty;
                p += 2;
                continue;
            }
            break;
        case '\\':
            if (next == 'N') { // the client's short form of NULL
                addToHead('\\');
                addToHead('N');
                p += 2;
                continue;
            }
            if (next == '-') {
                // Sandbox mode on (mysqldump's first line); the client runs in it anyway. The rest
                // of the line belongs to the command, up to the end of an executable comment.
                p += 2;
                while (p < end && *p != '\n' && !(m_executable && p[0] == '*' && p + 1 < end && p[1] == '/'))
                    ++p;
                continue;
            }
            // Any other backslash in code starts a client command such as "\q", and is refused.
            refuse("memuat perintah klien mysql \"\\" + QString(QChar::fromLatin1(next)).trimmed() +
                   "\" yang tidak dijalankan restore");
        default:
            break;
        }
        addToHead(c);
        ++p;
    }
    return p;
}

void KwBackupDumpFilter::endStatement()
{
    // A bare delimiter ends no statement and is not counted.
    if (m_statementEmpty) {
        m_pendingSpace = false;
        return;
    }
    // A statement shorter than KeptText has its head judged here, at its delimiter.
    if (!m_headChecked)
        checkHead();
    // The first 80 bytes of the head are kept so finish can compare the first and last statements.
    const QByteArray head = m_head.left(80).trimmed();
    if (m_statements == 0)
        m_firstHead = head;
    m_lastHead = head;
    ++m_statements;
    // The content starts at the first statement that is not a SET; contentStarted() tells the
    // caller that the leading settings are past.
    if (!head.startsWith("SET ") && head != "SET")
        m_contentStarted = true;
    m_statementEmpty = true;
    m_headChecked = false;
    m_pendingSpace = false;
    m_head.clear();
}

void KwBackupDumpFilter::checkHead()
{
    m_headChecked = true;
    // The head is upper-cased, so every comparison below uses upper-case words.
    const QList<QByteArray> w = words(m_head, 4);
    auto word = [&w](int i) { return i < w.size() ? w.at(i) : QByteArray(); };
    const QString shown = QString::fromUtf8(m_head.left(60)).simplified();
    const QByteArray first = word(0);
    // CREATE [OR REPLACE] what
    const QByteArray object = word(first == "CREATE" && word(1) == "OR" && word(2) == "REPLACE" ? 3 : 1);

    // USE and CREATE DATABASE/SCHEMA get the --databases message, while DROP or ALTER of a
    // database is refused with its own text.
    if (first == "USE" || (first == "CREATE" && (object == "DATABASE" || object == "SCHEMA")))
        throw EKwError(DatabasesDumpMessage(m_name, m_line));
    if ((first == "DROP" || first == "ALTER") && (word(1) == "DATABASE" || word(1) == "SCHEMA"))
        refuse("mengubah atau menghapus database (" + shown + ")");

    static const QList<QByteArray> forbidden = {"GRANT",    "REVOKE", "INSTALL", "UNINSTALL",
                                                "SHUTDOWN", "KILL",   "FLUSH",   "PURGE",
                                                "RESET",    "BINLOG", "CHANGE",  "LOAD"};
    // Statements that create, drop, alter or rename users, roles or servers act outside the
    // database and are refused.
    const bool accounts = (first == "CREATE" || first == "DROP" || first == "ALTER" || first == "RENAME") &&
                          (object == "USER" || object == "ROLE" || object == "SERVER" || word(1) == "USER" ||
                           word(1) == "ROLE" || word(1) == "SERVER");
    const bool replication = (first == "START" || first == "STOP") &&
                             (word(1) == "SLAVE" || word(1) == "REPLICA" || word(1) == "ALL");
    // SET is allowed for session variables; password, global, role and default-role settings are
    // refused.
    const bool global =
        first == "SET" && (word(1) == "PASSWORD" || word(1) == "GLOBAL" || word(1) == "ROLE" ||
                           word(1) == "DEFAULT" || m_head.contains("@@GLOBAL."));
    if (forbidden.contains(first) || accounts || replication || global)
        refuse("memuat perintah yang tidak termasuk backup database (" + shown + ")");

    // The client reads strings by the SQL mode; these modes would change where a string ends.
    if (first == "SET" && m_head.contains("SQL_MODE")) {
        // ANSI matches only as a whole mode name, so it is not found inside a longer name such as
        // ANSI_QUOTES.
        static const QRegularExpression modes("NO_BACKSLASH_ESCAPES|ANSI_QUOTES|(^|[^A-Z_])ANSI([^A-Z_]|$)");
        if (QString::fromUtf8(m_head).contains(modes))
            refuse("memakai mode SQL yang tidak didukung restore (" + shown + ")");
    }
}
