// The panel's settings that fcitx 5 keeps in its own configuration, as the
// changes its controller's SetConfig takes (a partial configuration per
// URI; fcitx 5 applies it at once and saves it under ~/.config/fcitx5).
// fcitx 4's counterparts are the line rules of fcitxconfig.h.
#pragma once

#include "settings/settingtypes.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

struct Fcitx5ConfigChange
{
    QString uri;       // "fcitx://config/global", "fcitx://config/addon/<addon>"
    QVariantMap value; // option -> string, or a nested map for a group or a list
};

// fcitx 5's keys for the Chinese/English switch key: its "temporarily switch
// between the first and the current input method" keys (AltTriggerKeys),
// the counterpart of fcitx 4's SwitchKey. Empty for none or an unknown key.
QStringList fcitx5_switch_keys(CnEnSwitchShortcutKey key);

// A key list as fcitx 5 writes it: {"0": key, "1": key, ...}, or the empty
// string for an empty list.
QVariant fcitx5_key_list(const QStringList &keys);

// The changes for the switch key, the full/half width hot key (Shift+space
// unless disabled) and half-width punctuation after a number (with the
// punctuation key kept at Ctrl+period, as fcitx 4's PuncSwitchKey).
QVector<Fcitx5ConfigChange> fcitx5_config_changes(CnEnSwitchShortcutKey cnEnSwitch,
                                                  bool disableFullHalfSwitch,
                                                  bool halfPuncAfterNumber);
