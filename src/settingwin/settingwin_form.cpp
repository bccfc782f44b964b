/*
 * Builds the settings window's whole widget tree in code, with no layouts: every control gets a
 * fixed pixel rectangle inside a fixed-size window. setupUi lays out a title strip with a close
 * button, a page list on the left beside a stacked widget, and a bar of buttons along the bottom,
 * then fills the stack one page at a time. Small helpers create each widget with its parent,
 * object name and geometry, so Qt's parent ownership deletes the whole tree with the window.
 * apply_text_colours walks the finished tree, so it has to run after setupUi.
 */
#include "settingwin/settingwin_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>

namespace {

// The window splits vertically into the title strip (36), the list-and-pages body (452) and what
// remains for the button bar: 540 - 36 - 452 = 52 pixels. Horizontally the list takes 170 and the
// stack the other 590.
constexpr int kWinWidth = 760;
constexpr int kWinHeight = 540;
constexpr int kTitleHeight = 36;
constexpr int kListWidth = 170;
constexpr int kBodyHeight = 452;

// Text is dark grey, disabled text the same grey at half strength. The
// colours go into each control's own palette rather than into the window's
// style sheet: a style-sheet colour that differs between enabled and disabled
// makes the style-sheet style hand Fusion a freshly detached palette on every
// paint, and Fusion keys its cached push-button, combo-box and spin-box
// pictures on the palette, so every repaint (hover, opening the window)
// added another picture and key to Qt's pixmap cache. A style sheet stops
// palette inheritance, hence every widget gets its own.
void set_text_colours(QWidget *win)
{
    const QColor text(56, 56, 56);
    QColor disabled = text;
    disabled.setAlpha(128);
    // findChildren searches all descendants recursively but leaves out the window itself, hence
    // the prepend. Only widgets that exist at the time of the call are touched; a widget created
    // afterwards keeps whatever palette it gets by default.
    QList<QWidget *> widgets = win->findChildren<QWidget *>();
    widgets.prepend(win);
    for (QWidget *w : qAsConst(widgets)) {
        // Starting from the widget's own palette keeps every other role and colour group as it
        // was; only the three text roles change.
        QPalette pal = w->palette();
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            // Active and Inactive get the same colour, so the text does not shift when the window
            // loses focus; only the Disabled group differs.
            pal.setColor(QPalette::Active, role, text);
            pal.setColor(QPalette::Inactive, role, text);
            pal.setColor(QPalette::Disabled, role, disabled);
        }
        w->setPalette(pal);
    }
}

// Every widget built through here is parented at birth, so its parent owns and deletes it. The
// name is read as Latin-1, which suits the plain ASCII literals passed in; the geometry is in the
// parent's coordinates.
template <typename W> W *make(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(geometry);
    return w;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    auto *l = make<QLabel>(parent, name, geometry);
    l->setText(text);
    return l;
}

// Page titles are larger and bold; the style sheet makes them black.
QLabel *title(QWidget *parent, const char *name, const QString &text)
{
    // Every page title gets the same rectangle at (30, 16), 300 by 32, and a 14-point bold font
    // against the window's 11-point base.
    auto *l = label(parent, name, text, QRect(30, 16, 300, 32));
    QFont f = l->font();
    f.setPointSize(14);
    f.setBold(true);
    l->setFont(f);
    return l;
}

QCheckBox *check(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    auto *c = make<QCheckBox>(parent, name, geometry);
    c->setText(text);
    return c;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    auto *b = make<QPushButton>(parent, name, geometry);
    b->setText(text);
    return b;
}

// The spin box clamps to lo..hi, so any value set later outside that range shows as the nearest
// bound.
QSpinBox *spin(QWidget *parent, const char *name, int lo, int hi, const QRect &geometry)
{
    auto *s = make<QSpinBox>(parent, name, geometry);
    s->setRange(lo, hi);
    return s;
}

QComboBox *combo(QWidget *parent, const char *name, const QStringList &items, const QRect &geometry)
{
    auto *c = make<QComboBox>(parent, name, geometry);
    c->addItems(items);
    return c;
}

// With a maximum length of 1 the edit takes one typed character, and QLineEdit also cuts text set
// in code down to that length.
QLineEdit *oneCharEdit(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *e = make<QLineEdit>(parent, name, geometry);
    e->setMaxLength(1);
    return e;
}

// The page is made without a parent; addWidget reparents it into the stack, which then owns it.
// Its stack index is its call order in setupUi: common 0, advanced 1, others 2, interface 3,
// candidate window 4, candidate options 5, shortcuts 6, soft keyboard 7, punctuation 8, version 9,
// so moving a page() call renumbers every page after it.
QWidget *page(QStackedWidget *stack, const char *name)
{
    auto *p = new QWidget;
    p->setObjectName(QString::fromLatin1(name));
    stack->addWidget(p);
    return p;
}

} // namespace

void Ui_SettingWin::setupUi(QWidget *win)
{
    win->setObjectName(QStringLiteral("SettingWin"));
    win->setFixedSize(kWinWidth, kWinHeight);
    QFont base = win->font();
    // The 11-point base font is set on the window and children inherit it unless they set their
    // own; the titles, the window caption and the edition label change only size and weight.
    base.setPointSize(11);
    win->setFont(base);

    // ---- frame -------------------------------------------------------------
    labelSetting = label(win, "labelSetting", QStringLiteral("青禾设置"),
                         QRect(0, 0, kWinWidth, kTitleHeight));
    labelSetting->setAlignment(Qt::AlignCenter);
    QFont titleFont = labelSetting->font();
    titleFont.setPointSize(12);
    labelSetting->setFont(titleFont);
    // The close button sits inside the title strip with a 2-pixel margin: x = 760 - 36 + 2 = 726,
    // y = 2, 32 by 32, so it ends at 758. It has no text, and with NoFocus a click does not move
    // keyboard focus to it.
    btnClose = button(win, "btnClose", QString(), QRect(kWinWidth - kTitleHeight + 2, 2, 32, 32));
    btnClose->setFocusPolicy(Qt::NoFocus);
    btnClose->setFlat(true);

    listWidget =
        make<QListWidget>(win, "listWidget", QRect(0, kTitleHeight, kListWidth, kBodyHeight));
    // The list takes no focus either; the accessible name stands in for a visible caption, which
    // the list does not have.
    listWidget->setFocusPolicy(Qt::NoFocus);
    listWidget->setIconSize(QSize(16, 16));
    listWidget->setFrameShape(QFrame::NoFrame);
    listWidget->setAccessibleName(QStringLiteral("设置页面"));
    // The stack fills the body to the right of the list: x from 170, 590 wide, the same 452 high.
    stackedWidget = make<QStackedWidget>(
        win, "stackedWidget", QRect(kListWidth, kTitleHeight, kWinWidth - kListWidth, kBodyHeight));

    // barY = 36 + 452 + 12 = 500; the 30-pixel buttons end at 530, 10 pixels above the window's
    // bottom edge.
    const int barY = kTitleHeight + kBodyHeight + 12;
    btnSettingOption = button(win, "btnSettingOption", QStringLiteral("显示【所有】选项"),
                              QRect(12, barY, 150, 30));
    // The three buttons step 95 pixels apart: 470..552, 565..647 and 660..742, leaving 18 pixels
    // to the right edge.
    btnOk = button(win, "btnOk", QStringLiteral("确认"), QRect(470, barY, 82, 30));
    btnCancel = button(win, "btnCancel", QStringLiteral("取消"), QRect(565, barY, 82, 30));
    btnHelp = button(win, "btnHelp", QStringLiteral("帮助"), QRect(660, barY, 82, 30));

    // ---- common --------------------------------------------------------------
    pageCommon = page(stackedWidget, "pageCommon");
    labelCommon = title(pageCommon, "labelCommon", QStringLiteral("常用选项"));
    // The check boxes on this page stand in two columns, at x 50 and 300, with rows 40 pixels
    // apart from y 70; their returned pointers are dropped and the page owns them.
    check(pageCommon, "ckbCodeRemind", QStringLiteral("启用编码逐渐提示"), QRect(50, 70, 220, 28));
    check(pageCommon, "ckbWordThink", QStringLiteral("启用词组联想功能"), QRect(50, 110, 220, 28));
    check(pageCommon, "ckbRemindExistWord", QStringLiteral("提示系统已有词组"),
          QRect(50, 150, 220, 28));
    check(pageCommon, "ckbAutoAdjustFreq", QStringLiteral("启动自动调频功能"),
          QRect(50, 190, 220, 28));
    check(pageCommon, "ckbSpaceFullWhenCharHalf", QStringLiteral("字符半角时空格全角"),
          QRect(300, 70, 230, 28));
    check(pageCommon, "ckbSmartMark", QStringLiteral("启用智能标点功能"), QRect(300, 110, 230, 28));
    check(pageCommon, "ckbAlertWhenEmptyCode", QStringLiteral("重码或空码时发声提示"),
          QRect(300, 150, 230, 28));
    labelUseAudioFile = label(pageCommon, "labelUseAudioFile", QStringLiteral("使用声音文件"),
                              QRect(300, 190, 100, 28));
    ckbUseAudioFile = check(pageCommon, "ckbUseAudioFile", QString(), QRect(400, 190, 28, 28));
    // Both start disabled, and the check box carries no text of its own, the label to its left
    // reading as its caption; disabled, both draw in the half-strength grey.
    labelUseAudioFile->setEnabled(false);
    ckbUseAudioFile->setEnabled(false);

    // ---- advanced ------------------------------------------------------------
    pageAdvance = page(stackedWidget, "pageAdvance");
    labelAdvance = title(pageAdvance, "labelAdvance", QStringLiteral("高级选项"));
    check(pageAdvance, "ckbRepeatCalib", QStringLiteral("重码上屏校对模式"),
          QRect(50, 70, 220, 28));
    check(pageAdvance, "ckbTypeEffect", QStringLiteral("启用打字音效功能"),
          QRect(50, 110, 220, 28));
    check(pageAdvance, "ckbShiftCommitChar", QStringLiteral("Shift+字母直接上屏"),
          QRect(50, 150, 220, 28));
    check(pageAdvance, "ckbInputStatistic", QStringLiteral("启用输入统计功能"),
          QRect(300, 70, 220, 28));
    label_3 =
        label(pageAdvance, "label_3", QStringLiteral("自动词组选项"), QRect(50, 200, 110, 28));
    // The combo box keeps this object name as it stands; its three items sit at indexes 0, 1 and 2
    // in the order listed.
    combo(pageAdvance, "ckbAutoWordGroup",
          {QStringLiteral("禁止自动造词"), QStringLiteral("关闭青禾时消失"),
           QStringLiteral("随时保存在词库")},
          QRect(170, 200, 180, 28));

    // ---- others --------------------------------------------------------------
    pageOthers = page(stackedWidget, "pageOthers");
    labelOthers = title(pageOthers, "labelOthers", QStringLiteral("其它设置"));
    label_4 =
        label(pageOthers, "label_4", QStringLiteral("自动转英文字符串"), QRect(50, 70, 140, 28));
    // Unlike ledtAutoToHalf below, this edit has no field and no length limit of its own.
    make<QLineEdit>(pageOthers, "ledtAutoToEnStr", QRect(190, 70, 330, 28));
    labelAutoEnPrompt = label(pageOthers, "labelAutoEnPrompt",
                              QStringLiteral("输入以上字符串时青禾自动转换为英文，回车后转回中文\n"
                                             "注：字符个数不能超过四个，字符串之间以半角空格分"
                                             "隔，本功能上网冲浪时非常方便。"),
                              QRect(50, 106, 480, 72));
    // The two prompt labels wrap their long text inside their fixed rectangles and are disabled so
    // that they draw as grey hint text.
    labelAutoEnPrompt->setWordWrap(true);
    labelAutoEnPrompt->setEnabled(false);
    check(pageOthers, "ckbAutoHalfMarkAfterNum", QStringLiteral("数字后自动转半角标点"),
          QRect(50, 190, 260, 28));
    labelAutoMarkPrompt = label(pageOthers, "labelAutoMarkPrompt",
                                QStringLiteral("选择此项后在中文输入模式下跟随数字后输入的逗号，"
                                               "句号等标点将会自动转为英文半角，此功能对财务人员"
                                               "来说非常方便。"),
                                QRect(50, 224, 480, 60));
    labelAutoMarkPrompt->setWordWrap(true);
    labelAutoMarkPrompt->setEnabled(false);
    label_5 = label(pageOthers, "label_5", QStringLiteral("字符"), QRect(50, 296, 50, 28));
    ledtAutoToHalf = make<QLineEdit>(pageOthers, "ledtAutoToHalf", QRect(100, 296, 200, 28));

    // ---- interface -----------------------------------------------------------
    pageUi = page(stackedWidget, "pageUi");
    labelUi = title(pageUi, "labelUi", QStringLiteral("界面设置"));
    label_24 = label(pageUi, "label_24", QStringLiteral("选项"), QRect(50, 60, 100, 26));
    check(pageUi, "ckbAutoExtend", QStringLiteral("状态栏自动缩展"), QRect(60, 92, 200, 28));
    check(pageUi, "ckbEnableUiAudioEffect", QStringLiteral("启用界面音效"),
          QRect(60, 128, 200, 28));
    check(pageUi, "ckbDispRealHelp", QStringLiteral("显示实时帮助"), QRect(300, 92, 200, 28));
    check(pageUi, "ckbHideToolbar", QStringLiteral("隐藏状态栏"), QRect(300, 128, 200, 28));
    label_26 = label(pageUi, "label_26", QStringLiteral("状态栏透明度"), QRect(60, 168, 110, 28));
    // The toolbar transparency runs 0..99, unlike the candidate window's 0..100 further down.
    spin(pageUi, "spbToolbarTransparency", 0, 99, QRect(175, 168, 70, 28));
    check(pageUi, "ckbAutoLocate", QStringLiteral("状态栏自动定位"), QRect(300, 168, 200, 28));
    labelLossLocate = label(pageUi, "labelLossLocate", QStringLiteral("无法自动定位时"),
                            QRect(300, 200, 110, 28));
    labelLossLocate->hide(); // as the list beside it (see the binding table)
    // Five fixed items, listed in index order 0 to 4.
    combo(pageUi, "cmbWhenLossLocation",
          {QStringLiteral("隐藏状态栏"), QStringLiteral("桌面左上角"), QStringLiteral("左面右上角"),
           QStringLiteral("桌面左下角"), QStringLiteral("桌面右下角")},
          QRect(410, 200, 120, 28));
    labelSkin = label(pageUi, "labelSkin", QStringLiteral("皮肤"), QRect(60, 214, 110, 28));
    // The skin list is created empty; nothing in setupUi adds its items.
    cmbSkinSelect = make<QComboBox>(pageUi, "cmbSkinSelect", QRect(175, 214, 200, 28));
    // The label inside is placed in the frame's coordinates, so on the page it sits at (60 + 15,
    // 258 + 25) = (75, 283).
    frameToolbar = make<QFrame>(pageUi, "frameToolbar", QRect(60, 258, 470, 90));
    frameToolbar->setFrameShape(QFrame::StyledPanel);
    labelToolbar = make<QLabel>(frameToolbar, "labelToolbar", QRect(15, 25, 300, 40));

    // ---- candidate window ----------------------------------------------------
    pageCandidateWinUi = page(stackedWidget, "pageCandidateWinUi");
    labelCandidateWinUi =
        title(pageCandidateWinUi, "labelCandidateWinUi", QStringLiteral("候选窗界面"));
    label_28 =
        label(pageCandidateWinUi, "label_28", QStringLiteral("候选窗样式"), QRect(50, 58, 95, 26));
    combo(pageCandidateWinUi, "cmbCandiWinMode",
          {QStringLiteral("单行"), QStringLiteral("多行"), QStringLiteral("跟随输入法")},
          QRect(150, 58, 110, 26));
    label_30 = label(pageCandidateWinUi, "label_30", QStringLiteral("候选与序号间隔符"),
                     QRect(280, 58, 135, 26));
    // A one-character edit for the separator between a candidate and its number.
    ledtSeparateChar = oneCharEdit(pageCandidateWinUi, "ledtSeparateChar", QRect(420, 58, 40, 26));
    label_29 =
        label(pageCandidateWinUi, "label_29", QStringLiteral("选项"), QRect(50, 94, 100, 26));
    ckbUseGradientBgColor = check(pageCandidateWinUi, "ckbUseGradientBgColor",
                                  QStringLiteral("使用渐变背景色"), QRect(60, 122, 160, 28));
    ckbUseBgImage = check(pageCandidateWinUi, "ckbUseBgImage", QStringLiteral("使用背景图"),
                          QRect(230, 122, 130, 28));
    ckbUseTile =
        check(pageCandidateWinUi, "ckbUseTile", QStringLiteral("平铺"), QRect(370, 122, 100, 28));
    label_31 =
        label(pageCandidateWinUi, "label_31", QStringLiteral("圆角弧度"), QRect(60, 160, 75, 26));
    spbCornerRadian = spin(pageCandidateWinUi, "spbCornerRadian", 0, 99, QRect(140, 160, 64, 26));
    label_32 = label(pageCandidateWinUi, "label_32", QStringLiteral("透  明  度"),
                     QRect(240, 160, 75, 26));
    spin(pageCandidateWinUi, "spbCandiTransparency", 0, 100, QRect(320, 160, 64, 26));
    label_33 =
        label(pageCandidateWinUi, "label_33", QStringLiteral("候选项数"), QRect(60, 196, 75, 26));
    // The item count starts at 1, so it never shows zero candidates, while the character count
    // below may be 0.
    spin(pageCandidateWinUi, "spbCandiItemNum", 1, 10, QRect(140, 196, 64, 26));
    label_34 =
        label(pageCandidateWinUi, "label_34", QStringLiteral("候选字数"), QRect(240, 196, 75, 26));
    spin(pageCandidateWinUi, "spbCandiCharNum", 0, 99, QRect(320, 196, 64, 26));
    label_35 = label(pageCandidateWinUi, "label_35",
                     QStringLiteral("候选窗设置 ( 点击下面的文字更换字体、字号、颜色 ）"),
                     QRect(50, 236, 500, 26));
    framCandidateWin =
        make<QFrame>(pageCandidateWinUi, "framCandidateWin", QRect(50, 268, 490, 150));
    // The font button is held only in a local, not in a field, so after setupUi it can be reached
    // only by its name.
    QPushButton *btnCandiFont = button(framCandidateWin, "btnCandiFont", QStringLiteral("更改字体"),
                                       QRect(20, 20, 120, 34));
    btnCandiAutoWord = button(framCandidateWin, "btnCandiAutoWord", QStringLiteral("自动词"),
                              QRect(160, 20, 110, 34));
    btnCandiPrompt = button(framCandidateWin, "btnCandiPrompt", QStringLiteral("提示信息"),
                            QRect(290, 20, 110, 34));
    // btnCandiBg and btnCandiBgColor0 share the exact rectangle (20, 92, 110, 34); among siblings
    // the one created later is drawn on top, so btnCandiBgColor0 covers btnCandiBg while both are
    // visible.
    btnCandiBg =
        button(framCandidateWin, "btnCandiBg", QStringLiteral("背景色"), QRect(20, 92, 110, 34));
    btnCandiBgColor0 = button(framCandidateWin, "btnCandiBgColor0", QStringLiteral("背景起色"),
                              QRect(20, 92, 110, 34));
    btnCandiBgColor1 = button(framCandidateWin, "btnCandiBgColor1", QStringLiteral("背景终色"),
                              QRect(150, 92, 110, 34));
    btnCandiBorderColor = button(framCandidateWin, "btnCandiBorderColor", QStringLiteral("边框色"),
                                 QRect(280, 92, 110, 34));
    // Flat and with a pointing-hand cursor, the seven buttons read as clickable text, which is
    // what label_35 asks the user to click.
    for (QPushButton *b : {btnCandiFont, btnCandiAutoWord, btnCandiPrompt, btnCandiBg,
                           btnCandiBgColor0, btnCandiBgColor1, btnCandiBorderColor}) {
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
    }

    // ---- candidate options ---------------------------------------------------
    pageCandidateWinOption = page(stackedWidget, "pageCandidateWinOption");
    labelCandidateWinOption =
        title(pageCandidateWinOption, "labelCandidateWinOption", QStringLiteral("候选窗选项"));
    label_36 = label(pageCandidateWinOption, "label_36", QStringLiteral("二三重码选择键"),
                     QRect(50, 70, 125, 28));
    // Both key lists on this page are created empty.
    cmb23RecodeSelect =
        make<QComboBox>(pageCandidateWinOption, "cmb23RecodeSelect", QRect(180, 70, 180, 28));
    label_37 = label(pageCandidateWinOption, "label_37", QStringLiteral("第二重码"),
                     QRect(380, 70, 60, 28));
    ledt2ndRecode = oneCharEdit(pageCandidateWinOption, "ledt2ndRecode", QRect(440, 70, 30, 28));
    label_38 = label(pageCandidateWinOption, "label_38", QStringLiteral("第三重码"),
                     QRect(475, 70, 60, 28));
    ledt3rdRecode = oneCharEdit(pageCandidateWinOption, "ledt3rdRecode", QRect(535, 70, 30, 28));
    label_39 = label(pageCandidateWinOption, "label_39", QStringLiteral("上下翻页键"),
                     QRect(50, 112, 125, 28));
    cmbPrevNextPage =
        make<QComboBox>(pageCandidateWinOption, "cmbPrevNextPage", QRect(180, 112, 180, 28));
    label_40 = label(pageCandidateWinOption, "label_40", QStringLiteral("上翻页"),
                     QRect(380, 112, 60, 28));
    ledtPrecPage = oneCharEdit(pageCandidateWinOption, "ledtPrecPage", QRect(440, 112, 30, 28));
    label_41 = label(pageCandidateWinOption, "label_41", QStringLiteral("下翻页"),
                     QRect(475, 112, 60, 28));
    ledtNextPage = oneCharEdit(pageCandidateWinOption, "ledtNextPage", QRect(535, 112, 30, 28));
    // The key names the select and page keys stand for: the engine's, set
    // with the two lists and never edited or shown here.
    for (QLineEdit *e : {ledt2ndRecode, ledt3rdRecode, ledtPrecPage, ledtNextPage})
        e->setEnabled(false);
    // The static_casts give the braced list a single element type; a mix of QLabel* and QLineEdit*
    // would not deduce a std::initializer_list.
    for (QWidget *w : {static_cast<QWidget *>(label_37), static_cast<QWidget *>(ledt2ndRecode),
                       static_cast<QWidget *>(label_38), static_cast<QWidget *>(ledt3rdRecode),
                       static_cast<QWidget *>(label_40), static_cast<QWidget *>(ledtPrecPage),
                       static_cast<QWidget *>(label_41), static_cast<QWidget *>(ledtNextPage)})
        w->hide();
    label_42 =
        label(pageCandidateWinOption, "label_42", QStringLiteral("设置"), QRect(50, 160, 100, 26));
    check(pageCandidateWinOption, "ckbCursorFollow", QStringLiteral("候选窗光标跟随"),
          QRect(60, 192, 200, 28));
    check(pageCandidateWinOption, "ckbHideCandiChinese", QStringLiteral("隐藏汉字候选框"),
          QRect(60, 228, 200, 28));
    check(pageCandidateWinOption, "ckbDispOpPrompt", QStringLiteral("显示操作提示信息"),
          QRect(300, 192, 200, 28));
    check(pageCandidateWinOption, "ckbShiftSelectRecode", QStringLiteral("用Shift键选重码"),
          QRect(300, 228, 200, 28));

    // ---- shortcuts -------------------------------------------------------------
    pageShortcutKey = page(stackedWidget, "pageShortcutKey");
    labelShortcutKey = title(pageShortcutKey, "labelShortcutKey", QStringLiteral("设置快捷键"));
    labelCustom = label(pageShortcutKey, "labelCustom", QStringLiteral("自定义快捷键"),
                        QRect(50, 54, 200, 26));
    label_11 = label(pageShortcutKey, "label_11", QStringLiteral("功能"), QRect(60, 86, 40, 28));
    cmbFunction = make<QComboBox>(pageShortcutKey, "cmbFunction", QRect(100, 86, 150, 28));
    label_12 = label(pageShortcutKey, "label_12", QStringLiteral("快捷键"), QRect(268, 86, 56, 28));
    // The Ctrl box, a QCheckBox despite its prefix, is checked and disabled, so it always shows
    // Ctrl ticked and cannot be unticked; its label is greyed to match.
    cmbCtrl = check(pageShortcutKey, "cmbCtrl", QString(), QRect(324, 86, 22, 28));
    cmbCtrl->setChecked(true);
    cmbCtrl->setEnabled(false);
    labelCtrlShif =
        label(pageShortcutKey, "labelCtrlShif", QStringLiteral("Ctrl"), QRect(346, 86, 36, 28));
    labelCtrlShif->setEnabled(false);
    cmbShortcutKey = make<QComboBox>(pageShortcutKey, "cmbShortcutKey", QRect(384, 86, 150, 28));
    check(pageShortcutKey, "ckbDisableAllShortcutKey", QStringLiteral("禁用所有快捷键"),
          QRect(60, 124, 200, 28));
    check(pageShortcutKey, "ckbDisableFullHalfKey", QStringLiteral("禁用全半角切换键"),
          QRect(300, 124, 200, 28));
    labelEasy = label(pageShortcutKey, "labelEasy", QStringLiteral("便捷功能快捷键"),
                      QRect(50, 170, 140, 26));
    labelTwo = label(pageShortcutKey, "labelTwo", QStringLiteral("便捷键连按两次输出对应符号"),
                     QRect(200, 170, 320, 26));
    label_15 =
        label(pageShortcutKey, "label_15", QStringLiteral("临时英文"), QRect(60, 206, 75, 28));
    cmbTmpEnglish = make<QComboBox>(pageShortcutKey, "cmbTmpEnglish", QRect(140, 206, 130, 28));
    label_13 =
        label(pageShortcutKey, "label_13", QStringLiteral("快捷输入"), QRect(300, 206, 75, 28));
    cmbShortcutInput =
        make<QComboBox>(pageShortcutKey, "cmbShortcutInput", QRect(380, 206, 130, 28));
    // The two-line label is 44 high from y 242 and the list beside it is 28 high from y 250, so
    // both are centred on y 264.
    label_16 = label(pageShortcutKey, "label_16", QStringLiteral("临时拼音\n生僻字"),
                     QRect(60, 242, 75, 44));
    cmbTmpPinyin = make<QComboBox>(pageShortcutKey, "cmbTmpPinyin", QRect(140, 250, 130, 28));
    labelCnEn =
        label(pageShortcutKey, "labelCnEn", QStringLiteral("中英文切换"), QRect(50, 304, 90, 28));
    cmbSwitchCnEn = make<QComboBox>(pageShortcutKey, "cmbSwitchCnEn", QRect(140, 304, 130, 28));
    // The restore button's right edge at 384 + 150 = 534 lines up with cmbShortcutKey above it.
    btnRestoreShortcutKey = button(pageShortcutKey, "btnRestoreShortcutKey",
                                   QStringLiteral("恢复默认快捷键"), QRect(384, 392, 150, 30));

    // ---- custom keys -----------------------------------------------------------
    pageCustomKeyChar = page(stackedWidget, "pageCustomKeyChar");
    // The two picker pages get only a title and a prompt from the form.
    labelCustomKeyChar =
        title(pageCustomKeyChar, "labelCustomKeyChar", QStringLiteral("自定义软键盘"));
    labelPrompt_1 = label(pageCustomKeyChar, "labelPrompt_1",
                          QStringLiteral("请点击要修改的软键盘字符"), QRect(50, 70, 400, 26));
    pageCustomKeyMark = page(stackedWidget, "pageCustomKeyMark");
    labelCustomKeyMark =
        title(pageCustomKeyMark, "labelCustomKeyMark", QStringLiteral("自定义标点"));
    labelPrompt_2 = label(pageCustomKeyMark, "labelPrompt_2",
                          QStringLiteral("请点击要修改的标点符号"), QRect(50, 70, 400, 26));

    // ---- version ---------------------------------------------------------------
    pageVersionInfo = page(stackedWidget, "pageVersionInfo");
    labelVersionInfo = title(pageVersionInfo, "labelVersionInfo", QStringLiteral("版本信息"));
    // A 96-by-96 box; with scaled contents any picture set on it is stretched to that size
    // whatever its own.
    label_2 = make<QLabel>(pageVersionInfo, "label_2", QRect(60, 80, 96, 96));
    // The logo picture is set by SettingWin::ensure_styled(), when the
    // window is first polished: nobody sees this page before that.
    label_2->setScaledContents(true);
    // The edition label and the version number line below it are created without text.
    labelVersion = make<QLabel>(pageVersionInfo, "labelVersion", QRect(180, 92, 380, 34));
    QFont editionFont = labelVersion->font();
    editionFont.setPointSize(16);
    editionFont.setBold(true);
    labelVersion->setFont(editionFont);
    labelVersionNum = make<QLabel>(pageVersionInfo, "labelVersionNum", QRect(180, 132, 380, 26));
    labelCredits = label(pageVersionInfo, "labelCredits",
                         QStringLiteral("五笔输入法面板，为 fcitx 4 与 fcitx 5 而作。"),
                         QRect(60, 220, 480, 26));
    labelThanks = label(pageVersionInfo, "labelThanks",
                        QStringLiteral("感谢所有试用并反馈问题的用户。"), QRect(60, 252, 480, 26));
    labelBugFeedback = make<QLabel>(pageVersionInfo, "labelBugFeedback", QRect(60, 300, 480, 26));
    labelBugFeedback->hide(); // the feedback page has a list row of its own
}

// A thin member wrapper, as set_text_colours lives in an unnamed namespace; it reaches only
// widgets already in the tree, so setupUi must have run first.
void Ui_SettingWin::apply_text_colours(QWidget *win)
{
    set_text_colours(win);
}
