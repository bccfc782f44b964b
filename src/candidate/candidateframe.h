// The frame of the candidate window: drawn from the settings (the skin
// "default": a one-pixel border with rounded corners around a gradient, a
// picture or a colour), or from an image skin's five pictures (the four
// edges and the middle). At a whole pixel ratio Qt draws either from style
// sheets (framestyle.h, and a border image on each piece's widget). At a
// ratio between whole ones (125 %, 150 %, 175 %) a one-pixel border drawn in
// logical pixels falls across two device pixels and blurs, and the pieces'
// edges land between device pixels, so the frame is painted here in device
// pixels instead: a border one device pixel wide on the device grid, the
// pieces from the skin's largest pictures scaled smoothly to whole device
// pixels, edge to edge.
#pragma once

#include "skin/framestyle.h"
#include "skin/skin.h"

#include <QFrame>
#include <QPixmap>
#include <QVector>

class CandidateFrame : public QFrame
{
    Q_OBJECT

public:
    explicit CandidateFrame(QWidget *parent = nullptr);

    // The widgets an image skin's pictures frame at a whole ratio, each
    // named by its object name in the sheet it gets: top, bottom, left,
    // right edge and the middle. Given once, after the form is built.
    void set_piece_widgets(QWidget *top, QWidget *bottom, QWidget *left, QWidget *right,
                           QWidget *middle);

    // Frames the window with look (the skin "default"); the edge pieces
    // take no room.
    void set_look(const FrameLook &look);
    // Frames the window with the pictures of an image skin; each edge piece
    // is as thick as the skin says.
    void set_pieces(const SkinInputWin &skin);

    // The frame is painted here rather than drawn from style sheets: by the
    // pixel ratio of the screen the window is on, decided again when it
    // moves to a screen of another ratio.
    bool painted_by_hand() const { return m_byHand; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    enum class Kind
    {
        None,
        Look,
        Pieces
    };
    void apply();
    void paint_look(QPainter &p, const QSize &device, qreal ratio);
    void paint_pieces(QPainter &p, const QSize &device, qreal ratio);

    Kind m_kind = Kind::None;
    FrameLook m_look;
    SkinInputWin m_skin;
    QVector<QWidget *> m_pieceWidgets; // top, bottom, left, right, middle
    bool m_byHand = false;
    // Pictures loaded for painting by hand, at the ratio they were loaded
    // for: the look's picture, or the five pieces.
    QVector<QPixmap> m_pictures;
    qreal m_picturesRatio = 0;
};
