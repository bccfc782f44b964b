/*
 * The toolbar's right-click menu, with submenus for settings, management tools, lexicon tools,
 * lexicon switching and help. Most actions close the whole menu tree and then emit a signal for
 * another object to act on. Lexicon switching, restoring the defaults and the quick-command box
 * are handled here through Settings. The menu is shown with show() as a tool window that bypasses
 * the window manager and takes no focus, and slot_key_pressed and slot_button_pressed close it on
 * presses they are handed. The lexicon list is rebuilt at construction and again each time its
 * submenu opens.
 */
#include "toolbar/contextmenu.h"

#include "common/datadir.h"
#include "common/lazyicon.h"
#include "common/messagebox.h"
#include "common/placement.h"
#include "common/screens.h"
#include "settings/settings.h"
#include "status/statustexts.h"
#include "toolbar/menumark.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QDesktopServices>
#include <QIcon>
#include <QMessageBox>
#include <QUrl>

namespace {

// Items are dark grey; a hovered enabled item gets a light grey background, and a disabled item is
// half transparent.
const char *const kMenuStyle =
    "QMenu::item{color: rgb(56, 56, 56);}"
    "QMenu::item:selected:enabled{background-color:#DFDFDF;color: rgb(56, 56, 56)}"
    "QMenu::item:!enabled{color: rgba(56, 56, 56, 128);}";

void style_menu(QMenu *menu)
{
    // Also applied to each submenu through new_sub_menu, so the whole tree shares these flags and
    // this sheet.
    menu->setWindowFlags(Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowDoesNotAcceptFocus);
    menu->setStyleSheet(QLatin1String(kMenuStyle));
}

} // namespace

ContextMenu::ContextMenu(QWidget *parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("ContextMenu"));
    style_menu(this);

    // The submenus are parented to this menu, so they are deleted with it.
    m_menuImeSetting = new_sub_menu(QStringLiteral("输入法设置"));
    m_menuManageTool = new_sub_menu(QStringLiteral("管理工具"));
    m_menuInstruction = new_sub_menu(QStringLiteral("使用说明"));
    m_menuLexiconTool = new_sub_menu(QStringLiteral("词库工具"));
    m_menuLexiconSwitch = new_sub_menu(QStringLiteral("切换词库"));
    m_menuImeSetting->setObjectName(QStringLiteral("menuImeSetting"));
    m_menuManageTool->setObjectName(QStringLiteral("menuManageTool"));
    m_menuInstruction->setObjectName(QStringLiteral("menuInstruction"));
    m_menuLexiconTool->setObjectName(QStringLiteral("menuLexiconTool"));
    m_menuLexiconSwitch->setObjectName(QStringLiteral("menuLexiconSwitch"));

    new_action(m_menuImeSetting, QStringLiteral("action11"), QStringLiteral("图形设置模式"),
               &ContextMenu::on_action11_clicked);
    new_action(m_menuImeSetting, QStringLiteral("action12"), QStringLiteral("专家设置模式"),
               &ContextMenu::on_action12_clicked);
    new_action(m_menuImeSetting, QStringLiteral("action15"), QStringLiteral("恢复默认设置"),
               &ContextMenu::on_action15_clicked);

    new_action(m_menuManageTool, QStringLiteral("action21"), QStringLiteral("编辑用户词组"),
               &ContextMenu::on_action21_clicked);
    new_action(m_menuManageTool, QStringLiteral("action22"), QStringLiteral("编辑快捷码表"),
               &ContextMenu::on_action22_clicked);
    new_action(m_menuLexiconTool, QStringLiteral("action211"), QStringLiteral("词库生成与维护"),
               &ContextMenu::on_action211_clicked);
    new_action(m_menuLexiconTool, QStringLiteral("action212"), QStringLiteral("备份词库与设置"),
               &ContextMenu::on_action212_clicked);
    new_action(m_menuLexiconTool, QStringLiteral("action213"), QStringLiteral("恢复词库与设置"),
               &ContextMenu::on_action213_clicked);
    // The lexicon tool and switch submenus nest inside the management submenu, after its two
    // actions.
    m_menuManageTool->addMenu(m_menuLexiconTool);
    m_menuManageTool->addMenu(m_menuLexiconSwitch);

    // The group only routes every lexicon action's trigger to one slot. It is not exclusive, and
    // the current lexicon is marked by show_menu_mark instead of Qt checks.
    m_actionGrpLexicon = new QActionGroup(this);
    m_actionGrpLexicon->setExclusive(false);
    connect(m_actionGrpLexicon, &QActionGroup::triggered, this,
            &ContextMenu::on_actionGrpLexicon_clicked);
    m_action222 = new QAction(QStringLiteral("现用词库信息"), this);
    m_action222->setObjectName(QStringLiteral("action222"));
    // Disabled, it only sits as the last entry of the lexicon list; if triggered, its slot just
    // closes the menus.
    m_action222->setEnabled(false);
    connect(m_action222, &QAction::triggered, this, &ContextMenu::on_action222_clicked);
    // Other tools install and remove lexicons: rescan whenever the list opens.
    connect(m_menuLexiconSwitch, &QMenu::aboutToShow, this, &ContextMenu::slot_update_lexicon_list);

    new_action(m_menuInstruction, QStringLiteral("action31"), QStringLiteral("快速入门"),
               &ContextMenu::on_action31_clicked);
    new_action(m_menuInstruction, QStringLiteral("action32"), QStringLiteral("快捷命令"),
               &ContextMenu::on_action32_clicked);
    new_action(m_menuInstruction, QStringLiteral("action33"), QStringLiteral("版本信息"),
               &ContextMenu::on_action33_clicked);

    addMenu(m_menuImeSetting)->setIcon(lazy_icon(QStringLiteral(":/image/ctxmenu/setting.png")));
    addMenu(m_menuManageTool)->setIcon(lazy_icon(QStringLiteral(":/image/ctxmenu/tools.png")));
    new_action(this, QStringLiteral("action3"), QStringLiteral("手工造词"),
               &ContextMenu::on_action3_clicked)
        ->setIcon(lazy_icon(QStringLiteral(":/image/ctxmenu/word.png")));
    addMenu(m_menuInstruction)->setIcon(lazy_icon(QStringLiteral(":/image/ctxmenu/help.png")));

    // The first fill, which also stores the scanned list through Settings.
    slot_update_lexicon_list();
}

ContextMenu::~ContextMenu() = default;

QMenu *ContextMenu::new_sub_menu(const QString &title)
{
    auto *menu = new QMenu(title, this);
    style_menu(menu);
    return menu;
}

QAction *ContextMenu::new_action(QMenu *menu, const QString &objectName, const QString &text,
                                 void (ContextMenu::*slot)())
{
    // Parented to the ContextMenu, not to the submenu it is added to.
    auto *action = new QAction(text, this);
    action->setObjectName(objectName);
    connect(action, &QAction::triggered, this, slot);
    menu->addAction(action);
    return action;
}

void ContextMenu::close_all()
{
    // The deepest submenus are hidden first, then their parents, and the top menu last.
    for (QMenu *sub : {m_menuLexiconSwitch, m_menuLexiconTool, m_menuInstruction, m_menuManageTool,
                       m_menuImeSetting})
        sub->hide();
    hide();
}

void ContextMenu::slot_show_context_menu()
{
    const QPoint pointer = QCursor::pos();
    // Sized and placed before it maps, so it never flashes at the pointer
    // first and jumps afterwards.
    ensurePolished();
    resize(sizeHint());
    // Placed for the pointer on the monitor under it, as popup_pos works it out.
    move(popup_pos(pointer, size(), screens::monitor_at(pointer)));
    show();
}

void ContextMenu::slot_key_pressed(int key)
{
    Q_UNUSED(key);
    // Any key closes an open menu; which key it is does not matter.
    if (isVisible())
        close_all();
}

void ContextMenu::slot_button_pressed(int button)
{
    Q_UNUSED(button);
    if (!isVisible())
        return;
    const QPoint pos = QCursor::pos();
    // A few pixels of slack: a click on the menu's shadow or border is meant
    // for the menu.
    if (geometry().adjusted(-5, -5, 5, 5).contains(pos))
        return;
    // A click inside any visible submenu also keeps the tree open.
    for (const QMenu *sub : {m_menuImeSetting, m_menuManageTool, m_menuInstruction,
                             m_menuLexiconTool, m_menuLexiconSwitch}) {
        if (sub->isVisible() && sub->geometry().contains(pos))
            return;
    }
    close_all();
}

void ContextMenu::slot_update_lexicon_list()
{
    const QStringList lexicons = Settings::scan_exist_lexicon();
    // Old actions leave both the group and the menu and are deleted later, since this runs from
    // the menu's own aboutToShow.
    for (QAction *act : m_actionGrpLexicon->actions()) {
        m_actionGrpLexicon->removeAction(act);
        m_menuLexiconSwitch->removeAction(act);
        act->deleteLater();
    }
    for (const QString &name : lexicons) {
        auto *act = new QAction(name, m_actionGrpLexicon);
        m_actionGrpLexicon->addAction(act);
    }
    // The scan result is stored even when it is unchanged.
    Settings::save_exist_lexicon(lexicons);
    update_lexicon_checked_ico();
    m_menuLexiconSwitch->clear();
    // The list is re-added from the group so that the disabled info action always comes last.
    m_menuLexiconSwitch->addActions(m_actionGrpLexicon->actions());
    m_menuLexiconSwitch->addAction(m_action222);
}

void ContextMenu::update_lexicon_checked_ico()
{
    m_curLexicon = Settings::get_cur_used_lexicon();
    // Marked by exact text match; if the current lexicon is not in the list, no row is marked.
    for (QAction *act : m_actionGrpLexicon->actions())
        show_menu_mark(act, act->text() == m_curLexicon);
}

void ContextMenu::on_actionGrpLexicon_clicked(QAction *act)
{
    close_all();
    if (!act)
        return;
    const QString name = act->text();
    // Picking the lexicon already in use only closes the menus.
    if (name == Settings::get_cur_used_lexicon())
        return;
    Settings::save_cur_used_lexicon_to_file(name);
    // The flag is in the file before the signal is sent, so the receiver finds it there.
    Settings::save_ime_table_changed_flg_to_file(1);
    emit signal_ime_table_changed();
    update_lexicon_checked_ico();
}

void ContextMenu::on_action222_clicked()
{
    close_all();
}

void ContextMenu::on_action11_clicked()
{
    close_all();
    emit signal_open_setting_win();
}

void ContextMenu::on_action12_clicked()
{
    close_all();
    emit signal_open_textEdit_win(EDIT_SETTING);
}

void ContextMenu::on_action15_clicked()
{
    close_all();
    // Yes is the default button; any other answer, closing the box included, leaves the settings
    // alone.
    const QMessageBox::StandardButton answer = run_message_box(
        nullptr, QMessageBox::NoIcon, QStringLiteral("确定将青禾恢复到默认状态吗？"),
        {{QMessageBox::Yes, QStringLiteral("是(&Y)")}, {QMessageBox::No, QStringLiteral("否(&N)")}},
        QMessageBox::Yes);
    if (answer != QMessageBox::Yes)
        return;
    // The lexicon is captured before the restore so that a switch back to the default lexicon can
    // be detected afterwards.
    const QString lexiconBefore = Settings::get_cur_used_lexicon();
    Settings::slot_restore_default_all_config();
    // Back to the "default" lexicon is a lexicon switch for the engine: the
    // flag must be in the file before the save asks it to reload.
    if (Settings::get_cur_used_lexicon() != lexiconBefore)
        Settings::save_ime_table_changed_flg_to_file(1);
    Settings::save_all_setting_data_to_file();
    emit signal_restore_all_settings();
}

void ContextMenu::on_action21_clicked()
{
    close_all();
    emit signal_open_textEdit_win(EDIT_USER_WORD);
}

void ContextMenu::on_action22_clicked()
{
    close_all();
    emit signal_open_textEdit_win(EDIT_QUICK_TABLE);
}

void ContextMenu::on_action211_clicked()
{
    close_all();
    emit signal_open_lexicon_tool();
}

void ContextMenu::on_action212_clicked()
{
    close_all();
    emit signal_backup_lexicon_and_settings();
}

void ContextMenu::on_action213_clicked()
{
    close_all();
    emit signal_restore_lexicon_and_settings();
}

void ContextMenu::on_action3_clicked()
{
    close_all();
    // Opened with both strings empty.
    emit signal_open_user_word_dialog(QString(), QString());
}

void ContextMenu::on_action31_clicked()
{
    close_all();
    // The help page is a local file, opened by the desktop's default handler for it.
    QDesktopServices::openUrl(QUrl::fromLocalFile(help_page_path()));
}

void ContextMenu::on_action32_clicked()
{
    close_all();
    // A message box with the quick-command list and a single OK button.
    run_message_box(nullptr, QMessageBox::NoIcon, quick_command_text(),
                    {{QMessageBox::Ok, QStringLiteral("确定(&OK)")}}, QMessageBox::Ok);
}

void ContextMenu::on_action33_clicked()
{
    close_all();
    emit signal_show_version_info();
}
