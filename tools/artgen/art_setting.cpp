// Pictures of the settings window: its logo, the page list's group mark and
// the check box indicators.
#include "artgen.h"

#include <QPainterPath>

namespace {

// Both pictures use the same blue and green values as the tray and menu pictures, so the settings
// window and the menus match.
const QColor kBlue(10, 120, 203);
const QColor kGreen(46, 140, 87);
const QColor kInk(56, 56, 56);

QImage logo()
{
    QImage img = new_canvas(128, 128);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 128);
    g.setColorAt(0, QColor(72, 178, 112));
    // darker(115) divides the green's HSV value by 1.15, so the gradient ends near 122 where
    // kGreen peaks at 140; the rim uses the stronger darker(150).
    g.setColorAt(1, kGreen.darker(115));
    QPainterPath path;
    // The 120-pixel tile at 4 keeps the 3-pixel rim, which straddles the path, 2.5 pixels inside
    // the 128-pixel canvas.
    path.addRoundedRect(QRectF(4, 4, 120, 120), 26, 26);
    p.fillPath(path, g);
    p.setPen(QPen(kGreen.darker(150), 3));
    p.drawPath(path);
    // The text box is 124 tall, so the glyph's centre sits 2 pixels above the canvas middle.
    draw_centered_text(p, QRectF(0, 0, 128, 124), QStringLiteral("青"), Qt::white, 84, true);
    return img;
}

// A small folder-like tab: the mark of a sub-page in the page list.
QImage group_mark()
{
    QImage img = new_canvas(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(3, 3, 10, 10), 2, 2);
    p.setBrush(Qt::white);
    // Two 5-wide, 1.4-high white bars sit inside the 10-pixel tile that spans 3 to 13.
    p.drawRect(QRectF(5.5, 6, 5, 1.4));
    p.drawRect(QRectF(5.5, 8.8, 5, 1.4));
    return img;
}

QImage check_indicator(bool checked)
{
    QImage img = new_canvas(18, 18);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (checked) {
        draw_rounded_panel(p, QRectF(1, 1, 16, 16), 3, kBlue, kBlue.darker(120), 1);
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        // The tick's corner at (7.6, 12.2) lies below both ends, and round caps and joins soften
        // the 2-pixel stroke inside the 16-pixel box.
        tick.moveTo(4.5, 9.2);
        tick.lineTo(7.6, 12.2);
        tick.lineTo(13.5, 5.6);
        p.drawPath(tick);
    } else {
        draw_rounded_panel(p, QRectF(1, 1, 16, 16), 3, Qt::white, QColor(150, 150, 150), 1.2);
    }
    return img;
}

void draw_setting(ArtSink &sink)
{
    sink.save_resource(logo(), QStringLiteral("image/setting/logo.png"));
    sink.save_resource(group_mark(), QStringLiteral("image/setting/group.png"));
    sink.save_resource(check_indicator(true), QStringLiteral("image/setting/checked.png"));
    sink.save_resource(check_indicator(false), QStringLiteral("image/setting/unchecked.png"));
}

} // namespace

static ArtRegistrar registrar("setting", draw_setting);
