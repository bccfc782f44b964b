// Pictures as a screen shows them, for tests that compare them pixel by pixel.
#pragma once

#include <QImage>

class QWidget;

namespace painted {

// What a widget paints, on a transparent ground, at its screen's pixel ratio.
QImage widget(QWidget *widget);

// One pixel format and ratio 1, so that two pictures compare by their pixels.
QImage comparable(const QImage &image);

} // namespace painted
