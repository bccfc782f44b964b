// What a screen reader hears for candidates, panel buttons, keyboard keys and
// settings controls.
#include "a11y/accessibletexts.h"
#include "keyboard/keygeometry.h"
#include "keyboard/keytexts.h"

#include <QtTest>

// Registers PanelButtonState as a meta-type. QTest::addColumn<PanelButtonState> needs this to
// carry the struct in a data row.
Q_DECLARE_METATYPE(PanelButtonState)

class TestAccessibleTexts : public QObject
{
    Q_OBJECT

private slots:
    // In every row the expected name is the word exactly as given. The description joins a number
    // part taken from the label, with padding and separator removed, and a code part taken from
    // the trimmed hint, using a full-width comma. Either part is dropped when its source is empty.
    void candidate_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");

        QTest::newRow("key and hint") << "1."
                                      << "王"
                                      << "ll"
                                      << "王"
                                      << "序号 1，编码 ll";
        // An empty hint drops the code part together with the comma.
        QTest::newRow("no hint") << "2."
                                 << "五"
                                 << ""
                                 << "五"
                                 << "序号 2";
        // The window pads labels and swaps the separator for the skin's.
        QTest::newRow("padded, other separator") << " 3、  "
                                                 << "工"
                                                 << " aa "
                                                 << "工"
                                                 << "序号 3，编码 aa";
        // A letter label is kept as it is, so the number part need not be a digit.
        QTest::newRow("letter key") << "a"
                                    << "的"
                                    << ""
                                    << "的"
                                    << "序号 a";
        // With no label, only the code part is left.
        QTest::newRow("no label") << ""
                                  << "一"
                                  << "g"
                                  << "一"
                                  << "编码 g";
        // The whole word, never the shortened form a narrow cell shows.
        QTest::newRow("long word")
            << "1." << QString(130, QChar(0x4e00)) << "" << QString(130, QChar(0x4e00)) << "序号 1";
        // Mark-up characters come back literally, so the word is never read as rich text.
        QTest::newRow("word that looks like mark-up") << "1."
                                                      << "<b>"
                                                      << ""
                                                      << "<b>"
                                                      << "序号 1";
    }

    // Calls only the pure text function and builds no widget.
    void candidate()
    {
        QFETCH(QString, label);
        QFETCH(QString, word);
        QFETCH(QString, hint);
        QFETCH(QString, name);
        QFETCH(QString, description);
        const AccessibleText t = candidate_accessible_text(label, word, hint);
        QCOMPARE(t.name, name);
        QCOMPARE(t.description, description);
    }

    // Each state starts from PanelButtonState's defaults and changes only the fields its rows are
    // about. The "plain" rows show that the defaults read as Wubi, full width, Chinese
    // punctuation, simplified output and GB2312.
    void panel_button_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<PanelButtonState>("state");
        QTest::addColumn<QString>("name");

        const PanelButtonState plain;
        PanelButtonState english;
        english.inputMode = IM_ENGLISH;
        PanelButtonState caps;
        caps.capsFlg = 1;
        PanelButtonState trad;
        trad.charFont = FONT_TRAD;
        trad.inputMode = IM_PINYIN;
        // One state flips width, punctuation and character set together, so it serves all three
        // rows that test the other value.
        PanelButtonState flipped;
        flipped.charWidth = WIDTH_HALF;
        flipped.mark = MARK_EN;
        flipped.charSet = 1;
        PanelButtonState unknownMode;
        // A mode value that has no name text. Row 595 shows the button then keeps only its title,
        // with no colon and no value.
        unknownMode.inputMode = 9;

        QTest::newRow("Wubi") << "btnMode" << plain << "输入模式：五笔字型";
        QTest::newRow("English") << "btnMode" << english << "输入模式：英文";
        // The Caps flag overrides the default Wubi mode and names the mode as capital letters.
        QTest::newRow("Caps Lock") << "btnMode" << caps << "输入模式：大写字母";
        // Traditional output changes the mode text as well: the pinyin name comes back in
        // traditional characters.
        QTest::newRow("traditional output") << "btnMode" << trad << "输入模式：拼音輸入";
        QTest::newRow("unknown mode") << "btnMode" << unknownMode << "输入模式";
        QTest::newRow("full width") << "btnCharWidth" << plain << "全半角：全角";
        QTest::newRow("half width") << "btnCharWidth" << flipped << "全半角：半角";
        QTest::newRow("Chinese punctuation") << "btnMark" << plain << "标点：中文标点";
        QTest::newRow("English punctuation") << "btnMark" << flipped << "标点：英文标点";
        QTest::newRow("simplified") << "btnCharFont" << plain << "简繁输出：简体";
        QTest::newRow("traditional") << "btnCharFont" << trad << "简繁输出：繁体";
        QTest::newRow("GB2312") << "btnCharSet" << plain << "字符集：GB2312";
        QTest::newRow("GBK") << "btnCharSet" << flipped << "字符集：GBK";
        // These buttons get a fixed name whatever the state.
        QTest::newRow("settings") << "btnSetting" << plain << "设置";
        QTest::newRow("keyboard") << "btnKeyboard" << plain << "软键盘";
        QTest::newRow("search") << "btnSearch" << plain << "查询编码与释义";
        QTest::newRow("new word") << "btnGenerate" << plain << "在线造词";
        QTest::newRow("extend") << "btnMenuExtend" << plain << "切换扩展菜单";
        QTest::newRow("logo") << "btnLogo" << plain << "青禾五笔";
        // The candidate window's paging and close buttons are named by the same function.
        QTest::newRow("previous page") << "btnPrevPage" << plain << "上一页";
        QTest::newRow("next page") << "btnNextPage" << plain << "下一页";
        QTest::newRow("close") << "btnClose" << plain << "关闭";
        // An object name the function does not know gives an empty name.
        QTest::newRow("not a panel button") << "btnOk" << plain << "";
    }

    void panel_button()
    {
        QFETCH(QString, objectName);
        QFETCH(PanelButtonState, state);
        QFETCH(QString, name);
        QCOMPARE(panel_button_name(objectName, state), name);
    }

    // The name is what the key types: the normal symbol, or else the cap. The description joins
    // the cap and the shifted symbol. Special keys are named by their id instead.
    void keyboard_key_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("cap");
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");

        QTest::newRow("Greek letter") << 10 << "A"
                                      << "α"
                                      << "Α"
                                      << "α"
                                      << "键 A，上档 Α";
        QTest::newRow("only a normal symbol") << 26 << "Q"
                                              << "①"
                                              << ""
                                              << "①"
                                              << "键 Q";
        // When the normal symbol equals the cap, the cap part is dropped and only the shifted
        // symbol is left.
        QTest::newRow("symbol equals the cap") << 1 << "1"
                                               << "1"
                                               << "!"
                                               << "1"
                                               << "上档 !";
        // With no normal symbol, the name falls back to the cap, and the shifted symbol still
        // fills the description.
        QTest::newRow("only a shifted symbol") << 32 << "W"
                                               << ""
                                               << "Ω"
                                               << "W"
                                               << "上档 Ω";
        // With neither symbol, the cap becomes the name and the description is empty.
        QTest::newRow("no symbol: the cap") << 33 << "X"
                                            << ""
                                            << ""
                                            << "X"
                                            << "";
        // Special keys by function, whatever their caps print.
        QTest::newRow("backspace") << int(vkgeo::kIdBackspace) << "Back"
                                   << ""
                                   << ""
                                   << "退格"
                                   << "";
        // The space bar is named from its id even though its cap is empty.
        QTest::newRow("space bar, no cap") << int(vkgeo::kIdSpace) << ""
                                           << ""
                                           << ""
                                           << "空格"
                                           << "";
        QTest::newRow("escape") << int(vkgeo::kIdEsc) << "Esc"
                                << ""
                                << ""
                                << "退出"
                                << "";
    }

    void keyboard_key()
    {
        QFETCH(int, id);
        QFETCH(QString, cap);
        QFETCH(QString, normal);
        QFETCH(QString, shift);
        QFETCH(QString, name);
        QFETCH(QString, description);
        const AccessibleText t = keyboard_key_text(id, cap, normal, shift);
        QCOMPARE(t.name, name);
        QCOMPARE(t.description, description);
    }

    // Together the rows show that name_from_label_text trims blanks, drops a trailing half-width
    // or full-width colon, strips tags and turns a line break into a space. It also removes a
    // mnemonic ampersand while turning "&&" into a single "&".
    void label_text_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("name");

        QTest::newRow("plain") << "自动词组选项"
                               << "自动词组选项";
        QTest::newRow("full-width colon") << "候选字体："
                                          << "候选字体";
        QTest::newRow("colon and blanks") << "  Radius: "
                                          << "Radius";
        // The ampersand goes, but the letter stays inside the brackets.
        QTest::newRow("mnemonic") << "字体(&F)"
                                  << "字体(F)";
        QTest::newRow("literal ampersand") << "A&&B"
                                           << "A&B";
        // Both the tags and the colon after them are removed.
        QTest::newRow("mark-up") << "<b>透明度</b>："
                                 << "透明度";
        QTest::newRow("line break") << "候选\n字数"
                                    << "候选 字数";
        QTest::newRow("empty") << ""
                               << "";
    }

    void label_text()
    {
        QFETCH(QString, label);
        QFETCH(QString, name);
        QCOMPARE(name_from_label_text(label), name);
    }

    // label_beside returns the index of the chosen label rectangle, or -1 when there is none. It
    // prefers the nearest label on the control's row that ends at or before the control's left
    // edge, and otherwise a caption just above the control.
    void label_beside_data()
    {
        QTest::addColumn<QRect>("control");
        QTest::addColumn<QVector<QRect>>("labels");
        QTest::addColumn<int>("expected");

        const QRect combo(170, 200, 180, 28);
        QTest::newRow("label to the left") << combo << QVector<QRect>{QRect(50, 200, 110, 28)} << 0;
        // Both labels end left of x 170, one at 40 and the other at 160. The one ending at 160 is
        // nearer, so index 1 is chosen; its band of 202 to 226 lies inside the control's band of
        // 200 to 228.
        QTest::newRow("nearest of two on the row")
            << combo << QVector<QRect>{QRect(0, 200, 40, 28), QRect(60, 202, 100, 24)} << 1;
        // This label starts at y 240, below the control's band of 200 to 228, so it is not on the
        // same row.
        QTest::newRow("label on another row")
            << combo << QVector<QRect>{QRect(50, 240, 110, 28)} << -1;
        // This label starts at x 360, past the control's right end at 350, and a label on that
        // side is never taken.
        QTest::newRow("label right of the control")
            << combo << QVector<QRect>{QRect(360, 200, 80, 28)} << -1;
        // The caption starts at the control's x and ends at y 194, 6 pixels above the control's
        // top at 200.
        QTest::newRow("caption right above")
            << combo << QVector<QRect>{QRect(170, 170, 100, 24)} << 0;
        // This caption ends at y 124, 76 pixels above the control, which is too far to count.
        QTest::newRow("caption too far above")
            << combo << QVector<QRect>{QRect(170, 100, 100, 24)} << -1;
        // With both present, the row label (index 1) is chosen over the caption (index 0).
        QTest::newRow("the row wins over the caption")
            << combo << QVector<QRect>{QRect(170, 172, 100, 24), QRect(50, 200, 110, 28)} << 1;
        // A check box without text placed after its label (x 400 after 300+100).
        QTest::newRow("touching label")
            << QRect(400, 190, 28, 28) << QVector<QRect>{QRect(300, 190, 100, 28)} << 0;
        // An empty list gives -1.
        QTest::newRow("no labels") << combo << QVector<QRect>{} << -1;
    }

    void label_beside()
    {
        QFETCH(QRect, control);
        QFETCH(QVector<QRect>, labels);
        QFETCH(int, expected);
        // The leading :: reaches the free function, because inside this class the plain name
        // label_beside means this test slot.
        QCOMPARE(::label_beside(control, labels), expected);
    }
};

// QTEST_GUILESS_MAIN creates only a QCoreApplication. That is enough here, because every function
// under test works on strings and rectangles and needs no widgets.
QTEST_GUILESS_MAIN(TestAccessibleTexts)
#include "tst_accessibletexts.moc"
