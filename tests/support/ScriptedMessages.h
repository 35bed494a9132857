#pragma once

#include "util/MessageService.h"

#include <QList>
#include <QPair>
#include <QStringList>

// Answers the program's message boxes and file choosers without a display and keeps
// a record of what was shown. Installed for its lifetime.
class ScriptedMessages : public MessageService
{
public:
    ScriptedMessages();
    ~ScriptedMessages() override;

    // Answers for the next confirmations, in order; when none is queued the answer is
    // defaultConfirm.
    void queueConfirm(bool yes) { m_confirms.append(yes); }
    bool defaultConfirm = false;
    // Answers for the next file or folder choosers, in order (empty = cancelled).
    void queueFile(const QString& path) { m_files.append(path); }

    QList<QPair<Kind, QString>> shown;
    QStringList texts() const;
    QString last() const { return shown.isEmpty() ? QString() : shown.last().second; }
    void clear() { shown.clear(); }

    bool show(Kind kind, const QString& text) override;
    QString openFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString folderName(const QString& caption, const QString& dir) override;

private:
    QString nextFile();
    QList<bool> m_confirms;
    QStringList m_files;
    MessageService* m_previous;
};
