// The host service and the panel switch, driven over the test's private
// session bus by the engine/fcitx stand-in. The coordinator lives in this
// process so that its agent's Qt signals and the status values can be read.
#include "app/hostservice.h"
#include "app/mainprogram.h"
#include "common/datadir.h"
#include "common/globals.h"
#include "fcitx/kimagent.h"
#include "fcitxstandin.h"
#include "modaldialogs.h"
#include "settings/settings.h"
#include "testenv.h"
#include "toolbar/systraymenu.h"
#include "toolbar/toolbarwin.h"

#include <QApplication>
#include <QClipboard>
#include <QDBusPendingCall>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <iterator>

namespace {

// What the panel logs, kept from the start; each test begins with an empty
// record.
testenv::MessageCapture *g_log = nullptr;

// Tests seed this file in init and then read its Hotkey line to tell whether the panel rewrote it.
QString chttrans_path()
{
    return testenv::home() + QStringLiteral("/.config/fcitx/conf/fcitx-chttrans.config");
}

// The hotkey starts commented out. After a switch on the tests expect "\nHotkey=None\n", and after
// a switch off they expect "\nHotkey=CTRL_SHIFT_F\n", so either rewrite differs from the seed.
const QByteArray kChttransSeed = "[TraditionalChinese]\n#Hotkey=CTRL_SHIFT_F\n#EnabledForIM=\n";

// A new QSettings is opened on every call, so the value comes from the ini file on disk rather
// than from the in-memory Settings data.
QVariant ini_value(const QString &key)
{
    QSettings ini(config_ini_path(), QSettings::IniFormat);
    return ini.value(key);
}

} // namespace

class TestHostService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void methods_are_exported_with_their_signatures();
    void test_method_echoes();
    void tool_windows_are_polished_when_first_shown();
    void switch_on_registers_panel_once();
    void switch_off_withdraws_panel();
    void switch_off_while_extern_rewrites_and_reloads();
    void ignored_flags_only_log_data();
    void ignored_flags_only_log();
    void switch_on_fails_while_name_taken();
    void host_name_taken_leaves_no_object();
    void switch_off_during_creation_wins();
    void lexicon_cycle_data();
    void lexicon_cycle();
    void skin_cycle_data();
    void skin_cycle();
    void input_mode_switch_data();
    void input_mode_switch();
    void setting_methods_write_config_data();
    void setting_methods_write_config();
    void user_word_methods_store_only_valid_pairs_data();
    void user_word_methods_store_only_valid_pairs();
    void word_freq_box_data();
    void word_freq_box();
    void clipboard_text();
    void data_dir_opens_in_the_desktops_file_manager_data();
    void data_dir_opens_in_the_desktops_file_manager();
    // Must stay last: quitting ends every event loop started afterwards.
    void quit_during_creation_waits_tears_down();

private:
    void switch_on();

    // Created in init and deleted in cleanup, so each test gets a coordinator that holds the host
    // service name afresh.
    MainProgram *m_main = nullptr;
    // Connects over the session bus as "engine" and makes the host calls that the tests check.
    FcitxStandIn *m_engine = nullptr;
};

// The capture is created once, before any MainProgram exists, so no message the panel logs is
// missed. Settings are loaded once for the whole run.
void TestHostService::initTestCase()
{
    g_log = new testenv::MessageCapture;
    Settings::init_const_data_member();
    Settings::load_all_setting_data_from_file();
}

// Every test starts from the same state: the seeded chttrans file, extern input method on, wubi
// mode and an empty log. Only after that is a new coordinator created. The last check makes sure
// the engine connection sees an owner for the host service name before any call is made.
void TestHostService::init()
{
    QVERIFY(testenv::write_file(chttrans_path(), kChttransSeed));
    SysTrayMenu::set_extern_im(true);
    ToolbarWin::set_input_mode(IM_WUBI);
    g_log->clear();
    m_main = new MainProgram(nullptr);
    m_engine = new FcitxStandIn(QStringLiteral("engine"));
    QVERIFY(m_engine->is_connected());
    QVERIFY(!m_engine->name_owner(QLatin1String(kHostServiceName)).isEmpty());
}

// Both pointers are reset so that a test which deletes m_main itself, or a later init, never sees
// a freed object.
void TestHostService::cleanup()
{
    delete m_engine;
    m_engine = nullptr;
    delete m_main;
    m_main = nullptr;
}

// Flag 0 takes the panel over. The call must get a normal reply and clear the extern flag, and the
// engine must then receive PanelCreated2.
void TestHostService::switch_on()
{
    const QDBusMessage reply = m_engine->call_host(QStringLiteral("slot_dbus_switch_tarnel"), {0});
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QVERIFY(!SysTrayMenu::is_extern_im());
    QVERIFY(m_engine->wait_for_signal(QStringLiteral("PanelCreated2")));
}

// The windows a user opens by hand are styled when first shown, not in the
// event loop's first pass after start-up; the candidate window and the
// toolbar, shown by typing and by the engine, still are.
void TestHostService::tool_windows_are_polished_when_first_shown()
{
    // Class names are matched with qstrcmp. The count must reach the array size, so every listed
    // window must exist as a top-level widget.
    static const char *const kToolWindows[] = {"Keyboard",         "SettingWin",  "LexiconToolWin",
                                               "UsrGenWordDialog", "TextEditWin", "DictQueryWin",
                                               "BackupDialog"};
    // Posted events are delivered first, so any styling queued during start-up has already run
    // before the attributes are checked.
    QCoreApplication::sendPostedEvents();
    QWidget *settings = nullptr;
    int tools = 0;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const char *name = w->metaObject()->className();
        const bool tool = std::any_of(std::begin(kToolWindows), std::end(kToolWindows),
                                      [name](const char *t) { return qstrcmp(name, t) == 0; });
        if (tool) {
            ++tools;
            QVERIFY2(!w->testAttribute(Qt::WA_WState_Polished), name);
        } else if (w->inherits("InputWin") || w->inherits("ToolbarWin")) {
            QVERIFY2(w->testAttribute(Qt::WA_WState_Polished), name);
        }
        if (w->inherits("SettingWin"))
            settings = w;
    }
    QCOMPARE(tools, int(std::size(kToolWindows)));
    QVERIFY(settings);

    // Opening the settings window through the slot must style it on first show, which leaves it
    // polished and with a non-empty style sheet.
    m_main->slot_dbus_open_ui_setting();
    QTRY_VERIFY(settings->isVisible());
    QVERIFY(settings->testAttribute(Qt::WA_WState_Polished));
    QVERIFY(!settings->styleSheet().isEmpty());
    settings->hide();
}

// A panel that cannot have the host name (another program holds it) runs on
// unreachable: its object goes on the connection before the name is asked
// for, so that a call made the moment the name appears finds it, and must
// not stay there answering on the connection's own address when the name
// is refused.
void TestHostService::host_name_taken_leaves_no_object()
{
    // The first coordinator is deleted so that the host name is free. The engine connection then
    // takes the name before the new coordinator asks for it.
    delete m_main;
    m_main = nullptr;
    QVERIFY(m_engine->connection().registerService(QLatin1String(kHostServiceName)));

    // ignoreMessage also makes the test fail if this warning is never printed.
    QTest::ignoreMessage(QtWarningMsg, "create host service failed!");
    m_main = new MainProgram(nullptr);
    // Looks up, by name, the connection that the coordinator opened for the host, so its object
    // table can be inspected.
    const QDBusConnection host{QLatin1String(kHostConnectionName)};
    QVERIFY(host.isConnected());
    QCOMPARE(host.objectRegisteredAt(QLatin1String(kHostObjectPath)), nullptr);
    // The name still belongs to the engine connection, so the refused request took nothing over.
    QCOMPARE(m_engine->name_owner(QLatin1String(kHostServiceName)),
             m_engine->connection().baseService());
    // The name is released so that the next test's coordinator can own it.
    QVERIFY(m_engine->connection().unregisterService(QLatin1String(kHostServiceName)));
}

void TestHostService::methods_are_exported_with_their_signatures()
{
    // Asks the host service for its description of the root object. Only the method signatures of
    // the host interface are taken from the reply.
    QDBusMessage msg = QDBusMessage::createMethodCall(
        QLatin1String(kHostServiceName), QStringLiteral("/"),
        QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    // The call is asynchronous because the host that answers it runs in this same process.
    QDBusPendingCall call = m_engine->connection().asyncCall(msg);
    QVERIFY(testenv::wait_until([&] { return call.isFinished(); }));
    const QString xml = call.reply().arguments().value(0).toString();

    // "name(in types)out types" for every method of "com.tarnel.host".
    QStringList methods;
    QXmlStreamReader reader(xml);
    // inHost is set again at every interface element, so methods of the standard interfaces in the
    // same reply are skipped.
    bool inHost = false;
    QString in, out, name;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("interface"))
            inHost = reader.attributes().value(QLatin1String("name")) ==
                     QLatin1String(kHostInterfaceName);
        if (!inHost)
            continue;
        // The name, in and out buffers are reset at each method start. Each arg then appends its
        // type to out or, when it has no "out" direction, to in. For example, three args i, s, s
        // give "slot_dbus_generate_usr_word(iss)", and one out arg s gives
        // "slot_dbus_get_clipboard_text()s".
        if (reader.isStartElement() && reader.name() == QLatin1String("method")) {
            name = reader.attributes().value(QLatin1String("name")).toString();
            in.clear();
            out.clear();
        } else if (reader.isStartElement() && reader.name() == QLatin1String("arg")) {
            const QString type = reader.attributes().value(QLatin1String("type")).toString();
            if (reader.attributes().value(QLatin1String("direction")) == QLatin1String("out"))
                out += type;
            else
                in += type;
        } else if (reader.isEndElement() && reader.name() == QLatin1String("method")) {
            methods << QStringLiteral("%1(%2)%3").arg(name, in, out);
        }
    }
    // The comparison is order-sensitive, so reordering the host's method declarations makes this
    // test fail.
    const QStringList expected{
        "slot_dbus_test(s)s",
        "slot_dbus_switch_tarnel(i)",
        "slot_dbus_switch_internal_input_method(i)",
        "slot_dbus_dict_query(s)",
        "slot_dbus_generate_usr_word(iss)",
        "slot_dbus_delete_usr_word(iss)",
        "slot_dbus_usr_word_load_ok()",
        "slot_dbus_quick_table_load_ok()",
        "slot_dbus_panel_exit()",
        "slot_dbus_switch_vk(i)",
        "slot_dbus_close_vk()",
        "slot_dbus_switch_char_set()",
        "slot_dbus_switch_simp_or_trad(i)",
        "slot_dbus_switch_toolbar_hide_flg()",
        "slot_dbus_switch_candiwin_hide_flg()",
        "slot_dbus_switch_lexicon()",
        "slot_dbus_switch_skin()",
        "slot_dbus_set_mark_auto_pairs_flg(i)",
        "slot_dbus_ime_table_load_ok()",
        "slot_dbus_set_charWidth_and_markMode(ii)",
        "slot_dbus_get_clipboard_text()s",
        "slot_dbus_open_tarnel_dir()",
        "slot_dbus_word_freq_switch_ok(si)",
        "slot_dbus_open_ui_setting()",
        "slot_dbus_open_advanced_setting()",
        "slot_dbus_edit_usr_table()",
        "slot_dbus_edit_wubi_table()",
        "slot_dbus_edit_pinyin_table()",
        "slot_dbus_show_version_info()",
        "slot_dbus_edit_quick_table()",
        "slot_dbus_set_recode_calib_flg(i)",
    };
    // Published in declaration order; the protected slots stay private.
    QCOMPARE(methods, expected);
}

void TestHostService::test_method_echoes()
{
    // The reply must carry back the same string that was sent.
    const QDBusMessage reply =
        m_engine->call_host(QStringLiteral("slot_dbus_test"), {QStringLiteral("abc")});
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(reply.arguments().value(0).toString(), QStringLiteral("abc"));
}

void TestHostService::switch_on_registers_panel_once()
{
    // The spy counts the agent's ReloadConfig emissions on the Qt side. The engine's
    // wait_for_signal checks that the same signal reached the bus.
    QSignalSpy reload(m_main->kim_agent(), &KimAgent::ReloadConfig);
    switch_on();
    // The impanel name must belong to the "kimpanel_bus" connection.
    QCOMPARE(m_engine->name_owner(QStringLiteral("org.kde.impanel")),
             QDBusConnection(QStringLiteral("kimpanel_bus")).baseService());
    QVERIFY(m_engine->wait_for_signal(QStringLiteral("ReloadConfig")));
    QCOMPARE(reload.count(), 1);
    // While the panel is ours, the chttrans hotkey is written as None.
    QVERIFY(testenv::read_file(chttrans_path()).contains("\nHotkey=None\n"));
    // The log records the flag together with the extern state as it was before the switch.
    QVERIFY(g_log->lines(QtDebugMsg).contains(QStringLiteral("IM: 0 , isExternIM: true")));

    // Again: already ours, nothing happens.
    m_engine->call_host(QStringLiteral("slot_dbus_switch_tarnel"), {0});
    QVERIFY(g_log->lines(QtDebugMsg).contains(QStringLiteral("IM: 0 , isExternIM: false")));
    QCOMPARE(reload.count(), 1);
    QCOMPARE(m_engine->count(QStringLiteral("PanelCreated2")), 1);
    QVERIFY(!SysTrayMenu::is_extern_im());
}

void TestHostService::switch_off_withdraws_panel()
{
    switch_on();
    // Clears what the engine has received, so the wait below only succeeds on a ReloadConfig sent
    // after flag 1.
    m_engine->clear_received();
    QSignalSpy reload(m_main->kim_agent(), &KimAgent::ReloadConfig);
    // Flag 1 sets the extern flag again, reloads once, frees the impanel name and restores the
    // hotkey line uncommented.
    m_engine->call_host(QStringLiteral("slot_dbus_switch_tarnel"), {1});
    QVERIFY(SysTrayMenu::is_extern_im());
    QCOMPARE(reload.count(), 1);
    // The reload request still went out before the presence ended.
    QVERIFY(m_engine->wait_for_signal(QStringLiteral("ReloadConfig")));
    QVERIFY(m_engine->name_owner(QStringLiteral("org.kde.impanel")).isEmpty());
    QVERIFY(testenv::read_file(chttrans_path()).contains("\nHotkey=CTRL_SHIFT_F\n"));

    // Flag 2 from the engine's state withdraws as well.
    switch_on();
    // After a fresh switch on, flag 2 also frees the name.
    m_engine->call_host(QStringLiteral("slot_dbus_switch_tarnel"), {2});
    QVERIFY(SysTrayMenu::is_extern_im());
    QVERIFY(m_engine->name_owner(QStringLiteral("org.kde.impanel")).isEmpty());
}

void TestHostService::switch_off_while_extern_rewrites_and_reloads()
{
    // The panel was never switched on, yet flag 1 still rewrites the hotkey and emits one reload.
    QSignalSpy reload(m_main->kim_agent(), &KimAgent::ReloadConfig);
    const QDBusMessage reply = m_engine->call_host(QStringLiteral("slot_dbus_switch_tarnel"), {1});
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QVERIFY(SysTrayMenu::is_extern_im());
    QCOMPARE(reload.count(), 1);
    QVERIFY(testenv::read_file(chttrans_path()).contains("\nHotkey=CTRL_SHIFT_F\n"));
    QVERIFY(m_engine->name_owner(QStringLiteral("org.kde.impanel")).isEmpty());
}

// Rows with present false start with extern on: flags 2, 7 and -1 change nothing there. While the
// panel is present, 7 changes nothing, whereas 2 withdraws the panel, as
// switch_off_withdraws_panel shows.
void TestHostService::ignored_flags_only_log_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("flag");
    QTest::newRow("2 right after start") << false << 2;
    QTest::newRow("7 right after start") << false << 7;
    QTest::newRow("-1 right after start") << false << -1;
    QTest::newRow("7 while present") << true << 7;
}

void TestHostService::ignored_flags_only_log()
{
    QFETCH(bool, present);
    QFETCH(int, flag);
    if (present)
        switch_on();
    // A byte snapshot of the file is taken before the call, so any write, even of the same hotkey,
    // is caught.
    const QByteArray chttrans = testenv::read_file(chttrans_path());
    QSignalSpy reload(m_main->kim_agent(), &KimAgent::ReloadConfig);

    m_engine->call_host(QStringLiteral("slot_dbus_switch_tarnel"), {flag});
    // For example, flag 7 while present must log "IM: 7 , isExternIM: false".
    QVERIFY(g_log->lines(QtDebugMsg)
                .contains(QStringLiteral("IM: %1 , isExternIM: %2")
                              .arg(flag)
                              .arg(present ? "false" : "true")));
    QCOMPARE(reload.count(), 0);
    QCOMPARE(SysTrayMenu::is_extern_im(), !present);
    QCOMPARE(testenv::read_file(chttrans_path()), chttrans);
    QCOMPARE(m_engine->name_owner(QStringLiteral("org.kde.impanel")).isEmpty(), !present);
}

void TestHostService::switch_on_fails_while_name_taken()
{
    // A second bus client holds org.kde.impanel, so the panel cannot get the name while this test
    // runs.
    FcitxStandIn otherPanel(QStringLiteral("other_panel"));
    QVERIFY(otherPanel.claim_name(QStringLiteral("org.kde.impanel")));
    QSignalSpy reload(m_main->kim_agent(), &KimAgent::ReloadConfig);

    // The longer timeout covers the waits for the name. The call still ends in a normal reply,
    // with the extern flag set, no reload, and the chttrans file byte-identical to the seed.
    const QDBusMessage reply =
        m_engine->call_host(QStringLiteral("slot_dbus_switch_tarnel"), {0}, 15000);
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QVERIFY(SysTrayMenu::is_extern_im());
    QCOMPARE(reload.count(), 0);
    QCOMPARE(testenv::read_file(chttrans_path()), kChttransSeed);
    // The service kept answering during the waits and still does.
    QCOMPARE(m_engine->call_host(QStringLiteral("slot_dbus_test"), {QStringLiteral("x")})
                 .arguments()
                 .value(0)
                 .toString(),
             QStringLiteral("x"));
}

void TestHostService::switch_off_during_creation_wins()
{
    // Another panel holds the name, so the creation waits; the engine then
    // reports that another input method is active. That last word must win:
    // no presence appears later when the name becomes free.
    FcitxStandIn otherPanel(QStringLiteral("other_panel"));
    QVERIFY(otherPanel.claim_name(QStringLiteral("org.kde.impanel")));
    // The creation waits in a nested loop inside this test's own waiting, so
    // the engine's second report comes from a timer running in that loop. It
    // polls for the waiting creation rather than guessing when the first
    // call has arrived (instrumented builds deliver it much later).
    FcitxStandIn engine2(QStringLiteral("engine2"));
    // Set only inside the timer, so the check after the first reply proves that the switch off
    // came while creation was waiting.
    bool wasCreating = false;
    QTimer poll;
    poll.setInterval(10);
    // Runs every 10 ms until the agent reports that it is creating. It then stops itself, frees
    // the name and sends flag 1 from a second client, without waiting for the reply inside the
    // timer.
    connect(&poll, &QTimer::timeout, this, [&] {
        if (!m_main->kim_agent()->is_creating())
            return;
        poll.stop();
        wasCreating = true;
        otherPanel.release_name(QStringLiteral("org.kde.impanel"));
        engine2.call_host_async(QStringLiteral("slot_dbus_switch_tarnel"), {1});
    });
    poll.start();
    // The call is asynchronous so that this test can keep processing events while the host
    // answers; pending_reply then waits up to 15 s for the answer.
    m_engine->call_host_async(QStringLiteral("slot_dbus_switch_tarnel"), {0});
    QCOMPARE(m_engine->pending_reply(15000).type(), QDBusMessage::ReplyMessage);
    QVERIFY(wasCreating);
    // Both calls must be answered, and the final state must be the flag 1 state: extern, not
    // creating, name free, hotkey restored.
    QCOMPARE(engine2.pending_reply(5000).type(), QDBusMessage::ReplyMessage);

    QVERIFY(SysTrayMenu::is_extern_im());
    QVERIFY(!m_main->kim_agent()->is_creating());
    QVERIFY(m_engine->name_owner(QStringLiteral("org.kde.impanel")).isEmpty());
    QVERIFY(testenv::read_file(chttrans_path()).contains("\nHotkey=CTRL_SHIFT_F\n"));
}

void TestHostService::lexicon_cycle_data()
{
    // The next lexicon in the list follows the current one, wrapping at the end. An unknown
    // current lexicon or an empty list leaves it unchanged. A next name that contains a path step
    // is not taken, and "default" is used instead.
    QTest::addColumn<QStringList>("lexicons");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("expected");

    QTest::newRow("last wraps to first") << QStringList{"A", "B"} << "B"
                                         << "A";
    QTest::newRow("first to second") << QStringList{"A", "B", "C"} << "A"
                                     << "B";
    QTest::newRow("only one") << QStringList{"A"} << "A"
                              << "A";
    QTest::newRow("current unknown") << QStringList{"A", "B"} << "C"
                                     << "C";
    QTest::newRow("none") << QStringList{} << "default"
                          << "default";
    // Such a name never comes from a scan of data/mb; if one did, it would
    // not become a path.
    QTest::newRow("next leads out") << QStringList{"A", "../x"} << "A"
                                    << "default";
}

void TestHostService::lexicon_cycle()
{
    QFETCH(QStringList, lexicons);
    QFETCH(QString, current);
    QFETCH(QString, expected);

    // The panel is switched on first, so a lexicon change can be seen as a ReloadConfig sent to
    // the engine.
    switch_on();
    Settings::save_exist_lexicon(lexicons);
    Settings::save_cur_used_lexicon_to_file(current);
    // The changed flag starts at 0, so a 1 afterwards shows that the switch set it.
    Settings::save_ime_table_changed_flg_to_file(0);
    m_engine->clear_received();
    QSignalSpy reload(m_main->kim_agent(), &KimAgent::ReloadConfig);

    m_engine->call_host(QStringLiteral("slot_dbus_switch_lexicon"));
    // For example, {"A","B"} with "B" gives "A": changed is true, imeTableChanged becomes 1 and
    // one reload follows. "only one" stays "A", so the flag stays 0 and no reload is sent.
    const bool changed = expected != current;
    QCOMPARE(Settings::get_cur_used_lexicon(), expected);
    QCOMPARE(ini_value(QStringLiteral("Misc/curUsedLexicon")).toString(), expected);
    QCOMPARE(ini_value(QStringLiteral("Misc/imeTableChanged")).toInt(), changed ? 1 : 0);
    QCOMPARE(reload.count(), changed ? 1 : 0);
    if (changed)
        QVERIFY(m_engine->wait_for_signal(QStringLiteral("ReloadConfig")));
}

// The cycle is "follow/desktop", then each skin in the list. For example, X, Y, Z from "Z" wraps
// to "follow/desktop". An unknown current skin stays as it is, and ".." as the next skin gives
// "default".
void TestHostService::skin_cycle_data()
{
    QTest::addColumn<QStringList>("skins");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("expected");

    // The cycle starts with "follow the desktop", then the installed skins.
    QTest::newRow("last wraps to the desktop's") << QStringList{"X", "Y", "Z"} << "Z"
                                                 << "follow/desktop";
    QTest::newRow("the desktop's to the first") << QStringList{"X", "Y", "Z"} << "follow/desktop"
                                                << "X";
    QTest::newRow("middle") << QStringList{"X", "Y", "Z"} << "Y"
                            << "Z";
    QTest::newRow("only one") << QStringList{"X"} << "X"
                              << "follow/desktop";
    QTest::newRow("none installed") << QStringList{} << "follow/desktop"
                                    << "follow/desktop";
    QTest::newRow("current unknown") << QStringList{"X", "Y"} << "W"
                                     << "W";
    QTest::newRow("next leads out") << QStringList{"X", ".."} << "X"
                                    << "default";
}

void TestHostService::skin_cycle()
{
    QFETCH(QStringList, skins);
    QFETCH(QString, current);
    QFETCH(QString, expected);

    Settings::save_exist_skin(skins);
    Settings::set_cur_skin_id(current);
    Settings::save_cur_skin_id_to_file();
    // A skin change emits signal_setting_data_changed_to_local once, and only when the skin
    // actually changed. It never emits ReloadConfig.
    QSignalSpy local(&g_settings, &Settings::signal_setting_data_changed_to_local);
    QSignalSpy reload(m_main->kim_agent(), &KimAgent::ReloadConfig);

    m_engine->call_host(QStringLiteral("slot_dbus_switch_skin"));
    QCOMPARE(Settings::get_cur_skin_id(), expected);
    QCOMPARE(ini_value(QStringLiteral("Ui/curSkinId")).toString(), expected);
    QCOMPARE(local.count(), expected != current ? 1 : 0);
    QCOMPARE(reload.count(), 0);
}

void TestHostService::input_mode_switch_data()
{
    QTest::addColumn<bool>("externIm");
    QTest::addColumn<int>("startMode");
    QTest::addColumn<int>("im");
    QTest::addColumn<int>("expectedMode");

    // While extern is on the request is ignored. Values 0 to 3 are applied, while 9 and -1 leave
    // the start mode; for example, start 2 with 3 gives 3.
    QTest::newRow("ignored while extern") << true << 0 << 1 << 0;
    QTest::newRow("wubi to wbpy") << false << 0 << 1 << 1;
    QTest::newRow("same mode again") << false << 1 << 1 << 1;
    QTest::newRow("to english") << false << 2 << 3 << 3;
    QTest::newRow("out of range") << false << 2 << 9 << 2;
    QTest::newRow("negative") << false << 2 << -1 << 2;
}

void TestHostService::input_mode_switch()
{
    QFETCH(bool, externIm);
    QFETCH(int, startMode);
    QFETCH(int, im);
    QFETCH(int, expectedMode);

    // The start mode is set both in the toolbar and in the ini file, so rows that leave the mode
    // unchanged can be checked against the file.
    SysTrayMenu::set_extern_im(externIm);
    ToolbarWin::set_input_mode(InputMode(startMode));
    Settings::save_inputmethod_flg_to_file(InputMode(startMode));

    m_engine->call_host(QStringLiteral("slot_dbus_switch_internal_input_method"), {im});
    QCOMPARE(int(ToolbarWin::get_input_mode()), expectedMode);
    QCOMPARE(ini_value(QStringLiteral("Misc/inputMethod")).toInt(), expectedMode);
    // Switching the internal mode never changes the extern flag.
    QCOMPARE(SysTrayMenu::is_extern_im(), externIm);
}

void TestHostService::setting_methods_write_config_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // Any nonzero flag, here 5 or -3, is stored as true, and 0 as false. The three load_ok methods
    // write their change flag back to 0.
    QTest::newRow("smart mark on")
        << "slot_dbus_set_mark_auto_pairs_flg" << QVariantList{5} << "Common/smartMark"
        << "true";
    QTest::newRow("smart mark off")
        << "slot_dbus_set_mark_auto_pairs_flg" << QVariantList{0} << "Common/smartMark"
        << "false";
    QTest::newRow("recode calib on")
        << "slot_dbus_set_recode_calib_flg" << QVariantList{-3} << "Advanced/recodeCalib"
        << "true";
    QTest::newRow("recode calib off")
        << "slot_dbus_set_recode_calib_flg" << QVariantList{0} << "Advanced/recodeCalib"
        << "false";
    QTest::newRow("user words reloaded")
        << "slot_dbus_usr_word_load_ok" << QVariantList{} << "Misc/userWordFlg"
        << "0";
    QTest::newRow("quick table reloaded")
        << "slot_dbus_quick_table_load_ok" << QVariantList{} << "Misc/quickTableFlg"
        << "0";
    QTest::newRow("code table reloaded")
        << "slot_dbus_ime_table_load_ok" << QVariantList{} << "Misc/imeTableChanged"
        << "0";
}

void TestHostService::setting_methods_write_config()
{
    QFETCH(QString, method);
    QFETCH(QVariantList, args);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    // All three change flags are set to 1 first, so a "0" read afterwards proves that the method
    // wrote it.
    Settings::save_userWord_change_flg_to_file(1);
    Settings::save_quickTable_change_flg_to_file(1);
    Settings::save_ime_table_changed_flg_to_file(1);
    QCOMPARE(m_engine->call_host(method, args).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(ini_value(key).toString(), expected);
}

// What the engine sends is stored only as one well-formed line; anything
// else leaves the user word file as it was, with a warning in the log.
void TestHostService::user_word_methods_store_only_valid_pairs_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QByteArray>("after"); // empty: unchanged

    const QString add = QStringLiteral("slot_dbus_generate_usr_word");
    // The valid row's expected file drops the blank line that the seed has, so the whole file is
    // written out again rather than only appended to.
    QTest::newRow("valid pair") << add << "好"
                                << "vbvb" << QByteArray("[UserWord]\nab=你\nvbvb=好\n");
    // A line break in the word, two empty strings, or a tab in the code are all refused, and so is
    // a delete whose word contains a line break.
    QTest::newRow("line break in the word") << add << "好\n坏 abcd"
                                            << "vbvb" << QByteArray();
    QTest::newRow("both empty") << add << ""
                                << "" << QByteArray();
    QTest::newRow("tab in the code") << add << "好"
                                     << "vb\tvb" << QByteArray();
    QTest::newRow("delete with a line break in the word") << "slot_dbus_delete_usr_word"
                                                          << "你\n"
                                                          << "ab" << QByteArray();
}

void TestHostService::user_word_methods_store_only_valid_pairs()
{
    QFETCH(QString, method);
    QFETCH(QString, word);
    QFETCH(QString, code);
    QFETCH(QByteArray, after);

    const QString path = testenv::data_dir() + QStringLiteral("/data/user_word.txt");
    const QByteArray before("[UserWord]\n\nab=你\n");
    QVERIFY(testenv::write_file(path, before));
    // The three arguments match the (iss) signature; the leading 1 is the same in every row.
    QCOMPARE(m_engine->call_host(method, {1, word, code}).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(testenv::read_file(path), after.isEmpty() ? before : after);
    // The refusal warning must appear exactly in the rows where the file stays unchanged.
    QCOMPARE(g_log->has_problem(QStringLiteral("is invalid! refused")), after.isEmpty());
}

void TestHostService::word_freq_box_data()
{
    // 0 gives the common-word text, and any other flag, here 5, the rare-word text.
    QTest::addColumn<int>("flg");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << QStringLiteral("【 工人 】已切换为常用词组");
    QTest::newRow("5") << 5 << QStringLiteral("【 工人 】已切换为非常用词组");
}

void TestHostService::word_freq_box()
{
    QFETCH(int, flg);
    QFETCH(QString, text);

    // The call is asynchronous because the host shows a modal box before it replies.
    m_engine->call_host_async(QStringLiteral("slot_dbus_word_freq_switch_ok"),
                              {QStringLiteral("工人"), flg});
    QString shown, defaultButton;
    bool frameless = false;
    // Widgets that are not a message box with a default button are passed over by returning false.
    // For the box, the callback records its text, frame flag and default button label, then clicks
    // that button so the box closes.
    ModalScript script([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box || !box->defaultButton())
            return false;
        shown = box->text();
        frameless = box->windowFlags().testFlag(Qt::FramelessWindowHint);
        defaultButton = box->defaultButton()->text();
        box->defaultButton()->click();
        return true;
    });
    // The engine's call returns once the box is closed.
    QCOMPARE(m_engine->pending_reply(10000).type(), QDBusMessage::ReplyMessage);
    QVERIFY(script.done());
    QCOMPARE(shown, text);
    // The box must show this button label and no window frame.
    QCOMPARE(defaultButton, QStringLiteral("确定(&OK)"));
    QVERIFY(frameless);
}

void TestHostService::clipboard_text()
{
    // The text is set on this process's clipboard, and the host reads it from there to answer over
    // the bus.
    QGuiApplication::clipboard()->setText(QStringLiteral("剪贴板 text"), QClipboard::Clipboard);
    const QDBusMessage reply = m_engine->call_host(QStringLiteral("slot_dbus_get_clipboard_text"));
    QCOMPARE(reply.arguments().value(0).toString(), QStringLiteral("剪贴板 text"));
}

void TestHostService::data_dir_opens_in_the_desktops_file_manager_data()
{
    QTest::addColumn<int>("desktopType");
    QTest::addColumn<QString>("program");
    // Desktop types 0 to 3 each have their own program, and any other value, here 9, uses
    // xdg-open.
    QTest::newRow("ubuntu") << 0 << "nautilus";
    QTest::newRow("mate") << 1 << "caja";
    QTest::newRow("ukui") << 2 << "peony";
    QTest::newRow("deepin") << 3 << "pcmanfm";
    QTest::newRow("unknown") << 9 << "xdg-open";
}

void TestHostService::data_dir_opens_in_the_desktops_file_manager()
{
    QFETCH(int, desktopType);
    QFETCH(QString, program);

    // Stand-in file managers that note who was started with which arguments.
    const QString bin = testenv::scratch_dir() + QStringLiteral("/fm-bin");
    const QString note = testenv::scratch_dir() + QStringLiteral("/fm-note.txt");
    QFile::remove(note);
    for (const char *name : {"nautilus", "caja", "peony", "pcmanfm", "xdg-open"}) {
        const QString path = bin + QLatin1Char('/') + QLatin1String(name);
        // Each script writes its own name, its argument count and its first argument to a temp
        // file, then moves that file onto the note. The note therefore appears complete, and the
        // wait below never reads half of it.
        QVERIFY(testenv::write_file(path, QByteArray("#!/bin/sh\nprintf '%s|%s|%s' \"") + name +
                                              "\" \"$#\" \"$1\" > '" + note.toUtf8() +
                                              ".tmp' && mv '" + note.toUtf8() + ".tmp' '" +
                                              note.toUtf8() + "'\n"));
        // Owner execute permission lets the scripts run.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray oldPath = qgetenv("PATH");
    // The script directory goes first on PATH, so these scripts are found before any installed
    // program. PATH and g_desktopType are restored straight after the call, so later tests see the
    // old values.
    qputenv("PATH", bin.toLocal8Bit() + ':' + oldPath);
    const int oldDesktop = g_desktopType;
    g_desktopType = desktopType;

    m_engine->call_host(QStringLiteral("slot_dbus_open_tarnel_dir"));
    g_desktopType = oldDesktop;
    qputenv("PATH", oldPath);

    QVERIFY(testenv::wait_until([&] { return QFile::exists(note); }, 5000));
    // For example, the ubuntu row expects "nautilus|1|" followed by the data directory: exactly
    // one argument, the data directory.
    QCOMPARE(QString::fromUtf8(testenv::read_file(note)),
             QStringLiteral("%1|1|%2").arg(program, testenv::data_dir()));
}

void TestHostService::quit_during_creation_waits_tears_down()
{
    // The engine asks the panel to quit while the creation waits for a name
    // that another panel holds: the waits end at once, the panel stays
    // withdrawn, and the coordinator can be torn down.
    FcitxStandIn otherPanel(QStringLiteral("other_panel"));
    QVERIFY(otherPanel.claim_name(QStringLiteral("org.kde.impanel")));
    // Fires after 100 ms inside the waits that the blocking call below runs. It checks that
    // creation is waiting, then asks the panel to exit.
    QTimer::singleShot(100, this, [this] {
        QVERIFY(m_main->kim_agent()->is_creating());
        m_main->slot_dbus_panel_exit();
    });
    // A direct call rather than a bus call; it returns only once the waits have ended.
    m_main->slot_dbus_switch_tarnel(0);
    // The waits ended at the exit: one attempt failed on the taken name, and
    // none followed it.
    QCOMPARE(
        g_log->lines(QtWarningMsg).filter(QStringLiteral("create panel service failed!")).size(),
        1);
    QVERIFY(SysTrayMenu::is_extern_im());
    QVERIFY(!m_main->kim_agent()->is_creating());
    // Deleting the coordinator must succeed here and leave the host service name with no owner.
    delete m_main;
    m_main = nullptr;
    QCOMPARE(otherPanel.name_owner(QLatin1String(kHostServiceName)), QString());
}

QTEST_MAIN(TestHostService)
#include "tst_hostservice.moc"
