// Acts on the next modal dialog or message box from a polling timer, so a
// test that clicks something which runs a nested event loop never blocks.
// The step gives up after a bound; done() tells whether it ran.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <functional>

class ModalStep : public QObject
{
public:
    // act() gets the active modal widget and returns true once it handled it.
    explicit ModalStep(std::function<bool(QWidget *)> act, int timeoutMs = 10000)
        : m_act(std::move(act)), m_deadline(timeoutMs)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_done || m_deadline.hasExpired()) {
                m_timer.stop();
                return;
            }
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible() && m_act(modal)) {
                m_done = true;
                m_timer.stop();
            }
        });
        m_timer.start();
    }

    bool done() const { return m_done; }

    // Clicks the button with this text in the next message box and records
    // the box's text.
    static std::function<bool(QWidget *)> click(const QString &buttonText, QString *boxText)
    {
        return [buttonText, boxText](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box)
                return false;
            for (QAbstractButton *b : box->buttons()) {
                if (b->text() == buttonText) {
                    if (boxText)
                        *boxText = box->text();
                    b->click();
                    return true;
                }
            }
            return false;
        };
    }

private:
    std::function<bool(QWidget *)> m_act;
    QDeadlineTimer m_deadline;
    QTimer m_timer;
    bool m_done = false;
};

// Types text into a widget as key presses that carry the text, so symbols
// that no key of the test keyboard produces arrive like typed ones.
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
