#pragma once

#include "framework/ui/KwDatasetModel.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

class TKwDataset;

// Column titles on one or two levels: columns with the same group next to each other share an
// upper title.
class TKwGridHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit TKwGridHeader(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool twoLevels() const;
};

// Draws check-box columns as a centred box (checked, unchecked, greyed for null).
class TKwCheckDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// A read-only list grid bound to a dataset: whole rows selected, the selection following the
// dataset's current row (and the other way round), bold titles whose click sorts the list,
// check-box columns. Enter is reported by enterPressed(); the grid takes Enter itself. Tab leaves
// the grid (a cell editor still moves on to the next cell with it).
class TKwDBGrid : public QTableView
{
    Q_OBJECT
public:
    explicit TKwDBGrid(QWidget* parent = nullptr);

    void setDataset(TKwDataset* ds, const QVector<TKwColumn>& columns = {});
    TKwDataset* dataset() const { return m_ds; }
    TKwDatasetModel* gridModel() const { return m_model; }
    void setColumns(const QVector<TKwColumn>& columns);
    // Sorting by a click on a title (on by default).
    void setTitleSort(bool on) { m_titleSort = on; }
    // The grid column showing a field, -1 when none.
    int columnOfField(const QString& fieldName) const;
    // Width of the row indicator left of the first column.
    int indicatorWidth() const;

signals:
    void enterPressed();
    void titleClicked(int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void followDataset(int pos);
    void applyColumnLayout();
    void onTitleClicked(int column);

    TKwDataset* m_ds = nullptr;
    TKwDatasetModel* m_model = nullptr;
    bool m_syncing = false;
    bool m_titleSort = true;
};

// SortData on the grid column's dataset and field (a title click).
void SortByColumn(TKwDBGrid* grid, int column);
