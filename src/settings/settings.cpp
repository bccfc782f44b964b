// The store's data, its getters and setters and the whole-store operations.
#include "settings/settings.h"

#include "skin/skinchoice.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>

Settings g_settings;

QStringList Settings::s_lexiconList;
QStringList Settings::s_skinList;
// Every setter sets this; it is cleared only when the working copy is refreshed from the committed
// one.
bool Settings::s_settingDataIsChanged = false;
bool Settings::s_needNotifyFcitx = false;

namespace {
SettingRecords &working()
{
    return setting_records(SettingCopy::Working);
}
SettingRecords &committed()
{
    return setting_records(SettingCopy::Committed);
}
} // namespace

Settings::Settings(QObject *parent) : QObject(parent) {}

void Settings::mark_changed()
{
    s_settingDataIsChanged = true;
}

// A notify change is always also a change, so a save that must send ReloadConfig is never skipped.
void Settings::mark_notify()
{
    s_settingDataIsChanged = true;
    s_needNotifyFcitx = true;
}

// Each SETTING row gets a getter returning the working field and a setter that assigns it and
// calls the mark its last token picks. SETTING_FIELD rows get no accessors here and are reached
// only through the key table.
#define SETTING_MARK_notify mark_notify
#define SETTING_MARK_changed mark_changed
#define SETTING_MARK_notify_readonly mark_notify
#define SETTING(record, Type, field, getter, setter, Form, restore, absent, lo, hi, mark)          \
    Type Settings::getter()                                                                        \
    {                                                                                              \
        return working().record.field;                                                             \
    }                                                                                              \
    void Settings::setter(SettingArg<Type> value)                                                  \
    {                                                                                              \
        working().record.field = value;                                                            \
        SETTING_MARK_##mark();                                                                     \
    }
#define SETTING_FIELD(record, Type, field, Form, restore, absent, lo, hi, mark)
#include "settings/settings.def"
#undef SETTING_MARK_notify
#undef SETTING_MARK_changed
#undef SETTING_MARK_notify_readonly

QString Settings::get_autoToEn_str()
{
    return working().others.autoToEnStr;
}
void Settings::set_autoToEn_str(const QString &str)
{
    // The setter marks the change even when the trimmed text equals what was stored: " abc " over
    // "abc" still marks.
    working().others.autoToEnStr = str.trimmed();
    mark_notify();
}
QString Settings::get_autoToHalf_mark()
{
    return working().others.autoToHalfMark;
}
void Settings::set_autoToHalf_mark(const QString &mark)
{
    working().others.autoToHalfMark = mark.trimmed();
    mark_notify();
}

QString Settings::get_cur_skin_id()
{
    return working().ui.curSkinId;
}
void Settings::set_cur_skin_id(const QString &id)
{
    // The id names a directory under skin/ (or is "follow the desktop"):
    // whoever passes it, it must not lead anywhere else.
    working().ui.curSkinId = valid_skin_choice_or_default(id, QStringLiteral("Ui/curSkinId"));
    mark_changed();
}

QString Settings::get_second_recode_key_name()
{
    return working().candidateWinOption.secondRecodeKey;
}
QString Settings::get_third_recode_key_name()
{
    return working().candidateWinOption.thirdRecodeKey;
}
QString Settings::get_prev_page_key_name()
{
    return working().candidateWinOption.prevPageKey;
}
QString Settings::get_next_page_key_name()
{
    return working().candidateWinOption.nextPageKey;
}

// ---- custom symbol keys ------------------------------------------------------

static bool valid_symbol_key(SymbolKeyIdx idx)
{
    // The index is checked as a number, so a negative value or one past the last key returns an
    // empty value or warns instead of indexing the array.
    return idx >= 0 && idx < SYMBOL_KEY_COUNT;
}

CustomKeyValue Settings::get_custom_key_info(SymbolKeyIdx idx)
{
    return valid_symbol_key(idx) ? working().customKey[idx] : CustomKeyValue();
}

CustomKeyValue Settings::get_custom_key_info_(SymbolKeyIdx idx)
{
    return valid_symbol_key(idx) ? committed().customKey[idx] : CustomKeyValue();
}

void Settings::set_custom_key_info(SymbolKeyIdx idx, const CustomKeyValue &value)
{
    if (!valid_symbol_key(idx)) {
        qWarning() << "custom key index" << int(idx) << "is invalid!";
        return;
    }
    // The stored lists separate symbols by single spaces, so a symbol that
    // held one would shift every later key on the next load.
    auto bare = [](QString text) { return text.remove(QLatin1Char(' ')); };
    // The braces follow the member order charNormal, charShift, markNormal, markShift. A symbol "a
    // b" is stored as "ab".
    working().customKey[idx] = {bare(value.charNormal), bare(value.charShift),
                                bare(value.markNormal), bare(value.markShift)};
    mark_notify();
}

QString Settings::get_custom_char_value()
{
    // This builds from the committed copy, so changes in the pickers show here only after a
    // commit.
    return symbol_list(committed().customKey, &SettingCustomKey::charNormal,
                       &SettingCustomKey::charShift);
}

QString Settings::get_custom_mark_value()
{
    return symbol_list(committed().customKey, &SettingCustomKey::markNormal,
                       &SettingCustomKey::markShift);
}

void Settings::set_custom_char_value(const QString &value)
{
    // This parses straight into the committed copy and marks nothing. The working copy sees it
    // only after copy_all_setting_data_to_buffer(), and a short list keeps the later keys.
    parse_symbol_list(value, &SettingCustomKey::charNormal, &SettingCustomKey::charShift,
                      committed().customKey);
}

void Settings::set_custom_mark_value(const QString &value)
{
    parse_symbol_list(value, &SettingCustomKey::markNormal, &SettingCustomKey::markShift,
                      committed().customKey);
}

// ---- lexicons, skins, page mode --------------------------------------------

QString Settings::get_cur_used_lexicon()
{
    QMutexLocker lock(&lexicon_name_mutex());
    return g_settingLexiconName;
}

QStringList Settings::get_exist_lexicon()
{
    return s_lexiconList;
}

void Settings::save_exist_lexicon(const QStringList &list)
{
    // The list is only replaced; the scan is done by the caller.
    s_lexiconList = list;
}

QStringList Settings::get_exist_skin()
{
    return s_skinList;
}

void Settings::save_exist_skin(const QStringList &list)
{
    s_skinList = list;
}

void Settings::switch_group_mode()
{
    // Only the working copy flips and nothing is marked. A commit carries it to the committed
    // copy, but no key ever writes it.
    working().showAllGroup = !working().showAllGroup;
}

bool Settings::is_show_all_group()
{
    return working().showAllGroup;
}

// ---- whole store -----------------------------------------------------------

void Settings::copy_all_buffer_to_setting_data()
{
    // Assignment copies every record and the customKey array. The enter-clears flag and the
    // lexicon name have one copy and are not involved.
    committed() = working();
}

void Settings::copy_all_setting_data_to_buffer()
{
    working() = committed();
    // With both marks cleared, a full save does nothing until a setter runs again.
    s_settingDataIsChanged = false;
    s_needNotifyFcitx = false;
}

// The working copy of every row the filter picks takes its restore value.
void Settings::restore_rows(bool (*wanted)(const SettingKey &))
{
    // A row is restored only if it has a setter and a valid restore. Each row writes through its
    // own accessor, so the enter-clears and lexicon rows change their single shared values at
    // once, not just the working copy.
    for (const SettingKey &row : setting_keys())
        if (row.set && row.restore.isValid() && wanted(row))
            row.set(SettingCopy::Working, row.restore);
}

void Settings::slot_restore_default_all_config()
{
    // A captureless lambda converts to the plain function pointer that restore_rows takes.
    restore_rows([](const SettingKey &) { return true; });
    // One mark covers the whole restore, so the next save rewrites everything and sends
    // ReloadConfig.
    mark_notify();
}
