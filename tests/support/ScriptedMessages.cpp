/*
 * Takes the place of the program's MessageService while an instance lives. It installs itself on
 * construction and restores the previous service on destruction, so nested instances must end in
 * reverse order. Every message is recorded, and only confirmations draw on the queued answers.
 */
#include "ScriptedMessages.h"

ScriptedMessages::ScriptedMessages() : m_previous(MessageService::instance())
{
    MessageService::install(this);
}

ScriptedMessages::~ScriptedMessages()
{
    MessageService::install(m_previous);
}

QStringList ScriptedMessages::texts() const
{
    QStringList result;
    for (const auto& m : shown)
        result << m.second;
    return result;
}

bool ScriptedMessages::show(Kind kind, const QString& text)
{
    shown.append({kind, text});
    if (kind != Confirm)
        return true;
    // Confirmations take the queued answers first-in first-out; every other kind answers true and
    // leaves the queue alone.
    return m_confirms.isEmpty() ? defaultConfirm : m_confirms.takeFirst();
}

QString ScriptedMessages::nextFile()
{
    // All three choosers share one queue, and an empty string comes back once it runs out.
    return m_files.isEmpty() ? QString() : m_files.takeFirst();
}

QString ScriptedMessages::openFileName(const QString&, const QString&, const QString&)
{
    return nextFile();
}

QString ScriptedMessages::saveFileName(const QString&, const QString&, const QString&)
{
    return nextFile();
}

QString ScriptedMessages::folderName(const QString&, const QString&)
{
    return nextFile();
}
