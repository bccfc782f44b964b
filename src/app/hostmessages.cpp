#include "app/hostmessages.h"

QString word_freq_text(const QString &wordText, int flg)
{
    // A word is a few characters; anything far longer comes from a faulty
    // caller and would only make the box unusable (or slow to lay out).
    constexpr int kMaxShown = 64;
    const QString word =
        wordText.size() > kMaxShown ? wordText.left(kMaxShown) + QStringLiteral("…") : wordText;
    return QStringLiteral("【 %1 】已切换为%2词组")
        .arg(word, flg == 0 ? QStringLiteral("常用") : QStringLiteral("非常用"));
}
