/*
 * Turns fcitx's preedit, caret, hint keys and lookup table into the strings, indexes and sizes the
 * candidate window shows, keeping no state between calls. The preedit is escaped on each side of
 * the caret, so the caret's index in the rich text is known. The hint line is chosen from the
 * preedit's first character, or else from a numbered tip picked by a random value. A lookup table
 * becomes padded label, word and hint cells capped at the window's cell count. The window's size
 * is summed from the measures of its parts.
 */
#include "candidate/candidatelogic.h"

#include <QLatin1String>
#include <QtGlobal>

// Both marks hold the same space and bar, so either one takes the same room in the label.
QString caret_mark(bool visible)
{
    return visible ? QStringLiteral("<font color=\"#377EEC\"> |</font>")
                   : QStringLiteral("<font color=\"#00377EEC\"> |</font>");
}

namespace {
// The preedit as rich text. "&" goes first: the entities below begin with
// one, and a preedit that holds "&lt;" must show those four characters, not
// "<". Spaces become non-breaking ones unless another input method is
// active, so that several in a row stay visible.
QString escape_preedit(QString t, bool externIm)
{
    // For example "a&b<c" becomes "a&amp;b&lt;c"; were "<" replaced first, its "&lt;" would turn
    // into "&amp;lt;".
    t.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    t.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    t.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    if (!externIm)
        t.replace(QLatin1Char(' '), QLatin1String("&nbsp;"));
    return t;
}
} // namespace

PreeditCaretText escape_preedit_caret(const QString &text, int pos, bool externIm)
{
    PreeditCaretText r;
    // The returned value then has empty sides and caretPos -1; preedit_display_text() drops the
    // leading "#" for display.
    if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
        return r;
    // Each character is escaped on its own, so the two sides of the caret
    // can be escaped apart and the caret sits where the first one ends.
    const int cut = codepoint_pos_to_utf16(text, pos);
    // cut is a UTF-16 index found from pos counted in code points, so the text is split between
    // characters, never inside one.
    r.before = escape_preedit(text.left(cut), externIm);
    r.after = escape_preedit(text.mid(cut), externIm);
    // caretPos counts units of the escaped text: with a before side of "a&" it is 6, not 2.
    r.caretPos = r.before.size();
    return r;
}

QString preedit_display_text(const QString &text)
{
    // Only one "#" is dropped: "##x" shows as "#x".
    return text.startsWith(QLatin1Char('#')) ? text.mid(1) : text;
}

QString preedit_display_html(const QString &text, bool externIm)
{
    return escape_preedit(preedit_display_text(text), externIm);
}

QString edition_title(int cpuType)
{
    return cpuType == 1 ? QStringLiteral("【青禾五笔远航版】")
                        : QStringLiteral("【青禾五笔Linux版】");
}

namespace {

// A key code of 0 means "no key": it must never match a typed character,
// not even one that compares as 0 because it lies beyond Latin-1.
bool is_key(int c, int key)
{
    return key != 0 && c == key;
}

QString tip_by_value(const HintInputs &in, quint32 value)
{
    // Template f serves value 6 + f and uses customFuncKeyNames[f], so values 6 to 18 map onto
    // these thirteen entries.
    static const char *const funcTemplates[13] = {
        "【%1 反查编码】",    "【%1 在线加词】",     "【%1 在线删词】",     "【%1 切换软键盘】",
        "【%1 切换字符集】",  "【%1 切换输入模式】", "【%1 切换简入繁出】", "【%1 显/隐状态栏】",
        "【%1 显/隐候选窗】", "【%1 切换词库】",     "【%1 切换皮肤】",     "【%1 快删上屏项】",
        "【%1 标点自动配对】"};
    // An empty result here makes candiwin_hint_text() fall back to the edition title.
    switch (value) {
    case 0:
        return in.editionTitle;
    case 1:
        return QStringLiteral("【设置：鼠标右键点击窗口】");
    case 2:
        return QStringLiteral("【Del+序号 词组删除】");
    case 3:
        return QStringLiteral("【Ctrl+序号 词组调序】");
    case 4:
        return QStringLiteral("【Shift+空格 切换全/半角】");
    case 5:
        return QStringLiteral("【Ctrl+. 切换中/英文标点】");
    case 19:
        return in.tempEnglishKey ? QStringLiteral("【%1 临时英文输入】").arg(in.tempEnglishName)
                                 : QString();
    case 20:
        return in.shortcutInputKey ? QStringLiteral("【%1 快捷短语输入】").arg(in.shortcutInputName)
                                   : QString();
    case 21:
        return in.tempPinyinKey
                   ? QStringLiteral("【%1  临时拼音/生癖字输入】").arg(in.tempPinyinName)
                   : QString();
    case 22:
        switch (in.cnEnSwitch) {
        case 1:
            return QStringLiteral("【左Shift 切换中/英文】");
        case 2:
            return QStringLiteral("【右Shift 切换中/英文】");
        case 3:
            return QStringLiteral("【Shift 切换中/英文】");
        case 4:
            return QStringLiteral("【左Ctrl 切换中/英文】");
        case 5:
            return QStringLiteral("【右Ctrl 切换中/英文】");
        case 6:
            return QStringLiteral("【Ctrl 切换中/英文】");
        default:
            return QString();
        }
    case 23:
        switch (in.recodeSelectKey) {
        case 1:
            return QStringLiteral("【;/' 选择二三重码】");
        case 2:
            return QStringLiteral("【,/. 选择二三重码】");
        case 3:
            return QStringLiteral("【左/右Ctrl 选择二三重码】");
        case 4:
            return QStringLiteral("【左/右Shift 选择二三重码】");
        default:
            return QString();
        }
    case 24:
        switch (in.candiPageKey) {
        case 0:
            return QStringLiteral("【-/= 候选词上下翻页】");
        case 1:
            return QStringLiteral("【,/. 候选词上下翻页】");
        case 2:
            return QStringLiteral("【↑/↓ 候选词上下翻页】");
        case 3:
            return QStringLiteral("【PgUp/PgDn 候选词上下翻页】");
        default:
            return QString();
        }
    default:
        if (value >= 6 && value <= 18) {
            const int f = int(value) - 6;
            // An index past the end of a shorter list yields "无", so that function gets no tip.
            const QString name = in.customFuncKeyNames.value(f, QStringLiteral("无"));
            if (!name.isEmpty() && name != QStringLiteral("无"))
                return QString::fromUtf8(funcTemplates[f]).arg(name);
        }
        return QString();
    }
}

} // namespace

QString candiwin_hint_text(const HintInputs &in, quint32 random)
{
    if (in.preedit.isEmpty())
        return QString();
    const QChar first = in.preedit.at(0);
    // A first character beyond Latin-1 becomes 0, which is_key() never matches, so only a Latin-1
    // character can be a configured key.
    const int c = first.unicode() <= 0xFF ? first.unicode() : 0;
    const int n = in.preedit.size();

    QString text;
    if (is_key(c, in.tempEnglishKey)) {
        // With more typed after the key and candidates present, the hint names the keys for the
        // second and third candidates; recodeSelectKey 0 leaves the text empty, so the edition
        // title is shown.
        if (n > 1 && in.hasCandidates) {
            switch (in.recodeSelectKey) {
            case 1:
                text = QStringLiteral("[ 空格选1, ;选2, '选3 ]");
                break;
            case 2:
                text = QStringLiteral("[ 空格选1, ,选2, .选3 ]");
                break;
            case 3:
                text = QStringLiteral("[ 空格选1, 左Ctrl选2, 右Ctrl选3 ]");
                break;
            case 4:
                text = QStringLiteral("[ 空格选1, 左Shift选2, 右Shift选3 ]");
                break;
            default:
                break;
            }
        } else if (n > 1 || !in.hasCandidates) {
            text = QStringLiteral("[ 按回车输出英文，Esc放弃。 ]");
        } else {
            text = QStringLiteral("[ 临时英文 ]");
        }
    } else if ((c >= 'A' && c <= 'Z') || (first.unicode() > 0x7F && first.isUpper())) {
        // An uppercase first letter, ASCII or beyond 0x7F, means temporary English even with no
        // key set.
        text = QStringLiteral("[ 临时英文 ]");
    } else if (n == 1 && is_key(c, in.shortcutInputKey)) {
        text = QStringLiteral("[ 快捷输入 ]");
    } else if (n == 1 && is_key(c, in.tempPinyinKey)) {
        text = QStringLiteral("[ 临时拼音/生癖字 ]");
    } else {
        // For example random 31 gives tip 6, the first custom function's, and that tip is empty if
        // the function has no key.
        text = tip_by_value(in, random % 25);
    }
    if (text.isEmpty())
        text = in.editionTitle;
    return text;
}

QRect relative_spot_on_screen(const QRect &relative, double scale, const QPoint &windowOrigin)
{
    // NaN fails every comparison; an absurd factor would throw the window
    // off every screen.
    if (!(scale > 0.0 && scale <= 16.0))
        scale = 1.0;
    // Clamping before the conversion keeps a huge coordinate times the scale inside int; for
    // example x 10 at scale 1.5 gives 15.
    const auto scaled = [scale](int v) { return int(qBound(-1e9, v * scale, 1e9)); };
    return QRect(windowOrigin.x() + scaled(relative.x()), windowOrigin.y() + scaled(relative.y()),
                 qMax(0, scaled(relative.width())), qMax(0, scaled(relative.height())));
}

int highlighted_candidate(int cursor, int count)
{
    // For example cursor -1 or cursor 5 with count 5 both give 0.
    return cursor >= 0 && cursor < count ? cursor : 0;
}

FrameworkLayoutHint framework_layout_hint(int wire)
{
    switch (wire) {
    case int(FrameworkLayoutHint::Vertical):
        return FrameworkLayoutHint::Vertical;
    case int(FrameworkLayoutHint::Horizontal):
        return FrameworkLayoutHint::Horizontal;
    default:
        return FrameworkLayoutHint::NotSet;
    }
}

CandiWinDispMode shown_display_mode(CandiWinDispMode chosen, FrameworkLayoutHint hint)
{
    if (chosen == CANDIWIN_HORIZONTAL || chosen == CANDIWIN_VERTICAL)
        return chosen;
    // Any other chosen mode follows the framework, and both NotSet and Horizontal give one row.
    return hint == FrameworkLayoutHint::Vertical ? CANDIWIN_VERTICAL : CANDIWIN_HORIZONTAL;
}

CandidateRows candidate_rows(const QStringList &labels, const QStringList &candidates,
                             char separator, int wanted, bool externIm, int maxCells)
{
    CandidateRows r;
    // For example 7 labels, 5 candidates, wanted 9 and maxCells 10 give unpaired, count 5,
    // overflowing false and shown 9, or shown 5 with externIm.
    r.unpaired = labels.size() != candidates.size();
    r.count = qMin(labels.size(), candidates.size());
    r.overflowing = r.count > maxCells;
    if (r.overflowing)
        r.shown = maxCells;
    else if (r.count < wanted)
        r.shown = externIm ? r.count : qMin(wanted, maxCells);
    else
        r.shown = r.count;
    const QChar sep = separator ? QChar::fromLatin1(separator) : QLatin1Char('.');
    const int drawn = qMin(r.count, maxCells);
    r.rows.reserve(drawn);
    for (int i = 0; i < drawn; ++i) {
        // A candidate without ":" gets an empty hint, and only the first two pieces are used.
        const QStringList parts = candidates.at(i).split(QLatin1Char(':'));
        QString label = labels.at(i);
        // For example the label "1." with separator ')' becomes the cell label " 1)  ".
        label.replace(QLatin1Char('.'), sep);
        r.rows.push_back(
            {QLatin1Char(' ') + label + QStringLiteral("  "), parts.value(0), parts.value(1)});
    }
    return r;
}

CandidateWindowSize candidate_window_size(const CandidateWindowParts &p)
{
    const int h = p.rowHeight;
    // For example vertical, rowHeight 30, button height 24, 5 rows, a hint row and borders 4 and
    // 4: 30 + 150 + 30 + 4 + 4 + 15 = 233.
    int height = qMax(h, p.preeditButtonHeight);
    if (p.vertical)
        height += h * p.shownCount + (p.promptRow ? h : 0);
    else
        height += h;
    height += p.borderTop + p.borderBottom + 15;

    // For example promptWidth 200, preedit 180 with buttons 40, and columnSum 300: 250, then 250,
    // then 300, so inner is 300 and the window 320 plus the side borders.
    int inner = qMax(250, p.promptWidth);
    inner = qMax(inner, p.preeditWidth + p.preeditButtonsWidth + 30);
    inner = qMax(inner, p.columnSum);
    // The text frame's margins, then the frame's side pieces.
    const int width = inner + 10 + 10 + p.borderLeft + p.borderRight;
    return {QSize(width, height), inner};
}
