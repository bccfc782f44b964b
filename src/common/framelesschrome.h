// The title bar shared by the panel's frameless tool windows (settings,
// custom key, lexicon toolbox, user word, backup). They draw their own title
// label and close button, so they must also show activation and hover
// themselves; they are moved by their body (common/windowdragger.h).
#pragma once

class QLabel;
class QPushButton;
class QWidget;

namespace chrome {

// Style sheets of the title label and of the close button's three faces.
extern const char kTitleActive[];
extern const char kTitleInactive[];
extern const char kCloseInactive[];
extern const char kCloseActive[];
extern const char kCloseHover[];

// Shows whether the window is active on its title label and close button;
// either may be null for windows that have only one of them.
void show_activation(QLabel *title, QPushButton *close, bool active);

// The close button's face as the pointer enters or leaves it.
void show_close_hover(QPushButton *close, bool hovered, bool windowActive);

} // namespace chrome
