#include "app/ui/GridWheelFilter.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QTreeView>
#include <QWheelEvent>

GridWheelFilter::GridWheelFilter(QObject* parent) : QObject(parent) {}

QAbstractItemView* GridWheelFilter::gridOf(QObject* receiver)
{
    QWidget* widget = qobject_cast<QWidget*>(receiver);
    if (!widget)
        return nullptr;
    QAbstractItemView* view = qobject_cast<QAbstractItemView*>(widget);
    if (!view && widget->parentWidget())
        view = qobject_cast<QAbstractItemView*>(widget->parentWidget());
    if (!view || (widget != view && widget != view->viewport()))
        return nullptr; // a cell editor or a header: the wheel stays as it is
    if (!qobject_cast<QTableView*>(view) && !qobject_cast<QTreeView*>(view))
        return nullptr;
    // The calendar of a date picker and the drop-down list of a combo box are not data grids.
    if (view->window()->windowFlags().testFlag(Qt::Popup))
        return nullptr;
    for (QWidget* w = view->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<QCalendarWidget*>(w))
            return nullptr;
    return view;
}

bool GridWheelFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    QAbstractItemView* grid = gridOf(watched);
    if (!grid)
        return false;
    const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
    // Sideways turns and the empty begin/end events of a touchpad carry no vertical delta.
    if (delta.y() == 0)
        return false;
    QKeyEvent key(QEvent::KeyPress, delta.y() > 0 ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(grid, &key);
    return true;
}
