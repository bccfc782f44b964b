// Labels of the candidate window that lay their text out themselves, once
// per change, and draw it as QLabel would: QLabel lays a text out again for
// each size hint and each paint, and these labels change on every keystroke.
// Each keeps QLabel's size and pixels (the candidate window's tests compare
// them with a plain QLabel's) and falls back to QLabel for anything it does
// not imitate.
#pragma once

#include <QColor>
#include <QLabel>
#include <QStaticText>
#include <QTextDocument>

// A one-line plain-text label (a candidate's word or code hint) that
// measures its text once per change. QLabel lays its text out three times
// for its size hints (as if wrapped at no width, at full width and at its
// preferred width), each a full text shaping; for a single line without
// wrapping the three are the same.
class OneLineLabel : public QLabel
{
public:
    using QLabel::QLabel;

    QSize sizeHint() const override { return measured(); }
    QSize minimumSizeHint() const override { return measured(); }

    // The colour the style sheet's ":hover" rule gives the text, drawn while
    // the mouse is on the label.
    void set_hover_color(const QColor &color);

protected:
    void changeEvent(QEvent *e) override;
    // Draws what QLabel draws for such a label, from text shaped once per
    // change: QLabel shapes its text again at every paint.
    void paintEvent(QPaintEvent *e) override;

private:
    bool is_plain_line() const;
    QSize measured() const;
    // The text laid out in the label's font, for measuring and drawing.
    const QStaticText &shaped(const QString &t) const;

    mutable bool m_measuredValid = false;
    mutable QString m_measuredText;
    mutable QSize m_measured;
    mutable QSize m_minimum;
    QColor m_hoverColor;
    mutable QStaticText m_shaped;
    mutable bool m_shapedValid = false;
};

// The preedit line: a rich-text label (escaped preedit, coloured caret mark)
// that lays its document out once per change. QLabel lays its document out
// again for its size hint, for its paint width and for each option it
// applies.
class PreeditLabel : public QLabel
{
public:
    explicit PreeditLabel(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Rich text on one line: drawn from the document here. Anything else
    // (the user-word prompt shows plain text) is QLabel's.
    bool is_rich_line() const;
    void ensure_document() const;

    mutable QTextDocument m_doc;
    mutable QString m_docText;
    mutable bool m_docValid = false;
    mutable QSize m_hint;
};
