#include "stock/StockSlots.h"

#include "db/KwDatasetRows.h"
#include "stock/StockPerDate.h"

#include <algorithm>
#include <tuple>

namespace {

using TDecimalText = TStockSlots::TDecimalText;

// False for a text that is no decimal or has too many digits to multiply exactly.
bool parseDecimal(const QString& text, TDecimalText& out)
{
    out = {};
    bool negative = false, point = false;
    int digits = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (i == 0 && (ch == QLatin1Char('-') || ch == QLatin1Char('+')))
            negative = ch == QLatin1Char('-');
        else if (ch == QLatin1Char('.') && !point)
            point = true;
        else if (ch.isDigit() && ch.unicode() < 128 && ++digits <= 18) {
            out.units = out.units * 10 + (ch.unicode() - '0');
            out.scale += point ? 1 : 0;
        } else
            return false;
    }
    if (negative)
        out.units = -out.units;
    return digits > 0 && digits <= 18;
}

// A decimal as the server writes it ("0.0000", never a negative zero).
QString decimalText(__int128 units, int scale)
{
    const bool negative = units < 0;
    unsigned __int128 rest = negative ? -(unsigned __int128)(units) : (unsigned __int128)(units);
    char text[96];
    int at = sizeof(text);
    for (int digit = 0; rest > 0 || digit <= scale; ++digit) {
        if (digit == scale && scale > 0)
            text[--at] = '.';
        text[--at] = char('0' + int(rest % 10));
        rest /= 10;
    }
    if (negative)
        text[--at] = '-';
    return QString::fromLatin1(text + at, int(sizeof(text)) - at);
}

// The places of the card's quantities (DECIMAL(19,4)), those of a stock with no card row.
const int CardScale = 4;

} // namespace

TStockSlots::TStockSlots(const TKwReportTablePtr& items, int own, const TKwReportTablePtr& pairs,
                         const TKwReportTablePtr& warehouses, bool warehouseChosen)
    : m_items(items), m_pairs(pairs), m_warehouses(warehouses), m_own(own)
{
    const int iKey = own + 7;
    m_keys.reserve(size_t(items->rowCount()));
    m_itemByKey.reserve(size_t(items->rowCount()));
    for (int r = 0; r < items->rowCount(); ++r) {
        m_keys.push_back(items->value(r, iKey).toByteArray());
        m_itemByKey.emplace(std::string_view(m_keys.back().constData(), size_t(m_keys.back().size())), r);
    }
    QHash<int, int> warehouseRow;
    for (int r = 0; r < warehouses->rowCount(); ++r)
        warehouseRow.insert(warehouses->value(r, 0).toInt(), r);

    // where each row goes: by warehouse name (0 for none), then in the item order, then by id
    struct TPlace
    {
        int name, item, id;
        TSlot slot;
    };
    std::vector<TPlace> places;
    places.reserve(size_t(pairs->rowCount() + items->rowCount()));
    QVector<bool> kept(items->rowCount(), false);
    QByteArray lastKey;
    int item = -1;
    for (int r = 0; r < pairs->rowCount(); ++r) {
        const QByteArray key = pairs->value(r, 0).toByteArray();
        if (r == 0 || key != lastKey) { // an item's warehouses come one after the other
            lastKey = key;
            item = itemOf(key);
        }
        if (item < 0)
            continue; // an item the report does not list
        kept[item] = true;
        const int id = pairs->value(r, 1).toInt();
        const int warehouse = warehouseRow.value(id, -1);
        const int name = warehouse < 0 ? 0 : warehouses->value(warehouse, 2).toInt();
        places.push_back({name, item, id, {item, r, warehouse}});
    }
    if (!warehouseChosen)
        for (int i = 0; i < items->rowCount(); ++i)
            if (!kept[i])
                places.push_back({0, i, -1, {i, -1, -1}});
    std::sort(places.begin(), places.end(), [](const TPlace& a, const TPlace& b) {
        return std::tie(a.name, a.item, a.id) < std::tie(b.name, b.item, b.id);
    });
    m_slots.reserve(int(places.size()));
    m_slotOfPair.reserve(int(places.size()));
    m_picks.reserve(int(places.size()) * 4);
    for (const TPlace& p : places) {
        const int slot = m_slots.size();
        if (p.slot.pair >= 0)
            m_slotOfPair.insert(pairKey(p.item, p.id), slot);
        m_slots.append(p.slot);
        // what each report row takes from the items, the stock values, the pairs and the warehouses
        m_picks << p.slot.item << slot << p.slot.pair << p.slot.warehouse;
    }

    // the items' cost prices, to value their stock
    m_costs.resize(size_t(items->rowCount()));
    for (int r = 0; r < items->rowCount() && m_costsRead; ++r)
        m_costsRead = parseDecimal(items->value(r, own + 8).toString(), m_costs[size_t(r)]);
}

int TStockSlots::itemOf(const QByteArray& key) const
{
    const auto found = m_itemByKey.find(std::string_view(key.constData(), size_t(key.size())));
    return found == m_itemByKey.end() ? -1 : found->second;
}

TKwReportTablePtr TStockSlots::Fill(const TKwReportTable& sums) const
{
    // each slot's sum, if the card has one
    QVector<int> sumOf(m_slots.size(), -1);
    QByteArray lastKey;
    int item = -1;
    for (int r = 0; r < sums.rowCount(); ++r) {
        const QByteArray key = sums.value(r, 0).toByteArray();
        if (r == 0 || key != lastKey) { // the sums of an item come one after the other
            lastKey = key;
            item = itemOf(key);
        }
        if (item < 0)
            continue;
        const int slot = m_slotOfPair.value(pairKey(item, sums.value(r, 1).toInt()), -1);
        if (slot >= 0)
            sumOf[slot] = r;
    }

    // the stock and its value per slot; the rest stays where it was read
    if (!m_costsRead)
        return nullptr;
    TKwRowSet values;
    values.columns = {{QStringLiteral("total_stok"), TKwFieldType::Decimal, {}, false},
                      {QStringLiteral("nilaistok"), TKwFieldType::Decimal, {}, false}};
    values.rows = m_slots.size();
    values.cells.reserve(size_t(m_slots.size()) * 2);
    const QVariant noStock = decimalText(0, CardScale);
    for (int s = 0; s < m_slots.size(); ++s) {
        const TDecimalText& cost = m_costs[size_t(m_slots[s].item)];
        const QVariant stock = sumOf[s] < 0 ? noStock : sums.value(sumOf[s], 2);
        TDecimalText quantity;
        if (!parseDecimal(stock.toString(), quantity))
            return nullptr;
        values.cells.push_back(stock);
        values.cells.push_back(decimalText(quantity.units * cost.units, quantity.scale + cost.scale));
    }

    enum Part
    {
        pItem,
        pValue,
        pPair,
        pWarehouse
    };
    return StockPerDate::PickRows(
        {m_items, TKwReportTable::fromRowSet(std::move(values)), m_pairs, m_warehouses}, m_own, {pValue, 0},
        {pValue, 1}, {pPair, 1}, {pWarehouse, 1}, m_picks);
}
