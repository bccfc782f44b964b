// The panel coordinator: creates every window and worker once, wires them by
// one connection table, exports the host service on the session bus and
// turns the kimpanel presence on and off when the engine says which input
// method is active. Its public slots are the host service's methods
// (interface "com.tarnel.host" at "/" on the connection "host_dbus").
#pragma once

#include "fcitx/fcitxflavour.h"

#include <QObject>
#include <QString>

class BackupDialog;
class ColorSchemePortal;
class ContextMenu;
class DictQueryWin;
class FcitxWatcher;
class InputWin;
class KimAgent;
class Keyboard;
class LexiconToolWin;
class SettingWin;
class SysTrayMenu;
class TextEditWin;
class ToolbarWin;
class UsrGenWordDialog;
class X11EventMonitor;

class MainProgram : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.tarnel.host")

public:
    explicit MainProgram(QObject *parent = nullptr);
    ~MainProgram() override;

    // Registers the host service; false when the bus name was refused.
    bool create_host_dbus_service();

    // The kimpanel agent (owned, a child of the coordinator).
    KimAgent *kim_agent() const { return m_kimAgent; }
    // The candidate window (owned).
    InputWin *input_win() const { return m_inputWin; }

public slots:
    // Host service methods, in their published order. Every public slot is
    // exported on the bus: keep helpers out of this section.
    QString slot_dbus_test(const QString &text);
    void slot_dbus_switch_tarnel(int flag);
    void slot_dbus_switch_internal_input_method(int im);
    void slot_dbus_dict_query(const QString &text);
    void slot_dbus_generate_usr_word(int flg, const QString &wordText, const QString &wordCode);
    void slot_dbus_delete_usr_word(int flg, const QString &wordText, const QString &wordCode);
    void slot_dbus_usr_word_load_ok();
    void slot_dbus_quick_table_load_ok();
    void slot_dbus_panel_exit();
    void slot_dbus_switch_vk(int flg);
    void slot_dbus_close_vk();
    void slot_dbus_switch_char_set();
    void slot_dbus_switch_simp_or_trad(int tradFlg);
    void slot_dbus_switch_toolbar_hide_flg();
    void slot_dbus_switch_candiwin_hide_flg();
    void slot_dbus_switch_lexicon();
    void slot_dbus_switch_skin();
    void slot_dbus_set_mark_auto_pairs_flg(int flg);
    void slot_dbus_ime_table_load_ok();
    void slot_dbus_set_charWidth_and_markMode(int charWidth, int markMode);
    QString slot_dbus_get_clipboard_text();
    void slot_dbus_open_tarnel_dir();
    void slot_dbus_word_freq_switch_ok(const QString &wordText, int flg);
    void slot_dbus_open_ui_setting();
    void slot_dbus_open_advanced_setting();
    void slot_dbus_edit_usr_table();
    void slot_dbus_edit_wubi_table();
    void slot_dbus_edit_pinyin_table();
    void slot_dbus_show_version_info();
    void slot_dbus_edit_quick_table();
    void slot_dbus_set_recode_calib_flg(int flg);

protected slots:
    void slot_create_tarnel_panel();
    void slot_delete_tarnel_panel();
    // fcitx 5 has no engine to report itself: the panel is its interface
    // for as long as it runs, as KDE's kimpanel applet is. With fcitx 4 the
    // engine's switch alone decides, as before.
    void slot_fcitx_flavour_changed(FcitxFlavour flavour);
    // A saved setting fcitx must re-read: fcitx 4 (and the engine) reload
    // their files; fcitx 5 takes the values through its controller.
    void slot_setting_data_changed_to_fcitx();
    // fcitx 5's caret relative to the focused client's window.
    void slot_relative_spot(int x, int y, int w, int h, double scale);

private:
    void connect_signals();
    void remove_host_dbus_service();
    // Takes "org.kde.impanel" for fcitx 5 and opens the candidate window's
    // first showing near the focused window: fcitx 5 sends the caret only
    // on focus-in and caret moves, so a client focused before the panel
    // took over has sent none.
    void serve_fcitx5();

    // Members in construction order.
    // X11EventMonitor: the event monitor comes first.
    X11EventMonitor *m_x11EventMonitor = nullptr;
    KimAgent *m_kimAgent = nullptr;
    ContextMenu *m_contextMenu = nullptr;
    ToolbarWin *m_toolbarWin = nullptr;
    Keyboard *m_keyboard = nullptr;
    InputWin *m_inputWin = nullptr;
    SysTrayMenu *m_sysTrayMenu = nullptr;
    SettingWin *m_settingWin = nullptr;
    LexiconToolWin *m_lexiconToolWin = nullptr;
    UsrGenWordDialog *m_usrGenWordDialog = nullptr;
    TextEditWin *m_textEditWin = nullptr;
    DictQueryWin *m_dictQueryWin = nullptr;
    BackupDialog *m_backupDialog = nullptr;
    FcitxWatcher *m_fcitxWatcher = nullptr;
    // True while the presence was taken for fcitx 5 rather than by the
    // engine's switch: only that one is given up when fcitx 5 goes.
    bool m_servingFcitx5 = false;
    ColorSchemePortal *m_colorSchemePortal = nullptr; // a child
};
