// Setting a style sheet re-polishes the widget and its children, the costly
// part of styling; windows that reapply their looks on every keystroke or
// settings reload mostly hand over the sheet the widget already has.
#pragma once

#include <QString>
#include <QWidget>

inline void set_style_sheet_if_changed(QWidget *widget, const QString &style)
{
    if (widget->styleSheet() != style)
        widget->setStyleSheet(style);
}
