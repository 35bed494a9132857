/*
 * Splits an SQL script into statements and runs them one by one on the program's connection.
 * ScriptSplitter walks the text once, holding the read position, the text of the current statement
 * and whether that text holds anything but blanks and plain comments. A statement is emitted only
 * when it has such content. Execute splits Script at Delimiter, sends each statement through
 * ExecSQL, and either rethrows the first EDatabaseError or records it in Failures, calling
 * Progress after every statement.
 */
#include "db/KwScriptRunner.h"

#include "db/KwDBModule.h"

#include <QRegularExpression>

namespace {
// Splits a script into statements; see TKwScriptRunner.
class ScriptSplitter
{
public:
    ScriptSplitter(const QString& script, const QString& delimiter)
        : m_text(script), m_delimiter(delimiter.isEmpty() ? QStringLiteral(";") : delimiter)
    {
    }

    QStringList Split()
    {
        while (m_pos < m_text.size()) {
            // A DELIMITER line is only recognised while the current statement holds no content and
            // only at a line start; any blanks or comments gathered before it are dropped.
            if (!m_hasContent && AtLineStart() && TakeDelimiterCommand())
                continue;
            if (m_text.midRef(m_pos).startsWith(m_delimiter)) {
                m_pos += m_delimiter.size();
                FinishStatement();
                continue;
            }
            const QChar c = m_text[m_pos];
            if (c == '\'' || c == '"' || c == '`')
                TakeQuoted(c);
            else if (c == '/' && Next() == '*')
                TakeBlockComment();
            else if ((c == '-' && Next() == '-' &&
                      (m_pos + 2 >= m_text.size() || m_text[m_pos + 2].isSpace())) ||
                     c == '#')
                TakeLineComment();
            else
                TakeChar();
        }
        // The text after the last delimiter becomes a statement too, so a script without a
        // trailing ";" loses nothing.
        FinishStatement();
        return m_statements;
    }

private:
    QChar Next() const { return m_pos + 1 < m_text.size() ? m_text[m_pos + 1] : QChar(); }

    bool AtLineStart() const
    {
        // Only blanks may stand between the position and the previous newline; the start of the
        // text also counts as a line start.
        for (int i = m_pos - 1; i >= 0; --i) {
            if (m_text[i] == '\n')
                return true;
            if (!m_text[i].isSpace())
                return false;
        }
        return true;
    }

    // "DELIMITER x" on a line of its own, as the command-line client understands it.
    bool TakeDelimiterCommand()
    {
        // The \G anchor makes the match start exactly at m_pos. For example, "DELIMITER $$\n" sets
        // the delimiter to "$$" and skips past the newline.
        static const QRegularExpression command("\\G[ \\t]*DELIMITER[ \\t]+(\\S+)[ \\t]*(?:\\r?\\n|$)",
                                                QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = command.match(m_text, m_pos);
        if (!m.hasMatch())
            return false;
        m_delimiter = m.captured(1);
        m_pos = m.capturedEnd();
        m_current.clear();
        return true;
    }

    void TakeChar()
    {
        const QChar c = m_text[m_pos++];
        m_current += c;
        if (!c.isSpace())
            m_hasContent = true;
    }

    // A string or quoted name: a doubled quote stays inside, and in strings a backslash
    // escapes the next character.
    void TakeQuoted(QChar quote)
    {
        const int start = m_pos++;
        // An unterminated quote runs to the end of the text. A backslash also skips the character
        // after it, so \' does not end a string.
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos++];
            if (c == '\\' && quote != '`') {
                if (m_pos < m_text.size())
                    ++m_pos;
            } else if (c == quote) {
                if (m_pos < m_text.size() && m_text[m_pos] == quote)
                    ++m_pos;
                else
                    break;
            }
        }
        m_current += m_text.midRef(start, m_pos - start);
        m_hasContent = true;
    }

    // "/*! ... */" (and MariaDB's "/*M! ... */") is executed by the server: it is content.
    void TakeBlockComment()
    {
        const int start = m_pos;
        const int end = m_text.indexOf(QLatin1String("*/"), m_pos + 2);
        // An unclosed block comment takes the rest of the script.
        m_pos = end < 0 ? m_text.size() : end + 2;
        const QStringRef comment = m_text.midRef(start, m_pos - start);
        m_current += comment;
        if (comment.startsWith(QLatin1String("/*!")) || comment.startsWith(QLatin1String("/*M!")))
            m_hasContent = true;
    }

    void TakeLineComment()
    {
        // The newline itself is left for TakeChar. The comment text is kept in the statement but
        // does not count as content.
        const int end = m_text.indexOf('\n', m_pos);
        const int stop = end < 0 ? m_text.size() : end;
        m_current += m_text.midRef(m_pos, stop - m_pos);
        m_pos = stop;
    }

    void FinishStatement()
    {
        if (m_hasContent)
            m_statements << m_current.trimmed();
        m_current.clear();
        m_hasContent = false;
    }

    const QString m_text;
    QString m_delimiter;
    int m_pos = 0;
    QString m_current;
    bool m_hasContent = false;
    QStringList m_statements;
};
} // namespace

QStringList TKwScriptRunner::Split(const QString& script, const QString& delimiter)
{
    return ScriptSplitter(script, delimiter).Split();
}

int TKwScriptRunner::Execute()
{
    Failures.clear();
    const QStringList statements = Split(Script, Delimiter);
    int succeeded = 0;
    for (int i = 0; i < statements.size(); ++i) {
        try {
            ExecSQL(statements[i]);
            ++succeeded;
        } catch (const EDatabaseError& e) {
            // Failure.Index is the position in the split list, not a line of the script.
            if (!IgnoreErrors)
                throw;
            Failures.append({i, statements[i], e.code(), e.message()});
        }
        // Progress is also called after a failed statement, so its count reaches the total.
        if (Progress)
            Progress(i + 1, statements.size());
    }
    return succeeded;
}
