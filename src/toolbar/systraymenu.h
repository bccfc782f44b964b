// The tray icon and its menu.
#pragma once

#include "common/tarneltypes.h"
#include "status/panelstatus.h"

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
    // The extern-IM flag (true while an input method other than ours is
    // active in fcitx), kept in PanelStatus.
    static bool is_extern_im() { return PanelStatus::is_extern_im(); }
    // Both accessors only forward to PanelStatus, so this class keeps no copy of the flag.
    static void set_extern_im(bool flag) { PanelStatus::set_extern_im(flag); }

    // Builds the whole menu; the parent owns the icon object but not its menus.
    explicit SysTrayMenu(QObject *parent = nullptr);
    ~SysTrayMenu() override;

    // Icons only: what the engine reported (the host service calls these).
    void update_char_width_mode_ico(CharWidthMode mode);
    void update_mark_mode_ico(MarkMode mode);

    // The menu stays owned by this object and is deleted in its destructor.
    QMenu *menu() const { return m_menu; }

signals:
    void signal_create_tarnel_panel();
    void signal_delete_tarnel_panel();
    void signal_fcitx_get_all_ims(QString param);
    void signal_fcitx_switch_inputmethod(QString param);
    void signal_fcitx_switch_inputmethod_1();
    void signal_fcitx_switch_char_font(QString param);
    // Carries the fcitx trigger string for the width switch, fcitx_contract::kTriggerFullWidth.
    void signal_fcitx_switch_char_width(QString param);
    // Carries fcitx_contract::kTriggerPunc for the punctuation switch.
    void signal_fcitx_switch_mark(QString param);
    void signal_fcitx_reload_config();
    void signal_fcitx_config();
    void signal_open_setting_win();
    void signal_vk_toggle();
    // The mode is the row of the chosen layout entry.
    void signal_open_vk(VirtualKeyboardMode vkMode);
    // Carries the choice stored in the chosen skin entry's data.
    void signal_load_skin(QString skinId);
    // Carries the font mode after the toggle, not the one before it.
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
    // Ticks the entry whose data equals skinId and records skinId in m_markedSkinId.
    void mark_skin(const QString &skinId);

    // Has no parent; the destructor deletes it along with both sub-menus.
    QMenu *m_menu = nullptr;
    QMenu *m_menuVkMode = nullptr;
    QMenu *m_menuSkin = nullptr;
    QAction *m_actCharWidth = nullptr;
    QAction *m_actMark = nullptr;
    QAction *m_actCharFont = nullptr;
    QAction *m_actVkSwitch = nullptr;
    QAction *m_actSetting = nullptr;
    QAction *m_actFcitxConfig = nullptr;
    // Lets one slot receive the width, punctuation and font actions.
    QActionGroup *m_charSwitchGroup = nullptr;
    QActionGroup *m_vkModeGroup = nullptr;
    QActionGroup *m_skinGroup = nullptr;
    // Last id given to mark_skin, compared against the stored skin before any re-marking.
    QString m_markedSkinId;
};
