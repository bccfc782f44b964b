/*
 * Drives the backup dialog end to end: its starting form and frameless tool window, cancelling the
 * file dialog, a backup followed by a restore, a failed backup, a failed restore, a restore that
 * cannot write one file, and the title bar and mouse dragging. The backup and restore cases go
 * through operate(), which answers the modal file dialog and the result page and records the
 * caption, proposal, prompt and directory text they showed. It also records whether the worker
 * thread had stopped when the result page appeared. Home files come from sample_home and
 * write_home, so every piece has distinct bytes.
 */
#include "backup/backupdialog.h"
#include "backup/backupdialog_form.h"
#include "backupdialogdriver.h"
#include "backupfixture.h"
#include "common/datadir.h"
#include "settings/settings.h"
#include "testenv.h"

#include <QFileDialog>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>
#include <cerrno>
#include <cstring>

using namespace backupfixture;

class TestBackupDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Loaded once for the whole run; later cases change the current lexicon through Settings
        // and rely on it being initialised.
        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();
    }

    void form_and_window()
    {
        BackupDialog dlg;
        QCOMPARE(dlg.objectName(), QStringLiteral("BackupDialog"));
        QVERIFY(dlg.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(dlg.windowFlags() & Qt::Tool, Qt::Tool);
        // Before any operation the form shows its prompt page with the texts and progress value it
        // starts with, not the result of any work.
        QCOMPARE(dlg.form()->stackedWidget->currentWidget(), dlg.form()->pagePrompt);
        QCOMPARE(dlg.form()->labelPrompt->text(), QStringLiteral("词库与设置恢复完成！"));
        QCOMPARE(dlg.form()->labelDir->text(), QStringLiteral("/home /"));
        QCOMPARE(dlg.form()->btnOk->text(), QStringLiteral("确定"));
        QCOMPARE(dlg.form()->progressBar->value(), 10);
    }

    void cancelling_the_file_dialog_starts_nothing_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("caption");
        QTest::newRow("backup") << 0 << "生成备份文件";
        QTest::newRow("restore") << 1 << "选择备份文件";
    }
    void cancelling_the_file_dialog_starts_nothing()
    {
        QFETCH(int, op);
        QFETCH(QString, caption);
        BackupDialog dlg;
        // Counts thread starts, so a cancelled file dialog that still launched the worker would be
        // caught.
        QSignalSpy started(dlg.worker_thread(), &QThread::started);
        // An empty path makes operate() cancel the file dialog and add no result-page step.
        const Outcome out = operate(dlg, op, QString());
        QCOMPARE(out.caption, caption);
        // The proposal: backup/tarnel_<yyyyMMdd_hhmmss>.bak in the data directory.
        QVERIFY2(QRegularExpression(QRegularExpression::escape(testenv::data_dir()) +
                                    "/backup/tarnel_\\d{8}_\\d{6}\\.bak$")
                     .match(out.proposed)
                     .hasMatch(),
                 qPrintable(out.proposed));
        // The backup folder already exists after the dialog has only proposed a name.
        QVERIFY(QFileInfo(testenv::data_dir() + "/backup").isDir());
        QVERIFY(!dlg.isVisible());
        QCOMPARE(started.count(), 0);
        QVERIFY(!dlg.worker_thread()->isRunning());
    }

    void backup_then_restore_round_trip()
    {
        const Home h = sample_home(QStringLiteral("default"));
        write_home(h);
        // Makes the current lexicon match the folder that write_home just filled.
        Settings::save_cur_used_lexicon_to_file(h.lexicon);
        const QString archive = testenv::data_dir() + "/backup/mine.bak";
        BackupDialog dlg;
        QSignalSpy ok(&dlg, &BackupDialog::signal_restore_lexicon_and_settings_ok);

        Outcome out = operate(dlg, 0, archive);
        QCOMPARE(out.prompt, QStringLiteral("词库与设置备份完成！"));
        QCOMPARE(out.dir, archive);
        // The worker thread had finished before the result page was shown.
        QVERIFY(out.threadStoppedAtResult);
        QVERIFY(!dlg.isVisible());
        // A backup never emits the restore-ok signal.
        QCOMPARE(ok.count(), 0);
        // The archive begins with the same big-endian magic that build_archive writes by default.
        QCOMPARE(testenv::read_file(archive).left(4), QByteArray::fromHex("0018B10C"));

        // Lose the files, then restore them through the same dialog.
        for (const QString &rel : h.relPaths())
            QFile::remove(testenv::data_dir() + "/" + rel);
        // The same dialog object is reused, so a dialog must serve a second operation after its
        // first.
        out = operate(dlg, 1, archive);
        QCOMPARE(out.prompt, QStringLiteral("词库与设置恢复完成！"));
        QCOMPARE(out.dir, QString());
        QVERIFY(out.threadStoppedAtResult);
        QCOMPARE(ok.count(), 1);
        // Only the first four pieces are compared byte for byte: config.ini is rewritten on
        // restore, so just its first six bytes, "[Misc]", are checked.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(testenv::read_file(testenv::data_dir() + "/" + h.relPaths().at(i)),
                     h.contents().at(i));
        // The restored settings file now tells the engine to reload its tables.
        QSettings ini(testenv::data_dir() + "/config/config.ini", QSettings::IniFormat);
        // Restoring sets Misc/imeTableChanged to 1 in the restored settings file.
        QCOMPARE(ini.value("Misc/imeTableChanged").toInt(), 1);
        QVERIFY(testenv::read_file(testenv::data_dir() + "/config/config.ini")
                    .startsWith(h.config.left(6)));
    }

    void failures_show_the_template_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("backup without the wubi table") << 0 << "词库与设置备份失败！";
        QTest::newRow("restore of an invalid file") << 1 << "词库与设置恢复失败！";
    }
    void failures_show_the_template()
    {
        QFETCH(int, op);
        QFETCH(QString, prompt);
        const Home h = sample_home(QStringLiteral("default"));
        write_home(h);
        // Removes relPaths()[0], corelex.mb, so the backup lacks a table; the restore row instead
        // gets a file that is not an archive.
        QFile::remove(testenv::data_dir() + "/" + h.relPaths().at(0));
        Settings::save_cur_used_lexicon_to_file(h.lexicon);
        const QString path = testenv::scratch_dir() + "/bad.bak";
        // Clears any bad.bak left from the other row.
        QFile::remove(path);
        if (op == 1)
            testenv::write_file(path, "not an archive at all, not at all");
        const QByteArray configBefore =
            testenv::read_file(testenv::data_dir() + "/config/config.ini");

        BackupDialog dlg;
        QSignalSpy ok(&dlg, &BackupDialog::signal_restore_lexicon_and_settings_ok);
        const Outcome out = operate(dlg, op, path);
        QCOMPARE(out.prompt, prompt);
        QVERIFY(out.threadStoppedAtResult);
        QCOMPARE(ok.count(), 0);
        // Neither failure touches config.ini, byte for byte.
        QCOMPARE(testenv::read_file(testenv::data_dir() + "/config/config.ini"), configBefore);
    }

    void restore_that_cannot_write_a_file_names_it()
    {
        const Home old = sample_home(QStringLiteral("default"));
        Settings::save_cur_used_lexicon_to_file(old.lexicon);
        write_home(old);
        const auto before = snapshot(testenv::data_dir());
        // The settings piece is too large for the "disk"; the others fit.
        QList<QByteArray> pieces = old.contents();
        // 12 KiB exceeds the 10 KiB limit set below, while each other piece stays under it (the
        // largest is corelex's 9000 bytes). So only the settings file fails, with EFBIG.
        pieces[4] = QByteArray(12 * 1024, '#');
        const QString path = testenv::scratch_dir() + "/full.bak";
        QVERIFY(testenv::write_file(path, build_archive("default", pieces)));

        BackupDialog dlg;
        QSignalSpy ok(&dlg, &BackupDialog::signal_restore_lexicon_and_settings_ok);
        Outcome out;
        {
            // Scoped to this block, so the limit is lifted before the checks and before later
            // cases.
            testenv::DiskFull full(10 * 1024);
            QVERIFY(full.ok());
            out = operate(dlg, 1, path);
        }
        QCOMPARE(out.prompt, QStringLiteral("词库与设置恢复失败！"));
        // The message names the failing file, config.ini, gives the system's text for EFBIG, and
        // says every file was kept.
        QCOMPARE(out.dir, QStringLiteral("出错的文件：%1\n原因：%2\n所有文件均保持原样。")
                              .arg(config_ini_path(), QString::fromLocal8Bit(strerror(EFBIG))));
        QVERIFY(out.threadStoppedAtResult);
        QCOMPARE(ok.count(), 0);
        // The whole data directory is unchanged, so pieces written before the failure were not
        // left in place.
        QCOMPARE(snapshot(testenv::data_dir()), before);
    }

    void title_bar_follows_activation_and_hover()
    {
        BackupDialog dlg;
        QWidget *close = dlg.form()->btnClose;
        QEvent deactivate(QEvent::WindowDeactivate);
        // Activation events go to the close button itself, yet they also restyle the title label.
        QApplication::sendEvent(close, &deactivate);
        QCOMPARE(dlg.form()->labelWin->styleSheet(),
                 QStringLiteral("color: rgb(0, 0, 0);background-color: rgb(200, 200, 200);"));
        QCOMPARE(close->styleSheet(),
                 QStringLiteral("border-image: url(:/image/setting/close0.png);"));
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(close, &enter);
        // Hovering the inactive button shows the hover image; leaving returns to the inactive
        // image, not the active one.
        QCOMPARE(close->styleSheet(),
                 QStringLiteral("border-image: url(:/image/setting/close2.png);"));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(close, &leave);
        QCOMPARE(close->styleSheet(),
                 QStringLiteral("border-image: url(:/image/setting/close0.png);"));
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(close, &activate);
        QCOMPARE(dlg.form()->labelWin->styleSheet(),
                 QStringLiteral("color: rgb(255, 255, 255);background-color: rgb(10, 120, 203);"));
        QCOMPARE(close->styleSheet(),
                 QStringLiteral("border-image: url(:/image/setting/close1.png);"));
    }

    void left_drag_moves_the_window()
    {
        BackupDialog dlg;
        dlg.move(100, 100);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const QPoint start = dlg.pos();
        auto send = [&](QEvent::Type t, QPoint local, Qt::MouseButton b, Qt::MouseButtons bs) {
            QMouseEvent e(t, local, dlg.mapToGlobal(local), b, bs, Qt::NoModifier);
            QApplication::sendEvent(&dlg, &e);
        };
        // Pressing at (20,60) and moving to (70,90) must move the window by the same (50,30).
        send(QEvent::MouseButtonPress, {20, 60}, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, {70, 90}, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(dlg.pos(), start + QPoint(50, 30));
        send(QEvent::MouseButtonRelease, {70, 90}, Qt::LeftButton, Qt::NoButton);
        const QPoint after = dlg.pos();
        // After the release, a move with no button pressed leaves the window where it is.
        send(QEvent::MouseMove, {120, 120}, Qt::NoButton, Qt::NoButton);
        QCOMPARE(dlg.pos(), after); // no drag without a press
        // Only the left button starts a drag.
        send(QEvent::MouseButtonPress, {20, 60}, Qt::RightButton, Qt::RightButton);
        send(QEvent::MouseMove, {90, 90}, Qt::NoButton, Qt::RightButton);
        QCOMPARE(dlg.pos(), after);
    }
};

QTEST_MAIN(TestBackupDialog)
#include "tst_backupdialog.moc"
