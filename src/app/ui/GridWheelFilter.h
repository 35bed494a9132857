#pragma once

#include <QObject>

class QAbstractItemView;

// Installed on the application: turning the mouse wheel over a data grid (a table or tree view
// that shows rows) becomes a press of the down arrow (wheel towards the user) or the up arrow
// (away from the user), so the wheel moves the grid's current row by one row per notch. Over
// any other control the wheel behaves normally.
class GridWheelFilter : public QObject
{
    Q_OBJECT
public:
    explicit GridWheelFilter(QObject* parent = nullptr);

    // The grid a wheel event sent to receiver is meant for, or nullptr when receiver is not a
    // data grid (or its viewport).
    static QAbstractItemView* gridOf(QObject* receiver);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
