// What the panel relies on when it talks to fcitx 4 and the Wubi engine, and
// to fcitx 5 (5.0.21's kimpanel module and the Chinese addons): the bus
// names, the property keys it triggers and the status strings it
// recognises. Status strings from RegisterProperties / UpdateProperty are
// matched by substring.
#pragma once

#include <QLatin1String>
#include <QString>

namespace fcitx_contract {

// Keys sent with TriggerProperty.
inline const QString kTriggerFullWidth = QStringLiteral("/Fcitx/fullwidth");
inline const QString kTriggerPunc = QStringLiteral("/Fcitx/punc");
inline const QString kTriggerTarnelIm = QStringLiteral("/Fcitx/im/tarnel");

// Prefixes of the status strings fcitx reports.
inline const QString kPrefixIm = QStringLiteral("/Fcitx/im:");
inline const QString kPrefixChttrans = QStringLiteral("/Fcitx/chttrans:");
inline const QString kPrefixFullWidth = QStringLiteral("/Fcitx/fullwidth:");
inline const QString kPrefixPunc = QStringLiteral("/Fcitx/punc:");

// Input method labels under "/Fcitx/im:".
inline const QString kImLabelTarnel = QStringLiteral("Tarnel");
inline const QString kImLabelTarnelCn = QStringLiteral("青禾五笔");
inline const QString kImLabelUs = QStringLiteral("us");
inline const QString kImLabelKeyboard = QStringLiteral("Keyboard");
inline const QString kImLabelKeyboardCn = QStringLiteral("键盘");
inline const QString kImLabelNoWindowCn = QStringLiteral("无输入窗口");
inline const QString kImLabelNoWindow = QStringLiteral("No input window");

// Icon names that carry the state of the toggles.
inline const QString kChttransActive = QStringLiteral("fcitx-chttrans-active");     // traditional
inline const QString kChttransInactive = QStringLiteral("fcitx-chttrans-inactive"); // simplified
inline const QString kFullWidthActive = QStringLiteral("fcitx-fullwidth-active");
inline const QString kFullWidthInactive = QStringLiteral("fcitx-fullwidth-inactive");
inline const QString kPuncActive = QStringLiteral("fcitx-punc-active");     // Chinese punctuation
inline const QString kPuncInactive = QStringLiteral("fcitx-punc-inactive"); // English punctuation

// The input method name of the engine inside fcitx.
inline const QString kEngineImName = QStringLiteral("tarnel");

// ---- fcitx 5 ----------------------------------------------------------------

// Bus names: fcitx 5 owns the first; fcitx 4 owns the prefix followed by the
// display number, and so does fcitx 5's fcitx 4 frontend.
inline const QString kFcitx5BusName = QStringLiteral("org.fcitx.Fcitx5");
inline const QString kFcitx4BusNamePrefix = QStringLiteral("org.fcitx.Fcitx-");

// fcitx 5's controller: ReloadConfig re-reads the configuration in place,
// where the kimpanel ReloadConfig signal restarts fcitx 5.
inline const QString kFcitx5ControllerPath = QStringLiteral("/controller");
inline const QString kFcitx5ControllerInterface = QStringLiteral("org.fcitx.Fcitx.Controller1");

// Status actions are "/Fcitx/<action>:short:icon:long:hint"; the width and
// the Traditional/Simplified ones keep fcitx 4's keys and icon words, the
// punctuation one has a key of its own.
inline const QString kPrefixPunctuation5 = QStringLiteral("/Fcitx/punctuation:");
inline const QString kTriggerPunctuation5 = QStringLiteral("/Fcitx/punctuation");
inline const QString kTriggerChttrans = QStringLiteral("/Fcitx/chttrans");

// The current input method is "/Fcitx/im:name:icon:sub-mode:menu,label=label";
// the hint field tells it from fcitx 4's. A keyboard layout, and no input
// context at all ("Not available", translated), carry the keyboard icon.
inline const QString kImHintLabel5 = QStringLiteral("label=");
inline const QString kImIconKeyboard5 = QStringLiteral("input-keyboard");

} // namespace fcitx_contract
