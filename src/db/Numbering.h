#pragma once

#include "db/TypeUnit.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// Document numbers: one counter row per document kind in `tempnomor`, drawn by the stored
// procedure sp_kode as the kind's prefix followed by seven digits (BK0000001).
class Numbering
{
public:
    // The INSERT that writes the 14 counter rows (kind, 0, prefix, counter name); on an
    // existing row only the counter name is rewritten, so counters and prefixes stay.
    static QString SeedCountersSQL();
    // Draws the next number of a counter (its `tabel`, compared without regard to case)
    // on the program's connection, inside the caller's transaction. The counter row stays
    // locked until that transaction ends. Throws EKwError when no counter of that name
    // exists, EDatabaseError when the server refuses.
    static QString Draw(const QString& counterName);
    static QString Draw(NDocumentKind kind);

    // The display number of a goods receipt (dkNotaTerima, table `terima`) or a purchase
    // order (dkNotaOrderBeli, table `orderbeli`): "001/RI-PM/II/2026", sequence / prefix /
    // month in Roman numerals / year of the server's clock; the sequence shows the last
    // three digits. The counter starts again at 1 when no stored display number of the
    // table (`nonota`) ends in "/" + the current year, so documents dated back into the
    // old year keep counting on. The counter row is locked before that is decided and stays
    // locked until the caller's transaction ends; without one, the draw is a transaction of
    // its own. Throws EKwError when the counter does not exist.
    static QString DrawDisplayNumber(NDocumentKind kind);
    static QString DrawDisplayNumber(const QString& table, const QString& counterName);

    // A document's number and its display number (dkNotaTerima or dkNotaOrderBeli), drawn as
    // Draw and DrawDisplayNumber draw them, in one round trip to the server.
    static QPair<QString, QString> DrawWithDisplayNumber(NDocumentKind kind, NDocumentKind displayKind);
    // The same draw as statements, for a round trip that reads other rows too, inside the
    // caller's transaction (displayKind 0: the number only): the last statement gives one row,
    // from which Drawn takes the numbers (the display number empty without a display kind).
    static QStringList DrawSQL(NDocumentKind kind, int displayKind);
    static QPair<QString, QString> Drawn(const QVariantMap& row, NDocumentKind kind, int displayKind);
};

// Writes all 14 counter rows without touching existing counters (Numbering::SeedCountersSQL).
void SeedCounters();
