/*
 * Paints widgets into device-pixel images and brings images to one format and ratio, so that tests
 * can compare them pixel by pixel.
 */
#include "painted.h"

#include <QWidget>

namespace painted {

QImage widget(QWidget *widget)
{
    const qreal ratio = widget->devicePixelRatioF();
    // Device pixels: a 100x50 widget at ratio 2 gives a 200x100 image.
    QImage image(widget->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QImage comparable(const QImage &image)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(1);
    return out;
}

} // namespace painted
