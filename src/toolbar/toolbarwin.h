// The floating status toolbar. It keeps the panel status values up to date
// (status/panelstatus.h); its static accessors forward to them for the
// callers that reach them through the toolbar.
#pragma once

#include "common/tarneltypes.h"
#include "fcitx/fcitxproperty.h"
#include "skin/skin.h"
#include "status/panelstatus.h"

#include <QMap>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class Ui_ToolbarWin;

// QWidget for the floating status toolbar. Its status accessors are static and keep no state of
// their own: each one forwards to PanelStatus, so a caller gets the same values whether or not a
// toolbar exists. The instance side holds the skin, the option flags, the keyboard-mode menu and
// the tip popup.
class ToolbarWin : public QWidget
{
    Q_OBJECT

public:
    // ---- Panel status values, kept in PanelStatus ----
    static void set_input_mode(InputMode mode) { PanelStatus::set_input_mode(mode); }
    static InputMode get_input_mode() { return PanelStatus::get_input_mode(); }
    // A saved input mode kept apart from get_input_mode. No setter for it is offered here, so it
    // can only be changed through PanelStatus.
    static InputMode get_input_mode_bak() { return PanelStatus::get_input_mode_bak(); }
    static void set_char_width_mode(CharWidthMode mode) { PanelStatus::set_char_width_mode(mode); }
    static CharWidthMode get_char_width_mode() { return PanelStatus::get_char_width_mode(); }
    static void set_mark_mode(MarkMode mode) { PanelStatus::set_mark_mode(mode); }
    static MarkMode get_mark_mode() { return PanelStatus::get_mark_mode(); }
    static CharFontMode get_char_font_mode() { return PanelStatus::get_char_font_mode(); }
    static int get_char_set_mode() { return PanelStatus::get_char_set_mode(); }
    static void switch_char_set_mode() { PanelStatus::switch_char_set_mode(); }
    static int get_caps_flg() { return PanelStatus::get_caps_flg(); }

    explicit ToolbarWin(QWidget *parent = nullptr);
    ~ToolbarWin() override;

    // Icons and text only: what the engine or fcitx reported.
    void update_input_mode_ico(InputMode mode);
    void update_char_width_mode_ico(CharWidthMode mode);
    void update_mark_mode_ico(MarkMode mode);
    // The host service's character-set switch: the button's work without
    // the reload request.
    void switch_char_set();
    // Stores and shows the output font; no reload request.
    void switch_char_font_mode(CharFontMode mode);

    // m_extended starts true, so a new toolbar reports itself as extended until the flag is
    // changed.
    bool is_extended() const { return m_extended; }
    QString cur_skin_id() const { return m_curSkinId; }

signals:
    void signal_open_setting_win();
    void signal_open_generate_word_dialog(QString wordText, QString wordCode);
    void signal_open_context_menu();
    void signal_toggle_vk();
    void signal_open_vk(VirtualKeyboardMode mode);
    void signal_open_dict_query_win(QString queryText);
    void signal_switch_char_set();
    void signal_switch_char_font();
    void signal_char_font_changed(CharFontMode charFontMode);
    void signal_btn_charWidth_clicked();
    void signal_btn_mark_clicked();
    void signal_fcitx_switch_inputmethod(QString param);
    void signal_fcitx_switch_inputmethod_1();
    void signal_fcitx_switch_char_font(QString param);
    void signal_fcitx_switch_char_width(QString param);
    void signal_fcitx_switch_mark(QString param);

public slots:
    void slot_load_setting_data();
    // A skin id, or "follow the desktop" (the skin it stands for now).
    void slot_load_skin(QString choice);
    void slot_update_input_mode_ico();
    void slot_update_char_width_mode_ico();
    void slot_switch_char_font_mode(CharFontMode mode);
    // Takes one property string. slot_kim_RegisterProperties takes the whole list at once.
    void slot_kim_UpdateProperty(QString prop);
    void slot_kim_RegisterProperties(QStringList props);
    void slot_vk_mode_changed(VirtualKeyboardMode mode);
    void slot_kb_caps_changed(int capsFlag);
    void slot_key_pressed(int key);
    void slot_button_pressed(int button);
    // The on_<objectName>_clicked names follow the pattern that QMetaObject::connectSlotsByName
    // matches. They line up with the object names that Ui_ToolbarWin::setupUi gives the buttons,
    // so renaming a button or a slot on one side alone breaks that match.
    void on_btnCharWidth_clicked();
    void on_btnMark_clicked();
    void slot_hide_toolbar();
    void slot_vk_mode_triggered(QAction *action);
    void on_btnMenuExtend_clicked();
    void on_btnLogo_clicked();
    void on_btnMode_clicked();
    void on_btnGenerate_clicked();
    void on_btnSearch_clicked();
    void on_btnKeyboard_clicked();
    void on_btnSetting_clicked();
    void on_btnCharFont_clicked();
    void on_btnCharSet_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build_form();
    void update_skin();
    void update_background();
    void update_extend_menu(bool extended);
    void update_char_font_ico();
    void update_char_set_ico();
    void rebuild_tips();
    void show_keyboard_menu(const QPoint &mouse);
    void move_toolbar(const QPoint &pos);
    void fcitx_inputmethod_updated(FcitxImReport im);
    void play_click_sound();
    // Static, so it can only touch the widget passed in and never this toolbar's members.
    static void set_border_image(QWidget *w, const QString &path);

    // Ui_ToolbarWin is only forward-declared in this header, so the buttons can only be reached
    // from sources that include toolbarwin_form.h. The pointer starts null.
    Ui_ToolbarWin *ui = nullptr;
    SkinToolBar m_skin;
    QString m_curSkinId;
    QPoint m_defaultPos;
    bool m_extended = true;
    // The option flags all start false and m_transparency starts at 0.
    bool m_autoLocate = false;
    bool m_autoExpand = false;
    bool m_uiAudioEffect = false;
    bool m_realtimeHelp = false;
    bool m_hideToolbar = false;
    int m_transparency = 0;
    QMenu *m_vkMenu = nullptr;
    // A QActionGroup makes its checkable actions exclusive by default, so only one keyboard mode
    // can be checked at a time. slot_vk_mode_triggered receives the chosen QAction.
    QActionGroup *m_vkActionGroup = nullptr;
    QWidget *m_tipWin = nullptr;
    QLabel *m_tipLabel = nullptr;
    bool m_tipShown = false;
    // Tip text keyed by object pointer, the same type that eventFilter receives as watched.
    // m_tipWin and m_tipLabel show the text, and m_tipShown records whether the popup is up.
    QMap<QObject *, QString> m_tips;
};
