// One status property as fcitx 4 or fcitx 5 reports it over kimpanel
// (RegisterProperties, UpdateProperty): "key:label:icon:tip", for example
// "/Fcitx/punc:英文标点:fcitx-punc-inactive:标点" (fcitx 4) or
// "/Fcitx/punctuation:，:fcitx-punc-active:Full width punctuation:" and
// "/Fcitx/im:Wubi:fcitx-wubi::menu,label=五" (fcitx 5), and what the toolbar
// and the tray read from it.
//
// The states are found by substring, the way the windows have always read
// them: a label fcitx translates, or a key it decorates, still yields the
// state as long as the known words appear somewhere in the string.
#pragma once

#include "common/tarneltypes.h"

#include <QString>
#include <optional>

// Which switch a property reports, by the first known key prefix it holds
// (input method before output font before width before punctuation).
enum class FcitxPropertyKind
{
    Other,
    InputMethod,
    Chttrans,
    FullWidth,
    Punc
};

// The input method a property of kind InputMethod names.
enum class FcitxImReport
{
    None,     // not an input-method property, or an unknown input method
    Engine,   // this engine (its English or Chinese name), or any input
              // method of fcitx 5, which the panel serves alike
    Keyboard, // fcitx's plain keyboard
};

// What an UpdateProperty means for the toolbar's visibility.
enum class ToolbarVisibility
{
    Keep,
    Show, // this engine became active
    Hide, // the plain keyboard ("us", any fcitx 5 layout) or no input window
};

struct FcitxProperty
{
    // The fields as fcitx joins them; missing ones are empty, and anything
    // after the tip (some versions append a menu hint) is left out.
    QString key;
    QString label;
    QString icon;
    QString tip;
    // fcitx 5's short label of the current input method ("五"), from the
    // "label=" hint; empty for fcitx 4.
    QString imLabel;

    FcitxPropertyKind kind = FcitxPropertyKind::Other;
    FcitxImReport im = FcitxImReport::None;
    ToolbarVisibility visibility = ToolbarVisibility::Keep;
    // Set only for a property of that kind whose icon word is recognised;
    // a property that names neither state leaves the panel's value alone.
    std::optional<CharFontMode> charFont;
    std::optional<CharWidthMode> charWidth;
    std::optional<MarkMode> mark;
};

FcitxProperty parse_fcitx_property(const QString &prop);
