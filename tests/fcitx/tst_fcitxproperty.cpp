// Status properties as fcitx 4 and fcitx 5.0.21 send them, and what the
// toolbar and the tray read from each: the fields, the switch, and its state
// when the icon word is one the panel knows.
#include "fcitx/fcitxproperty.h"

#include <QtTest>

// These registrations let the three enums serve as QTest columns and be read back with QFETCH.
Q_DECLARE_METATYPE(FcitxPropertyKind)
Q_DECLARE_METATYPE(FcitxImReport)
Q_DECLARE_METATYPE(ToolbarVisibility)

namespace {

// -1 for "no state read".
template <typename T> int or_none(const std::optional<T> &v)
{
    // Example: an optional holding MARK_EN gives int(MARK_EN), and an empty one gives -1. The int
    // columns in switches_data use this -1 to mean "no state read".
    return v ? int(*v) : -1;
}

} // namespace

class TestFcitxProperty : public QObject
{
    Q_OBJECT

private slots:
    // A property string is split on ':' into key, label, icon and tip, in that order. Text after
    // the fourth field, such as the "menu" hint, is not part of them, and missing fields come back
    // as empty strings.
    void fields_data()
    {
        QTest::addColumn<QString>("prop");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("four fields")
            << "/Fcitx/punc:英文标点:fcitx-punc-inactive:标点"
            << QStringList{"/Fcitx/punc", "英文标点", "fcitx-punc-inactive", "标点"};
        QTest::newRow("menu hint after the tip")
            << "/Fcitx/im:Tarnel:fcitx-tarnel:Tarnel:menu"
            << QStringList{"/Fcitx/im", "Tarnel", "fcitx-tarnel", "Tarnel"};
        QTest::newRow("key only") << "/Fcitx/punc" << QStringList{"/Fcitx/punc", "", "", ""};
        QTest::newRow("empty") << "" << QStringList{"", "", "", ""};
        // Five colons yield six empty pieces, and only the first four are kept.
        QTest::newRow("only colons") << ":::::" << QStringList{"", "", "", ""};
    }
    void fields()
    {
        QFETCH(QString, prop);
        QFETCH(QStringList, fields);
        const FcitxProperty p = parse_fcitx_property(prop);
        // The extra parentheses keep the braced list's commas from splitting the QCOMPARE macro
        // arguments.
        QCOMPARE((QStringList{p.key, p.label, p.icon, p.tip}), fields);
    }

    // Rules the rows pin down for fcitx 4. The engine's name as the label gives Engine and Show. A
    // label starting "Keyboard -" or "键盘 -" gives Keyboard and Keep. "us" and "No input window"
    // (in either language) give None and Hide. Any other name gives None and Keep. Rows ending in
    // a "menu,label=" hint follow fcitx 5's rules.
    void input_method_data()
    {
        QTest::addColumn<QString>("prop");
        QTest::addColumn<FcitxImReport>("im");
        QTest::addColumn<ToolbarVisibility>("visibility");
        QTest::newRow("engine, Chinese name") << "/Fcitx/im:青禾五笔:tarnel:青禾五笔"
                                              << FcitxImReport::Engine << ToolbarVisibility::Show;
        QTest::newRow("engine, English name") << "/Fcitx/im:Tarnel:fcitx-tarnel:Tarnel:menu"
                                              << FcitxImReport::Engine << ToolbarVisibility::Show;
        QTest::newRow("plain keyboard, Chinese")
            << "/Fcitx/im:键盘 - 汉语:fcitx-kbd:键盘" << FcitxImReport::Keyboard
            << ToolbarVisibility::Keep;
        QTest::newRow("plain keyboard, English")
            << "/Fcitx/im:Keyboard - English (US):fcitx-kbd:Keyboard" << FcitxImReport::Keyboard
            << ToolbarVisibility::Keep;
        QTest::newRow("us layout hides")
            << "/Fcitx/im:us:kbd:us" << FcitxImReport::None << ToolbarVisibility::Hide;
        QTest::newRow("no input window hides")
            << "/Fcitx/im:No input window:fcitx-kbd:No input window" << FcitxImReport::None
            << ToolbarVisibility::Hide;
        QTest::newRow("no input window, Chinese") << "/Fcitx/im:无输入窗口:fcitx-kbd:无输入窗口"
                                                  << FcitxImReport::None << ToolbarVisibility::Hide;
        // A known switch-less engine that is not the panel's own engine is reported as None and
        // leaves the toolbar alone.
        QTest::newRow("another engine")
            << "/Fcitx/im:拼音:fcitx-pinyin:拼音" << FcitxImReport::None << ToolbarVisibility::Keep;
        // The engine's name in the tip only: still the engine, but the
        // toolbar shows only for the name right after the key.
        QTest::newRow("engine named in the tip")
            << "/Fcitx/im:x:y:青禾五笔" << FcitxImReport::Engine << ToolbarVisibility::Keep;
        // The colon after the key is enough to make this an input-method entry; compare "key
        // without colon" in switches_data, which is Other.
        QTest::newRow("key and colon only")
            << "/Fcitx/im:" << FcitxImReport::None << ToolbarVisibility::Keep;
        // fcitx 5: any input method shows the toolbar, a layout hides it.
        QTest::newRow("fcitx 5 Wubi") << "/Fcitx/im:Wubi:fcitx-wubi::menu,label=五"
                                      << FcitxImReport::Engine << ToolbarVisibility::Show;
        // Under the fcitx 5 rules the name's language does not matter: any non-keyboard input
        // method is Engine and Show.
        QTest::newRow("fcitx 5 Wubi, Chinese name")
            << "/Fcitx/im:五笔字型:fcitx-wubi::menu,label=五" << FcitxImReport::Engine
            << ToolbarVisibility::Show;
        QTest::newRow("fcitx 5 keyboard")
            << "/Fcitx/im:Keyboard - English (US):input-keyboard-symbolic::menu,label=en"
            << FcitxImReport::Keyboard << ToolbarVisibility::Hide;
        QTest::newRow("fcitx 5 keyboard, KDE icon, Chinese name")
            << "/Fcitx/im:键盘 - 英语（美国）:input-keyboard::menu,label=us"
            << FcitxImReport::Keyboard << ToolbarVisibility::Hide;
        // "Not available" uses the keyboard icon yet is None, not Keyboard, so the icon alone does
        // not decide the report.
        QTest::newRow("fcitx 5 without input context")
            << "/Fcitx/im:Not available:input-keyboard-symbolic::menu,label=" << FcitxImReport::None
            << ToolbarVisibility::Hide;
        // A label holding the separator is still read whole.
        QTest::newRow("fcitx 5 label with a colon")
            << "/Fcitx/im:Mozc:mozc:Hiragana:menu,label=あ:B" << FcitxImReport::Engine
            << ToolbarVisibility::Show;
        // "label=" in the name but no hint: fcitx 4's rules.
        QTest::newRow("label word in a fcitx 4 name")
            << "/Fcitx/im:label=us:kbd:us" << FcitxImReport::None << ToolbarVisibility::Keep;
    }

    // imLabel is everything after "label=" up to the end of the string, including any further
    // colons. It stays empty when the hint carries no "label=" part, as fcitx 4's plain "menu"
    // does.
    void fcitx5_label_data()
    {
        QTest::addColumn<QString>("prop");
        QTest::addColumn<QString>("label");
        QTest::newRow("Wubi") << "/Fcitx/im:Wubi:fcitx-wubi::menu,label=五"
                              << "五";
        QTest::newRow("colon in the label") << "/Fcitx/im:Mozc:mozc:Hiragana:menu,label=あ:B"
                                            << "あ:B";
        QTest::newRow("empty") << "/Fcitx/im:Not available:input-keyboard::menu,label="
                               << "";
        QTest::newRow("fcitx 4") << "/Fcitx/im:Tarnel:fcitx-tarnel:Tarnel:menu"
                                 << "";
    }
    void fcitx5_label()
    {
        QFETCH(QString, prop);
        QFETCH(QString, label);
        QCOMPARE(parse_fcitx_property(prop).imLabel, label);
    }
    // Checks the kind together with the im report and visibility, so a wrong kind fails before the
    // other fields are looked at.
    void input_method()
    {
        QFETCH(QString, prop);
        QFETCH(FcitxImReport, im);
        QFETCH(ToolbarVisibility, visibility);
        const FcitxProperty p = parse_fcitx_property(prop);
        QCOMPARE(p.kind, FcitxPropertyKind::InputMethod);
        QCOMPARE(p.im, im);
        QCOMPARE(p.visibility, visibility);
        // An input-method entry never carries any of the three switch states.
        QVERIFY(!p.charFont && !p.charWidth && !p.mark);
    }

    // The kind comes from the key. The state comes from the "-active" or "-inactive" icon word,
    // which may appear anywhere in the string. Active maps to FONT_TRAD, WIDTH_FULL or MARK_CN,
    // and inactive to FONT_SIMP, WIDTH_HALF or MARK_EN. A -1 in the font, width or mark column
    // means no state.
    void switches_data()
    {
        QTest::addColumn<QString>("prop");
        QTest::addColumn<FcitxPropertyKind>("kind");
        QTest::addColumn<int>("font");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("mark");
        const auto K = [](FcitxPropertyKind k) { return k; };
        QTest::newRow("traditional")
            << "/Fcitx/chttrans:繁:fcitx-chttrans-active:简繁切换" << K(FcitxPropertyKind::Chttrans)
            << int(FONT_TRAD) << -1 << -1;
        QTest::newRow("simplified") << "/Fcitx/chttrans:简:fcitx-chttrans-inactive:简繁切换"
                                    << K(FcitxPropertyKind::Chttrans) << int(FONT_SIMP) << -1 << -1;
        QTest::newRow("full width")
            << "/Fcitx/fullwidth:全角:fcitx-fullwidth-active:全角切换"
            << K(FcitxPropertyKind::FullWidth) << -1 << int(WIDTH_FULL) << -1;
        QTest::newRow("half width")
            << "/Fcitx/fullwidth:半角:fcitx-fullwidth-inactive:全角切换"
            << K(FcitxPropertyKind::FullWidth) << -1 << int(WIDTH_HALF) << -1;
        QTest::newRow("Chinese punctuation")
            << "/Fcitx/punc:中文标点:fcitx-punc-active:标点" << K(FcitxPropertyKind::Punc) << -1
            << -1 << int(MARK_CN);
        QTest::newRow("English punctuation")
            << "/Fcitx/punc:英文标点:fcitx-punc-inactive:标点" << K(FcitxPropertyKind::Punc) << -1
            << -1 << int(MARK_EN);
        // Unknown icons leave the panel's state alone.
        QTest::newRow("unknown width icon") << "/Fcitx/fullwidth:?:other-icon:?"
                                            << K(FcitxPropertyKind::FullWidth) << -1 << -1 << -1;
        // fcitx 5.0.21's actions, as it sends them with the Wubi table.
        QTest::newRow("fcitx 5 full width punctuation")
            << "/Fcitx/punctuation:Full width punctuation:fcitx-punc-active::"
            << K(FcitxPropertyKind::Punc) << -1 << -1 << int(MARK_CN);
        // fcitx 5 names this key "/Fcitx/punctuation", and it still maps to Punc.
        QTest::newRow("fcitx 5 half width punctuation")
            << "/Fcitx/punctuation:Half width punctuation:fcitx-punc-inactive::"
            << K(FcitxPropertyKind::Punc) << -1 << -1 << int(MARK_EN);
        QTest::newRow("fcitx 5 full width")
            << "/Fcitx/fullwidth:Full width Character:fcitx-fullwidth-active::"
            << K(FcitxPropertyKind::FullWidth) << -1 << int(WIDTH_FULL) << -1;
        QTest::newRow("fcitx 5 traditional")
            << "/Fcitx/chttrans:Traditional Chinese:fcitx-chttrans-active::"
            << K(FcitxPropertyKind::Chttrans) << int(FONT_TRAD) << -1 << -1;
        // A menu action under an unknown key stays Other, even though its icon is a known keyboard
        // icon.
        QTest::newRow("fcitx 5 menu action") << "/Fcitx/keyboard-us:us:input-keyboard:us:menu"
                                             << K(FcitxPropertyKind::Other) << -1 << -1 << -1;
        // A switch key with nothing after the colon is recognised but reports no state.
        QTest::newRow("punctuation key, nothing else")
            << "/Fcitx/punc:" << K(FcitxPropertyKind::Punc) << -1 << -1 << -1;
        // Each switch keeps its order when a string names both states.
        QTest::newRow("both width words: full")
            << "/Fcitx/fullwidth:x:fcitx-fullwidth-inactive:fcitx-fullwidth-active"
            << K(FcitxPropertyKind::FullWidth) << -1 << int(WIDTH_FULL) << -1;
        // The rows with both words fix each switch's precedence. Width looks for the active word
        // first. Punctuation and font look for the inactive word first. So these three give FULL,
        // EN and SIMP whatever the words' positions.
        QTest::newRow("both punctuation words: English")
            << "/Fcitx/punc:x:fcitx-punc-active:fcitx-punc-inactive" << K(FcitxPropertyKind::Punc)
            << -1 << -1 << int(MARK_EN);
        QTest::newRow("both font words: simplified")
            << "/Fcitx/chttrans:x:fcitx-chttrans-active:fcitx-chttrans-inactive"
            << K(FcitxPropertyKind::Chttrans) << int(FONT_SIMP) << -1 << -1;
        // The first known key wins: an input-method entry is never a switch.
        QTest::newRow("input method holding a switch word")
            << "/Fcitx/im:fcitx-punc-inactive:x" << K(FcitxPropertyKind::InputMethod) << -1 << -1
            << -1;
        // Only the three switch keys are recognised; other fcitx switches are Other and carry no
        // state.
        QTest::newRow("other fcitx switch") << "/Fcitx/remind:提示:fcitx-remind-active:提示"
                                            << K(FcitxPropertyKind::Other) << -1 << -1 << -1;
        // Without a colon after it, even a known key is Other.
        QTest::newRow("key without colon")
            << "/Fcitx/punc" << K(FcitxPropertyKind::Other) << -1 << -1 << -1;
        QTest::newRow("empty") << "" << K(FcitxPropertyKind::Other) << -1 << -1 << -1;
        // The explicit length 22 makes the embedded zero byte part of the string instead of ending
        // it.
        QTest::newRow("garbage") << QString::fromUtf8("\xff\x00:fcitx-punc-inactive", 22)
                                 << K(FcitxPropertyKind::Other) << -1 << -1 << -1;
    }
    void switches()
    {
        QFETCH(QString, prop);
        QFETCH(FcitxPropertyKind, kind);
        QFETCH(int, font);
        QFETCH(int, width);
        QFETCH(int, mark);
        const FcitxProperty p = parse_fcitx_property(prop);
        QCOMPARE(p.kind, kind);
        QCOMPARE(or_none(p.charFont), font);
        QCOMPARE(or_none(p.charWidth), width);
        QCOMPARE(or_none(p.mark), mark);
        // Entries other than input methods must leave im at None and visibility at Keep.
        if (kind != FcitxPropertyKind::InputMethod) {
            QCOMPARE(p.im, FcitxImReport::None);
            QCOMPARE(p.visibility, ToolbarVisibility::Keep);
        }
    }
};

// Runs under QCoreApplication; no GUI is needed.
QTEST_GUILESS_MAIN(TestFcitxProperty)
#include "tst_fcitxproperty.moc"
