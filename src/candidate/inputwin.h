// The candidate window: draws what fcitx announces over kimpanel (preedit
// with a blinking caret, up to ten candidates in a row or a column, paging
// buttons, a hint line) at the text cursor, in the current skin. Besides that
// it owns a short-lived auxiliary popup, a dictionary popup for the
// candidate under the mouse and the user-word prompt of the engine. Its form
// is built in inputwin_form.*, the popups are candidatepopups.*, the sizes and
// cells follow the core's rules (candidatelogic.h).
#pragma once

#include "candidate/candidatelogic.h"
#include "candidate/candidatepopups.h"
#include "candidate/inputwin_form.h"
#include "common/tarneltypes.h"
#include "skin/skin.h"

#include <QPoint>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QLabel;
class QTimer;

class InputWin : public QWidget
{
    Q_OBJECT

public:
    explicit InputWin(QWidget *parent = nullptr);
    ~InputWin() override;

    // The engine's user-word prompt (host service). mode 0: deleting a
    // word, any other: making one.
    void show_user_word_operation_prompt(int mode, const QString &word, const QString &code);
    void close_user_word_operation_prompt();

    void update_skin();
    void set_candiwin_op_help_info();
    void handle_candiwin_op_help_info();
    void auto_adjust_candi_win_geometry();
    // A preedit or lookup table update only marks the window for layout; it
    // is laid out once for all the updates of one keystroke: before it
    // shows, before it is placed at the cursor, or at the end of the
    // event-loop pass. This lays out now what updates left pending (so its
    // geometry can be read right after).
    void flush_layout();
    void set_display_mode(CandiWinDispMode mode);

    // Read-only views for the coordinator and the tests.
    CandidateItem *candidate_item(int index) const; // by the current layout
    CandidateItem *cell(int row, int column) const;
    int candidate_count() const { return m_candidateCount; }
    // The candidate shown in the highlight colour.
    int highlighted() const { return m_highlighted; }
    // The layout shown now: the user's, or the framework's when following it.
    CandiWinDispMode display_mode() const { return m_dispMode; }
    int shown_count() const { return m_shownCount; }
    int caret_pos() const { return m_caretPos; }
    QString preedit_text() const { return m_preeditText; }
    bool caret_visible() const { return m_caretVisible; }
    bool caret_timer_active() const;
    bool is_user_word_mode() const { return m_userWordMode; }
    QPoint spot() const { return m_spot; }
    QString cur_skin_id() const { return m_curSkinId; }
    const SkinInputWin &skin() const { return m_skin; }
    QLabel *aux_popup() const { return m_auxWin; }
    QWidget *dict_popup() const { return m_dictWin; }
    QLabel *dict_popup_label() const { return m_dictWin->label(); }

public slots:
    void slot_kim_Enable(bool enable);
    void slot_kim_ShowPreedit(bool toShow);
    void slot_kim_ShowAux(bool toShow);
    void slot_kim_ShowLookupTable(bool toShow);
    void slot_kim_UpdateLookupTableCursor(int cursor);
    void slot_kim_UpdateLookupTable(const QStringList &labels, const QStringList &candidates,
                                    const QStringList &attrs, bool hasPrev, bool hasNext);
    void slot_kim_SetLookupTable(const QStringList &labels, const QStringList &candidates,
                                 const QStringList &attrs, bool hasPrev, bool hasNext, int cursor);
    // fcitx 5's layout hint, sent just before each of its tables.
    void slot_kim_SetLookupTableLayout(int layout);
    void slot_kim_UpdatePreeditCaret(int pos);
    void slot_kim_UpdatePreeditText(const QString &text, const QString &attrs);
    void slot_kim_UpdateAux(const QString &text, const QString &attrs);
    void slot_kim_UpdateSpotLocation(int x, int y);
    void slot_kim_SetSpotLocation(int x, int y, int w, int h);
    void slot_kim_UpdateScreen(int screen);
    void slot_kim_UpdateProperty(const QString &prop);
    void slot_kim_RegisterProperties(const QStringList &props);
    void slot_kim_ExecDialog(const QString &prop);
    void slot_kim_ExecMenu(const QStringList &entries);

    void slot_load_setting_data();
    // A skin id, or "follow the desktop" (the skin it stands for now).
    void slot_load_skin(const QString &choice);
    void slot_update_charWidth_btn_ico();
    void slot_update_mark_btn_ico();
    void slot_dict_find(const QString &wordText);
    void slot_btnPrevPage_clicked();
    void slot_btnNextPage_clicked();
    void slot_caret_blink();
    void on_btnCharWidth_clicked();
    void on_btnMark_clicked();
    void on_tableWidget_cellClicked(int row, int column);

signals:
    void signal_candidate_select(int idx);
    void signal_candidate_page_up();
    void signal_candidate_page_down();
    void signal_btn_charWidth_clicked();
    void signal_btn_mark_clicked();
    void signal_open_context_menu();
    // New candidates or a new preedit, for a screen reader to announce.
    void signal_shown_content_changed();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The cells, the paging buttons and the layout for one table.
    void show_lookup_table(const QStringList &labels, const QStringList &candidates, bool hasPrev,
                           bool hasNext);
    void place_candidate_items();
    void show_for_typing();
    // mayResize: the text may change the label's width (not so a blink).
    void show_preedit_caret(bool mayResize);
    void set_preedit_label(const QString &html, bool mayResize);
    void apply_text_colors();
    // Word colours of the cells at `index` (row and column layout).
    void apply_word_colors(int index);
    void set_highlighted(int index);
    void place_at_spot();
    void fit_changed_columns();
    // Forgets every measure kept of the table (its columns, its empty items'
    // size): the table's font or style changed, or the skin or the mode did.
    void remeasure();
    void request_layout();

    Ui_InputWin ui;
    bool m_cellsPlaced = false;
    // Columns whose cells changed since they were last measured (bit per
    // column), and the width the spare column's own content needs.
    quint32 m_dirtyColumns = ~0u;
    int m_spareWidth = 0;
    QVector<int> m_headerWidths; // the hidden header's width per column, -1 unknown
    bool m_layoutPending = false;
    QTimer *m_layoutTimer = nullptr;
    QString m_pendingPreedit; // the preedit label's text, waiting for the layout
    bool m_preeditPending = false;

    // State
    QPoint m_spot; // the cursor's foot, logical: the aux popup and the prompt go here
    // The cursor as announced, logical: its top-left (or the bare point of
    // UpdateSpotLocation) and its height, -1 for a bare point.
    QPoint m_spotTop;
    int m_spotHeight = -1;
    // The window sits where the last spot put it (cursor follow on, not
    // dragged since): a resize places it again from the spot, not from
    // where it is, so repeated updates never walk it across the screen.
    bool m_atSpot = false;
    QString m_preeditText;
    int m_candidateCount = 0;
    int m_highlighted = 0; // the candidate that stands out
    int m_shownCount = 0;
    int m_caretPos = -1;
    bool m_caretVisible = false;
    QString m_caretBefore;
    QString m_caretAfter;
    QTimer *m_caretTimer = nullptr;
    bool m_userWordMode = false;
    QString m_curSkinId;
    bool m_skinApplied = false;
    SkinInputWin m_skin;
    CandiWinDispMode m_dispMode = CANDIWIN_HORIZONTAL; // the one shown
    FrameworkLayoutHint m_layoutHint = FrameworkLayoutHint::NotSet;
    char m_separateChar = '.';
    bool m_cursorFollow = true;
    bool m_hideWin = false;
    bool m_showOpRemindInfo = true;
    int m_candiCharCount = 9;
    int m_radius = 5;
    int m_transparency = 0;
    int m_rowHeight = 0;

    AuxPopup *m_auxWin = nullptr;
    DictPopup *m_dictWin = nullptr;
};
