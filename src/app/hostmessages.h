// Texts of the boxes the engine has the panel show through the host
// service, free of widgets.
#pragma once

#include <QString>

// After the engine switched a word between its common and rare lists:
// "【 word 】已切换为常用词组" for flg 0, "...非常用词组" for any other value.
// An absurdly long word is cut, so the box stays usable.
QString word_freq_text(const QString &wordText, int flg);
