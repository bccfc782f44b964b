// The panel's windows as a screen reader reads them over Qt's AT-SPI bridge.
// Qt names what has text of its own (menus, check boxes, labelled buttons);
// this adds what it cannot know:
//   - the panel's icon buttons (toolbar, candidate window, paging, close)
//     are named by function and shown state (a11y/accessibletexts.h); a
//     change of state is a change of name, and is said as a notification
//     too, since screen readers follow names only where the focus is;
//   - a control without text of its own (spin box, combo box, line edit,
//     bare check box) takes its name from the label beside it.
// Nothing here takes focus or changes what a window shows.
#pragma once

#include "a11y/accessibletexts.h"

class QLabel;
class QWidget;

namespace accessibility {

// Once per process, after the QApplication exists; later calls do nothing.
void install();

// The state the panel's buttons show, as the panel status values hold it.
PanelButtonState current_button_state();

// The label beside w in its parent that names it, if any.
QLabel *label_beside(const QWidget *w);

} // namespace accessibility
