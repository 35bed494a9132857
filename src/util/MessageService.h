#pragma once

#include <QString>

// Every message box and file chooser of the program goes through one replaceable
// service: the windows install a dialog-based one at start, tests install a scripted
// one that answers without a display, and the command-line tools print to stderr.
class MessageService
{
public:
    enum Kind
    {
        Confirm,
        Info,
        Warning,
        Error
    };

    virtual ~MessageService() = default;

    // Shows a message; for Confirm returns true on Yes, otherwise returns true.
    virtual bool show(Kind kind, const QString& text) = 0;

    // File and folder choosers; an empty result means the user cancelled.
    virtual QString openFileName(const QString& caption, const QString& dir, const QString& filter);
    virtual QString saveFileName(const QString& caption, const QString& dir, const QString& filter);
    virtual QString folderName(const QString& caption, const QString& dir);

    // The service in use (never null: a stderr printer until another is installed).
    static MessageService* instance();
    // Installs a service; the caller keeps ownership. Passing nullptr restores the stderr printer.
    static void install(MessageService* service);
};

// Writes every message to stderr; confirmations answer No and choosers cancel.
class StderrMessageService : public MessageService
{
public:
    bool show(Kind kind, const QString& text) override;
};
