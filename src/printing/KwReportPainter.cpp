/*
 * Draws the engine's generated primitives on a QPainter. Each primitive's runtime type is tested
 * in turn, and types not listed are skipped. Text boxes, check boxes and images have their own
 * helpers. Lines, rectangles and ellipses are drawn inline between save() and restore(), so their
 * pen and brush do not carry over to the next primitive. LayoutDpi gives the resolution the pages
 * were laid out at, which callers set on their devices.
 */
#include "printing/KwReportPainter.h"

#include <KReportItemBase>
#include <KReportLineStyle>
#include <KReportRenderObjects>
#include <QGuiApplication>
#include <QPainter>
#include <QPicture>
#include <QScreen>

namespace KwReportPainter {

namespace {

QPen penOf(const KReportLineStyle& style)
{
    return QPen(style.color(), style.weight(), style.penStyle());
}

// No pen style or a zero weight means the border would not show, so callers skip drawing it.
bool visible(const KReportLineStyle& style)
{
    return style.penStyle() != Qt::NoPen && style.weight() > 0;
}

void paintText(QPainter& p, const OROTextBox& tb, const QRectF& rc)
{
    const KReportTextStyleData style = tb.textStyle();
    // Background opacity runs 0..100 and is scaled to an alpha value: 50 gives 0.5, and 0 skips
    // the fill.
    if (style.backgroundOpacity > 0) {
        QColor bg = style.backgroundColor;
        bg.setAlphaF(0.01 * style.backgroundOpacity);
        p.fillRect(rc, bg);
    }
    if (!tb.text().isEmpty()) {
        // Font and pen are set only when they differ from the current ones, sparing state changes
        // across many text boxes.
        if (p.font() != style.font)
            p.setFont(style.font);
        if (p.pen() != QPen(style.foregroundColor))
            p.setPen(style.foregroundColor);
        p.drawText(rc, tb.flags(), tb.text());
    }
    if (visible(tb.lineStyle())) {
        // The border pen is set between save() and restore(), so the text pen stays current for
        // the next text box's comparison.
        p.save();
        p.setPen(penOf(tb.lineStyle()));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rc);
        p.restore();
    }
}

void paintCheck(QPainter& p, const OROCheckBox& chk, const QRectF& rc)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // An invisible border style still gets a light gray outline, so an empty box stays visible.
    p.setPen(visible(chk.lineStyle()) ? penOf(chk.lineStyle()) : QPen(Qt::lightGray));
    const QPointF ps = rc.topLeft();
    const QSizeF sz = rc.size();
    // The mark is inset by a fifth of each side and stroked that thick. For a 20×20 box the inset
    // and the stroke width are both 4.
    const qreal ox = sz.width() / 5;
    const qreal oy = sz.height() / 5;
    QPen mark(chk.foregroundColor());
    mark.setWidthF(qMin(ox, oy));
    switch (chk.checkType()) {
    case OROCheckBox::Type::Cross:
        p.drawRoundedRect(rc, sz.width() / 10, sz.height() / 10);
        if (chk.value()) {
            p.setPen(mark);
            p.drawLine(ps + QPointF(ox, oy), ps + QPointF(sz.width() - ox, sz.height() - oy));
            p.drawLine(ps + QPointF(ox, sz.height() - oy), ps + QPointF(sz.width() - ox, oy));
        }
        break;
    case OROCheckBox::Type::Dot:
        p.drawEllipse(rc);
        if (chk.value()) {
            p.setBrush(chk.foregroundColor());
            p.setPen(Qt::NoPen);
            // The filled dot's radius is half the side minus the inset: a 20-wide box gives 10 - 4
            // = 6.
            p.drawEllipse(rc.center(), sz.width() / 2 - ox, sz.height() / 2 - oy);
        }
        break;
    // Any other type draws a tick from the left middle down to the bottom center, then up to the
    // top right.
    default:
        p.drawRoundedRect(rc, sz.width() / 10, sz.height() / 10);
        if (chk.value()) {
            p.setPen(mark);
            p.drawLine(ps + QPointF(ox, sz.height() / 2), ps + QPointF(sz.width() / 2, sz.height() - oy));
            p.drawLine(ps + QPointF(sz.width() / 2, sz.height() - oy), ps + QPointF(sz.width() - ox, oy));
        }
        break;
    }
    p.restore();
}

void paintImage(QPainter& p, const OROImage& im, const QRectF& rc)
{
    QImage img = im.image();
    // Only scaled images are resized to the box, keeping the primitive's aspect-ratio and
    // smoothing modes.
    if (im.isScaled())
        img = img.scaled(rc.size().toSize(), im.aspectRatioMode(), im.transformationMode());
    // The source rectangle is the smaller of the box and the image, so an unscaled image larger
    // than its box is cropped at the box.
    p.drawImage(rc.topLeft(), img, QRectF(QPointF(0, 0), rc.size().boundedTo(img.size())));
}

} // namespace

int LayoutDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Falls back to 96 when there is no primary screen.
    return screen ? qRound(screen->logicalDotsPerInchX()) : 96;
}

void paintPage(QPainter& p, const OROPage& page)
{
    // Transparent background mode keeps text from filling its area with the painter's background
    // color.
    p.setBackgroundMode(Qt::TransparentMode);
    for (int i = 0; i < page.primitiveCount(); ++i) {
        // The engine hands its primitives out const; drawing reads them only.
        auto* prim = const_cast<OROPrimitive*>(page.primitive(i));
        const QRectF rc(prim->position(), prim->size());
        if (auto* tb = dynamic_cast<OROTextBox*>(prim)) {
            paintText(p, *tb, rc);
        } else if (auto* ln = dynamic_cast<OROLine*>(prim)) {
            p.save();
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(penOf(ln->lineStyle()));
            // Lines are drawn from their own end points; the primitive's bounding rectangle is not
            // used.
            p.drawLine(QLineF(ln->startPoint(), ln->endPoint()));
            p.restore();
        } else if (auto* im = dynamic_cast<OROImage*>(prim)) {
            paintImage(p, *im, rc);
        } else if (auto* re = dynamic_cast<ORORect*>(prim)) {
            p.save();
            p.setPen(re->pen());
            p.setBrush(re->brush());
            p.drawRect(rc);
            p.restore();
        } else if (auto* el = dynamic_cast<OROEllipse*>(prim)) {
            p.save();
            p.setPen(el->pen());
            p.setBrush(el->brush());
            p.drawEllipse(rc);
            p.restore();
        } else if (auto* pic = dynamic_cast<OROPicture*>(prim)) {
            // A picture primitive without a picture is skipped.
            if (pic->picture())
                p.drawPicture(rc.topLeft(), *pic->picture());
        } else if (auto* chk = dynamic_cast<OROCheckBox*>(prim)) {
            paintCheck(p, *chk, rc);
        }
    }
}

} // namespace KwReportPainter
