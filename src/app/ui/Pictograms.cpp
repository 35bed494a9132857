/*
 * Draws the white pictograms of the icons with QPainter in a 32 by 32 unit square centred on (16,
 * 16), leaving the transform to the caller. Each drawing sets pen and brush through solid and line
 * before its first shape, so none depends on what was painted before. Only ruler touches the
 * transform, and it restores it. Where a drawing takes a colour, it paints inner details in it so
 * they read as cut out of the white shape.
 */
#include "app/ui/Pictograms.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace Pictogram {

namespace {

const QColor White(255, 255, 255);

QPolygonF poly(std::initializer_list<QPointF> points)
{
    return QPolygonF(QVector<QPointF>(points));
}

void solid(QPainter& p, QColor c = White)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
}

void line(QPainter& p, qreal width, QColor c = White)
{
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

// A straight arrow from a to b with a filled head at b.
void arrow(QPainter& p, QPointF a, QPointF b, qreal width, qreal head, QColor c = White)
{
    // Example from login: a (5.5, 16), b (20, 16) and head 6.5 give u (1, 0) and n (0, 1), so the
    // head is the triangle (20, 16), (13.5, 11.125), (13.5, 20.875).
    const QPointF d = b - a;
    const qreal len = qSqrt(d.x() * d.x() + d.y() * d.y());
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    line(p, width, c);
    // The shaft ends 0.8 head inside the triangle so its round cap hides under the head instead of
    // poking past the tip.
    p.drawLine(a, b - u * head * 0.8);
    solid(p, c);
    p.drawPolygon(poly({b, b - u * head + n * head * 0.75, b - u * head - n * head * 0.75}));
}

// The head of an arrow at tip pointing along direction (dx, dy).
void arrowHead(QPainter& p, QPointF tip, QPointF direction, qreal head, QColor c = White)
{
    // Only the direction of direction counts: it is normalised, so (0.35, 1) and (0.7, 2) give the
    // same head.
    const qreal len = qSqrt(direction.x() * direction.x() + direction.y() * direction.y());
    const QPointF u = direction / len;
    const QPointF n(-u.y(), u.x());
    solid(p, c);
    p.drawPolygon(poly({tip, tip - u * head + n * head * 0.75, tip - u * head - n * head * 0.75}));
}

} // namespace

void person(QPainter& p, QPointF c, qreal s)
{
    solid(p);
    // The head is a circle of radius 4.2 s centred 5.5 s above c, and the body ends flat at c.y +
    // 9 s; with c (16, 16.5) and s 1.2 that is y 27.3.
    p.drawEllipse(QPointF(c.x(), c.y() - 5.5 * s), 4.2 * s, 4.2 * s);
    QPainterPath body;
    body.moveTo(c.x() - 8.5 * s, c.y() + 9 * s);
    body.lineTo(c.x() - 8.5 * s, c.y() + 5 * s);
    body.cubicTo(c.x() - 8.5 * s, c.y() + 0.5 * s, c.x() - 4 * s, c.y() - 0.5 * s, c.x(), c.y() - 0.5 * s);
    body.cubicTo(c.x() + 4 * s, c.y() - 0.5 * s, c.x() + 8.5 * s, c.y() + 0.5 * s, c.x() + 8.5 * s,
                 c.y() + 5 * s);
    body.lineTo(c.x() + 8.5 * s, c.y() + 9 * s);
    body.closeSubpath();
    p.drawPath(body);
}

void personWithTie(QPainter& p, QColor tie)
{
    person(p, QPointF(16, 16), 1.15);
    // The tie is painted in the tile shade over the white chest, so it reads as a cut-out.
    solid(p, tie);
    p.drawPolygon(poly({QPointF(14.6, 15.8), QPointF(17.4, 15.8), QPointF(18.2, 23.5), QPointF(16, 26.2),
                        QPointF(13.8, 23.5)}));
}

void levels(QPainter& p)
{
    person(p, QPointF(11, 15), 0.85);
    solid(p);
    // The three bars share their bottom at y 26 and rise in height, beside a smaller person.
    p.drawRect(QRectF(19, 21, 3.2, 5));
    p.drawRect(QRectF(22.8, 16.5, 3.2, 9.5));
    p.drawRect(QRectF(26.6, 12, 3.0, 14));
}

void login(QPainter& p)
{
    line(p, 2.2);
    // An open door frame whose open side faces the arrow coming in from the left; logout mirrors
    // it with the arrow leaving to the right.
    p.drawPolyline(poly({QPointF(17, 6.5), QPointF(25.5, 6.5), QPointF(25.5, 25.5), QPointF(17, 25.5)}));
    arrow(p, QPointF(5.5, 16), QPointF(20, 16), 2.6, 6.5);
}

void logout(QPainter& p)
{
    line(p, 2.2);
    p.drawPolyline(poly({QPointF(15, 6.5), QPointF(6.5, 6.5), QPointF(6.5, 25.5), QPointF(15, 25.5)}));
    arrow(p, QPointF(12, 16), QPointF(26.5, 16), 2.6, 6.5);
}

void key(QPainter& p)
{
    line(p, 3);
    // A ring as the bow, a diagonal shaft from it, and two short strokes across the shaft as the
    // bit.
    p.drawEllipse(QPointF(11, 12), 5, 5);
    line(p, 3);
    p.drawLine(QPointF(14.5, 15.5), QPointF(25.5, 26.5));
    p.drawLine(QPointF(21, 22), QPointF(24.2, 18.8));
    p.drawLine(QPointF(24, 25), QPointF(26.8, 22.2));
}

void gear(QPainter& p, QPointF c, qreal r, QColor hole)
{
    QPainterPath teeth;
    // Sixteen arcs of 22.5 degrees alternate between radius r and 0.76 r, joined by radial edges,
    // giving eight teeth; with r 11.5 the tips lie at 11.5, the gaps at 8.74 and the hole has
    // radius 3.68.
    const int count = 8;
    for (int i = 0; i < count * 2; ++i) {
        const qreal a1 = (i - 0.5) * M_PI / count;
        const qreal a2 = (i + 0.5) * M_PI / count;
        const qreal rr = (i % 2 == 0) ? r : r * 0.76;
        const QPointF p1(c.x() + rr * qCos(a1), c.y() + rr * qSin(a1));
        const QPointF p2(c.x() + rr * qCos(a2), c.y() + rr * qSin(a2));
        if (i == 0)
            teeth.moveTo(p1);
        else
            teeth.lineTo(p1);
        teeth.lineTo(p2);
    }
    teeth.closeSubpath();
    solid(p);
    p.drawPath(teeth);
    solid(p, hole);
    p.drawEllipse(c, r * 0.32, r * 0.32);
}

void database(QPainter& p, QPointF c, qreal s, QColor band)
{
    const qreal w = 9 * s, h = 3.2 * s, top = c.y() - 8 * s, bottom = c.y() + 8 * s;
    solid(p);
    p.drawRect(QRectF(c.x() - w, top, 2 * w, bottom - top));
    p.drawEllipse(QPointF(c.x(), bottom), w, h);
    line(p, 1.4 * s, band);
    // Angles are in 1/16 degrees: start 180 and span 180 draw the lower half of each ellipse, one
    // band per arc.
    for (qreal y : {top + 0.1 * s, c.y() - 2.6 * s, c.y() + 2.8 * s})
        p.drawArc(QRectF(c.x() - w, y - h, 2 * w, 2 * h), 180 * 16, 180 * 16);
    solid(p);
    p.drawEllipse(QPointF(c.x(), top), w, h);
    line(p, 1.1 * s, band);
    p.drawEllipse(QPointF(c.x(), top), w - 0.6 * s, h - 0.6 * s);
}

void power(QPainter& p)
{
    line(p, 3.2);
    // The arc starts at 60 degrees (counter-clockwise from three o'clock) and runs 300 degrees
    // clockwise to 120, leaving the top open for the vertical stroke.
    p.drawArc(QRectF(7, 8, 18, 18), 60 * 16, -300 * 16);
    p.drawLine(QPointF(16, 5.5), QPointF(16, 15.5));
}

void badge(QPainter& p, QColor ink)
{
    solid(p);
    // A card with a clip, a slot cut into the clip, a head and shoulders on the left and three
    // text lines on the right.
    p.drawRoundedRect(QRectF(5, 8, 22, 18), 2.5, 2.5);
    p.drawRoundedRect(QRectF(12.5, 4.5, 7, 5), 1.5, 1.5);
    solid(p, ink);
    p.drawRect(QRectF(14, 7.5, 4, 1.6));
    p.drawEllipse(QPointF(11.5, 15), 2.6, 2.6);
    p.drawChord(QRectF(7, 18, 9, 8), 0, 180 * 16);
    p.drawRect(QRectF(17.5, 13.5, 7, 1.8));
    p.drawRect(QRectF(17.5, 17.5, 7, 1.8));
    p.drawRect(QRectF(17.5, 21.5, 5, 1.8));
}

void truck(QPainter& p, QPointF o, qreal s, QColor window)
{
    // o: top-left of a 26 x 17 drawing
    auto pt = [&](qreal x, qreal y) { return QPointF(o.x() + x * s, o.y() + y * s); };
    solid(p);
    p.drawRect(QRectF(pt(0, 0), pt(15.5, 12.5)));
    p.drawPolygon(poly({pt(17, 3), pt(22, 3), pt(26, 8), pt(26, 12.5), pt(17, 12.5)}));
    solid(p, window);
    p.drawPolygon(poly({pt(18.5, 4.5), pt(21.4, 4.5), pt(24, 8), pt(18.5, 8)}));
    solid(p);
    // Wheels at x 5 and 21 with radius 2.9 reach y 17.2; the hubs are cut in the window colour.
    for (qreal x : {5.0, 21.0})
        p.drawEllipse(pt(x, 14.3), 2.9 * s, 2.9 * s);
    solid(p, window);
    for (qreal x : {5.0, 21.0})
        p.drawEllipse(pt(x, 14.3), 1.1 * s, 1.1 * s);
}

void warehouse(QPainter& p, QColor ink)
{
    solid(p);
    p.drawPolygon(
        poly({QPointF(3.5, 13), QPointF(16, 5), QPointF(28.5, 13), QPointF(28.5, 27), QPointF(3.5, 27)}));
    solid(p, ink);
    p.drawRect(QRectF(9, 15, 14, 12));
    solid(p);
    for (qreal y : {17.0, 20.5, 24.0})
        p.drawRect(QRectF(10, y, 12, 1.8));
}

void calendar(QPainter& p, QPointF o, qreal s, QColor ink)
{
    // o: top-left of a 22 x 21 drawing
    auto r = [&](qreal x, qreal y, qreal w, qreal h) {
        return QRectF(o.x() + x * s, o.y() + y * s, w * s, h * s);
    };
    solid(p);
    // The body starts 2 units down so the two ring strokes at x 6 and 16 stick out above it.
    p.drawRoundedRect(r(0, 2, 22, 19), 2 * s, 2 * s);
    solid(p, ink);
    p.drawRect(r(1.6, 7.5, 18.8, 11.9));
    solid(p);
    // Three rows of four white day cells, 4.3 units apart across and 3.6 down, on the inked grid.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawRect(r(3 + col * 4.3, 9 + row * 3.6, 3, 2.4));
    line(p, 2 * s);
    p.drawLine(QPointF(o.x() + 6 * s, o.y()), QPointF(o.x() + 6 * s, o.y() + 4 * s));
    p.drawLine(QPointF(o.x() + 16 * s, o.y()), QPointF(o.x() + 16 * s, o.y() + 4 * s));
}

void ruler(QPainter& p, QColor ink)
{
    p.save();
    p.translate(16, 16);
    // Rotated about the tile centre, so the ruler's own coordinates run from -13 to 13 along it.
    p.rotate(-35);
    solid(p);
    p.drawRoundedRect(QRectF(-13, -5, 26, 10), 1.5, 1.5);
    line(p, 1.3, ink);
    for (int i = 0; i < 11; ++i) {
        const qreal x = -10.5 + i * 2.1;
        // Eleven ticks 2.1 apart hang from the top edge: ticks 0, 5 and 10 reach y 0.5, the other
        // even ones -1, and the odd ones -2.5.
        p.drawLine(QPointF(x, -5), QPointF(x, i % 5 == 0 ? 0.5 : (i % 2 == 0 ? -1 : -2.5)));
    }
    p.restore();
}

void star(QPainter& p, QPointF c, qreal outer)
{
    QPolygonF points;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, starting straight up because y grows downwards, alternate
        // between outer and 0.42 outer; outer 12 gives an inner radius of 5.04.
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const qreal r = (i % 2 == 0) ? outer : outer * 0.42;
        points << QPointF(c.x() + r * qCos(a), c.y() + r * qSin(a));
    }
    solid(p);
    p.drawPolygon(points);
}

void shapes(QPainter& p)
{
    solid(p);
    p.drawEllipse(QPointF(10.5, 10.5), 5.5, 5.5);
    p.drawRect(QRectF(17, 5.5, 10, 10));
    p.drawPolygon(poly({QPointF(16, 16.5), QPointF(23, 27), QPointF(9, 27)}));
}

void bank(QPainter& p)
{
    solid(p);
    p.drawPolygon(poly({QPointF(4, 11.5), QPointF(16, 4.5), QPointF(28, 11.5)}));
    p.drawRect(QRectF(5, 12.5, 22, 2));
    for (qreal x : {6.5, 12.0, 17.5, 23.0})
        p.drawRect(QRectF(x, 15.5, 2.6, 8));
    p.drawRect(QRectF(5, 24.5, 22, 2));
    p.drawRect(QRectF(3.5, 27, 25, 1.8));
}

void folder(QPainter& p, QColor ink)
{
    solid(p);
    QPainterPath back;
    back.moveTo(4, 8);
    back.lineTo(12, 8);
    back.lineTo(14.5, 10.5);
    back.lineTo(28, 10.5);
    back.lineTo(28, 25.5);
    back.lineTo(4, 25.5);
    back.closeSubpath();
    p.drawPath(back);
    solid(p, ink);
    p.drawRect(QRectF(5.2, 12.6, 21.6, 1.4));
    line(p, 1.6, ink);
    p.drawLine(QPointF(9, 18), QPointF(23, 18));
    p.drawLine(QPointF(9, 21.5), QPointF(19, 21.5));
}

void orgChart(QPainter& p)
{
    solid(p);
    p.drawRoundedRect(QRectF(11.5, 4, 9, 7), 1.2, 1.2);
    // The bottom boxes are centred at x 7.5, 16 and 24.5, where the connector drops meet them.
    for (qreal x : {3.5, 12.0, 20.5})
        p.drawRoundedRect(QRectF(x, 20.5, 8, 7), 1.2, 1.2);
    line(p, 1.8);
    p.drawLine(QPointF(16, 11), QPointF(16, 20.5));
    p.drawLine(QPointF(7.5, 16), QPointF(24.5, 16));
    p.drawLine(QPointF(7.5, 16), QPointF(7.5, 20.5));
    p.drawLine(QPointF(24.5, 16), QPointF(24.5, 20.5));
}

void box(QPainter& p, QPointF c, qreal s)
{
    // An isometric carton: a bright top, two side faces in two shades, a tape strip.
    auto pt = [&](qreal x, qreal y) { return QPointF(c.x() + x * s, c.y() + y * s); };
    // The top is opaque white and the two sides have alpha 215 and 170; the 1.8-unit gap between
    // the sides lets the tile show as the front edge.
    solid(p, QColor(255, 255, 255));
    p.drawPolygon(poly({pt(0, -11), pt(11, -6), pt(0, -1), pt(-11, -6)}));
    solid(p, QColor(255, 255, 255, 215));
    p.drawPolygon(poly({pt(-11, -4.6), pt(-0.9, 0.2), pt(-0.9, 12), pt(-11, 6.8)}));
    solid(p, QColor(255, 255, 255, 170));
    p.drawPolygon(poly({pt(0.9, 0.2), pt(11, -4.6), pt(11, 6.8), pt(0.9, 12)}));
    solid(p, QColor(0, 0, 0, 45));
    p.drawPolygon(poly({pt(-5.5, -8.5), pt(5.5, -3.5), pt(5.5, 1.8), pt(-5.5, -3.4)}));
}

void sliders(QPainter& p, QColor knob)
{
    line(p, 2.2);
    for (qreal x : {9.0, 16.0, 23.0})
        p.drawLine(QPointF(x, 5.5), QPointF(x, 26.5));
    const qreal ys[] = {19, 10, 16};
    int i = 0;
    for (qreal x : {9.0, 16.0, 23.0}) {
        solid(p);
        p.drawRoundedRect(QRectF(x - 3.6, ys[i] - 2.6, 7.2, 5.2), 1.5, 1.5);
        solid(p, knob);
        p.drawRect(QRectF(x - 2, ys[i] - 0.5, 4, 1));
        ++i;
    }
}

void transfer(QPainter& p)
{
    box(p, QPointF(9, 20), 0.55);
    box(p, QPointF(23, 20), 0.55);
    line(p, 2.2);
    QPainterPath arc;
    arc.moveTo(8, 11);
    arc.cubicTo(10, 3.5, 21, 3.5, 23.5, 9.5);
    p.drawPath(arc);
    // The head points down and slightly right, close to the curve's direction at its end (23.5,
    // 9.5).
    arrowHead(p, QPointF(24.2, 12.3), QPointF(0.35, 1), 5.5);
}

void pulse(QPainter& p)
{
    line(p, 1.6);
    p.drawLine(QPointF(5, 5), QPointF(5, 27));
    p.drawLine(QPointF(5, 27), QPointF(28, 27));
    line(p, 2.6);
    p.drawPolyline(poly({QPointF(6, 20), QPointF(11, 20), QPointF(14, 10), QPointF(18, 24), QPointF(21, 14),
                         QPointF(23.5, 18), QPointF(28, 18)}));
}

void boxWithArrow(QPainter& p, bool in)
{
    box(p, QPointF(16, 20), 0.85);
    // With in set, an arrow drops into the top of the carton; otherwise one leaves it up and to
    // the right.
    if (in)
        arrow(p, QPointF(16, 2.5), QPointF(16, 13.5), 2.8, 6.5);
    else {
        arrow(p, QPointF(22, 11), QPointF(29, 3), 2.6, 6);
    }
}

void boxWithReturn(QPainter& p, bool toLeft)
{
    box(p, QPointF(toLeft ? 20 : 12, 20), 0.72);
    line(p, 2.4);
    QPainterPath u;
    // sx mirrors the drawing: toLeft puts the carton at x 20 and runs the U from x 26 over to x 8,
    // ending in a downward head at (8, 17.5).
    const qreal sx = toLeft ? 1 : -1;
    const qreal x0 = 16 + sx * 10;
    u.moveTo(x0, 12);
    u.lineTo(x0, 9);
    u.cubicTo(x0, 3.5, 16 - sx * 8, 3.5, 16 - sx * 8, 9);
    u.lineTo(16 - sx * 8, 12);
    p.drawPath(u);
    arrowHead(p, QPointF(16 - sx * 8, 17.5), QPointF(0, 1), 6);
}

void banknotes(QPainter& p, QColor ink)
{
    // A translucent back note sits behind the front note, and the coin is drawn last so it lies
    // over their corner.
    solid(p, QColor(255, 255, 255, 150));
    p.drawRoundedRect(QRectF(7, 6, 21, 12), 1.5, 1.5);
    solid(p);
    p.drawRoundedRect(QRectF(4, 11, 22, 13), 1.5, 1.5);
    solid(p, ink);
    p.drawEllipse(QPointF(15, 17.5), 3.6, 3.6);
    solid(p);
    p.drawEllipse(QPointF(15, 17.5), 2.2, 2.2);
    solid(p, ink);
    p.drawEllipse(QPointF(8, 17.5), 1.1, 1.1);
    p.drawEllipse(QPointF(22, 17.5), 1.1, 1.1);
    // a coin in front
    solid(p);
    p.drawEllipse(QPointF(24.5, 24.5), 5, 5);
    line(p, 1.3, ink);
    p.drawEllipse(QPointF(24.5, 24.5), 3.2, 3.2);
}

void bell(QPainter& p)
{
    solid(p);
    QPainterPath b;
    b.moveTo(6, 23);
    b.cubicTo(9, 20, 8.5, 17, 8.5, 14);
    b.cubicTo(8.5, 8.5, 11.5, 6, 16, 6);
    b.cubicTo(20.5, 6, 23.5, 8.5, 23.5, 14);
    b.cubicTo(23.5, 17, 23, 20, 26, 23);
    b.closeSubpath();
    p.drawPath(b);
    p.drawEllipse(QPointF(16, 4.8), 1.8, 1.8);
    p.drawEllipse(QPointF(16, 25.5), 3, 3);
    line(p, 1.6);
    // Two short arcs beside the bell as ringing marks: 110 to 180 degrees on the left, and 70 down
    // to 0 on the right.
    p.drawArc(QRectF(2.5, 6, 8, 10), 110 * 16, 70 * 16);
    p.drawArc(QRectF(21.5, 6, 8, 10), 70 * 16, -70 * 16);
}

void cart(QPainter& p)
{
    line(p, 2.2);
    p.drawPolyline(poly({QPointF(3.5, 6), QPointF(7.5, 6), QPointF(11, 21), QPointF(25, 21)}));
    solid(p);
    p.drawPolygon(poly({QPointF(8.5, 9), QPointF(28, 9), QPointF(25.5, 18), QPointF(10.5, 18)}));
    p.drawEllipse(QPointF(12.5, 25.5), 2.4, 2.4);
    p.drawEllipse(QPointF(23.5, 25.5), 2.4, 2.4);
}

void clipboard(QPainter& p, QColor ink)
{
    solid(p);
    p.drawRoundedRect(QRectF(6.5, 5.5, 19, 23), 2, 2);
    solid(p, ink);
    p.drawRect(QRectF(8.3, 8.8, 15.4, 17.9));
    solid(p);
    p.drawRoundedRect(QRectF(11.5, 3, 9, 5.5), 1.5, 1.5);
    line(p, 1.6);
    for (qreal y : {13.0, 17.5, 22.0}) {
        p.drawPolyline(poly({QPointF(10, y), QPointF(11.3, y + 1.3), QPointF(13.4, y - 1.2)}));
        p.drawLine(QPointF(15, y), QPointF(21.5, y));
    }
}

void exchange(QPainter& p, bool withTruck, QColor ink)
{
    // Two opposed arrows for the swap, above a truck in the tile shade when withTruck is set, or a
    // small person otherwise.
    arrow(p, QPointF(6, 7), QPointF(26.5, 7), 2.4, 5.5);
    arrow(p, QPointF(26, 14), QPointF(5.5, 14), 2.4, 5.5);
    if (withTruck)
        truck(p, QPointF(7.5, 18.5), 0.66, ink);
    else
        person(p, QPointF(16, 24.5), 0.6);
}

void report(QPainter& p, QColor ink)
{
    solid(p);
    QPainterPath page;
    page.moveTo(6, 3.5);
    page.lineTo(20, 3.5);
    page.lineTo(26, 9.5);
    page.lineTo(26, 28.5);
    page.lineTo(6, 28.5);
    page.closeSubpath();
    p.drawPath(page);
    // The folded corner is shaded with translucent black over the white page; the ink then draws
    // three chart bars and a title bar.
    solid(p, QColor(0, 0, 0, 50));
    p.drawPolygon(poly({QPointF(20, 3.5), QPointF(20, 9.5), QPointF(26, 9.5)}));
    solid(p, ink);
    p.drawRect(QRectF(9, 19, 3, 6.5));
    p.drawRect(QRectF(14.5, 13, 3, 12.5));
    p.drawRect(QRectF(20, 16, 3, 9.5));
    p.drawRect(QRectF(9, 8, 8, 1.8));
}

void info(QPainter& p, QColor ink)
{
    solid(p);
    p.drawEllipse(QPointF(16, 16), 11.5, 11.5);
    solid(p, ink);
    p.drawEllipse(QPointF(16, 10), 2, 2);
    p.drawRoundedRect(QRectF(14.2, 13.5, 3.6, 10.5), 1, 1);
}

void question(QPainter& p, QColor ink)
{
    solid(p);
    p.drawEllipse(QPointF(16, 16), 11.5, 11.5);
    line(p, 3, ink);
    QPainterPath q;
    q.moveTo(12, 12.5);
    q.cubicTo(12, 8, 20, 8, 20, 12.5);
    q.cubicTo(20, 15.5, 16, 15.5, 16, 19);
    p.drawPath(q);
    solid(p, ink);
    p.drawEllipse(QPointF(16, 23), 1.8, 1.8);
}

void clock(QPainter& p, QPointF c, qreal r, QColor ink)
{
    solid(p);
    p.drawEllipse(c, r, r);
    // The hands' width and length scale with r: with r 12 they are 2.4 wide, one 7.44 long
    // straight up, the other reaching (5.76, 2.4) from the centre.
    line(p, r * 0.2, ink);
    p.drawLine(c, QPointF(c.x(), c.y() - r * 0.62));
    p.drawLine(c, QPointF(c.x() + r * 0.48, c.y() + r * 0.2));
}

} // namespace Pictogram
