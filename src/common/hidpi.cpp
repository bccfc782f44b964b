/*
 * Loads a picture, preferring its high-density sibling, and scales it smoothly only at fractional
 * ratios below the picture's own.
 */
#include "common/hidpi.h"

#include <QIcon>

QPixmap pixmap_for_ratio(const QString &path, qreal devicePixelRatio)
{
    qreal pictureRatio = 1.0;
    QPixmap picture(qt_findAtNxFile(path, devicePixelRatio, &pictureRatio));
    if (picture.isNull() || pictureRatio <= 1.0 || is_whole_ratio(devicePixelRatio) ||
        devicePixelRatio >= pictureRatio) {
        picture.setDevicePixelRatio(pictureRatio);
        return picture;
    }
    // The size of the 1x picture, in the device pixels of this screen.
    const QSize logical = picture.size() / pictureRatio;
    QPixmap scaled =
        picture.scaled(logical * devicePixelRatio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(devicePixelRatio);
    return scaled;
}
