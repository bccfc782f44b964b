// Answers the message boxes that the lexicon windows run modally: each time a
// QMessageBox becomes the active modal widget, its text is recorded and the
// next planned button is clicked. Gives up after a bound, so a test never
// hangs on a box it did not expect.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class ModalClicker : public QObject
{
public:
    // buttons: texts of the buttons to click, one per expected box, in order.
    explicit ModalClicker(const QStringList &buttons, int timeoutMs = 15000)
        : m_plan(buttons), m_deadline(timeoutMs)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    QStringList texts;      // text of every box answered
    QStringList unanswered; // buttons not found in a box

    bool done() const { return m_plan.isEmpty(); }

private:
    void poll()
    {
        if (m_plan.isEmpty() || m_deadline.hasExpired()) {
            m_timer.stop();
            return;
        }
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A box just answered may still be on its way out; the lexicon
        // toolbox shows its one progress box again for every conversion.
        if (!box || (box == m_last && box->isVisible()))
            return;
        for (QAbstractButton *b : box->buttons()) {
            if (b->text() == m_plan.first() && b->isEnabled() && b->isVisible()) {
                texts << box->text();
                m_plan.removeFirst();
                m_last = box;
                b->click();
                return;
            }
        }
    }

    QStringList m_plan;
    QDeadlineTimer m_deadline;
    QTimer m_timer;
    QPointer<QMessageBox> m_last;
};
