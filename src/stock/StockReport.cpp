/*
 * Maps each of the four stock report numbers to its caption, template file, date use and SQL, and
 * routes how the rows are read. The three purchase-order reports are read by their SQL in one
 * query; the stock per date hands its SQL, completion and staged reading to StockPerDate. The
 * purchase-order SQL is built from small text fragments: the period's date range on orderbeli, a
 * unit-conversion factor, and optional filters appended after the where clause. Open, Complete and
 * Reading take the same report number, period and filter, so a caller can either Open in one call
 * or run SQL and then Complete, or use a Reading when one is returned.
 */
#include "stock/StockReport.h"

#include "printing/KwReportQuery.h"
#include "stock/StockPerDate.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"

namespace StockReport {

namespace {

QString quoted(const QDate& date)
{
    return QuotedDate(QStringLiteral("yyyy-mm-dd"), date);
}

// How many base units of the item one unit holds: 1 for the item's base unit (and for a unit
// without conversion), else jumlahkonv * jumlahasli of its conversion, as the stock card counts.
QString baseFactor(const QString& unit, const QString& item)
{
    // Example: a line in a box unit whose conversion row has jumlahkonv 12 and jumlahasli 1 gives
    // 12; max yields a single figure when several conversion rows match the item and unit.
    return QStringLiteral("(case when %1=(select bb.idsatuan from barang bb where bb.kodebarang=%2) then 1 "
                          "else coalesce((select max(bk.jumlahkonv*bk.jumlahasli) from barang_satuan bk "
                          "where bk.kodebarang=%2 and bk.idsatuan_konv=%1),1) end)")
        .arg(unit, item);
}

QString ordersOfPeriod(const TRegisterPeriod& p)
{
    // Both ends are inclusive and the condition is on the order's date only, so the receipts
    // counted against these orders may themselves be dated after the period.
    return QStringLiteral("o.tanggal between %1 and %2").arg(quoted(p.from), quoted(p.to));
}

// One row per order line. What the order's receipts took of the line's item is summed once per
// order and item in base units and shown in the line's unit; the line's latest receipt (by date,
// then number) names the receipt, its date and warehouse. A line nothing was received against
// stays, with 0 received and its whole quantity open.
QString poVsDiterima(const TRegisterPeriod& p, const TStockReportFilter& f)
{
    // Restricting the receipts to orders of the period keeps the grouping off every other receipt;
    // packing date and number into one text lets a single max give both the latest date and its
    // receipt number.
    const QString received =
        QStringLiteral("select t.noorder, td.kodebarang, sum(td.qty*%1) as qtydasar, "
                       // the date sorts as text ("2026-03-15"), so the largest pair is the latest receipt
                       "max(concat(t.tanggal,'|',t.nofaktur)) as terakhir "
                       "from terima t join terimadetail td on td.nofaktur=t.nofaktur "
                       "where t.noorder in (select o.noorder from orderbeli o where %2) "
                       "group by t.noorder, td.kodebarang")
            .arg(baseFactor(QStringLiteral("td.idsatuan"), QStringLiteral("td.kodebarang")),
                 ordersOfPeriod(p));
    // The base-unit sum is turned back into the order line's unit: 30 base units received against
    // a line in a 12-unit box give round(30/12,4) = 2.5. A factor of 0 becomes null through
    // nullif, so the division yields null and coalesce shows 0.
    const QString qtyDiterima =
        QStringLiteral("coalesce(round(r.qtydasar/nullif(%1,0),4),0)")
            .arg(baseFactor(QStringLiteral("od.idsatuan"), QStringLiteral("od.kodebarang")));
    // Left joins keep a line whose item, unit, supplier or warehouse is missing; substring_index
    // takes the text after the last '|' of the latest pair, the receipt number, to join that
    // receipt. Its columns stay null when nothing was received, and the supplier filter lands
    // after the period condition, before the order by.
    return QStringLiteral("select o.noorder, o.tanggal as tanggalorder, od.nourut, od.kodebarang, "
                          "b.nama as namabarang, go.asalgudang as gudangorder, sp.nama as namasupplier, "
                          "coalesce(od.qty,0) as qtyOrder, s.satuan, lt.nofaktur as noterima, "
                          "lt.tanggal as tanggalterima, gt.asalgudang as gudangterima, "
                          "if(lt.nofaktur is null, null, b.nama) as namabarangterima, "
                          "%1 as qtyDiterima, coalesce(od.qty,0)-%1 as qtyBelumDiterima "
                          "from orderbelidetail od "
                          "join orderbeli o on o.noorder=od.noorder "
                          "left join barang b on b.kodebarang=od.kodebarang "
                          "left join satuan s on s.idsatuan=od.idsatuan "
                          "left join supplier sp on sp.idsupplier=o.idsupplier "
                          "left join gudang go on go.idgudang=o.idgudang "
                          "left join (%2) r on r.noorder=od.noorder and r.kodebarang=od.kodebarang "
                          "left join terima lt on lt.nofaktur=substring_index(r.terakhir,'|',-1) "
                          "left join gudang gt on gt.idgudang=lt.idgudang "
                          "where %3")
               .arg(qtyDiterima, received, ordersOfPeriod(p)) +
           FilterSQL(QStringLiteral("o.idsupplier"), f.idsupplier) +
           QStringLiteral(" order by o.tanggal, o.noorder, od.nourut");
}

// Order lines beside a stock figure of the item: its target or its minimum, and its whole stock
// on the card up to the end of the period (base unit).
QString poVsStock(const TRegisterPeriod& p, bool minimum)
{
    // The card is summed to before the day after the period's end, so every entry of the last day
    // counts whatever its time; items outside the group 'Stok' show 0. With minimum, stokminimum
    // is inserted as a column just before totalstok; no filter is applied to these two reports.
    return QStringLiteral(
               "select o.noorder, o.tanggal, sp.nama as namasupplier, g.asalgudang as gudangorder, "
               "od.kodebarang, b.nama as namabarang, coalesce(od.qty,0) as qty, s.satuan, "
               "b.stoktarget, %1"
               "(case when b.grup='Stok' then coalesce((select sum(ks.stok_in-ks.stok_out) "
               "from kartu_stok ks where ks.kodebarang=od.kodebarang and ks.tanggal<%2),0) "
               "else 0 end) as totalstok, sd.satuan as satuandasar "
               "from orderbeli o "
               "join orderbelidetail od on od.noorder=o.noorder "
               "left join supplier sp on sp.idsupplier=o.idsupplier "
               "left join gudang g on g.idgudang=o.idgudang "
               "left join barang b on b.kodebarang=od.kodebarang "
               "left join satuan s on s.idsatuan=od.idsatuan "
               "left join satuan sd on sd.idsatuan=b.idsatuan "
               "where %3 ORDER BY o.`noorder`, od.nourut")
        .arg(minimum ? QStringLiteral("b.stokminimum, ") : QString(), quoted(p.to.addDays(1)),
             ordersOfPeriod(p));
}

} // namespace

QString FilterSQL(const QString& column, const QVariant& value)
{
    // A null value or one whose text is empty leaves the query unfiltered; any other value, a
    // numeric id included, is compared as quoted SQL text.
    if (value.isNull() || value.toString().isEmpty())
        return {};
    return QStringLiteral(" and ") + column + QStringLiteral("=") + QuotedSQL(value.toString());
}

QString Alias()
{
    return QStringLiteral("LaporanStok");
}

QString Caption(int report)
{
    switch (report) {
    case srStokPertanggal:
        return QStringLiteral("Laporan Stok Pertanggal");
    case srPOvsDiterima:
        return QStringLiteral("Laporan Purchasing Order dan Penerimaan Barang");
    case srPOvsStokTarget:
        return QStringLiteral("Laporan Purchasing Order dan Stok Target");
    case srStokMinimum:
        return QStringLiteral("Laporan Stok dan Stok Minimum");
    }
    // A number outside the enum gives an empty caption rather than an error; SQL is where such a
    // number is refused.
    return {};
}

QString TemplateName(int report)
{
    switch (report) {
    case srStokPertanggal:
        return QStringLiteral("LapStokPertanggal.fr3");
    case srPOvsDiterima:
        return QStringLiteral("LapPOvsBarangDiterima.fr3");
    case srPOvsStokTarget:
        return QStringLiteral("LapPOvsStokBarang.fr3");
    case srStokMinimum:
        return QStringLiteral("LapStokBarangvsStokMinimum.fr3");
    }
    // Likewise an empty name for a number outside the enum.
    return {};
}

bool UsesStartDate(int report)
{
    // Every number other than the stock per date, even one outside the enum, counts as using the
    // start date.
    return report != srStokPertanggal;
}

QString SQL(int report, const TRegisterPeriod& period, const TStockReportFilter& filter)
{
    switch (report) {
    case srStokPertanggal:
        return StockPerDate::CardSQL(period.to, filter);
    case srPOvsDiterima:
        return poVsDiterima(period, filter);
    case srPOvsStokTarget:
        return poVsStock(period, false);
    case srStokMinimum:
        return poVsStock(period, true);
    }
    // Reached only for a number that matches no case; each of the other three reports gets its
    // whole SQL from this switch.
    throw EKwError(QStringLiteral("Laporan belum dipilih"));
}

bool ReadInTwoSteps(int report)
{
    return report == srStokPertanggal;
}

TKwReportTablePtr Complete(int report, const TKwReportTablePtr& read, const TRegisterPeriod& period,
                           const TStockReportFilter& filter)
{
    if (report == srStokPertanggal)
        return StockPerDate::Complete(read, period.to, filter);
    // The purchase-order reports' rows are already final, so the same table is handed back.
    return read;
}

std::unique_ptr<TKwReportReading> Reading(int report, const TRegisterPeriod& period,
                                          const TStockReportFilter& filter)
{
    // Callers get null for the reports read in one query and read those through Open or SQL
    // instead.
    if (report != srStokPertanggal)
        return nullptr;
    return std::make_unique<StockPerDate::TReading>(period.to, filter);
}

TKwReportTablePtr Open(int report, const TRegisterPeriod& period, const TStockReportFilter& filter)
{
    // One-step reports run their SQL as it stands; the stock per date goes through both steps in
    // StockPerDate::Open.
    if (!ReadInTwoSteps(report))
        return KwReportQuery::open(SQL(report, period, filter));
    return StockPerDate::Open(period.to, filter);
}

} // namespace StockReport
