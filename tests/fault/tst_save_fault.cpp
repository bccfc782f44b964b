// Saves that meet a full disk or a kill. A full disk is a file-size limit
// (RLIMIT_FSIZE, with SIGXFSZ ignored so a write past it fails with EFBIG
// instead of killing the process), set around the save in this process. A
// kill mid-save hits a child process (this program started again with
// --child-save) that saves two contents in turn until it is killed.
// Either way the file must hold a whole old or new content afterwards.
#include "backup/backupworker.h"
#include "common/datadir.h"
#include "convert/tarnelconversiontool.h"
#include "lexicon/texteditwin.h"
#include "lexicon/userwordfile.h"
#include "modaldialogs.h"
#include "resources/resources.h"
#include "settings/settings.h"
#include "testenv.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTextCursor>
#include <QtTest>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

namespace {

// Joins a path relative to the test data directory, which is where the program's data files are
// read and written during these tests.
QString data_file(const QString &rel)
{
    return testenv::data_dir() + "/" + rel;
}
QString lexicon_dir()
{
    return data_file("data/mb/default");
}
QByteArray local(const QString &s)
{
    return s.toLocal8Bit();
}

// 64 KiB, used both as the file-size limit and as the number of characters typed into the editor;
// the editor tests halve the limit (32768) so that the 65536 typed characters cannot fit.
constexpr rlim_t kLimit = 64 * 1024;

// A text table of about `bytes` bytes whose lines differ by `tag`.
QByteArray table_text(int bytes, char tag)
{
    QByteArray t;
    // Adds whole lines until the size reaches `bytes`, so the result can overshoot by up to one
    // line.
    for (int i = 0; t.size() < bytes; ++i) {
        QByteArray code;
        // Builds a four-letter code from i in base 26, most significant letter first: for i = 27,
        // n = 27 gives 'b', n = 1 gives 'b', and then n = 0 twice gives 'a', so the code is
        // "aabb".
        for (int n = i; code.size() < 4; n /= 26)
            code.prepend(char('a' + n % 26));
        // The tag and the index make every line, and so the A and B tables, differ from each
        // other.
        t += code + ' ' + tag + QByteArray::number(i) + "词\n";
    }
    return t;
}

bool make_table(const QString &mb, const QByteArray &text)
{
    // The source text goes to a scratch file first; if that write fails, txt2mb is not called. The
    // entry count is discarded.
    const QString txt = testenv::scratch_dir() + "/make_table.txt";
    int count = 0;
    return testenv::write_file(txt, text) &&
           txt2mb(local(txt).constData(), local(mb).constData(), &count);
}

QString flag_value(const char *key)
{
    // Reads the key straight from the ini file on disk rather than from Settings in memory, so it
    // shows what a save actually left there.
    QSettings ini(config_ini_path(), QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    return ini.value(QStringLiteral("Misc/") + key).toString();
}

// ---- the child of the kill tests -------------------------------------------

// Saves content A, then B, then A ... into the target and prints a line after
// each complete save, until it is killed.
int child_save(const QString &kind, const QString &target, long stopAfter)
{
    // The two contents differ in both size and text, and each is well over a megabyte, so a single
    // save takes long enough for a kill to land inside it.
    const QByteArray a = table_text(1500000, 'a'), b = table_text(1700000, 'b');
    const QString srcA = testenv::scratch_dir() + "/child_a",
                  srcB = testenv::scratch_dir() + "/child_b";
    testenv::write_file(srcA, a);
    testenv::write_file(srcB, b);
    Settings::init_const_data_member();
    Settings::load_all_setting_data_from_file();
    BackupWorker worker;
    // n counts the saves: an even n saves A and an odd n saves B, so the first save always writes
    // A.
    for (long n = 0;; ++n) {
        const bool even = n % 2 == 0;
        bool ok = false;
        if (kind == "userword") {
            ok = write_file_atomically(target, even ? a : b);
        } else if (kind == "codetable") {
            int count = 0;
            ok = txt2mb(local(even ? srcA : srcB).constData(), local(target).constData(), &count);
        } else if (kind == "config") {
            // Only the first 300000 characters become the setting. The save's outcome is not
            // checked here, so ok is set to true.
            Settings::set_autoToEn_str(QString::fromLatin1(even ? a : b).left(300000));
            Settings::save_all_setting_data_to_file();
            ok = true;
        } else if (kind == "backup") {
            // The raw A or B text becomes corelex.mb. The old file is removed first because
            // QFile::copy does not overwrite an existing file.
            QFile::remove(data_file("data/mb/default/corelex.mb"));
            QDir().mkpath(lexicon_dir());
            QFile::copy(even ? srcA : srcB, data_file("data/mb/default/corelex.mb"));
            // A fresh spy is made on each round. Success is checked immediately after start_backup
            // returns: the first signal's second argument must be 100.
            QSignalSpy done(&worker, &BackupWorker::signal_process_updated);
            worker.set_op_param(0, target);
            worker.start_backup();
            ok = !done.isEmpty() && done.first().at(1).toInt() == 100;
        }
        // Flushed at once so that the line reaches the parent's pipe before a kill can cut the
        // child off; the parent counts the "saved" lines.
        std::printf("%s %ld\n", ok ? "saved" : "failed", n);
        std::fflush(stdout);
        // A stopAfter of -1 (or 0) never stops the loop, so the child runs until it is killed.
        if (stopAfter > 0 && n + 1 >= stopAfter)
            return 0;
    }
}

} // namespace

class TestSaveFault : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();
        // The lexicon directory must exist before the code-table and backup tests write corelex.mb
        // into it.
        QVERIFY(QDir().mkpath(lexicon_dir()));
    }

    // ---- full disk -----------------------------------------------------------

    void user_word_file_full_disk()
    {
        const QString path = user_word_file_path();
        QFile::remove(path);
        QVERIFY(create_default_user_word_file(path));
        const QByteArray old = testenv::read_file(path);
        testenv::MessageCapture log;
        {
            // The limit is active only inside this block. The checks after the block read the file
            // with the limit lifted.
            testenv::DiskFull full(kLimit);
            QVERIFY(full.ok());
            // 40000 non-ASCII characters take far more than the 65536-byte limit once encoded, so
            // the add must fail.
            QVERIFY(!add_user_word_to_file(path, QString(40000, QChar(0x5b57)), "aaaa"));
        }
        QCOMPARE(testenv::read_file(path), old);
        QVERIFY2(log.has_problem("user_word.txt.*write failed!"),
                 qPrintable(log.problems().join('\n')));
        // Only the real file may match "*user_word*".
        QCOMPARE(QDir(QFileInfo(path).path()).entryList({"*user_word*"}, QDir::Files),
                 QStringList{"user_word.txt"}); // no temporary file left behind
    }

    void quick_table_full_disk()
    {
        const QString path = data_file("data/quick_table.txt");
        QVERIFY(testenv::write_file(path, "q=快\n"));
        // The flag is set to 0 on disk first, so that a "0" read back afterwards shows the failed
        // save did not set it.
        Settings::save_quickTable_change_flg_to_file(0);
        TextEditWin win;
        QSignalSpy saved(&win, &TextEditWin::signal_quickTable_file_saved);
        win.slot_open_textEdit_win(EDIT_QUICK_TABLE);
        win.findChild<QPlainTextEdit *>()->setPlainText(QString(kLimit, 'x'));
        {
            testenv::DiskFull full(kLimit / 2);
            QVERIFY(full.ok());
            // Clicks OK on the single message box that the failed save raises; clicker.texts
            // records the text of each box it answered.
            ModalScript clicker(QStringList{"确认(&OK)"});
            action(&win, "保存(&S)")->trigger();
            QVERIFY(testenv::wait_until([&] { return clicker.done(); }, 10000));
            QCOMPARE(clicker.texts.size(), 1);
            QVERIFY(clicker.texts.first().startsWith("保存失败！\n文件：" + path + "\n原因："));
        }
        QCOMPARE(testenv::read_file(path), QByteArray("q=快\n"));
        QCOMPARE(saved.count(), 0);
        QCOMPARE(flag_value("quickTableFlg"), QStringLiteral("0"));
        // Answers the close question with 否, so the window closes without saving again.
        ModalScript clicker(QStringList{"否(&N)"});
        win.close();
    }

    // A save that fails, from the close question or from the save action,
    // keeps the window open with the edits, still unsaved, and says which
    // file and why; with room again, the edits can still be saved.
    void editor_keeps_edits_when_the_save_fails_data()
    {
        QTest::addColumn<bool>("fromCloseQuestion");
        QTest::newRow("是 in the close question") << true;
        QTest::newRow("save action") << false;
    }
    void editor_keeps_edits_when_the_save_fails()
    {
        QFETCH(bool, fromCloseQuestion);
        const QString path = data_file("data/quick_table.txt");
        QVERIFY(testenv::write_file(path, "q=快\n"));
        TextEditWin win;
        win.slot_open_textEdit_win(EDIT_QUICK_TABLE);
        auto *editor = win.findChild<QPlainTextEdit *>();
        editor->moveCursor(QTextCursor::End);
        // Appends to the loaded "q=快\n", so `typed` is the old line followed by 65536 x's.
        editor->insertPlainText(QString(kLimit, 'x'));
        const QString typed = editor->toPlainText();
        QVERIFY(win.isWindowModified());
        testenv::MessageCapture log;
        {
            testenv::DiskFull full(kLimit / 2);
            QVERIFY(full.ok());
            // From the close question, two boxes appear in turn: 是 answers the save question, and
            // OK dismisses the failure message.
            ModalScript clicker(fromCloseQuestion ? QStringList{"是(&Y)", "确认(&OK)"}
                                                  : QStringList{"确认(&OK)"});
            if (fromCloseQuestion)
                win.close();
            else
                action(&win, "保存(&S)")->trigger();
            QVERIFY(testenv::wait_until([&] { return clicker.done(); }, 10000));
            const QString failure = clicker.texts.last();
            QVERIFY2(failure.startsWith("保存失败！\n文件：" + path + "\n原因："),
                     qPrintable(failure));
            // The system's reason follows, not an empty line.
            QVERIFY2(failure.section("原因：", 1).trimmed().size() > 0, qPrintable(failure));
        }
        QVERIFY2(log.has_problem("quick_table.txt.*write failed!"),
                 qPrintable(log.problems().join('\n')));
        QVERIFY(win.isVisible());
        QCOMPARE(editor->toPlainText(), typed);
        QVERIFY(win.isWindowModified());
        QCOMPARE(testenv::read_file(path), QByteArray("q=快\n"));

        // The limit is lifted now, so answering 是 here saves the kept edits, and the file ends up
        // holding them as UTF-8.
        ModalScript clicker(QStringList{"是(&Y)"});
        win.close();
        QCOMPARE(clicker.texts, QStringList{"关闭之前是否保存修改？"});
        QVERIFY(!win.isVisible());
        QCOMPARE(testenv::read_file(path), typed.toUtf8());
    }

    void config_file_full_disk()
    {
        Settings::set_autoToEn_str(QStringLiteral("before"));
        Settings::save_all_setting_data_to_file();
        const QByteArray old = testenv::read_file(config_ini_path());
        QVERIFY(old.contains("before"));
        testenv::MessageCapture log;
        {
            // With an old file of N bytes, the limit is N + 1024. The new value adds about 4090
            // bytes, so the rewrite must exceed the limit.
            testenv::DiskFull full(rlim_t(old.size()) + 1024);
            QVERIFY(full.ok());
            Settings::set_autoToEn_str(QString(4096, 'z'));
            Settings::save_all_setting_data_to_file();
        }
        QCOMPARE(testenv::read_file(config_ini_path()), old);
        QVERIFY2(log.has_problem("config.ini.*write failed!"),
                 qPrintable(log.problems().join('\n')));
    }

    void code_table_full_disk()
    {
        const QString mb = lexicon_dir() + "/corelex.mb";
        QVERIFY(make_table(mb, "a 工\n"));
        const QByteArray old = testenv::read_file(mb);
        const QString txt = testenv::scratch_dir() + "/big.txt";
        QVERIFY(testenv::write_file(txt, table_text(200000, 'n')));
        // Starts at -1 so that the check below proves txt2mb reset the count to 0 on failure.
        int count = -1;
        {
            testenv::DiskFull full(kLimit);
            QVERIFY(full.ok());
            QVERIFY(!txt2mb(local(txt).constData(), local(mb).constData(), &count));
        }
        QCOMPARE(count, 0);
        QVERIFY(QByteArray(tarnel_conversion_last_error()).size() > 0);
        QCOMPARE(testenv::read_file(mb), old);
        // Only corelex.mb may be left in the directory.
        QCOMPARE(QDir(lexicon_dir()).entryList(QDir::Files), QStringList{"corelex.mb"});
    }

    void backup_full_disk()
    {
        QVERIFY(make_table(lexicon_dir() + "/corelex.mb", table_text(200000, 'w')));
        const QString archive = testenv::scratch_dir() + "/old.bak";
        QVERIFY(testenv::write_file(archive, "an older archive"));
        BackupWorker worker;
        QSignalSpy done(&worker, &BackupWorker::signal_process_updated);
        testenv::MessageCapture log;
        {
            testenv::DiskFull full(kLimit);
            QVERIFY(full.ok());
            worker.set_op_param(0, archive);
            worker.start_backup();
        }
        // Exactly one progress signal, carrying -1, where a successful backup in child_save
        // carries 100.
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.first().at(1).toInt(), -1);
        QCOMPARE(testenv::read_file(archive), QByteArray("an older archive"));
        QVERIFY2(log.has_problem("old.bak.*write failed!"), qPrintable(log.problems().join('\n')));
        QCOMPARE(QDir(testenv::scratch_dir()).entryList({"old.bak*"}, QDir::Files),
                 QStringList{"old.bak"});
    }

    // ---- killed mid-save -----------------------------------------------------

    void killed_mid_save_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("target");
        QTest::newRow("user word file") << "userword" << user_word_file_path();
        QTest::newRow("code table") << "codetable" << lexicon_dir() + "/corelex.mb";
        QTest::newRow("config.ini") << "config" << config_ini_path();
        QTest::newRow("backup archive") << "backup" << testenv::scratch_dir() + "/kill.bak";
    }

    void killed_mid_save()
    {
        QFETCH(QString, kind);
        QFETCH(QString, target);
        // Removed so that whatever the target holds next comes from the child alone.
        QFile::remove(target);
        // What a finished save of A and of B leaves, taken from the child
        // itself: one save each, then a kill between saves.
        QList<QByteArray> whole;
        // whole[0] is what one finished save (A) leaves; whole[1] is what two saves (A then B)
        // leave.
        for (int saves = 1; saves <= 2; ++saves) {
            run_child_until(kind, target, saves, true);
            whole << testenv::read_file(target);
        }
        // If both versions were equal, the check below could not tell a mix from a whole content.
        QVERIFY(whole[0] != whole[1]);
        QVERIFY(!whole[0].isEmpty() && !whole[1].isEmpty());

        // Now kills that land anywhere in the next save.
        for (int round = 0; round < 6; ++round) {
            // Kills after 1, 2 or 3 reported saves. After 1 or 3 saves, B is being written when
            // the kill lands; after 2, A is.
            run_child_until(kind, target, 1 + round % 3, false);
            const QByteArray now = testenv::read_file(target);
            // Whatever the kill interrupted, the file must equal one whole version byte for byte.
            QVERIFY2(
                now == whole[0] || now == whole[1],
                qPrintable(QStringLiteral("round %1: %2 bytes, a mix").arg(round).arg(now.size())));
        }
    }

private:
    // Finds an action by its visible text and returns nullptr if none matches; the callers trigger
    // the result directly.
    static QAction *action(QWidget *win, const QString &text)
    {
        for (QAction *a : win->findChildren<QAction *>())
            if (a->text() == text)
                return a;
        return nullptr;
    }

    // Starts the saving child: with betweenSaves it stops by itself after
    // `saves` saves; otherwise it is killed once it reported them, while the
    // next save is under way.
    void run_child_until(const QString &kind, const QString &target, int saves, bool betweenSaves)
    {
        QProcess child;
        // The child's stderr goes to this process's stderr, while its stdout stays captured for
        // the "saved" lines.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--child-save", kind, target, QString::number(betweenSaves ? saves : -1)});
        QVERIFY(child.waitForStarted());
        QByteArray out;
        QVERIFY(testenv::wait_until(
            [&] {
                child.waitForReadyRead(20);
                out += child.readAllStandardOutput();
                // Also stops waiting if the child has ended, for example after crashing, so the
                // checks below report it instead of the loop waiting out the full 60 s.
                return out.count("saved") >= saves || child.state() != QProcess::Running;
            },
            60000));
        // The child prints "failed" when one of its saves reports failure.
        QVERIFY2(!out.contains("failed"), out.constData());
        // The wait above may already have seen the child end; waiting again
        // would then report failure.
        if (betweenSaves)
            QVERIFY(child.state() == QProcess::NotRunning || child.waitForFinished(60000));
        else
            ::kill(pid_t(child.processId()), SIGKILL);
        // Reaps the child, whether it ended by itself or was killed.
        child.waitForFinished();
    }
};

int main(int argc, char **argv)
{
    // The child is started with four arguments after the program name. It runs without widgets and
    // returns before the test runner is set up.
    if (argc == 5 && std::strcmp(argv[1], "--child-save") == 0) {
        QCoreApplication app(argc, argv);
        return child_save(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                          std::atol(argv[4]));
    }
    // Widgets such as TextEditWin need a QApplication, and their resources must be registered
    // before any test runs.
    QApplication app(argc, argv);
    tarnel_init_resources();
    TestSaveFault test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_save_fault.moc"
