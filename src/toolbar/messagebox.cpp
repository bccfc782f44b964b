/*
 * Builds, runs and deletes one modal message box whose standard buttons get fixed texts and no
 * icons.
 */
#include "toolbar/messagebox.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPointer>

int run_message_box(QMessageBox::Icon kind, const QString &text,
                    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    // The QPointer becomes null if the box is destroyed while exec runs, so the delete below then
    // does nothing.
    QPointer<QMessageBox> box = new QMessageBox(kind, QString(), text, buttons);
    box->setWindowFlags(box->windowFlags() | Qt::FramelessWindowHint);
    box->setIcon(QMessageBox::NoIcon);
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    const struct
    {
        QMessageBox::StandardButton id;
        const char *text;
    } texts[] = {
        {QMessageBox::Ok, "确定(&OK)"},
        {QMessageBox::Yes, "是(&Y)"},
        {QMessageBox::No, "否(&N)"},
        {QMessageBox::Cancel, "取消(&C)"},
    };
    for (const auto &t : texts) {
        // button() returns null for a standard button that is not in the set, so only the buttons
        // actually shown are relabelled.
        if (QAbstractButton *b = box->button(t.id)) {
            b->setText(QString::fromUtf8(t.text));
            b->setIcon(QIcon());
        }
    }
    box->setDefaultButton(defaultButton);
    const int answer = box->exec();
    delete box; // a nested loop could not have deleted it: no delete-on-close
    return answer;
}
