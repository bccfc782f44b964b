#include "common/hidpi.h"

#include <QIcon>

QPixmap pixmap_for_ratio(const QString &path, qreal devicePixelRatio)
{
    qreal pictureRatio = 1.0;
    QPixmap picture(qt_findAtNxFile(path, devicePixelRatio, &pictureRatio));
    picture.setDevicePixelRatio(pictureRatio);
    return picture;
}
