// The store's data, apart from the Settings class so that the key table
// (settingkeys.cpp) and the store (settings*.cpp) both reach it through this
// header alone.
//
// Each group record lives twice: the committed copy equals config.ini, the
// working copy is what the setters change and the getters return. Both are
// touched by the main thread only, except the lexicon name (see below).
#pragma once

#include "settings/settingtypes.h"

#include <QString>

#include <type_traits>

class QMutex;

// Which of the two copies: the one equal to the file, or the one the setters
// change.
enum class SettingCopy
{
    Committed,
    Working
};

// Every record of one copy.
struct SettingRecords
{
#define SETTINGS_GROUP(Struct, record, name) Struct record;
#define SETTING(record, Type, field, getter, setter, Form, restore, absent, lo, hi, mark)
#define SETTING_FIELD(record, Type, field, Form, restore, absent, lo, hi, mark)
#include "settings/settings.def"
    SettingCustomKey customKey[SYMBOL_KEY_COUNT];
    bool showAllGroup = false; // the settings window's page mode, never stored
};

SettingRecords &setting_records(SettingCopy copy);

// Kept once for both copies: fcitx's enter-clears flag (Misc/enterClear) and
// the name of the lexicon in use (Misc/curUsedLexicon).
extern bool g_settingEnterClear;
// The backup worker reads the lexicon name from its own thread while the main
// thread may be switching lexicons; a QString is not safe to read while
// another thread assigns it, so every access holds lexicon_name_mutex().
extern QString g_settingLexiconName;
QMutex &lexicon_name_mutex();

// How a setter of settings.def takes its value: small types by value, the
// others by const reference.
template <class T> using SettingArg = std::conditional_t<std::is_class_v<T>, const T &, T>;
