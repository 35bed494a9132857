#include "stock/StockPerDate.h"

#include "db/KwDBModule.h"
#include "db/KwDatasetRows.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"

#include <QHash>
#include <algorithm>
#include <tuple>

namespace StockPerDate {

namespace {

QString quoted(const QDate& date)
{
    return QuotedDate(QStringLiteral("yyyy-mm-dd"), date);
}

// The open stock items the filter leaves, as a condition on barang b.
QString itemsChosen(const TStockReportFilter& f)
{
    return QStringLiteral("b.grup='Stok' and coalesce(b.tutup,0)=0") +
           StockReport::FilterSQL(QStringLiteral("b.idmerk"), f.idmerk) +
           StockReport::FilterSQL(QStringLiteral("b.idtipe"), f.idtipe) +
           StockReport::FilterSQL(QStringLiteral("b.kodebarang"), f.kodebarang) +
           StockReport::FilterSQL(QStringLiteral("b.idkategori"), f.idkategori);
}

// Every column of the chosen items with the date, their level-1 price and their names, in the
// report's order of items. The columns after barang's own, in this order:
const int ItemExtras = 7; // pertanggal, hargajual1, kodesatuan, satuan, merk, tipe, kategori
QString itemSQL(const QDate& date, const TStockReportFilter& f)
{
    return QStringLiteral(
               "select b.*, cast(%1 as date) as pertanggal, coalesce(bh.hargajual,0) as hargajual1, "
               "s.kode as kodesatuan, s.satuan, m.merk, t.tipe, k.kategori "
               "from barang b "
               "left join barang_harga bh on bh.kodebarang=b.kodebarang and bh.idharga=1 "
               "left join satuan s on s.idsatuan=b.idsatuan "
               "left join merk m on m.idmerk=b.idmerk "
               "left join tipe t on t.idtipe=b.idtipe "
               "left join kategori k on k.idkategori=b.idkategori "
               "where %2 order by b.idtipe, b.idmerk, b.nama, b.kodebarang")
        .arg(quoted(date), itemsChosen(f));
}

// The warehouses with the place of their name in the name order (equal names share it; a
// warehouse without a name comes first, with the rows of no warehouse).
QString warehouseSQL()
{
    return QStringLiteral("select idgudang, asalgudang, "
                          "if(asalgudang is null, 0, dense_rank() over (order by asalgudang)) as urut "
                          "from gudang");
}

// Where a card row goes in the report, and what it is made of.
struct TPlace
{
    int name;      // place of its warehouse's name, 0 for none
    int item;      // row of its item (the item order)
    int id;        // its warehouse id (-1 for none), so that equal names keep one order
    int row;       // its card row
    int warehouse; // row of its warehouse, -1 for none
};

} // namespace

QString CardSQL(const QDate& date, const TStockReportFilter& f)
{
    // Listing every item, one pass over the whole card is cheaper than a range of the card's
    // key per item and warehouse; narrowed to some items, the ranges of those items are.
    const bool everyItem = StockReport::FilterSQL({}, f.idmerk).isEmpty() &&
                           StockReport::FilterSQL({}, f.idtipe).isEmpty() &&
                           StockReport::FilterSQL({}, f.kodebarang).isEmpty() &&
                           StockReport::FilterSQL({}, f.idkategori).isEmpty();
    const QString onePass =
        everyItem ? QStringLiteral("SET STATEMENT optimizer_switch='split_materialized=off' FOR ")
                  : QString();
    return onePass +
           QStringLiteral("select b.kodebarang, bs.idgudang, coalesce(ks.stok,0) as total_stok, "
                          "coalesce(ks.stok,0)*coalesce(b.hargapokok,0) as nilaistok "
                          "from barang b "
                          "left join barang_stok bs on bs.kodebarang=b.kodebarang "
                          "left join (select ks.kodebarang, ks.idgudang, sum(ks.stok_in-ks.stok_out) as stok "
                          "from kartu_stok ks where ks.tanggal<%1 group by ks.kodebarang, ks.idgudang) ks "
                          "on ks.kodebarang=bs.kodebarang and ks.idgudang=bs.idgudang "
                          "where %2")
               .arg(quoted(date.addDays(1)), itemsChosen(f)) +
           StockReport::FilterSQL(QStringLiteral("bs.idgudang"), f.idgudang);
}

TKwReportTablePtr Read(const QString& sql)
{
    QSqlDatabase db = QSqlDatabase::database(QLatin1String(TKwDB::ConnectionName), false);
    if (!db.isValid() || !db.isOpen())
        throw EDatabaseError(2006, QStringLiteral("Koneksi database belum dibuka"));
    return TKwReportTable::fromRowSet(ReadRowSet(db, sql, false));
}

TKwReportTablePtr Complete(const TKwReportTablePtr& card, const QDate& date, const TStockReportFilter& filter)
{
    const TKwReportTablePtr items = Read(itemSQL(date, filter));
    const TKwReportTablePtr warehouses = Read(warehouseSQL());
    const int own = items->columnCount() - ItemExtras; // barang's own columns
    const int cCode = card->indexOf(QStringLiteral("kodebarang"));
    const int cWarehouse = card->indexOf(QStringLiteral("idgudang"));
    const int cStock = card->indexOf(QStringLiteral("total_stok"));
    const int cValue = card->indexOf(QStringLiteral("nilaistok"));

    QHash<QString, int> itemRow;
    itemRow.reserve(items->rowCount());
    for (int r = 0; r < items->rowCount(); ++r)
        itemRow.insert(items->value(r, 0).toString(), r);
    QHash<int, int> warehouseRow;
    for (int r = 0; r < warehouses->rowCount(); ++r)
        warehouseRow.insert(warehouses->value(r, 0).toInt(), r);

    // where each card row goes: by warehouse name, then in the item order
    QVector<TPlace> places;
    places.reserve(card->rowCount());
    for (int r = 0; r < card->rowCount(); ++r) {
        const auto item = itemRow.constFind(card->value(r, cCode).toString());
        if (item == itemRow.constEnd())
            continue; // changed since the card was summed
        const QVariant id = card->value(r, cWarehouse);
        const int warehouse = id.isNull() ? -1 : warehouseRow.value(id.toInt(), -1);
        const int name = warehouse < 0 ? 0 : warehouses->value(warehouse, 2).toInt();
        places.append({name, *item, id.isNull() ? -1 : id.toInt(), r, warehouse});
    }
    std::sort(places.begin(), places.end(), [](const TPlace& a, const TPlace& b) {
        return std::tie(a.name, a.item, a.id) < std::tie(b.name, b.item, b.id);
    });

    // the values stay where they were read: each row picks its item, card and warehouse row
    enum Part
    {
        pItem,
        pCard,
        pWarehouse
    };
    const QVector<std::shared_ptr<const TKwReportTable>> parts = {items, card, warehouses};
    QStringList names;
    QVector<TKwReportTable::ColumnKind> kinds;
    QVector<QPair<int, int>> columns;
    auto column = [&](Part part, int c) {
        names << parts.at(part)->names().at(c);
        kinds << parts.at(part)->kind(c);
        columns << qMakePair(int(part), c);
    };
    for (int c = 0; c <= own; ++c) // barang's columns and pertanggal
        column(pItem, c);
    column(pCard, cStock);
    column(pCard, cValue);
    for (int c = own + 1; c < own + 6; ++c) // hargajual1 .. tipe
        column(pItem, c);
    column(pCard, cWarehouse);
    column(pWarehouse, 1);
    column(pItem, own + 6);
    QVector<int> picks;
    picks.reserve(places.size() * parts.size());
    for (const TPlace& p : places)
        picks << p.item << p.row << p.warehouse;
    return TKwReportTable::picked(names, kinds, parts, columns, std::move(picks));
}

} // namespace StockPerDate
