/*
 * Holds one key's name, the label printed on its cap and the two symbols it shows. Changing the
 * symbols or the cap rebuilds the accessible name and description from the id, cap and both
 * symbols, and painting draws the symbols over the transparent button.
 */
#include "keyboard/keybutton.h"

#include "keyboard/keytexts.h"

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
    // Both symbols feed the screen-reader text, so it is rebuilt whenever they change.
    update_accessible_text();
}

void KeyButton::set_cap(int id, const QString &cap)
{
    m_id = id;
    m_cap = cap;
    update_accessible_text();
}

void KeyButton::update_accessible_text()
{
    const AccessibleText t = keyboard_key_text(m_id, m_cap, m_normalSymbol, m_shiftSymbol);
    setAccessibleName(t.name);
    setAccessibleDescription(t.description);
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
        // Lower-left corner: on a 24 x 29 key the baseline sits at y = 26, five pixels in.
        painter.drawText(QPoint(5, height() - 3), m_normalSymbol);
    }
    if (!m_shiftSymbol.isEmpty()) {
        painter.setPen(Qt::red);
        // Right half, baseline at mid height: on a 24 x 29 key that is the point (14, 14).
        painter.drawText(QPoint(width() / 2 + 2, height() / 2), m_shiftSymbol);
    }
}
