/*
 * Draws a still picture of a skin's toolbar as a fresh panel shows it. It reads the skin's toolbar
 * description from the skin directory, stretches the background image over the toolbar's size,
 * then paints each enabled button's image at its geometry and a text caption for the mode button.
 * A null pixmap comes back when the description cannot be read, its size is empty, or the
 * background does not load.
 */
#include "settingwin/settingwin_preview.h"

#include "common/datadir.h"
#include "common/hidpi.h"
#include "skin/skin.h"

#include <QDir>
#include <QFont>
#include <QPainter>

namespace {

// An empty name yields a null string; an absolute name is kept; a relative one is appended to
// skinDir as is, so "bg.png" under "/x/skin/" gives "/x/skin/bg.png".
QString image_path(const QString &skinDir, const QString &name)
{
    if (name.isEmpty())
        return QString();
    return QDir::isAbsolutePath(name) ? name : skinDir + name;
}

} // namespace

QPixmap compose_toolbar_preview(const QString &skinId, qreal devicePixelRatio)
{
    const QString dir = skin_dir_for(skinId);
    SkinToolBar skin;
    if (!read_skin_toolbar(dir, &skin) || skin.size1.isEmpty())
        return QPixmap();
    const QPixmap bg = pixmap_for_ratio(image_path(dir, skin.bgImg1), devicePixelRatio);
    if (bg.isNull())
        return QPixmap();

    // Painted in the toolbar's own coordinates onto a pixmap of the screen's
    // density, like the toolbar itself.
    QPixmap out(skin.size1 * devicePixelRatio);
    out.setDevicePixelRatio(devicePixelRatio);
    // A new QPixmap holds undefined pixels, so the fill keeps areas the images leave uncovered
    // transparent.
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(QRect(QPoint(0, 0), skin.size1), bg);

    // The states a fresh panel shows: half width, Chinese punctuation,
    // simplified output, GB character set, extended (its button offers to
    // collapse).
    const struct
    {
        int flag;
        QRect geometry;
        QString image;
    } buttons[] = {
        {skin.btnLogoFlg, skin.btnLogoGeometry, skin.btnLogoImg},
        {skin.btnExtMenuFlg, skin.btnExtMenuGeometry, skin.btnExtMenuClosedImg},
        {skin.btnCharWidthFlg, skin.btnCharWidthGeometry, skin.btnCharWidthHalfImg},
        {skin.btnMarkFlg, skin.btnMarkGeometry, skin.btnMarkCnImg},
        {skin.btnSettingFlg, skin.btnSettingGeometry, skin.btnSettingCnImg},
        {skin.btnGenerateFlg, skin.btnGenerateGeometry, skin.btnGenerateImg},
        {skin.btnSearchFlg, skin.btnSearchGeometry, skin.btnSearchImg},
        {skin.btnCharFontFlg, skin.btnCharFontGeometry, skin.btnCharFontSimpImg},
        {skin.btnCharSetFlg, skin.btnCharSetGeometry, skin.btnCharSetGbImg},
        {skin.btnKeyboardFlg, skin.btnKeyboardGeometry, skin.btnKeyboardImg},
    };
    // A button is skipped when its flag is zero or its rectangle empty, and an image that fails to
    // load is skipped silently; later entries paint over earlier ones.
    for (const auto &b : buttons) {
        if (!b.flag || b.geometry.isEmpty())
            continue;
        const QPixmap img = pixmap_for_ratio(image_path(dir, b.image), devicePixelRatio);
        if (!img.isNull())
            p.drawPixmap(b.geometry, img);
    }
    if (skin.btnModeFlg && !skin.btnModeGeometry.isEmpty()) {
        QFont font(QStringLiteral("Ubuntu"));
        font.setPointSize(12);
        p.setFont(font);
        p.setPen(QColor(55, 126, 236));
        p.drawText(skin.btnModeGeometry, Qt::AlignCenter, QStringLiteral("五笔字型"));
    }
    return out;
}
