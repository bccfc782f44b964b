// The table editor's load and save rules without its window: which file each
// mode edits, the private directory of the code tables' text forms, reading
// a file whole, and what a save checks, stores and records for the engine.
#include "convert/tarnelconversiontool.h"
#include "lexicon/tablefile.h"
#include "lexiconfiles.h"
#include "settings/settings.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using lexiconfiles::flag_value;
using lexiconfiles::table_as_text;

QString data_file(const QString &rel)
{
    return testenv::data_dir() + "/" + rel;
}

} // namespace

class TestTableFile : public QObject
{
    Q_OBJECT

private slots:
    // Loads the settings, then builds data/mb/default/corelex.mb from two text lines, so every
    // test starts from a known code table; saves_record_what_the_engine_reloads expects its export
    // to give back exactly those lines.
    void initTestCase()
    {
        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();
        const QString text = testenv::scratch_dir() + "/w.txt";
        QVERIFY(testenv::write_file(text, "a 工 其\naa 式\n"));
        QVERIFY(QDir().mkpath(data_file("data/mb/default")));
        int count = 0;
        QVERIFY(txt2mb(text.toUtf8().constData(),
                       data_file("data/mb/default/corelex.mb").toUtf8().constData(), &count));
    }

    // Each test starts with both change flags at 0, so a flag read as 1 can only come from that
    // test's own save, and a 0 shows that a refused save recorded nothing.
    void init()
    {
        Settings::save_ime_table_changed_flg_to_file(0);
        Settings::save_quickTable_change_flg_to_file(0);
    }

    // Each row pairs a mode with the file it edits. "<private>" is replaced in edit_paths by
    // table_text_dir(), which depends on the environment. Mode 7 names no mode, so it has an empty
    // path and is not a code table.
    void edit_paths_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("path");
        QTest::newRow("user words") << int(EDIT_USER_WORD) << data_file("data/user_word.txt");
        QTest::newRow("quick table") << int(EDIT_QUICK_TABLE) << data_file("data/quick_table.txt");
        QTest::newRow("settings") << int(EDIT_SETTING) << data_file("config/config.ini");
        QTest::newRow("wubi") << int(EDIT_WUBI_TABLE) << "<private>/tarnel_sys.txt";
        QTest::newRow("pinyin") << int(EDIT_PINYIN_TABLE) << "<private>/tarnel_pinyin.txt";
        QTest::newRow("unknown mode") << 7 << QString();
    }
    void edit_paths()
    {
        QFETCH(int, mode);
        QFETCH(QString, path);
        path.replace("<private>", table_text_dir());
        QCOMPARE(table_edit_path(TextEditMode(mode)), path);
        // Only the wubi and pinyin modes count as code tables.
        QCOMPARE(is_code_table_mode(TextEditMode(mode)),
                 mode == EDIT_WUBI_TABLE || mode == EDIT_PINYIN_TABLE);
    }

    void private_directory_is_checked()
    {
        // Without a runtime directory the temporary directory is used; a name
        // planted there by someone else (here: a symlink) is refused.
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        // With XDG_RUNTIME_DIR unset, the directory sought is tarnel-<uid> under QDir::tempPath();
        // the variable is put back at the end of the test.
        qunsetenv("XDG_RUNTIME_DIR");
        const QString planted = QDir::tempPath() + QStringLiteral("/tarnel-%1").arg(::getuid());
        // Clears whatever is left at that name, directory or file, so that the link can be
        // created.
        QDir(planted).removeRecursively();
        QFile::remove(planted);
        const QString elsewhere = testenv::scratch_dir() + "/elsewhere";
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QFile::link(elsewhere, planted));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is invalid!"));
        // The refusal shows as an empty directory, and the edit path of a code table built on it
        // is empty too.
        QCOMPARE(table_text_dir(), QString());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is invalid!"));
        QCOMPARE(table_edit_path(EDIT_WUBI_TABLE), QString());

        // Our own directory with loose permissions is tightened.
        QVERIFY(QFile::remove(planted));
        // mkdir gives the directory ordinary permissions; the chmod to 0755 makes sure group and
        // others can read it before table_text_dir() is asked.
        QVERIFY(QDir().mkdir(planted));
        QCOMPARE(::chmod(QFile::encodeName(planted).constData(), 0755), 0);
        QCOMPARE(table_text_dir(), planted);
        struct stat st
        {
        };
        QCOMPARE(::stat(QFile::encodeName(planted).constData(), &st), 0);
        // Only the permission bits are compared: 0755 went in and 0700 must come out.
        QCOMPARE(st.st_mode & 0777, mode_t(0700));
        QVERIFY(QDir(planted).removeRecursively());
        qputenv("XDG_RUNTIME_DIR", runtime);
    }

    void reading_keeps_zero_bytes()
    {
        const QString path = testenv::scratch_dir() + "/zero.txt";
        // The explicit length 12 keeps the embedded zero byte: "s=a\0b\n" is 6 bytes, "d=" is 2, 、
        // is 3 in UTF-8 and the final newline is 1. Without the length the QByteArray would end at
        // the zero.
        const QByteArray content("s=a\0b\nd=、\n", 12);
        QVERIFY(testenv::write_file(path, content));
        QString text;
        QVERIFY(read_table_file(path, &text));
        QCOMPARE(text.toUtf8(), content);

        // What cannot be opened as a file is reported, with nothing read.
        const QString dir = testenv::scratch_dir() + "/not_a_file.txt";
        QVERIFY(QDir().mkpath(dir));
        // A marker value shows that a failed read leaves the output string untouched.
        text = QStringLiteral("left");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not_a_file.txt.* open failed!"));
        QVERIFY(!read_table_file(dir, &text));
        QCOMPARE(text, QStringLiteral("left"));
    }

    // A refused save names the file and the reason and leaves every file and
    // flag as it was.
    void refused_saves_data()
    {
        // The reason column is a regular expression matched whole, so the code table row accepts
        // any detail inside its parentheses.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        QTest::newRow("user word line without =")
            << int(EDIT_USER_WORD) << "[UserWord]\nvbvb=好\n坏 abcd\n"
            << data_file("data/user_word.txt") << "第3行“坏 abcd”不是“编码=词组”的形式！";
        // A code with a capital letter makes the text-to-table conversion fail, so the failure
        // names the table in use, not its text form.
        QTest::newRow("code table text with a capital code")
            << int(EDIT_WUBI_TABLE) << "A 工\n"
            << data_file("data/mb/default/corelex.mb") << "码表文本格式错误，或码表无法写入（.*）";
    }
    void refused_saves()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(QString, file);
        QFETCH(QString, reason);
        // Each row rewrites the user word file and snapshots the table, so the closing comparisons
        // show that the refused save wrote neither.
        const QByteArray userWords("[UserWord]\nab=你好\n");
        QVERIFY(testenv::write_file(data_file("data/user_word.txt"), userWords));
        const QByteArray table = testenv::read_file(data_file("data/mb/default/corelex.mb"));
        // One pattern covers both rows, since each row logs its own warning.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is invalid!|txt to mb failed!"));
        TableSaveFailure failure;
        QVERIFY(!save_table_text(TextEditMode(mode), table_edit_path(TextEditMode(mode)), text,
                                 &failure));
        QCOMPARE(failure.file, file);
        QVERIFY2(QRegularExpression("^" + reason + "$").match(failure.reason).hasMatch(),
                 qPrintable(failure.reason));
        QCOMPARE(testenv::read_file(data_file("data/user_word.txt")), userWords);
        QCOMPARE(testenv::read_file(data_file("data/mb/default/corelex.mb")), table);
        // imeTableChanged is still the 0 set by init().
        QCOMPARE(flag_value("imeTableChanged"), QStringLiteral("0"));
    }

    void nowhere_to_save_is_a_failure()
    {
        TableSaveFailure failure;
        // An empty path is refused before anything is written, and the failure names the file as
        // "-".
        QVERIFY(!save_table_text(EDIT_QUICK_TABLE, QString(), "x", &failure));
        QCOMPARE(failure.file, QStringLiteral("-"));
        QCOMPARE(failure.reason, QStringLiteral("没有可写入的文件"));
    }

    // Each successful save writes the file and sets the flag the engine reads to reload:
    // quickTableFlg for the quick table, imeTableChanged for a code table.
    void saves_record_what_the_engine_reloads()
    {
        TableSaveFailure failure;
        QVERIFY(save_table_text(EDIT_QUICK_TABLE, table_edit_path(EDIT_QUICK_TABLE), "s=a\n",
                                &failure));
        QCOMPARE(testenv::read_file(data_file("data/quick_table.txt")), QByteArray("s=a\n"));
        QCOMPARE(flag_value("quickTableFlg"), QStringLiteral("1"));

        const QString textPath = table_edit_path(EDIT_WUBI_TABLE);
        // Exporting the table built in initTestCase gives back its source lines, so the round trip
        // through the text form loses nothing.
        QVERIFY(export_table_text(EDIT_WUBI_TABLE, textPath));
        QCOMPARE(testenv::read_file(textPath), QByteArray("a 工 其\naa 式\n"));
        // Saving the text form converts it back into corelex.mb and replaces both old lines with
        // the two new ones.
        QVERIFY(save_table_text(EDIT_WUBI_TABLE, textPath, "a 工\nb 子\n", &failure));
        QCOMPARE(table_as_text(data_file("data/mb/default/corelex.mb")),
                 QByteArray("a 工\nb 子\n"));
        QCOMPARE(flag_value("imeTableChanged"), QStringLiteral("1"));

        // A saved config.ini is what the store goes on with.
        Settings::set_candidate_word_count(5);
        Settings::save_all_setting_data_to_file();
        const QString ini = table_edit_path(EDIT_SETTING);
        QString text;
        QVERIFY(read_table_file(ini, &text));
        // (Another length: QSettings takes a file of the same size and time
        // stamp, to the millisecond, for the one it read.)
        text.replace("candiWordCount=5", "candiWordCount=10");
        QVERIFY(save_table_text(EDIT_SETTING, ini, text, &failure));
        // The store now answers 10, so saving config.ini made the settings read the file again.
        QCOMPARE(Settings::get_candidate_word_count(), 10);
    }
};

QTEST_GUILESS_MAIN(TestTableFile)
#include "tst_tablefile.moc"
