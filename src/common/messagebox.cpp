/*
 * Builds each box on the heap, frameless, replaces every requested button's text with the caller's
 * and clears its icon, runs it modally, reads which button closed it, then deletes it. show_notice
 * is the single OK case.
 */
#include "common/messagebox.h"

#include <QAbstractButton>
#include <QIcon>

QMessageBox::StandardButton run_message_box(QWidget *parent, QMessageBox::Icon icon,
                                            const QString &text, const MessageBoxButtons &buttons,
                                            QMessageBox::StandardButton defaultButton)
{
    auto *box = new QMessageBox(parent);
    box->setWindowFlag(Qt::FramelessWindowHint);
    box->setIcon(icon);
    box->setText(text);
    for (const auto &b : buttons) {
        box->addButton(b.first);
        QAbstractButton *button = box->button(b.first);
        button->setText(b.second);
        button->setIcon(QIcon());
    }
    if (defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(defaultButton);
    box->exec();
    // clickedButton() is null when the box closed without any button, and the caller then gets
    // NoButton.
    QAbstractButton *clicked = box->clickedButton();
    const QMessageBox::StandardButton result =
        clicked ? box->standardButton(clicked) : QMessageBox::NoButton;
    delete box; // not delete-on-close: a nested loop could not have deleted it
    return result;
}

void show_notice(QWidget *parent, QMessageBox::Icon icon, const QString &text)
{
    run_message_box(parent, icon, text, {{QMessageBox::Ok, QStringLiteral("确认(&OK)")}},
                    QMessageBox::Ok);
}
