// The real fcitx 4 on the files the writers produced: it starts on them,
// takes the Chinese/English switch key from them (pressing that key in a
// client toggles the input method, another key does not), and after the
// panel changed the key and fcitx reloaded its configuration it follows the
// new key and leaves the files as the writers wrote them.
#include "settingsprobe.h"
#include "testenv.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Runs a short helper program to its end; true when it succeeded, with its
// trimmed output in *out.
bool run(const QString &program, const QStringList &args, QString *out = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    if (out)
        *out = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// fcitx-remote prints 0 (closed), 1 (inactive) or 2 (active); empty when
// fcitx does not answer.
QString fcitx_state()
{
    QString state;
    return run("fcitx-remote", {}, &state) ? state : QString();
}

} // namespace

class TestFcitxWritersE2e : public QObject
{
    Q_OBJECT

    QProcess m_fcitx;
    QProcess m_client;
    QString m_window;

    // Presses a key in the focused client and waits until fcitx reports the
    // state; false when it never does.
    bool press_and_expect(const QString &keysym, const QString &state)
    {
        if (!run("xdotool", {"key", keysym}))
            return false;
        return testenv::wait_until([&] { return fcitx_state() == state; }, 3000);
    }

    // The key must leave the state as it is: checked after a key that does
    // toggle, so that the first key has surely been handled.
    bool press_and_expect_no_change(const QString &keysym, const QString &toggleKey)
    {
        const QString before = fcitx_state();
        const QString other = before == "1" ? "2" : "1";
        if (!run("xdotool", {"key", keysym}))
            return false;
        if (!press_and_expect(toggleKey, other))
            return false;
        return press_and_expect(toggleKey, before);
    }

private slots:
    void initTestCase()
    {
        for (const char *tool : {"fcitx", "fcitx-remote", "xdotool", "xterm"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(tool)));
        }
        Settings::init_const_data_member();
        QVERIFY(testenv::copy_fixture("fcitx4-config", fcitx_dir()));
    }

    void cleanupTestCase()
    {
        if (m_fcitx.state() != QProcess::NotRunning) {
            run("fcitx-remote", {"-e"});
            if (!m_fcitx.waitForFinished(3000)) {
                m_fcitx.terminate();
                if (!m_fcitx.waitForFinished(3000))
                    m_fcitx.kill();
            }
        }
        if (m_client.state() != QProcess::NotRunning) {
            m_client.terminate();
            if (!m_client.waitForFinished(3000))
                m_client.kill();
        }
        m_fcitx.waitForFinished(3000);
        m_client.waitForFinished(3000);
    }

    void fcitx_starts_on_rewritten_files()
    {
        // First start of the panel: defaults, Shift as the switch key.
        Settings::load_all_setting_data_from_file();
        QVERIFY(testenv::read_file(fcitx_dir() + "/config")
                    .split('\n')
                    .contains("TriggerKey=SHIFT_LSHIFT SHIFT_RSHIFT"));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FCITX_NO_PRIVATE_DBUS", "1");
        m_fcitx.setProcessEnvironment(env);
        const QString log = testenv::scratch_dir() + "/fcitx.log";
        m_fcitx.setProcessChannelMode(QProcess::MergedChannels);
        m_fcitx.setStandardOutputFile(log);
        m_fcitx.start("fcitx", {"-D", "-s", "0"});
        QVERIFY(m_fcitx.waitForStarted(5000));
        QVERIFY2(testenv::wait_until([] { return !fcitx_state().isEmpty(); }, 15000),
                 "fcitx did not answer fcitx-remote: " + testenv::read_file(log).right(2000));

        env.insert("XMODIFIERS", "@im=fcitx");
        m_client.setProcessEnvironment(env);
        m_client.setStandardOutputFile(QProcess::nullDevice());
        m_client.setStandardErrorFile(QProcess::nullDevice());
        m_client.start("xterm", {"-title", "tarnel-settings-e2e", "-geometry", "60x5+50+50", "-e",
                                 "sh", "-c", "exec cat >/dev/null"});
        QVERIFY(m_client.waitForStarted(5000));
        QVERIFY(testenv::wait_until(
            [this] {
                return run("xdotool",
                           {"search", "--onlyvisible", "--limit", "1", "--name",
                            "tarnel-settings-e2e"},
                           &m_window) &&
                       !m_window.isEmpty();
            },
            10000));
        QVERIFY(run("xdotool", {"windowfocus", "--sync", m_window}));
        // The client's input context exists once fcitx reports it inactive.
        QVERIFY2(testenv::wait_until([] { return fcitx_state() == "1"; }, 10000),
                 qPrintable("fcitx state " + fcitx_state()));

        // fcitx took "SHIFT_LSHIFT SHIFT_RSHIFT": either Shift toggles.
        QVERIFY(press_and_expect("Shift_L", "2"));
        QVERIFY(press_and_expect("Shift_R", "1"));
        QVERIFY(press_and_expect_no_change("Control_L", "Shift_L"));
    }

    void fcitx_follows_a_changed_switch_key_after_reload()
    {
        if (m_fcitx.state() != QProcess::Running)
            QSKIP("fcitx is not running");
        Settings::copy_all_setting_data_to_buffer();
        Settings::set_ceSwitchShortcutkey_shortcutkey(KEY_LEFT_CTRL);
        Settings::set_disableFullHalfSwitchShortcutkey_flg(true);
        Settings::set_autoToHalfMark_flg(true);
        QSignalSpy toFcitx(&g_settings, &Settings::signal_setting_data_changed_to_fcitx);
        Settings::save_all_setting_data_to_file();
        QCOMPARE(toFcitx.count(), 1); // the panel would now ask fcitx to reload

        QDir dir(fcitx_dir());
        QMap<QString, QByteArray> written;
        for (const char *rel :
             {"config", "conf/fcitx-chttrans.config", "conf/fcitx-clipboard.config",
              "conf/fcitx-quickphrase.config", "data/AutoEng.dat"})
            written[rel] = testenv::read_file(dir.filePath(rel));
        QVERIFY(written["config"].split('\n').contains("TriggerKey=CTRL_LCTRL"));

        QVERIFY(run("fcitx-remote", {"-r"}));
        QVERIFY(testenv::wait_until([] { return fcitx_state() == "1"; }, 10000));
        QVERIFY(press_and_expect("Control_L", "2"));
        QVERIFY(press_and_expect("Control_L", "1"));
        QVERIFY(press_and_expect_no_change("Shift_L", "Control_L"));
        QCOMPARE(m_fcitx.state(), QProcess::Running);

        // fcitx kept what the writers wrote, through the reload and its exit.
        run("fcitx-remote", {"-e"});
        QVERIFY(m_fcitx.waitForFinished(10000));
        for (auto it = written.begin(); it != written.end(); ++it)
            QCOMPARE(testenv::read_file(dir.filePath(it.key())), it.value());
    }
};

QTEST_MAIN(TestFcitxWritersE2e)
#include "tst_fcitxwriters_e2e.moc"
