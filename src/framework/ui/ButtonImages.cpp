/*
 * Draws the button pictures with QPainter on a 16 x 16 design grid and scales them to the
 * requested pixel size. normal() paints each index and size once and keeps the pixmap in a cache
 * for the whole process. disabled() makes the grey copy from that pixmap through
 * MakeDisabledGlyph, and icon() puts both together at 16 and 32 pixels. The pictures share a few
 * colours and shape helpers, so they keep one palette and stroke style.
 */
#include "framework/ui/ButtonImages.h"

#include "util/ui/KwComponents.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor Ink(45, 55, 72);
const QColor Green(46, 160, 67);
const QColor Red(207, 46, 46);
const QColor Blue(33, 110, 200);
const QColor Amber(230, 160, 20);
const QColor Paper(250, 250, 246);

// Round caps and joins soften short strokes. The width is in design units, so it grows with the
// scale.
QPen pen(const QColor& c, qreal w = 1.6)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A 10 by 13 sheet drawn under the detail, preview, add-row and delete-row pictures.
void page(QPainter& p)
{
    p.setPen(pen(Ink, 1.1));
    p.setBrush(Paper);
    p.drawRect(QRectF(3, 1.5, 10, 13));
}

// A lens of radius r around c. d = r * 0.72 starts the handle close to the rim at 45 degrees; r =
// 4.3 gives d of about 3.1. The handle then runs 3.5 units further out. The translucent fill lets
// lines behind the lens show dimly.
void magnifier(QPainter& p, QPointF c, qreal r, const QColor& col)
{
    p.setPen(pen(col, 1.8));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(c, r, r);
    const qreal d = r * 0.72;
    p.drawLine(QPointF(c.x() + d, c.y() + d), QPointF(c.x() + d + 3.5, c.y() + d + 3.5));
}

// A block arrow drawn as one closed path. The tip is at x 2 for left and x 14 for right, the head
// spans y 2.5 to 13.5 at x 8, and the shaft is 5 units tall. The outline is a darker shade of the
// fill.
void arrow(QPainter& p, bool left, const QColor& col)
{
    QPainterPath path;
    if (left) {
        path.moveTo(2, 8);
        path.lineTo(8, 2.5);
        path.lineTo(8, 5.5);
        path.lineTo(14, 5.5);
        path.lineTo(14, 10.5);
        path.lineTo(8, 10.5);
        path.lineTo(8, 13.5);
    } else {
        path.moveTo(14, 8);
        path.lineTo(8, 2.5);
        path.lineTo(8, 5.5);
        path.lineTo(2, 5.5);
        path.lineTo(2, 10.5);
        path.lineTo(8, 10.5);
        path.lineTo(8, 13.5);
    }
    path.closeSubpath();
    p.setPen(pen(col.darker(130), 1));
    p.setBrush(col);
    p.drawPath(path);
}

// Turns the left arrow about the canvas centre (8, 8). Qt's positive angle turns clockwise on
// screen, so 90 degrees makes a left arrow point up. save() and restore() keep the rotation out of
// later drawing.
void verticalArrow(QPainter& p, bool up, const QColor& col)
{
    p.save();
    p.translate(8, 8);
    p.rotate(up ? 90 : -90);
    p.translate(-8, -8);
    arrow(p, true, col);
    p.restore();
}

void plus(QPainter& p, QPointF c, qreal r, const QColor& col)
{
    p.setPen(pen(col, 2.4));
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
}

// An X whose arms reach r along both axes from c. w lets the close picture use a thinner stroke
// than the default.
void cross(QPainter& p, QPointF c, qreal r, const QColor& col, qreal w = 2.4)
{
    p.setPen(pen(col, w));
    p.drawLine(QPointF(c.x() - r, c.y() - r), QPointF(c.x() + r, c.y() + r));
    p.drawLine(QPointF(c.x() - r, c.y() + r), QPointF(c.x() + r, c.y() - r));
}

// A page with a red top band and two binding pegs, used by the today picture.
void calendar(QPainter& p)
{
    p.setPen(pen(Ink, 1.1));
    p.setBrush(Paper);
    p.drawRect(QRectF(1.5, 3, 13, 11.5));
    p.setBrush(Red);
    p.drawRect(QRectF(1.5, 3, 13, 3));
    p.setPen(pen(Ink, 1.4));
    p.drawLine(QPointF(5, 1.5), QPointF(5, 4));
    p.drawLine(QPointF(11, 1.5), QPointF(11, 4));
}

// Draws picture `index` on a 16 x 16 canvas.
void draw(QPainter& p, int index)
{
    // An unknown index draws nothing and leaves the image transparent.
    switch (index) {
    case biClose:
        p.setPen(pen(Red.darker(120), 1));
        p.setBrush(Red);
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
        cross(p, QPointF(8, 8), 3.2, Qt::white, 2.2);
        break;
    case biTambah:
        p.setPen(pen(Green.darker(130), 1));
        p.setBrush(Green);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        plus(p, QPointF(8, 8), 3.8, Qt::white);
        break;
    case biUbah: {
        QPainterPath pencil;
        pencil.moveTo(3, 13);
        pencil.lineTo(3.6, 10);
        pencil.lineTo(11, 2.6);
        pencil.lineTo(13.4, 5);
        pencil.lineTo(6, 12.4);
        pencil.closeSubpath();
        p.setPen(pen(Ink, 1));
        p.setBrush(Amber);
        p.drawPath(pencil);
        p.setPen(pen(Ink, 1.2));
        p.drawLine(QPointF(2, 14.5), QPointF(14, 14.5));
        break;
    }
    case biHapus:
        p.setPen(pen(Red.darker(130), 1));
        p.setBrush(Red);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(pen(Qt::white, 2.4));
        p.drawLine(QPointF(4.2, 8), QPointF(11.8, 8));
        break;
    case biRefresh: {
        p.setPen(pen(Blue, 2));
        p.setBrush(Qt::NoBrush);
        // Arc angles are in sixteenths of a degree. The arc starts at 60 degrees and sweeps 270
        // counter-clockwise, which leaves a gap at the upper right where the arrowhead sits.
        p.drawArc(QRectF(2.5, 2.5, 11, 11), 60 * 16, 270 * 16);
        QPainterPath head;
        head.moveTo(9.5, 0.8);
        head.lineTo(14, 3.5);
        head.lineTo(9.5, 6.5);
        head.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(Blue);
        p.drawPath(head);
        break;
    }
    case biLihatDetail:
        page(p);
        p.setPen(pen(Ink, 1));
        // Three text lines at y 4, 6 and 8, so the lower part stays clear for the lens.
        for (int y = 4; y <= 8; y += 2)
            p.drawLine(QPointF(5, y), QPointF(11, y));
        magnifier(p, QPointF(9.5, 10), 2.8, Blue);
        break;
    case biCetak:
        p.setPen(pen(Ink, 1.1));
        p.setBrush(Paper);
        p.drawRect(QRectF(4, 1.5, 8, 5));
        p.setBrush(QColor(120, 130, 145));
        p.drawRoundedRect(QRectF(1.5, 6, 13, 6), 1.5, 1.5);
        p.setBrush(Paper);
        p.drawRect(QRectF(4, 10, 8, 4.5));
        p.setPen(Qt::NoPen);
        p.setBrush(Green);
        p.drawEllipse(QPointF(12.3, 8), 0.9, 0.9);
        break;
    case biSimpan:
        p.setPen(pen(Blue.darker(140), 1));
        p.setBrush(Blue);
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
        p.setBrush(Paper);
        p.drawRect(QRectF(4, 1.5, 8, 5));
        p.setBrush(QColor(200, 210, 225));
        p.drawRect(QRectF(3.5, 9, 9, 5.5));
        break;
    case biOK: {
        QPainterPath tick;
        tick.moveTo(2.5, 8.5);
        tick.lineTo(6.5, 12.5);
        tick.lineTo(13.5, 3.5);
        p.setPen(pen(Green, 3));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
        break;
    }
    case biBatal:
        cross(p, QPointF(8, 8), 5, Red, 3);
        break;
    case biPratinjau:
        page(p);
        p.setPen(pen(Ink, 1));
        for (int y = 4; y <= 10; y += 2)
            p.drawLine(QPointF(5, y), QPointF(11, y));
        magnifier(p, QPointF(8.5, 8.5), 3.2, Blue);
        break;
    case biCari:
        magnifier(p, QPointF(6.5, 6.5), 4.3, Ink);
        break;
    case biLayout:
        p.setPen(pen(Ink, 1.1));
        p.setBrush(Paper);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(QColor(170, 200, 235));
        p.drawRect(QRectF(1.5, 1.5, 13, 3.5));
        p.drawRect(QRectF(1.5, 5, 4, 9.5));
        break;
    case biHariIni:
        calendar(p);
        p.setPen(Qt::NoPen);
        p.setBrush(Blue);
        p.drawRect(QRectF(6, 8, 4, 4));
        break;
    case biSebelum:
        arrow(p, true, Blue);
        break;
    case biBerikut:
        arrow(p, false, Blue);
        break;
    case biExport:
        p.setPen(pen(Green.darker(140), 1.1));
        p.setBrush(Paper);
        p.drawRect(QRectF(1.5, 1.5, 10, 13));
        p.setPen(pen(Green, 1));
        // Grid rows at y 5, 8 and 11 and one column line at x 5, then a blue arrow pointing out to
        // the right.
        for (int y = 5; y <= 11; y += 3)
            p.drawLine(QPointF(1.5, y), QPointF(11.5, y));
        p.drawLine(QPointF(5, 1.5), QPointF(5, 14.5));
        p.setPen(pen(Blue, 2));
        p.drawLine(QPointF(9, 9), QPointF(14.5, 9));
        p.drawLine(QPointF(12.5, 6.8), QPointF(14.5, 9));
        p.drawLine(QPointF(12.5, 11.2), QPointF(14.5, 9));
        break;
    case biFilter: {
        QPainterPath funnel;
        funnel.moveTo(1.5, 2);
        funnel.lineTo(14.5, 2);
        funnel.lineTo(9.5, 8);
        funnel.lineTo(9.5, 14);
        funnel.lineTo(6.5, 12);
        funnel.lineTo(6.5, 8);
        funnel.closeSubpath();
        p.setPen(pen(Ink, 1));
        p.setBrush(Amber);
        p.drawPath(funnel);
        break;
    }
    case biAtas:
        verticalArrow(p, true, Blue);
        break;
    case biBawah:
        verticalArrow(p, false, Blue);
        break;
    case biTambahBaris:
        page(p);
        plus(p, QPointF(11, 11), 3, Green);
        break;
    case biHapusBaris:
        page(p);
        p.setPen(pen(Red, 2.4));
        p.drawLine(QPointF(8, 11), QPointF(14, 11));
        break;
    case biInfo:
        p.setPen(pen(Blue.darker(130), 1));
        p.setBrush(Blue);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(pen(Qt::white, 2.2));
        p.drawLine(QPointF(8, 7), QPointF(8, 11.5));
        p.drawPoint(QPointF(8, 4.5));
        break;
    case biPilihFile: {
        QPainterPath folder;
        folder.moveTo(1.5, 3);
        folder.lineTo(6, 3);
        folder.lineTo(7.5, 4.5);
        folder.lineTo(14.5, 4.5);
        folder.lineTo(14.5, 13.5);
        folder.lineTo(1.5, 13.5);
        folder.closeSubpath();
        p.setPen(pen(Amber.darker(150), 1));
        p.setBrush(Amber);
        p.drawPath(folder);
        p.setBrush(Amber.lighter(130));
        p.drawRect(QRectF(1.5, 6.5, 13, 7));
        break;
    }
    default:
        break;
    }
}

} // namespace

QPixmap ButtonImages::normal(int index, int size)
{
    // An index outside the list or a size of 0 or less gives a null pixmap, which is not cached.
    if (index < 0 || index >= count() || size <= 0)
        return QPixmap();
    static QHash<quint64, QPixmap> cache;
    // Index in the high 32 bits and size in the low 32. For example, index 3 at 32 pixels gives (3
    // << 32) | 32. The size is positive here, so its cast cannot spill into the index bits.
    const quint64 key = (quint64(index) << 32) | quint64(size);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    // Premultiplied ARGB filled with transparency, so antialiased edges blend onto any background.
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 16-unit grid to the target size. Size 32 gives a scale of 2, so a 1.6 pen draws 3.2
    // pixels wide.
    p.scale(size / 16.0, size / 16.0);
    draw(p, index);
    p.end();
    QPixmap pm = QPixmap::fromImage(img);
    cache.insert(key, pm);
    return pm;
}

QPixmap ButtonImages::disabled(int index, int size)
{
    // Goes through normal(), so the same checks and cache apply; a null result is passed straight
    // back.
    const QPixmap pm = normal(index, size);
    if (pm.isNull())
        return pm;
    // The two-state glyph holds both halves side by side; the right one is the grey copy.
    const QPixmap both = MakeDisabledGlyph(pm);
    // Takes the right half: it starts at the normal width and has the same width and height. For
    // size 16 that is x 16 to 31 of a 32-wide strip.
    return both.copy(pm.width(), 0, pm.width(), pm.height());
}

QIcon ButtonImages::icon(int index)
{
    QIcon icon;
    // The index check fails the same way for both sizes, so a bad index returns an empty icon at
    // 16, before anything is added.
    for (int size : {16, 32}) {
        const QPixmap pm = normal(index, size);
        if (pm.isNull())
            return QIcon();
        icon.addPixmap(pm, QIcon::Normal);
        // Each size gets its own grey copy, so Qt does not make up its own disabled look from the
        // normal pixmap.
        icon.addPixmap(disabled(index, size), QIcon::Disabled);
    }
    return icon;
}
