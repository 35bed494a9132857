#pragma once

#include "printing/KwReportTable.h"

#include <QHash>
#include <QVector>
#include <string_view>
#include <unordered_map>
#include <vector>

// The rows of the stock per date listing every item, laid out before the card is summed and
// filled with the card's sums when they arrive: every chosen item in each of its warehouses,
// an item kept in no warehouse once without one (unless a warehouse is chosen), in the
// report's order (warehouse name, then the items' order, then the warehouse id).
//
// Items, warehouses of items and the card's sums are matched by the item code's key (kunci),
// the code as the server compares it, so that what the server would join is joined here.
class TStockSlots
{
public:
    // An exact decimal as the server writes it ("-12.5000"): its digits as one whole number
    // and the number of them after the point.
    struct TDecimalText
    {
        __int128 units = 0;
        int scale = 0;
    };

    // items: the chosen items in the report's order, barang's own columns (own of them), then
    // pertanggal, hargajual1, kodesatuan, satuan, merk, tipe, kategori, kunci, hpp.
    // pairs: kunci, idgudang of the items' warehouses. warehouses: idgudang, asalgudang, the
    // place of the name in the name order (0 for none).
    TStockSlots(const TKwReportTablePtr& items, int own, const TKwReportTablePtr& pairs,
                const TKwReportTablePtr& warehouses, bool warehouseChosen);

    // The report's rows with the card's sums (kunci, idgudang, stok): every column of the item,
    // pertanggal, total_stok, nilaistok, hargajual1, kodesatuan, satuan, merk, tipe, idgudang,
    // asalgudang, kategori. Null when a figure is too large to be valued here.
    TKwReportTablePtr Fill(const TKwReportTable& sums) const;

private:
    struct TSlot
    {
        int item;      // its item's row
        int pair;      // its row among the pairs, -1 for no warehouse
        int warehouse; // its warehouse's row, -1 for none
    };
    int itemOf(const QByteArray& key) const;
    static qint64 pairKey(int item, int warehouse) { return (qint64(item) << 32) | quint32(warehouse); }

    TKwReportTablePtr m_items, m_pairs, m_warehouses;
    int m_own;
    std::vector<QByteArray> m_keys; // where the item keys' bytes stay
    std::unordered_map<std::string_view, int> m_itemByKey;
    QVector<TSlot> m_slots;            // in the report's order
    QHash<qint64, int> m_slotOfPair;   // (item, warehouse id) -> slot
    QVector<int> m_picks;              // per slot: its item, value, pair and warehouse rows
    std::vector<TDecimalText> m_costs; // the items' cost prices
    bool m_costsRead = true;           // false when one is too large to value stock with
};
