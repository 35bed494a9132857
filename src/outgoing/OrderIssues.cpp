/*
 * Builds the SQL that compares an outgoing order, the goods out issued against it and the stock
 * card, all in base units, and runs the statements that set the order's keluarsebagian and
 * keluarpenuh flags. The scalar builders are correlated subqueries over expressions of an outer
 * query, wrapped in COALESCE so that no rows give 0. The per-item builders return derived tables
 * grouped by kodebarang and read the unit factor through joins. noorder and item are spliced in as
 * given, so callers pass quoted literals or column expressions; only leftOut is quoted here.
 */
#include "outgoing/OrderIssues.h"

#include "db/KwDBModule.h"
#include "trade/ItemUnits.h"
#include "util/KwFunctions.h"

namespace OrderIssues {

// An item that sits on several order lines is summed over all of them after each line is converted
// by ItemUnits::BaseQtySQL.
QString OrderedBaseSQL(const QString& noorder, const QString& item)
{
    return "COALESCE((SELECT SUM(" + ItemUnits::BaseQtySQL("oq.qty", "oq.idsatuan", "oq.kodebarang") +
           ") FROM orderkeluardetail oq WHERE oq.noorderkeluar=" + noorder + " AND oq.kodebarang=" + item +
           "),0)";
}

// Only goods out whose header names the order count. A non-empty leftOut excludes that nonota, so
// a goods out being saved again does not count its stored lines on top of its working lines.
QString IssuedBaseSQL(const QString& noorder, const QString& item, const QString& leftOut)
{
    return "COALESCE((SELECT SUM(" + ItemUnits::BaseQtySQL("iq.qty", "iq.idsatuan", "iq.kodebarang") +
           ") FROM keluardetail iq JOIN keluar ik ON ik.nonota=iq.nonota WHERE ik.noorderkeluar=" + noorder +
           " AND iq.kodebarang=" + item +
           (leftOut.isEmpty() ? QString() : " AND ik.nonota<>" + QuotedSQL(leftOut)) + "),0)";
}

// Example: a line already in the base unit gives 1. A line in a unit with jumlahkonv 12 and
// jumlahasli 1 gives 12. A line whose unit has no conversion row gives 1. The _b and _k aliases
// must come from FactorJoinsSQL on the same alias.
QString JoinedFactorSQL(const QString& lines)
{
    // (kodebarang, idsatuan_konv) is the conversion's key: at most one row joins.
    return "(CASE WHEN " + lines + ".idsatuan=" + lines + "_b.idsatuan THEN 1 ELSE COALESCE(" + lines +
           "_k.jumlahkonv*" + lines + "_k.jumlahasli,1) END)";
}

// Both joins are LEFT, so a line whose conversion is missing still counts, at factor 1.
QString FactorJoinsSQL(const QString& lines)
{
    return " LEFT JOIN barang " + lines + "_b ON " + lines + "_b.kodebarang=" + lines +
           ".kodebarang LEFT JOIN barang_satuan " + lines + "_k ON " + lines + "_k.kodebarang=" + lines +
           ".kodebarang AND " + lines + "_k.idsatuan_konv=" + lines + ".idsatuan";
}

QString OrderedPerItemSQL(const QString& noorder)
{
    return "(SELECT oq.kodebarang, SUM((oq.qty)*" + JoinedFactorSQL("oq") +
           ") qtybase FROM orderkeluardetail oq" + FactorJoinsSQL("oq") +
           " WHERE oq.noorderkeluar=" + noorder + " GROUP BY oq.kodebarang)";
}

// An item that was never issued has no row here, so callers LEFT JOIN this table and COALESCE its
// qtybase.
QString IssuedPerItemSQL(const QString& noorder, const QString& leftOut)
{
    return "(SELECT iq.kodebarang, SUM((iq.qty)*" + JoinedFactorSQL("iq") +
           ") qtybase FROM keluar ik JOIN keluardetail iq ON iq.nonota=ik.nonota" + FactorJoinsSQL("iq") +
           " WHERE ik.noorderkeluar=" + noorder +
           (leftOut.isEmpty() ? QString() : " AND ik.nonota<>" + QuotedSQL(leftOut)) +
           " GROUP BY iq.kodebarang)";
}

// Example: a card with 10 in and 3 out by the document itself gives 7, or 10 when that document is
// leftOut. The stock then reads as if its own issue were undone.
QString StockSQL(const QString& item, const QString& warehouse, const QString& leftOut)
{
    return "COALESCE((SELECT SUM(sk.stok_in-sk.stok_out) FROM kartu_stok sk WHERE sk.kodebarang=" + item +
           " AND sk.idgudang=" + warehouse +
           (leftOut.isEmpty() ? QString() : " AND sk.kodetransaksi<>" + QuotedSQL(leftOut)) + "),0)";
}

QString TotalStockSQL(const QString& item)
{
    return "COALESCE((SELECT SUM(sk.stok_in-sk.stok_out) FROM kartu_stok sk WHERE sk.kodebarang=" + item +
           "),0)";
}

QString UpdateFlagsSQL(const QString& noorder)
{
    const QString no = QuotedSQL(noorder);
    const QString anyIssue = "EXISTS(SELECT 1 FROM keluar k WHERE k.noorderkeluar=" + no + ")";
    // An item is short when it is ordered beyond what was issued. Example: 10 ordered and 4 issued
    // is short. 10 or 12 issued is not. Issued items that are not on the order never count against
    // full.
    const QString shortItem = "EXISTS(SELECT 1 FROM " + OrderedPerItemSQL(no) + " oi LEFT JOIN " +
                              IssuedPerItemSQL(no) +
                              " ii ON ii.kodebarang=oi.kodebarang WHERE oi.qtybase>COALESCE(ii.qtybase,0))";
    // keluarpenuh needs anyIssue as well, so an order without goods out is never full. Once every
    // goods out is gone, both flags fall back to 0.
    return "UPDATE orderkeluar SET keluarsebagian=IF(" + anyIssue + ",1,0), keluarpenuh=IF(" + anyIssue +
           " AND NOT " + shortItem + ",1,0) WHERE noorderkeluar=" + no;
}

QString LinesAgainstOrderSQL(const QString& lines, const QString& noorder, const QString& leftOut)
{
    const QString order = QuotedSQL(noorder);
    // Working rows with an empty kodebarang are skipped. nourut is carried along so that a fault
    // can name its line.
    return ItemUnits::ItemsBesideOrderSQL(
        "SELECT kodebarang, idsatuan, qty, nourut FROM " + lines + " WHERE kodebarang<>''",
        "SELECT kodebarang, idsatuan, qty FROM orderkeluardetail WHERE noorderkeluar=" + order,
        "SELECT iq.kodebarang, iq.idsatuan, iq.qty FROM keluar ik JOIN keluardetail iq ON "
        "iq.nonota=ik.nonota "
        "WHERE ik.noorderkeluar=" +
            order + (leftOut.isEmpty() ? QString() : " AND ik.nonota<>" + QuotedSQL(leftOut)));
}

QString SetFlagsSQL(const QString& noorder, bool full)
{
    // keluarsebagian is always set to 1 here, because the caller is saving a goods out against
    // this order.
    return QString("UPDATE orderkeluar SET keluarsebagian=1, keluarpenuh=") + (full ? "1" : "0") +
           " WHERE noorderkeluar=" + QuotedSQL(noorder);
}

void UpdateFlags(const QString& noorder)
{
    ExecSQL(UpdateFlagsSQL(noorder));
}

void LockAndUpdateFlags(const QString& noorder)
{
    // A blank or whitespace-only number neither locks nor updates.
    if (noorder.trimmed().isEmpty())
        return;
    // The row read is discarded. It is taken only for the FOR UPDATE lock, which makes another
    // transaction locking the same order wait until this one ends.
    GetRow("SELECT noorderkeluar FROM orderkeluar WHERE noorderkeluar=" + QuotedSQL(noorder) + " FOR UPDATE");
    UpdateFlags(noorder);
}

} // namespace OrderIssues
