/*
 * Gathers the small helpers the rest of the program calls directly; most of them are thin
 * wrappers. Message boxes go through the MessageService instance, and the abort variants throw
 * EAbort once the message has been shown. SQL literals are built here with the escaping that
 * QuotedSQL describes, and the date helpers format through KwDateFormat. RunAndWait runs external
 * programs either in a local event loop or detached. Obscure maps each UTF-16 unit through a table
 * of 256 entries that is built on first use and shared by later calls.
 */
#include "util/KwFunctions.h"

#include "util/KwContainer.h"
#include "util/KwDateFormat.h"
#include "util/KwExceptions.h"
#include "util/MessageService.h"

#include <QCryptographicHash>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QSysInfo>
#include <QUrl>

#include <array>
#include <cmath>

// ---- Message boxes ----

bool ShowConfirm(const QString& message)
{
    // The Confirm result is passed through unchanged. StderrMessageService answers false, so
    // command-line runs never confirm.
    return MessageService::instance()->show(MessageService::Confirm, message);
}

void ShowInfo(const QString& message)
{
    MessageService::instance()->show(MessageService::Info, message);
}

void ShowWarning(const QString& message, bool abort)
{
    MessageService::instance()->show(MessageService::Warning, message);
    // The throw comes only after show has returned, so the user sees the message before the
    // current action unwinds.
    if (abort)
        throw EAbort();
}

void ShowError(const QString& message, bool abort)
{
    MessageService::instance()->show(MessageService::Error, message);
    if (abort)
        throw EAbort();
}

void RaiseError(const QString& message)
{
    throw EKwError(message);
}

void Abort()
{
    throw EAbort();
}

// ---- SQL literals ----

QString QuotedSQL(const QString& text)
{
    // Example: the text O'Neil\x becomes 'O''Neil\\x'. Doubling the quote and the backslash keeps
    // both as literal characters for MariaDB's default escapes.
    QString out;
    // The extra 8 units cover the two quotes and a few escapes, so most texts need no second
    // allocation.
    out.reserve(text.size() + 8);
    out += '\'';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\'':
            out += QLatin1String("''");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        // An embedded NUL is written as the two characters \0, so the literal never carries a raw
        // zero unit.
        case 0:
            out += QLatin1String("\\0");
            break;
        default:
            out += c;
        }
    }
    out += '\'';
    return out;
}

QString FloatToSQL(double value)
{
    // This check runs before formatting because QString::number would otherwise produce text such
    // as nan or inf, which SQL cannot read as a number.
    if (!std::isfinite(value))
        throw EKwError(QStringLiteral("Angka tidak valid untuk disimpan."));
    // QString::number always writes the C locale's digits and ".".
    return QString::number(value, 'g', 15);
}

QString QuotedDate(const QString& format, const QDateTime& value)
{
    return QuotedSQL(FormatDateOnly(format, value));
}

QString QuotedDate(const QString& format, const QDate& value)
{
    // A QDate is formatted at midnight, so this gives the same text as FormatDateOnly would for
    // the same day.
    return QuotedSQL(FormatDateTime(format, value));
}

QString QuotedDateTime(const QDateTime& value)
{
    // The fixed pattern gives every DATETIME literal the same layout, whatever format the caller's
    // dates use elsewhere.
    return QuotedSQL(FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), value));
}

int BoolToInt(bool flag)
{
    return flag ? 1 : 0;
}

// ---- Dates ----

QString FormatDateTime(const QString& format, const QDateTime& value)
{
    return KwDateFormat::format(format, value);
}

QString FormatDateTime(const QString& format, const QDate& value)
{
    // Midnight is attached so that any time words in the pattern come out as zeros instead of
    // failing on a date alone.
    return KwDateFormat::format(format, QDateTime(value, QTime(0, 0)));
}

QString FormatDateOnly(const QString& format, const QDateTime& value)
{
    return FormatDateTime(format, value.date());
}

QDate FirstOfMonth(const QDate& value)
{
    return QDate(value.year(), value.month(), 1);
}

QDateTime FirstOfMonth(const QDateTime& value)
{
    // Only the date changes; the time of day and the time spec are carried over from value.
    return QDateTime(FirstOfMonth(value.date()), value.time(), value.timeSpec());
}

QDate LastOfMonth(const QDate& value)
{
    // Example: 10 February of a leap year goes to 1 February, then 1 March, then back one day to
    // 29 February.
    return FirstOfMonth(value).addMonths(1).addDays(-1);
}

QDateTime LastOfMonth(const QDateTime& value)
{
    return QDateTime(LastOfMonth(value.date()), value.time(), value.timeSpec());
}

QDate AddYears(int years, const QDate& value)
{
    // QDate yields an invalid date when the day does not exist in the target year, so only 29
    // February can fail here.
    const QDate result(value.year() + years, value.month(), value.day());
    // The message shows the target date as day-month-year with two-digit day and month, for
    // example 29-02 followed by the new year.
    if (!result.isValid())
        throw EKwError(QStringLiteral("Tanggal tidak valid: %1-%2-%3")
                           .arg(value.day(), 2, 10, QChar('0'))
                           .arg(value.month(), 2, 10, QChar('0'))
                           .arg(value.year() + years));
    return result;
}

QDateTime AddSeconds(qint64 seconds, const QDateTime& value)
{
    return value.addSecs(seconds);
}

void SetIndonesianNames()
{
    KwDateFormat::useIndonesianNames();
}

// ---- Text, environment, programs ----

QString MD5Hex(const QString& text)
{
    // The 16 digest bytes become 32 hex digits. toHex writes lower case, so toUpper produces the
    // capitals that callers compare against.
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

QString GetEnv(const QString& name)
{
    // The name goes through the local 8-bit encoding for the lookup. An unset variable gives an
    // empty string.
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

QString ComputerName()
{
    const QString name = GetEnv(QStringLiteral("COMPUTERNAME"));
    // COMPUTERNAME is normally set only on Windows, so other systems fall back to the host name.
    return name.isEmpty() ? QSysInfo::machineHostName() : name;
}

QString TempDir()
{
    const QString temp = GetEnv(QStringLiteral("TEMP"));
    // cleanPath normalises the separators and drops a trailing one, so callers can append "/name"
    // safely.
    return temp.isEmpty() ? QDir::tempPath() : QDir::cleanPath(temp);
}

int RunAndWait(const QString& program, const QStringList& arguments, bool wait,
               const QProcessEnvironment& environment, QString* errorOutput)
{
    // The call starts from the whole current environment, so the program still finds PATH and the
    // rest. Any name in environment overrides the inherited value.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(environment);
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(env);
    if (!wait) {
        const QFileInfo file(program);
        // A file given without arguments that is not executable is treated as a document. It is
        // opened by the desktop, no process is started here, and 0 is returned.
        if (arguments.isEmpty() && file.isFile() && !file.isExecutable()) {
            // A document: open it with the program the desktop associates with it.
            if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath())))
                RaiseError(QStringLiteral("File %1 tidak dapat dibuka.").arg(program));
            return 0;
        }
        // startDetached uses the program, arguments and environment already set on the object. The
        // child outlives this function, so there is no exit code to report.
        if (!process.startDetached())
            RaiseError(
                QStringLiteral("Program %1 tidak dapat dijalankan: %2").arg(program, process.errorString()));
        return 0;
    }
    // Standard output is discarded so that the child can never stall on a full pipe. The error
    // channel stays buffered for errorOutput.
    process.setStandardOutputFile(QProcess::nullDevice());
    // The local loop keeps painting while this call blocks. finished quits it when the child ends.
    QEventLoop loop;
    QObject::connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop,
                     &QEventLoop::quit);
    // errorOccurred also fires for crashes and read errors, but finished still follows those. Only
    // a failed start would otherwise leave the loop waiting forever.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    process.start();
    // The start may fail at once. In that case the loop is never entered and the system's reason
    // is raised immediately.
    if (process.state() == QProcess::NotRunning && process.error() == QProcess::FailedToStart)
        RaiseError(
            QStringLiteral("Program %1 tidak dapat dijalankan: %2").arg(program, process.errorString()));
    if (process.state() != QProcess::NotRunning) {
        // A plain QCoreApplication, as in the command-line tools, has no cursor to change.
        const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
        if (gui)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        // Paint and timer events still run, while clicks and key presses wait until the loop ends.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (gui)
            QGuiApplication::restoreOverrideCursor();
    }
    // This catches a start failure reported asynchronously while the loop was running.
    if (process.error() == QProcess::FailedToStart)
        RaiseError(
            QStringLiteral("Program %1 tidak dapat dijalankan: %2").arg(program, process.errorString()));
    // The channel is read only after the child has ended, so errorOutput holds everything the
    // child wrote there.
    if (errorOutput)
        *errorOutput = QString::fromLocal8Bit(process.readAllStandardError());
    // A crash gives -1. A normal exit with code 2 returns 2.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// ---- Obscure ----

namespace {

// The mapping of the first 256 code units, built once: printable ASCII is mirrored onto
// itself ('!' <-> '~'), space pairs with the no-break space, the remaining Latin-1 letters
// and signs are mirrored onto themselves, DEL pairs with the soft hyphen, and control codes
// stay control codes. Every entry differs from its index and maps back to it.
const std::array<char16_t, 256>& lowTable()
{
    // The table is a function-local static, so the lambda runs once on first use and every later
    // call returns the same array.
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        // XOR with 0x1F reverses the order within each control block of 32, for example 0x01
        // becomes 0x1E. Applying it twice returns the original code.
        for (int u = 0x00; u <= 0x1F; ++u)
            t[u] = static_cast<char16_t>(u ^ 0x1F);
        for (int u = 0x80; u <= 0x9F; ++u)
            t[u] = static_cast<char16_t>(u ^ 0x1F);
        // 0x9F - u maps 0x21 to 0x7E and 0x41 to 0x5E. The sum stays 0x9F, so the mapping is its
        // own inverse and, with 0x9F odd, no code maps to itself.
        for (int u = 0x21; u <= 0x7E; ++u)
            t[u] = static_cast<char16_t>(0x9F - u);
        // Space lies outside the printable range above, so it is swapped with U+00A0 separately.
        // The same is done for DEL and the soft hyphen.
        t[0x20] = 0xA0;
        t[0xA0] = 0x20;
        t[0x7F] = 0xAD;
        t[0xAD] = 0x7F;
        // 0xA1 to 0xFF without 0xAD leaves 94 codes, an even count. Reversing the list pairs 0xA1
        // with 0xFF, and so on, with no code left in the middle.
        QVector<int> latin;
        for (int u = 0xA1; u <= 0xFF; ++u) {
            if (u != 0xAD)
                latin.append(u);
        }
        for (int i = 0; i < latin.size(); ++i)
            t[latin[i]] = static_cast<char16_t>(latin[latin.size() - 1 - i]);
        return t;
    }();
    return table;
}

char16_t obscureUnit(char16_t u)
{
    // Units below 0x100 use the precomputed table. Every other unit is handled by XOR alone.
    if (u < 0x100)
        return lowTable()[u];
    // Above Latin-1 the unit stays inside its block of 256: a surrogate stays a surrogate of
    // the same half, anything else never becomes one.
    if (u >= 0xFF00)
        return u ^ 0x01; // keeps the non-characters U+FFFE and U+FFFF to themselves
    // XOR with 0x5A changes only the low byte, so the unit stays in its block of 256. A nonzero
    // mask always changes the unit, and applying it twice restores it.
    return u ^ 0x5A;
}

} // namespace

QString Obscure(const QString& text)
{
    // The result works unit by unit on UTF-16, so it has exactly the input's length. Every slot of
    // the uninitialised string is written by the loop.
    QString out(text.size(), Qt::Uninitialized);
    for (int i = 0; i < text.size(); ++i)
        out[i] = QChar(obscureUnit(text.at(i).unicode()));
    return out;
}

// ---- Container ----

void CompressFiles(const QStringList& files, const QString& target, const KwProgress& progress)
{
    // The work is done by KwContainer::compress. EKwError raised there reaches the caller
    // unchanged.
    KwContainer::compress(files, target, progress);
}

void ExtractFiles(const QString& container, const QString& folder, const KwProgress& progress)
{
    KwContainer::extract(container, folder, progress);
}
