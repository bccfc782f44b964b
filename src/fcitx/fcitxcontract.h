// What the panel relies on when it talks to fcitx 4 and the Wubi engine:
// the property keys it triggers and the status strings it recognises. Status
// strings from RegisterProperties / UpdateProperty are matched by substring.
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

} // namespace fcitx_contract
