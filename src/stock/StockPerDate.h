#pragma once

#include "printing/KwReportReading.h"
#include "printing/KwReportTable.h"
#include "stock/StockReport.h"

#include <QDate>
#include <memory>

class TKwSideRead;
class TStockSlots;

// The stock of every stock item per warehouse on a date, prepared in two steps so that a
// year of stock card does not drag every item column through a sort: CardSQL sums the card
// (the part worth reading in the background), Complete adds the item's columns and names, read
// once per item and per warehouse, and puts the rows in the report's order (warehouse name,
// type, brand, item name, item code).
namespace StockPerDate {

// The card summed up to the end of the date, in the base unit, in no particular order. Listing
// every item (whatever the warehouse filter), the plain sum of the card per item and warehouse:
// kunci (the item code as the server compares it), idgudang, stok; Complete matches it to the
// items' warehouses. Narrowed to some items, one row per report row: kodebarang, idgudang (null
// for an item kept in no warehouse), total_stok and nilaistok (that stock at cost). Only open
// items of the group "Stok", narrowed by the filter.
QString CardSQL(const QDate& date, const TStockReportFilter& filter);

// The report's rows from CardSQL's rows: every column of the item, pertanggal, total_stok,
// nilaistok, hargajual1, kodesatuan, satuan, merk, tipe, idgudang, asalgudang and kategori.
TKwReportTablePtr Complete(const TKwReportTablePtr& card, const QDate& date,
                           const TStockReportFilter& filter);

// The report's rows, both steps done, as TReading reads them without a pause.
TKwReportTablePtr Open(const QDate& date, const TStockReportFilter& filter);

// The report's rows read in stages. The constructor starts summing the card on connections of
// their own: listing every item, two halves of the item codes at once, else the card of the
// chosen items joined to them. Prepare reads the items, their warehouses and names on the
// program's connection meanwhile and lays the rows out; Rows waits for the card's sums and
// completes the rows. A window asks Ready between, so as not to wait blocked.
class TReading : public TKwReportReading
{
public:
    TReading(const QDate& date, const TStockReportFilter& filter);
    ~TReading() override;

    void Prepare() override;
    bool Ready() const override;
    void Cancel() override;
    TKwReportTablePtr Rows() override; // prepares first when Prepare was not called

private:
    QDate m_date;
    TStockReportFilter m_filter;
    bool m_everyItem;
    std::unique_ptr<TKwSideRead> m_sums, m_moreSums; // the card's halves (m_moreSums may be none)
    TKwReportTablePtr m_items, m_warehouses;
    std::unique_ptr<TStockSlots> m_laidOut; // listing every item: the rows laid out
    bool m_prepared = false;
};

// Reads a query's rows as they are (exact decimals), for the steps above.
TKwReportTablePtr Read(const QString& sql);

// A column of one of the tables the report's rows pick from: the table and its column.
struct TColumnOf
{
    int part;
    int column;
};

// The report's rows picked from `parts`, whose first is the items' table (barang's `own` columns,
// then pertanggal, hargajual1, kodesatuan, satuan, merk, tipe and kategori): barang's columns
// and pertanggal, total_stok and nilaistok, hargajual1 to tipe, idgudang, asalgudang, kategori.
// `picks` holds, per row, its row of every part.
TKwReportTablePtr PickRows(const QVector<std::shared_ptr<const TKwReportTable>>& parts, int own,
                           TColumnOf stock, TColumnOf value, TColumnOf idgudang, TColumnOf asalgudang,
                           QVector<int> picks);

} // namespace StockPerDate
