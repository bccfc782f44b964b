#include "keyboard/keybutton.h"

#include <QPainter>

KeyButton::KeyButton(QWidget *parent) : QPushButton(parent) {}

void KeyButton::set_key_name(const QString &name)
{
    m_keyName = name;
}

QString KeyButton::get_key_name() const
{
    return m_keyName;
}

void KeyButton::set_custom_symbol(const QString &normal, const QString &shift)
{
    m_normalSymbol = normal;
    m_shiftSymbol = shift;
}

void KeyButton::paintEvent(QPaintEvent *event)
{
    // The button itself is transparent (style sheet); the picture below
    // shows the key cap, and the symbols go beside its printed label.
    QPushButton::paintEvent(event);

    QPainter painter(this);
    QFont font(QStringLiteral("Ubuntu"));
    font.setPointSize(8);
    painter.setFont(font);
    if (!m_normalSymbol.isEmpty()) {
        painter.setPen(Qt::blue);
        painter.drawText(QPoint(5, height() - 3), m_normalSymbol);
    }
    if (!m_shiftSymbol.isEmpty()) {
        painter.setPen(Qt::red);
        painter.drawText(QPoint(width() / 2 + 2, height() / 2), m_shiftSymbol);
    }
}
