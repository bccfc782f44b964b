// Pictures of the tray icon and its menu, the check mark of the menus, and
// the context menu's entry icons. Menu icons are drawn at 32 px so they stay
// crisp when Qt scales them to the menu's icon size.
#include "artgen.h"

#include <QPainterPath>

namespace {

const QColor kBlue(10, 120, 203);
const QColor kGreen(46, 140, 87);
const QColor kInk(56, 56, 56);
const QColor kPaper(250, 250, 250);

// A rounded tile with one glyph: the look shared by the switch icons.
QImage glyph_tile(const QString &glyph, const QColor &fill, const QColor &ink, int pixelSize,
                  qreal lift = 0)
{
    // Every tile is 32 pixels, and lift raises the glyph's box by that many pixels. For mark_cn,
    // lift 9 gives a box from -9 to 22, moving its centre from 15.5 to 6.5.
    QImage img = new_canvas(32, 32);
    QPainter p(&img);
    draw_rounded_panel(p, QRectF(1, 1, 30, 30), 6, fill, fill.darker(130), 1.5);
    draw_centered_text(p, QRectF(0, -lift, 32, 31), glyph, ink, pixelSize, true);
    return img;
}

QImage app_icon()
{
    QImage img = new_canvas(64, 64);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 64);
    g.setColorAt(0, QColor(72, 178, 112));
    g.setColorAt(1, kGreen.darker(115));
    QPainterPath path;
    // The 64-pixel form of the green tile has a 2-pixel margin, a radius of 13 (about 0.2 of the
    // size) and a 42-pixel glyph in a box 2 pixels short, which centres it slightly high.
    path.addRoundedRect(QRectF(2, 2, 60, 60), 13, 13);
    p.fillPath(path, g);
    p.setPen(QPen(kGreen.darker(150), 2));
    p.drawPath(path);
    draw_centered_text(p, QRectF(0, 0, 64, 62), QStringLiteral("青"), Qt::white, 42, true);
    return img;
}

QImage full_width_icon(bool full)
{
    QImage img = new_canvas(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(5, 5, 22, 22);
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(disc);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    // The inner disc is the 22-pixel outline shrunk by 3 on each side, so it is 16 across and
    // centred at (16, 16).
    if (full) {
        p.drawEllipse(disc.adjusted(3, 3, -3, -3));
    } else {
        QPainterPath half;
        // (16, 8) is the inner disc's top. arcTo from 90 degrees sweeping 180 runs
        // counter-clockwise over the left side to (16, 24), and closing returns straight up, so
        // only the left half is filled.
        half.moveTo(16, 8);
        half.arcTo(disc.adjusted(3, 3, -3, -3), 90, 180);
        half.closeSubpath();
        p.drawPath(half);
    }
    return img;
}

QImage keyboard_icon()
{
    QImage img = new_canvas(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    draw_rounded_panel(p, QRectF(2, 8, 28, 17), 3, kPaper, kInk, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // Two rows of six keys 3.7 apart run from x 5.5 to 26.4, inside the body's 2 to 30; the bar
    // below stands for the space key.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 6; ++col)
            p.drawRect(QRectF(5.5 + col * 3.7, 11 + row * 4, 2.4, 2.4));
    p.drawRoundedRect(QRectF(9, 19.5, 14, 2.4), 1, 1);
    return img;
}

QImage gear_icon(const QColor &color)
{
    QImage img = new_canvas(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Moving the origin to the centre lets each 45-degree turn place the next of eight teeth about
    // the middle; the eight turns make a full circle.
    p.translate(16, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    for (int i = 0; i < 8; ++i) {
        p.drawRoundedRect(QRectF(-2.6, -13, 5.2, 7), 1.2, 1.2);
        p.rotate(45);
    }
    QPainterPath ring;
    ring.addEllipse(QPointF(0, 0), 9.5, 9.5);
    // QPainterPath fills with the odd-even rule by default, so the 4-pixel circle cuts a hole in
    // the 9.5-pixel hub, which overlaps the teeth reaching in to radius 6.
    ring.addEllipse(QPointF(0, 0), 4, 4);
    p.drawPath(ring);
    return img;
}

QImage check_icon()
{
    QImage img = new_canvas(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kBlue, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(7, 17);
    tick.lineTo(13, 23);
    tick.lineTo(25, 9);
    p.drawPath(tick);
    return img;
}

// Context menu: a pencil for making a word, a book for help, a box of tools.
QImage pencil_icon()
{
    QImage img = new_canvas(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(16, 16);
    // Turned 45 degrees about the centre, the upright pencil lies diagonally in the tile. Its
    // eraser is at y -14, its body runs to 6 and its tip reaches 13.
    p.rotate(45);
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(245, 190, 60));
    p.drawRect(QRectF(-4, -12, 8, 18));
    p.setBrush(QColor(240, 210, 170));
    QPainterPath tip;
    tip.moveTo(-4, 6);
    tip.lineTo(4, 6);
    tip.lineTo(0, 13);
    tip.closeSubpath();
    p.drawPath(tip);
    p.setBrush(QColor(230, 110, 110));
    p.drawRect(QRectF(-4, -14, 8, 3));
    return img;
}

QImage book_icon()
{
    QImage img = new_canvas(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kBlue.darker(130), 1.5));
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(6, 4, 20, 24), 2, 2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(9, 7, 15, 18));
    draw_centered_text(p, QRectF(9, 7, 15, 18), QStringLiteral("?"), kBlue, 14, true);
    return img;
}

QImage tools_icon()
{
    QImage img = new_canvas(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    draw_rounded_panel(p, QRectF(3, 12, 26, 16), 3, QColor(220, 120, 60), kInk, 1.5);
    p.setPen(QPen(kInk, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(11, 6, 10, 8), 2, 2);
    p.setPen(QPen(kInk, 1.5));
    p.drawLine(QPointF(3, 19), QPointF(29, 19));
    return img;
}

void draw_toolbar_art(ArtSink &sink)
{
    auto tray = [&](const QImage &img, const char *name) {
        sink.save_resource(img, QStringLiteral("image/traymenu/%1.png").arg(QLatin1String(name)));
    };
    tray(app_icon(), "tarnel");
    tray(full_width_icon(true), "full");
    tray(full_width_icon(false), "half");
    // The punctuation glyphs are lifted 9 and 8 pixels so they sit nearer the middle of the tile;
    // the character tiles need no lift.
    tray(glyph_tile(QStringLiteral("，"), QColor(255, 244, 214), kInk, 26, 9), "mark_cn");
    tray(glyph_tile(QStringLiteral(",."), QColor(226, 238, 250), kInk, 24, 8), "mark_en");
    tray(glyph_tile(QStringLiteral("简"), QColor(226, 244, 232), kGreen.darker(130), 22), "simp");
    tray(glyph_tile(QStringLiteral("繁"), QColor(252, 232, 230), QColor(170, 50, 40), 22), "trad");
    tray(keyboard_icon(), "vk");
    tray(gear_icon(kInk), "setting");

    sink.save_resource(check_icon(), QStringLiteral("image/toolbar/checked.png"));

    auto ctx = [&](const QImage &img, const char *name) {
        sink.save_resource(img, QStringLiteral("image/ctxmenu/%1.png").arg(QLatin1String(name)));
    };
    // This is the same gear drawn in blue for the context menu, while the tray menu's gear is in
    // ink.
    ctx(gear_icon(kBlue), "setting");
    ctx(tools_icon(), "tools");
    ctx(pencil_icon(), "word");
    ctx(book_icon(), "help");
}

} // namespace

static ArtRegistrar registrar("toolbar", draw_toolbar_art);
