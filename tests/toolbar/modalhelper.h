// Answers the next modal dialog of a test: polls for the active modal widget
// and clicks the button with the given text, so no test is left blocked.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>

// Calls inspect(box) (when given) and then clicks the button labelled
// buttonText on the first modal message box that appears.
inline void answer_next_message_box(const QString &buttonText,
                                    std::function<void(QMessageBox *)> inspect = nullptr)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, buttonText, inspect] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        timer->stop();
        timer->deleteLater();
        if (inspect)
            inspect(box);
        for (QAbstractButton *b : box->buttons()) {
            if (b->text() == buttonText) {
                b->click();
                return;
            }
        }
        box->reject(); // unknown button: do not hang the test
    });
    timer->start();
}
