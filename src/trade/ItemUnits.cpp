#include "trade/ItemUnits.h"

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

QString JoinedWithoutConversionSQL()
{
    return "(w.idsatuan IS NULL OR (w.idsatuan<>b.idsatuan AND bk.kodebarang IS NULL))";
}

} // namespace ItemUnits
