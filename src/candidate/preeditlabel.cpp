#include "candidate/preeditlabel.h"

#include "candidate/labelbox.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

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
