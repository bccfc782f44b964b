// The writers of fcitx's configuration files: the line rules, the rewrite
// through the staging file on the files a real fcitx 4 created, and the run
// on an account without any fcitx directory.
#include "settings/fcitxconfig.h"
#include "settingsprobe.h"
#include "testenv.h"

#include <QDirIterator>
#include <QtTest>

#include <sys/stat.h>

using namespace fcitxconfig;

namespace {

// Lists every entry under root recursively, hidden ones included, as paths relative to root. The
// list is sorted so comparisons do not depend on the order the directory returns. It is used to
// prove that no stray temporaries or unexpected files were left behind.
QStringList tree(const QString &root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    out.sort();
    return out;
}

ino_t inode(const QString &path)
{
    struct stat st;
    // Returns the inode number, or 0 when stat fails. Comparing the values before and after a
    // rewrite tells a rename over the file apart from an in-place write, which keeps the inode.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

QByteArray upper_rule(const QByteArray &line)
{
    return line.startsWith("k=") ? QByteArray(line).replace("k=", "K=").replace('x', 'X') : line;
}

} // namespace

class TestFcitxConfig : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Settings::init_const_data_member(); }
    // Runs before each test function. It removes the fcitx directory and the directory holding
    // config.ini and resets the probe, so no file or .bak from an earlier test is present.
    // missing_or_empty_file depends on this.
    void init()
    {
        QDir(fcitx_dir()).removeRecursively();
        QDir(QFileInfo(config_ini()).absolutePath()).removeRecursively();
        SettingsProbe::reset_all();
    }

    void main_rule_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("cnEnSwitch");
        QTest::addColumn<bool>("disableFullHalf");
        QTest::addColumn<bool>("halfPunc");
        QTest::addColumn<QByteArray>("result");
        // Commented-out lines for keys the panel owns are uncommented and rewritten. With 4,
        // "#TriggerKey=CTRL_SPACE" becomes "TriggerKey=CTRL_LCTRL". With 0 the trigger is left
        // empty and the switch key becomes Disabled.
        QTest::newRow("trigger left ctrl") << QByteArray("#TriggerKey=CTRL_SPACE") << 4 << false
                                           << false << QByteArray("TriggerKey=CTRL_LCTRL");
        QTest::newRow("switch left ctrl") << QByteArray("SwitchKey=SHIFT Both") << 4 << false
                                          << false << QByteArray("SwitchKey=L_CTRL");
        QTest::newRow("trigger none") << QByteArray("TriggerKey=CTRL_SPACE") << 0 << false << false
                                      << QByteArray("TriggerKey=");
        QTest::newRow("switch none") << QByteArray("#SwitchKey=L_SHIFT") << 0 << false << false
                                     << QByteArray("SwitchKey=Disabled");
        QTest::newRow("trigger both shifts") << QByteArray("TriggerKey=") << 3 << false << false
                                             << QByteArray("TriggerKey=SHIFT_LSHIFT SHIFT_RSHIFT");
        QTest::newRow("trigger both ctrls") << QByteArray("TriggerKey=") << 6 << false << false
                                            << QByteArray("TriggerKey=CTRL_LCTRL CTRL_RCTRL");
        QTest::newRow("switch right shift")
            << QByteArray("SwitchKey=") << 2 << false << false << QByteArray("SwitchKey=R_SHIFT");
        // An indented live line is kept as it is, but an indented commented line is rewritten and
        // loses its indent. So leading blanks only protect uncommented lines.
        QTest::newRow("indented trigger kept")
            << QByteArray("  TriggerKey=CTRL_SPACE") << 4 << false << false
            << QByteArray("  TriggerKey=CTRL_SPACE");
        QTest::newRow("indented commented punc key")
            << QByteArray("   #PuncSwitchKey=CTRL_,") << 3 << false << false
            << QByteArray("PuncSwitchKey=CTRL_.");
        QTest::newRow("full width enabled")
            << QByteArray("#FullWidthSwitchKey=") << 3 << false << false
            << QByteArray("FullWidthSwitchKey=SHIFT_SPACE");
        QTest::newRow("full width disabled") << QByteArray("FullWidthSwitchKey=SHIFT_SPACE") << 3
                                             << true << false << QByteArray("FullWidthSwitchKey=");
        QTest::newRow("half punc on") << QByteArray("#HalfPuncAfterNumber=True") << 3 << false
                                      << true << QByteArray("HalfPuncAfterNumber=True");
        QTest::newRow("half punc off") << QByteArray("HalfPuncAfterNumber=True") << 3 << false
                                       << false << QByteArray("HalfPuncAfterNumber=False");
        QTest::newRow("send text") << QByteArray("#SendTextWhenSwitchEng=False") << 3 << false
                                   << false << QByteArray("SendTextWhenSwitchEng=True");
        // Keys match whole and case-sensitively: CustomSwitchKey, VKSwitchKey, the extra-trigger
        // option and "triggerkey" all stay as written, even though some contain an owned key name.
        QTest::newRow("other switch keys kept") << QByteArray("#CustomSwitchKey=") << 3 << false
                                                << false << QByteArray("#CustomSwitchKey=");
        QTest::newRow("vk switch kept") << QByteArray("#VKSwitchKey=CTRL_ALT_B") << 3 << false
                                        << false << QByteArray("#VKSwitchKey=CTRL_ALT_B");
        QTest::newRow("extra trigger kept")
            << QByteArray("#UseExtraTriggerKeyOnlyWhenUseItToInactivate=True") << 3 << false
            << false << QByteArray("#UseExtraTriggerKeyOnlyWhenUseItToInactivate=True");
        QTest::newRow("case-sensitive")
            << QByteArray("triggerkey=x") << 3 << false << false << QByteArray("triggerkey=x");
        QTest::newRow("empty line") << QByteArray() << 3 << false << false << QByteArray();
        // A value outside the known choices (9) gives SwitchKey=Disabled, the same as 0.
        QTest::newRow("unknown switch value")
            << QByteArray("SwitchKey=x") << 9 << false << false << QByteArray("SwitchKey=Disabled");
    }
    void main_rule()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, cnEnSwitch);
        QFETCH(bool, disableFullHalf);
        QFETCH(bool, halfPunc);
        QFETCH(QByteArray, result);
        QCOMPARE(fcitxconfig::main_rule(line, CnEnSwitchShortcutKey(cnEnSwitch), disableFullHalf,
                                        halfPunc),
                 result);
    }

    void other_rules()
    {
        // With the chttrans switch on, Hotkey is uncommented; with it off, Hotkey becomes None. In
        // EnabledForIM, only entries ending in "tarnel:true" flip to false; wubi keeps true.
        // Comment lines pass through unchanged.
        QCOMPARE(chttrans_rule("#Hotkey=CTRL_SHIFT_F", true), QByteArray("Hotkey=CTRL_SHIFT_F"));
        QCOMPARE(chttrans_rule("Hotkey=CTRL_SHIFT_F", false), QByteArray("Hotkey=None"));
        QCOMPARE(chttrans_rule("EnabledForIM=wubi:true,tarnel:true,x:tarnel:true", false),
                 QByteArray("EnabledForIM=wubi:true,tarnel:false,x:tarnel:false"));
        QCOMPARE(chttrans_rule("# Toggle for enable or disable", true),
                 QByteArray("# Toggle for enable or disable"));
        // The clipboard trigger is uncommented and emptied. The quickphrase trigger is set to
        // None, while AlternativeTriggerKey stays commented.
        QCOMPARE(clipboard_rule("#TriggerKey=CTRL_;"), QByteArray("TriggerKey="));
        QCOMPARE(clipboard_rule("# Trigger Key for Clipboard History List"),
                 QByteArray("# Trigger Key for Clipboard History List"));
        QCOMPARE(quickphrase_rule("#QuickPhraseTriggerKey=Semicolon"),
                 QByteArray("QuickPhraseTriggerKey=None"));
        QCOMPARE(quickphrase_rule("#AlternativeTriggerKey="),
                 QByteArray("#AlternativeTriggerKey="));
    }

    // The rewrite works on bytes and line by line. It keeps blank lines, including trailing ones,
    // and keeps bytes that are not valid UTF-8. It adds a final newline when one is missing.
    void rewrite_keeps_lines_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("final newline")
            << QByteArray("a\nk=x\n\nb\n") << QByteArray("a\nK=X\n\nb\n");
        QTest::newRow("no final newline") << QByteArray("k=x\nb") << QByteArray("K=X\nb\n");
        QTest::newRow("blank lines at the end")
            << QByteArray("k=x\n\n\n") << QByteArray("K=X\n\n\n");
        QTest::newRow("bytes that are no UTF-8") << QByteArray("#\xff\xfe\nk=\xe4\xb8\xad\n")
                                                 << QByteArray("#\xff\xfe\nK=\xe4\xb8\xad\n");
    }
    void rewrite_keeps_lines()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const QString dir = fcitx_dir();
        QVERIFY(testenv::write_file(dir + "/f", before));
        rewrite_file(dir, "f", upper_rule);
        QCOMPARE(testenv::read_file(dir + "/f"), after);
        // The staging file ends up holding exactly what was written to f. Running the rewrite a
        // second time with the idempotent rule leaves f unchanged.
        QCOMPARE(testenv::read_file(dir + "/f.bak"), after);
        rewrite_file(dir, "f", upper_rule);
        QCOMPARE(testenv::read_file(dir + "/f"), after);
    }

    void missing_or_empty_file()
    {
        const QString dir = fcitx_dir();
        QDir().mkpath(dir);
        // Neither file nor staging file: nothing is created.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("/f isn't exist!"));
        rewrite_file(dir, "f", upper_rule);
        QVERIFY(!QFileInfo::exists(dir + "/f"));
        QVERIFY(!QFileInfo::exists(dir + "/f.bak"));

        // An empty file with a staging file left from an earlier run comes
        // back from the staging file, as it was written then.
        QVERIFY(testenv::write_file(dir + "/f", ""));
        QVERIFY(testenv::write_file(dir + "/f.bak", "k=old\n"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("/f isn't exist!"));
        // An empty f is reported like a missing one, and f is restored from f.bak verbatim. The
        // rule is not applied, so "k=old" stays lowercase.
        rewrite_file(dir, "f", upper_rule);
        QCOMPARE(testenv::read_file(dir + "/f"), QByteArray("k=old\n"));
    }

    // The file is replaced by renaming a complete new file over it, never
    // truncated in place: whoever holds the old one still reads it whole.
    void file_replaced_by_rename()
    {
        const QString dir = fcitx_dir();
        QVERIFY(testenv::write_file(dir + "/f", "k=x\nrest\n"));
        QFile old(dir + "/f");
        // The handle is opened before the rewrite, so that the old contents can still be read
        // through it afterwards.
        QVERIFY(old.open(QIODevice::ReadOnly));
        const ino_t before = inode(dir + "/f");
        rewrite_file(dir, "f", upper_rule);
        // A changed inode shows that a new file took the name. The still-open handle then reads
        // the original bytes in full.
        QVERIFY(inode(dir + "/f") != before);
        QCOMPARE(old.readAll(), QByteArray("k=x\nrest\n"));
        QCOMPARE(testenv::read_file(dir + "/f"), QByteArray("K=X\nrest\n"));
        // No temporary file is left behind.
        QCOMPARE(tree(dir), QStringList({"f", "f.bak"}));
    }

    void writers_on_real_fcitx_files_data()
    {
        QTest::addColumn<int>("cnEnSwitch");
        QTest::addColumn<bool>("disableFullHalf");
        QTest::addColumn<bool>("halfPunc");
        QTest::addColumn<QByteArray>("trigger");
        QTest::addColumn<QByteArray>("switchKey");
        QTest::newRow("left ctrl") << 4 << false << true << QByteArray("TriggerKey=CTRL_LCTRL")
                                   << QByteArray("SwitchKey=L_CTRL");
        QTest::newRow("none, full width off")
            << 0 << true << false << QByteArray("TriggerKey=") << QByteArray("SwitchKey=Disabled");
    }
    void writers_on_real_fcitx_files()
    {
        QFETCH(int, cnEnSwitch);
        QFETCH(bool, disableFullHalf);
        QFETCH(bool, halfPunc);
        QFETCH(QByteArray, trigger);
        QFETCH(QByteArray, switchKey);
        // Copies files a real fcitx 4 created into the fcitx directory, then keeps the original
        // config for the line-by-line comparison below.
        QVERIFY(testenv::copy_fixture("fcitx4-config", fcitx_dir()));
        const QByteArray original = testenv::read_file(fcitx_dir() + "/config");

        // The panel's save is what runs the writers. Loading first gives the settings whose three
        // values are then overridden.
        Settings::load_all_setting_data_from_file();
        Settings::set_ceSwitchShortcutkey_shortcutkey(CnEnSwitchShortcutKey(cnEnSwitch));
        Settings::set_disableFullHalfSwitchShortcutkey_flg(disableFullHalf);
        Settings::set_autoToHalfMark_flg(halfPunc);
        Settings::save_all_setting_data_to_file();

        const QByteArray config = testenv::read_file(fcitx_dir() + "/config");
        QCOMPARE(testenv::read_file(fcitx_dir() + "/config.bak"), config);
        const QList<QByteArray> lines = config.split('\n');
        const QList<QByteArray> originalLines = original.split('\n');
        // Equal line counts mean that no line was added or dropped. Only values on existing lines
        // changed.
        QCOMPARE(lines.size(), originalLines.size());
        // Listed in the order these keys appear in the fixture config, because the loop consumes
        // them in file order. PuncSwitchKey and SendTextWhenSwitchEng are expected to change in
        // both rows, so the fixture must hold other values for them.
        const QByteArray expectedChanged[] = {
            trigger,
            switchKey,
            disableFullHalf ? "FullWidthSwitchKey=" : "FullWidthSwitchKey=SHIFT_SPACE",
            "PuncSwitchKey=CTRL_.",
            halfPunc ? "HalfPuncAfterNumber=True" : "HalfPuncAfterNumber=False",
            "SendTextWhenSwitchEng=True"};
        int changed = 0;
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i] != originalLines[i]) {
                QCOMPARE(lines[i], expectedChanged[changed]);
                ++changed;
            }
        }
        // Exactly six lines differ: none of the other lines was touched.
        QCOMPARE(changed, 6);

        const QList<QByteArray> chttrans =
            testenv::read_file(fcitx_dir() + "/conf/fcitx-chttrans.config").split('\n');
        // After the save above, the chttrans hotkey is None. Saving with the switch enabled then
        // turns it back into CTRL_SHIFT_F.
        QVERIFY(chttrans.contains("Hotkey=None"));
        Settings::save_simpTradSwitchEnable_to_fcitx_config_file(true);
        QVERIFY(testenv::read_file(fcitx_dir() + "/conf/fcitx-chttrans.config")
                    .split('\n')
                    .contains("Hotkey=CTRL_SHIFT_F"));
        QVERIFY(testenv::read_file(fcitx_dir() + "/conf/fcitx-clipboard.config")
                    .split('\n')
                    .contains("TriggerKey="));
        QVERIFY(testenv::read_file(fcitx_dir() + "/conf/fcitx-quickphrase.config")
                    .split('\n')
                    .contains("QuickPhraseTriggerKey=None"));
        // The writers leave data/AutoEng.dat present and empty.
        QCOMPARE(testenv::read_file(fcitx_dir() + "/data/AutoEng.dat"), QByteArray());
        // Files the writers do not own are untouched.
        QCOMPARE(testenv::read_file(fcitx_dir() + "/profile"),
                 testenv::read_file(testenv::fixture("fcitx4-config/profile")));

        // Writing the same settings again gives the same files.
        const QByteArray quick = testenv::read_file(fcitx_dir() + "/conf/fcitx-quickphrase.config");
        // Saving the same settings again through both writer entry points must give byte-identical
        // config and quickphrase files. This shows the rules are idempotent on their own output.
        Settings::save_setting_to_fcitx_config_file();
        Settings::save_common_setting_to_fcitx_config_file();
        QCOMPARE(testenv::read_file(fcitx_dir() + "/config"), config);
        QCOMPARE(testenv::read_file(fcitx_dir() + "/conf/fcitx-quickphrase.config"), quick);
    }

    void no_fcitx_directory()
    {
        // Each of the four files the writers read is warned about once, by its exact path. An
        // unexpected or missing warning fails the test.
        for (const char *name : {"config", "conf/fcitx-clipboard.config",
                                 "conf/fcitx-quickphrase.config", "conf/fcitx-chttrans.config"})
            QTest::ignoreMessage(QtWarningMsg,
                                 qPrintable(fcitx_dir() + "/" + name + " isn't exist!"));
        Settings::load_all_setting_data_from_file();
        // With no fcitx directory, loading creates only conf, data and an empty data/AutoEng.dat.
        // None of the configuration files is created.
        QCOMPARE(tree(fcitx_dir()), QStringList({"conf", "data", "data/AutoEng.dat"}));
    }
};

QTEST_GUILESS_MAIN(TestFcitxConfig)
#include "tst_fcitxconfig.moc"
