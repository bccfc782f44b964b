// One candidate cell of the candidate window: the label and word, the code
// hint after it, and a hover timer that asks for the word's explanation when
// the mouse rests on the word.
#pragma once

#include <QColor>
#include <QWidget>

class QLabel;
class QTimer;

class CandidateItem : public QWidget
{
    Q_OBJECT

public:
    CandidateItem(int row, int column, QWidget *parent = nullptr);

    // Pointing-hand cursor and hover timer on the word; called once.
    void set_word_text_cursor();

    // Both return whether the cell's text changed (and so its size may have).
    bool set_text(const QString &label, const QString &word, const QString &hint);
    bool clear_text();
    QString get_word_text() const { return m_word; }
    // The label and hint as last given, for the screen reader's text.
    QString label_text() const { return m_label; }
    QString hint_text() const { return m_hint; }

    void set_text_font(const QFont &font);
    void set_hover_color(const QColor &color);
    void set_word_text_color(const QColor &color);
    // Word colour and hover colour in one sheet (one re-polish instead of two).
    void set_word_colors(const QColor &word, const QColor &hover);
    void set_prompt_text_color(const QColor &color);
    void set_disp_max_char_count(int count);

    QSize sizeHint() const override;

    int row() const { return m_row; }
    int column() const { return m_column; }
    QLabel *word_label() const { return m_labelWord; }
    QLabel *prompt_label() const { return m_labelPrompt; }

signals:
    void signal_cursor_hover(QString wordText);

public slots:
    void slot_cursor_hover_timeout();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place_labels();
    void fit_text(); // to the size of the new text

    int m_row;
    int m_column;
    int m_rightMargin; // after the hint, as the style's layouts leave it
    QString m_word;
    QString m_label;
    QString m_hint;
    int m_maxCharCount = 0;
    QColor m_wordColor;
    QColor m_hoverColor;
    QTimer *m_hoverTimer = nullptr;
    bool m_hovering = false;
    QLabel *m_labelWord = nullptr;
    QLabel *m_labelPrompt = nullptr;
};
