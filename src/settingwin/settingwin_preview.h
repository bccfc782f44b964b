// The toolbar preview of the settings window's interface page when a skin
// ships no ready-made picture: the extended toolbar drawn from the skin's own
// background and button images, as the toolbar itself places them.
#pragma once

#include <QPixmap>
#include <QString>

// Drawn for a screen of the given pixel ratio, from the skin's "@2x" pictures
// where the screen wants them. A null pixmap when the skin cannot be read or
// has no extended background.
QPixmap compose_toolbar_preview(const QString &skinId, qreal devicePixelRatio);
