// The arithmetic of the candidate window, kept free of widgets so that every
// rule can be checked on its own: escaping the preedit around the caret, the
// hint line text, the cells of a lookup table and the window's size. Where
// the window goes is in common/placement.h.
#pragma once

#include "common/tarneltypes.h"
#include "common/textunits.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

// The caret mark inserted into the preedit label. Hidden, the bar is drawn
// transparent, so the text after it never moves while the caret blinks.
QString caret_mark(bool visible);

struct PreeditCaretText
{
    QString before;    // escaped text before the caret mark
    QString after;     // escaped text after it
    int caretPos = -1; // index of the mark in the escaped text, -1: no caret
};

// Escapes "&", "<", ">" (and spaces unless another input method is active) as
// HTML entities and finds the caret position inside the escaped text.
// pos is fcitx's caret in code points. Empty text or text beginning with
// "#" has no caret.
PreeditCaretText escape_preedit_caret(const QString &text, int pos, bool externIm);

// The text shown in the preedit label for a preedit: a leading "#" is not
// shown.
QString preedit_display_text(const QString &text);

// The same as rich text for the preedit label: "&", "<", ">" (and spaces
// unless another input method is active) escaped as escape_preedit_caret()
// does, so the label shows the preedit as sent before and after the caret
// comes.
QString preedit_display_html(const QString &text, bool externIm);

// Everything the hint line needs to know, gathered from the settings.
struct HintInputs
{
    QString preedit;
    bool hasCandidates = false;
    int tempEnglishKey = 0; // character code of the key, 0: none
    int shortcutInputKey = 0;
    int tempPinyinKey = 0;
    QString tempEnglishName; // display names, used when the key is set
    QString shortcutInputName;
    QString tempPinyinName;
    int recodeSelectKey = 0;
    int candiPageKey = 0;
    int cnEnSwitch = 0;
    QStringList customFuncKeyNames; // 13 names, "无" when a function has no key
    QString editionTitle;
};

// The hint line text for the preedit; random is any 32-bit number (the tip
// shown is random % 25 when the preedit explains nothing itself). Returns an
// empty string for an empty preedit (the line is then left as it is).
QString candiwin_hint_text(const HintInputs &in, quint32 random);

// "【青禾五笔远航版】" on 64-bit Arm, "【青禾五笔Linux版】" elsewhere.
QString edition_title(int cpuType);

// The caret on the screen for one fcitx 5 gives relative to the client's
// window: the rectangle in the window's logical pixels, `scale` device
// pixels each (1 when absent, zero, negative or not a number), moved to the
// window's origin on the screen (device pixels).
QRect relative_spot_on_screen(const QRect &relative, double scale, const QPoint &windowOrigin);

// Which of `count` shown candidates stands out: the one at fcitx's cursor,
// or the first when the cursor is outside the page (fcitx 5 sends -1 for a
// table without one).
int highlighted_candidate(int cursor, int count);

// The layout fcitx 5 asks for with each lookup table (its
// CandidateLayoutHint: its clipboard and Unicode pickers want a column).
enum class FrameworkLayoutHint
{
    NotSet = 0,
    Vertical = 1,
    Horizontal = 2
};
// The hint as it arrives over the bus; a number fcitx may add later is no hint.
FrameworkLayoutHint framework_layout_hint(int wire);

// The layout the window takes: the user's row or column when chosen, else
// the framework's hint, one row when there is none.
CandiWinDispMode shown_display_mode(CandiWinDispMode chosen, FrameworkLayoutHint hint);

// One cell of the lookup table as the window draws it.
struct CandidateRow
{
    QString label; // " 1.  ": the label with fcitx's "." as the separator chosen, padded
    QString word;  // before the first ":" of the candidate
    QString hint;  // the code hint after it
};

// What one lookup table update puts in the window's cells.
struct CandidateRows
{
    // The complete label/candidate pairs, at most `maxCells` of them drawn.
    QVector<CandidateRow> rows;
    int count = 0;            // complete pairs, the cells beyond maxCells included
    int shown = 0;            // cells the window makes room for
    bool unpaired = false;    // labels and candidates differ in number
    bool overflowing = false; // more pairs than cells
};

// The cells for fcitx's labels ("1.") and candidates ("word:hint"). Only
// complete pairs are drawn: a label without a word would shift every
// candidate after it. Fewer candidates than the user's `wanted` still make
// room for `wanted` cells, so the window keeps its size while typing, unless
// another input method draws its own table (externIm).
// `separator` replaces the "." of the labels; 0 keeps it.
CandidateRows candidate_rows(const QStringList &labels, const QStringList &candidates,
                             char separator, int wanted, bool externIm, int maxCells);

// The measures of the candidate window's parts, logical pixels.
struct CandidateWindowParts
{
    bool vertical = false;
    int rowHeight = 0;           // a cell's, the preedit line's and the hint line's
    int preeditButtonHeight = 0; // the half/full-width and mark buttons'
    int preeditButtonsWidth = 0; // both of them
    int preeditWidth = 0;        // the preedit label's size hint
    int shownCount = 0;          // candidate rows (vertical)
    bool promptRow = false;      // the hint line takes a row (vertical)
    int promptWidth = 0;         // the hint line's size hint, 0 when hidden
    int columnSum = 0;           // the table's columns at their own widths
    int borderTop = 0;           // the skin's frame pieces
    int borderBottom = 0;
    int borderLeft = 0;
    int borderRight = 0;
};

struct CandidateWindowSize
{
    QSize window;
    int inner = 0; // the text frame's width inside its margins; the table fills it
};

// The candidate window's size for its parts: never narrower than 250 inside.
CandidateWindowSize candidate_window_size(const CandidateWindowParts &parts);
