// The panel's message boxes: frameless, no icon, button texts set
// explicitly, modal, deleted when closed.
#pragma once

#include <QMessageBox>
#include <QString>

// Shows a box without parent and returns the standard button chosen.
int run_message_box(QMessageBox::Icon kind, const QString &text,
                    QMessageBox::StandardButtons buttons,
                    QMessageBox::StandardButton defaultButton);
