#pragma once

#include "framework/ui/KwDBGrid.h"
#include "trade/TradeLineTable.h"

#include <QStyledItemDelegate>
#include <functional>

class TKwGridFooter;

// One unit a line may be counted in: its id, name and the number of base units in one.
struct TradeUnitChoice
{
    int idsatuan = 0;
    QString satuan;
    Decimal jumlahasli = Decimal(1);
};

Q_DECLARE_METATYPE(TradeUnitChoice)

// The line grid of a priced document: editable cells over the working line table, two-line
// discount titles, read-only computed columns, an ellipsis on the item code (the item picker)
// and on "Diskon|(a+b+c)" (the ABC dialog), a unit drop-down, a footer with the running sum
// of the line amounts. Enter leaves the grid (to the next field), Ctrl+Enter goes to the line
// below (starting a new one at the end), Delete removes the current line.
class TTradeLineGrid : public TKwDBGrid
{
    Q_OBJECT
public:
    TTradeLineGrid(TradeLineTable* table, QWidget* parent = nullptr);

    TradeLineTable* table() const { return m_table; }

    // The item picker of the window: fills the current line (it may start one). Called by the
    // item code's ellipsis and by typing into an empty item code cell.
    std::function<void()> pickItem;
    // The units offered for an item; outgoing documents default to the item's base unit and
    // its conversion units.
    std::function<QVector<TradeUnitChoice>(const QString& kodebarang)> unitsOf;

    // A footer under the grid: "Subtotal =" under "Diskon|Total" and the sum under "Subtotal".
    TKwGridFooter* createFooter(QWidget* parent);
    void refreshFooter();

    // Starts a new line at the end (item code and unit empty, qty 0, ABC text "0").
    void appendLine();
    // Removes the current line (no question asked: the line is only in the working table).
    void deleteLine();
    // Opens the ABC dialog for the current line and applies its result.
    void editLineAbc();
    // The user chose a unit for the current line.
    void chooseUnit(const TradeUnitChoice& unit);
    // Stores the line being typed and moves the focus to the next field.
    void leaveGrid();

signals:
    // A line was stored or removed: the window recomputes its summary.
    void linesChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onFieldChanged(int field);
    bool recomputes(const QString& fieldName) const;
    void afterStore();

    TradeLineTable* m_table;
    TKwGridFooter* m_footer = nullptr;
    bool m_recalculating = false;
};

// The editors of the line grid's special cells.
class TTradeLineDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TTradeLineDelegate(TTradeLineGrid* grid);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QString fieldOf(const QModelIndex& index) const;
    TTradeLineGrid* m_grid;
};
