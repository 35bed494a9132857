#pragma once

#include <QString>
#include <exception>

// Ends the current user action without any further message. The application-wide
// handler ignores it; nothing is shown.
class EAbort : public std::exception
{
public:
    const char* what() const noexcept override { return "aborted"; }
};

// An error carrying a message for the user (shown in a warning box by the reporter).
class EKwError : public std::exception
{
public:
    explicit EKwError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// An error raised by the database layer: the server's code (0 when none) and its message.
class EDatabaseError : public EKwError
{
public:
    EDatabaseError(int code, const QString& message) : EKwError(message), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};
