/*
 * Shows a priced document's lines in an editable grid and keeps each line's computed amounts
 * current while the user types. The constructor takes the columns from TradeLineColumns unless the
 * caller passes its own. For outgoing documents it fills the "Satuan" list from the item's
 * conversion units. Each dataset fieldChanged signal goes to onFieldChanged, which asks the table
 * to recompute only for qty, the price, the percent and value discounts, and, on purchase
 * documents, the "a+b+c" text. m_recalculating stops the table's own writes from starting another
 * recompute. Every recompute, unit choice or ABC edit ends in afterStore, which refreshes the
 * footer sum before the base class runs.
 */
#include "trade/ui/TTradeLineGrid.h"

#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "framework/ui/KwDatasetModel.h"
#include "framework/ui/KwGridFooter.h"
#include "framework/ui/TfrmBase.h"
#include "trade/ui/TfrmDiskonABC.h"
#include "util/KwExceptions.h"

#include <QScopedValueRollback>

namespace {

// Reads the units in query order into TDocumentUnit entries, with jumlahasli read as a Decimal
// from the raw value; an item without units gives an empty list.
QVector<TDocumentUnit> OutgoingUnits(const QString& kodebarang)
{
    QVector<TDocumentUnit> units;
    auto q = OpenROQuery(OutgoingUnitsSQL(kodebarang));
    for (q->first(); !q->eof(); q->next())
        units.append({(*q)["idsatuan"].asInteger(), (*q)["satuan"].asString(),
                      Decimal::fromVariant((*q)["jumlahasli"].value())});
    return units;
}

} // namespace

// The read-only columns are the computed ones: name, the discount amounts, the discount total and
// subtotal. Columns sharing the "Diskon" group are shown under one two-line title. For a purchase
// order the price column is "hargabeli" titled "Harga Beli".
QVector<TKwColumn> TradeLineColumns(TradeDocument doc)
{
    auto col = [](const QString& field, const QString& title, int width, const QString& group = QString(),
                  bool readOnly = false) {
        TKwColumn c(field, title, width);
        c.group = group;
        c.readOnly = readOnly;
        return c;
    };
    return {
        col("kodebarang", "Kode", 90),
        col("namabarang", "Nama Barang", 170, QString(), true),
        col("qty", "Qty", 60),
        col("satuan", "Satuan", 70),
        col(PriceFieldName(doc), PriceCaption(doc), 90),
        col("diskpersen", "%", 45, "Diskon"),
        col("disknominal", "Nominal", 80, "Diskon", true),
        col("disknilai", "Nilai", 80, "Diskon"),
        col("diskabc", "(a+b+c)", 70, "Diskon"),
        col("diskabcnominal", "Nominal (a+b+c)", 125, "Diskon", true),
        col("disktotal", "Total", 80, "Diskon", true),
        col("subtotal", "Subtotal", 100, QString(), true),
        col("memo", "Memo", 100),
    };
}

TTradeLineGrid::TTradeLineGrid(TradeLineTable* table, QWidget* parent, const QVector<TKwColumn>& columns)
    : TDocumentLineGrid(table->lines(), columns.isEmpty() ? TradeLineColumns(table->document()) : columns,
                        parent),
      m_table(table)
{
    // Purchase documents keep the unit list of the base grid.
    if (SideOf(table->document()) == TradeSide::Outgoing)
        unitsOf = OutgoingUnits;
    SetEllipsis("diskabc", [this] { editLineAbc(); });
    // The setValue calls below emit fieldChanged, and onFieldChanged returns early because the
    // flag is held true. The rollback restores the flag's previous value when the handler returns.
    onNewLine = [this](TKwDataset& d) {
        // Starting values are not a change by the user: no recompute, nothing stored yet.
        const QScopedValueRollback<bool> quiet(m_recalculating, true);
        d["qty"].setValue("0");
        d["diskabc"].setValue("0");
    };
    connect(table->lines(), &TKwDataset::fieldChanged, this, &TTradeLineGrid::onFieldChanged);
}

// Case-insensitive, so "Qty" or "HargaJual" still count. The "a+b+c" text triggers a recompute
// only where RecalcOnAbcText allows it.
bool TTradeLineGrid::recomputes(const QString& fieldName) const
{
    const QString f = fieldName.toLower();
    if (f == "qty" || f == "diskpersen" || f == "disknilai" || f == PriceFieldName(m_table->document()))
        return true;
    return f == "diskabc" && RecalcOnAbcText(m_table->document());
}

void TTradeLineGrid::onFieldChanged(int field)
{
    // A negative index means "several fields" (a stored row read back): nothing typed.
    if (m_recalculating || field < 0 || field >= m_table->lines()->fieldCount() ||
        !recomputes(m_table->lines()->field(field)->fieldName()))
        return;
    // Set before the recompute because RecalcLine writes the computed amounts back into the line's
    // fields, and each write emits fieldChanged again. beforeRecalc is an optional hook that sees
    // the typed field's name first.
    m_recalculating = true;
    const QString name = m_table->lines()->field(field)->fieldName();
    TfrmBase::RunAction(this, [this, &name] {
        if (beforeRecalc)
            beforeRecalc(name);
        m_table->RecalcLine();
    });
    m_recalculating = false;
    afterStore();
}

// Works on a copy of the grid's columns and sets them back, so the visibility lasts through later
// re-reads.
void TTradeLineGrid::ShowFields(const QStringList& fields, bool visible)
{
    // Kept in the column definitions, so that re-reading the lines (a chosen order) keeps them.
    QVector<TKwColumn> columns = gridModel()->columns();
    for (TKwColumn& c : columns)
        if (fields.contains(c.fieldName, Qt::CaseInsensitive))
            c.visible = visible;
    setColumns(columns);
}

void TTradeLineGrid::afterStore()
{
    refreshFooter();
    TDocumentLineGrid::afterStore();
}

TKwGridFooter* TTradeLineGrid::createFooter(QWidget* parent)
{
    m_footer = new TKwGridFooter(parent);
    m_footer->setGrid(this);
    refreshFooter();
    return m_footer;
}

// Sums the "subtotal" value of every record by index, without moving the current line. With no
// such field the sum stays zero. For example, lines of 1000 and 2500.5 show 3500.5 with two
// decimals under "Subtotal", labelled "Subtotal =" in the "disktotal" column.
void TTradeLineGrid::refreshFooter()
{
    if (!m_footer)
        return;
    m_footer->resetPanels();
    const int totalCol = columnOfField("disktotal");
    const int subCol = columnOfField("subtotal");
    Decimal sum;
    TKwDataset* ds = m_table->lines();
    const int field = ds->fieldIndex("subtotal");
    for (int r = 0; field >= 0 && r < ds->recordCount(); ++r)
        sum += Decimal::fromVariant(ds->valueAt(r, field));
    if (totalCol >= 0)
        m_footer->setPanel(totalCol, "Subtotal =", Qt::AlignRight | Qt::AlignVCenter, false);
    if (subCol >= 0)
        m_footer->setPanel(subCol, FormatDecimal(sum, 2), Qt::AlignRight | Qt::AlignVCenter);
}

void TTradeLineGrid::editLineAbc()
{
    TKwDataset* ds = m_table->lines();
    // With no lines there is no current line to edit.
    if (ds->isEmpty())
        return;
    const TradeLine line = m_table->CurrentLine();
    const THasilDiskonABC r =
        ShowDiskonABCLine(line.price, line.diskabc, line.diskabcnominal, AbcKind(m_table->document()));
    // ApplyLineAbc writes fields of the line, so the flag keeps those writes from starting a
    // field-driven recompute.
    m_recalculating = true;
    TfrmBase::RunAction(this, [&] { m_table->ApplyLineAbc(r.text, r.nominal); });
    m_recalculating = false;
    afterStore();
}

void TTradeLineGrid::chooseUnit(const TDocumentUnit& unit)
{
    // As in editLineAbc, the flag holds while the table rewrites the unit and amounts.
    m_recalculating = true;
    TfrmBase::RunAction(this, [&] { m_table->ChangeUnit(unit.idsatuan, unit.satuan, unit.jumlahasli); });
    m_recalculating = false;
    afterStore();
}
