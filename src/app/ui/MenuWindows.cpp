/*
 * Keeps one process-wide table from action name to what the action opens, filled by the register
 * functions and read by find; StartHooks likewise returns one shared set of start steps.
 */
#include "app/ui/MenuWindows.h"

#include <QHash>

namespace MenuWindows {
namespace {
QHash<QString, TEntry>& entries()
{
    static QHash<QString, TEntry> all;
    return all;
}
} // namespace

void registerChild(const QString& action, const QString& className, Factory factory)
{
    // Insert replaces an earlier entry for the same action.
    entries().insert(action, TEntry{className, std::move(factory), Command()});
}

void registerCommand(const QString& action, Command command)
{
    entries().insert(action, TEntry{QString(), Factory(), std::move(command)});
}

const TEntry* find(const QString& action)
{
    const auto it = entries().constFind(action);
    return it == entries().constEnd() ? nullptr : &it.value();
}

void clear()
{
    entries().clear();
}

} // namespace MenuWindows

TStartHooks& StartHooks()
{
    static TStartHooks hooks;
    return hooks;
}
