#include "util/ui/TKwFitScrollArea.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>

TKwFitScrollArea::TKwFitScrollArea(QWidget* parent) : QScrollArea(parent)
{
    setObjectName("scrClient");
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus); // Tab and Enter go straight to the fields inside
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);
    horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { followFocus(now); });
}

void TKwFitScrollArea::SetContent(QWidget* content)
{
    setWidget(content);
    content->setAutoFillBackground(false); // the window's own background shows through as before
}

void TKwFitScrollArea::AllowShrink(const QSize& excess)
{
    const QSize shrink = excess.expandedTo(QSize(0, 0));
    if (shrink == m_shrink)
        return;
    m_shrink = shrink;
    updateGeometry();
}

QSize TKwFitScrollArea::sizeHint() const
{
    return widget() ? widget()->sizeHint().expandedTo(minimumSizeHint()) : QScrollArea::sizeHint();
}

QSize TKwFitScrollArea::minimumSizeHint() const
{
    if (!widget())
        return QScrollArea::minimumSizeHint();
    const QSize content = widget()->minimumSizeHint().expandedTo(widget()->minimumSize());
    if (m_shrink.isNull())
        return content;
    // Whichever way it scrolls, there is room for that scroll bar, and at least a strip of the
    // content stays in view.
    QSize room = content - m_shrink;
    if (m_shrink.height() > 0)
        room.rwidth() += verticalScrollBar()->sizeHint().width();
    if (m_shrink.width() > 0)
        room.rheight() += horizontalScrollBar()->sizeHint().height();
    return room.expandedTo(QSize(80, 60));
}

bool TKwFitScrollArea::event(QEvent* event)
{
    // The content's own layout changed: the window reads the area's new hints.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::event(event);
}

void TKwFitScrollArea::keyPressEvent(QKeyEvent* event)
{
    // Page and arrow keys a field did not use belong to the window, not to the scroll bars.
    event->ignore();
}

void TKwFitScrollArea::followFocus(QWidget* now)
{
    if (!now || !widget() || !widget()->isAncestorOf(now) || !now->isVisible())
        return;
    // The whole field (not only its text cursor); of a field larger than the view, its top left.
    const int margin = 4;
    QRect field(now->mapTo(widget(), QPoint(0, 0)), now->size());
    field = field.marginsAdded(QMargins(margin, margin, margin, margin));
    field.setSize(field.size().boundedTo(viewport()->size()));
    ensureVisible(field.center().x(), field.center().y(), field.width() / 2, field.height() / 2);
}
