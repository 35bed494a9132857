#include "stock/StockPerDate.h"

#include "db/KwDBModule.h"
#include "db/KwDatasetRows.h"
#include "db/KwSideRead.h"
#include "stock/StockSlots.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"

#include <QHash>
#include <algorithm>
#include <iterator>
#include <memory>
#include <string_view>
#include <tuple>
#include <unordered_map>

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

// The key an item code is compared by on the server: codes that differ only in case or in
// trailing spaces are one item to the server (and to its joins), and have one key. The weight
// of a text in its column's collation is exactly what the server compares; the collation pads
// with spaces, so trailing spaces are no part of the key.
QString keyOf(const QString& column)
{
    return QStringLiteral("weight_string(rtrim(%1))").arg(column);
}

// Every column of the chosen items with the date, their level-1 price and their names, in the
// report's order of items. The columns after barang's own, in this order:
const int ItemExtras = 9; // pertanggal, hargajual1, kodesatuan, satuan, merk, tipe, kategori, kunci, hpp
QString itemSQL(const QDate& date, const TStockReportFilter& f)
{
    return QStringLiteral(
               "select b.*, cast(%1 as date) as pertanggal, coalesce(bh.hargajual,0) as hargajual1, "
               "s.kode as kodesatuan, s.satuan, m.merk, t.tipe, k.kategori, %3 as kunci, "
               "coalesce(b.hargapokok,0) as hpp "
               "from barang b "
               "left join barang_harga bh on bh.kodebarang=b.kodebarang and bh.idharga=1 "
               "left join satuan s on s.idsatuan=b.idsatuan "
               "left join merk m on m.idmerk=b.idmerk "
               "left join tipe t on t.idtipe=b.idtipe "
               "left join kategori k on k.idkategori=b.idkategori "
               "where %2 order by b.idtipe, b.idmerk, b.nama, b.kodebarang")
        .arg(quoted(date), itemsChosen(f), keyOf(QStringLiteral("b.kodebarang")));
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

// True when the report lists every item (a warehouse may still be chosen).
bool everyItem(const TStockReportFilter& f)
{
    return StockReport::FilterSQL({}, f.idmerk).isEmpty() && StockReport::FilterSQL({}, f.idtipe).isEmpty() &&
           StockReport::FilterSQL({}, f.kodebarang).isEmpty() &&
           StockReport::FilterSQL({}, f.idkategori).isEmpty();
}

// The card summed per item and warehouse up to the date, as plain as a sum over the card can
// be: kunci (the item code's key), idgudang, stok.
QString cardSumSQL(const QDate& date, const TStockReportFilter& f, const QString& codes = {})
{
    return QStringLiteral("select %1 as kunci, idgudang, sum(stok_in-stok_out) as stok from kartu_stok "
                          "where tanggal<%2%3%4 group by kodebarang, idgudang")
        .arg(keyOf(QStringLiteral("kodebarang")), quoted(date.addDays(1)),
             StockReport::FilterSQL(QStringLiteral("idgudang"), f.idgudang), codes);
}

// The item code in the middle of the item codes (in the server's order), none for fewer than
// two items: the card's halves either side of it are summed at once.
QVariant middleCode()
{
    const int count = KwDB->GetInt(QStringLiteral("select count(*) from barang"));
    if (count < 2)
        return {};
    return KwDB->GetValue(
        QStringLiteral("select kodebarang from barang order by kodebarang limit 1 offset %1").arg(count / 2),
        QMetaType::QString);
}

// The warehouses each item is kept in: kunci (the item code's key), idgudang.
QString pairSQL(const TStockReportFilter& f)
{
    return QStringLiteral(
               "select %1 as kunci, idgudang from barang_stok where 1=1%2 order by kodebarang, idgudang")
        .arg(keyOf(QStringLiteral("kodebarang")),
             StockReport::FilterSQL(QStringLiteral("idgudang"), f.idgudang));
}

// The report's card rows joined on the server: kodebarang, idgudang, total_stok, nilaistok.
QString joinedCardSQL(const QDate& date, const TStockReportFilter& f)
{
    // Listing every item, one pass over the whole card is cheaper than a range of the card's
    // key per item and warehouse; narrowed to some items, the ranges of those items are.
    const QString onePass =
        everyItem(f) ? QStringLiteral("SET STATEMENT optimizer_switch='split_materialized=off' FOR ")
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

// The report's rows from its card rows, its items and the warehouses.
TKwReportTablePtr completeWith(const TKwReportTablePtr& card, const TKwReportTablePtr& items,
                               const TKwReportTablePtr& warehouses)
{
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
        const int item = itemRow.value(card->value(r, cCode).toString(), -1);
        if (item < 0)
            continue; // changed since the card was summed
        const QVariant id = card->value(r, cWarehouse);
        const int warehouse = id.isNull() ? -1 : warehouseRow.value(id.toInt(), -1);
        const int name = warehouse < 0 ? 0 : warehouses->value(warehouse, 2).toInt();
        places.append({name, item, id.isNull() ? -1 : id.toInt(), r, warehouse});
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
    QVector<int> picks;
    picks.reserve(places.size() * 3);
    for (const TPlace& p : places)
        picks << p.item << p.row << p.warehouse;
    return PickRows({items, card, warehouses}, own, {pCard, cStock}, {pCard, cValue}, {pCard, cWarehouse},
                    {pWarehouse, 1}, std::move(picks));
}

// The report's rows from the card's sums, listing every item; the slots are laid out before.
TKwReportTablePtr completeEvery(const TStockSlots& laidOut, const TKwReportTable& sums,
                                const TKwReportTablePtr& items, const TKwReportTablePtr& warehouses,
                                const QDate& date, const TStockReportFilter& filter)
{
    if (TKwReportTablePtr rows = laidOut.Fill(sums))
        return rows;
    return completeWith(Read(joinedCardSQL(date, filter)), items, warehouses);
}

TStockSlots slotsOf(const TKwReportTablePtr& items, const TKwReportTablePtr& pairs,
                    const TKwReportTablePtr& warehouses, const TStockReportFilter& filter)
{
    return TStockSlots(items, items->columnCount() - ItemExtras, pairs, warehouses,
                       !StockReport::FilterSQL({}, filter.idgudang).isEmpty());
}

} // namespace

QString CardSQL(const QDate& date, const TStockReportFilter& f)
{
    // Listing every item, the card is summed alone (the server's cheapest pass over it) and
    // matched to the items' warehouses here; narrowed to some items, the server sums the card
    // of those items only.
    return everyItem(f) ? cardSumSQL(date, f) : joinedCardSQL(date, f);
}

TKwReportTablePtr Read(const QString& sql)
{
    QSqlDatabase db = QSqlDatabase::database(QLatin1String(TKwDB::ConnectionName), false);
    if (!db.isValid() || !db.isOpen())
        throw EDatabaseError(2006, QStringLiteral("Koneksi database belum dibuka"));
    return TKwReportTable::fromRowSet(ReadRowSet(db, sql, false));
}

TKwReportTablePtr Complete(const TKwReportTablePtr& read, const QDate& date, const TStockReportFilter& filter)
{
    const TKwReportTablePtr items = Read(itemSQL(date, filter));
    const TKwReportTablePtr warehouses = Read(warehouseSQL());
    if (!everyItem(filter))
        return completeWith(read, items, warehouses);
    const TStockSlots laidOut = slotsOf(items, Read(pairSQL(filter)), warehouses, filter);
    return completeEvery(laidOut, *read, items, warehouses, date, filter);
}

TKwReportTablePtr Open(const QDate& date, const TStockReportFilter& filter)
{
    TReading reading(date, filter);
    return reading.Rows();
}

TReading::TReading(const QDate& date, const TStockReportFilter& filter)
    : m_date(date), m_filter(filter), m_everyItem(everyItem(filter))
{
    if (!m_everyItem) {
        m_sums = std::make_unique<TKwSideRead>(joinedCardSQL(date, filter));
        return;
    }
    // a shop's card is summed in two halves at once: the codes below the middle one and the
    // rest (every item's rows fall in one of them)
    const QVariant middle = middleCode();
    const QString code = middle.isNull() ? QString() : QuotedSQL(middle.toString());
    m_sums = std::make_unique<TKwSideRead>(
        cardSumSQL(date, filter, code.isEmpty() ? QString() : " and kodebarang<" + code));
    if (!code.isEmpty())
        m_moreSums = std::make_unique<TKwSideRead>(cardSumSQL(date, filter, " and kodebarang>=" + code));
}

TReading::~TReading() = default;

void TReading::Prepare()
{
    if (m_prepared)
        return;
    m_items = Read(itemSQL(m_date, m_filter));
    m_warehouses = Read(warehouseSQL());
    if (m_everyItem)
        m_laidOut =
            std::make_unique<TStockSlots>(slotsOf(m_items, Read(pairSQL(m_filter)), m_warehouses, m_filter));
    m_prepared = true;
}

bool TReading::Ready() const
{
    return m_sums->ready() && (!m_moreSums || m_moreSums->ready());
}

void TReading::Cancel()
{
    m_sums->cancel();
    if (m_moreSums)
        m_moreSums->cancel();
}

TKwReportTablePtr TReading::Rows()
{
    Prepare();
    TKwRowSet all = m_sums->rows();
    if (m_moreSums) {
        TKwRowSet more = m_moreSums->rows();
        all.cells.insert(all.cells.end(), std::make_move_iterator(more.cells.begin()),
                         std::make_move_iterator(more.cells.end()));
        all.rows += more.rows;
    }
    const TKwReportTablePtr card = TKwReportTable::fromRowSet(std::move(all));
    if (!m_everyItem)
        return completeWith(card, m_items, m_warehouses);
    return completeEvery(*m_laidOut, *card, m_items, m_warehouses, m_date, m_filter);
}

TKwReportTablePtr PickRows(const QVector<std::shared_ptr<const TKwReportTable>>& parts, int own,
                           TColumnOf stock, TColumnOf value, TColumnOf idgudang, TColumnOf asalgudang,
                           QVector<int> picks)
{
    QStringList names;
    QVector<TKwReportTable::ColumnKind> kinds;
    QVector<QPair<int, int>> columns;
    auto column = [&](TColumnOf of) {
        names << parts.at(of.part)->names().at(of.column);
        kinds << parts.at(of.part)->kind(of.column);
        columns << qMakePair(of.part, of.column);
    };
    for (int c = 0; c <= own; ++c) // barang's columns and pertanggal
        column({0, c});
    column(stock);
    column(value);
    for (int c = own + 1; c < own + 6; ++c) // hargajual1 .. tipe
        column({0, c});
    column(idgudang);
    column(asalgudang);
    column({0, own + 6}); // kategori
    return TKwReportTable::picked(names, kinds, parts, columns, std::move(picks));
}

} // namespace StockPerDate
