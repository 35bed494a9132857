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

QString LinesBesideOrderSQL(const QString& lines, const QString& order, const QString& others)
{
    // Quantities are summed per item and unit first; the sums are exact decimals, so the
    // factor applied to a sum gives what it gives applied line by line.
    const QString factor = "(CASE WHEN g.idsatuan=b.idsatuan THEN 1 ELSE "
                           "COALESCE(k.jumlahkonv*k.jumlahasli,1) END)";
    const QString withoutConversion =
        "(g.idsatuan IS NULL OR (g.idsatuan<>b.idsatuan AND k.kodebarang IS NULL))";
    return "SELECT g.kodebarang, SUM(g.qline*" + factor + ") qtybase, SUM(g.qorder*" + factor +
           ") orderedbase, SUM(g.qother*" + factor +
           ") otherbase, MAX(g.inlines) inlines, MAX(g.inorder) inorder, MIN(g.minqty) minqty, "
           "MAX(g.maxqty*" +
           factor +
           ") maxlinebase, MIN(CASE WHEN g.inlines=1 THEN g.inorder END) inorderunit, MIN(g.firstline) "
           "firstline, MAX(b.kodebarang IS NULL) noitem, MIN(g.firstnegative) firstnegative, MIN(CASE WHEN "
           "g.inlines=1 AND " +
           withoutConversion +
           " THEN g.firstline END) firstnoconversion FROM (SELECT u.kodebarang, u.idsatuan, SUM(u.qline) "
           "qline, "
           "SUM(u.qorder) qorder, SUM(u.qother) qother, MAX(u.inlines) inlines, MAX(u.inorder) inorder, "
           "MIN(u.lineqty) minqty, MAX(u.lineqty) maxqty, MIN(u.nourut) firstline, MIN(u.negative) "
           "firstnegative "
           "FROM (SELECT l.kodebarang, l.idsatuan, l.qty qline, 0 qorder, 0 qother, 1 inlines, 0 inorder, "
           "l.qty "
           "lineqty, l.nourut, CASE WHEN l.qty IS NULL OR l.qty<0 THEN l.nourut END negative FROM (" +
           lines +
           ") l UNION ALL SELECT o.kodebarang, o.idsatuan, 0, o.qty, 0, 0, 1, NULL, NULL, NULL FROM (" +
           order +
           ") o UNION ALL SELECT d.kodebarang, d.idsatuan, 0, 0, d.qty, 0, 0, NULL, NULL, NULL FROM (" +
           others +
           ") d) u GROUP BY u.kodebarang, u.idsatuan) g LEFT JOIN barang b ON b.kodebarang=g.kodebarang LEFT "
           "JOIN barang_satuan k ON k.kodebarang=g.kodebarang AND k.idsatuan_konv=g.idsatuan GROUP BY "
           "g.kodebarang ORDER BY g.kodebarang";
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
