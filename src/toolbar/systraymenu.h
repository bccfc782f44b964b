// The tray icon and its menu. Also holds the extern-IM flag: true while an
// input method other than ours is active in fcitx.
#pragma once

#include "common/tarneltypes.h"

#include <QString>
#include <QStringList>
#include <QSystemTrayIcon>

class QAction;
class QActionGroup;
class QMenu;

class SysTrayMenu : public QSystemTrayIcon
{
    Q_OBJECT

public:
    // ---- Panel status value: the extern-IM flag ----
    // Written by the coordinator's panel switch only. True at start, so the
    // panel behaves as if another input method were active until the engine
    // reports itself.
    static bool is_extern_im() { return s_externImFlg; }
    static void set_extern_im(bool flag) { s_externImFlg = flag; }

private:
    static bool s_externImFlg;
    // ---- end of panel status value ----

    // ---- the tray icon and its menu ----
public:
    explicit SysTrayMenu(QObject *parent = nullptr);
    ~SysTrayMenu() override;

    // Icons only: what the engine reported (the host service calls these).
    void update_char_width_mode_ico(CharWidthMode mode);
    void update_mark_mode_ico(MarkMode mode);

    QMenu *menu() const { return m_menu; }

signals:
    void signal_create_tarnel_panel();
    void signal_delete_tarnel_panel();
    void signal_fcitx_get_all_ims(QString param);
    void signal_fcitx_switch_inputmethod(QString param);
    void signal_fcitx_switch_inputmethod_1();
    void signal_fcitx_switch_char_font(QString param);
    void signal_fcitx_switch_char_width(QString param);
    void signal_fcitx_switch_mark(QString param);
    void signal_fcitx_reload_config();
    void signal_fcitx_config();
    void signal_open_setting_win();
    void signal_vk_toggle();
    void signal_open_vk(VirtualKeyboardMode vkMode);
    void signal_load_skin(QString skinId);
    void signal_switch_char_font(CharFontMode charFontMode);

public slots:
    void slot_load_setting_data();
    void slot_update_skin_list();
    void slot_update_char_font_ico(CharFontMode mode);
    void slot_vk_mode_changed(VirtualKeyboardMode vkMode);
    void slot_kim_ExecMenu(QStringList entries);
    void slot_kim_UpdateProperty(QString prop);
    void slot_kim_RegisterProperties(QStringList props);
    void slot_systemtray_actived(QSystemTrayIcon::ActivationReason reason);
    void slot_char_switch_triggered(QAction *action);
    void slot_vk_switch_triggered();
    void slot_vk_mode_triggered(QAction *action);
    void slot_skin_switch_triggered(QAction *action);
    void slot_setting_triggered();
    void slot_fcitx_config_triggered();

private:
    void mark_vk_action(int index);
    void mark_skin(const QString &skinId);

    QMenu *m_menu = nullptr;
    QMenu *m_menuVkMode = nullptr;
    QMenu *m_menuSkin = nullptr;
    QAction *m_actCharWidth = nullptr;
    QAction *m_actMark = nullptr;
    QAction *m_actCharFont = nullptr;
    QAction *m_actVkSwitch = nullptr;
    QAction *m_actSetting = nullptr;
    QAction *m_actFcitxConfig = nullptr;
    QActionGroup *m_charSwitchGroup = nullptr;
    QActionGroup *m_vkModeGroup = nullptr;
    QActionGroup *m_skinGroup = nullptr;
    QString m_markedSkinId;
};
