/*
 * Paints every icon on demand. recipes pairs an action name with a tile colour and a Pictogram
 * drawing, and render paints the tile and then the drawing into a transparent pixmap scaled from a
 * 32-unit design. MenuIcon collects several sizes and pixel ratios of that into one cached QIcon,
 * and StatusIcon and AppIcon call render with their own colours and drawings.
 */
#include "app/ui/MenuIcons.h"

#include "app/ui/Pictograms.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include <functional>

namespace {

// Tile colours by the kind of command, so that a page reads at a glance.
const QColor Blue(47, 109, 181);
const QColor Green(46, 139, 87);
const QColor Red(196, 64, 52);
const QColor Teal(24, 134, 128);
const QColor Amber(214, 126, 36);
const QColor Olive(120, 140, 40);
const QColor Purple(128, 84, 170);
const QColor Gold(191, 144, 24);
const QColor Indigo(72, 86, 176);
const QColor Slate(84, 110, 136);

using Painter = std::function<void(QPainter&, QColor)>;

struct TIconRecipe
{
    QColor colour;
    Painter draw;
};

using namespace Pictogram;

// Built once on the first call; a name not listed here falls back to a bare Slate tile in
// MenuIcon.
const QHash<QString, TIconRecipe>& recipes()
{
    static const QHash<QString, TIconRecipe> all{
        {"_Login", {Green, [](QPainter& p, QColor) { login(p); }}},
        {"_Logout", {Amber, [](QPainter& p, QColor) { logout(p); }}},
        {"_User", {Blue, [](QPainter& p, QColor) { person(p, QPointF(16, 16.5), 1.2); }}},
        {"_UserLevel", {Blue, [](QPainter& p, QColor) { levels(p); }}},
        {"_GantiPassword", {Gold, [](QPainter& p, QColor) { key(p); }}},
        {"_Setting", {Slate, [](QPainter& p, QColor c) { gear(p, QPointF(16, 16), 11.5, c); }}},
        {"_SettingDB", {Slate, [](QPainter& p, QColor c) { database(p, QPointF(16, 16), 1.15, c); }}},
        {"_Keluar", {Red, [](QPainter& p, QColor) { power(p); }}},
        {"_Jabatan", {Teal, [](QPainter& p, QColor c) { badge(p, c); }}},
        {"_Karyawan", {Teal, [](QPainter& p, QColor c) { personWithTie(p, c); }}},
        {"_Pelanggan", {Teal, [](QPainter& p, QColor) { person(p, QPointF(16, 16.5), 1.2); }}},
        {"_Supplier", {Teal, [](QPainter& p, QColor c) { truck(p, QPointF(3, 7), 1.0, c); }}},
        {"_Gudang", {Teal, [](QPainter& p, QColor c) { warehouse(p, c); }}},
        {"_Termin", {Teal, [](QPainter& p, QColor c) { calendar(p, QPointF(5, 5), 1.0, c); }}},
        {"_Satuan", {Teal, [](QPainter& p, QColor c) { ruler(p, c); }}},
        {"_Merk", {Teal, [](QPainter& p, QColor) { star(p, QPointF(16, 17), 12); }}},
        {"_Tipe", {Teal, [](QPainter& p, QColor) { shapes(p); }}},
        {"_Bank", {Teal, [](QPainter& p, QColor) { bank(p); }}},
        {"_Kategori", {Teal, [](QPainter& p, QColor c) { folder(p, c); }}},
        {"_Departemen", {Teal, [](QPainter& p, QColor) { orgChart(p); }}},
        {"_Barang", {Amber, [](QPainter& p, QColor) { box(p, QPointF(16, 16.5), 1.05); }}},
        {"_PenyesuaianStok", {Amber, [](QPainter& p, QColor c) { sliders(p, c); }}},
        {"_MutasiStok", {Amber, [](QPainter& p, QColor) { transfer(p); }}},
        {"_AktifitasBarang", {Amber, [](QPainter& p, QColor) { pulse(p); }}},
        {"_BarangKeluar", {Green, [](QPainter& p, QColor) { boxWithArrow(p, false); }}},
        {"_PenerimaanBarang", {Green, [](QPainter& p, QColor) { boxWithArrow(p, true); }}},
        {"_Order", {Green, [](QPainter& p, QColor) { cart(p); }}},
        {"_OrderBarangKeluar", {Green, [](QPainter& p, QColor c) { clipboard(p, c); }}},
        {"_ReturPenerimaanBarang", {Red, [](QPainter& p, QColor) { boxWithReturn(p, true); }}},
        {"_ReturBarangKeluar", {Red, [](QPainter& p, QColor) { boxWithReturn(p, false); }}},
        {"_PenukaranBarangPembeli", {Purple, [](QPainter& p, QColor c) { exchange(p, false, c); }}},
        {"_PenukaranBarangSupplier", {Purple, [](QPainter& p, QColor c) { exchange(p, true, c); }}},
        {"_PembayaranHutang", {Olive, [](QPainter& p, QColor c) { banknotes(p, c); }}},
        {"_Reminder", {Gold, [](QPainter& p, QColor) { bell(p); }}},
        {"_LaporanStok", {Indigo, [](QPainter& p, QColor c) { report(p, c); }}},
        {"_About", {Blue, [](QPainter& p, QColor c) { info(p, c); }}},
    };
    return all;
}

// A rounded tile in the given colour with a soft highlight at the top.
void drawTile(QPainter& p, QColor colour)
{
    const QRectF r(1, 1, 30, 30);
    QLinearGradient fill(0, 1, 0, 31);
    fill.setColorAt(0, colour.lighter(128));
    fill.setColorAt(1, colour.darker(112));
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(fill);
    // Shrinking the rectangle by half a unit keeps the 1-unit outline inside the 1..31 square
    // instead of half outside it.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    // The gloss covers the upper half of the tile and fades from translucent white at the top to
    // fully clear at y 16.
    QLinearGradient gloss(0, 1, 0, 16);
    gloss.setColorAt(0, QColor(255, 255, 255, 70));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawRoundedRect(QRectF(2, 2, 28, 14), 5, 5);
}

// Draws tile and pictogram at size pixels (the pictograms are designed on 32 units).
QPixmap render(int size, qreal ratio, QColor colour, const Painter& draw, qreal inner = 1.0)
{
    // The pixmap has size times ratio device pixels and counts as size logical pixels: size 16 at
    // ratio 2 is 32 x 32 pixels shown as 16 x 16.
    QPixmap pm(QSize(size, size) * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 32-unit design onto size logical pixels; at size 16 the factor is 0.5, and a 2x
    // pixmap's own ratio doubles it again.
    p.scale(size / 32.0, size / 32.0);
    drawTile(p, colour);
    if (draw) {
        // a faint shadow under the white pictogram keeps it readable on the light tiles
        p.translate(16, 16);
        p.scale(inner, inner);
        p.translate(-16, -16);
        // The drawing gets a slightly darker shade of the tile colour for its cut-out parts, such
        // as a hole or a tie.
        draw(p, colour.darker(115));
    }
    return pm;
}

} // namespace

QIcon MenuIcon(const QString& actionName)
{
    // Each action's icon is built once per process; later calls return the cached QIcon, unknown
    // names included.
    static QHash<QString, QIcon> cache;
    auto it = cache.find(actionName);
    if (it != cache.end())
        return *it;
    const auto found = recipes().find(actionName);
    // An unknown name gets Slate and an empty Painter, so render draws only the tile.
    const QColor colour = found != recipes().end() ? found->colour : Slate;
    const Painter draw = found != recipes().end() ? found->draw : Painter();
    QIcon icon;
    // Eight pixmaps per icon, four sizes at ratios 1 and 2; the 16-pixel ones enlarge the
    // pictogram by 12 percent to stay legible.
    for (int size : {16, 24, 32, 48})
        for (qreal ratio : {1.0, 2.0})
            icon.addPixmap(render(size, ratio, colour, draw, size <= 16 ? 1.12 : 1.0));
    cache.insert(actionName, icon);
    return icon;
}

QPixmap StatusIcon(int panel, bool connected, qreal ratio)
{
    // Indexes 0, 1, 2 and 4 have a picture; 3 and any other value give a null QPixmap.
    switch (panel) {
    case 0:
        return render(16, ratio, connected ? QColor(46, 139, 87) : QColor(178, 62, 52),
                      [](QPainter& p, QColor c) { database(p, QPointF(16, 16), 1.25, c); });
    case 1:
        return render(16, ratio, QColor(47, 136, 167),
                      [](QPainter& p, QColor c) { calendar(p, QPointF(4, 4.5), 1.1, c); });
    case 2:
        return render(16, ratio, QColor(47, 136, 167),
                      [](QPainter& p, QColor c) { clock(p, QPointF(16, 16), 12, c); });
    case 4:
        return render(16, ratio, QColor(41, 72, 95),
                      [](QPainter& p, QColor) { person(p, QPointF(16, 17), 1.35); });
    default:
        return QPixmap();
    }
}

QIcon AppIcon()
{
    QIcon icon;
    // Seven sizes up to 256 pixels, all at ratio 1, with the pictogram at its normal scale.
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(render(size, 1.0, QColor(52, 112, 186),
                              [](QPainter& p, QColor) { box(p, QPointF(16, 16.5), 1.05); }));
    return icon;
}
