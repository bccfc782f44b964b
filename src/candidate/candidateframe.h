// The frame of the candidate window drawn from the settings (the skin
// "default"): a one-pixel border with rounded corners around a gradient, a
// picture or a colour. At a whole pixel ratio Qt draws it from the style
// sheet of framestyle.h; at a ratio between whole ones (125 %, 150 %, 175 %)
// that sheet's one-pixel border would fall across two device pixels and blur,
// so the frame is painted here in device pixels instead: the border one
// device pixel wide on the device grid, the background up to it.
#pragma once

#include "candidate/framestyle.h"

#include <QFrame>
#include <QPixmap>

class CandidateFrame : public QFrame
{
    Q_OBJECT

public:
    explicit CandidateFrame(QWidget *parent = nullptr);

    // Frames the window with look: from the style sheet Qt draws, or painted
    // here, by the pixel ratio of the screen the window is on (and again
    // when it moves to a screen of another ratio).
    void set_look(const FrameLook &look);
    // No frame of its own: an image skin frames the window with its pictures.
    void clear_look();

    // The frame is painted here rather than drawn from the style sheet.
    bool painted_by_hand() const { return m_byHand; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void apply();
    void paint_frame(QPainter &p, const QSize &device, qreal ratio);

    FrameLook m_look;
    bool m_hasLook = false;
    bool m_byHand = false;
    QPixmap m_picture; // the look's picture, loaded once per look
};
