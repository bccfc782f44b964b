/*
 * Fills HintInputs from the settings: shortcut key codes and names, mode keys and the edition
 * title. One random number decides which tip candiwin_hint_text() shows.
 */
#include "candidate/hintline.h"

#include "candidate/candidatelogic.h"
#include "common/globals.h"
#include "settings/settings.h"

#include <QRandomGenerator>

QString hint_line_text(const QString &preedit, bool hasCandidates)
{
    auto keyCode = [](SingleShortcutKey k) {
        // QString::toInt() yields 0 for a stored value that is not a number.
        return Settings::get_singleShortcutKey_name_1(k).toInt();
    };
    auto keyName = [](SingleShortcutKey k) { return Settings::get_singleShortcutKey_name(k); };
    HintInputs in;
    in.preedit = preedit;
    in.hasCandidates = hasCandidates;
    in.tempEnglishKey = keyCode(Settings::get_tmp_english_shortcutkey());
    in.shortcutInputKey = keyCode(Settings::get_quick_input_shortcutkey());
    in.tempPinyinKey = keyCode(Settings::get_tmp_pinyin_shortcutkey());
    in.tempEnglishName = keyName(Settings::get_tmp_english_shortcutkey());
    in.shortcutInputName = keyName(Settings::get_quick_input_shortcutkey());
    in.tempPinyinName = keyName(Settings::get_tmp_pinyin_shortcutkey());
    in.recodeSelectKey = int(Settings::get_recode_select_key());
    in.candiPageKey = int(Settings::get_candi_page_key());
    in.cnEnSwitch = int(Settings::get_ceSwitchShortcutkey_shortcutkey());
    // The same random number is passed to candiwin_hint_text(), so the key name filled below
    // belongs to the tip it draws.
    const quint32 random = QRandomGenerator::global()->generate();
    // Only the drawn tip needs a function's key name.
    const quint32 value = random % 25;
    // For example, random 31 gives value 6, which selects custom function 0. Value 18 selects
    // function 12.
    if (value >= 6 && value <= 18) {
        // All 13 entries are created so that indexing by value − 6 stays in range. Every entry but
        // the drawn one keeps the placeholder.
        for (int f = 0; f < 13; ++f)
            in.customFuncKeyNames << QStringLiteral("无");
        in.customFuncKeyNames[int(value) - 6] =
            Settings::get_customShortcutFunc_shortcutkey_name(CustomShortcutFunction(value - 6));
    }
    in.editionTitle = edition_title(g_cpuType);
    return candiwin_hint_text(in, random);
}
