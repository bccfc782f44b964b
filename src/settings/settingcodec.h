// How each row of the key table (settingkeys.h) is spelled in config.ini.
// A hand-edited file may hold anything: every read falls back to the value
// a missing key gives (or keeps the field, as the row says) and logs what it
// could not use.
#pragma once

#include "settings/settingkeys.h"

#include <QString>

class QSettings;

// One key into the committed copy. The current group of ini is the row's.
void read_setting_row(QSettings &ini, const SettingKey &row);
// One key from the committed copy; the lexicon's tables follow its name.
void write_setting_row(QSettings &ini, const SettingKey &row, const QString &lexicon);
