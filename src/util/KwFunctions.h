#pragma once

// Small shared functions of the program: message boxes, SQL literals, date helpers,
// MD5, environment, external programs, date formatting with Indonesian names, the
// ".kwb" backup container and the password obscuring of the settings file.
// None of them touches the database or needs a widget.

#include <QDate>
#include <QDateTime>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "util/KwContainer.h"

// ---- Message boxes (through MessageService, so tests can answer them) ----

// Confirmation with Yes and No; true on Yes.
bool ShowConfirm(const QString& message);
// Information with OK.
void ShowInfo(const QString& message);
// Warning with OK; with abort set, ends the current action silently afterwards (throws EAbort).
void ShowWarning(const QString& message, bool abort = false);
// Error with OK; with abort set, ends the current action silently afterwards (throws EAbort).
void ShowError(const QString& message, bool abort = false);
// Throws EKwError carrying the message (shown by the application-wide reporter).
[[noreturn]] void RaiseError(const QString& message);
// Throws EAbort: ends the current action without any message.
[[noreturn]] void Abort();

// ---- SQL literals ----
// The connection must keep MariaDB's default backslash escapes (no NO_BACKSLASH_ESCAPES
// in sql_mode): QuotedSQL relies on them.

// A string literal safe for every character: single quotes around, embedded single quotes
// doubled, backslashes doubled and NUL written as \0.
QString QuotedSQL(const QString& text);
// The number with up to 15 significant digits, "." as decimal separator whatever the
// locale, no thousands separators. NaN and infinity cannot be stored: raises EKwError.
QString FloatToSQL(double value);
// QuotedSQL of the date part formatted with a date pattern (callers pass "yyyy-mm-dd").
QString QuotedDate(const QString& format, const QDateTime& value);
QString QuotedDate(const QString& format, const QDate& value);
// QuotedSQL of the value formatted "yyyy-mm-dd hh:nn:ss".
QString QuotedDateTime(const QDateTime& value);
// 1 for true, 0 for false.
int BoolToInt(bool flag);

// ---- Dates ----

// Formats with a pattern of the program's date words (see KwDateFormat.h):
// "dd mmmm yyyy", "dddd", "HH:nn", "yyyy-mm-dd hh:nn:ss", quoted literals, ...
QString FormatDateTime(const QString& format, const QDateTime& value);
QString FormatDateTime(const QString& format, const QDate& value);
// The date part formatted (time words give midnight).
QString FormatDateOnly(const QString& format, const QDateTime& value);
// The same moment moved to day 1 of its month.
QDateTime FirstOfMonth(const QDateTime& value);
QDate FirstOfMonth(const QDate& value);
// One month after FirstOfMonth, minus one day (the time of day is kept).
QDateTime LastOfMonth(const QDateTime& value);
QDate LastOfMonth(const QDate& value);
// The same day and month in year + years; 29 February into a non-leap year raises EKwError.
QDate AddYears(int years, const QDate& value);
// The moment seconds later (negative: earlier).
QDateTime AddSeconds(qint64 seconds, const QDateTime& value);
// From now on the long day and month names ("dddd", "mmmm") are Indonesian:
// "Ahad".."Sabtu", "Januari".."Desember". Short names stay as the locale has them.
void SetIndonesianNames();

// ---- Text, environment, programs ----

// MD5 of the text's UTF-8 bytes as 32 hexadecimal digits in capitals.
QString MD5Hex(const QString& text);
// Value of the environment variable; empty when not set.
QString GetEnv(const QString& name);
// The workstation's name: COMPUTERNAME when set, otherwise the host name.
QString ComputerName();
// The folder for temporary files: TEMP when set, otherwise the system's temporary folder.
QString TempDir();
// Starts a program with its arguments (each one passed as is, no shell). When it cannot be
// started raises EKwError with the system's reason. With wait set, waits until it ends while
// the event loop keeps repainting (user input is held back so no second action starts) and
// returns its exit code (-1 when it crashed); without wait it runs detached and 0 is returned.
// environment: extra variables for the program (e.g. MYSQL_PWD), added to the current ones.
// errorOutput, when given, receives what the program wrote to its error channel.
int RunAndWait(const QString& program, const QStringList& arguments, bool wait = true,
               const QProcessEnvironment& environment = QProcessEnvironment(),
               QString* errorOutput = nullptr);

// The reversible transform that hides the database password in "setting.ini": it keeps the
// length, changes every character, and Obscure(Obscure(x)) == x. Printable text stays
// printable (ASCII stays ASCII), surrogate pairs stay pairs, so the result survives an INI file.
QString Obscure(const QString& text);

// ---- The ".kwb" container of database backups (see KwContainer.h) ----

// Writes the container with one member per file, in list order (nothing when the list is
// empty). Raises EKwError when a file cannot be read or the target cannot be written; the
// target then keeps its previous content.
void CompressFiles(const QStringList& files, const QString& target, const KwProgress& progress = {});
// Writes every member into folder under its stored name, replacing existing files. A damaged
// container raises EKwError; members completed before the error stay, the damaged one is not
// left behind, and nothing is ever written outside folder.
void ExtractFiles(const QString& container, const QString& folder, const KwProgress& progress = {});
