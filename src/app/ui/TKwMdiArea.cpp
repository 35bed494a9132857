/*
 * Paints the MDI client area in two layers. QMdiArea fills the fixed colour, then paintEvent draws
 * the loaded picture at its device-independent size, centred on the viewport. loadBackground
 * replaces the stored image and asks the viewport to repaint.
 */
#include "app/ui/TKwMdiArea.h"

#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPainter>

const QColor TKwMdiArea::BackgroundColour(198, 217, 239);

TKwMdiArea::TKwMdiArea(QWidget* parent) : QMdiArea(parent)
{
    setBackground(BackgroundColour);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TKwMdiArea::loadBackground(const QString& file)
{
    // A nonexistent file gives a null image, so paintEvent stops after the plain colour.
    m_image = QFileInfo::exists(file) ? QImage(file) : QImage();
    viewport()->update();
}

bool TKwMdiArea::anyChildMaximized() const
{
    for (QMdiSubWindow* sub : subWindowList())
        if (sub->isMaximized())
            return true;
    return false;
}

void TKwMdiArea::paintEvent(QPaintEvent* event)
{
    QMdiArea::paintEvent(event); // the plain colour
    if (m_image.isNull())
        return;
    QPainter p(viewport());
    // Example: a 400x300 image with pixel ratio 2 is drawn as 200x150. In an 800x600 viewport,
    // QRect::center() is (399,299), so the top-left is (399-100+1, 299-75+1) = (300,225): exactly
    // centred, with the +1 making up for center() rounding down.
    const QSize size = m_image.size() / m_image.devicePixelRatio();
    const QRect area = viewport()->rect();
    p.drawImage(
        QRect(QPoint(area.center().x() - size.width() / 2 + 1, area.center().y() - size.height() / 2 + 1),
              size),
        m_image);
}
