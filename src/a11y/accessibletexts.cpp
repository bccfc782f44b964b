/*
 * Turns panel data into the strings a screen reader speaks, with no widgets involved. Candidate
 * labels become a key-and-code description, and panel buttons are named from their object name
 * plus a PanelButtonState. Label text is stripped to a plain name, and label_beside picks which
 * label rectangle names a control. The widget glue supplies object names, label texts and
 * geometries, and passes the results on to Qt.
 */
#include "a11y/accessibletexts.h"

#include "status/statustexts.h"

#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <climits>

QString join_parts(const QStringList &parts)
{
    // Empty parts are dropped before joining, so no separator is left dangling: {"", "x"} gives
    // "x", and all-empty input gives an empty string.
    QStringList kept;
    for (const QString &p : parts)
        if (!p.isEmpty())
            kept << p;
    return kept.join(QStringLiteral("，"));
}

namespace {

// The selection key of a label: the skin's or fcitx's separator after it
// ("1." or "1、") and the padding the window adds are not part of it.
QString label_key(const QString &label)
{
    // Non-letter, non-digit characters are stripped from both ends, so " 2. " becomes "2". A label
    // made only of punctuation becomes empty, and the key part is then left out of the
    // description.
    QString key = label.trimmed();
    while (!key.isEmpty() && !key.back().isLetterOrNumber())
        key.chop(1);
    while (!key.isEmpty() && !key.front().isLetterOrNumber())
        key.remove(0, 1);
    return key;
}

// One past the last pixel (x + width), unlike QRect::right(), which is x + width - 1; rectangles
// that just touch then have a gap of 0.
int right_edge(const QRect &r)
{
    return r.x() + r.width();
}

int bottom_edge(const QRect &r)
{
    return r.y() + r.height();
}

} // namespace

AccessibleText candidate_accessible_text(const QString &label, const QString &word,
                                         const QString &hint)
{
    // Either part is omitted when empty. Label "1." with hint " abc " gives the description 序号
    // 1，编码 abc.
    const QString key = label_key(label);
    const QString code = hint.trimmed();
    return {word, join_parts({key.isEmpty() ? QString() : QStringLiteral("序号 ") + key,
                              code.isEmpty() ? QString() : QStringLiteral("编码 ") + code})};
}

QString panel_button_name(const QString &objectName, const PanelButtonState &s)
{
    // State buttons are matched first and always get a non-empty name; for btnMode an empty mode
    // text falls back to the bare prefix.
    if (objectName == QLatin1String("btnMode")) {
        const QString mode = input_mode_text(s.inputMode, s.capsFlg, s.charFont);
        return mode.isEmpty() ? QStringLiteral("输入模式") : QStringLiteral("输入模式：") + mode;
    }
    // Each two-state button tests one value and treats every other value as the second state, so
    // an out-of-range value still yields a name.
    if (objectName == QLatin1String("btnCharWidth"))
        return s.charWidth == WIDTH_HALF ? QStringLiteral("全半角：半角")
                                         : QStringLiteral("全半角：全角");
    if (objectName == QLatin1String("btnMark"))
        return s.mark == MARK_EN ? QStringLiteral("标点：英文标点")
                                 : QStringLiteral("标点：中文标点");
    if (objectName == QLatin1String("btnCharFont"))
        return s.charFont == FONT_TRAD ? QStringLiteral("简繁输出：繁体")
                                       : QStringLiteral("简繁输出：简体");
    if (objectName == QLatin1String("btnCharSet"))
        return s.charSet == 0 ? QStringLiteral("字符集：GB2312") : QStringLiteral("字符集：GBK");

    // Fixed-function buttons; the names are UTF-8 literals, hence fromUtf8. An object name found
    // in neither group gives an empty string.
    static const struct
    {
        const char *objectName;
        const char *name;
    } fixed[] = {
        {"btnLogo", "青禾五笔"},     {"btnMenuExtend", "切换扩展菜单"},
        {"btnGenerate", "在线造词"}, {"btnSearch", "查询编码与释义"},
        {"btnKeyboard", "软键盘"},   {"btnSetting", "设置"},
        {"btnPrevPage", "上一页"},   {"btnNextPage", "下一页"},
        {"btnClose", "关闭"},
    };
    for (const auto &f : fixed)
        if (objectName == QLatin1String(f.objectName))
            return QString::fromUtf8(f.name);
    return QString();
}

QString name_from_label_text(const QString &labelText)
{
    QString text = labelText;
    // Text containing '<' is taken as rich text and reduced to plain text, so tags and entities
    // are not spoken.
    if (text.contains(QLatin1Char('<')))
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    // "&&" is a literal ampersand, a single "&" marks the mnemonic.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    text = text.simplified();
    // Runs after simplified(), and the final trim removes a blank left before the colon: "Name :"
    // becomes "Name".
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QStringLiteral("：")))
        text.chop(1);
    return text.trimmed();
}

int label_beside(const QRect &control, const QVector<QRect> &labels)
{
    // First pass, same row: a label counts only when its vertical overlap with the control is at
    // least half the shorter height. The label ending nearest the control's left edge wins, and
    // ties keep the earlier index.
    constexpr int kTouch = 4;     // a label may reach a few pixels into the control
    constexpr int kAboveGap = 40; // a caption further up belongs to something else
    int best = -1;
    int bestGap = INT_MAX;
    for (int i = 0; i < labels.size(); ++i) {
        const QRect &l = labels.at(i);
        const int overlap = qMin(bottom_edge(l), bottom_edge(control)) - qMax(l.y(), control.y());
        if (overlap * 2 < qMin(l.height(), control.height()) || overlap <= 0)
            continue;
        // Control at x 120, label at x 10 with width 100: right edge 110, gap 10. A label ending
        // at 123 gives -3 and still fits; one ending at 125 gives -5 and does not.
        const int gap = control.x() - right_edge(l);
        if (gap >= -kTouch && gap < bestGap) {
            best = i;
            bestGap = gap;
        }
    }
    // Reaching the second pass means bestGap is still INT_MAX.
    if (best >= 0)
        return best;
    // Second pass, above: the label must share some horizontal span with the control, with its
    // bottom at most 4 pixels below the control's top and 40 above it. For a label bottom of 60
    // and a control top of 90 the gap is 30 and fits; a control top of 110 gives 50 and does not.
    for (int i = 0; i < labels.size(); ++i) {
        const QRect &l = labels.at(i);
        const bool sideBySide = qMin(right_edge(l), right_edge(control)) > qMax(l.x(), control.x());
        const int gap = control.y() - bottom_edge(l);
        if (sideBySide && gap >= -kTouch && gap <= kAboveGap && gap < bestGap) {
            best = i;
            bestGap = gap;
        }
    }
    return best;
}
