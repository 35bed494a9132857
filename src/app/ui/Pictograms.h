#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

// White pictograms drawn on a 32-unit square (the painter is scaled by its caller). Each one
// fits inside the square's inner 24 units so that it sits well on a rounded tile.
namespace Pictogram {

void person(QPainter& p, QPointF centre, qreal scale);
void personWithTie(QPainter& p, QColor tie);
void levels(QPainter& p);
void login(QPainter& p);
void logout(QPainter& p);
void key(QPainter& p);
void gear(QPainter& p, QPointF centre, qreal radius, QColor hole);
void database(QPainter& p, QPointF centre, qreal scale, QColor band);
void power(QPainter& p);
void badge(QPainter& p, QColor ink);
void truck(QPainter& p, QPointF origin, qreal scale, QColor window);
void warehouse(QPainter& p, QColor ink);
void calendar(QPainter& p, QPointF origin, qreal scale, QColor ink);
void ruler(QPainter& p, QColor ink);
void star(QPainter& p, QPointF centre, qreal outer);
void shapes(QPainter& p);
void bank(QPainter& p);
void folder(QPainter& p, QColor ink);
void orgChart(QPainter& p);
void box(QPainter& p, QPointF centre, qreal scale);
void sliders(QPainter& p, QColor knob);
void transfer(QPainter& p);
void pulse(QPainter& p);
void boxWithArrow(QPainter& p, bool in);
void boxWithReturn(QPainter& p, bool toLeft);
void banknotes(QPainter& p, QColor ink);
void bell(QPainter& p);
void cart(QPainter& p);
void clipboard(QPainter& p, QColor ink);
void exchange(QPainter& p, bool withTruck, QColor ink);
void report(QPainter& p, QColor ink);
void info(QPainter& p, QColor ink);
void question(QPainter& p, QColor ink);
void clock(QPainter& p, QPointF centre, qreal radius, QColor ink);

} // namespace Pictogram
