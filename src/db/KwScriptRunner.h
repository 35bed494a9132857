#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Runs a script of several statements on the program's connection, one statement per
// call. The script is split at Delimiter (";" by default; procedure scripts use "$$"),
// never inside quotes, back quotes or comments; "/*! ... */" executable comments stay
// intact and are sent; a line "DELIMITER x" changes the delimiter from there on (as the
// command-line client does); statements holding only comments are skipped.
class TKwScriptRunner
{
public:
    struct Failure
    {
        int Index; // position among the script's statements
        QString Statement;
        int Code;
        QString Message;
    };

    QString Script;
    QString Delimiter = QStringLiteral(";");
    // Off: the first failing statement throws EDatabaseError. On: failures are collected
    // in Failures and the script goes on.
    bool IgnoreErrors = false;
    // Called after each statement with (statements done, statements in all).
    std::function<void(int, int)> Progress;

    QList<Failure> Failures;

    // Returns the number of statements that ran without error.
    int Execute();

    static QStringList Split(const QString& script, const QString& delimiter = QStringLiteral(";"));
};
