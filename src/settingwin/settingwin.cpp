/*
 * Runs the settings window: a page list beside a stacked widget of pages. Each time the window
 * opens, the settings are copied into a buffer and every page is filled again; the settings are
 * written to file only on OK. Most controls are driven by a table of bindings.
 * connect_bound_controls finds each control by object name, connects its change signal to the
 * binding's setter and keeps the getter, and fill_bound_controls later pushes stored values back,
 * one page at a time. Rules that span several settings, such as background choice, skin, shortcut
 * clashes and custom keys, have slots of their own. An event filter draws the frame's active look,
 * the close button's hover and hover tips read from a text file.
 */
#include "settingwin/settingwin.h"

#include "common/csscolor.h"
#include "common/datadir.h"
#include "common/framelesschrome.h"
#include "common/globals.h"
#include "common/hidpi.h"
#include "common/lazyicon.h"
#include "common/messagebox.h"
#include "keyboard/keypad.h"
#include "settings/framelook.h"
#include "settings/settings.h"
#include "settings/shortcutkeys.h"
#include "settingwin/customkeydialog.h"
#include "settingwin/settingwin_bindings.h"
#include "settingwin/settingwin_preview.h"
#include "skin/framestyle.h"
#include "skin/skinchoice.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

// The fragment passed to open_help_page when the feedback entry of the page list is chosen.
const char *const SettingWin::kFeedbackSection = "feedback";

namespace {

// Style of the label inside the hover-tip window that eventFilter shows.
const char kTipStyle[] = "color: rgb(56, 56, 56);font: 12pt \"Ubuntu\";padding: 10px;"
                         "background-color: rgb(254, 255, 226);border: 2px solid rgb(10, 120, 203);"
                         "border-radius: 5px;";

// The skin id that skin_for must return for the candidate window to follow this window's
// background and radius settings.
const QString kDefaultSkin = QString::fromLatin1(kDefaultDataDirName);

// setting_tips.txt's line for the function list of the shortcut page.
constexpr int kFunctionListTip = 1601;

// A style sheet that only sets the text colour; it is used to tint the two candidate preview
// buttons.
QString rgb_style(const QColor &c)
{
    return QStringLiteral("color:%1;").arg(css_rgb(c));
}

// The question asked before a choice that shares keys with another function;
// empty when it shares none.
QString clash_question(ShortcutClash clash)
{
    // For ShortcutClash::None, shared stays null and an empty QString comes back; accept_choice
    // takes that as "nothing to ask".
    const char *shared = nullptr;
    if (clash == ShortcutClash::PageKeys)
        shared = "上下翻页键";
    else if (clash == ShortcutClash::SwitchKey)
        shared = "中英文切换键";
    else if (clash == ShortcutClash::RecodeKeys)
        shared = "二三重码选择键";
    return shared ? QStringLiteral("您设置的快捷键将与%1冲突，确认设置？")
                        .arg(QString::fromUtf8(shared))
                  : QString();
}

void set_items_once(QComboBox *box, const QStringList &items)
{
    // Only the item count is compared: a list of the same length keeps its items and its current
    // index across reopenings.
    if (box->count() == items.size())
        return;
    box->clear();
    box->addItems(items);
}

} // namespace

SettingWin::SettingWin(QWidget *parent) : QWidget(parent)
{
    // The form must exist before connect_form_signals looks up its controls by name.
    ui.setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    connect_form_signals();

    // The window is centred from its own rect at this point; without a primary screen the home
    // position stays at (0, 0).
    if (QScreen *screen = QGuiApplication::primaryScreen())
        m_homePos = screen->availableGeometry().center() - rect().center();

    // Each keyboard is a child of its page, so it shows only while that page is current.
    m_customCharKeyboard = new KeyPad(VK_CUSTOM_CHAR, ui.pageCustomKeyChar);
    m_customCharKeyboard->move(40, 120);
    m_customMarkKeyboard = new KeyPad(VK_CUSTOM_MARK, ui.pageCustomKeyMark);
    m_customMarkKeyboard->move(40, 120);
    connect(m_customCharKeyboard, &KeyPad::signal_custom_key_clicked, this,
            &SettingWin::slot_custom_keyboard_char_clicked);
    connect(m_customMarkKeyboard, &KeyPad::signal_custom_key_clicked, this,
            &SettingWin::slot_custom_keyboard_mark_clicked);

    // The dialog has no parent, so the destructor deletes it. Its OK signal is handled by
    // slot_custom_btn_ok_clicked.
    m_customKeyDialog = new CustomKeyDialog;
    connect(m_customKeyDialog, &CustomKeyDialog::signal_custom_ok_btn_clicked, this,
            &SettingWin::slot_custom_btn_ok_clicked);

    // The separator is stored as one Latin-1 byte: refuse what cannot be.
    ui.ledtSeparateChar->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[\\x{21}-\\x{7E}\\x{A1}-\\x{FF}]?")),
        ui.ledtSeparateChar));

    // This must run before any hover or close handling, because close_to_home and eventFilter use
    // m_tipWin and m_tipLabel.
    build_tips();

    setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
    setWindowIcon(lazy_icon(QStringLiteral(":/image/setting/logo.png")));
    setWindowTitle(QStringLiteral("青禾设置"));
    ui.labelVersionNum->setText(version_text());
    // The same value of g_cpuType that picks this edition label also removes the feedback entry in
    // update_listwidget_item.
    ui.labelVersion->setText(g_cpuType == 1 ? QStringLiteral("青禾五笔远航版")
                                            : QStringLiteral("青禾五笔Linux版　公测版"));
    // The frame starts with its inactive look until the first WindowActivate reaches eventFilter.
    chrome::show_activation(ui.labelSetting, ui.btnClose, false);

    // The window's style sheet is applied when the window is first polished
    // (see event()).

    install_frame_filters();
    move(m_homePos);
}

void SettingWin::connect_form_signals()
{
    // Spelled out rather than matched by name at run time: matching every
    // slot against every control of the ten pages was a measurable share of
    // the panel's start-up.
    connect(ui.btnClose, &QPushButton::clicked, this, &SettingWin::on_btnClose_clicked);
    // Each button and list is connected by pointer, so a renamed slot fails at compile time rather
    // than at run time.
    connect(ui.btnOk, &QPushButton::clicked, this, &SettingWin::on_btnOk_clicked);
    connect(ui.btnCancel, &QPushButton::clicked, this, &SettingWin::on_btnCancel_clicked);
    connect(ui.btnHelp, &QPushButton::clicked, this, &SettingWin::on_btnHelp_clicked);
    connect(ui.btnSettingOption, &QPushButton::clicked, this,
            &SettingWin::on_btnSettingOption_clicked);
    connect(ui.listWidget, &QListWidget::currentRowChanged, this,
            &SettingWin::on_listWidget_currentRowChanged);
    connect(ui.cmbSkinSelect, QOverload<int>::of(&QComboBox::activated), this,
            &SettingWin::on_cmbSkinSelect_activated);
    connect(ui.ckbUseGradientBgColor, &QCheckBox::toggled, this,
            &SettingWin::on_ckbUseGradientBgColor_toggled);
    connect(ui.ckbUseBgImage, &QCheckBox::toggled, this, &SettingWin::on_ckbUseBgImage_toggled);
    connect(ui.btnCandiBg, &QPushButton::clicked, this, &SettingWin::on_btnCandiBg_clicked);
    connect(ui.cmb23RecodeSelect, QOverload<int>::of(&QComboBox::activated), this,
            &SettingWin::on_cmb23RecodeSelect_activated);
    connect(ui.cmbPrevNextPage, QOverload<int>::of(&QComboBox::activated), this,
            &SettingWin::on_cmbPrevNextPage_activated);
    connect(ui.cmbFunction, QOverload<int>::of(&QComboBox::activated), this,
            &SettingWin::on_cmbFunction_activated);
    connect(ui.cmbShortcutKey, QOverload<int>::of(&QComboBox::activated), this,
            &SettingWin::on_cmbShortcutKey_activated);
    connect(ui.cmbSwitchCnEn, QOverload<int>::of(&QComboBox::activated), this,
            &SettingWin::on_cmbSwitchCnEn_activated);
    connect(ui.btnRestoreShortcutKey, &QPushButton::clicked, this,
            &SettingWin::on_btnRestoreShortcutKey_clicked);
    // Besides connecting the bound controls, this call fills m_tips, which install_frame_filters
    // reads.
    connect_bound_controls();
}

// The controls are looked up once, in one walk over the form: a lookup per
// binding would walk the ten pages again for every row.
void SettingWin::connect_bound_controls()
{
    // If two children share an object name, the one found later replaces the earlier one.
    QHash<QString, QWidget *> byName;
    for (QWidget *w : findChildren<QWidget *>())
        byName.insert(w->objectName(), w);
    QHash<int, QString> tipTexts;
    // If the tips file cannot be opened, tipTexts stays empty. Every tip is then an empty string,
    // and eventFilter shows none.
    load_tip_texts(&tipTexts);
    // The function list only picks which function the key list beside it
    // edits: it binds nothing, but has a tip of its own.
    m_tips.insert(ui.cmbFunction, tipTexts.value(kFunctionListTip));
    for (const SettingBinding &b : bindings()) {
        // An unknown name gives a null control and the row is skipped.
        QWidget *control = byName.value(QLatin1String(b.control));
        if (!control) {
            if (b.kind != ControlKind::CustomKey) // the keyboards are built, not named
                qWarning() << "settings control" << b.control << "does not exist!";
            continue;
        }
        // look.tip is a line id in the tips file; zero means the control has no tip.
        if (b.look.tip)
            m_tips.insert(control, tipTexts.value(b.look.tip));
        if (b.look.hidden)
            control->hide();
        // The row is kept by address, so the rows handed out by bindings() must outlive the
        // window.
        if (b.get)
            m_boundControls.append({&b, control});
        if (!b.set)
            continue;
        // Runs the binding's setter and then its optional after member, which is called on this
        // window, for example to refresh a preview.
        const auto store = [this, b](const QVariant &value) {
            b.set(value);
            if (b.after)
                (this->*b.after)();
        };
        switch (b.kind) {
        case ControlKind::Check:
            // The cast relies on the row's kind naming the control's real class.
            connect(static_cast<QCheckBox *>(control), &QCheckBox::toggled, this,
                    [store](bool checked) { store(checked); });
            break;
        case ControlKind::Spin:
            connect(static_cast<QSpinBox *>(control), QOverload<int>::of(&QSpinBox::valueChanged),
                    this, [store](int value) { store(value); });
            break;
        case ControlKind::ComboIndex: {
            auto *box = static_cast<QComboBox *>(control);
            // activated can report an index outside the list; such an index is dropped rather than
            // stored.
            connect(box, QOverload<int>::of(&QComboBox::activated), this, [box, store](int index) {
                if (index >= 0 && index < box->count())
                    store(index);
            });
            break;
        }
        case ControlKind::ComboText: {
            auto *box = static_cast<QComboBox *>(control);
            // This kind stores the item's text instead of its index.
            connect(box, QOverload<int>::of(&QComboBox::activated), this,
                    [box, store](int index) { store(box->itemText(index)); });
            break;
        }
        case ControlKind::LineText:
            // textChanged also fires on setText, so fill_bound_controls stores the same text back
            // through this setter.
            connect(static_cast<QLineEdit *>(control), &QLineEdit::textChanged, this,
                    [store](const QString &text) { store(text); });
            break;
        case ControlKind::ColourButton:
            connect(static_cast<QPushButton *>(control), &QPushButton::clicked, this,
                    [this, b, store] {
                        QColor c;
                        if (pick_color(b.get().value<QColor>(), &c))
                            store(c);
                    });
            break;
        case ControlKind::FontButton:
            connect(static_cast<QPushButton *>(control), &QPushButton::clicked, this,
                    [this, b, store] {
                        // ok stays false when the font dialog is cancelled, and then nothing is
                        // stored.
                        bool ok = false;
                        const QFont font =
                            QFontDialog::getFont(&ok, b.get().value<QFont>(), this, QString(),
                                                 QFontDialog::DontUseNativeDialog);
                        if (ok)
                            store(font);
                    });
            break;
        case ControlKind::ImageButton:
        case ControlKind::FunctionKey:
        case ControlKind::CustomKey:
        case ControlKind::Button:
            // These kinds have named slots of their own; a row of one of these kinds that carries
            // a setter gets only this warning.
            qWarning() << "settings control" << b.control << "needs a slot of its own!";
            break;
        }
    }
}

// Setting a control emits its change signal, so the setters run again with
// the values they already hold: harmless, and the previews follow.
void SettingWin::fill_bound_controls(const QWidget *page)
{
    for (const auto &[binding, control] : m_boundControls) {
        // Only the controls on the given page are filled, so each init_*_page call refreshes its
        // own page.
        if (!page->isAncestorOf(control))
            continue;
        const QVariant value = binding->get();
        switch (binding->kind) {
        case ControlKind::Check:
            static_cast<QCheckBox *>(control)->setChecked(value.toBool());
            break;
        case ControlKind::Spin:
            static_cast<QSpinBox *>(control)->setValue(value.toInt());
            break;
        case ControlKind::ComboIndex:
            // activated fires only on a user's choice, so setting the index here does not run the
            // combo's setter.
            static_cast<QComboBox *>(control)->setCurrentIndex(value.toInt());
            break;
        case ControlKind::LineText:
            static_cast<QLineEdit *>(control)->setText(value.toString());
            break;
        default: // the dialogs show the value when they open
            break;
        }
    }
}

void SettingWin::enable_function_keys()
{
    // The disable-all flag greys out both the function list and its key list.
    const bool disableAll = Settings::get_disableAllCsk_flg();
    ui.cmbFunction->setEnabled(!disableAll);
    ui.cmbShortcutKey->setEnabled(!disableAll);
}

void SettingWin::ensure_styled()
{
    // The logo, the text colours and the style sheet are applied once per window.
    if (m_styled)
        return;
    m_styled = true;
    ui.label_2->setPixmap(
        pixmap_for_ratio(QStringLiteral(":/image/setting/logo.png"), devicePixelRatioF()));
    ui.apply_text_colours(this);
    QFile qss(QStringLiteral(":/qss/settingwin.qss"));
    // If the sheet cannot be read, the window stays unstyled and only a warning is logged.
    if (qss.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(qss.readAll()));
    else
        qWarning() << "open qss file failed!";
}

bool SettingWin::event(QEvent *event)
{
    // The window's sheet restyles every control on every page, about half
    // of the panel's start-up work; it waits until the window is polished
    // the first time (shown, grabbed or measured), before its children are.
    if (event->type() == QEvent::Polish)
        ensure_styled();
    return QWidget::event(event);
}

SettingWin::~SettingWin()
{
    delete m_customKeyDialog; // created without a parent
    // The tip window has no parent; the tip label is its child and is deleted with it.
    delete m_tipWin;
}

// ---- page list ------------------------------------------------------------------

void SettingWin::update_listwidget_item()
{
    struct Entry
    {
        PageItem id;
        const char *text;
        bool header;
    };
    // Entries appear in this order. Header entries are bold, and the others carry the group icon.
    // Each id indexes both m_items and the page array in on_listWidget_currentRowChanged.
    static const Entry entries[] = {
        {ITEM_COMMON, "常用选项", true},
        {ITEM_ADVANCE, "高级选项", false},
        {ITEM_OTHERS, "其他设置", false},
        {ITEM_UI, "界面设置", true},
        {ITEM_CANDIDATE_WIN_UI, "候选窗界面", false},
        {ITEM_CANDIDATE_WIN_OPTION, "候选窗选项", false},
        {ITEM_SHORTCUT_KEY, "设置快捷键", true},
        {ITEM_CUSTOM_KEY_CHAR, "定义软键盘", false},
        {ITEM_CUSTOM_KEY_MARK, "自定义标点", false},
        {ITEM_VERSION_INFO, "版本信息", true},
        {ITEM_BUG_FEEDBACK, "问题反馈", true},
    };
    const bool showAll = Settings::is_show_all_group();
    if (m_groupIcon.isNull())
        m_groupIcon = QIcon(QStringLiteral(":/image/setting/group.png"));

    // With signals blocked, clearing and refilling the list does not switch pages halfway through.
    const QSignalBlocker blocker(ui.listWidget);
    ui.listWidget->clear();
    // Entries that are skipped must leave a null in m_items, so select_item_of can fall back to
    // row 0 for them.
    for (QListWidgetItem *&item : m_items)
        item = nullptr;
    for (const Entry &e : entries) {
        const bool uiPage =
            e.id == ITEM_UI || e.id == ITEM_CANDIDATE_WIN_UI || e.id == ITEM_CANDIDATE_WIN_OPTION;
        // In the short mode, the three interface pages are left out of the list.
        if (uiPage && !showAll)
            continue;
        if (e.id == ITEM_BUG_FEEDBACK && g_cpuType == 1)
            continue;
        auto *item = new QListWidgetItem(QString::fromUtf8(e.text));
        if (e.header) {
            QFont bold = ui.listWidget->font();
            bold.setBold(true);
            item->setFont(bold);
        } else {
            item->setIcon(m_groupIcon);
        }
        // Rows shift when entries are skipped, so each row keeps its page id. For example, without
        // the interface pages, "设置快捷键" sits at row 3 but still carries ITEM_SHORTCUT_KEY.
        item->setData(Qt::UserRole, int(e.id));
        item->setSizeHint(QSize(0, 36));
        ui.listWidget->addItem(item);
        m_items[e.id] = item;
    }
    ui.btnSettingOption->setText(showAll ? QStringLiteral("显示【常用】选项")
                                         : QStringLiteral("显示【所有】选项"));
    // Signals were blocked during the rebuild, so the page, the row and m_lastPageRow are set here
    // directly.
    ui.stackedWidget->setCurrentWidget(ui.pageCommon);
    ui.listWidget->setCurrentRow(0);
    m_lastPageRow = 0;
}

void SettingWin::on_listWidget_currentRowChanged(int row)
{
    QListWidgetItem *item = ui.listWidget->item(row);
    if (!item)
        return;
    // The array is indexed by page id in enum order; the feedback id has no page.
    QWidget *pages[PAGE_ITEM_COUNT] = {
        ui.pageCommon,
        ui.pageAdvance,
        ui.pageOthers,
        ui.pageUi,
        ui.pageCandidateWinUi,
        ui.pageCandidateWinOption,
        ui.pageShortcutKey,
        ui.pageCustomKeyChar,
        ui.pageCustomKeyMark,
        ui.pageVersionInfo,
        nullptr,
    };
    const int id = item->data(Qt::UserRole).toInt();
    if (id == ITEM_BUG_FEEDBACK) {
        open_help_page(QString::fromLatin1(kFeedbackSection));
        // The entry is a link, not a page: the page on show stays selected.
        const QSignalBlocker blocker(ui.listWidget);
        // The row is restored with signals blocked, so this handler does not run again.
        ui.listWidget->setCurrentRow(m_lastPageRow);
        return;
    }
    // Ids outside the page range are ignored; the feedback id was handled above.
    if (id < 0 || id >= ITEM_BUG_FEEDBACK)
        return;
    // A keyboard's buttons are refreshed before its page is shown.
    if (id == ITEM_CUSTOM_KEY_CHAR)
        m_customCharKeyboard->update_keyboard_button();
    else if (id == ITEM_CUSTOM_KEY_MARK)
        m_customMarkKeyboard->update_keyboard_button();
    ui.stackedWidget->setCurrentWidget(pages[id]);
    m_lastPageRow = row;
}

void SettingWin::on_btnSettingOption_clicked()
{
    Settings::switch_group_mode();
    update_listwidget_item();
}

void SettingWin::select_item_of(int id)
{
    // An id whose entry is not listed falls back to row 0.
    QListWidgetItem *item = (id >= 0 && id < PAGE_ITEM_COUNT) ? m_items[id] : nullptr;
    const int row = item ? ui.listWidget->row(item) : 0;
    ui.listWidget->setCurrentRow(row);
    on_listWidget_currentRowChanged(row); // also when the row did not change
}

// ---- opening ----------------------------------------------------------------------

void SettingWin::open_common()
{
    // The buffer is filled before the pages are refilled from the bindings.
    Settings::copy_all_setting_data_to_buffer();
    // This also rebuilds the page list, which selects row 0 and the common page.
    slot_init_all_setting_page();
    show();
    raise();
    activateWindow();
}

void SettingWin::slot_open_win()
{
    open_common();
    {
        // The list row and the stacked page are set separately, so the row is changed with signals
        // blocked. setCurrentIndex(0) on the stack shows the common page.
        const QSignalBlocker blocker(ui.listWidget);
        ui.listWidget->setCurrentRow(0);
    }
    ui.stackedWidget->setCurrentIndex(0);
    m_lastPageRow = 0;
}

void SettingWin::slot_show_version_info()
{
    open_common();
    select_item_of(ITEM_VERSION_INFO);
}

void SettingWin::slot_open_advanced_settting_page()
{
    open_common();
    {
        const QSignalBlocker blocker(ui.listWidget);
        // Row 1 is always the advanced entry, because the two entries before the interface pages
        // are never skipped.
        ui.listWidget->setCurrentRow(1);
    }
    ui.stackedWidget->setCurrentWidget(ui.pageAdvance);
    m_lastPageRow = 1;
}

void SettingWin::slot_init_all_setting_page()
{
    // The list is rebuilt first, so the page filling below starts from row 0.
    update_listwidget_item();
    init_common_page();
    init_advance_page();
    init_others_page();
    init_shortcut_page();
    init_ui_page();
    init_candidate_win_page();
    init_candidate_option_page();
}

// ---- filling the pages ----------------------------------------------------------

void SettingWin::init_common_page()
{
    fill_bound_controls(ui.pageCommon);
    // These two controls are hidden again every time the page is filled.
    ui.labelUseAudioFile->hide();
    ui.ckbUseAudioFile->hide();
}

void SettingWin::init_advance_page()
{
    fill_bound_controls(ui.pageAdvance);
}

void SettingWin::init_others_page()
{
    fill_bound_controls(ui.pageOthers);
    ui.label_5->hide();
    ui.ledtAutoToHalf->hide();
}

void SettingWin::init_shortcut_page()
{
    // The function list must hold an entry before the key list is built from its current index.
    set_items_once(ui.cmbFunction, Settings::get_customShortcutFunction_display_names());
    if (ui.cmbFunction->currentIndex() < 0)
        ui.cmbFunction->setCurrentIndex(0);
    update_shortcut_key_list();
    update_single_key_lists();
    set_items_once(ui.cmbSwitchCnEn, Settings::get_cnEnSwitchShortcutKey_display_names());
    // The combo lists are filled first, so the bound indexes land on existing items.
    fill_bound_controls(ui.pageShortcutKey);
    enable_function_keys();
}

void SettingWin::init_ui_page()
{
    fill_bound_controls(ui.pageUi);
    fill_skin_list();
}

void SettingWin::init_candidate_win_page()
{
    fill_bound_controls(ui.pageCandidateWinUi);
    // apply_background_rules may show background buttons; update_fram_candidate_win runs after it
    // to hide them again for a skin other than the default.
    apply_background_rules();
    update_fram_candidate_win();
}

void SettingWin::init_candidate_option_page()
{
    // The lists are filled before fill_bound_controls, because setting an index on an empty combo
    // selects nothing.
    set_items_once(ui.cmb23RecodeSelect, Settings::get_recodeSelectShortcutKey_display_names());
    set_items_once(ui.cmbPrevNextPage, Settings::get_candiPageShortcutKey_display_names());
    fill_bound_controls(ui.pageCandidateWinOption);
}

// ---- previews ---------------------------------------------------------------------

void SettingWin::fill_skin_list()
{
    const QStringList skins = Settings::scan_exist_skin();
    // The scanned skin list is saved back before the choices are built from it.
    Settings::save_exist_skin(skins);
    ui.cmbSkinSelect->clear();
    // An item's data is the choice it stores, its text what the user reads.
    for (const QString &choice : skin_choices(skins))
        ui.cmbSkinSelect->addItem(skin_choice_label(choice), choice);
    // If the stored skin is not among the choices, the list keeps its first item, and the preview
    // follows that item.
    const int idx = ui.cmbSkinSelect->findData(Settings::get_cur_skin_id());
    if (idx >= 0)
        ui.cmbSkinSelect->setCurrentIndex(idx);
    update_toolbar_preview(ui.cmbSkinSelect->currentData().toString());
}

void SettingWin::update_toolbar_preview(const QString &choice)
{
    const QString skinId = DesktopColorScheme::skin_for(choice);
    const QString path = skin_dir_for(skinId) + QStringLiteral("toolbar.png");
    // A skin may ship its own preview picture; otherwise the preview is
    // drawn from the skin's toolbar pieces, so it shows what the toolbar
    // will look like.
    if (QFile::exists(path)) {
        // The pixmap is cleared so that only the skin's own picture, set as a border image, shows.
        ui.labelToolbar->setPixmap(QPixmap());
        ui.labelToolbar->setGeometry(15, 25, 300, 40);
        ui.labelToolbar->setStyleSheet(QStringLiteral("border-image:url(%1);").arg(path));
        return;
    }
    const qreal ratio = devicePixelRatioF();
    QPixmap preview = compose_toolbar_preview(skinId, ratio);
    const int room = ui.frameToolbar->width() - 30;
    // For example, a 330-pixel frame leaves room for 300 logical pixels. At ratio 2, a preview
    // wider than 600 device pixels is scaled to 600, and its ratio is set again because
    // scaledToWidth does not keep it.
    if (preview.width() > room * ratio) {
        preview = preview.scaledToWidth(qRound(room * ratio), Qt::SmoothTransformation);
        preview.setDevicePixelRatio(ratio);
    }
    ui.labelToolbar->setStyleSheet(QString());
    ui.labelToolbar->setPixmap(preview);
    if (!preview.isNull()) {
        // The logical size of the preview; the label is centred vertically in the frame.
        const QSize shown = (QSizeF(preview.size()) / ratio).toSize();
        ui.labelToolbar->setGeometry(15, (ui.frameToolbar->height() - shown.height()) / 2,
                                     shown.width(), shown.height());
    }
}

void SettingWin::show_background_buttons(bool gradient)
{
    // A gradient uses the two colour buttons; a plain colour or an image uses the single
    // background button.
    ui.btnCandiBg->setVisible(!gradient);
    ui.btnCandiBgColor0->setVisible(gradient);
    ui.btnCandiBgColor1->setVisible(gradient);
}

// The page's controls follow the stored background flags and the skin: only
// the skin "default" draws the candidate window from these settings.
void SettingWin::apply_background_rules()
{
    const bool gradient = Settings::get_use_gradient_color_flg();
    const bool image = Settings::get_use_bg_image_flg();
    // The button reads "背景图" only when an image is used without a gradient.
    ui.btnCandiBg->setText(image && !gradient ? QStringLiteral("背景图")
                                              : QStringLiteral("背景色"));
    show_background_buttons(gradient);

    const bool defaultSkin =
        DesktopColorScheme::skin_for(Settings::get_cur_skin_id()) == kDefaultSkin;
    ui.spbCornerRadian->setEnabled(defaultSkin);
    ui.ckbUseGradientBgColor->setEnabled(defaultSkin);
    ui.ckbUseBgImage->setEnabled(defaultSkin);
    // Tiling applies only to a background image, so it is enabled only for the default skin with
    // an image and no gradient.
    ui.ckbUseTile->setEnabled(defaultSkin && image && !gradient);
}

void SettingWin::update_fram_candidate_win()
{
    // With another skin, the preview loses its frame style and every background and border button
    // is hidden. The text colours below still apply.
    if (DesktopColorScheme::skin_for(Settings::get_cur_skin_id()) != kDefaultSkin) {
        ui.btnCandiBg->hide();
        ui.btnCandiBgColor0->hide();
        ui.btnCandiBgColor1->hide();
        ui.btnCandiBorderColor->hide();
        ui.framCandidateWin->setStyleSheet(QString());
    } else {
        ui.framCandidateWin->setStyleSheet(
            candidate_frame_style(QStringLiteral("framCandidateWin"), frame_look_from_settings()));
        show_background_buttons(Settings::get_use_gradient_color_flg());
        ui.btnCandiBorderColor->show();
    }
    ui.btnCandiAutoWord->setStyleSheet(rgb_style(Settings::get_candidate_word_text_color()));
    ui.btnCandiPrompt->setStyleSheet(rgb_style(Settings::get_candidate_prompt_text_color()));
}

// ---- shortcut lists -------------------------------------------------------------

void SettingWin::update_shortcut_key_list()
{
    // Without a current function, the list is built for function 0.
    const int func = qMax(0, ui.cmbFunction->currentIndex());
    QVector<CombineShortcutKey> assigned;
    // assigned holds one key per function, indexed by the function's value, as free_ctrl_keys
    // expects.
    for (int f = 0; f < CUSTOM_SHORTCUT_FUNCTION_COUNT; ++f)
        assigned << Settings::get_customShortcutFunc_shortcutkey(CustomShortcutFunction(f));
    ui.cmbShortcutKey->clear();
    for (const CombineShortcutKey key : free_ctrl_keys(CustomShortcutFunction(func), assigned))
        ui.cmbShortcutKey->addItem(Settings::get_combineShortcutKey_name(key), int(key));
    // When the function's key is not in the list, the first item is selected.
    ui.cmbShortcutKey->setCurrentIndex(
        qMax(0, ui.cmbShortcutKey->findData(int(assigned.value(func)))));
}

void SettingWin::fill_single_key_list(QComboBox *box, SingleShortcutKey current,
                                      SingleShortcutKey other1, SingleShortcutKey other2)
{
    box->clear();
    for (const SingleShortcutKey key : free_single_keys(other1, other2))
        box->addItem(Settings::get_singleShortcutKey_name(key), int(key));
    // If current is not among the free keys, the first item is selected.
    box->setCurrentIndex(qMax(0, box->findData(int(current))));
}

void SettingWin::update_single_key_lists()
{
    const SingleShortcutKey english = Settings::get_tmp_english_shortcutkey();
    const SingleShortcutKey quick = Settings::get_quick_input_shortcutkey();
    const SingleShortcutKey pinyin = Settings::get_tmp_pinyin_shortcutkey();
    // Each of the three lists leaves out the keys held by the other two.
    fill_single_key_list(ui.cmbTmpEnglish, english, quick, pinyin);
    fill_single_key_list(ui.cmbShortcutInput, quick, english, pinyin);
    fill_single_key_list(ui.cmbTmpPinyin, pinyin, english, quick);
}

// ---- message boxes and pickers --------------------------------------------------

bool SettingWin::confirm(const QString &text, bool yesIsDefault)
{
    // Returns true only when Yes is pressed; closing the box counts as No.
    return run_message_box(this, QMessageBox::Warning, text,
                           {{QMessageBox::Yes, QStringLiteral("是(&Y)")},
                            {QMessageBox::No, QStringLiteral("否(&N)")}},
                           yesIsDefault ? QMessageBox::Yes : QMessageBox::No) == QMessageBox::Yes;
}

// A choice that shares keys with another function is taken only when the
// user agrees; otherwise the list shows the current value again.
bool SettingWin::accept_choice(ShortcutClash clash, QComboBox *box, int current)
{
    const QString question = clash_question(clash);
    // With no clash, the choice is taken without asking. A clash question defaults to No.
    if (question.isEmpty() || confirm(question, false))
        return true;
    // The stored enum value serves as the list index, so the combo's order must match the enum.
    box->setCurrentIndex(current);
    return false;
}

bool SettingWin::pick_color(const QColor &start, QColor *chosen)
{
    // An invalid start colour opens the picker on white.
    const QColor c = QColorDialog::getColor(start.isValid() ? start : QColor(Qt::white), this,
                                            QString(), QColorDialog::DontUseNativeDialog);
    if (!c.isValid())
        return false; // cancelled
    *chosen = c;
    return true;
}

// ---- frame handlers ---------------------------------------------------------------

void SettingWin::close_to_home()
{
    // The tip window is separate from this window, so it is hidden here or it would stay on
    // screen.
    m_tipWin->hide();
    m_tipShown = false;
    close();
    // Moving back after closing makes the window reopen at its home position, even after being
    // dragged.
    move(m_homePos);
}

void SettingWin::on_btnOk_clicked()
{
    // The window closes first; the buffered settings are then written to file.
    close_to_home();
    Settings::save_all_setting_data_to_file();
}

void SettingWin::on_btnCancel_clicked()
{
    close_to_home();
}

void SettingWin::on_btnClose_clicked()
{
    close_to_home();
}

void SettingWin::on_btnHelp_clicked()
{
    open_help_page();
}

// Firefox gets a section as a file URL with its fragment and scrolls to it.
// The desktop's handler (xdg-open) takes such a URL for a file name and would
// open nothing, so it gets the page alone.
void SettingWin::open_help_page(const QString &section)
{
    // Started with an argument list: the path never passes through a shell.
    const QString help = help_page_path();
    QString target = help;
    if (!section.isEmpty()) {
        // For example, the section "feedback" gives the help page's file URL followed by
        // "#feedback".
        QUrl url = QUrl::fromLocalFile(help);
        url.setFragment(section);
        target = url.toString(QUrl::FullyEncoded);
    }
    // An empty path means firefox is not found on PATH, and the desktop handler is used instead.
    const QString firefox = QStandardPaths::findExecutable(QStringLiteral("firefox"));
    if (!firefox.isEmpty()) {
        QProcess process;
        process.setProgram(firefox);
        process.setArguments({target});
        // Browser output is discarded so it does not mix into this program's log.
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        if (process.startDetached())
            return;
        qWarning() << firefox << "start failed!";
    }
    // This fallback opens the page without its section.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(help)))
        qWarning() << help << "open failed!";
}

// ---- interface --------------------------------------------------------------------

void SettingWin::on_cmbSkinSelect_activated(int index)
{
    // The item data holds the skin choice; an item without data is ignored.
    const QString skin = ui.cmbSkinSelect->itemData(index).toString();
    if (skin.isEmpty())
        return;
    Settings::set_cur_skin_id(skin);
    update_toolbar_preview(skin);
    // Refilling the candidate page applies the background rules and the preview of the new skin.
    init_candidate_win_page();
}

// ---- candidate window -------------------------------------------------------------

void SettingWin::on_ckbUseGradientBgColor_toggled(bool checked)
{
    if (checked) {
        Settings::set_use_gradient_color_flg(true);
        Settings::set_use_bg_image_flg(false);
        // The gradient and the image exclude each other. Unchecking the image box emits its
        // toggled(false). That handler clears the image flag again and skips the rest, because
        // this box is already checked.
        ui.ckbUseBgImage->setChecked(false);
        ui.ckbUseTile->setEnabled(false);
        show_background_buttons(true);
    } else {
        Settings::set_use_gradient_color_flg(false);
        // While the image box stays checked, its button and label stay as they are.
        if (!ui.ckbUseBgImage->isChecked()) {
            ui.btnCandiBg->setText(QStringLiteral("背景色"));
            show_background_buttons(false);
        }
    }
    update_fram_candidate_win();
}

void SettingWin::on_ckbUseBgImage_toggled(bool checked)
{
    if (checked) {
        Settings::set_use_bg_image_flg(true);
        Settings::set_use_gradient_color_flg(false);
        // Unchecking the gradient box runs its handler with false. That handler clears the
        // gradient flag and leaves the buttons alone, because the image box is checked by then.
        ui.ckbUseGradientBgColor->setChecked(false);
        ui.ckbUseTile->setEnabled(true);
        ui.btnCandiBg->setText(QStringLiteral("背景图"));
        show_background_buttons(false);
    } else {
        Settings::set_use_bg_image_flg(false);
        if (!ui.ckbUseGradientBgColor->isChecked()) {
            ui.ckbUseTile->setEnabled(false);
            ui.btnCandiBg->setText(QStringLiteral("背景色"));
            show_background_buttons(false);
        }
    }
    update_fram_candidate_win();
}

void SettingWin::on_btnCandiBg_clicked()
{
    // The image flag decides whether the button picks a file or a colour.
    if (Settings::get_use_bg_image_flg()) {
        const QString file = QFileDialog::getOpenFileName(
            this, QStringLiteral("选择背景图片"), QDir::homePath(),
            QStringLiteral("Images(*.png *.bmp *.jpg)"), nullptr, QFileDialog::DontUseNativeDialog);
        // A cancelled file dialog leaves the current image unchanged.
        if (file.isEmpty())
            return;
        Settings::set_bg_image(file);
        update_fram_candidate_win();
        return;
    }
    QColor c;
    if (!pick_color(Settings::get_bg_color(), &c))
        return;
    Settings::set_bg_color(c);
    update_fram_candidate_win();
}

// ---- candidate options ------------------------------------------------------------

void SettingWin::on_cmb23RecodeSelect_activated(int index)
{
    // Indexes outside the enum are dropped, so the cast below stays in range.
    if (index < 0 || index >= RCODE_SELECT_KEY_COUNT)
        return;
    // The choice is checked against the stored page key and switch key. If the user refuses, the
    // list goes back to the stored choice and nothing is set.
    if (!accept_choice(recode_select_clash(RcodeSelectShortcutKey(index),
                                           Settings::get_candi_page_key(),
                                           Settings::get_ceSwitchShortcutkey_shortcutkey()),
                       ui.cmb23RecodeSelect, int(Settings::get_recode_select_key())))
        return;
    Settings::set_recode_select_key(RcodeSelectShortcutKey(index));
}

void SettingWin::on_cmbPrevNextPage_activated(int index)
{
    if (index < 0 || index >= CANDI_PAGE_KEY_COUNT)
        return;
    if (!accept_choice(
            page_key_clash(CandiPageShortcutKey(index), Settings::get_recode_select_key()),
            ui.cmbPrevNextPage, int(Settings::get_candi_page_key())))
        return;
    Settings::set_candi_page_key(CandiPageShortcutKey(index));
}

// ---- shortcuts ----------------------------------------------------------------------

void SettingWin::on_cmbFunction_activated(int)
{
    // Switching the function rebuilds the key list, so the list shows that function's key and the
    // free keys.
    update_shortcut_key_list();
}

void SettingWin::on_cmbShortcutKey_activated(int index)
{
    // The key is found again by its display name across all key values. The first match is stored,
    // and a text that matches no name stores nothing.
    const QString text = ui.cmbShortcutKey->itemText(index);
    const int func = qMax(0, ui.cmbFunction->currentIndex());
    for (int v = 0; v < COMBINE_SHORTCUT_KEY_COUNT; ++v) {
        if (Settings::get_combineShortcutKey_name(CombineShortcutKey(v)) == text) {
            Settings::set_customShortcutFunc_shortcutkey(CustomShortcutFunction(func),
                                                         CombineShortcutKey(v));
            return;
        }
    }
}

void SettingWin::on_cmbSwitchCnEn_activated(int index)
{
    // Indexes outside the enum are dropped before the cast.
    if (index < 0 || index >= CN_EN_SWITCH_KEY_COUNT)
        return;
    if (!accept_choice(
            switch_key_clash(CnEnSwitchShortcutKey(index), Settings::get_recode_select_key()),
            ui.cmbSwitchCnEn, int(Settings::get_ceSwitchShortcutkey_shortcutkey())))
        return;
    Settings::set_ceSwitchShortcutkey_shortcutkey(CnEnSwitchShortcutKey(index));
}

void SettingWin::on_btnRestoreShortcutKey_clicked()
{
    // Yes is the default button for this question.
    if (!confirm(QStringLiteral("确定将快捷键都恢复成默认键值吗？"), true))
        return;
    Settings::restore_default_shortcutkey();
    // The page is refilled, so every list shows the restored keys.
    init_shortcut_page();
}

// ---- custom keys --------------------------------------------------------------------

void SettingWin::slot_custom_keyboard_char_clicked(SymbolKeyIdx keyIdx, const QString &keyName,
                                                   const CustomKeyValue &keyValue)
{
    // The index and the full value are kept, so OK can replace one pair and store the other pair
    // unchanged.
    m_customKeyIdx = keyIdx;
    m_customKeyValue = keyValue;
    m_customKeyDialog->set_custom_symbol(VK_CUSTOM_CHAR, keyName, keyValue.charNormal,
                                         keyValue.charShift);
    // exec blocks until the dialog closes. Its OK signal reaches slot_custom_btn_ok_clicked while
    // exec is still running.
    m_customKeyDialog->exec();
}

void SettingWin::slot_custom_keyboard_mark_clicked(SymbolKeyIdx keyIdx, const QString &keyName,
                                                   const CustomKeyValue &keyValue)
{
    m_customKeyIdx = keyIdx;
    m_customKeyValue = keyValue;
    m_customKeyDialog->set_custom_symbol(VK_CUSTOM_MARK, keyName, keyValue.markNormal,
                                         keyValue.markShift);
    m_customKeyDialog->exec();
}

void SettingWin::slot_custom_btn_ok_clicked(const QString &commSymbol, const QString &shiftSymbol)
{
    // The page on show tells which keyboard opened the dialog, and so which pair the symbols
    // replace.
    if (ui.stackedWidget->currentWidget() == ui.pageCustomKeyChar) {
        m_customKeyValue.charNormal = commSymbol;
        m_customKeyValue.charShift = shiftSymbol;
        m_customCharKeyboard->update_customkey_button(m_customKeyIdx, commSymbol, shiftSymbol);
    } else {
        m_customKeyValue.markNormal = commSymbol;
        m_customKeyValue.markShift = shiftSymbol;
        m_customMarkKeyboard->update_customkey_button(m_customKeyIdx, commSymbol, shiftSymbol);
    }
    qDebug() << "custom key" << int(m_customKeyIdx) << m_customKeyValue.charNormal
             << m_customKeyValue.charShift << m_customKeyValue.markNormal
             << m_customKeyValue.markShift;
    // The whole value is stored, both the character pair and the punctuation pair.
    Settings::set_custom_key_info(m_customKeyIdx, m_customKeyValue);
}

// ---- hover tips ---------------------------------------------------------------------

void SettingWin::load_tip_texts(QHash<int, QString> *texts) const
{
    const QString path = setting_tips_file_path();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning() << path << "open failed!";
        return;
    }
    // The file is shipped as UTF-8 whatever the session's locale.
    QTextStream in(&file);
    in.setCodec("UTF-8");
    // A line is used only if it starts with '1' and is at least 4 characters long. Its first four
    // characters are the id, and the text starts after one separator character. For example, "1601
    // abc" gives id 1601 and text "abc"; a literal \n in the text becomes a line break.
    const QStringList lines = in.readAll().split(QLatin1Char('\n'));
    for (QString line : lines) {
        // Lines ending in CRLF lose the carriage return before they are parsed.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.startsWith(QLatin1Char('1')) || line.size() < 4)
            continue;
        bool ok = false;
        const int id = line.left(4).toInt(&ok);
        if (!ok)
            continue;
        QString text = line.mid(5);
        text.replace(QLatin1String("\\n"), QLatin1String("\n"));
        texts->insert(id, text);
    }
}

void SettingWin::build_tips()
{
    // A separate top-level window, deleted in the destructor. Showing it without activation keeps
    // the settings window in its active look.
    m_tipWin = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_tipWin->setObjectName(QStringLiteral("settingTipWin"));
    m_tipWin->setAttribute(Qt::WA_TranslucentBackground);
    m_tipWin->setAttribute(Qt::WA_ShowWithoutActivating);
    m_tipLabel = new QLabel(m_tipWin);
    m_tipLabel->setObjectName(QStringLiteral("labelTip"));
    m_tipLabel->setStyleSheet(QString::fromLatin1(kTipStyle));
}

void SettingWin::install_frame_filters()
{
    // Watching the window itself gives the activation changes; watching the close button gives its
    // hover.
    installEventFilter(this);
    ui.btnClose->installEventFilter(this);
    // The keys are const in the hash and need const_cast to install the filter.
    for (auto it = m_tips.cbegin(); it != m_tips.cend(); ++it)
        const_cast<QWidget *>(it.key())->installEventFilter(this);
}

// ---- events ---------------------------------------------------------------------------

bool SettingWin::eventFilter(QObject *watched, QEvent *event)
{
    // The window's own events are only used for repainting and are always passed on.
    if (watched == this) {
        if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
            chrome::show_activation(ui.labelSetting, ui.btnClose,
                                    event->type() == QEvent::WindowActivate);
        return QWidget::eventFilter(watched, event);
    }
    if (watched == ui.btnClose) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave)
            chrome::show_close_hover(ui.btnClose, event->type() == QEvent::Enter, isActiveWindow());
        return QWidget::eventFilter(watched, event);
    }
    // Only controls that have a tip entry are handled here; any other watched object goes straight
    // to the default handling.
    auto *control = qobject_cast<QWidget *>(watched);
    if (control && m_tips.contains(control)) {
        // A non-empty tip is shown 10 pixels right of and below the cursor. The event is consumed
        // so Qt shows no tooltip of its own; an empty tip falls through.
        if (event->type() == QEvent::ToolTip) {
            const QString tip = m_tips.value(control);
            if (!tip.isEmpty()) {
                m_tipLabel->setText(tip);
                m_tipLabel->adjustSize();
                m_tipWin->adjustSize();
                m_tipWin->move(static_cast<QHelpEvent *>(event)->globalPos() + QPoint(10, 10));
                m_tipWin->show();
                m_tipShown = true;
                return true;
            }
        } else if (event->type() == QEvent::Leave && m_tipShown) {
            m_tipWin->hide();
            m_tipShown = false;
        }
    }
    return QWidget::eventFilter(watched, event);
}
