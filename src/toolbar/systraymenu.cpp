/*
 * Builds the tray icon and its context menu, and turns the menu's entries into signals for the
 * rest of the panel. The three switches share one group so one slot tells them apart, while
 * keyboard layouts and skins each live in their own group and sub-menu. The skin entries are
 * thrown away and rebuilt from the installed skins each time the list is refreshed, with
 * m_markedSkinId recording which one carries the tick. Width and punctuation icons change only
 * when the engine's property reports arrive, while the simplified/traditional icon changes at once
 * on a click.
 */
#include "toolbar/systraymenu.h"

#include "common/globals.h"
#include "common/lazyicon.h"
#include "fcitx/fcitxcontract.h"
#include "fcitx/fcitxproperty.h"
#include "settings/settings.h"
#include "skin/skin.h"
#include "skin/skinchoice.h"
#include "status/statustexts.h"
#include "toolbar/menumark.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QIcon>
#include <QMenu>

// ---- the tray icon and its menu -------------------------------------------------

namespace {

// One style sheet for the main menu and both sub-menus, so hovered and plain rows look the same in
// all three.
const char *const kTrayMenuStyle = "QMenu::item{color: rgb(56, 56, 56);}QMenu::item:selected{"
                                   "background-color:#DFDFDF;color: rgb(56, 56, 56)}";

// Builds a resource path from a short name, for example "full" gives ":/image/traymenu/full.png".
QIcon tray_icon(const char *name)
{
    return lazy_icon(QStringLiteral(":/image/traymenu/%1.png").arg(QLatin1String(name)));
}

// The menu gets no parent, so the destructor has to delete it.
QMenu *styled_menu(const QString &title)
{
    auto *menu = new QMenu(title);
    menu->setStyleSheet(QLatin1String(kTrayMenuStyle));
    return menu;
}

} // namespace

SysTrayMenu::SysTrayMenu(QObject *parent) : QSystemTrayIcon(parent)
{
    setToolTip(QStringLiteral("青禾五笔"));
    setIcon(tray_icon("tarnel"));

    // The group only funnels the three actions into one triggered slot; being non-exclusive, it
    // puts no single-choice rule on them.
    m_charSwitchGroup = new QActionGroup(this);
    m_charSwitchGroup->setExclusive(false);
    m_actCharWidth = new QAction(tray_icon("full"), QStringLiteral("全/半角"), m_charSwitchGroup);
    m_actMark = new QAction(tray_icon("mark_cn"), QStringLiteral("中/英标点"), m_charSwitchGroup);
    m_actCharFont = new QAction(tray_icon("simp"), QStringLiteral("简/繁体"), m_charSwitchGroup);
    m_actCharWidth->setObjectName(QStringLiteral("actCharWidth"));
    m_actMark->setObjectName(QStringLiteral("actMark"));
    m_actCharFont->setObjectName(QStringLiteral("actCharFont"));
    connect(m_charSwitchGroup, &QActionGroup::triggered, this,
            &SysTrayMenu::slot_char_switch_triggered);

    m_actVkSwitch = new QAction(tray_icon("vk"), QStringLiteral("虚拟键盘开关"), this);
    m_actVkSwitch->setObjectName(QStringLiteral("actVkSwitch"));

    m_menuVkMode = styled_menu(QStringLiteral("虚拟键盘模式"));
    m_menuVkMode->setObjectName(QStringLiteral("menuVkMode"));
    m_vkModeGroup = new QActionGroup(this);
    // The tick is drawn by mark_menu_row as an icon, so exclusivity here does not decide which row
    // looks chosen.
    m_vkModeGroup->setExclusive(true);
    for (const QString &text : vk_menu_texts(VkMenu::Tray))
        m_menuVkMode->addAction(m_vkModeGroup->addAction(text));
    // Until a layout change is reported, the PC layout's row carries the tick.
    mark_menu_row(m_vkModeGroup->actions(), vk_menu_row(VK_PC));
    connect(m_vkModeGroup, &QActionGroup::triggered, this, &SysTrayMenu::slot_vk_mode_triggered);

    m_menuSkin = styled_menu(QStringLiteral("皮肤"));
    m_menuSkin->setObjectName(QStringLiteral("menuSkin"));
    m_skinGroup = new QActionGroup(this);
    // Non-exclusive because the chosen skin is shown by icon through mark_skin, not by checked
    // state.
    m_skinGroup->setExclusive(false);
    connect(m_skinGroup, &QActionGroup::triggered, this, &SysTrayMenu::slot_skin_switch_triggered);
    // m_menuSkin already exists, so the first fill of the skin list happens here, before the menu
    // is assembled.
    slot_update_skin_list();

    m_actSetting = new QAction(tray_icon("setting"), QStringLiteral("青禾设置"), this);
    m_actSetting->setObjectName(QStringLiteral("actSetting"));
    m_actFcitxConfig = new QAction(QStringLiteral("Fcitx设置"), this);
    m_actFcitxConfig->setObjectName(QStringLiteral("actFcitxConfig"));

    m_menu = styled_menu(QString());
    m_menu->setObjectName(QStringLiteral("trayMenu"));
    m_menu->addAction(m_actCharWidth);
    m_menu->addAction(m_actMark);
    m_menu->addAction(m_actCharFont);
    m_menu->addSeparator();
    m_menu->addAction(m_actVkSwitch);
    m_menu->addMenu(m_menuVkMode);
    m_menu->addSeparator();
    m_menu->addMenu(m_menuSkin);
    m_menu->addAction(m_actSetting);
    m_menu->addSeparator();
    m_menu->addAction(m_actFcitxConfig);
    setContextMenu(m_menu);

    connect(m_actVkSwitch, &QAction::triggered, this, &SysTrayMenu::slot_vk_switch_triggered);
    connect(m_actSetting, &QAction::triggered, this, &SysTrayMenu::slot_setting_triggered);
    connect(m_actFcitxConfig, &QAction::triggered, this, &SysTrayMenu::slot_fcitx_config_triggered);

    // Skins installed while the panel runs show up the next time a menu
    // that lists them opens.
    if (g_desktopType == 0)
        connect(m_menu, &QMenu::aboutToShow, this, &SysTrayMenu::slot_update_skin_list);
    else
        connect(m_menuSkin, &QMenu::aboutToShow, this, &SysTrayMenu::slot_update_skin_list);

    // Any activation reason, including a plain click, reaches the slot that may open the menu at
    // the pointer.
    connect(this, &QSystemTrayIcon::activated, this, &SysTrayMenu::slot_systemtray_actived);
}

SysTrayMenu::~SysTrayMenu()
{
    // The menus have no QObject parent (a tray icon is no widget).
    setContextMenu(nullptr);
    // addMenu does not hand the sub-menus to m_menu, so each of the three menus is deleted
    // separately.
    delete m_menu;
    delete m_menuVkMode;
    delete m_menuSkin;
}

// Re-marks only when the stored skin differs from the one already ticked, which spares a pass over
// every entry.
void SysTrayMenu::slot_load_setting_data()
{
    const QString skinId = Settings::get_cur_skin_id();
    if (skinId != m_markedSkinId)
        mark_skin(skinId);
}

// Compares each entry's stored choice with skinId; an id that matches no entry clears every tick
// but is still recorded.
void SysTrayMenu::mark_skin(const QString &skinId)
{
    for (QAction *act : m_skinGroup->actions())
        show_menu_mark(act, act->data().toString() == skinId);
    m_markedSkinId = skinId;
}

// Runs from aboutToShow, so the old entries are removed from the menu and the group and handed to
// deleteLater, which destroys them once control returns to the event loop.
void SysTrayMenu::slot_update_skin_list()
{
    const QString current = Settings::get_cur_skin_id();
    const QStringList ids = scan_skin_ids();
    // actions() returns a copy of the list, so removing entries from the group inside the loop
    // does not upset the iteration.
    for (QAction *act : m_skinGroup->actions()) {
        m_skinGroup->removeAction(act);
        m_menuSkin->removeAction(act);
        act->deleteLater();
    }
    // An entry's data is the choice it stores, its text what the user reads.
    for (const QString &choice : skin_choices(ids)) {
        QAction *act = m_skinGroup->addAction(skin_choice_label(choice));
        act->setData(choice);
        m_menuSkin->addAction(act);
    }
    // current was read before the rebuild, so the stored skin is ticked again on the new entries.
    mark_skin(current);
    // Saves the ids just scanned, so the settings hold the skins that are installed now.
    Settings::save_exist_skin(ids);
}

// The setting is updated before it is written to file, so the file holds the new choice when the
// skin is loaded.
void SysTrayMenu::slot_skin_switch_triggered(QAction *action)
{
    if (!action)
        return;
    // The entry's data, not its label, is the choice that is stored and sent on.
    const QString id = action->data().toString();
    mark_skin(id);
    Settings::set_cur_skin_id(id);
    Settings::save_cur_skin_id_to_file();
    emit signal_load_skin(id);
}

// Width and punctuation are only asked of fcitx through trigger strings, and their icons wait for
// the engine's report. The character font is toggled here, so its icon changes at once and the
// signal carries the new mode: with FONT_SIMP current, other is FONT_TRAD.
void SysTrayMenu::slot_char_switch_triggered(QAction *action)
{
    // In English mode the engine is not the one typing: its switches do not
    // apply.
    if (PanelStatus::get_input_mode() == IM_ENGLISH)
        return;
    if (action == m_actCharWidth) {
        emit signal_fcitx_switch_char_width(fcitx_contract::kTriggerFullWidth);
    } else if (action == m_actMark) {
        emit signal_fcitx_switch_mark(fcitx_contract::kTriggerPunc);
    } else if (action == m_actCharFont) {
        const CharFontMode other =
            PanelStatus::get_char_font_mode() == FONT_SIMP ? FONT_TRAD : FONT_SIMP;
        slot_update_char_font_ico(other);
        emit signal_switch_char_font(other);
    }
}

void SysTrayMenu::update_char_width_mode_ico(CharWidthMode mode)
{
    // Values other than the two width states leave the icon as it is.
    if (mode == WIDTH_FULL)
        m_actCharWidth->setIcon(tray_icon("full"));
    else if (mode == WIDTH_HALF)
        m_actCharWidth->setIcon(tray_icon("half"));
}

void SysTrayMenu::update_mark_mode_ico(MarkMode mode)
{
    // Values other than the two punctuation states leave the icon as it is.
    if (mode == MARK_CN)
        m_actMark->setIcon(tray_icon("mark_cn"));
    else if (mode == MARK_EN)
        m_actMark->setIcon(tray_icon("mark_en"));
}

void SysTrayMenu::slot_update_char_font_ico(CharFontMode mode)
{
    // Every mode other than FONT_TRAD shows the simplified icon.
    m_actCharFont->setIcon(tray_icon(mode == FONT_TRAD ? "trad" : "simp"));
}

// Each reported string is parsed on its own, and every field it carries updates its icon; fields
// that are absent leave their icons alone.
void SysTrayMenu::slot_kim_RegisterProperties(QStringList props)
{
    for (const QString &text : props) {
        const FcitxProperty prop = parse_fcitx_property(text);
        if (prop.charFont)
            slot_update_char_font_ico(*prop.charFont);
        if (prop.charWidth)
            update_char_width_mode_ico(*prop.charWidth);
        if (prop.mark)
            update_mark_mode_ico(*prop.mark);
    }
}

void SysTrayMenu::slot_kim_UpdateProperty(QString prop)
{
    Q_UNUSED(prop);
}

void SysTrayMenu::slot_kim_ExecMenu(QStringList entries)
{
    Q_UNUSED(entries);
}

void SysTrayMenu::slot_vk_mode_triggered(QAction *action)
{
    // mark_chosen_row returns -1 for an action outside the group, and then no signal goes out.
    const int row = mark_chosen_row(m_vkModeGroup->actions(), action);
    if (row >= 0)
        emit signal_open_vk(VirtualKeyboardMode(row));
}

void SysTrayMenu::slot_vk_mode_changed(VirtualKeyboardMode vkMode)
{
    // Moves the tick to follow a layout change made somewhere other than this menu.
    mark_menu_row(m_vkModeGroup->actions(), vk_menu_row(vkMode));
}

void SysTrayMenu::slot_vk_switch_triggered()
{
    emit signal_vk_toggle();
}

void SysTrayMenu::slot_setting_triggered()
{
    emit signal_open_setting_win();
}

void SysTrayMenu::slot_fcitx_config_triggered()
{
    emit signal_fcitx_config();
}

// The reason is ignored: every kind of activation is handled the same way.
void SysTrayMenu::slot_systemtray_actived(QSystemTrayIcon::ActivationReason reason)
{
    Q_UNUSED(reason);
    // Outside Ubuntu the tray hosts do not open an icon's menu themselves.
    if (g_desktopType != 0)
        m_menu->exec(QCursor::pos());
}
