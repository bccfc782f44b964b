// Pictures of the settings window: its logo, the page list's group mark,
// the check box indicators, and the toolbar preview of the default skin.
#include "artgen.h"

#include <QPainterPath>

namespace {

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
    g.setColorAt(1, kGreen.darker(115));
    QPainterPath path;
    path.addRoundedRect(QRectF(4, 4, 120, 120), 26, 26);
    p.fillPath(path, g);
    p.setPen(QPen(kGreen.darker(150), 3));
    p.drawPath(path);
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
        tick.moveTo(4.5, 9.2);
        tick.lineTo(7.6, 12.2);
        tick.lineTo(13.5, 5.6);
        p.drawPath(tick);
    } else {
        draw_rounded_panel(p, QRectF(1, 1, 16, 16), 3, Qt::white, QColor(150, 150, 150), 1.2);
    }
    return img;
}

// What the default skin's toolbar looks like, for the settings window's
// skin preview: logo, then the status buttons on a light bar.
QImage toolbar_preview()
{
    QImage img = new_canvas(300, 40);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    draw_rounded_panel(p, QRectF(0.5, 0.5, 299, 39), 8, QColor(250, 250, 250),
                       QColor(164, 193, 226), 1.2);
    QPainterPath badge;
    badge.addRoundedRect(QRectF(6, 6, 28, 28), 6, 6);
    p.fillPath(badge, kGreen);
    draw_centered_text(p, QRectF(6, 6, 28, 27), QStringLiteral("青"), Qt::white, 18, true);
    const char *const glyphs[] = {"五", "全", "。", "简", "GB", "⌨"};
    qreal x = 44;
    for (const char *g : glyphs) {
        draw_centered_text(p, QRectF(x, 4, 36, 32), QString::fromUtf8(g), kInk, 16, true);
        x += 42;
    }
    return img;
}

void draw_setting(ArtSink &sink)
{
    sink.save_resource(logo(), QStringLiteral("image/setting/logo.png"));
    sink.save_resource(group_mark(), QStringLiteral("image/setting/group.png"));
    sink.save_resource(check_indicator(true), QStringLiteral("image/setting/checked.png"));
    sink.save_resource(check_indicator(false), QStringLiteral("image/setting/unchecked.png"));
    sink.save_skeleton(toolbar_preview(), QStringLiteral("skin/default/toolbar.png"));
}

} // namespace

static ArtRegistrar registrar("setting", draw_setting);
