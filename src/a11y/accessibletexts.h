// What a screen reader says for the panel's controls: the names and
// descriptions of candidates, toolbar buttons, keyboard keys and settings
// controls, decided here without widgets so that every rule is checked on
// its own. The windows' accessibility glue (a11y/accessibility.h,
// candidate/candidateaccessible.h) only hands these texts to Qt.
#pragma once

#include "common/tarneltypes.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

struct AccessibleText
{
    QString name;
    QString description;

    bool operator==(const AccessibleText &o) const
    {
        return name == o.name && description == o.description;
    }
};

// One candidate: named by its word (whole, never the shortened form the
// cell shows), described by its selection key and its code hint, so that a
// screen reader says the word first and the rest after it. label is the
// label as fcitx sends it ("1.", " 2. ", "a"); the separator fcitx or the
// skin puts after the key is not spoken.
AccessibleText candidate_accessible_text(const QString &label, const QString &word,
                                         const QString &hint);

// The panel state the toolbar's and the candidate window's buttons show.
struct PanelButtonState
{
    int inputMode = IM_WUBI;
    int capsFlg = 0;
    CharFontMode charFont = FONT_SIMP;
    CharWidthMode charWidth = WIDTH_FULL;
    MarkMode mark = MARK_CN;
    int charSet = 0; // 0 GB2312, 1 GBK
};

// The accessible name of a panel button, by its object name: the function
// and, for a button that shows a state, the state ("标点：中文标点"), so
// that a change of state is a change of name a screen reader announces.
// Empty for an object name that is not a panel button.
QString panel_button_name(const QString &objectName, const PanelButtonState &state);

// The non-empty parts, joined as a screen reader reads a list ("，").
QString join_parts(const QStringList &parts);

// A control's name taken from the label beside it: without mnemonic "&",
// mark-up, surrounding blanks and a trailing colon.
QString name_from_label_text(const QString &labelText);

// Which of the labels names a control: the nearest label on the control's
// row that ends left of it, else the nearest label right above it. Index
// into labels, -1 when none fits. Rectangles in one parent's coordinates.
int label_beside(const QRect &control, const QVector<QRect> &labels);
