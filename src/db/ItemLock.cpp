#include "db/ItemLock.h"

#include "db/KwDBModule.h"
#include "util/KwFunctions.h"

#include <QSet>

QString ItemLock::LockSQL(const QStringList& itemCodes, Mode mode)
{
    QStringList quoted;
    QSet<QString> seen;
    for (const QString& code : itemCodes) {
        if (code.trimmed().isEmpty() || seen.contains(code))
            continue;
        seen.insert(code);
        quoted << QuotedSQL(code);
    }
    if (quoted.isEmpty())
        return QString();
    // A list of keys is read as ranges of the primary key in ascending order, so the rows
    // are locked in the same code order the stock-card procedures use.
    return "SELECT kodebarang FROM barang WHERE kodebarang IN (" + quoted.join(", ") +
           ") ORDER BY kodebarang " + (mode == Shared ? "LOCK IN SHARE MODE" : "FOR UPDATE");
}

void ItemLock::Lock(const QStringList& itemCodes, Mode mode)
{
    const QString sql = LockSQL(itemCodes, mode);
    if (!sql.isEmpty())
        RunQuery(sql);
}
