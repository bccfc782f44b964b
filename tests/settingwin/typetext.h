// Types text into a widget as key presses that carry the text, so symbols
// that no key of the test keyboard produces arrive like typed ones.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>

inline void type_text(QWidget *target, const QString &text)
{
    // One event per character, as the X server delivers them: a character
    // outside the Basic Multilingual Plane arrives as one surrogate pair.
    for (const uint ucs : text.toUcs4()) {
        const QString ch = QString::fromUcs4(&ucs, 1);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, ch);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, ch);
        QApplication::sendEvent(target, &release);
    }
}
