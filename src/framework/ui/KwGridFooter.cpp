/*
 * Keeps a row of labels under a grid, each placed below its grid column. The positions are
 * recomputed whenever the header's sections are resized or moved, its geometry changes, or the
 * grid scrolls sideways. resetPanels makes one panel per model column plus a trailing one that
 * fills the space right of the last column, and setPanel fills them. A separate label serves
 * single mode, and relayout shows either that label or the panels, following m_single.
 */
#include "framework/ui/KwGridFooter.h"

#include "framework/ui/KwDBGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>

TKwGridFooter::TKwGridFooter(QWidget* parent) : QFrame(parent)
{
    setFixedHeight(19);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, QColor(128, 0, 0)); // maroon
    setPalette(pal);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    // The single-mode label lives beside the panels and stays hidden until setSingleText.
    m_line = new QLabel(this);
    m_line->setObjectName("ftrLine");
    m_line->hide();
}

void TKwGridFooter::setGrid(TKwDBGrid* grid)
{
    m_grid = grid;
    QHeaderView* h = grid->horizontalHeader();
    connect(h, &QHeaderView::sectionResized, this, &TKwGridFooter::relayout);
    connect(h, &QHeaderView::sectionMoved, this, &TKwGridFooter::relayout);
    connect(h, &QHeaderView::geometriesChanged, this, &TKwGridFooter::relayout);
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TKwGridFooter::relayout);
    // Panels are rebuilt at once, so their count follows the grid model's columns.
    resetPanels();
}

QLabel* TKwGridFooter::makePanel()
{
    auto* l = new QLabel(this);
    l->setFrameShape(QFrame::NoFrame);
    l->setMargin(1);
    return l;
}

void TKwGridFooter::resetPanels()
{
    qDeleteAll(m_panels);
    m_panels.clear();
    // Without a grid or model this gives 0 columns, so only the trailing panel is made.
    const int columns = m_grid && m_grid->model() ? m_grid->model()->columnCount() : 0;
    for (int i = 0; i <= columns; ++i)
        m_panels.append(makePanel());
    m_single = false;
    m_line->hide();
    relayout();
}

void TKwGridFooter::setPanel(int index, const QString& text, Qt::Alignment alignment, bool bevel)
{
    if (index < 0)
        return;
    // Grows the panels on demand; relayout hides any past the trailing one.
    while (m_panels.size() <= index)
        m_panels.append(makePanel());
    QLabel* l = m_panels[index];
    l->setText(text);
    l->setAlignment(alignment | Qt::AlignVCenter);
    l->setFrameShape(bevel ? QFrame::Panel : QFrame::NoFrame);
    l->setFrameShadow(QFrame::Sunken);
    if (m_single) {
        m_single = false;
        m_line->hide();
    }
    relayout();
}

QString TKwGridFooter::panelText(int index) const
{
    return index >= 0 && index < m_panels.size() ? m_panels[index]->text() : QString();
}

void TKwGridFooter::setSingleText(const QString& text)
{
    m_single = true;
    m_line->setText(text);
    relayout();
}

QString TKwGridFooter::singleText() const
{
    return m_single ? m_line->text() : QString();
}

QString TKwGridFooter::text() const
{
    if (m_single)
        return m_line->text();
    QStringList parts;
    for (const QLabel* l : m_panels)
        if (!l->text().isEmpty())
            parts << l->text();
    return parts.join(" | ");
}

void TKwGridFooter::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    relayout();
}

void TKwGridFooter::relayout()
{
    m_line->setGeometry(2, 0, width() - 4, height());
    m_line->setVisible(m_single);
    for (QLabel* l : qAsConst(m_panels))
        l->setVisible(!m_single);
    if (m_single || !m_grid)
        return;
    QHeaderView* h = m_grid->horizontalHeader();
    // Section positions are relative to the viewport; adding the indicator and frame widths moves
    // them into footer coordinates. Example: the first visual column at 0 with offset 12 and width
    // 80 gets left 12, then is widened to 92 at left 0.
    const int offset = m_grid->indicatorWidth() + m_grid->frameWidth();
    int lastRight = 0;
    // The last panel is the filler, so at most size - 1 panels follow header sections.
    const int columns = qMin(h->count(), m_panels.size() - 1);
    for (int c = 0; c < columns; ++c) {
        QLabel* l = m_panels[c];
        if (h->isSectionHidden(c)) {
            l->hide();
            continue;
        }
        int left = h->sectionViewportPosition(c) + offset;
        int w = h->sectionSize(c);
        if (h->visualIndex(c) == 0) { // the first panel also spans the row indicator
            w += left;
            left = 0;
        }
        l->setGeometry(left, 0, w, height());
        lastRight = qMax(lastRight, left + w);
    }
    for (int c = columns; c < m_panels.size(); ++c) {
        QLabel* l = m_panels[c];
        // Only the first panel after the columns fills the remainder. With width 400 and lastRight
        // 350 it gets 50 pixels. It and all later panels are hidden when nothing remains.
        if (c == columns && lastRight < width())
            l->setGeometry(lastRight, 0, width() - lastRight, height());
        else
            l->hide();
    }
}
