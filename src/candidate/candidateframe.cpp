#include "candidate/candidateframe.h"

#include "common/hidpi.h"
#include "common/stylesheet.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

CandidateFrame::CandidateFrame(QWidget *parent) : QFrame(parent) {}

void CandidateFrame::set_look(const FrameLook &look)
{
    if (!m_hasLook || m_look.image != look.image)
        m_picture = QPixmap();
    m_look = look;
    m_hasLook = true;
    apply();
}

void CandidateFrame::clear_look()
{
    m_hasLook = false;
    m_picture = QPixmap();
    apply();
}

void CandidateFrame::apply()
{
    const bool byHand = m_hasLook && !is_whole_ratio(devicePixelRatioF());
    if (byHand != m_byHand)
        m_picture = QPixmap(); // loaded again at the new ratio
    m_byHand = byHand;
    // Painted by hand, the sheet keeps the frame's background transparent:
    // Qt would draw its border over the painting.
    set_style_sheet_if_changed(
        this, m_hasLook && !m_byHand ? candidate_frame_style(objectName(), m_look) : QString());
    update();
}

bool CandidateFrame::event(QEvent *event)
{
    // Moved to a screen of another pixel ratio (Qt tells every widget of the
    // window).
    if (event->type() == QEvent::ScreenChangeInternal && m_hasLook)
        apply();
    return QFrame::event(event);
}

void CandidateFrame::paintEvent(QPaintEvent *event)
{
    if (!m_byHand) {
        QFrame::paintEvent(event);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // The painter scales by the ratio after adding the frame's offset in the
    // window: undo the scale, and the part of the offset that falls between
    // device pixels, so that one unit below is one device pixel of the grid.
    const QPointF topLeft = QPointF(mapTo(window(), QPoint())) * ratio;
    const QPointF bottomRight =
        QPointF(mapTo(window(), QPoint(width(), height()))) * ratio; // just outside the frame
    const QPoint grid(int(std::floor(topLeft.x())), int(std::floor(topLeft.y())));
    const QSize device(qRound(bottomRight.x()) - grid.x(), qRound(bottomRight.y()) - grid.y());
    QPainter p(this);
    p.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio)
                            .translate(grid.x() - topLeft.x(), grid.y() - topLeft.y()));
    paint_frame(p, device, ratio);
}

void CandidateFrame::paint_frame(QPainter &p, const QSize &device, qreal ratio)
{
    if (device.width() < 2 || device.height() < 2)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal radius = m_look.radius * ratio;
    // The border's middle runs half a device pixel inside the edge, so a
    // one-pixel pen covers exactly the outermost row and column.
    const QRectF line(0.5, 0.5, device.width() - 1, device.height() - 1);
    QPainterPath shape;
    shape.addRoundedRect(line, radius, radius);

    if (m_look.useGradient) {
        QLinearGradient gradient(0, 0, 0, device.height());
        gradient.setColorAt(0, m_look.gradientTop);
        gradient.setColorAt(1, m_look.gradientBottom);
        p.fillPath(shape, gradient);
    } else if (m_look.useImage) {
        if (m_picture.isNull()) {
            // The nearest larger picture, scaled smoothly to this ratio, and
            // then used pixel for pixel.
            m_picture = pixmap_for_ratio(m_look.image, ratio);
            const QSize covered =
                (QSizeF(m_picture.size()) / m_picture.devicePixelRatio() * ratio).toSize();
            if (!m_picture.isNull() && m_picture.size() != covered) // no larger picture
                m_picture =
                    m_picture.scaled(covered, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            m_picture.setDevicePixelRatio(1);
        }
        p.save();
        p.setClipPath(shape);
        if (m_look.tiled)
            p.drawTiledPixmap(QRectF(QPointF(0, 0), QSizeF(device)), m_picture);
        else if (!m_picture.isNull())
            p.drawPixmap(QRectF(QPointF(0, 0), QSizeF(device)), m_picture,
                         QRectF(m_picture.rect()));
        p.restore();
    } else {
        p.fillPath(shape, m_look.background);
    }

    QPen pen(m_look.border, 1);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}
