// The application icon installed into the desktop's icon theme (hicolor),
// drawn at every size a menu, launcher or settings list asks for so that no
// size is a blurry scale of another. It carries the same green tile and
// glyph as the tray icon, so users recognise the product in both places.
// The 2x icons go where the theme looks for them ("48x48@2"), each drawn for
// its own pixel count: a 16x16@2 icon is the 32-pixel design, not a doubled
// 16-pixel one with its thick rim.
#include "artgen.h"

#include <QPainterPath>

namespace {

QImage application_icon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const qreal s = size;
    // Small sizes get a relatively wider margin-free tile and a thicker rim,
    // or the rim vanishes into the anti-aliasing.
    const qreal margin = size <= 24 ? 0.5 : s / 32.0;
    const qreal radius = s * 0.2;
    const QRectF tile(margin, margin, s - 2 * margin, s - 2 * margin);

    QLinearGradient g(0, 0, 0, s);
    g.setColorAt(0, QColor(72, 178, 112));
    g.setColorAt(1, QColor(40, 122, 76));
    QPainterPath path;
    path.addRoundedRect(tile, radius, radius);
    p.fillPath(path, g);
    if (size >= 32) {
        // A soft highlight on the upper half gives the tile some depth.
        QLinearGradient shine(0, 0, 0, s / 2);
        shine.setColorAt(0, QColor(255, 255, 255, 60));
        shine.setColorAt(1, QColor(255, 255, 255, 0));
        QPainterPath upper;
        upper.addRoundedRect(tile.adjusted(s / 32, s / 32, -s / 32, -s / 2), radius * 0.8,
                             radius * 0.8);
        p.fillPath(upper, shine);
    }
    p.setPen(QPen(QColor(30, 95, 58), qMax(1.0, s / 40.0)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);

    draw_centered_text(p, QRectF(0, 0, s, s * 0.97), QStringLiteral("青"), Qt::white,
                       int(s * (size <= 24 ? 0.78 : 0.66)), true);
    return img;
}

void draw_packaging(ArtSink &sink)
{
    const int scale = art_scale();
    const QString folder = scale == 1 ? QStringLiteral("icons/hicolor/%1x%1/apps/tarnel.png")
                                      : QStringLiteral("icons/hicolor/%1x%1@%2/apps/tarnel.png");
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString path = scale == 1 ? folder.arg(size) : folder.arg(size).arg(scale);
        sink.save_package_file(application_icon(size * scale), path);
    }
}

const ArtRegistrar registrar("packaging", draw_packaging);

} // namespace
