#include "app/mainprogram.h"

#include "app/colorschemeportal.h"
#include "app/hostmessages.h"
#include "app/hostservice.h"
#include "app/warmup.h"
#include "backup/backupdialog.h"
#include "candidate/candidateaccessible.h"
#include "candidate/candidatelogic.h"
#include "candidate/inputwin.h"
#include "common/datadir.h"
#include "common/globals.h"
#include "dict/dictquerywin.h"
#include "fcitx/fcitxwatcher.h"
#include "fcitx/kimagent.h"
#include "fcitx/x11eventmonitor.h"
#include "fcitx/x11focus.h"
#include "keyboard/keyboard.h"
#include "lexicon/lexicontoolwin.h"
#include "lexicon/texteditwin.h"
#include "lexicon/usrgenworddialog.h"
#include "settings/settings.h"
#include "settingwin/settingwin.h"
#include "skin/skinchoice.h"
#include "toolbar/contextmenu.h"
#include "toolbar/systraymenu.h"
#include "toolbar/toolbarwin.h"

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDebug>
#include <QDir>
#include <QMessageBox>
#include <QProcess>

#include <initializer_list>

namespace {

// The entry after `current` in `list`, wrapping to the first; empty when the
// list has fewer than two entries or does not hold `current`.
QString next_in_cycle(const QStringList &list, const QString &current)
{
    if (list.size() < 2)
        return QString();
    const int idx = list.indexOf(current);
    if (idx < 0)
        return QString();
    return list.at((idx + 1) % list.size());
}

} // namespace

MainProgram::MainProgram(QObject *parent) : QObject(parent)
{
    // The session bus is connected and the font list read on a worker while
    // the first windows are built.
    start_warmup();
    // Construction order matters: windows read their settings in their own
    // constructors, and the connection table needs every object to exist.
    // 1. X11EventMonitor (parent: this), started at once.
    m_x11EventMonitor = new X11EventMonitor(this);
    m_x11EventMonitor->start(QThread::InheritPriority);
    // 2. The kimpanel agent only builds its adaptors; nothing is on the bus
    //    until the engine reports itself through slot_dbus_switch_tarnel(0).
    m_kimAgent = new KimAgent(this);
    // 3. Windows, without parent: Keyboard(VK_PC), SysTrayMenu, ToolbarWin,
    //    InputWin, ContextMenu, SettingWin, LexiconToolWin, UsrGenWordDialog,
    //    TextEditWin, DictQueryWin, BackupDialog.
    m_keyboard = new Keyboard(VK_PC, nullptr);
    m_sysTrayMenu = new SysTrayMenu(nullptr);
    m_toolbarWin = new ToolbarWin(nullptr);
    m_inputWin = new InputWin();
    make_candidate_window_accessible(m_inputWin);
    m_contextMenu = new ContextMenu(nullptr);
    m_settingWin = new SettingWin(nullptr);
    m_lexiconToolWin = new LexiconToolWin(nullptr);
    m_usrGenWordDialog = new UsrGenWordDialog(nullptr);
    m_textEditWin = new TextEditWin(nullptr);
    m_dictQueryWin = new DictQueryWin(nullptr);
    m_backupDialog = new BackupDialog(nullptr);
    // Qt queues a polish for every new window, run in the event loop's first
    // pass. For the windows a user opens by hand, which many sessions never
    // do, that styled every control of every settings page at start-up and
    // kept the result: about 1 MB of the idle panel. Without it each window
    // is polished when it is first shown (or measured or grabbed).
    for (QWidget *w : std::initializer_list<QWidget *>{m_keyboard, m_settingWin, m_lexiconToolWin,
                                                       m_usrGenWordDialog, m_textEditWin,
                                                       m_dictQueryWin, m_backupDialog})
        QCoreApplication::removePostedEvents(w, QEvent::PolishRequest);
    finish_warmup();
    // The desktop's light or dark choice, for a skin that follows it.
    m_colorSchemePortal = new ColorSchemePortal(QDBusConnection::sessionBus(), this);
    create_host_dbus_service();
    connect_signals();
    m_colorSchemePortal->start();
    // Last: its first answer may take the kimpanel presence at once.
    m_fcitxWatcher = new FcitxWatcher(this);
    connect(m_fcitxWatcher, &FcitxWatcher::signal_flavour_changed, this,
            &MainProgram::slot_fcitx_flavour_changed);
}

MainProgram::~MainProgram()
{
    // Windows first (ContextMenu, ToolbarWin, Keyboard, InputWin, SettingWin,
    // LexiconToolWin, SysTrayMenu, UsrGenWordDialog, TextEditWin,
    // DictQueryWin, BackupDialog), then the host service; the agent and the
    // event monitor go with the QObject base as children.
    delete m_contextMenu;
    m_contextMenu = nullptr;
    delete m_toolbarWin;
    m_toolbarWin = nullptr;
    delete m_keyboard;
    m_keyboard = nullptr;
    delete m_inputWin;
    m_inputWin = nullptr;
    delete m_settingWin;
    m_settingWin = nullptr;
    // The toolbox waits for a conversion still running before it goes.
    delete m_lexiconToolWin;
    m_lexiconToolWin = nullptr;
    delete m_sysTrayMenu;
    m_sysTrayMenu = nullptr;
    delete m_usrGenWordDialog;
    m_usrGenWordDialog = nullptr;
    delete m_textEditWin;
    m_textEditWin = nullptr;
    delete m_dictQueryWin;
    m_dictQueryWin = nullptr;
    // The backup dialog stops its worker's thread before it goes.
    delete m_backupDialog;
    m_backupDialog = nullptr;
    remove_host_dbus_service();
    // The monitor waits for X events on its own thread: wake it, let it
    // disable its record context and join it, so the exit never hangs.
    m_x11EventMonitor->stop();
    m_x11EventMonitor->wait();
}

void MainProgram::connect_signals()
{
    // The connection table: one row per cross-window effect, grouped by what
    // they connect. The order is kept: receivers of one signal run in it.
    // clang-format off
    // candidate window ← fcitx
    connect(m_kimAgent, &KimAgent::signal_Enable, m_inputWin, &InputWin::slot_kim_Enable);
    connect(m_kimAgent, &KimAgent::signal_ShowPreedit, m_inputWin, &InputWin::slot_kim_ShowPreedit);
    connect(m_kimAgent, &KimAgent::signal_ShowAux, m_inputWin, &InputWin::slot_kim_ShowAux);
    connect(m_kimAgent, &KimAgent::signal_ShowLookupTable, m_inputWin, &InputWin::slot_kim_ShowLookupTable);
    connect(m_kimAgent, &KimAgent::signal_UpdateLookupTableCursor, m_inputWin, &InputWin::slot_kim_UpdateLookupTableCursor);
    connect(m_kimAgent, &KimAgent::signal_UpdateLookupTable, m_inputWin, &InputWin::slot_kim_UpdateLookupTable);
    connect(m_kimAgent, &KimAgent::signal_SetLookupTable, m_inputWin, &InputWin::slot_kim_SetLookupTable);
    connect(m_kimAgent, &KimAgent::signal_SetLookupTableLayout, m_inputWin,
            &InputWin::slot_kim_SetLookupTableLayout);
    connect(m_kimAgent, &KimAgent::signal_UpdatePreeditCaret, m_inputWin, &InputWin::slot_kim_UpdatePreeditCaret);
    connect(m_kimAgent, &KimAgent::signal_UpdatePreeditText, m_inputWin, &InputWin::slot_kim_UpdatePreeditText);
    connect(m_kimAgent, &KimAgent::signal_UpdateAux, m_inputWin, &InputWin::slot_kim_UpdateAux);
    connect(m_kimAgent, &KimAgent::signal_UpdateSpotLocation, m_inputWin, &InputWin::slot_kim_UpdateSpotLocation);
    connect(m_kimAgent, &KimAgent::signal_SetSpotLocation, m_inputWin, &InputWin::slot_kim_SetSpotLocation);
    connect(m_kimAgent, &KimAgent::signal_SetRelativeSpotLocation, this, &MainProgram::slot_relative_spot);
    connect(m_kimAgent, &KimAgent::signal_UpdateScreen, m_inputWin, &InputWin::slot_kim_UpdateScreen);
    connect(m_kimAgent, &KimAgent::signal_UpdateProperty, m_inputWin, &InputWin::slot_kim_UpdateProperty);
    connect(m_kimAgent, &KimAgent::signal_RegisterProperties, m_inputWin, &InputWin::slot_kim_RegisterProperties);
    connect(m_kimAgent, &KimAgent::signal_ExecDialog, m_inputWin, &InputWin::slot_kim_ExecDialog);
    connect(m_kimAgent, &KimAgent::signal_ExecMenu, m_inputWin, &InputWin::slot_kim_ExecMenu);

    // toolbar and tray ← fcitx: the status properties
    connect(m_kimAgent, &KimAgent::signal_UpdateProperty, m_toolbarWin, &ToolbarWin::slot_kim_UpdateProperty);
    connect(m_kimAgent, &KimAgent::signal_RegisterProperties, m_toolbarWin, &ToolbarWin::slot_kim_RegisterProperties);
    connect(m_kimAgent, &KimAgent::signal_UpdateProperty, m_sysTrayMenu, &SysTrayMenu::slot_kim_UpdateProperty);
    connect(m_kimAgent, &KimAgent::signal_RegisterProperties, m_sysTrayMenu, &SysTrayMenu::slot_kim_RegisterProperties);
    connect(m_kimAgent, &KimAgent::signal_ExecMenu, m_sysTrayMenu, &SysTrayMenu::slot_kim_ExecMenu);

    // fcitx ← candidate window: the chosen candidate, paging
    connect(m_inputWin, &InputWin::signal_candidate_select, m_kimAgent, &KimAgent::SelectCandidate);
    connect(m_inputWin, &InputWin::signal_candidate_page_up, m_kimAgent, &KimAgent::LookupTablePageUp);
    connect(m_inputWin, &InputWin::signal_candidate_page_down, m_kimAgent, &KimAgent::LookupTablePageDown);

    // toolbar, context menu ← candidate window: its two buttons, the right click
    connect(m_inputWin, &InputWin::signal_btn_charWidth_clicked, m_toolbarWin, &ToolbarWin::on_btnCharWidth_clicked);
    connect(m_inputWin, &InputWin::signal_btn_mark_clicked, m_toolbarWin, &ToolbarWin::on_btnMark_clicked);
    connect(m_inputWin, &InputWin::signal_open_context_menu, m_contextMenu, &ContextMenu::slot_show_context_menu);

    // fcitx ← toolbar
    connect(m_toolbarWin, &ToolbarWin::signal_fcitx_switch_inputmethod_1, m_kimAgent, &KimAgent::slot_reload_config);
    connect(m_toolbarWin, &ToolbarWin::signal_fcitx_switch_inputmethod, m_kimAgent, &KimAgent::slot_trigger_property);
    connect(m_toolbarWin, &ToolbarWin::signal_fcitx_switch_char_font, m_kimAgent, &KimAgent::slot_trigger_property);
    connect(m_toolbarWin, &ToolbarWin::signal_fcitx_switch_char_width, m_kimAgent, &KimAgent::slot_trigger_property);
    connect(m_toolbarWin, &ToolbarWin::signal_fcitx_switch_mark, m_kimAgent, &KimAgent::slot_trigger_property);
    connect(m_toolbarWin, &ToolbarWin::signal_switch_char_font, m_kimAgent, &KimAgent::slot_reload_config);
    connect(m_toolbarWin, &ToolbarWin::signal_switch_char_set, m_kimAgent, &KimAgent::slot_reload_config);

    // other windows ← toolbar: the output font, its buttons and menus
    connect(m_toolbarWin, &ToolbarWin::signal_char_font_changed, m_sysTrayMenu, &SysTrayMenu::slot_update_char_font_ico);
    connect(m_toolbarWin, &ToolbarWin::signal_open_setting_win, m_settingWin, &SettingWin::slot_open_win);
    connect(m_toolbarWin, &ToolbarWin::signal_open_context_menu, m_contextMenu, &ContextMenu::slot_show_context_menu);
    connect(m_toolbarWin, &ToolbarWin::signal_toggle_vk, m_keyboard, &Keyboard::slot_toggle_win);
    connect(m_toolbarWin, &ToolbarWin::signal_open_vk, m_keyboard, &Keyboard::slot_open_win);
    connect(m_toolbarWin, &ToolbarWin::signal_btn_charWidth_clicked, m_inputWin, &InputWin::slot_update_charWidth_btn_ico);
    connect(m_toolbarWin, &ToolbarWin::signal_btn_mark_clicked, m_inputWin, &InputWin::slot_update_mark_btn_ico);
    connect(m_toolbarWin, &ToolbarWin::signal_open_generate_word_dialog, m_usrGenWordDialog, &UsrGenWordDialog::slot_show_dialog);
    connect(m_toolbarWin, &ToolbarWin::signal_open_dict_query_win, m_dictQueryWin, &DictQueryWin::slot_open_win);

    // tray, toolbar, fcitx ← virtual keyboard
    connect(m_keyboard, &Keyboard::signal_vk_mode_changed, m_sysTrayMenu, &SysTrayMenu::slot_vk_mode_changed);
    connect(m_keyboard, &Keyboard::signal_vk_mode_changed, m_toolbarWin, &ToolbarWin::slot_vk_mode_changed);
    connect(m_keyboard, &Keyboard::signal_vk_flg_changed, m_kimAgent, &KimAgent::slot_reload_config);
    connect(m_keyboard, &Keyboard::signal_kb_caps_changed, m_toolbarWin, &ToolbarWin::slot_kb_caps_changed);

    // fcitx, tools ← context menu
    connect(m_contextMenu, &ContextMenu::signal_ime_table_changed, m_kimAgent, &KimAgent::slot_reload_config);
    connect(m_contextMenu, &ContextMenu::signal_open_lexicon_tool, m_lexiconToolWin, &LexiconToolWin::open_win);
    connect(m_contextMenu, &ContextMenu::signal_open_setting_win, m_settingWin, &SettingWin::slot_open_win);
    connect(m_contextMenu, &ContextMenu::signal_restore_all_settings, m_settingWin, &SettingWin::slot_init_all_setting_page);
    connect(m_contextMenu, &ContextMenu::signal_show_version_info, m_settingWin, &SettingWin::slot_show_version_info);
    connect(m_contextMenu, &ContextMenu::signal_open_textEdit_win, m_textEditWin, &TextEditWin::slot_open_textEdit_win);
    connect(m_contextMenu, &ContextMenu::signal_open_user_word_dialog, m_usrGenWordDialog, &UsrGenWordDialog::slot_show_dialog);
    connect(m_contextMenu, &ContextMenu::signal_backup_lexicon_and_settings, m_backupDialog, &BackupDialog::slot_backup_lexicon_and_settings);
    connect(m_contextMenu, &ContextMenu::signal_restore_lexicon_and_settings, m_backupDialog, &BackupDialog::slot_restore_lexicon_and_settings);

    // context menu, toolbar, virtual keyboard ← X11 event monitor (queued: its own thread)
    connect(m_x11EventMonitor, &X11EventMonitor::signal_button_pressed, m_contextMenu, &ContextMenu::slot_button_pressed);
    connect(m_x11EventMonitor, &X11EventMonitor::signal_key_pressed, m_contextMenu, &ContextMenu::slot_key_pressed);
    connect(m_x11EventMonitor, &X11EventMonitor::signal_button_pressed, m_toolbarWin, &ToolbarWin::slot_button_pressed);
    connect(m_x11EventMonitor, &X11EventMonitor::signal_key_pressed, m_toolbarWin, &ToolbarWin::slot_key_pressed);
    connect(m_x11EventMonitor, &X11EventMonitor::signal_key_clicked, m_keyboard, &Keyboard::slot_key_clicked);

    // coordinator ← tray
    connect(m_sysTrayMenu, &SysTrayMenu::signal_create_tarnel_panel, this, &MainProgram::slot_create_tarnel_panel);
    connect(m_sysTrayMenu, &SysTrayMenu::signal_delete_tarnel_panel, this, &MainProgram::slot_delete_tarnel_panel);

    // fcitx ← tray
    connect(m_sysTrayMenu, &SysTrayMenu::signal_fcitx_switch_inputmethod_1, m_kimAgent, &KimAgent::slot_reload_config);
    connect(m_sysTrayMenu, &SysTrayMenu::signal_fcitx_switch_inputmethod, m_kimAgent, &KimAgent::slot_trigger_property);
    connect(m_sysTrayMenu, &SysTrayMenu::signal_fcitx_switch_char_font, m_kimAgent, &KimAgent::slot_trigger_property);
    connect(m_sysTrayMenu, &SysTrayMenu::signal_fcitx_switch_char_width, m_kimAgent, &KimAgent::slot_trigger_property);
    connect(m_sysTrayMenu, &SysTrayMenu::signal_fcitx_switch_mark, m_kimAgent, &KimAgent::slot_trigger_property);
    connect(m_sysTrayMenu, &SysTrayMenu::signal_fcitx_reload_config, m_kimAgent, &KimAgent::slot_reload_config);
    connect(m_sysTrayMenu, &SysTrayMenu::signal_fcitx_config, m_kimAgent, &KimAgent::Configure);

    // toolbar, virtual keyboard, candidate window, settings window ← tray
    connect(m_sysTrayMenu, &SysTrayMenu::signal_load_skin, m_toolbarWin, &ToolbarWin::slot_load_skin);
    connect(m_sysTrayMenu, &SysTrayMenu::signal_switch_char_font, m_toolbarWin, &ToolbarWin::slot_switch_char_font_mode);
    connect(m_sysTrayMenu, &SysTrayMenu::signal_vk_toggle, m_keyboard, &Keyboard::slot_toggle_win);
    connect(m_sysTrayMenu, &SysTrayMenu::signal_open_vk, m_keyboard, &Keyboard::slot_open_win);
    connect(m_sysTrayMenu, &SysTrayMenu::signal_load_skin, m_inputWin, &InputWin::slot_load_skin);
    connect(m_sysTrayMenu, &SysTrayMenu::signal_open_setting_win, m_settingWin, &SettingWin::slot_open_win);

    // toolbar, candidate window ← the desktop's light or dark choice
    connect(m_colorSchemePortal, &ColorSchemePortal::signal_load_skin, m_toolbarWin, &ToolbarWin::slot_load_skin);
    connect(m_colorSchemePortal, &ColorSchemePortal::signal_load_skin, m_inputWin, &InputWin::slot_load_skin);

    // fcitx ← word dialog, text editor: a file was saved
    connect(m_usrGenWordDialog, &UsrGenWordDialog::signal_user_word_changed, m_kimAgent, &KimAgent::slot_reload_config);
    connect(m_textEditWin, &TextEditWin::signal_setting_file_changed, m_kimAgent, &KimAgent::slot_reload_config);
    connect(m_textEditWin, &TextEditWin::signal_quickTable_file_saved, m_kimAgent, &KimAgent::slot_reload_config);
    connect(m_textEditWin, &TextEditWin::signal_imTable_file_changed, m_kimAgent, &KimAgent::slot_reload_config);

    // toolbar, virtual keyboard, candidate window, tray ← text editor: config.ini saved by hand
    connect(m_textEditWin, &TextEditWin::signal_setting_file_changed, m_toolbarWin, &ToolbarWin::slot_load_setting_data);
    connect(m_textEditWin, &TextEditWin::signal_setting_file_changed, m_keyboard, &Keyboard::slot_load_setting_data);
    connect(m_textEditWin, &TextEditWin::signal_setting_file_changed, m_inputWin, &InputWin::slot_load_setting_data);
    connect(m_textEditWin, &TextEditWin::signal_setting_file_changed, m_sysTrayMenu, &SysTrayMenu::slot_load_setting_data);

    // word dialog ← text editor
    connect(m_textEditWin, &TextEditWin::signal_userWord_file_saved, m_usrGenWordDialog, &UsrGenWordDialog::slot_userWord_file_saved);

    // fcitx ← lexicon toolbox, backup dialog
    connect(m_lexiconToolWin, &LexiconToolWin::signal_user_word_file_changed, m_kimAgent, &KimAgent::slot_reload_config);
    connect(m_backupDialog, &BackupDialog::signal_restore_lexicon_and_settings_ok, m_kimAgent, &KimAgent::slot_reload_config);

    // fcitx ← settings
    connect(&g_settings, &Settings::signal_setting_data_changed_to_fcitx, this, &MainProgram::slot_setting_data_changed_to_fcitx);

    // toolbar, virtual keyboard, candidate window, tray ← settings, in this order
    connect(&g_settings, &Settings::signal_setting_data_changed_to_local, m_toolbarWin, &ToolbarWin::slot_load_setting_data);
    connect(&g_settings, &Settings::signal_setting_data_changed_to_local, m_keyboard, &Keyboard::slot_load_setting_data);
    connect(&g_settings, &Settings::signal_setting_data_changed_to_local, m_inputWin, &InputWin::slot_load_setting_data);
    connect(&g_settings, &Settings::signal_setting_data_changed_to_local, m_sysTrayMenu, &SysTrayMenu::slot_load_setting_data);

    // fcitx ← lexicon toolbox
    connect(m_lexiconToolWin, &LexiconToolWin::signal_ime_table_changed, m_kimAgent, &KimAgent::slot_reload_config);

    // settings window ← backup dialog: an open settings window shows the
    // restored settings, and its next OK saves those instead of the ones it
    // was opened with.
    connect(m_backupDialog, &BackupDialog::signal_restore_lexicon_and_settings_ok, m_settingWin, &SettingWin::slot_init_all_setting_page);
    // clang-format on
}

// ---- host service ------------------------------------------------------------

bool MainProgram::create_host_dbus_service()
{
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                        QLatin1String(kHostConnectionName));
    // The object goes on the connection before the name is taken: the engine
    // may call the moment the name appears, and a call that came before the
    // object was there would be answered "no such object" and lost.
    if (!bus.isConnected() || !bus.registerObject(QLatin1String(kHostObjectPath), this,
                                                  QDBusConnection::ExportAllSlots)) {
        qWarning("create host service failed!");
        return false;
    }
    if (!bus.registerService(QLatin1String(kHostServiceName))) {
        bus.unregisterObject(QLatin1String(kHostObjectPath));
        qWarning("create host service failed!");
        return false;
    }
    return true;
}

void MainProgram::remove_host_dbus_service()
{
    QDBusConnection bus{QLatin1String(kHostConnectionName)};
    if (bus.isConnected()) {
        bus.unregisterObject(QLatin1String(kHostObjectPath));
        bus.unregisterService(QLatin1String(kHostServiceName));
    }
    QDBusConnection::disconnectFromBus(QLatin1String(kHostConnectionName));
}

QString MainProgram::slot_dbus_test(const QString &text)
{
    qDebug().noquote() << text;
    return text;
}

void MainProgram::slot_dbus_switch_tarnel(int flag)
{
    const bool externIm = PanelStatus::is_extern_im();
    qDebug() << "IM:" << flag << ", isExternIM:" << (externIm ? "true" : "false");

    if (flag == 0) {
        if (!externIm)
            return;
        // May wait in a nested event loop; a flag 1 that arrives meanwhile
        // cancels the creation, which then reports failure.
        if (m_kimAgent->create_fcitx_panel() != 0)
            return;
        PanelStatus::set_extern_im(false);
        // fcitx 4's own file; fcitx 5 keeps its configuration elsewhere.
        if (m_kimAgent->fcitx_flavour() != FcitxFlavour::Fcitx5)
            Settings::save_simpTradSwitchEnable_to_fcitx_config_file(false);
        m_kimAgent->slot_reload_config();
        // Our tray icon belongs to our engine: fcitx's own tray stands in
        // for every other input method.
        m_sysTrayMenu->show();
    } else if (flag == 1 || (flag == 2 && !externIm)) {
        PanelStatus::set_extern_im(true);
        m_servingFcitx5 = false;
        if (m_kimAgent->fcitx_flavour() != FcitxFlavour::Fcitx5)
            Settings::save_simpTradSwitchEnable_to_fcitx_config_file(true);
        // Still present: the reload request reaches fcitx before the
        // presence goes.
        m_kimAgent->slot_reload_config();
        m_kimAgent->delete_fcitx_panel();
        m_toolbarWin->hide();
        m_sysTrayMenu->hide();
        m_inputWin->hide();
    }
}

void MainProgram::slot_dbus_switch_internal_input_method(int im)
{
    if (PanelStatus::is_extern_im())
        return;
    // The mode is stored in config.ini, which the engine reads back: a value
    // outside the four modes would corrupt it.
    if (im < IM_WUBI || im > IM_ENGLISH) {
        qWarning() << "input method" << im << "is invalid!";
        return;
    }
    const auto mode = static_cast<InputMode>(im);
    QString prompt;
    if (mode == IM_ENGLISH) {
        Settings::save_inputmethod_flg_to_file(IM_ENGLISH);
    } else {
        m_keyboard->switch_caps_flg(0);
        Settings::save_inputmethod_flg_to_file(mode);
        if (PanelStatus::get_input_mode() != mode) {
            static const char *const kPrompts[] = {"五笔字型", "五笔拼音", "拼音输入"};
            prompt = QString::fromUtf8(kPrompts[mode]);
        }
    }
    m_inputWin->slot_kim_UpdateAux(prompt, QString());
    m_inputWin->slot_kim_ShowAux(true);
    PanelStatus::set_input_mode(mode);
    m_toolbarWin->slot_update_input_mode_ico();
}

void MainProgram::slot_dbus_dict_query(const QString &text)
{
    m_dictQueryWin->slot_open_win(text);
}

void MainProgram::slot_dbus_generate_usr_word(int flg, const QString &wordText,
                                              const QString &wordCode)
{
    switch (flg) {
    case 0:
        m_inputWin->show_user_word_operation_prompt(1, wordText, wordCode);
        break;
    case 1:
        m_usrGenWordDialog->add_user_word(wordText, wordCode);
        m_inputWin->close_user_word_operation_prompt();
        break;
    case 2:
        m_inputWin->close_user_word_operation_prompt();
        break;
    case 3:
        m_inputWin->close_user_word_operation_prompt();
        m_usrGenWordDialog->slot_show_dialog(wordText, wordCode);
        break;
    default:
        break;
    }
}

void MainProgram::slot_dbus_delete_usr_word(int flg, const QString &wordText,
                                            const QString &wordCode)
{
    switch (flg) {
    case 0:
        m_inputWin->show_user_word_operation_prompt(0, wordText, wordCode);
        break;
    case 1:
        m_usrGenWordDialog->delete_user_word(wordText, wordCode);
        m_inputWin->close_user_word_operation_prompt();
        break;
    case 2:
        m_inputWin->close_user_word_operation_prompt();
        break;
    default:
        break;
    }
}

void MainProgram::slot_dbus_usr_word_load_ok()
{
    Settings::save_userWord_change_flg_to_file(0);
}

void MainProgram::slot_dbus_quick_table_load_ok()
{
    Settings::save_quickTable_change_flg_to_file(0);
}

void MainProgram::slot_dbus_panel_exit()
{
    qDebug("Tarnel quit!");
    QCoreApplication::quit();
}

void MainProgram::slot_dbus_switch_vk(int flg)
{
    m_keyboard->switch_vk(flg);
}

void MainProgram::slot_dbus_close_vk()
{
    m_keyboard->slot_toggle_win();
}

void MainProgram::slot_dbus_switch_char_set()
{
    m_toolbarWin->switch_char_set();
}

void MainProgram::slot_dbus_switch_simp_or_trad(int tradFlg)
{
    if (tradFlg != FONT_SIMP && tradFlg != FONT_TRAD) {
        qWarning() << "char font mode" << tradFlg << "is invalid!";
        return;
    }
    m_toolbarWin->switch_char_font_mode(CharFontMode(tradFlg));
    m_sysTrayMenu->slot_update_char_font_ico(CharFontMode(tradFlg));
}

void MainProgram::slot_dbus_switch_toolbar_hide_flg()
{
    if (Settings::get_hide_toolbar_flg()) {
        m_toolbarWin->show();
        Settings::set_hide_toolbar_flg(false);
    } else {
        m_toolbarWin->hide();
        Settings::set_hide_toolbar_flg(true);
    }
    Settings::save_hide_toolbar_flg_to_file();
}

void MainProgram::slot_dbus_switch_candiwin_hide_flg()
{
    Settings::set_hide_candiWin_flg(!Settings::get_hide_candiWin_flg());
    Settings::save_hide_candiwin_flg_to_file();
}

void MainProgram::slot_dbus_switch_lexicon()
{
    const QString next =
        next_in_cycle(Settings::get_exist_lexicon(), Settings::get_cur_used_lexicon());
    if (next.isEmpty())
        return;
    Settings::save_cur_used_lexicon_to_file(next);
    Settings::save_ime_table_changed_flg_to_file(1);
    m_contextMenu->update_lexicon_checked_ico();
    m_kimAgent->slot_reload_config();
}

void MainProgram::slot_dbus_switch_skin()
{
    const QString next =
        next_in_cycle(skin_choices(Settings::get_exist_skin()), Settings::get_cur_skin_id());
    if (next.isEmpty())
        return;
    Settings::set_cur_skin_id(next);
    Settings::save_cur_skin_id_to_file();
}

void MainProgram::slot_dbus_set_mark_auto_pairs_flg(int flg)
{
    Settings::set_smartMark_flg(flg != 0);
    Settings::save_smart_mark_flg_to_file();
}

void MainProgram::slot_dbus_ime_table_load_ok()
{
    Settings::save_ime_table_changed_flg_to_file(0);
}

void MainProgram::slot_dbus_set_charWidth_and_markMode(int charWidth, int markMode)
{
    // Icons only; the receivers ignore values outside their two states.
    m_toolbarWin->update_char_width_mode_ico(CharWidthMode(charWidth));
    m_toolbarWin->update_mark_mode_ico(MarkMode(markMode));
    m_sysTrayMenu->update_char_width_mode_ico(CharWidthMode(charWidth));
    m_sysTrayMenu->update_mark_mode_ico(MarkMode(markMode));
}

QString MainProgram::slot_dbus_get_clipboard_text()
{
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

void MainProgram::slot_dbus_open_tarnel_dir()
{
    QString program;
    switch (g_desktopType) {
    case 0:
        program = QStringLiteral("nautilus");
        break;
    case 1:
        program = QStringLiteral("caja");
        break;
    case 2:
        program = QStringLiteral("peony");
        break;
    case 3:
        program = QStringLiteral("pcmanfm");
        break;
    default:
        program = QStringLiteral("xdg-open");
        break;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments({tarnel_data_dir()});
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.startDetached();
}

void MainProgram::slot_dbus_word_freq_switch_ok(const QString &wordText, int flg)
{
    // Modal on purpose: the engine's call returns when the user has read it.
    auto *box =
        new QMessageBox(QMessageBox::NoIcon, QString(), word_freq_text(wordText, flg),
                        QMessageBox::NoButton, nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    box->setObjectName(QStringLiteral("wordFreqMessageBox"));
    QPushButton *ok = box->addButton(QStringLiteral("确定(&OK)"), QMessageBox::AcceptRole);
    box->setDefaultButton(ok);
    box->exec();
    delete box;
}

void MainProgram::slot_dbus_open_ui_setting()
{
    m_settingWin->slot_open_win();
}

void MainProgram::slot_dbus_open_advanced_setting()
{
    m_textEditWin->slot_open_textEdit_win(EDIT_SETTING);
}

void MainProgram::slot_dbus_edit_usr_table()
{
    m_textEditWin->slot_open_textEdit_win(EDIT_USER_WORD);
}

void MainProgram::slot_dbus_edit_wubi_table()
{
    m_textEditWin->slot_open_textEdit_win(EDIT_WUBI_TABLE);
}

void MainProgram::slot_dbus_edit_pinyin_table()
{
    m_textEditWin->slot_open_textEdit_win(EDIT_PINYIN_TABLE);
}

void MainProgram::slot_dbus_show_version_info()
{
    m_settingWin->slot_show_version_info();
}

void MainProgram::slot_dbus_edit_quick_table()
{
    m_textEditWin->slot_open_textEdit_win(EDIT_QUICK_TABLE);
}

void MainProgram::slot_dbus_set_recode_calib_flg(int flg)
{
    Settings::set_recodeCalib_flg(flg != 0);
    Settings::save_recode_calib_flg_to_file();
}

// ---- panel presence ------------------------------------------------------------

void MainProgram::slot_create_tarnel_panel()
{
    m_kimAgent->create_fcitx_panel();
    if (!Settings::get_hide_toolbar_flg())
        m_toolbarWin->show();
    m_sysTrayMenu->show();
}

void MainProgram::slot_fcitx_flavour_changed(FcitxFlavour flavour)
{
    m_kimAgent->set_fcitx_flavour(flavour);
    PanelStatus::set_fcitx5(flavour == FcitxFlavour::Fcitx5);
    if (flavour == FcitxFlavour::Fcitx5) {
        serve_fcitx5();
    } else if (m_servingFcitx5) {
        // fcitx 5 went away (or fcitx 4 replaced it): stand aside until an
        // engine or a new fcitx 5 asks again.
        m_servingFcitx5 = false;
        PanelStatus::set_extern_im(true);
        m_kimAgent->delete_fcitx_panel();
        m_toolbarWin->hide();
        m_sysTrayMenu->hide();
        m_inputWin->hide();
    }
}

void MainProgram::slot_setting_data_changed_to_fcitx()
{
    if (m_kimAgent->fcitx_flavour() == FcitxFlavour::Fcitx5)
        m_kimAgent->set_fcitx5_config(Settings::fcitx5_config_changes());
    else
        m_kimAgent->slot_reload_config();
}

void MainProgram::slot_relative_spot(int x, int y, int w, int h, double scale)
{
    const QRect window = x11_focused_window_rect().value_or(QRect());
    const QRect spot = relative_spot_on_screen(QRect(x, y, w, h), scale, window.topLeft());
    m_inputWin->slot_kim_SetSpotLocation(spot.x(), spot.y(), spot.width(), spot.height());
}

void MainProgram::serve_fcitx5()
{
    if (!PanelStatus::is_extern_im())
        return;
    // May wait in a nested event loop while another panel holds the name.
    if (m_kimAgent->create_fcitx_panel() != 0)
        return;
    // fcitx 5 may have gone during the waits.
    if (m_kimAgent->fcitx_flavour() != FcitxFlavour::Fcitx5) {
        m_kimAgent->delete_fcitx_panel();
        return;
    }
    m_servingFcitx5 = true;
    PanelStatus::set_extern_im(false);
    if (const std::optional<QRect> focused = x11_focused_window_rect())
        m_inputWin->slot_kim_SetSpotLocation(focused->x(), focused->y(), 0, 0);
    m_sysTrayMenu->show();
}

void MainProgram::slot_delete_tarnel_panel()
{
    m_kimAgent->delete_fcitx_panel();
    m_toolbarWin->hide();
    m_inputWin->hide();
    m_sysTrayMenu->hide();
}
