// The candidate window's two popups, top-level windows of their own that
// never take the focus: fcitx's auxiliary text at the cursor for half a
// second, and the dictionary's view of the candidate under the mouse.
#pragma once

#include <QLabel>
#include <QVector>
#include <QWidget>

struct CharacterCodes;
class DictQuery;
class QTimer;

class AuxPopup : public QLabel
{
public:
    AuxPopup();

    void set_aux_text(const QString &text);
    // Shows it at pos until half a second from now.
    void show_at(const QPoint &pos);

private:
    QTimer *m_hideTimer = nullptr;
};

class DictPopup : public QWidget
{
public:
    DictPopup();

    QLabel *label() const { return m_label; }
    // Shows the word by the mouse, when the dictionary has anything on it.
    void show_word(const QString &word);

private:
    QLabel *m_label = nullptr;
    DictQuery *m_dict = nullptr;
};

// What the dictionary popup shows for a word: its explanation, else the
// codes and readings of its characters; empty when there is neither.
QString dict_popup_html(const QString &word, const QString &explanation,
                        const QVector<CharacterCodes> &characters);
