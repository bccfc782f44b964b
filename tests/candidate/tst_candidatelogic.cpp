/*
 * Tests the pure helpers behind the candidate window: preedit escaping with the caret position,
 * window and popup placement, hint text, scaling of the reported spot, candidate row splitting and
 * window sizing. Each helper takes plain values and returns a value or small struct, so the tests
 * call it directly with table-driven rows and compare the result. No window is created. A
 * 1280x1024 screen and a 300x100 window recur in the placement rows.
 */
#include "candidate/candidatelogic.h"
#include "common/placement.h"

#include <QtTest>
#include <climits>
#include <cmath>

// Registers the parts struct so it can be a QTest data column.
Q_DECLARE_METATYPE(CandidateWindowParts)

class TestCandidateLogic : public QObject
{
    Q_OBJECT

private slots:
    void caret_escaping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pos");
        QTest::addColumn<bool>("externIm");
        QTest::addColumn<QString>("escaped");
        QTest::addColumn<int>("caret");

        QTest::newRow("plain") << "wqvb" << 2 << false << "wqvb" << 2;
        // caret is the length of the escaped text before it: "a&lt;b" is 6 units long.
        QTest::newRow("lt in the middle, caret at end") << "a<b" << 3 << false << "a&lt;b" << 6;
        QTest::newRow("gt before caret, lt after") << "a>b<c" << 2 << false << "a&gt;b&lt;c" << 5;
        QTest::newRow("space in the middle, caret at end")
            << "a b" << 3 << false << "a&nbsp;b" << 8;
        QTest::newRow("space not escaped for another IM") << "a b" << 3 << true << "a b" << 3;
        // "&lt;" (4) plus "&nbsp;" (6) plus "a" (1) gives 11.
        QTest::newRow("both") << "< a" << 3 << false << "&lt;&nbsp;a" << 11;
        QTest::newRow("caret before escapes") << "a b<" << 1 << false << "a&nbsp;b&lt;" << 1;
        // "&" first, or an entity the user typed would be shown decoded.
        QTest::newRow("typed entity stays text") << "&lt;" << 4 << false << "&amp;lt;" << 8;
        QTest::newRow("amp before caret, lt after") << "a&b<c" << 2 << false << "a&amp;b&lt;c" << 6;
        QTest::newRow("amp after caret") << "a b&" << 2 << false << "a&nbsp;b&amp;" << 7;
        QTest::newRow("amp for another IM") << "&&" << 1 << true << "&amp;&amp;" << 5;
        // pos is clamped to the range 0 through the code-point count before any escaping.
        QTest::newRow("negative caret clamps to start") << "ab" << -7 << false << "ab" << 0;
        QTest::newRow("caret past the end clamps") << "ab" << 99 << false << "ab" << 2;
        // fcitx counts code points; 𠀀 is one character but two UTF-16 units.
        QTest::newRow("astral char before caret")
            << QString::fromUtf8("𠀀a") << 1 << false << QString::fromUtf8("𠀀a") << 2;
        // One code point before the caret counts as two UTF-16 units, then "&nbsp;" adds 6, giving
        // 8.
        QTest::newRow("astral char then space")
            << QString::fromUtf8("𠀀 b") << 2 << false << QString::fromUtf8("𠀀&nbsp;b") << 8;
    }
    void caret_escaping()
    {
        QFETCH(QString, text);
        QFETCH(int, pos);
        QFETCH(bool, externIm);
        QFETCH(QString, escaped);
        QFETCH(int, caret);
        const PreeditCaretText r = escape_preedit_caret(text, pos, externIm);
        QCOMPARE(r.before + r.after, escaped);
        QCOMPARE(r.caretPos, caret);
        // before ends exactly at the caret, so caretPos is always its length.
        QCOMPARE(r.before.size(), caret);
        // The caret never splits a surrogate pair.
        QVERIFY(r.before.isEmpty() || !r.before.back().isHighSurrogate());
    }

    void no_caret_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("hash") << "#abc";
    }
    void no_caret()
    {
        QFETCH(QString, text);
        // Empty text or text led by '#' has no caret, reported as -1.
        QCOMPARE(escape_preedit_caret(text, 1, false).caretPos, -1);
    }

    void hidden_caret_keeps_width()
    {
        // Only the colour changes, so the label's layout stays the same.
        QString v = caret_mark(true), h = caret_mark(false);
        QCOMPARE(v, QStringLiteral("<font color=\"#377EEC\"> |</font>"));
        QVERIFY(h != v);
        QVERIFY(h.endsWith(QStringLiteral(" |</font>")));
        // Only a leading '#' is dropped from the shown text; one inside stays.
        QCOMPARE(preedit_display_text("#abc"), QStringLiteral("abc"));
        QCOMPARE(preedit_display_text("a#c"), QStringLiteral("a#c"));
    }

    void spot_placement_data()
    {
        QTest::addColumn<QPoint>("spot");
        QTest::addColumn<int>("spotH");
        QTest::addColumn<QPoint>("expected");
        // Window 300x100 on a 1280x1024 screen.
        QTest::newRow("update: below") << QPoint(100, 200) << -1 << QPoint(100, 210);
        // x is clamped to 1280 - 300 = 980, and the window goes above the spot because below would
        // leave the screen.
        QTest::newRow("update: bottom-right corner")
            << QPoint(1200, 1000) << -1 << QPoint(980, 870);
        QTest::newRow("update: exactly fits, strict comparison")
            << QPoint(980, 924) << -1 << QPoint(980, 934);
        // A set puts the window 10 px below the rectangle's bottom: 200 + 20 + 10 = 230.
        QTest::newRow("set: below the rectangle") << QPoint(100, 200) << 20 << QPoint(100, 230);
        QTest::newRow("set: bottom-right corner") << QPoint(1200, 1000) << 20 << QPoint(980, 890);
        // Extremes a broken peer may send: no overflow, and a spot off the
        // screen still puts the window on it.
        QTest::newRow("update: int max") << QPoint(INT_MAX, INT_MAX) << -1 << QPoint(980, 924);
        // INT_MIN + INT_MAX is -1, so y is 9. x is clamped to 0.
        QTest::newRow("set: int min, tall rectangle")
            << QPoint(INT_MIN, INT_MIN) << INT_MAX << QPoint(0, INT_MIN + INT_MAX + 10);
    }
    void spot_placement()
    {
        QFETCH(QPoint, spot);
        QFETCH(int, spotH);
        QFETCH(QPoint, expected);
        QCOMPARE(candidate_window_pos(spot, spotH, QSize(300, 100), QRect(0, 0, 1280, 1024)),
                 expected);
    }

    void keep_on_screen_and_popup()
    {
        const QRect screen(0, 0, 1280, 1024);
        const QSize win(300, 100);
        // x 1100 is pulled back to 980 so the 300-wide window ends at the screen's edge.
        QCOMPARE(keep_candidate_inside(QPoint(1100, 500), win, screen), QPoint(980, 500));
        QCOMPARE(keep_candidate_inside(QPoint(100, 950), win, screen), QPoint(100, 920));
        QCOMPARE(keep_candidate_inside(QPoint(100, 100), win, screen), QPoint(100, 100));

        // The dictionary popup: 15 px from the mouse.
        QCOMPARE(tip_pos(QPoint(100, 100), QSize(200, 150), screen, 15), QPoint(115, 115));
        // Too far right and down: x goes to 1280 - 200 = 1080 and the popup goes above, 1000 - 150
        // - 15 = 835.
        QCOMPARE(tip_pos(QPoint(1200, 1000), QSize(200, 150), screen, 15), QPoint(1080, 835));
        // Too close to the top to go above: stays below even if cut off.
        QCOMPARE(tip_pos(QPoint(10, 100), QSize(200, 1000), screen, 15), QPoint(25, 115));
    }

    void hint_text_data()
    {
        QTest::addColumn<QString>("preedit");
        QTest::addColumn<bool>("candidates");
        QTest::addColumn<int>("tempEnglish");
        QTest::addColumn<int>("recode");
        QTest::addColumn<quint32>("random");
        QTest::addColumn<QString>("expected");
        const QString title = QStringLiteral("【青禾五笔Linux版】");
        QTest::newRow("temp English key alone, no candidates")
            << ";" << false << 59 << 1 << 0u << "[ 按回车输出英文，Esc放弃。 ]";
        QTest::newRow("temp English key alone, candidates")
            << ";" << true << 59 << 1 << 0u << "[ 临时英文 ]";
        QTest::newRow("temp English with text, select keys 2")
            << ";ab" << true << 59 << 2 << 0u << "[ 空格选1, ,选2, .选3 ]";
        QTest::newRow("temp English with text, no candidates")
            << ";ab" << false << 59 << 2 << 0u << "[ 按回车输出英文，Esc放弃。 ]";
        QTest::newRow("temp English with unknown select key falls back to the title")
            << ";ab" << true << 59 << 9 << 0u << title;
        QTest::newRow("capital letter") << "Abc" << true << 0 << 1 << 0u << "[ 临时英文 ]";
        QTest::newRow("no temp English key: a Chinese first char is not it")
            << QString::fromUtf8("中") << true << 0 << 1 << 1u << "【设置：鼠标右键点击窗口】";
        // The random value is taken modulo 25, so 25 shows tip 0, the edition title.
        QTest::newRow("random 25 wraps to 0") << "ab" << true << 0 << 1 << 25u << title;
        QTest::newRow("random 2") << "ab" << true << 0 << 1 << 2u << "【Del+序号 词组删除】";
        // Only entry 0 of the custom function keys has a name other than "无". Tips tied to other
        // entries fall back to the title, as rows 7 and 19 show.
        QTest::newRow("random 6 with a key")
            << "ab" << true << 0 << 1 << 6u << "【Ctrl+/ 反查编码】";
        QTest::newRow("random 7 without a key") << "ab" << true << 0 << 1 << 7u << title;
        QTest::newRow("random 19 without a key") << "ab" << true << 0 << 1 << 19u << title;
        QTest::newRow("random 21 temp pinyin")
            << "ab" << true << 0 << 1 << 21u << "【反引号( ` )  临时拼音/生癖字输入】";
        QTest::newRow("random 22 shift")
            << "ab" << true << 0 << 1 << 22u << "【Shift 切换中/英文】";
        QTest::newRow("random 23")
            << "ab" << true << 0 << 4 << 23u << "【左/右Shift 选择二三重码】";
        QTest::newRow("random 24") << "ab" << true << 0 << 1 << 24u << "【-/= 候选词上下翻页】";
        QTest::newRow("temp pinyin key alone")
            << "`" << true << 0 << 1 << 0u << "[ 临时拼音/生癖字 ]";
    }
    void hint_text()
    {
        QFETCH(QString, preedit);
        QFETCH(bool, candidates);
        QFETCH(int, tempEnglish);
        QFETCH(int, recode);
        QFETCH(quint32, random);
        QFETCH(QString, expected);
        HintInputs in;
        in.preedit = preedit;
        in.hasCandidates = candidates;
        in.tempEnglishKey = tempEnglish;
        in.tempEnglishName = QStringLiteral("分号( ; )");
        in.tempPinyinKey = 96;
        in.tempPinyinName = QStringLiteral("反引号( ` )");
        in.recodeSelectKey = recode;
        in.candiPageKey = 0;
        in.cnEnSwitch = 3;
        // Thirteen entries, each indexed by the hint code.
        for (int f = 0; f < 13; ++f)
            in.customFuncKeyNames << QStringLiteral("无");
        in.customFuncKeyNames[0] = QStringLiteral("Ctrl+/");
        in.editionTitle = edition_title(0);
        QCOMPARE(candiwin_hint_text(in, random), expected);
    }

    void relative_spot_data()
    {
        QTest::addColumn<QRect>("relative");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QRect>("screen");
        // The relative rectangle is scaled, then offset by the origin (100, 200): at scale 2, (10,
        // 20, 2, 16) becomes (120, 240, 4, 32).
        QTest::newRow("scale 1") << QRect(10, 20, 2, 16) << 1.0 << QRect(110, 220, 2, 16);
        QTest::newRow("scale 2") << QRect(10, 20, 2, 16) << 2.0 << QRect(120, 240, 4, 32);
        // 4.5 and 22.5 come out as 4 and 22.
        QTest::newRow("fractional") << QRect(10, 20, 3, 15) << 1.5 << QRect(115, 230, 4, 22);
        QTest::newRow("zero scale is 1") << QRect(10, 20, 2, 16) << 0.0 << QRect(110, 220, 2, 16);
        // Zero, negative, NaN and huge scales all act as 1.
        QTest::newRow("negative scale is 1")
            << QRect(10, 20, 2, 16) << -2.0 << QRect(110, 220, 2, 16);
        QTest::newRow("NaN scale is 1")
            << QRect(10, 20, 2, 16) << std::nan("") << QRect(110, 220, 2, 16);
        QTest::newRow("absurd scale is 1")
            << QRect(10, 20, 2, 16) << 1e300 << QRect(110, 220, 2, 16);
        // A negative size gives an empty rectangle at the offset position.
        QTest::newRow("negative size is empty")
            << QRect(QPoint(10, 20), QSize(-5, -5)) << 1.0 << QRect(110, 220, 0, 0);
    }
    void relative_spot()
    {
        QFETCH(QRect, relative);
        QFETCH(double, scale);
        QFETCH(QRect, screen);
        QCOMPARE(relative_spot_on_screen(relative, scale, QPoint(100, 200)), screen);
    }

    void highlighted_candidate_data()
    {
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        QTest::newRow("first") << 0 << 5 << 0;
        QTest::newRow("moved") << 3 << 5 << 3;
        QTest::newRow("last") << 4 << 5 << 4;
        // A cursor outside 0 through count - 1, or an empty table, highlights entry 0.
        QTest::newRow("no cursor") << -1 << 5 << 0;
        QTest::newRow("past the page") << 5 << 5 << 0;
        QTest::newRow("empty table") << 0 << 0 << 0;
    }
    void highlighted_candidate()
    {
        QFETCH(int, cursor);
        QFETCH(int, count);
        QFETCH(int, index);
        QCOMPARE(::highlighted_candidate(cursor, count), index);
    }

    void shown_display_mode_data()
    {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("wireHint");
        QTest::addColumn<int>("shown");
        const int row = CANDIWIN_HORIZONTAL, column = CANDIWIN_VERTICAL;
        const int follow = CANDIWIN_FOLLOW_FRAMEWORK;
        // The user's choice wins over whatever fcitx asks for.
        QTest::newRow("row chosen, column asked") << row << 1 << row;
        QTest::newRow("column chosen, row asked") << column << 2 << column;
        QTest::newRow("column chosen, nothing asked") << column << 0 << column;
        // Following: the hint decides, one row without one.
        QTest::newRow("follow, column asked") << follow << 1 << column;
        QTest::newRow("follow, row asked") << follow << 2 << row;
        QTest::newRow("follow, nothing asked") << follow << 0 << row;
        QTest::newRow("follow, unknown hint") << follow << 7 << row;
        QTest::newRow("follow, negative hint") << follow << -1 << row;
    }
    void shown_display_mode()
    {
        QFETCH(int, chosen);
        QFETCH(int, wireHint);
        QFETCH(int, shown);
        QCOMPARE(
            int(::shown_display_mode(CandiWinDispMode(chosen), framework_layout_hint(wireHint))),
            shown);
    }

    // The cells of a lookup table: complete pairs only, room kept for the
    // user's count, never more cells than the window has.
    void candidate_rows_data()
    {
        QTest::addColumn<int>("labels");
        QTest::addColumn<int>("candidates");
        QTest::addColumn<int>("wanted");
        QTest::addColumn<bool>("externIm");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("drawn");
        QTest::addColumn<bool>("unpaired");
        QTest::addColumn<bool>("overflowing");
        // Arguments: labels, candidates, separator, wanted count, the other-IM flag, and 10 cells.
        QTest::newRow("full page") << 5 << 5 << 5 << false << 5 << 5 << 5 << false << false;
        QTest::newRow("fewer keep the room")
            << 2 << 2 << 5 << false << 2 << 5 << 2 << false << false;
        QTest::newRow("another IM shrinks") << 2 << 2 << 5 << true << 2 << 2 << 2 << false << false;
        // The room is capped at the 10 cells, even when 14 are wanted.
        QTest::newRow("room capped at the cells")
            << 2 << 2 << 14 << false << 2 << 10 << 2 << false << false;
        QTest::newRow("more than wanted") << 7 << 7 << 5 << false << 7 << 7 << 7 << false << false;
        QTest::newRow("empty") << 0 << 0 << 5 << false << 0 << 5 << 0 << false << false;
        // Pairs stop at the shorter list. unpaired marks the mismatch.
        QTest::newRow("label without word") << 4 << 3 << 3 << false << 3 << 3 << 3 << true << false;
        QTest::newRow("word without label") << 2 << 6 << 2 << false << 2 << 2 << 2 << true << false;
        // The window draws ten cells and makes room for ten, not for what a
        // table before it had.
        QTest::newRow("more than the cells")
            << 12 << 12 << 5 << false << 12 << 10 << 10 << false << true;
    }
    void candidate_rows()
    {
        QFETCH(int, labels);
        QFETCH(int, candidates);
        QFETCH(int, wanted);
        QFETCH(bool, externIm);
        QStringList l, c;
        for (int i = 0; i < labels; ++i)
            l << QStringLiteral("%1.").arg(i);
        for (int i = 0; i < candidates; ++i)
            c << QStringLiteral("w%1:h%1").arg(i);
        const CandidateRows r = ::candidate_rows(l, c, 0, wanted, externIm, 10);
        QTEST(r.count, "count");
        QTEST(r.shown, "shown");
        QTEST(int(r.rows.size()), "drawn");
        QTEST(r.unpaired, "unpaired");
        QTEST(r.overflowing, "overflowing");
        // Each drawn word is the part before the first ':', in table order.
        for (int i = 0; i < r.rows.size(); ++i)
            QCOMPARE(r.rows.at(i).word, QStringLiteral("w%1").arg(i));
    }

    void candidate_row_text_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("shownLabel");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("hint");
        QTest::newRow("word and hint") << "1."
                                       << "工:aaaa" << '.' << " 1.  "
                                       << "工"
                                       << "aaaa";
        // The chosen separator replaces the label's dot, with a space before and two after.
        QTest::newRow("separator chosen") << "2."
                                          << "式:aa" << ')' << " 2)  "
                                          << "式"
                                          << "aa";
        // A zero separator keeps the label's own dot.
        QTest::newRow("no separator keeps the dot") << "3."
                                                    << "a:b" << char(0) << " 3.  "
                                                    << "a"
                                                    << "b";
        QTest::newRow("no hint") << "4."
                                 << "戈" << '.' << " 4.  "
                                 << "戈"
                                 << "";
        // A second ":" ends the hint; the word is never cut at one.
        QTest::newRow("colon in the hint") << "5."
                                           << "x:y:z" << '.' << " 5.  "
                                           << "x"
                                           << "y";
        QTest::newRow("empty candidate") << "6."
                                         << "" << '.' << " 6.  "
                                         << ""
                                         << "";
    }
    void candidate_row_text()
    {
        QFETCH(QString, label);
        QFETCH(QString, candidate);
        QFETCH(char, separator);
        const CandidateRows r = ::candidate_rows({label}, {candidate}, separator, 1, false, 10);
        QCOMPARE(r.rows.size(), 1);
        QTEST(r.rows.at(0).label, "shownLabel");
        QTEST(r.rows.at(0).word, "word");
        QTEST(r.rows.at(0).hint, "hint");
    }

    // The window's size: rows stacked in height, the widest part in width,
    // the skin's pieces around both.
    void candidate_window_size_data()
    {
        QTest::addColumn<CandidateWindowParts>("parts");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("inner");
        CandidateWindowParts row;
        row.rowHeight = 30;
        row.preeditButtonHeight = 20;
        row.preeditButtonsWidth = 40;
        row.preeditWidth = 50;
        row.columnSum = 400;
        // With no borders the window is inner + 20 wide. Height is 30 for the preedit line, 30 for
        // the one row, and 15 more: 75.
        QTest::newRow("row: columns widest") << row << QSize(420, 75) << 400;
        CandidateWindowParts narrow = row;
        narrow.columnSum = 100;
        // The inside is at least 250 wide, even with columns of 100.
        QTest::newRow("row: at least 250 inside") << narrow << QSize(270, 75) << 250;
        CandidateWindowParts preedit = row;
        preedit.preeditWidth = 500;
        QTest::newRow("row: long preedit") << preedit << QSize(590, 75) << 570;
        CandidateWindowParts tall = row;
        tall.preeditButtonHeight = 44;
        // The preedit line takes the taller of buttons and row: 44 instead of 30, giving 89.
        QTest::newRow("row: buttons taller than a row") << tall << QSize(420, 89) << 400;
        CandidateWindowParts skin = row;
        skin.borderTop = 12;
        skin.borderBottom = 3;
        skin.borderLeft = 7;
        skin.borderRight = 5;
        // The borders add 7 + 5 to the width (432) and 12 + 3 to the height (90).
        QTest::newRow("row: skin pieces") << skin << QSize(432, 90) << 400;
        CandidateWindowParts column = row;
        column.vertical = true;
        column.shownCount = 5;
        // Five stacked rows: 30 + 5 × 30 + 15 = 195. With no rows it is 30 + 15 = 45.
        QTest::newRow("column: five rows") << column << QSize(420, 195) << 400;
        CandidateWindowParts prompt = column;
        prompt.promptRow = true;
        prompt.promptWidth = 600;
        // The hint line adds one row of height (225) and sets the inside to its 600 width.
        QTest::newRow("column: hint line") << prompt << QSize(620, 225) << 600;
        CandidateWindowParts none = column;
        none.shownCount = 0;
        QTest::newRow("column: no rows") << none << QSize(420, 45) << 400;
    }
    void candidate_window_size()
    {
        QFETCH(CandidateWindowParts, parts);
        const CandidateWindowSize s = ::candidate_window_size(parts);
        QTEST(s.window, "window");
        QTEST(s.inner, "inner");
    }

    void edition_and_cut()
    {
        QCOMPARE(edition_title(1), QStringLiteral("【青禾五笔远航版】"));
        QCOMPARE(cut_text("abcdef", 3), QStringLiteral("abc"));
        const QString astral = QString::fromUtf8("a𠀀");
        // A cut at 2 would split the surrogate pair, so only "a" is kept. At 3 the whole string
        // fits.
        QCOMPARE(cut_text(astral, 2), QStringLiteral("a"));
        QCOMPARE(cut_text(astral, 3), astral);
    }
};

QTEST_GUILESS_MAIN(TestCandidateLogic)
#include "tst_candidatelogic.moc"
