// The settings window's controls and the settings each one edits: one row
// per control. The window fills the controls from these rows when it opens
// and connects each plain control to its setter; controls with behaviour of
// their own (a question before a clashing key, a file chooser, the custom
// key dialog) keep a dedicated slot and are rows all the same, so that the
// table names every control.
#pragma once

#include <QVariant>
#include <QVector>

class SettingWin;

enum class ControlKind
{
    Check,        // QCheckBox: toggled(bool)
    Spin,         // QSpinBox: valueChanged(int)
    ComboIndex,   // QComboBox: activated(int), the item index is the value
    ComboText,    // QComboBox: activated(int), the item text is the value
    LineText,     // QLineEdit: textChanged(QString)
    ColourButton, // a button that opens the colour dialog
    FontButton,   // a button that opens the font dialog
    ImageButton,  // a button that opens the file dialog
    FunctionKey,  // the Ctrl key of the function chosen beside it
    CustomKey,    // an embedded keyboard whose keys open the custom key dialog
    Button        // an action
};

// How the window shows a control besides its value: the hover tip (a line
// of setting_tips.txt, by id; 0 for none), and whether the control is built
// but never shown (kept for the engine's older options).
struct ControlLook
{
    int tip = 0;
    bool hidden = false;
};
constexpr ControlLook tip(int id)
{
    return {id, false};
}
constexpr ControlLook hidden(int tipId)
{
    return {tipId, true};
}
constexpr ControlLook kNoTip{};

struct SettingBinding
{
    const char *control; // the control's object name
    ControlKind kind;
    ControlLook look = kNoTip;
    // The working copy's value as the control shows it; null when the page
    // builds what the control shows itself (lists, previews).
    QVariant (*get)() = nullptr;
    // Null when a dedicated slot handles the control, or when it edits
    // nothing that is stored.
    void (*set)(const QVariant &) = nullptr;
    // What the window redraws after the setter ran.
    void (SettingWin::*after)() = nullptr;
};
