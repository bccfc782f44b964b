// The keys of config.ini, one row each: where a value lives in the store,
// how it is spelled in the file, what "restore defaults" gives it and what a
// file without the key gives it. Reading, writing and restoring all walk this
// table. The rows of the group records come from settings.def, which also
// yields their fields and accessors; the special rows are written here.
#pragma once

#include "settings/settingrecords.h"

#include <QFont>
#include <QVariant>
#include <QVector>

// How a value is stored. The value a row's accessor passes is a bool, an int
// (enumerations and the separator's Latin-1 code too), a QString, a QColor or
// a QFont.
enum class SettingForm
{
    Bool,
    Int,            // clamped to [lo, hi]; text that is no integer reads as absent
    Enum,           // 0 .. count-1 (count in hi); anything else reads as absent
    String,         // a hand-written "a, b" list reads back as that text
    SkinChoice,     // a skin directory's name or "follow the desktop": checked on read
    Colour,         // a colour variant (or a colour name written by hand)
    Char,           // a character variant holding a Latin-1 character
    Font,           // "family size"
    CtrlShortcut,   // "CTRL+" and the key's stored name
    SingleShortcut, // the key's character code
    SwitchShortcut, // the switch key's stored name
    SymbolList,     // a valueList of the custom symbol keys
    Lexicon,        // curUsedLexicon, checked together with the two tables
    LexiconTable,   // "<lexicon>/<file>", derived from the lexicon when written
    NotStored       // a field with a restore value that has no key
};

struct SettingKey
{
    // Rows of one group follow each other, in the order they are written.
    // A NotStored row has no group; its key is the field's name.
    const char *group;
    const char *key;
    SettingForm form;
    // What slot_restore_default_all_config() gives the field. Invalid for a
    // LexiconTable row, which has no field of its own.
    QVariant restore;
    // What a file without the key gives. Invalid: the field stays as it was.
    QVariant absent;
    int lo = 0;
    int hi = 0;
    // Read but never written: a value put into the file by hand stays.
    bool readOnly = false;
    // For LexiconTable: the table file's name inside the lexicon directory.
    const char *file = nullptr;
    // The field in either copy; null for LexiconTable rows.
    QVariant (*get)(SettingCopy) = nullptr;
    void (*set)(SettingCopy, const QVariant &) = nullptr;
    // A change must reach the engine or fcitx: OK also sends ReloadConfig.
    bool notify = false;

    bool stored() const { return group != nullptr; }
    // "Group/key", as QSettings names it (the bare key for NotStored rows).
    QString path() const;
};

const QVector<SettingKey> &setting_keys();

// The Font form, "family size" with a size of 1 to 999 points: sets the
// font's family and size and returns true, or leaves it and returns false.
bool parse_font_setting(const QString &text, QFont *font);

// The valueList form of the custom symbols: two symbols per key, each
// followed by one space, for all keys in order.
QString symbol_list(const SettingCustomKey *keys, QString SettingCustomKey::*first,
                    QString SettingCustomKey::*second);
// Piece 2k and 2k+1 of a valueList belong to key k; a key is assigned only
// while both of its pieces exist, so a short list leaves the later keys as
// they were.
void parse_symbol_list(const QString &value, QString SettingCustomKey::*first,
                       QString SettingCustomKey::*second, SettingCustomKey *keys);
