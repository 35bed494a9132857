#pragma once

#include "framework/RegisterPeriod.h"
#include "printing/KwReportReading.h"
#include "printing/KwReportTable.h"

#include <QString>
#include <QVariant>
#include <memory>

// The optional filters of the stock reports: a null value leaves the report unfiltered.
// Warehouse, brand, type, item and category narrow the stock per date; the supplier narrows
// the purchase orders against their receipts.
struct TStockReportFilter
{
    QVariant idgudang;
    QVariant idmerk;
    QVariant idtipe;
    QVariant kodebarang;
    QVariant idkategori;
    QVariant idsupplier;
};

// The four stock reports of "Laporan Stok Barang": what each is called, its template in the
// report folder, the dates it uses and its SQL. Every report's rows go to the template under
// the alias "LaporanStok".
namespace StockReport {

enum NStockReport
{
    srStokPertanggal = 0, // stock of every stock item per warehouse on a date
    srPOvsDiterima = 1,   // purchase order lines against what was received of them
    srPOvsStokTarget = 2, // purchase order lines beside the items' target stock
    srStokMinimum = 3,    // purchase order lines beside the items' minimum stock
};
const int Count = 4;

QString Alias();
// The caption in the report menu ("Laporan Stok Pertanggal").
QString Caption(int report);
// The template's file name in the report folder ("LapStokPertanggal.fr3").
QString TemplateName(int report);
// False for the stock per date, which reads only the end date.
bool UsesStartDate(int report);

// The report's SQL for the period. For the stock per date it is the first of two steps (see
// ReadInTwoSteps): the stock card summed up to the end of the period's last day, one row per
// item and warehouse (an item without a warehouse once, at 0), in the item's base unit, in no
// order and without the item's columns (StockPerDate::CardSQL). Purchase orders against
// receipts give one row per order line with what all receipts of that order took of its item
// (in the order line's unit) and the line's latest receipt. Raises EKwError "Laporan belum
// dipilih" for a number outside 0 to 3.
QString SQL(int report, const TRegisterPeriod& period, const TStockReportFilter& filter = {});

// True when the rows SQL gives are only the first step and Complete makes the report's rows
// of them (the stock per date: every item column and name, in the report's order).
bool ReadInTwoSteps(int report);
TKwReportTablePtr Complete(int report, const TKwReportTablePtr& read, const TRegisterPeriod& period,
                           const TStockReportFilter& filter = {});
// The report's rows read in stages, the card summed in the background while the rest is read
// (StockPerDate::TReading), for the stock per date; none for a report its SQL reads alone.
std::unique_ptr<TKwReportReading> Reading(int report, const TRegisterPeriod& period,
                                          const TStockReportFilter& filter = {});
// The report's rows, both steps done.
TKwReportTablePtr Open(int report, const TRegisterPeriod& period, const TStockReportFilter& filter = {});

// " and column='value'" for a chosen filter value (quoted as SQL text), nothing when none.
QString FilterSQL(const QString& column, const QVariant& value);

} // namespace StockReport
