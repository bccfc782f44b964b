// The picture of the on-screen keyboard. The key caps are drawn from the same
// geometry table the keyboard widget lays its buttons out with, so every
// clickable key sits exactly on its printed cap. Each cap carries its key's
// label in the upper left; the widget paints the layout's two symbols beside
// it (normal lower left, shifted right of the middle).
#include "artgen.h"
#include "keyboard/keygeometry.h"

#include <QLinearGradient>
#include <QPainterPath>

static void draw_keyboard(ArtSink &sink)
{
    QImage img = new_canvas(vkgeo::kWidth, vkgeo::kHeight);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // Body: a soft grey-blue slab with a thin darker rim.
    QLinearGradient body(0, 0, 0, vkgeo::kHeight);
    body.setColorAt(0.0, QColor(226, 232, 240));
    body.setColorAt(1.0, QColor(204, 212, 224));
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0.5, 0.5, vkgeo::kWidth - 1, vkgeo::kHeight - 1), 6, 6);
    p.fillPath(outline, body);
    p.setPen(QPen(QColor(150, 160, 176), 1.0));
    p.drawPath(outline);

    QFont capFont(QStringLiteral("DejaVu Sans"));
    capFont.setPixelSize(9);
    QFont specialFont(QStringLiteral("DejaVu Sans"));
    specialFont.setPixelSize(10);
    specialFont.setBold(true);

    for (const vkgeo::KeyGeometry &k : vkgeo::kKeys) {
        const QRectF cap(k.x + 0.5, k.y + 0.5, k.w - 1, k.h - 1);
        const bool special = k.id >= vkgeo::kSymbolKeyCount;

        // A shadow line under each cap gives it a little depth.
        draw_rounded_panel(p, cap.translated(0, 1), 3, QColor(160, 170, 186), Qt::transparent, 0);
        QLinearGradient face(cap.topLeft(), cap.bottomLeft());
        face.setColorAt(0.0, special ? QColor(236, 240, 246) : QColor(255, 255, 255));
        face.setColorAt(1.0, special ? QColor(218, 224, 234) : QColor(242, 245, 249));
        QPainterPath facePath;
        facePath.addRoundedRect(cap, 3, 3);
        p.fillPath(facePath, face);
        p.setPen(QPen(QColor(176, 186, 200), 1.0));
        p.drawPath(facePath);

        const QString label = QString::fromUtf8(k.cap);
        if (label.isEmpty())
            continue;
        p.setPen(QColor(70, 78, 92));
        if (special) {
            p.setFont(specialFont);
            p.drawText(cap, Qt::AlignCenter, label);
        } else {
            // Upper left, clear of the two symbols the widget paints.
            p.setFont(capFont);
            p.drawText(QRectF(cap.x() + 3, cap.y() + 1, cap.width() / 2, 12),
                       Qt::AlignLeft | Qt::AlignTop, label);
        }
    }

    // The space bar gets a short groove instead of a label.
    for (const vkgeo::KeyGeometry &k : vkgeo::kKeys) {
        if (k.id != vkgeo::kIdSpace)
            continue;
        p.setPen(QPen(QColor(150, 160, 176), 2.0, Qt::SolidLine, Qt::RoundCap));
        const qreal cy = k.y + k.h / 2.0;
        p.drawLine(QPointF(k.x + k.w * 0.35, cy), QPointF(k.x + k.w * 0.65, cy));
    }
    p.end();
    sink.save_resource(img, QStringLiteral("image/keyboard/vk.png"));
}

static ArtRegistrar registrar("keyboard", draw_keyboard);
