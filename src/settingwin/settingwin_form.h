// The widget tree of the settings window, built in code. Object names are
// the ones the style sheet ":/qss/settingwin.qss" and the window's binding
// table (settingwin_bindings.cpp) address, so they must not change. The form
// keeps a pointer only to what the window's own code addresses; a control
// that only its binding row reaches is found by its name.
#pragma once

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QWidget;

struct Ui_SettingWin
{
    // Window frame.
    QLabel *labelSetting = nullptr;
    QPushButton *btnClose = nullptr;
    QListWidget *listWidget = nullptr;
    QStackedWidget *stackedWidget = nullptr;
    QPushButton *btnSettingOption = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnHelp = nullptr;

    // Common.
    QWidget *pageCommon = nullptr;
    QLabel *labelCommon = nullptr;
    QLabel *labelUseAudioFile = nullptr;
    QCheckBox *ckbUseAudioFile = nullptr;

    // Advanced.
    QWidget *pageAdvance = nullptr;
    QLabel *labelAdvance = nullptr;
    QLabel *label_3 = nullptr;

    // Others.
    QWidget *pageOthers = nullptr;
    QLabel *labelOthers = nullptr;
    QLabel *label_4 = nullptr;
    QLabel *labelAutoEnPrompt = nullptr;
    QLabel *labelAutoMarkPrompt = nullptr;
    QLabel *label_5 = nullptr;
    QLineEdit *ledtAutoToHalf = nullptr;

    // Interface.
    QWidget *pageUi = nullptr;
    QLabel *labelUi = nullptr;
    QLabel *label_24 = nullptr;
    QLabel *labelLossLocate = nullptr;
    QLabel *label_26 = nullptr;
    QLabel *labelSkin = nullptr;
    QComboBox *cmbSkinSelect = nullptr;
    QFrame *frameToolbar = nullptr;
    QLabel *labelToolbar = nullptr;

    // Candidate window.
    QWidget *pageCandidateWinUi = nullptr;
    QLabel *labelCandidateWinUi = nullptr;
    QLabel *label_28 = nullptr;
    QLabel *label_29 = nullptr;
    QLabel *label_30 = nullptr;
    QLineEdit *ledtSeparateChar = nullptr;
    QCheckBox *ckbUseGradientBgColor = nullptr;
    QCheckBox *ckbUseBgImage = nullptr;
    QCheckBox *ckbUseTile = nullptr;
    QLabel *label_31 = nullptr;
    QSpinBox *spbCornerRadian = nullptr;
    QLabel *label_32 = nullptr;
    QLabel *label_33 = nullptr;
    QLabel *label_34 = nullptr;
    QLabel *label_35 = nullptr;
    QFrame *framCandidateWin = nullptr;
    QPushButton *btnCandiBgColor0 = nullptr;
    QPushButton *btnCandiBgColor1 = nullptr;
    QPushButton *btnCandiBorderColor = nullptr;
    QPushButton *btnCandiAutoWord = nullptr;
    QPushButton *btnCandiPrompt = nullptr;
    QPushButton *btnCandiBg = nullptr;

    // Candidate options.
    QWidget *pageCandidateWinOption = nullptr;
    QLabel *labelCandidateWinOption = nullptr;
    QLabel *label_36 = nullptr;
    QLabel *label_39 = nullptr;
    QLabel *label_42 = nullptr;
    QComboBox *cmb23RecodeSelect = nullptr;
    QComboBox *cmbPrevNextPage = nullptr;
    QLabel *label_37 = nullptr;
    QLabel *label_38 = nullptr;
    QLineEdit *ledt2ndRecode = nullptr;
    QLineEdit *ledt3rdRecode = nullptr;
    QLabel *label_40 = nullptr;
    QLabel *label_41 = nullptr;
    QLineEdit *ledtPrecPage = nullptr;
    QLineEdit *ledtNextPage = nullptr;

    // Shortcuts.
    QWidget *pageShortcutKey = nullptr;
    QLabel *labelShortcutKey = nullptr;
    QLabel *labelCustom = nullptr;
    QLabel *label_11 = nullptr;
    QLabel *label_12 = nullptr;
    QComboBox *cmbFunction = nullptr;
    QCheckBox *cmbCtrl = nullptr;
    QLabel *labelCtrlShif = nullptr;
    QComboBox *cmbShortcutKey = nullptr;
    QLabel *labelEasy = nullptr;
    QLabel *labelTwo = nullptr;
    QLabel *label_15 = nullptr;
    QComboBox *cmbTmpEnglish = nullptr;
    QLabel *label_13 = nullptr;
    QComboBox *cmbShortcutInput = nullptr;
    QLabel *label_16 = nullptr;
    QComboBox *cmbTmpPinyin = nullptr;
    QLabel *labelCnEn = nullptr;
    QComboBox *cmbSwitchCnEn = nullptr;
    QPushButton *btnRestoreShortcutKey = nullptr;

    // Soft keyboard and punctuation pickers (the keyboards are added by the
    // window itself).
    QWidget *pageCustomKeyChar = nullptr;
    QLabel *labelCustomKeyChar = nullptr;
    QLabel *labelPrompt_1 = nullptr;
    QWidget *pageCustomKeyMark = nullptr;
    QLabel *labelCustomKeyMark = nullptr;
    QLabel *labelPrompt_2 = nullptr;

    // Version.
    QWidget *pageVersionInfo = nullptr;
    QLabel *labelVersionInfo = nullptr;
    QLabel *label_2 = nullptr;
    QLabel *labelVersion = nullptr;
    QLabel *labelVersionNum = nullptr;
    QLabel *labelCredits = nullptr;
    QLabel *labelThanks = nullptr;
    QLabel *labelBugFeedback = nullptr;

    void setupUi(QWidget *win);
    // The text colours of the window and every control in it; the window
    // calls it when it is first polished, before its style sheet.
    void apply_text_colours(QWidget *win);
};
