// The rules between the shortcut choices: which keys one function would
// share with another, and which keys are still free for a function. Pure
// functions of the choices, so that the settings window only asks and shows.
#pragma once

#include "settings/settingtypes.h"

#include <QVector>

// What a choice would share its keys with.
enum class ShortcutClash
{
    None,
    PageKeys,  // the candidate page keys
    SwitchKey, // the Chinese/English switch key
    RecodeKeys // the keys that pick the second and third candidate
};

// The second/third candidate keys against the page keys and the switch key.
ShortcutClash recode_select_clash(RcodeSelectShortcutKey choice, CandiPageShortcutKey page,
                                  CnEnSwitchShortcutKey cnEnSwitch);
// The page keys against the second/third candidate keys.
ShortcutClash page_key_clash(CandiPageShortcutKey choice, RcodeSelectShortcutKey recode);
// The Chinese/English switch key against the second/third candidate keys:
// any Ctrl clashes with the two Ctrl keys, any Shift with the two Shifts.
ShortcutClash switch_key_clash(CnEnSwitchShortcutKey choice, RcodeSelectShortcutKey recode);

// The Ctrl keys function func may take, in key order: "none" and every key
// that no other function holds. assigned holds each function's key, indexed
// by function.
QVector<CombineShortcutKey> free_ctrl_keys(CustomShortcutFunction func,
                                           const QVector<CombineShortcutKey> &assigned);
// The convenience keys one of the three may take, in key order: "none" and
// every key the other two do not hold.
QVector<SingleShortcutKey> free_single_keys(SingleShortcutKey other1, SingleShortcutKey other2);
