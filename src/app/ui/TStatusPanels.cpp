/*
 * Draws the main window's status bar itself: a vertical gradient with a line along its top, then
 * each panel from left to right as a pale box with its picture, its bold coloured text and a
 * separator line at its right edge. No layout is stored; panelRect works each rectangle out at
 * paint time from neededWidth, so changing a text or the connection state only calls for a
 * repaint.
 */
#include "app/ui/TStatusPanels.h"

#include "app/ui/MenuIcons.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>

namespace {
constexpr int IconSize = 16;
constexpr int IconLeft = 3;
constexpr int TextGap = 2; // between the picture and the text
} // namespace

TStatusPanels::TStatusPanels(QWidget* parent) : QStatusBar(parent)
{
    // A panel of width 0, like panel 3 here, takes no room until it is given text.
    m_panels = {{85, QString(), QColor(0, 0, 128)},
                {135, QString(), QColor(47, 136, 167)},
                {65, QString(), QColor(47, 136, 167)},
                {0, QString(), palette().color(QPalette::WindowText)},
                {160, QString(), QColor(41, 72, 95)}};
    setSizeGripEnabled(true);
}

void TStatusPanels::setPanelText(int index, const QString& text)
{
    if (index < 0 || index >= m_panels.size() || m_panels[index].text == text)
        return;
    m_panels[index].text = text;
    update();
}

QString TStatusPanels::panelText(int index) const
{
    return m_panels.value(index).text;
}

void TStatusPanels::setConnected(bool connected)
{
    if (m_connected == connected)
        return;
    m_connected = connected;
    update();
}

QFont TStatusPanels::panelFont() const
{
    QFont f = font();
    f.setBold(true);
    return f;
}

int TStatusPanels::neededWidth(int index) const
{
    const TPanel& panel = m_panels[index];
    if (panel.width == 0 && panel.text.isEmpty())
        return 0;
    const int text = QFontMetrics(panelFont()).horizontalAdvance(panel.text);
    // Room for the picture, the gap, the text and 8 spare pixels, never below the panel's own
    // width: text of 100 pixels needs 3 + 16 + 2 + 100 + 8 = 129, so panel 1 keeps its 135.
    return qMax(panel.width, IconLeft + IconSize + TextGap + text + 8);
}

QRect TStatusPanels::panelRect(int index) const
{
    int x = 0;
    for (int i = 0; i < index; ++i)
        x += neededWidth(i) + (neededWidth(i) > 0 ? 2 : 0);
    // The last panel stretches to the right edge but never shrinks below what its text needs.
    const int w = index == m_panels.size() - 1 ? qMax(neededWidth(index), width() - x) : neededWidth(index);
    return QRect(x, 1, w, height() - 2);
}

QSize TStatusPanels::sizeHint() const
{
    const int h = qMax(IconSize + 8, QFontMetrics(panelFont()).height() + 8);
    int w = 0;
    for (int i = 0; i < m_panels.size(); ++i)
        w += neededWidth(i) + 2;
    return QSize(w, h);
}

QSize TStatusPanels::minimumSizeHint() const
{
    // A width of 0 lets the window become narrower than the panels; the panels on the right are
    // then cut off.
    return QSize(0, sizeHint().height());
}

void TStatusPanels::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient bar(0, 0, 0, height());
    bar.setColorAt(0, QColor(233, 240, 249));
    bar.setColorAt(1, QColor(208, 222, 240));
    p.fillRect(rect(), bar);
    p.setPen(QColor(160, 180, 205));
    p.drawLine(0, 0, width(), 0);
    for (int i = 0; i < m_panels.size(); ++i) {
        const QRect r = panelRect(i);
        if (r.width() > 0)
            drawPanel(p, i, r);
    }
}

void TStatusPanels::drawPanel(QPainter& p, int index, const QRect& r) const
{
    p.fillRect(r.adjusted(0, 1, 0, 0), QColor(243, 247, 252));
    p.setPen(QColor(176, 194, 216));
    // The separator lies one pixel right of the rectangle, inside the 2-pixel gap.
    p.drawLine(r.topRight() + QPoint(1, 2), r.bottomRight() + QPoint(1, -1));
    const QPixmap icon = StatusIcon(index, m_connected, devicePixelRatioF());
    const int top = r.top() + (r.height() - IconSize) / 2;
    if (!icon.isNull())
        p.drawPixmap(r.left() + IconLeft, top, icon);
    p.setFont(panelFont());
    p.setPen(m_panels[index].colour);
    const QRect text = r.adjusted(IconLeft + IconSize + TextGap, 0, -2, 0);
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, m_panels[index].text);
}
