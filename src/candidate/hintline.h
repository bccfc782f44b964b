// The text of the candidate window's hint line: the rule is the core's
// candiwin_hint_text(); this gathers what it needs from the user's settings
// (the shortcut keys and their names) and draws the tip at random.
#pragma once

#include <QString>

QString hint_line_text(const QString &preedit, bool hasCandidates);
