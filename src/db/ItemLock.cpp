#include "db/ItemLock.h"

#include "db/KwDBModule.h"
#include "util/KwFunctions.h"

QString ItemLock::LockSQL(const QStringList& itemCodes, Mode mode)
{
    QStringList quoted;
    for (const QString& code : itemCodes) {
        const QString value = QuotedSQL(code);
        if (!code.trimmed().isEmpty() && !quoted.contains(value))
            quoted << value;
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
