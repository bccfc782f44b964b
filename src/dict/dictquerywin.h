// The dictionary window: search headwords by prefix, read and edit the
// explanation of one, see the Wubi codes and pinyin of its characters.
// One window for the life of the panel; closing it only hides it.
#pragma once

#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QStringList>

class DictQuery;
class QListWidgetItem;
class Ui_DictQueryWin;

class DictQueryWin : public QMainWindow
{
    Q_OBJECT

public:
    // Longest search text taken from the field or from a caller.
    static constexpr int kMaxQueryLength = 256;

    explicit DictQueryWin(QWidget *parent = nullptr);
    ~DictQueryWin() override;

    // The form's controls, for tests and style sheets.
    Ui_DictQueryWin *form() const { return ui; }
    QString current_word() const { return m_curWord; }

public slots:
    // Empty text: show the window with what it showed last.
    void slot_open_win(QString queryText);

private slots:
    void slot_action_cut();
    void slot_action_copy();
    void slot_action_paste();
    void slot_action_select_copy_all();
    void slot_action_save_custom_word();
    void slot_action_del_custom_word();

    void on_btnQuery_clicked();
    void on_btnExit_clicked();
    void on_listWidgetCandi_currentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void find_word(const QString &word);
    void find_word_list(const QString &text);
    void update_candidate_word_list(const QStringList &words);
    void connect_list_signal();
    // False, after telling the user why, when no word is on show.
    bool has_headword(const QString &refusal);
    // The focused one of the three text controls, or null.
    QWidget *focused_text_control() const;

    Ui_DictQueryWin *ui;
    QString m_curWord;
    QPoint m_startPos;
    DictQuery *m_dictQuery;
};
