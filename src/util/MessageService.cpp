/*
 * Provides the default chooser behaviour and the process-wide service pointer. The pointer starts
 * at a static stderr printer, and install swaps it. StderrMessageService prints each message with
 * a prefix for its kind.
 */
#include "util/MessageService.h"

#include <cstdio>

QString MessageService::openFileName(const QString&, const QString&, const QString&)
{
    // Returning empty is read by callers as a cancel, so services without a chooser never pick a
    // file.
    return {};
}

QString MessageService::saveFileName(const QString&, const QString&, const QString&)
{
    return {};
}

QString MessageService::folderName(const QString&, const QString&)
{
    return {};
}

namespace {
StderrMessageService g_stderrService;
MessageService* g_service = &g_stderrService;
} // namespace

MessageService* MessageService::instance()
{
    return g_service;
}

void MessageService::install(MessageService* service)
{
    g_service = service ? service : &g_stderrService;
}

bool StderrMessageService::show(Kind kind, const QString& text)
{
    // The prefixes are indexed by Kind, so their order must follow the enum: Confirm, Info,
    // Warning, Error.
    static const char* const prefixes[] = {"Konfirmasi", "Informasi", "Peringatan", "Kesalahan"};
    std::fprintf(stderr, "%s: %s\n", prefixes[kind], text.toLocal8Bit().constData());
    // Confirm answers false (No), so nothing destructive runs unattended. Every other kind returns
    // true.
    return kind != Confirm;
}
