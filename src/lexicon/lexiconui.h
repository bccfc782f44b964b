// Small pieces the lexicon windows share: the house message box.
#pragma once

#include <QMessageBox>
#include <QPair>
#include <QString>
#include <QVector>

class QWidget;

using MessageBoxButtons = QVector<QPair<QMessageBox::StandardButton, QString>>;

// A frameless message box with the given icon and buttons (texts set, no
// button icons), run modally and deleted afterwards. Returns the button that
// closed it (QMessageBox::NoButton when closed otherwise).
QMessageBox::StandardButton run_message_box(QWidget *parent, QMessageBox::Icon icon,
                                            const QString &text, const MessageBoxButtons &buttons,
                                            QMessageBox::StandardButton defaultButton);

// The common one-button notice: OK "确认(&OK)".
void show_notice(QWidget *parent, QMessageBox::Icon icon, const QString &text);
