#include "trade/ItemUnits.h"

#include "util/Decimal.h"

namespace ItemUnits {

QString FactorSQL(const QString& unit, const QString& item)
{
    return "(CASE WHEN " + unit + "=(SELECT bb.idsatuan FROM barang bb WHERE bb.kodebarang=" + item +
           ") THEN 1 ELSE COALESCE((SELECT MAX(bk.jumlahkonv*bk.jumlahasli) FROM barang_satuan bk WHERE "
           "bk.kodebarang=" +
           item + " AND bk.idsatuan_konv=" + unit + "),1) END)";
}

QString BaseQtySQL(const QString& qty, const QString& unit, const QString& item)
{
    return "(" + qty + ")*" + FactorSQL(unit, item);
}

QString WithoutConversionSQL(const QString& unit, const QString& item)
{
    return "(" + unit + " IS NULL OR (" + unit +
           "<>(SELECT bb.idsatuan FROM barang bb WHERE bb.kodebarang=" + item +
           ") AND NOT EXISTS (SELECT 1 FROM barang_satuan bk WHERE bk.kodebarang=" + item +
           " AND bk.idsatuan_konv=" + unit + ")))";
}

namespace {
// The factor of the rows of `rows` (kodebarang, idsatuan) joined as b (the item) and k (the
// conversion of the row's unit); (kodebarang, idsatuan_konv) is the conversion's key: at most
// one row joins.
QString RowFactorSQL(const QString& rows)
{
    return "(CASE WHEN " + rows +
           ".idsatuan=b.idsatuan THEN 1 ELSE COALESCE(k.jumlahkonv*k.jumlahasli,1) END)";
}

QString RowWithoutConversionSQL(const QString& rows)
{
    return "(" + rows + ".idsatuan IS NULL OR (" + rows + ".idsatuan<>b.idsatuan AND k.kodebarang IS NULL))";
}

QString RowFactorJoinsSQL(const QString& rows)
{
    return " LEFT JOIN barang b ON b.kodebarang=" + rows +
           ".kodebarang LEFT JOIN barang_satuan k ON k.kodebarang=" + rows +
           ".kodebarang AND k.idsatuan_konv=" + rows + ".idsatuan";
}

// The item's code and the rows of `rows` (alias) summed in base units: qtybase, orderedbase,
// otherbase, inlines, inorder.
QString BaseSumsSQL(const QString& rows)
{
    const QString factor = RowFactorSQL(rows);
    const QString r = rows + ".";
    return r + "kodebarang, SUM(" + r + "qline*" + factor + ") qtybase, SUM(" + r + "qorder*" + factor +
           ") orderedbase, SUM(" + r + "qother*" + factor + ") otherbase, MAX(" + r +
           "inlines) inlines, MAX(" + r + "inorder) inorder";
}

// The lines, the order and the other documents as one list (alias u): kodebarang, idsatuan,
// qline, qorder, qother, inlines, inorder, lineqty, nourut, negative.
QString BesideOrderUnionSQL(const QString& lines, const QString& order, const QString& others)
{
    return "(SELECT l.kodebarang, l.idsatuan, l.qty qline, 0 qorder, 0 qother, 1 inlines, 0 inorder, l.qty "
           "lineqty, l.nourut, CASE WHEN l.qty IS NULL OR l.qty<0 THEN l.nourut END negative FROM (" +
           lines +
           ") l UNION ALL SELECT o.kodebarang, o.idsatuan, 0, o.qty, 0, 0, 1, NULL, NULL, NULL FROM (" +
           order +
           ") o UNION ALL SELECT d.kodebarang, d.idsatuan, 0, 0, d.qty, 0, 0, NULL, NULL, NULL FROM (" +
           others + ") d) u";
}
} // namespace

QString LinesBesideOrderSQL(const QString& lines, const QString& order, const QString& others)
{
    // Quantities are summed per item and unit first; the sums are exact decimals, so the
    // factor applied to a sum gives what it gives applied line by line.
    return "SELECT " + BaseSumsSQL("g") +
           ", MIN(g.minqty) minqty, "
           "MAX(g.maxqty*" +
           RowFactorSQL("g") +
           ") maxlinebase, MIN(CASE WHEN g.inlines=1 THEN g.inorder END) inorderunit, MIN(g.firstline) "
           "firstline, MAX(b.kodebarang IS NULL) noitem, MIN(g.firstnegative) firstnegative, MIN(CASE WHEN "
           "g.inlines=1 AND " +
           RowWithoutConversionSQL("g") +
           " THEN g.firstline END) firstnoconversion FROM (SELECT u.kodebarang, u.idsatuan, SUM(u.qline) "
           "qline, SUM(u.qorder) qorder, SUM(u.qother) qother, MAX(u.inlines) inlines, MAX(u.inorder) "
           "inorder, "
           "MIN(u.lineqty) minqty, MAX(u.lineqty) maxqty, MIN(u.nourut) firstline, MIN(u.negative) "
           "firstnegative FROM " +
           BesideOrderUnionSQL(lines, order, others) + " GROUP BY u.kodebarang, u.idsatuan) g" +
           RowFactorJoinsSQL("g") + " GROUP BY g.kodebarang ORDER BY g.kodebarang";
}

QString ItemsBesideOrderSQL(const QString& lines, const QString& order, const QString& others)
{
    // Without columns per unit, each row is converted by its own factor and the rows are
    // grouped once, per item: half the work of the grouping by item and unit.
    return "SELECT " + BaseSumsSQL("u") +
           ", MIN(u.nourut) firstline, "
           "MAX(b.kodebarang IS NULL) noitem, MIN(u.negative) firstnegative, MIN(CASE WHEN u.inlines=1 AND " +
           RowWithoutConversionSQL("u") + " THEN u.nourut END) firstnoconversion FROM " +
           BesideOrderUnionSQL(lines, order, others) + RowFactorJoinsSQL("u") +
           " GROUP BY u.kodebarang ORDER BY u.kodebarang";
}

QString JoinedWithoutConversionSQL()
{
    return "(w.idsatuan IS NULL OR (w.idsatuan<>b.idsatuan AND bk.kodebarang IS NULL))";
}

bool OrderCoveredInFull(const QList<QVariantMap>& rows)
{
    for (const QVariantMap& r : rows)
        if (r.value("inorder").toInt() == 1 &&
            Decimal::fromVariant(r.value("orderedbase")) >
                Decimal::fromVariant(r.value("otherbase")) + Decimal::fromVariant(r.value("qtybase")))
            return false;
    return true;
}

} // namespace ItemUnits
