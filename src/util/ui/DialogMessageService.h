#pragma once

#include "util/MessageService.h"

// Shows the program's messages in real message boxes and file choosers,
// parented to the active window.
class DialogMessageService : public MessageService
{
public:
    bool show(Kind kind, const QString& text) override;
    QString openFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString folderName(const QString& caption, const QString& dir) override;
};
