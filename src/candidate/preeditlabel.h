// The candidate window's preedit line: a rich-text label (escaped preedit,
// coloured caret mark) that lays its text out once per change. QLabel lays
// its document out again for its size hint, for its paint width and for
// each option it applies; the preedit changes on every keystroke.
#pragma once

#include <QLabel>
#include <QTextDocument>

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
