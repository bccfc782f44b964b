/*
 * Converts caret positions and cuts text by walking UTF-16 units, where a valid surrogate pair
 * counts as one character.
 */
#include "common/textunits.h"

int codepoint_pos_to_utf16(const QString &text, int codepointPos)
{
    if (codepointPos <= 0)
        return 0;
    int i = 0;
    int cp = 0;
    while (i < text.size() && cp < codepointPos) {
        // In text a, U+1F600, b, position 2 gives unit 3; a lone surrogate counts as one.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            i += 2;
        else
            ++i;
        ++cp;
    }
    return i;
}

QString cut_text(const QString &text, int maxUnits)
{
    if (text.size() <= maxUnits)
        return text;
    int n = maxUnits;
    if (n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}
