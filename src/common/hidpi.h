// High-density screens: how the panel asks Qt to scale, and pictures that
// are drawn by hand at the screen's pixel ratio.
#pragma once

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QString>

// Must run before the application object is made. Qt then scales the whole
// panel by the desktop's Xft.dpi (192 gives 2x, 96 or none leaves it at 1x),
// by whole factors only, and icons and style sheets take the "@2x" pictures
// on a 2x screen. Inline, so that test helpers that do not link the panel's
// library start the same way.
inline void set_high_dpi_attributes()
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    // Every picture exists at 1x and 2x only, and the skins draw one-pixel
    // borders: a fractional factor (Xft.dpi 144 would give 1.5) would blur
    // both, so it is rounded to the nearest whole one, halves up.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
}

// The picture at path for a screen of the given pixel ratio: its "@2x"
// sibling when there is one and the screen wants it, marked with the ratio it
// was drawn for, so that it is painted at the size of the 1x picture. Icons
// and style sheets find the sibling by themselves; a plain QPixmap(path)
// does not, and the 1x picture enlarged is blurred.
QPixmap pixmap_for_ratio(const QString &path, qreal devicePixelRatio);
