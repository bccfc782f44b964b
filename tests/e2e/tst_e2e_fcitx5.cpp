// End to end against a real fcitx 5 (Debian's 5.0.21 with the Wubi table
// "wbx", unpacked into the build tree, see tests/support/fcitx5-session.sh)
// and an xterm client over XIM. The coordinator runs in this process, as in
// tst_e2e_fcitx, so that its windows can be clicked and its agent watched.
// fcitx 5 has no engine to call the host service: the panel must become its
// interface by itself as soon as fcitx 5 is on the bus. Every request that
// fcitx re-read its configuration must go to fcitx 5's controller, never to
// the kimpanel ReloadConfig signal, on which fcitx 5 restarts: each test
// ends with the same fcitx 5 process it started with.
#include "app/mainprogram.h"
#include "candidate/candidateitem.h"
#include "candidate/inputwin.h"
#include "fcitx/kimagent.h"
#include "fcitx5session.h"
#include "settings/settings.h"
#include "status/panelstatus.h"
#include "testenv.h"
#include "xwindow.h"

#include <QApplication>
#include <QDBusConnection>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

namespace {

// "一团f " -> "一团": the table puts the remaining code after the word.
QString word_of(const QString &candidate)
{
    QString w = candidate;
    w.remove(QRegularExpression(QStringLiteral("[A-Za-z ]+$")));
    return w;
}

QWidget *top_level(const char *title)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowTitle() == QLatin1String(title))
            return w;
    return nullptr;
}

// The icon word of fcitx 5's punctuation action in a property list.
QString punctuation_icon(const QStringList &props)
{
    for (const QString &p : props)
        if (p.startsWith(QLatin1String("/Fcitx/punctuation:")))
            return p.section(QLatin1Char(':'), 2, 2);
    return QString();
}

} // namespace

class TestE2eFcitx5 : public QObject
{
    Q_OBJECT

    Fcitx5Session *m_fcitx = nullptr;
    MainProgram *m_main = nullptr;
    long m_fcitxPid = 0;

    bool set_input_method(const QString &name)
    {
        QProcess p;
        p.start(QStringLiteral("gdbus"),
                {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("-d"),
                 QStringLiteral("org.fcitx.Fcitx5"), QStringLiteral("-o"),
                 QStringLiteral("/controller"), QStringLiteral("-m"),
                 QStringLiteral("org.fcitx.Fcitx.Controller1.SetCurrentIM"), name});
        return testenv::wait_until([&] { return p.state() == QProcess::NotRunning; }, 10000) &&
               p.exitCode() == 0;
    }

private slots:
    void initTestCase()
    {
        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();
        m_fcitx = new Fcitx5Session;
        QVERIFY2(m_fcitx->start(), qPrintable(m_fcitx->error()));
        m_fcitxPid = m_fcitx->pid();
        QVERIFY(m_fcitxPid > 0);
        m_main = new MainProgram(nullptr);
    }

    void cleanupTestCase()
    {
        delete m_main;
        delete m_fcitx;
    }

    // The same fcitx 5 from the start of every test to its end.
    void cleanup()
    {
        QCOMPARE(m_fcitx->pid(), m_fcitxPid);
        QVERIFY2(m_fcitx->running(), qPrintable(m_fcitx->log().right(3000)));
    }

    void panel_becomes_fcitx5s_interface_by_itself()
    {
        KimAgent *agent = m_main->kim_agent();
        QVERIFY(testenv::wait_until([&] { return agent->is_panel_present(); }, 15000));
        QCOMPARE(agent->fcitx_flavour(), FcitxFlavour::Fcitx5);
        QVERIFY(!PanelStatus::is_extern_im());
        QVERIFY2(testenv::wait_until([&] { return m_fcitx->current_ui() == "kimpanel"; }, 10000),
                 qPrintable(m_fcitx->log().right(3000)));
    }

    void typing_shows_candidates_at_the_caret_and_a_click_commits()
    {
        QVERIFY2(m_fcitx->activate(), qPrintable(m_fcitx->error()));
        QVERIFY(m_fcitx->type(QStringLiteral("gl")));
        InputWin *win = m_main->input_win();
        QLabel *preedit = win->findChild<QLabel *>(QStringLiteral("labelPreEdit"));
        QVERIFY(preedit);
        // The table of the whole code, not the one of its first key.
        QVERIFY2(testenv::wait_until(
                     [&] {
                         return win->isVisible() && win->candidate_count() >= 2 &&
                                preedit->text().startsWith(QStringLiteral("gl"));
                     },
                     10000),
                 qPrintable(m_fcitx->log().right(3000)));
        // The xterm is at 100,100: the window sits at its text cursor.
        QVERIFY2(win->x() >= 90 && win->x() < 300 && win->y() >= 100 && win->y() < 300,
                 qPrintable(QStringLiteral("window at %1,%2").arg(win->x()).arg(win->y())));

        CandidateItem *second = win->candidate_item(1);
        const QString word = word_of(second->get_word_text());
        QVERIFY(!word.isEmpty());
        QVERIFY(QTest::qWaitForWindowExposed(win));
        QTest::mouseClick(second->word_label(), Qt::LeftButton);
        QVERIFY2(testenv::wait_until([&] { return m_fcitx->client_text().endsWith(word); }, 10000),
                 qPrintable(QStringLiteral("client got \"%1\", expected \"%2\"")
                                .arg(m_fcitx->client_text(), word)));
        QVERIFY(testenv::wait_until([&] { return win->isHidden(); }, 10000));
    }

    void page_buttons_page()
    {
        KimAgent *agent = m_main->kim_agent();
        QSignalSpy table(agent, &KimAgent::signal_SetLookupTable);
        // "g" alone matches far more than one page.
        QVERIFY(m_fcitx->type(QStringLiteral("g")));
        QVERIFY(testenv::wait_until(
            [&] { return !table.isEmpty() && table.constLast().at(4).toBool(); }, 10000));
        const QStringList first = table.constLast().at(1).toStringList();
        QVERIFY(!table.constLast().at(3).toBool());

        InputWin *win = m_main->input_win();
        auto *next = win->findChild<QPushButton *>(QStringLiteral("btnNextPage"));
        QVERIFY(next);
        QVERIFY(testenv::wait_until([&] { return next->isEnabled() && win->isVisible(); }, 5000));
        QTest::mouseClick(next, Qt::LeftButton);
        QVERIFY(testenv::wait_until([&] { return table.constLast().at(3).toBool(); }, 10000));
        QVERIFY(table.constLast().at(1).toStringList() != first);

        auto *prev = win->findChild<QPushButton *>(QStringLiteral("btnPrevPage"));
        QVERIFY(prev);
        QVERIFY(testenv::wait_until([&] { return prev->isEnabled(); }, 5000));
        QTest::mouseClick(prev, Qt::LeftButton);
        QVERIFY(testenv::wait_until([&] { return !table.constLast().at(3).toBool(); }, 10000));
        QCOMPARE(table.constLast().at(1).toStringList(), first);
        QVERIFY(m_fcitx->key(QStringLiteral("Escape")));
        QVERIFY(testenv::wait_until([&] { return win->isHidden(); }, 10000));
    }

    // fcitx 5's clipboard picker asks for a column. A new user follows the
    // input method, so the window shows one, and the Wubi table that asks
    // for nothing gets the row back.
    void clipboard_picker_shows_a_column()
    {
        QCOMPARE(Settings::get_candidate_win_disp_mode(), CANDIWIN_FOLLOW_FRAMEWORK);
        KimAgent *agent = m_main->kim_agent();
        QSignalSpy hints(agent, &KimAgent::signal_SetLookupTableLayout);
        InputWin *win = m_main->input_win();
        // Empty or not, its history opens in the picker.
        QVERIFY(m_fcitx->key(QStringLiteral("ctrl+semicolon")));
        QVERIFY2(testenv::wait_until(
                     [&] {
                         return win->isVisible() && win->candidate_count() >= 1 &&
                                win->display_mode() == CANDIWIN_VERTICAL;
                     },
                     10000),
                 qPrintable(QStringLiteral("hints %1, mode %2, count %3; %4")
                                .arg(hints.isEmpty() ? -1 : hints.constLast().at(0).toInt())
                                .arg(int(win->display_mode()))
                                .arg(win->candidate_count())
                                .arg(m_fcitx->log().right(2000))));
        QCOMPARE(hints.constLast().at(0).toInt(), 1);
        QCOMPARE(win->candidate_item(0), win->cell(0, 0));
        QVERIFY(m_fcitx->key(QStringLiteral("Escape")));
        QVERIFY(testenv::wait_until([&] { return win->isHidden(); }, 10000));

        QVERIFY(m_fcitx->type(QStringLiteral("g")));
        QVERIFY(testenv::wait_until(
            [&] { return win->isVisible() && win->display_mode() == CANDIWIN_HORIZONTAL; }, 10000));
        QVERIFY(m_fcitx->key(QStringLiteral("Escape")));
        QVERIFY(testenv::wait_until([&] { return win->isHidden(); }, 10000));
    }

    void toolbar_follows_the_input_method()
    {
        QWidget *toolbar = top_level("IndicateWin");
        QVERIFY(toolbar);
        QVERIFY2(testenv::wait_until([&] { return toolbar->isVisible(); }, 10000),
                 "the toolbar did not show for Wubi");
        QVERIFY(set_input_method(QStringLiteral("keyboard-us")));
        QVERIFY2(testenv::wait_until([&] { return toolbar->isHidden(); }, 10000),
                 "the toolbar stayed for the keyboard layout");
        QVERIFY(set_input_method(QStringLiteral("wbx")));
        QVERIFY(testenv::wait_until([&] { return toolbar->isVisible(); }, 10000));
    }

    void punctuation_button_round_trips()
    {
        KimAgent *agent = m_main->kim_agent();
        QSignalSpy props(agent, &KimAgent::signal_RegisterProperties);
        QSignalSpy triggers(agent, &KimAgent::TriggerProperty);
        QWidget *toolbar = top_level("IndicateWin");
        QVERIFY(toolbar);
        auto *mark = toolbar->findChild<QPushButton *>(QStringLiteral("btnMark"));
        QVERIFY(mark);

        const MarkMode before = PanelStatus::get_mark_mode();
        mark->click();
        QCOMPARE(triggers.count(), 1);
        QCOMPARE(triggers.constLast().at(0).toString(), QStringLiteral("/Fcitx/punctuation"));
        QVERIFY2(testenv::wait_until([&] { return PanelStatus::get_mark_mode() != before; }, 10000),
                 qPrintable(props.isEmpty() ? QStringLiteral("no properties")
                                            : props.constLast().at(0).toStringList().join('\n')));
        const QString icon = punctuation_icon(props.constLast().at(0).toStringList());
        QCOMPARE(icon, before == MARK_CN ? QStringLiteral("fcitx-punc-inactive")
                                         : QStringLiteral("fcitx-punc-active"));

        mark->click();
        QVERIFY(testenv::wait_until([&] { return PanelStatus::get_mark_mode() == before; }, 10000));
    }

    // The settings window's fcitx options reach fcitx 5's own
    // configuration through its controller, applied at once.
    void settings_reach_fcitx5s_configuration()
    {
        Settings::set_ceSwitchShortcutkey_shortcutkey(KEY_RIGHT_CTRL);
        Settings::set_disableFullHalfSwitchShortcutkey_flg(true);
        Settings::set_autoToHalfMark_flg(false);
        Settings::copy_all_buffer_to_setting_data();
        emit g_settings.signal_setting_data_changed_to_fcitx();
        QVERIFY2(testenv::wait_until(
                     [&] {
                         return m_fcitx->config(QStringLiteral("global"))
                             .contains(QLatin1String("'AltTriggerKeys': <{'0': <'Control_R'>}>"));
                     },
                     10000),
                 qPrintable(m_fcitx->config(QStringLiteral("global"))));
        QVERIFY(testenv::wait_until(
            [&] {
                return m_fcitx->config(QStringLiteral("addon/punctuation"))
                    .contains(QLatin1String("'HalfWidthPuncAfterLetterOrNumber': <'False'>"));
            },
            10000));
        QVERIFY(m_fcitx->config(QStringLiteral("addon/fullwidth"))
                    .startsWith(QLatin1String("(<{'Hotkey': <''>}>")));
        // Saved where fcitx 5 keeps it.
        QVERIFY(testenv::read_file(testenv::home() + "/.config/fcitx5/conf/punctuation.conf")
                    .contains("HalfWidthPuncAfterLetterOrNumber=False"));
    }

    // The paths that used to send the kimpanel ReloadConfig: the engine's
    // switch both ways, a settings save for fcitx, the tray's reload.
    void reload_requests_never_restart_fcitx5()
    {
        KimAgent *agent = m_main->kim_agent();
        QSignalSpy kimReload(agent, &KimAgent::ReloadConfig);
        QSignalSpy kimRestart(agent, &KimAgent::Restart);

        m_main->slot_dbus_switch_tarnel(1);
        QVERIFY(!agent->is_panel_present());
        QVERIFY(testenv::wait_until([&] { return m_fcitx->current_ui() == "classicui"; }, 10000));
        m_main->slot_dbus_switch_tarnel(0);
        QVERIFY(agent->is_panel_present());
        QVERIFY(testenv::wait_until([&] { return m_fcitx->current_ui() == "kimpanel"; }, 10000));
        emit g_settings.signal_setting_data_changed_to_fcitx();
        agent->slot_reload_config();

        QCOMPARE(kimReload.count(), 0);
        QCOMPARE(kimRestart.count(), 0);
        // fcitx 5 answers the controller calls and still serves the client
        // through the panel.
        QVERIFY2(m_fcitx->activate(), qPrintable(m_fcitx->error()));
        QVERIFY(m_fcitx->type(QStringLiteral("g")));
        InputWin *win = m_main->input_win();
        QVERIFY(testenv::wait_until([&] { return win->isVisible(); }, 10000));
        QVERIFY(m_fcitx->key(QStringLiteral("Escape")));
        QVERIFY(testenv::wait_until([&] { return win->isHidden(); }, 10000));
        QVERIFY2(!m_fcitx->log().contains(QLatin1String("Restarting")),
                 qPrintable(m_fcitx->log().right(3000)));
    }
};

QTEST_MAIN(TestE2eFcitx5)
#include "tst_e2e_fcitx5.moc"
