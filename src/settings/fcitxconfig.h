// Line rules for fcitx 4's per-user configuration files and the rewrite that
// applies them. The writers change single lines of files that fcitx created
// and never add one; every line no rule matches is kept byte for byte.
#pragma once

#include "settings/settingtypes.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace fcitxconfig {

// One rule: takes a line as read (without its newline) and returns the line
// to write.
using LineRule = std::function<QByteArray(const QByteArray &)>;

// Values after "TriggerKey=" and "SwitchKey=" of fcitx's main file for a
// Chinese/English switch key; an unknown key counts as none.
QByteArray trigger_key_value(CnEnSwitchShortcutKey key);
QByteArray switch_key_value(CnEnSwitchShortcutKey key);

// ~/.config/fcitx/config
QByteArray main_rule(const QByteArray &line, CnEnSwitchShortcutKey cnEnSwitch,
                     bool disableFullHalfSwitch, bool halfPuncAfterNumber);
// ~/.config/fcitx/conf/fcitx-chttrans.config
QByteArray chttrans_rule(const QByteArray &line, bool enable);
// ~/.config/fcitx/conf/fcitx-clipboard.config
QByteArray clipboard_rule(const QByteArray &line);
// ~/.config/fcitx/conf/fcitx-quickphrase.config
QByteArray quickphrase_rule(const QByteArray &line);

// Applies a rule to every line of dir/fileName through the staging file
// dir/fileName.bak. The directory is created (one level) when missing.
// Afterwards the file and its staging file hold the same new text; a missing
// or empty file is recreated from a staging file left by an earlier run, or
// removed when there is none. The file is replaced by a rename, so at every
// moment it holds either its old or its new text.
void rewrite_file(const QString &dir, const QString &fileName, const LineRule &rule);

// Truncates dir/fileName to an empty file, creating the directory if needed.
void write_empty_file(const QString &dir, const QString &fileName);

} // namespace fcitxconfig
