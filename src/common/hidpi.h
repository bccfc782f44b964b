// High-density screens: how the panel asks Qt to scale, and pictures that
// are drawn by hand at the screen's pixel ratio.
#pragma once

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QString>

// Must run before the application object is made, told whether the
// desktop set Xft.dpi (common/xftdpi.h). Qt then scales the whole panel by
// the desktop's Xft.dpi at the exact factor (96 leaves it at 1x, 120 gives
// 1.25, 144 gives 1.5, 192 gives 2x), and icons and style sheets take the
// "@2x" pictures on any screen above 1x. Inline, so that test helpers that
// do not link the panel's library start the same way.
inline void set_high_dpi_attributes(bool xftDpiSet)
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    // Laptops run at 125, 150 and 175 %: rounded to a whole factor, their
    // windows came out a fifth too small or a third too large. What blurred
    // at such factors (one-pixel borders, pictures made for 1x and 2x) is
    // drawn on the device grid instead: see is_whole_ratio(). Without
    // Xft.dpi nobody chose a factor: Qt guesses one from the screen's size in
    // millimetres, which comes out as 1.002 or 1.04 for a screen meant to be
    // 1x, so that guess is still rounded to a whole factor.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        xftDpiSet ? Qt::HighDpiScaleFactorRoundingPolicy::PassThrough
                  : Qt::HighDpiScaleFactorRoundingPolicy::Round);
}

// A pixel ratio at which every logical pixel covers whole device pixels.
// At any other (1.25, 1.5, ...) a one-pixel line drawn in logical
// coordinates straddles two device pixels and blurs, so lines are drawn in
// device pixels there.
inline bool is_whole_ratio(qreal devicePixelRatio)
{
    return qFuzzyCompare(devicePixelRatio, qreal(qRound(devicePixelRatio)));
}

// The picture at path for a screen of the given pixel ratio: its "@2x"
// sibling when there is one and the screen is above 1x, marked with the
// ratio it is painted at, so that it takes the size of the 1x picture. At a
// ratio between whole ones the larger picture is scaled smoothly to the
// device pixels it covers, never enlarged from 1x nor shrunk pixel by pixel
// when painted. Icons and style sheets find the sibling by themselves; a
// plain QPixmap(path) does not, and the 1x picture enlarged is blurred.
QPixmap pixmap_for_ratio(const QString &path, qreal devicePixelRatio);
