#include "candidate/linelabels.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QtMath>

namespace {

// The rectangle the text is aligned in.
QRect label_text_rect(const QLabel &label)
{
    const int m = label.margin();
    return label.contentsRect().adjusted(m, m, -m, -m);
}

// The label's size hint for text of this size.
QSize label_size_for_text(const QLabel &label, const QSizeF &text)
{
    const QMargins cm = label.contentsMargins();
    const int extra = 2 * label.margin();
    return QSize(qCeil(text.width()) + extra + cm.left() + cm.right(),
                 qCeil(text.height()) + extra + cm.top() + cm.bottom())
        .expandedTo(label.minimumSize());
}

} // namespace

// ---- OneLineLabel ------------------------------------------------------------------

void OneLineLabel::set_hover_color(const QColor &color)
{
    if (color == m_hoverColor)
        return;
    m_hoverColor = color;
    update();
}

void OneLineLabel::changeEvent(QEvent *e)
{
    m_measuredValid = false; // font, style, margins
    m_shapedValid = false;
    QLabel::changeEvent(e);
}

void OneLineLabel::paintEvent(QPaintEvent *e)
{
    if (!is_plain_line() || !m_hoverColor.isValid()) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QString t = text();
    if (t.isEmpty())
        return;
    shaped(t);
    const QRect r = label_text_rect(*this);
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    const QSizeF size = m_shaped.size();
    qreal x = 0;
    if (align & Qt::AlignRight)
        x = r.width() - size.width();
    else if (align & Qt::AlignHCenter)
        x = (r.width() - size.width()) / 2;
    qreal y = 0;
    if (align & Qt::AlignBottom)
        y = r.height() - size.height();
    else if (align & Qt::AlignVCenter)
        y = (r.height() - size.height()) / 2;
    QStyleOption opt;
    opt.initFrom(this);
    const QBrush brush = (opt.state & QStyle::State_MouseOver)
                             ? QBrush(m_hoverColor)
                             : opt.palette.brush(foregroundRole());
    painter.setPen(QPen(brush, painter.pen().widthF()));
    painter.setClipRect(r);
    painter.drawStaticText(QPointF(r.x() + x, r.y() + y), m_shaped);
}

bool OneLineLabel::is_plain_line() const
{
    return !wordWrap() && textFormat() == Qt::PlainText && indent() <= 0 && frameWidth() == 0;
}

QSize OneLineLabel::measured() const
{
    const QString t = text();
    if (t.isEmpty() || !is_plain_line())
        return QLabel::sizeHint();
    if (!m_measuredValid || t != m_measuredText || m_minimum != minimumSize()) {
        // What QLabel computes for such a label (the bounding box of its
        // one line), from the text shaped for drawing it as well.
        m_minimum = minimumSize();
        m_measured = label_size_for_text(*this, shaped(t).size());
        m_measuredText = t;
        m_measuredValid = true;
    }
    return m_measured;
}

const QStaticText &OneLineLabel::shaped(const QString &t) const
{
    if (!m_shapedValid || m_shaped.text() != t) {
        m_shaped.setTextFormat(Qt::PlainText);
        m_shaped.setText(t);
        m_shaped.prepare(QTransform(), font());
        m_shapedValid = true;
    }
    return m_shaped;
}

// ---- PreeditLabel ------------------------------------------------------------------

PreeditLabel::PreeditLabel(QWidget *parent) : QLabel(parent)
{
    // The document as QLabel sets up its own: no margin around the text,
    // laid out unbounded (for one left-aligned line that is also where the
    // glyphs go at the label's own width). Both outlast a new text.
    m_doc.setUndoRedoEnabled(false);
    m_doc.setDocumentMargin(0);
    m_doc.setTextWidth(-1);
}

bool PreeditLabel::is_rich_line() const
{
    return textFormat() == Qt::RichText && !wordWrap() && indent() <= 0 && frameWidth() == 0 &&
           !hasSelectedText() && textInteractionFlags() == Qt::LinksAccessibleByMouse;
}

void PreeditLabel::ensure_document() const
{
    const QString t = text();
    if (m_docValid && t == m_docText)
        return;
    // The label's font and alignment, without wrapping, set before the text
    // and only when they changed: each is another layout of the document.
    if (m_doc.defaultFont() != font())
        m_doc.setDefaultFont(font());
    QTextOption option = m_doc.defaultTextOption();
    if (option.alignment() != alignment() || option.wrapMode() != QTextOption::ManualWrap) {
        option.setAlignment(alignment());
        option.setWrapMode(QTextOption::ManualWrap);
        m_doc.setDefaultTextOption(option);
    }
    m_doc.setHtml(t);
    m_hint = label_size_for_text(*this, m_doc.size());
    m_docText = t;
    m_docValid = true;
}

QSize PreeditLabel::sizeHint() const
{
    if (!is_rich_line() || text().isEmpty())
        return QLabel::sizeHint();
    ensure_document();
    return m_hint;
}

QSize PreeditLabel::minimumSizeHint() const
{
    if (!is_rich_line() || text().isEmpty())
        return QLabel::minimumSizeHint();
    return sizeHint(); // one line: QLabel's two hints are the same
}

void PreeditLabel::changeEvent(QEvent *event)
{
    m_docValid = false; // font, style, margins
    QLabel::changeEvent(event);
}

void PreeditLabel::paintEvent(QPaintEvent *event)
{
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    if (!is_rich_line() || text().isEmpty() || !(align & Qt::AlignLeft)) {
        QLabel::paintEvent(event);
        return;
    }
    ensure_document();
    QPainter painter(this);
    drawFrame(&painter);
    // Where QLabel puts its document, and in its colours.
    const QRect cr = label_text_rect(*this);
    const qreal docHeight = m_doc.documentLayout()->documentSize().height();
    qreal y = 0;
    if (align & Qt::AlignVCenter)
        y = qMax((cr.height() - docHeight) / 2, qreal(0));
    else if (align & Qt::AlignBottom)
        y = qMax(cr.height() - docHeight, qreal(0));
    const QRect lr = QRectF(cr.x(), cr.y() + y, cr.width(), cr.height()).toAlignedRect();
    QStyleOption opt;
    opt.initFrom(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = opt.palette;
    if (foregroundRole() != QPalette::Text && isEnabled())
        context.palette.setColor(QPalette::Text, context.palette.color(foregroundRole()));
    painter.translate(lr.topLeft());
    painter.setClipRect(lr.translated(-lr.x(), -lr.y()));
    m_doc.documentLayout()->draw(&painter, context);
}
