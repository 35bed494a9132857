#pragma once

#include "framework/ui/KwDBGrid.h"
#include "framework/ui/TKwCellDelegate.h"
#include "util/Decimal.h"

#include <QMap>
#include <functional>

class TKwDataset;

// One unit a line may be counted in: its id, name and the number of base units in one.
struct TDocumentUnit
{
    int idsatuan = 0;
    QString satuan;
    Decimal jumlahasli = Decimal(1);
};

Q_DECLARE_METATYPE(TDocumentUnit)

// The line grid of a document's entry window: editable cells over the working line table, an
// ellipsis button on the item code (the item picker; a code typed into the cell and entered
// opens the picker searching for it) and on any other cell given one, a unit drop-down, numbers typed the
// Indonesian way. Enter leaves the grid (to the next field), Ctrl+Enter goes to the line below (starting a
// new one at the end), Down on the last line starts a new one, Delete removes the current line.
class TDocumentLineGrid : public TKwDBGrid
{
    Q_OBJECT
public:
    TDocumentLineGrid(TKwDataset* lines, const QVector<TKwColumn>& columns, QWidget* parent = nullptr);

    TKwDataset* lines() const { return m_lines; }

    // The item picker of the window, with the search text (the code typed into the cell, or
    // the line's code): fills the current line (it may start one).
    std::function<void(const QString& keyword)> pickItem;
    // Opens the item picker for the current line (what "..." and F4 in the code cell do).
    void PickItem(const QString& keyword);
    // The units offered for the current line's item ("satuan" drop-down).
    std::function<QVector<TDocumentUnit>(const QString& kodebarang)> unitsOf;
    // A "..." button on a further cell, its handler run for the current line.
    void SetEllipsis(const QString& field, std::function<void()> handler);
    std::function<void()> EllipsisOf(const QString& field) const { return m_ellipsis.value(field.toLower()); }
    // Values of a line just started (the item code and the unit empty).
    std::function<void(TKwDataset&)> onNewLine;

    // Starts a new line at the end.
    void appendLine();
    // Removes the current line (no question asked: the line is only in the working table).
    void deleteLine();
    // The user chose a unit for the current line; the base sets idsatuan and satuan and
    // stores the line.
    virtual void chooseUnit(const TDocumentUnit& unit);
    // Stores the line being typed and moves the focus to the next field.
    void leaveGrid();

signals:
    // A line was stored or removed.
    void linesChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // After a line was stored or removed.
    virtual void afterStore();

    TKwDataset* m_lines;

private:
    QMap<QString, std::function<void()>> m_ellipsis;
};

// The editors of a document line grid's cells.
class TDocumentLineDelegate : public TKwCellDelegate
{
    Q_OBJECT
public:
    explicit TDocumentLineDelegate(TDocumentLineGrid* grid);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QString fieldOf(const QModelIndex& index) const;
    void pickFrom(QWidget* editor, const QString& keyword) const;
    TDocumentLineGrid* m_grid;
};
