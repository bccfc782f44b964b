// The toolbar window. The panel status values live in panelstatus.cpp.
#include "toolbar/toolbarwin.h"

#include "common/datadir.h"
#include "common/globals.h"
#include "common/placement.h"
#include "common/screens.h"
#include "common/sound.h"
#include "common/windowdragger.h"
#include "fcitx/fcitxcontract.h"
#include "fcitx/fcitxproperty.h"
#include "keyboard/keyinjector.h"
#include "settings/settings.h"
#include "skin/skinchoice.h"
#include "status/statustexts.h"
#include "toolbar/menumark.h"
#include "toolbar/toolbarwin_form.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QIcon>
#include <QLabel>
#include <QMenu>

namespace {

// The mode button shows text, not a picture, over a transparent border image.
const char *const kModeStyle =
    "border-image: url(:/image/transparent.png);font: 12pt \"Ubuntu\";color: rgb(55, 126, 236);";
// Applied to the label inside the floating tip window, not to Qt's own tooltips.
const char *const kTipStyle =
    "color: rgb(56, 56, 56);font: 12pt \"Ubuntu\";padding: 10px;background-color: rgb(254, 255, "
    "226);border-radius: 5px;border-width: 2px;border-style: solid;border-color: rgb(10, 120, "
    "203);";
const char *const kVkMenuStyle = "QMenu::item{color: rgb(56, 56, 56);}QMenu::item:selected{"
                                 "background-color:#DFDFDF;color: rgb(56, 56, 56)}";

// A function with no shortcut set shows a placeholder in its tip instead of an empty name.
QString shortcut_name(CustomShortcutFunction func)
{
    const QString name = Settings::get_customShortcutFunc_shortcutkey_name(func);
    return name.isEmpty() ? QStringLiteral("无") : name;
}

} // namespace

// The order matters: the form is built first so that ui is usable by everything below, and
// settings and the skin are loaded before the default position is taken, so that position uses the
// skin's size.
ToolbarWin::ToolbarWin(QWidget *parent) : QWidget(parent), ui(new Ui_ToolbarWin)
{
    build_form();

    if (g_desktopType == 1) {
        // MATE's window manager keeps drawers above panels and lets them be
        // moved; a bypassing window would vanish behind its panels.
        setWindowFlags(Qt::Drawer | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                       Qt::WindowDoesNotAcceptFocus);
    } else {
        // Bypassing the window manager keeps focus with the application being typed into.
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                       Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint);
    }
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAttribute(Qt::WA_ShowWithoutActivating);

    // Only widgets that exist at this moment are filtered; the layout menu and the tip window made
    // below are not watched.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    // Held back at a monitor's edge, it still crosses onto the next monitor
    // once the pointer has carried most of it there: placed from the press.
    new WindowDragger(
        this, WindowDragger::Grip::ChildrenAndMoves,
        [this](const QPoint &carried) { move_toolbar(carried); }, WindowDragger::Origin::Press);

    // m_extended starts as true, but slot_load_setting_data below sets it from the auto-expand
    // setting.
    m_tipShown = false;
    m_extended = true;

    // Owned by the toolbar. It takes no focus and bypasses the window manager, so slot_key_pressed
    // and slot_button_pressed have to close it.
    m_vkMenu = new QMenu(this);
    m_vkMenu->setObjectName(QStringLiteral("vkMenu"));
    m_vkMenu->setStyleSheet(QLatin1String(kVkMenuStyle));
    m_vkMenu->setWindowFlags(Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint |
                             Qt::WindowDoesNotAcceptFocus);
    m_vkActionGroup = new QActionGroup(m_vkMenu);
    m_vkActionGroup->setExclusive(true);
    const QStringList layouts = vk_menu_texts(VkMenu::Toolbar);
    for (int i = 0; i < layouts.size(); ++i) {
        QAction *act = m_vkActionGroup->addAction(layouts.at(i));
        // The stored index equals the action's position in the group, because actions are added in
        // list order.
        act->setData(i);
        m_vkMenu->addAction(act);
    }
    // Until a layout change is reported, the PC layout's row carries the tick.
    mark_menu_row(m_vkActionGroup->actions(), vk_menu_row(VK_PC));
    connect(m_vkActionGroup, &QActionGroup::triggered, this, &ToolbarWin::slot_vk_mode_triggered);

    // m_defaultPos is still (0,0) here and QPoint::isNull treats that as unset, so this first load
    // does not move the window.
    slot_load_setting_data();

    const QRect primary = screens::primary_monitor();
    // Bottom-right of the primary monitor, 50 px above its bottom. On a 1920x1080 monitor at (0,0)
    // with a 300x40 toolbar, this gives (1620, 990).
    m_defaultPos =
        primary.topLeft() + QPoint(primary.width() - width(), primary.height() - height() - 50);
    move(m_defaultPos);

    // A separate frameless window, so the tip can stand outside the toolbar's own bounds.
    m_tipWin = new QWidget(this, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                     Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint);
    m_tipWin->setObjectName(QStringLiteral("tipWin"));
    m_tipWin->setAttribute(Qt::WA_TranslucentBackground);
    m_tipWin->setAttribute(Qt::WA_ShowWithoutActivating);
    m_tipLabel = new QLabel(m_tipWin);
    m_tipLabel->setObjectName(QStringLiteral("labelTip"));
    m_tipLabel->setStyleSheet(QLatin1String(kTipStyle));
    auto *tipLayout = new QHBoxLayout(m_tipWin);
    tipLayout->setContentsMargins(0, 0, 0, 0);
    tipLayout->addWidget(m_tipLabel);

    // Writes the current modes to their files at start, so the files match PanelStatus from the
    // first moment.
    Settings::save_inputmethod_flg_to_file(PanelStatus::get_input_mode());
    Settings::save_char_trad_flg_to_file(PanelStatus::get_char_font_mode());
    Settings::save_charSet_flg_to_file(PanelStatus::get_char_set_mode());
    // Caps Lock is read from X11 once here; later changes come in through slot_kb_caps_changed.
    PanelStatus::set_caps_flg(x11_caps_lock_indicator());
}

ToolbarWin::~ToolbarWin()
{
    // Only ui needs a delete; the widgets, menus and tip window are freed by their Qt parents.
    delete ui;
}

// Connects each button by hand after setupUi, one slot per button.
void ToolbarWin::build_form()
{
    ui->setupUi(this);
    connect(ui->btnMenuExtend, &QPushButton::clicked, this, &ToolbarWin::on_btnMenuExtend_clicked);
    connect(ui->btnLogo, &QPushButton::clicked, this, &ToolbarWin::on_btnLogo_clicked);
    connect(ui->btnMode, &QPushButton::clicked, this, &ToolbarWin::on_btnMode_clicked);
    connect(ui->btnCharWidth, &QPushButton::clicked, this, &ToolbarWin::on_btnCharWidth_clicked);
    connect(ui->btnMark, &QPushButton::clicked, this, &ToolbarWin::on_btnMark_clicked);
    connect(ui->btnGenerate, &QPushButton::clicked, this, &ToolbarWin::on_btnGenerate_clicked);
    connect(ui->btnSearch, &QPushButton::clicked, this, &ToolbarWin::on_btnSearch_clicked);
    connect(ui->btnKeyboard, &QPushButton::clicked, this, &ToolbarWin::on_btnKeyboard_clicked);
    connect(ui->btnSetting, &QPushButton::clicked, this, &ToolbarWin::on_btnSetting_clicked);
    connect(ui->btnCharFont, &QPushButton::clicked, this, &ToolbarWin::on_btnCharFont_clicked);
    connect(ui->btnCharSet, &QPushButton::clicked, this, &ToolbarWin::on_btnCharSet_clicked);
}

// ---- settings and skin ------------------------------------------------------

void ToolbarWin::slot_load_setting_data()
{
    // With auto-locate on, every reload of the settings sends the toolbar back to its default
    // position.
    m_autoLocate = Settings::get_toolbar_auto_locate_flg();
    if (m_autoLocate && !m_defaultPos.isNull())
        move(m_defaultPos);
    m_autoExpand = Settings::get_toolbar_auto_expand_flg();
    // With auto-expand on the toolbar starts collapsed and opens on hover; otherwise it stays
    // extended.
    update_extend_menu(!m_autoExpand);
    m_uiAudioEffect = Settings::get_ui_audio_effect_flg();
    m_realtimeHelp = Settings::get_show_realtime_help_flg();
    m_hideToolbar = Settings::get_hide_toolbar_flg();
    // Only hides: turning the setting off does not show the toolbar from here.
    if (m_hideToolbar)
        hide();
    m_transparency = Settings::get_toolbar_transparency();
    // Transparency is a percentage: 30 gives an opacity of 0.7.
    setWindowOpacity(1.0 - m_transparency / 100.0);
    // Rebuilt on every load, so tips show the shortcut keys currently set.
    rebuild_tips();
    slot_load_skin(Settings::get_cur_skin_id());
}

// The choice is first mapped to a skin id; the same id as before does nothing. m_curSkinId is set
// before reading, so a skin that fails to read is not tried again for the same id.
void ToolbarWin::slot_load_skin(QString choice)
{
    const QString skinId = DesktopColorScheme::skin_for(choice);
    if (skinId == m_curSkinId)
        return;
    m_curSkinId = skinId;
    SkinToolBar skin;
    if (!read_skin_toolbar(skin_dir_for(skinId), &skin))
        return; // logged by the reader; the old images stay
    m_skin = skin;
    update_skin();
}

void ToolbarWin::set_border_image(QWidget *w, const QString &path)
{
    // Replaces the widget's whole style sheet with just this border image.
    w->setStyleSheet(QStringLiteral("border-image: url(%1);").arg(path));
}

void ToolbarWin::update_background()
{
    // An invalid size in the skin leaves the window at its current size.
    const QSize size = m_extended ? m_skin.size1 : m_skin.size0;
    if (size.isValid())
        resize(size);
    set_border_image(ui->frameToolbar, m_extended ? m_skin.bgImg1 : m_skin.bgImg0);
    // Growing to the right at the screen's edge must not push buttons off it.
    move_toolbar(pos());
}

void ToolbarWin::update_skin()
{
    update_background();

    // Each button's skin flag and rectangle; extended-part buttons show only while the toolbar is
    // extended.
    struct Placement
    {
        QPushButton *button;
        int flag;
        QRect geometry;
        bool extendedPart;
    } const placements[] = {
        {ui->btnMenuExtend, m_skin.btnExtMenuFlg, m_skin.btnExtMenuGeometry, false},
        {ui->btnMode, m_skin.btnModeFlg, m_skin.btnModeGeometry, false},
        {ui->btnCharWidth, m_skin.btnCharWidthFlg, m_skin.btnCharWidthGeometry, false},
        {ui->btnMark, m_skin.btnMarkFlg, m_skin.btnMarkGeometry, false},
        {ui->btnSetting, m_skin.btnSettingFlg, m_skin.btnSettingGeometry, false},
        {ui->btnGenerate, m_skin.btnGenerateFlg, m_skin.btnGenerateGeometry, true},
        {ui->btnSearch, m_skin.btnSearchFlg, m_skin.btnSearchGeometry, true},
        {ui->btnCharFont, m_skin.btnCharFontFlg, m_skin.btnCharFontGeometry, true},
        {ui->btnCharSet, m_skin.btnCharSetFlg, m_skin.btnCharSetGeometry, true},
        {ui->btnKeyboard, m_skin.btnKeyboardFlg, m_skin.btnKeyboardGeometry, true},
    };
    for (const Placement &p : placements) {
        // A flag of 0 hides the button whatever the extended state.
        if (!p.flag) {
            p.button->hide();
            continue;
        }
        p.button->setGeometry(p.geometry);
        p.button->setVisible(!p.extendedPart || m_extended);
    }
    // The logo keeps the form's place and look; its flag can only hide it.
    ui->btnLogo->setVisible(m_skin.btnLogoFlg != 0);

    // Set again on each skin load, because set_border_image styles replace whole sheets.
    ui->btnMode->setStyleSheet(QLatin1String(kModeStyle));
    // Redraws every state icon from PanelStatus using the newly loaded images.
    slot_update_input_mode_ico();
    slot_update_char_width_mode_ico();
    update_mark_mode_ico(PanelStatus::get_mark_mode());
    update_char_font_ico();
    update_char_set_ico();
    set_border_image(ui->btnSetting, m_skin.btnSettingCnImg);
    set_border_image(ui->btnGenerate, m_skin.btnGenerateImg);
    set_border_image(ui->btnSearch, m_skin.btnSearchImg);
    set_border_image(ui->btnKeyboard, m_skin.btnKeyboardImg);
    // Reapplies visibility, the extend button's image and the background for the current state.
    update_extend_menu(m_extended);
}

void ToolbarWin::update_extend_menu(bool extended)
{
    // Recorded first, because update_background picks the size and image from m_extended.
    m_extended = extended;
    // A skin that switches a button off keeps it off in the extended
    // toolbar too: the skin's place for it may be taken by something else.
    const struct
    {
        QPushButton *button;
        int flag;
    } extendedPart[] = {
        {ui->btnGenerate, m_skin.btnGenerateFlg}, {ui->btnSearch, m_skin.btnSearchFlg},
        {ui->btnCharFont, m_skin.btnCharFontFlg}, {ui->btnCharSet, m_skin.btnCharSetFlg},
        {ui->btnKeyboard, m_skin.btnKeyboardFlg},
    };
    for (const auto &b : extendedPart)
        b.button->setVisible(extended && b.flag != 0);
    // While extended the button shows its closed image, since a click would close the extension.
    set_border_image(ui->btnMenuExtend,
                     extended ? m_skin.btnExtMenuClosedImg : m_skin.btnExtMenuOpenImg);
    update_background();
}

// ---- icons and text -----------------------------------------------------------

void ToolbarWin::update_input_mode_ico(InputMode mode)
{
    // The text depends on Caps Lock and on the character font as well as on the mode; an empty
    // result keeps the old text.
    const QString text =
        input_mode_text(mode, PanelStatus::get_caps_flg(), PanelStatus::get_char_font_mode());
    if (!text.isEmpty())
        ui->btnMode->setText(text);
}

void ToolbarWin::slot_update_input_mode_ico()
{
    update_input_mode_ico(PanelStatus::get_input_mode());
}

void ToolbarWin::update_char_width_mode_ico(CharWidthMode mode)
{
    // The engine reports over D-Bus: anything but the two states is noise.
    if (mode != WIDTH_FULL && mode != WIDTH_HALF)
        return;
    set_border_image(ui->btnCharWidth,
                     mode == WIDTH_FULL ? m_skin.btnCharWidthFullImg : m_skin.btnCharWidthHalfImg);
}

void ToolbarWin::slot_update_char_width_mode_ico()
{
    update_char_width_mode_ico(PanelStatus::get_char_width_mode());
}

void ToolbarWin::update_mark_mode_ico(MarkMode mode)
{
    // Values other than the two punctuation states are ignored.
    if (mode != MARK_CN && mode != MARK_EN)
        return;
    set_border_image(ui->btnMark, mode == MARK_CN ? m_skin.btnMarkCnImg : m_skin.btnMarkEnImg);
}

void ToolbarWin::update_char_font_ico()
{
    // Every font mode other than FONT_SIMP shows the traditional image.
    set_border_image(ui->btnCharFont, PanelStatus::get_char_font_mode() == FONT_SIMP
                                          ? m_skin.btnCharFontSimpImg
                                          : m_skin.btnCharFontTradImg);
}

void ToolbarWin::update_char_set_ico()
{
    // Character set 0 shows the GB image; any other value shows the GBK image.
    set_border_image(ui->btnCharSet, PanelStatus::get_char_set_mode() == 0
                                         ? m_skin.btnCharSetGbImg
                                         : m_skin.btnCharSetGbkImg);
}

void ToolbarWin::rebuild_tips()
{
    // Keyed by widget; eventFilter shows only tips for widgets in this map.
    m_tips.clear();
    m_tips.insert(ui->btnMenuExtend, QStringLiteral("扩展菜单栏切换按钮"));
    m_tips.insert(ui->btnMode, QStringLiteral("输入模式切换按钮\n快捷键：") +
                                   shortcut_name(CSF_SWITCH_INPUT_MODE));
    m_tips.insert(ui->btnGenerate, QStringLiteral("在线造词功能按钮\n快捷键：") +
                                       shortcut_name(CSF_ONLINE_ADD_WORD));
    m_tips.insert(ui->btnSearch, QStringLiteral("查询编码与释义按钮\n快捷键：") +
                                     shortcut_name(CSF_BACK_FIND_CODE));
    m_tips.insert(ui->btnCharWidth, QStringLiteral("字符全半角切换按钮\n快捷键：Shift+空格"));
    m_tips.insert(ui->btnMark, QStringLiteral("中英文标点切换按钮\n快捷键：Ctrl+句号"));
    m_tips.insert(ui->btnKeyboard,
                  QStringLiteral("开关或切换软件盘按钮\n快捷键：") + shortcut_name(CSF_SWITCH_VKB));
    m_tips.insert(ui->btnSetting, QStringLiteral("打开设置界面按钮"));
    m_tips.insert(ui->btnCharFont, QStringLiteral("简繁体输出切换按钮\n快捷键：") +
                                       shortcut_name(CSF_SWITCH_CHTTRANS));
    m_tips.insert(ui->btnCharSet,
                  QStringLiteral("字符集切换按钮\n快捷键：") + shortcut_name(CSF_SWITCH_CHAR_SET));
}

// ---- buttons ------------------------------------------------------------------

void ToolbarWin::play_click_sound()
{
    // Only sounds when the UI audio setting is on.
    if (m_uiAudioEffect)
        Sound::play_sound(SOUND_LETTER);
}

void ToolbarWin::on_btnMenuExtend_clicked()
{
    play_click_sound();
    update_extend_menu(!m_extended);
}

// A logo click does nothing.
void ToolbarWin::on_btnLogo_clicked() {}

void ToolbarWin::on_btnMode_clicked()
{
    play_click_sound();
    // From English the mode returns to the backed-up engine mode; the two signals switch fcitx to
    // this input method and then on.
    if (PanelStatus::get_input_mode() == IM_ENGLISH) {
        // Back to the engine, in the mode the user last had there.
        update_input_mode_ico(PanelStatus::get_input_mode_bak());
        Settings::save_inputmethod_flg_to_file(PanelStatus::get_input_mode_bak());
        emit signal_fcitx_switch_inputmethod(fcitx_contract::kTriggerTarnelIm);
        emit signal_fcitx_switch_inputmethod_1();
        return;
    }
    // Cycles WUBI to WBPY to PINYIN to WUBI; any other mode goes to WUBI.
    InputMode next;
    switch (PanelStatus::get_input_mode()) {
    case IM_WUBI:
        next = IM_WBPY;
        break;
    case IM_WBPY:
        next = IM_PINYIN;
        break;
    default:
        next = IM_WUBI;
        break;
    }
    // The mode itself changes when the engine reports back; until then only
    // the text and the file say what was asked for.
    update_input_mode_ico(next);
    Settings::save_inputmethod_flg_to_file(next);
    emit signal_fcitx_switch_inputmethod_1();
}

void ToolbarWin::on_btnCharWidth_clicked()
{
    play_click_sound();
    // Only asks fcitx; the icon changes when the FullWidth property comes back through
    // slot_kim_RegisterProperties.
    emit signal_fcitx_switch_char_width(fcitx_contract::kTriggerFullWidth);
}

void ToolbarWin::on_btnMark_clicked()
{
    play_click_sound();
    // Only asks fcitx; the icon follows the reported Punc property.
    emit signal_fcitx_switch_mark(fcitx_contract::kTriggerPunc);
}

void ToolbarWin::on_btnCharFont_clicked()
{
    play_click_sound();
    // Under fcitx 5 nothing changes locally until the Chttrans property comes back.
    if (PanelStatus::is_fcitx5()) {
        // fcitx 5 converts by itself and reports the new state back.
        emit signal_fcitx_switch_char_font(fcitx_contract::kTriggerChttrans);
        return;
    }
    // Under fcitx 4 the toggle is local: from FONT_SIMP it goes to FONT_TRAD, and the mode signal
    // then carries the new value.
    slot_switch_char_font_mode(PanelStatus::get_char_font_mode() == FONT_SIMP ? FONT_TRAD
                                                                              : FONT_SIMP);
    emit signal_char_font_changed(PanelStatus::get_char_font_mode());
}

// Saves, stores and redraws; the mode text is refreshed too, because input_mode_text depends on
// the font mode.
void ToolbarWin::switch_char_font_mode(CharFontMode mode)
{
    Settings::save_char_trad_flg_to_file(mode);
    PanelStatus::set_char_font_mode(mode);
    update_char_font_ico();
    slot_update_input_mode_ico();
}

// Same as switch_char_font_mode, but also tells listeners that the font changed.
void ToolbarWin::slot_switch_char_font_mode(CharFontMode mode)
{
    switch_char_font_mode(mode);
    emit signal_switch_char_font();
}

void ToolbarWin::on_btnCharSet_clicked()
{
    play_click_sound();
    // The set is switched in PanelStatus before its icon is redrawn from there.
    switch_char_set();
    emit signal_switch_char_set();
}

void ToolbarWin::switch_char_set()
{
    PanelStatus::switch_char_set_mode();
    update_char_set_ico();
}

void ToolbarWin::on_btnGenerate_clicked()
{
    play_click_sound();
    emit signal_open_generate_word_dialog(QString(), QString());
}

void ToolbarWin::on_btnSearch_clicked()
{
    play_click_sound();
    emit signal_open_dict_query_win(QString());
}

void ToolbarWin::on_btnKeyboard_clicked()
{
    // Unlike the other buttons, no click sound plays here.
    emit signal_toggle_vk();
}

void ToolbarWin::on_btnSetting_clicked()
{
    play_click_sound();
    emit signal_open_setting_win();
}

void ToolbarWin::slot_hide_toolbar()
{
    hide();
}

// ---- fcitx status -------------------------------------------------------------

void ToolbarWin::fcitx_inputmethod_updated(FcitxImReport im)
{
    // Engine restores the backed-up mode without touching the file; Keyboard means English and is
    // saved. Other reports return before any icon refresh.
    if (im == FcitxImReport::Engine) {
        PanelStatus::set_input_mode(PanelStatus::get_input_mode_bak());
    } else if (im == FcitxImReport::Keyboard) {
        PanelStatus::set_input_mode(IM_ENGLISH);
        Settings::save_inputmethod_flg_to_file(IM_ENGLISH);
    } else {
        return;
    }
    slot_update_input_mode_ico();
}

void ToolbarWin::slot_kim_RegisterProperties(QStringList props)
{
    for (const QString &text : props) {
        const FcitxProperty prop = parse_fcitx_property(text);
        // Each string is handled by its kind; one list can update several states.
        switch (prop.kind) {
        case FcitxPropertyKind::InputMethod:
            fcitx_inputmethod_updated(prop.im);
            break;
        case FcitxPropertyKind::Chttrans:
            // With fcitx 4 the output font is ours, not fcitx's; fcitx 5
            // converts by itself.
            if (PanelStatus::is_fcitx5() && prop.charFont &&
                *prop.charFont != PanelStatus::get_char_font_mode()) {
                PanelStatus::set_char_font_mode(*prop.charFont);
                update_char_font_ico();
                emit signal_char_font_changed(*prop.charFont);
            }
            break;
        case FcitxPropertyKind::FullWidth:
            // The status is set only when the value parsed, but the icon refresh and the signal
            // happen either way.
            if (prop.charWidth)
                PanelStatus::set_char_width_mode(*prop.charWidth);
            slot_update_char_width_mode_ico();
            emit signal_btn_charWidth_clicked();
            break;
        case FcitxPropertyKind::Punc:
            // As with width, the status changes only when a value parsed, while the redraw and the
            // signal always run.
            if (prop.mark)
                PanelStatus::set_mark_mode(*prop.mark);
            update_mark_mode_ico(PanelStatus::get_mark_mode());
            emit signal_btn_mark_clicked();
            break;
        case FcitxPropertyKind::Other:
            break;
        }
    }
}

void ToolbarWin::slot_kim_UpdateProperty(QString text)
{
    const FcitxProperty prop = parse_fcitx_property(text);
    if (prop.kind == FcitxPropertyKind::InputMethod)
        fcitx_inputmethod_updated(prop.im);
    // A show request is ignored while the user has hidden the toolbar or another input method is
    // active; a hide request always hides.
    if (prop.visibility == ToolbarVisibility::Show) {
        if (!m_hideToolbar && !PanelStatus::is_extern_im())
            show();
    } else if (prop.visibility == ToolbarVisibility::Hide) {
        hide();
    }
}

void ToolbarWin::slot_kb_caps_changed(int capsFlag)
{
    // Caps Lock changes the mode text, so it is redrawn at once.
    PanelStatus::set_caps_flg(capsFlag);
    slot_update_input_mode_ico();
}

// ---- keyboard-layout menu -----------------------------------------------------

void ToolbarWin::show_keyboard_menu(const QPoint &mouse)
{
    // Placed by popup_pos within the monitor under the pointer, using the menu's size hint.
    m_vkMenu->popup(popup_pos(mouse, m_vkMenu->sizeHint(), screens::monitor_at(mouse)));
}

void ToolbarWin::slot_vk_mode_triggered(QAction *action)
{
    // Hidden first, because the menu bypasses the window manager and a triggered entry leaves it
    // open.
    m_vkMenu->hide();
    const int row = mark_chosen_row(m_vkActionGroup->actions(), action);
    // Actions outside the group give -1 and no signal; the row is cast straight to
    // VirtualKeyboardMode.
    if (row >= 0)
        emit signal_open_vk(VirtualKeyboardMode(row));
}

void ToolbarWin::slot_vk_mode_changed(VirtualKeyboardMode mode)
{
    // Moves the tick to follow a layout change made elsewhere.
    mark_menu_row(m_vkActionGroup->actions(), vk_menu_row(mode));
}

void ToolbarWin::slot_key_pressed(int key)
{
    Q_UNUSED(key);
    // Any key pressed anywhere on the display closes the menu.
    if (m_vkMenu->isVisible())
        m_vkMenu->hide();
}

void ToolbarWin::slot_button_pressed(int button)
{
    Q_UNUSED(button);
    if (!m_vkMenu->isVisible())
        return;
    // Only presses outside the menu grown by 5 px on each side close it, so a click on an entry
    // can still trigger. For a menu at (100,100) sized 200x150, a press at (96,120) keeps it open.
    if (!m_vkMenu->geometry().adjusted(-5, -5, 5, 5).contains(QCursor::pos()))
        m_vkMenu->hide();
}

// ---- placement ------------------------------------------------------------------

// The toolbar belongs to the monitor that holds its middle.
void ToolbarWin::move_toolbar(const QPoint &pos)
{
    // keep_on_monitor gets the wanted position and the current size, so a drag and a resize share
    // the same limits.
    move(screens::keep_on_monitor(pos, size()));
}

// ---- mouse, context menus and tips ----------------------------------------------

bool ToolbarWin::eventFilter(QObject *watched, QEvent *event)
{
    // Context-menu events are consumed here: the keyboard button opens the layout menu, and every
    // other watched widget asks for the panel menu.
    switch (event->type()) {
    case QEvent::ContextMenu:
        if (watched == ui->btnKeyboard)
            show_keyboard_menu(QCursor::pos());
        else
            emit signal_open_context_menu();
        return true;
    case QEvent::Enter:
        // Hover over the frame expands only with auto-expand on, and only from the collapsed
        // state, so the enter sound does not repeat.
        if (watched == ui->frameToolbar && m_autoExpand && !m_extended) {
            if (m_uiAudioEffect)
                Sound::play_sound(SOUND_ENTER);
            update_extend_menu(true);
        }
        break;
    case QEvent::Leave:
        if (watched == ui->frameToolbar && m_autoExpand && m_extended)
            update_extend_menu(false);
        // Leaving any widget that has a tip hides the shown tip, whichever widget showed it.
        if (m_tipShown && m_tips.contains(watched)) {
            m_tipWin->hide();
            m_tipShown = false;
        }
        break;
    case QEvent::ToolTip: {
        const auto it = m_tips.constFind(watched);
        if (it == m_tips.constEnd())
            break;
        // Returning true even when help is off or the tip is empty stops Qt's own tooltip for
        // every widget in the map.
        if (m_realtimeHelp && !it->isEmpty()) {
            m_tipLabel->setText(*it);
            m_tipWin->adjustSize();
            const QPoint mouse = static_cast<QHelpEvent *>(event)->globalPos();
            // Placed by tip_pos within the monitor under the pointer, 10 px from it.
            m_tipWin->move(tip_pos(mouse, m_tipWin->size(), screens::monitor_at(mouse), 10));
            m_tipWin->show();
            m_tipShown = true;
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
