/*
 * Holds both copies of the group records, and the single-copy flag and lexicon name;
 * setting_records() picks a copy.
 */
#include "settings/settingrecords.h"

#include <QMutex>

namespace {
SettingRecords s_committed;
SettingRecords s_working;
} // namespace

bool g_settingEnterClear = false;
QString g_settingLexiconName;

SettingRecords &setting_records(SettingCopy copy)
{
    return copy == SettingCopy::Committed ? s_committed : s_working;
}

QMutex &lexicon_name_mutex()
{
    static QMutex mutex;
    return mutex;
}
