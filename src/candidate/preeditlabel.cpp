#include "candidate/preeditlabel.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextFrame>
#include <QtMath>

PreeditLabel::PreeditLabel(QWidget *parent) : QLabel(parent)
{
    m_doc.setUndoRedoEnabled(false);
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
    // The document as QLabel sets up its own: the label's font, its
    // alignment without wrapping, no margin around the text.
    m_doc.setDefaultFont(font());
    m_doc.setHtml(t);
    QTextOption option = m_doc.defaultTextOption();
    option.setAlignment(alignment());
    option.setWrapMode(QTextOption::ManualWrap);
    m_doc.setDefaultTextOption(option);
    QTextFrameFormat frame = m_doc.rootFrame()->frameFormat();
    frame.setMargin(0);
    m_doc.rootFrame()->setFrameFormat(frame);
    // Laid out once, unbounded: for one left-aligned line that is also where
    // the glyphs go at the label's own width.
    m_doc.setTextWidth(-1);
    const QSizeF ideal = m_doc.size();
    const QMargins cm = contentsMargins();
    const int extra = 2 * margin();
    m_hint = QSize(qCeil(ideal.width()) + extra + cm.left() + cm.right(),
                   qCeil(ideal.height()) + extra + cm.top() + cm.bottom())
                 .expandedTo(minimumSize());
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
    ensure_document();
    return m_hint;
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
    const QRect cr = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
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
