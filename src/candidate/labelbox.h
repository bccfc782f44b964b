// What QLabel puts around the text of a label: the two labels of the
// candidate window that lay their text out themselves measure and place it
// by these, so that they stay the size and in the place of a QLabel's.
#pragma once

#include <QLabel>
#include <QtMath>

// The rectangle the text is aligned in.
inline QRect label_text_rect(const QLabel &label)
{
    const int m = label.margin();
    return label.contentsRect().adjusted(m, m, -m, -m);
}

// The label's size hint for text of this size.
inline QSize label_size_for_text(const QLabel &label, const QSizeF &text)
{
    const QMargins cm = label.contentsMargins();
    const int extra = 2 * label.margin();
    return QSize(qCeil(text.width()) + extra + cm.left() + cm.right(),
                 qCeil(text.height()) + extra + cm.top() + cm.bottom())
        .expandedTo(label.minimumSize());
}
