// The shortcut vocabularies: stored names to values, display names, the
// setters that take display names, the select/page pairs and the defaults.
#include "settings/shortcutkeys.h"
#include "settingsprobe.h"

#include <QtTest>

class TestShortcutKeys : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test, so the constant name tables that every lookup below reads are
    // filled before the first row.
    void initTestCase() { Settings::init_const_data_member(); }
    // QtTest calls this before each test function and before each data row, so notify() and
    // changed() reflect only the row being run.
    void init() { SettingsProbe::reset_all(); }

    // Stored combined names are a prefix, a plus and a key name, and only the piece after the
    // first plus is looked up, by exact match. The prefix may be anything or empty, and a third
    // piece is dropped, so "CTRL+KEY_J+KEY_K" reads as KEY_J (43). No plus, wrong case or an
    // unknown name gives 0. The rows show the letters run from 34 to 59, so M is 34 + 12 = 46, and
    // F1 to F12 run from 22 to 33.
    void combined_key_names_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("value");
        QTest::newRow("ctrl m") << "CTRL+KEY_M" << 46;
        QTest::newRow("prefix ignored") << "ALT+KEY_M" << 46;
        QTest::newRow("empty prefix") << "+KEY_SLASH" << 18;
        QTest::newRow("no plus") << "KEY_M" << 0;
        QTest::newRow("first F key") << "CTRL+KEY_F1" << 22;
        QTest::newRow("last F key") << "CTRL+KEY_F12" << 33;
        QTest::newRow("a") << "CTRL+KEY_A" << 34;
        QTest::newRow("z") << "CTRL+KEY_Z" << 59;
        QTest::newRow("case-sensitive") << "CTRL+key_m" << 0;
        QTest::newRow("unknown") << "CTRL+KEY_PRINT" << 0;
        QTest::newRow("third piece ignored") << "CTRL+KEY_J+KEY_K" << 43;
        QTest::newRow("empty") << "" << 0;
    }
    void combined_key_names()
    {
        QFETCH(QString, stored);
        QFETCH(int, value);
        // Cast to int so that the enum result compares against the int data column.
        QCOMPARE(int(Settings::convert_name_to_combineShortcutKey(stored)), value);
    }

    // Stored single-key names are numeric strings, and only the piece before the first plus
    // counts, so "47+x" reads as 9. A number missing from the table, or any text, gives 0.
    void single_key_names_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("value");
        QTest::newRow("semicolon") << "59" << 1;
        QTest::newRow("back quote") << "96" << 5;
        QTest::newRow("z") << "122" << 13;
        QTest::newRow("not in table") << "58" << 0;
        QTest::newRow("first piece of a plus") << "47+x" << 9;
        QTest::newRow("text") << "KEY_M" << 0;
    }
    void single_key_names()
    {
        QFETCH(QString, stored);
        QFETCH(int, value);
        QCOMPARE(int(Settings::convert_name_to_singleShortcutKey(stored)), value);
    }

    // Names are listed in enum order, so index i is both the value each name converts to and the
    // stored name read back for value i.
    void switch_key_names()
    {
        const QStringList names = {"KEY_NONE",  "KEY_LEFT_SHIFT", "KEY_RIGHT_SHIFT",
                                   "KEY_SHIFT", "KEY_LEFT_CTRL",  "KEY_RIGHT_CTRL",
                                   "KEY_CTRL"};
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(int(Settings::convert_name_to_cnEnSwitchShortcutKey(names[i])), i);
            QCOMPARE(Settings::get_cnEnSwitchShortcutKey_name_1(CnEnSwitchShortcutKey(i)),
                     names[i]);
        }
        // Switch names have no prefix split: a trailing space or a "CTRL+" prefix breaks the exact
        // match and yields 0.
        QCOMPARE(int(Settings::convert_name_to_cnEnSwitchShortcutKey("KEY_SHIFT ")), 0);
        QCOMPARE(int(Settings::convert_name_to_cnEnSwitchShortcutKey("CTRL+KEY_CTRL")), 0);
    }

    // The test walks every enum value and checks both directions: display names exist, and the
    // stored names convert back to the same key.
    void name_tables_are_complete()
    {
        for (int i = 0; i < COMBINE_SHORTCUT_KEY_COUNT; ++i) {
            const auto key = CombineShortcutKey(i);
            QVERIFY(!Settings::get_combineShortcutKey_name(key).isEmpty());
            // Every stored name reads back as its own value.
            QCOMPARE(Settings::convert_name_to_combineShortcutKey(
                         "CTRL+" + Settings::get_combineShortcutKey_name_1(key)),
                     key);
        }
        for (int i = 0; i < SINGLE_SHORTCUT_KEY_COUNT; ++i) {
            const auto key = SingleShortcutKey(i);
            QCOMPARE(Settings::convert_name_to_singleShortcutKey(
                         Settings::get_singleShortcutKey_name_1(key)),
                     key);
        }
        // The plain getters give display text, such as "F12" or a lowercase letter. The _name_1
        // getters give the stored form, which for single keys is the numeric string.
        QCOMPARE(Settings::get_combineShortcutKey_name(KEY_F12), QString("F12"));
        QCOMPARE(Settings::get_combineShortcutKey_name(KEY_M), QString("m"));
        QCOMPARE(Settings::get_combineShortcutKey_name_1(KEY_LEFT_BRACKETS),
                 QString("KEY_LEFT_BRACKETS"));
        QCOMPARE(Settings::get_singleShortcutKey_name(SKEY_BACK_SLASH), QString("反斜( \\ )"));
        QCOMPARE(Settings::get_singleShortcutKey_name_1(SKEY_BACK_SLASH), QString("92"));
        // Value 14 has no entry in the display table, and an empty string comes back rather than a
        // failure.
        QCOMPARE(Settings::get_singleShortcutKey_name(SingleShortcutKey(14)), QString());
        // Out of the table but inside the enum's range (-1 would not be a value of it).
        QCOMPARE(Settings::get_singleShortcutKey_name_1(SingleShortcutKey(15)), QString());
        // There is one display name per custom shortcut function, so the list can be indexed by
        // function.
        QCOMPARE(Settings::get_customShortcutFunction_display_names().size(),
                 int(CUSTOM_SHORTCUT_FUNCTION_COUNT));
    }

    // KEY_NONE shows the no-key text on its own; every other key is shown as "Ctrl+" followed by
    // its display name, as with the slash row.
    void shortcut_text_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << int(KEY_NONE) << "无";
        QTest::newRow("esc") << int(KEY_ESC) << "Ctrl+Esc";
        QTest::newRow("letter") << int(KEY_M) << "Ctrl+m";
        QTest::newRow("slash") << int(KEY_SLASH) << "Ctrl+除号( / )";
    }
    void shortcut_text()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        // Each row writes to the same function; init() resets the probe between rows.
        Settings::set_customShortcutFunc_shortcutkey(CSF_SWITCH_VKB, CombineShortcutKey(key));
        QCOMPARE(Settings::get_customShortcutFunc_shortcutkey_name(CSF_SWITCH_VKB), text);
    }

    void defaults()
    {
        // Restoring the shortcut defaults leaves switch skin unassigned, puts character set on
        // Ctrl+M, tmp pinyin on back quote and the Chinese/English switch on Shift. It also raises
        // a change notification.
        Settings::restore_default_shortcutkey();
        QCOMPARE(Settings::get_customShortcutFunc_shortcutkey_name(CSF_SWITCH_SKIN), QString("无"));
        QCOMPARE(Settings::get_customShortcutFunc_shortcutkey(CSF_SWITCH_CHAR_SET), KEY_M);
        QCOMPARE(Settings::get_tmp_pinyin_shortcutkey(), SKEY_BACK_QUOTE);
        QCOMPARE(Settings::get_ceSwitchShortcutkey_shortcutkey(), KEY_SHIFT);
        QVERIFY(SettingsProbe::notify());

        // Custom-key defaults land in the copy read by get_custom_key_info, while
        // get_custom_key_info_ still shows an empty charNormal, as the next comment notes.
        Settings::restore_default_customkey();
        const CustomKeyValue period = Settings::get_custom_key_info(SYM_KEY_PERIOD);
        QCOMPARE(period.charNormal, QString("中"));
        QCOMPARE(period.markNormal, QString("。"));
        QCOMPARE(Settings::get_custom_key_info(SYM_KEY_BACK_SLASH).markShift, QString("｜"));
        QCOMPARE(Settings::get_custom_key_info(SYM_KEY_Q).charNormal, QString("‘"));
        QCOMPARE(Settings::get_custom_key_info(SYM_KEY_9).markShift, QString("（"));
        // The working copy only.
        QCOMPARE(Settings::get_custom_key_info_(SYM_KEY_PERIOD).charNormal, QString());
        // Index 47 yields an all-empty CustomKeyValue.
        QCOMPARE(Settings::get_custom_key_info(SymbolKeyIdx(47)), CustomKeyValue());
    }

    // These setters take the display name, not the stored numeric one, and a match both stores the
    // key and notifies.
    void convenience_key_by_display_name()
    {
        Settings::set_tmp_english_shortcutkey("句号( . )");
        QCOMPARE(Settings::get_tmp_english_shortcutkey(), SKEY_PERIOD);
        QVERIFY(SettingsProbe::notify());

        Settings::copy_all_setting_data_to_buffer(); // clears the marks
        // An unknown display name is ignored: the key read back through
        // get_quick_input_shortcutkey stays SKEY_NONE.
        Settings::set_shortcut_input_shortcutkey("no such key");
        Settings::set_tmp_pinyin_shortcutkey("59"); // a stored name is no display name
        QCOMPARE(Settings::get_quick_input_shortcutkey(), SKEY_NONE);
        QCOMPARE(Settings::get_tmp_pinyin_shortcutkey(), SKEY_NONE);
        // Neither rejected name marks anything changed after the marks were cleared.
        QVERIFY(!SettingsProbe::changed());
    }

    // Each value names a pair of keys. Value 5 is stored (the getter returns 5), but it has no
    // pair, so the names set just before are kept; for rows with 5, these are the comma/period
    // names.
    void select_and_page_pairs_data()
    {
        QTest::addColumn<bool>("select");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("select none") << true << 0 << "KEY_NONE"
                                     << "KEY_NONE";
        QTest::newRow("select ctrl") << true << 3 << "KEY_LEFT_CTRL"
                                     << "KEY_RIGHT_CTRL";
        QTest::newRow("select shift") << true << 4 << "KEY_LEFT_SHIFT"
                                      << "KEY_RIGHT_SHIFT";
        QTest::newRow("select out of range keeps names") << true << 5 << "KEY_COMMA"
                                                         << "KEY_PERIOD";
        QTest::newRow("page up/down as the engine spells it") << false << 3 << "KEY_PAGE_UP"
                                                              << "KEY_PAGE_DWON";
        QTest::newRow("page arrows") << false << 2 << "KEY_UP"
                                     << "KEY_DOWN";
        QTest::newRow("page out of range keeps names") << false << 5 << "KEY_COMMA"
                                                       << "KEY_PERIOD";
    }
    void select_and_page_pairs()
    {
        QFETCH(bool, select);
        QFETCH(int, value);
        QFETCH(QString, first);
        QFETCH(QString, second);
        if (select) {
            // Setting comma/period first gives the out-of-range rows a known pair of names to
            // keep.
            Settings::set_recode_select_key(RCODE_COMMA_PERIOD);
            Settings::set_recode_select_key(RcodeSelectShortcutKey(value));
            QCOMPARE(int(Settings::get_recode_select_key()), value);
            QCOMPARE(Settings::get_second_recode_key_name(), first);
            QCOMPARE(Settings::get_third_recode_key_name(), second);
        } else {
            Settings::set_candi_page_key(PAGE_COMMA_PERIOD);
            Settings::set_candi_page_key(CandiPageShortcutKey(value));
            QCOMPARE(int(Settings::get_candi_page_key()), value);
            QCOMPARE(Settings::get_prev_page_key_name(), first);
            QCOMPARE(Settings::get_next_page_key_name(), second);
        }
        // Every row, including the out-of-range ones, is expected to notify.
        QVERIFY(SettingsProbe::notify());
    }

    // The character list joins each key's charNormal and charShift in key order with one space
    // between pieces. Key 0 gives "ˉ" and "", then SYM_KEY_1, set to ("", "x"), gives an empty
    // piece and "x".
    void custom_key_lists()
    {
        Settings::restore_default_customkey();
        Settings::set_custom_key_info(SYM_KEY_1, {"", "x", "m", ""});
        // Copies the working values into the settings data before the list is built, so
        // SYM_KEY_1's edit appears in it.
        Settings::copy_all_buffer_to_setting_data();
        const QString chars = Settings::get_custom_char_value();
        QVERIFY(chars.startsWith(QStringLiteral("ˉ   x 、  ")));

        // Parsing into the committed copy: an empty symbol is two adjacent
        // spaces; keys beyond the pieces keep what they held.
        Settings::set_custom_char_value(QStringLiteral("a  b c"));
        // "a  b c" splits into a, "", b, c: key 0 takes (a, ""), and key 1 takes (b, c).
        QCOMPARE(Settings::get_custom_key_info_(SYM_KEY_0).charNormal, QString("a"));
        QCOMPARE(Settings::get_custom_key_info_(SYM_KEY_0).charShift, QString(""));
        QCOMPARE(Settings::get_custom_key_info_(SYM_KEY_1).charNormal, QString("b"));
        QCOMPARE(Settings::get_custom_key_info_(SYM_KEY_1).charShift, QString("c"));
        // The pieces ran out before key 2, so its "、" from the defaults stays.
        QCOMPARE(Settings::get_custom_key_info_(SYM_KEY_2).charNormal, QString("、"));
        // Only the char fields are parsed; key 1's markNormal "m" is untouched.
        QCOMPARE(Settings::get_custom_key_info_(SYM_KEY_1).markNormal, QString("m"));

        // A space inside a symbol would shift every later key of the list.
        Settings::set_custom_key_info(SYM_KEY_2, {"a b", " ", "", "c"});
        // Spaces are stripped from each field on entry: "a b" becomes "ab" and " " becomes empty.
        QCOMPARE(Settings::get_custom_key_info(SYM_KEY_2), CustomKeyValue({"ab", "", "", "c"}));

        // Writing the mark list back and then the saved char list puts the data back, and the char
        // list rebuilt from it matches the saved one piece for piece.
        Settings::set_custom_mark_value(Settings::get_custom_mark_value());
        Settings::set_custom_char_value(chars);
        QCOMPARE(Settings::get_custom_char_value(), chars);
    }
    // Which choices share keys with another function's: the question the
    // settings window asks before taking them.
    void clashes_data()
    {
        // Each clash column is the ShortcutClash value that the matching function returns for the
        // row's choices. The rows check that comma/period for both select and page clash with each
        // other, and that the Ctrl pair clashes with any Ctrl switch key and the Shift pair with
        // any Shift one. With no select keys, no switch key or a different modifier, there is
        // never a clash.
        QTest::addColumn<int>("recode");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("cnEn");
        QTest::addColumn<int>("recodeClash");
        QTest::addColumn<int>("pageClash");
        QTest::addColumn<int>("switchClash");
        const int none = int(ShortcutClash::None);
        const int pageKeys = int(ShortcutClash::PageKeys);
        const int switchKey = int(ShortcutClash::SwitchKey);
        const int recodeKeys = int(ShortcutClash::RecodeKeys);
        QTest::newRow("defaults") << int(RCODE_SEMICOLON_QUOTE) << int(PAGE_DASH_EQUAL)
                                  << int(KEY_SHIFT) << none << none << none;
        QTest::newRow("comma period twice") << int(RCODE_COMMA_PERIOD) << int(PAGE_COMMA_PERIOD)
                                            << int(KEY_SHIFT) << pageKeys << recodeKeys << none;
        QTest::newRow("comma period, other page keys")
            << int(RCODE_COMMA_PERIOD) << int(PAGE_UP_DOWN) << int(KEY_SHIFT) << none << none
            << none;
        // For example, Ctrl pair with left Ctrl: the select check reports SwitchKey, the switch
        // check reports RecodeKeys, and the page check stays None.
        QTest::newRow("ctrl pair, left ctrl")
            << int(RCODE_LCTRL_RCTRL) << int(PAGE_DASH_EQUAL) << int(KEY_LEFT_CTRL) << switchKey
            << none << recodeKeys;
        QTest::newRow("ctrl pair, right ctrl")
            << int(RCODE_LCTRL_RCTRL) << int(PAGE_DASH_EQUAL) << int(KEY_RIGHT_CTRL) << switchKey
            << none << recodeKeys;
        QTest::newRow("ctrl pair, ctrl") << int(RCODE_LCTRL_RCTRL) << int(PAGE_DASH_EQUAL)
                                         << int(KEY_CTRL) << switchKey << none << recodeKeys;
        QTest::newRow("ctrl pair, shift") << int(RCODE_LCTRL_RCTRL) << int(PAGE_DASH_EQUAL)
                                          << int(KEY_SHIFT) << none << none << none;
        QTest::newRow("shift pair, left shift")
            << int(RCODE_LSHIFT_RSHIFT) << int(PAGE_DASH_EQUAL) << int(KEY_LEFT_SHIFT) << switchKey
            << none << recodeKeys;
        QTest::newRow("shift pair, shift") << int(RCODE_LSHIFT_RSHIFT) << int(PAGE_DASH_EQUAL)
                                           << int(KEY_SHIFT) << switchKey << none << recodeKeys;
        QTest::newRow("shift pair, ctrl") << int(RCODE_LSHIFT_RSHIFT) << int(PAGE_DASH_EQUAL)
                                          << int(KEY_CTRL) << none << none << none;
        QTest::newRow("shift pair, no switch") << int(RCODE_LSHIFT_RSHIFT) << int(PAGE_DASH_EQUAL)
                                               << int(KEY_SWITCH_NONE) << none << none << none;
        QTest::newRow("no select keys")
            << int(RCODE_NONE) << int(PAGE_COMMA_PERIOD) << int(KEY_CTRL) << none << none << none;
    }
    void clashes()
    {
        QFETCH(int, recode);
        QFETCH(int, page);
        QFETCH(int, cnEn);
        QFETCH(int, recodeClash);
        QFETCH(int, pageClash);
        QFETCH(int, switchClash);
        const auto r = RcodeSelectShortcutKey(recode);
        const auto p = CandiPageShortcutKey(page);
        const auto c = CnEnSwitchShortcutKey(cnEn);
        // The argument order differs per function: each takes its own choice first, and page and
        // switch are checked only against the select pair.
        QCOMPARE(int(recode_select_clash(r, p, c)), recodeClash);
        QCOMPARE(int(page_key_clash(p, r)), pageClash);
        QCOMPARE(int(switch_key_clash(c, r)), switchClash);
    }

    // A Ctrl key held by another function is not offered; "none" always is,
    // even when several functions have none.
    void free_ctrl_keys_exclude_other_functions()
    {
        // Indexed by function; every function starts with no key, so only the three set below hold
        // a Ctrl key.
        QVector<CombineShortcutKey> assigned(CUSTOM_SHORTCUT_FUNCTION_COUNT, KEY_NONE);
        assigned[CSF_BACK_FIND_CODE] = KEY_SLASH;
        assigned[CSF_SWITCH_VKB] = KEY_ESC;
        assigned[CSF_SWITCH_SKIN] = KEY_A;

        // A function is offered every key except those held by other functions, so switch VKB
        // keeps its own Esc but loses slash and A, which is the count minus 2. The list is sorted
        // and begins with KEY_NONE.
        const QVector<CombineShortcutKey> forVkb = free_ctrl_keys(CSF_SWITCH_VKB, assigned);
        QCOMPARE(forVkb.size(), COMBINE_SHORTCUT_KEY_COUNT - 2);
        QCOMPARE(forVkb.first(), KEY_NONE);
        QVERIFY(forVkb.contains(KEY_ESC)); // its own key
        QVERIFY(!forVkb.contains(KEY_SLASH));
        QVERIFY(!forVkb.contains(KEY_A));
        QVERIFY(std::is_sorted(forVkb.begin(), forVkb.end()));

        // Lexicon holds nothing, so all three assigned keys are removed, which is the count minus
        // 3. KEY_NONE stays even though several functions share it.
        const QVector<CombineShortcutKey> forLexicon = free_ctrl_keys(CSF_SWITCH_LEXICON, assigned);
        QCOMPARE(forLexicon.size(), COMBINE_SHORTCUT_KEY_COUNT - 3);
        QVERIFY(forLexicon.contains(KEY_NONE));
    }

    void free_single_keys_data()
    {
        QTest::addColumn<int>("other1");
        QTest::addColumn<int>("other2");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("absent"); // a taken key, or -1 when none is taken
        QTest::newRow("others none")
            << int(SKEY_NONE) << int(SKEY_NONE) << int(SINGLE_SHORTCUT_KEY_COUNT) << -1;
        QTest::newRow("one other") << int(SKEY_BACK_QUOTE) << int(SKEY_NONE)
                                   << SINGLE_SHORTCUT_KEY_COUNT - 1 << int(SKEY_BACK_QUOTE);
        QTest::newRow("two others")
            << int(SKEY_U) << int(SKEY_Z) << SINGLE_SHORTCUT_KEY_COUNT - 2 << int(SKEY_Z);
        QTest::newRow("same other twice")
            << int(SKEY_V) << int(SKEY_V) << SINGLE_SHORTCUT_KEY_COUNT - 1 << int(SKEY_V);
    }
    void free_single_keys()
    {
        QFETCH(int, other1);
        QFETCH(int, other2);
        QFETCH(int, count);
        QFETCH(int, absent);
        const QVector<SingleShortcutKey> free =
            ::free_single_keys(SingleShortcutKey(other1), SingleShortcutKey(other2));
        QCOMPARE(free.size(), count);
        // SKEY_NONE heads the list in every row, even when both others have it.
        QCOMPARE(free.first(), SKEY_NONE);
        // -1 is no key of the enum: converting it would be undefined.
        if (absent >= 0)
            QVERIFY(!free.contains(SingleShortcutKey(absent)));
        QVERIFY(std::is_sorted(free.begin(), free.end()));
    }
};

// Builds main with a console application object, so the tests run without a GUI.
QTEST_GUILESS_MAIN(TestShortcutKeys)
#include "tst_shortcutkeys.moc"
