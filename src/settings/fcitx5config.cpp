/*
 * Turns the panel's committed switch-key, full/half-width and punctuation settings into fcitx 5
 * configuration changes. fcitx5_switch_keys maps the enum to key names, fcitx5_key_list puts them
 * in fcitx 5's numbered list form, and fcitx5_config_changes builds one change per URI from them.
 */
#include "settings/fcitx5config.h"

#include "settings/settings.h"

QStringList fcitx5_switch_keys(CnEnSwitchShortcutKey key)
{
    switch (key) {
    case KEY_LEFT_SHIFT:
        return {QStringLiteral("Shift_L")};
    case KEY_RIGHT_SHIFT:
        return {QStringLiteral("Shift_R")};
    case KEY_SHIFT:
        return {QStringLiteral("Shift_L"), QStringLiteral("Shift_R")};
    case KEY_LEFT_CTRL:
        return {QStringLiteral("Control_L")};
    case KEY_RIGHT_CTRL:
        return {QStringLiteral("Control_R")};
    case KEY_CTRL:
        return {QStringLiteral("Control_L"), QStringLiteral("Control_R")};
    // KEY_SWITCH_NONE and any value out of range land here, and the empty list later becomes the
    // empty string.
    default:
        return {};
    }
}

QVariant fcitx5_key_list(const QStringList &keys)
{
    // An empty list is sent as "" rather than an empty map, e.g. the full-width hot key when it is
    // disabled.
    if (keys.isEmpty())
        return QString();
    QVariantMap list;
    // Indices become the map keys: {"Shift_L", "Shift_R"} gives {"0": "Shift_L", "1": "Shift_R"}.
    for (int i = 0; i < keys.size(); ++i)
        list.insert(QString::number(i), keys.at(i));
    return list;
}

QVector<Fcitx5ConfigChange> fcitx5_config_changes(CnEnSwitchShortcutKey cnEnSwitch,
                                                  bool disableFullHalfSwitch,
                                                  bool halfPuncAfterNumber)
{
    const QVariantMap hotkeys{
        {QStringLiteral("AltTriggerKeys"), fcitx5_key_list(fcitx5_switch_keys(cnEnSwitch))}};
    const QStringList fullWidthKeys =
        disableFullHalfSwitch ? QStringList() : QStringList{QStringLiteral("Shift+space")};
    return {
        {QStringLiteral("fcitx://config/global"), {{QStringLiteral("Hotkey"), hotkeys}}},
        {QStringLiteral("fcitx://config/addon/fullwidth"),
         {{QStringLiteral("Hotkey"), fcitx5_key_list(fullWidthKeys)}}},
        {QStringLiteral("fcitx://config/addon/punctuation"),
         {{QStringLiteral("Hotkey"), fcitx5_key_list({QStringLiteral("Control+period")})},
          {QStringLiteral("HalfWidthPuncAfterLetterOrNumber"),
           halfPuncAfterNumber ? QStringLiteral("True") : QStringLiteral("False")}}},
    };
}

QVector<Fcitx5ConfigChange> Settings::fcitx5_config_changes()
{
    // Only the committed copy is read, so edits not yet committed are not sent to fcitx 5.
    const SettingRecords &committed = setting_records(SettingCopy::Committed);
    return ::fcitx5_config_changes(committed.shortcutKey.cnEnSwitch,
                                   committed.shortcutKey.disableFullHalfSwitch,
                                   committed.others.autoToHalfMarkFlg);
}
