// The background of the candidate window drawn from the settings alone (the
// skin "default"): a one-pixel border with rounded corners around a
// vertical gradient, a picture or a plain colour. The settings window's
// preview draws the same frame, so both take their sheet from here.
#pragma once

#include <QColor>
#include <QString>

struct FrameLook
{
    int radius = 0;
    QColor border;
    // The first that is on wins: gradient, then picture, then colour.
    bool useGradient = false;
    QColor gradientTop;
    QColor gradientBottom;
    bool useImage = false;
    bool tiled = false; // the picture repeats; otherwise it is stretched
    QString image;
    QColor background;
};

// The style sheet for the frame with that object name.
QString candidate_frame_style(const QString &objectName, const FrameLook &look);
