// The panel's message boxes: frameless, without button icons, every button's
// text given by the caller, run modally and deleted afterwards.
#pragma once

#include <QMessageBox>
#include <QPair>
#include <QString>
#include <QVector>

class QWidget;

using MessageBoxButtons = QVector<QPair<QMessageBox::StandardButton, QString>>;

// Shows text with the given icon (QMessageBox::NoIcon for none) and buttons
// and returns the button that closed the box (QMessageBox::NoButton when it
// was closed otherwise). defaultButton may be QMessageBox::NoButton.
QMessageBox::StandardButton run_message_box(QWidget *parent, QMessageBox::Icon icon,
                                            const QString &text, const MessageBoxButtons &buttons,
                                            QMessageBox::StandardButton defaultButton);

// The common one-button notice: OK "确认(&OK)".
void show_notice(QWidget *parent, QMessageBox::Icon icon, const QString &text);
