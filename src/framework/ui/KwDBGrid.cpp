/*
 * Provides the list grid. TKwGridHeader draws bold titles on one or two rows, TKwCheckDelegate
 * paints check-state cells as a centred box, and TKwDBGrid connects a QTableView to a TKwDataset
 * through a TKwDatasetModel. The current row is kept in step in both directions: the dataset's
 * currentRowChanged moves the selection through followDataset, and a move by the user calls
 * setRecNo from currentChanged. m_syncing stops each direction from setting off the other.
 */
#include "framework/ui/KwDBGrid.h"

#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "util/KwExceptions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

// --- header ------------------------------------------------------------------------------------

TKwGridHeader::TKwGridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setSortIndicatorShown(true);
    setSectionsMovable(true);
    QFont f = font();
    f.setBold(true);
    setFont(f);
}

bool TKwGridHeader::twoLevels() const
{
    // Uses two title rows only when the model is a TKwDatasetModel that reports groups.
    const auto* m = qobject_cast<const TKwDatasetModel*>(model());
    return m && m->hasGroups();
}

QSize TKwGridHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    // One title row is at least 17 pixels, or the font height plus 4 when that is taller.
    const int line = qMax(17, fontMetrics().height() + 4);
    // A title may take several lines ("Batas Waktu\n(hari)"): the header takes the tallest.
    int lines = 1;
    for (int i = 0; model() && i < count(); ++i) {
        if (!isSectionHidden(i))
            lines =
                qMax(lines, model()->headerData(i, Qt::Horizontal).toString().count(QLatin1Char('\n')) + 1);
    }
    // Titles with several lines are measured by line spacing: three lines with a spacing of 15
    // give 51 pixels. A grouped header adds one single-line row above them.
    const int textHeight = lines == 1 ? line : lines * fontMetrics().lineSpacing() + 6;
    s.setHeight(twoLevels() ? line + textHeight : textHeight);
    return s;
}

void TKwGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!twoLevels() || model()
                            ->headerData(logicalIndex, Qt::Horizontal, TKwDatasetModel::GroupTitleRole)
                            .toString()
                            .isEmpty()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // Grouped columns: the lower half holds the column's own title.
    QRect lower = rect;
    lower.setTop(rect.top() + rect.height() / 2);
    QHeaderView::paintSection(painter, lower, logicalIndex);
}

void TKwGridHeader::paintEvent(QPaintEvent* event)
{
    QHeaderView::paintEvent(event);
    if (!twoLevels())
        return;
    QPainter p(viewport());
    const int half = height() / 2;
    int visual = 0;
    // Walks the columns in visual order, so moved columns group by where they now stand. A run of
    // neighbours with the same non-empty group, say visual 2 to 4, gets one title from the left
    // edge of 2 to the right edge of 4, and the walk resumes at 5.
    while (visual < count()) {
        const int logical = logicalIndex(visual);
        const QString group =
            model()->headerData(logical, Qt::Horizontal, TKwDatasetModel::GroupTitleRole).toString();
        int last = visual;
        while (!group.isEmpty() && last + 1 < count() &&
               model()->headerData(logicalIndex(last + 1), Qt::Horizontal, TKwDatasetModel::GroupTitleRole)
                       .toString() == group)
            ++last;
        if (!group.isEmpty()) {
            // Viewport positions include the horizontal scroll, so the band moves with its
            // columns.
            const int left = sectionViewportPosition(logical);
            const int right = sectionViewportPosition(logicalIndex(last)) + sectionSize(logicalIndex(last));
            QStyleOptionHeader opt;
            initStyleOption(&opt);
            opt.rect = QRect(left, 0, right - left, half);
            opt.text = group;
            opt.textAlignment = Qt::AlignCenter;
            opt.section = logical;
            style()->drawControl(QStyle::CE_Header, &opt, &p, this);
        }
        visual = last + 1;
    }
}

// --- check boxes ---------------------------------------------------------------------------------

void TKwCheckDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    const QVariant state = index.data(Qt::CheckStateRole);
    if (!state.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Draws the background and selection first, with the style's own indicator and text removed,
    // so only the centred box shows.
    QStyleOptionViewItem bg = option;
    initStyleOption(&bg, index);
    bg.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    bg.text.clear();
    const QWidget* w = option.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &bg, painter, w);

    QStyleOptionButton box;
    const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth),
                     style->pixelMetric(QStyle::PM_IndicatorHeight));
    // Centres an indicator-sized rectangle on the cell. A 13 by 13 box in a cell centred at (50,
    // 8) starts at (44, 2).
    box.rect = QRect(option.rect.center() - QPoint(size.width() / 2, size.height() / 2), size);
    box.state = QStyle::State_Enabled;
    switch (Qt::CheckState(state.toInt())) {
    case Qt::Checked:
        box.state |= QStyle::State_On;
        break;
    case Qt::PartiallyChecked:
        box.state |= QStyle::State_NoChange;
        break;
    default:
        box.state |= QStyle::State_Off;
    }
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, w);
}

// --- grid ------------------------------------------------------------------------------------------

TKwDBGrid::TKwDBGrid(QWidget* parent) : QTableView(parent)
{
    setHorizontalHeader(new TKwGridHeader(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false); // Tab leaves the list for the window's next field
    setAlternatingRowColors(false);
    setWordWrap(false);
    setItemDelegate(new TKwCheckDelegate(this));
    // A fixed 17-pixel row matches the header's minimum line height.
    verticalHeader()->setDefaultSectionSize(17);
    verticalHeader()->setMinimumSectionSize(17);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setFixedWidth(11);
    horizontalHeader()->setStretchLastSection(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TKwDBGrid::onTitleClicked);
}

void TKwDBGrid::setDataset(TKwDataset* ds, const QVector<TKwColumn>& columns)
{
    // The old model is freed later, once setModel has replaced it in the view. Each call makes a
    // new model.
    if (m_model)
        m_model->deleteLater();
    m_ds = ds;
    m_model = new TKwDatasetModel(ds, this);
    if (!columns.isEmpty())
        m_model->setColumns(columns);
    setModel(m_model);
    connect(ds, &TKwDataset::currentRowChanged, this, &TKwDBGrid::followDataset);
    // A model reset rebuilds the columns, so the column layout and the current row are applied
    // again.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this]() {
        applyColumnLayout();
        followDataset(m_ds ? m_ds->recNo() : -1);
    });
    applyColumnLayout();
    followDataset(ds->recNo());
}

void TKwDBGrid::setColumns(const QVector<TKwColumn>& columns)
{
    if (!m_model)
        return;
    m_model->setColumns(columns);
    applyColumnLayout();
}

int TKwDBGrid::columnOfField(const QString& fieldName) const
{
    return m_model ? m_model->columnOfField(fieldName) : -1;
}

int TKwDBGrid::indicatorWidth() const
{
    return verticalHeader()->isVisible() ? verticalHeader()->width() : 0;
}

void TKwDBGrid::applyColumnLayout()
{
    if (!m_model)
        return;
    bool anyWidth = false;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const TKwColumn& col = m_model->columns()[c];
        setColumnHidden(c, !col.visible);
        if (col.width > 0) {
            setColumnWidth(c, col.width);
            anyWidth = true;
        }
    }
    // Without designed widths the columns share the grid's width.
    horizontalHeader()->setSectionResizeMode(anyWidth ? QHeaderView::Interactive : QHeaderView::Stretch);
    horizontalHeader()->updateGeometry();
    // The indicator follows the dataset's own sort. A sort field that has no grid column gives -1,
    // which hides the indicator.
    if (m_ds && !m_ds->sortField().isEmpty()) {
        const int c = columnOfField(m_ds->sortField());
        horizontalHeader()->setSortIndicator(c, m_ds->sortAscending() ? Qt::AscendingOrder
                                                                      : Qt::DescendingOrder);
    } else {
        horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    }
}

void TKwDBGrid::followDataset(int pos)
{
    if (m_syncing || !m_model || !selectionModel())
        return;
    m_syncing = true;
    // A position outside the rows, such as -1, clears both the selection and the current index.
    if (pos < 0 || pos >= m_model->rowCount()) {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else {
        // Keeps the user's column when the row moves; if that column is hidden, the first visible
        // one is used. qMin covers the case where every column is hidden.
        int col = currentIndex().isValid() ? currentIndex().column() : 0;
        if (isColumnHidden(col))
            for (col = 0; col < m_model->columnCount() && isColumnHidden(col); ++col) {
            }
        const QModelIndex idx = m_model->index(pos, qMin(col, m_model->columnCount() - 1));
        selectionModel()->setCurrentIndex(idx,
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(idx);
    }
    m_syncing = false;
}

void TKwDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Skips moves made by followDataset, column changes within the same row, and invalid indices.
    if (m_syncing || !m_ds || !current.isValid() || current.row() == m_ds->recNo())
        return;
    m_syncing = true;
    try {
        m_ds->setRecNo(current.row());
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        ShowDBError(this, e);
    }
    m_syncing = false;
    // Runs after m_syncing is cleared, so followDataset is able to move the selection back to the
    // dataset's row.
    if (current.row() != m_ds->recNo())
        followDataset(m_ds->recNo()); // the move was refused (a row that could not be saved)
}

void TKwDBGrid::keyPressEvent(QKeyEvent* event)
{
    // Only a plain Enter is taken here; Enter with a modifier goes on to QTableView.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        emit enterPressed();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TKwDBGrid::onTitleClicked(int column)
{
    emit titleClicked(column);
    if (m_titleSort)
        SortByColumn(this, column);
}

void SortByColumn(TKwDBGrid* grid, int column)
{
    // Does nothing when the grid, dataset or model is missing, or when no field lies behind the
    // column.
    if (!grid || !grid->dataset() || !grid->gridModel())
        return;
    const TKwField* f = grid->gridModel()->fieldAt(column);
    if (!f)
        return;
    try {
        SortData(grid->dataset(), f->fieldName());
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        ShowDBError(grid, e);
    }
    // The indicator is set from the dataset after SortData, so it shows the dataset's direction
    // even when the sort failed.
    grid->horizontalHeader()->setSortIndicator(
        column, grid->dataset()->sortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
}
