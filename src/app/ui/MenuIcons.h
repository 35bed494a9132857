#pragma once

#include <QIcon>
#include <QString>

// The pictures of the main window, drawn when first asked for so that they stay sharp at any
// screen scale: a coloured tile with a white pictogram for every menu action (32 pixels, the
// ribbon's image list) and the small status-bar pictures (16 pixels).

// The ribbon picture of an action ("_Barang"); a plain tile for an unknown name.
QIcon MenuIcon(const QString& actionName);

// The program's own picture (window and about box): a carton on a blue tile.
QIcon AppIcon();

// The picture of a status panel (index 0..4; 3 has none). Panel 0 shows the connection state.
QPixmap StatusIcon(int panel, bool connected, qreal devicePixelRatio = 1.0);
