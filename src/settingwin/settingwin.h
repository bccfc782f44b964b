// "青禾设置": the settings window. Every control writes the settings store's
// working copy at once; OK commits and saves everything, Cancel and Close
// only hide the window (the edits stay visible through the getters until
// the next opening resets the working copy). One object lives for the whole
// process; the coordinator shows it.
#pragma once

#include "common/framelesschrome.h"
#include "common/windowdragger.h"
#include "settings/settingtypes.h"
#include "settingwin/settingwin_form.h"

#include <QHash>
#include <QIcon>
#include <QPoint>
#include <QVector>
#include <QWidget>

#include <utility>

class CustomKeyDialog;
struct SettingBinding;
enum class ShortcutClash;
class KeyPad;
class QLabel;
class QListWidgetItem;
class QComboBox;

class SettingWin : public QWidget
{
    Q_OBJECT

public:
    // The pages of the list, in list order; the feedback entry has no page.
    enum PageItem
    {
        ITEM_COMMON = 0,
        ITEM_ADVANCE,
        ITEM_OTHERS,
        ITEM_UI,
        ITEM_CANDIDATE_WIN_UI,
        ITEM_CANDIDATE_WIN_OPTION,
        ITEM_SHORTCUT_KEY,
        ITEM_CUSTOM_KEY_CHAR,
        ITEM_CUSTOM_KEY_MARK,
        ITEM_VERSION_INFO,
        ITEM_BUG_FEEDBACK,
        PAGE_ITEM_COUNT
    };

    // The section of the shipped help page that "问题反馈" opens.
    static const char *const kFeedbackSection;

    explicit SettingWin(QWidget *parent = nullptr);
    ~SettingWin() override;

    // Read-only views for the coordinator's tests and the window's own tests.
    const Ui_SettingWin &form() const { return ui; }
    QPoint home_position() const { return m_homePos; }
    KeyPad *custom_char_keyboard() const { return m_customCharKeyboard; }
    KeyPad *custom_mark_keyboard() const { return m_customMarkKeyboard; }
    CustomKeyDialog *custom_key_dialog() const { return m_customKeyDialog; }
    QWidget *tip_window() const { return m_tipWin; }
    QLabel *tip_label() const { return m_tipLabel; }
    QString tip_of(const QWidget *control) const { return m_tips.value(control); }

    // Every control and the setting it edits (see settingwin_bindings.h).
    static const QVector<SettingBinding> &bindings();

    // Rebuilds the page list for the current page mode.
    void update_listwidget_item();
    // Draws the candidate-window preview from the working copy.
    void update_fram_candidate_win();

public slots:
    void slot_open_win();
    void slot_show_version_info();
    void slot_open_advanced_settting_page();
    void slot_init_all_setting_page();
    void slot_custom_keyboard_char_clicked(SymbolKeyIdx keyIdx, const QString &keyName,
                                           const CustomKeyValue &keyValue);
    void slot_custom_keyboard_mark_clicked(SymbolKeyIdx keyIdx, const QString &keyName,
                                           const CustomKeyValue &keyValue);
    void slot_custom_btn_ok_clicked(const QString &commSymbol, const QString &shiftSymbol);

    // Applies the window's style sheet and logo picture now if they are not
    // applied yet (otherwise done when the window is first polished).
    void ensure_styled();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    // Frame.
    void on_btnClose_clicked();
    void on_btnOk_clicked();
    void on_btnCancel_clicked();
    void on_btnHelp_clicked();
    void on_btnSettingOption_clicked();
    void on_listWidget_currentRowChanged(int row);

    // The plain controls are connected through bindings(); these have
    // behaviour of their own.
    // Interface.
    void on_cmbSkinSelect_activated(int index);

    // Candidate window.
    void on_ckbUseGradientBgColor_toggled(bool checked);
    void on_ckbUseBgImage_toggled(bool checked);
    void on_btnCandiBg_clicked();

    // Candidate options.
    void on_cmb23RecodeSelect_activated(int index);
    void on_cmbPrevNextPage_activated(int index);

    // Shortcuts.
    void on_cmbFunction_activated(int index);
    void on_cmbShortcutKey_activated(int index);
    void on_cmbSwitchCnEn_activated(int index);
    void on_btnRestoreShortcutKey_clicked();

private:
    // The shipped help page, at `section` (an anchor of the page) if given.
    static void open_help_page(const QString &section = QString());
    void connect_form_signals();   // the form's controls to the on_<name>_<signal> slots
    void connect_bound_controls(); // the plain controls of bindings() to their setters
    // Shows the working copy in the bound controls of one page, in table order.
    void fill_bound_controls(const QWidget *page);
    void enable_function_keys(); // the function list follows "disable all"
    void open_common();          // reset working copy, fill, show, activate
    void init_common_page();
    void init_advance_page();
    void init_others_page();
    void init_shortcut_page();
    void init_ui_page();
    void init_candidate_win_page();
    void init_candidate_option_page();

    void fill_skin_list();
    void update_toolbar_preview(const QString &choice);
    void apply_background_rules();
    void show_background_buttons(bool gradient);
    void update_shortcut_key_list();
    void update_single_key_lists();
    void fill_single_key_list(QComboBox *box, SingleShortcutKey current, SingleShortcutKey other1,
                              SingleShortcutKey other2);
    void select_item_of(int item);

    bool confirm(const QString &text, bool yesIsDefault);
    bool pick_color(const QColor &start, QColor *chosen);
    bool accept_choice(ShortcutClash clash, QComboBox *box, int current);

    void build_tips();
    void load_tip_texts(QHash<int, QString> *texts) const;
    void install_frame_filters();
    void close_to_home();

    Ui_SettingWin ui;
    QListWidgetItem *m_items[PAGE_ITEM_COUNT] = {};
    WindowDragger m_dragger{this};
    QPoint m_homePos;
    int m_lastPageRow = 0;
    // One icon for every rebuild of the page list: an icon loaded anew gets
    // a new pixmap and with it new entries in Qt's pixmap cache each time
    // the window opens.
    QIcon m_groupIcon;
    bool m_styled = false; // the window's style sheet is applied

    QWidget *m_tipWin = nullptr;
    QLabel *m_tipLabel = nullptr;
    bool m_tipShown = false;
    QHash<const QWidget *, QString> m_tips;

    // The bound controls that show a value, with their rows, in table order.
    QVector<std::pair<const SettingBinding *, QWidget *>> m_boundControls;

    KeyPad *m_customCharKeyboard = nullptr;
    KeyPad *m_customMarkKeyboard = nullptr;
    CustomKeyDialog *m_customKeyDialog = nullptr;
    SymbolKeyIdx m_customKeyIdx = SYM_KEY_0;
    CustomKeyValue m_customKeyValue;
};
