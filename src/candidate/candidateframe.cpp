#include "candidate/candidateframe.h"

#include "common/hidpi.h"
#include "common/stylesheet.h"

#include <QEvent>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// The pieces' pictures in the order of the piece widgets.
QStringList piece_paths(const SkinInputWin &skin)
{
    return {skin.bgTopImg, skin.bgBottomImg, skin.bgLeftImg, skin.bgRightImg, skin.bgCenterImg};
}

} // namespace

CandidateFrame::CandidateFrame(QWidget *parent) : QFrame(parent) {}

void CandidateFrame::set_piece_widgets(QWidget *top, QWidget *bottom, QWidget *left, QWidget *right,
                                       QWidget *middle)
{
    m_pieceWidgets = {top, bottom, left, right, middle};
}

namespace {
// -1 leaves that direction free.
void set_fixed_border(QWidget *w, int width, int height)
{
    if (width >= 0) {
        w->setFixedWidth(width);
    } else {
        w->setMinimumWidth(0);
        w->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    if (height >= 0) {
        w->setFixedHeight(height);
    } else {
        w->setMinimumHeight(0);
        w->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}
} // namespace

void CandidateFrame::set_look(const FrameLook &look)
{
    // No pieces around the text.
    for (int i = 0; i < 4 && i < m_pieceWidgets.size(); ++i)
        m_pieceWidgets[i]->setFixedSize(0, 0);
    m_kind = Kind::Look;
    m_look = look;
    m_pictures.clear();
    apply();
}

void CandidateFrame::set_pieces(const SkinInputWin &skin)
{
    // The edges as thick as their pictures, free along them.
    if (m_pieceWidgets.size() >= 4) {
        set_fixed_border(m_pieceWidgets[0], -1, skin.bgTopImgHeight);
        set_fixed_border(m_pieceWidgets[1], -1, skin.bgBottomImgHeight);
        set_fixed_border(m_pieceWidgets[2], skin.bgLeftImgWidth, -1);
        set_fixed_border(m_pieceWidgets[3], skin.bgRightImgWidth, -1);
    }
    m_kind = Kind::Pieces;
    m_skin = skin;
    m_pictures.clear();
    apply();
}

void CandidateFrame::apply()
{
    m_byHand = m_kind != Kind::None && !is_whole_ratio(devicePixelRatioF());
    // Painted by hand, the widgets keep no sheet that draws: Qt would draw
    // its blurred border and misplaced pieces over the painting.
    set_style_sheet_if_changed(this, m_kind == Kind::Look && !m_byHand
                                         ? candidate_frame_style(objectName(), m_look)
                                         : QString());
    const QStringList paths = piece_paths(m_skin);
    for (int i = 0; i < m_pieceWidgets.size(); ++i) {
        QWidget *w = m_pieceWidgets.at(i);
        set_style_sheet_if_changed(
            w, m_kind == Kind::Pieces && !m_byHand
                   ? QStringLiteral("#%1{border-image: url(%2);}").arg(w->objectName(), paths.at(i))
                   : QString());
    }
    update();
}

bool CandidateFrame::event(QEvent *event)
{
    // Shown on its screen (before, the ratio was the application's), or
    // moved to a screen of another pixel ratio (Qt tells every widget of the
    // window).
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::ScreenChangeInternal) && m_kind != Kind::None &&
        m_byHand == is_whole_ratio(devicePixelRatioF()))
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
    if (device.width() < 2 || device.height() < 2)
        return;
    if (m_picturesRatio != ratio)
        m_pictures.clear();
    m_picturesRatio = ratio;
    QPainter p(this);
    p.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio)
                            .translate(grid.x() - topLeft.x(), grid.y() - topLeft.y()));
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_kind == Kind::Look)
        paint_look(p, device, ratio);
    else
        paint_pieces(p, device, ratio);
}

void CandidateFrame::paint_look(QPainter &p, const QSize &device, qreal ratio)
{
    p.setRenderHint(QPainter::Antialiasing);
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
        if (m_pictures.isEmpty()) {
            // The nearest larger picture, scaled smoothly to this ratio, and
            // then used pixel for pixel.
            QPixmap picture = pixmap_for_ratio(m_look.image, ratio);
            const QSize covered =
                (QSizeF(picture.size()) / picture.devicePixelRatio() * ratio).toSize();
            if (!picture.isNull() && picture.size() != covered) // no larger picture
                picture = picture.scaled(covered, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            picture.setDevicePixelRatio(1);
            m_pictures = {picture};
        }
        const QPixmap &picture = m_pictures.constFirst();
        p.save();
        p.setClipPath(shape);
        if (m_look.tiled)
            p.drawTiledPixmap(QRectF(QPointF(0, 0), QSizeF(device)), picture);
        else if (!picture.isNull())
            p.drawPixmap(QRectF(QPointF(0, 0), QSizeF(device)), picture, QRectF(picture.rect()));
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

void CandidateFrame::paint_pieces(QPainter &p, const QSize &device, qreal ratio)
{
    if (m_pictures.isEmpty()) {
        // Each piece is stretched over its part of the frame: the largest
        // picture there is, scaled down smoothly, keeps a line sharp.
        for (const QString &path : piece_paths(m_skin))
            m_pictures << QPixmap(qt_findAtNxFile(path, ratio));
    }
    // An edge's thickness in whole device pixels, never rounded up: a
    // one-pixel line stays one device pixel.
    const auto thickness = [ratio](int logical) {
        return logical > 0 ? qMax(1, int(std::floor(logical * ratio + 1e-6))) : 0;
    };
    const int w = device.width(), h = device.height();
    const int top = thickness(m_skin.bgTopImgHeight);
    const int bottom = thickness(m_skin.bgBottomImgHeight);
    const int left = thickness(m_skin.bgLeftImgWidth);
    const int right = thickness(m_skin.bgRightImgWidth);
    // As the widgets lie: the left and right edges the whole height, the top
    // and bottom edges and the middle between them.
    const QRect places[] = {
        QRect(left, 0, w - left - right, top),
        QRect(left, h - bottom, w - left - right, bottom),
        QRect(0, 0, left, h),
        QRect(w - right, 0, right, h),
        QRect(left, top, w - left - right, h - top - bottom),
    };
    for (int i = 0; i < m_pictures.size(); ++i) {
        const QPixmap &picture = m_pictures.at(i);
        if (!picture.isNull() && !places[i].isEmpty())
            p.drawPixmap(places[i], picture, picture.rect());
    }
}
