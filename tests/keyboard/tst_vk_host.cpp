// The engine drives the keyboard through the host service: switching and
// closing it over the session bus, and Caps Lock turned off when the engine
// switches to one of its own input methods. Every show/hide reaches fcitx as
// a reload request.
#include "app/hostservice.h"
#include "app/mainprogram.h"
#include "common/datadir.h"
#include "fcitx/kimagent.h"
#include "fcitx/x11eventmonitor.h"
#include "keyboard/keyboard.h"
#include "keyboard/keybutton.h"
#include "resources/resources.h"
#include "settings/settings.h"
#include "testenv.h"
#include "toolbar/systraymenu.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

namespace {

int stored_vk_mode()
{
    QSettings ini(config_ini_path(), QSettings::IniFormat);
    return ini.value(QStringLiteral("Misc/vkMode"), -99).toInt();
}

// The host lives in this process, so the call must not block the event loop
// that answers it.
bool call_host(const QString &method, const QVariantList &args = {})
{
    QDBusMessage msg =
        QDBusMessage::createMethodCall(QLatin1String(kHostServiceName), QStringLiteral("/"),
                                       QLatin1String(kHostInterfaceName), method);
    msg.setArguments(args);
    QDBusPendingCall call = QDBusConnection::sessionBus().asyncCall(msg);
    return testenv::wait_until([&] { return call.isFinished(); }) && !call.isError();
}

Keyboard *find_keyboard()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *kb = qobject_cast<Keyboard *>(w))
            return kb;
    }
    return nullptr;
}

} // namespace

class TestVkHost : public QObject
{
    Q_OBJECT

    MainProgram *m_main = nullptr;

private slots:
    void initTestCase()
    {
        tarnel_init_resources();
        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();
        m_main = new MainProgram(nullptr);
    }
    void cleanupTestCase() { delete m_main; }

    void switch_and_close_over_the_bus()
    {
        Keyboard *kb = find_keyboard();
        QVERIFY(kb);
        QVERIFY(kb->isHidden());
        QCOMPARE(stored_vk_mode(), -1);
        QSignalSpy reload(m_main->kim_agent(), &KimAgent::ReloadConfig);

        QVERIFY(call_host(QStringLiteral("slot_dbus_switch_vk"), {1})); // hidden: shows layout 0
        QVERIFY(!kb->isHidden());
        QCOMPARE(stored_vk_mode(), 0);
        QVERIFY(call_host(QStringLiteral("slot_dbus_switch_vk"), {1})); // previous: 13
        QCOMPARE(stored_vk_mode(), 13);
        QVERIFY(call_host(QStringLiteral("slot_dbus_switch_vk"), {0})); // next: back to 0
        QCOMPARE(stored_vk_mode(), 0);
        QVERIFY(call_host(QStringLiteral("slot_dbus_close_vk")));
        QVERIFY(kb->isHidden());
        QCOMPARE(stored_vk_mode(), -1);
        QVERIFY(call_host(QStringLiteral("slot_dbus_close_vk"))); // it toggles
        QVERIFY(!kb->isHidden());
        QCOMPARE(reload.count(), 5);
    }

    void caps_key_followed_through_the_display_monitor()
    {
        // The Caps key types Caps Lock; the display monitor sees the key
        // code and the keyboard reads the indicator anew.
        auto *monitor = m_main->findChild<X11EventMonitor *>();
        QVERIFY(monitor);
        QVERIFY(testenv::wait_until([&] { return monitor->is_recording(); }));
        Keyboard *kb = find_keyboard();
        QVERIFY(kb);
        kb->slot_open_win(VK_PC);
        QSignalSpy caps(kb, &Keyboard::signal_kb_caps_changed);
        QTest::mouseClick(kb->key(49), Qt::LeftButton);
        QVERIFY(testenv::wait_until([&] { return caps.count() == 1; }));
        QCOMPARE(kb->caps_flg(), 1);
        QCOMPARE(kb->key(49)->styleSheet(),
                 QStringLiteral("background-color: rgba(21, 151, 242, 180)"));
        QTest::mouseClick(kb->key(49), Qt::LeftButton);
        QVERIFY(testenv::wait_until([&] { return caps.count() == 2; }));
        QCOMPARE(kb->caps_flg(), 0);
        QCOMPARE(kb->key(49)->styleSheet(), QString());
    }

    void internal_input_method_turns_caps_lock_off()
    {
        Keyboard *kb = find_keyboard();
        QVERIFY(kb);
        kb->switch_caps_flg(1);
        kb->slot_key_clicked(66);
        QCOMPARE(Keyboard::get_caps_flg(), 1);
        SysTrayMenu::set_extern_im(false);
        QVERIFY(call_host(QStringLiteral("slot_dbus_switch_internal_input_method"), {0}));
        QCOMPARE(Keyboard::get_caps_flg(), 0);
        SysTrayMenu::set_extern_im(true);
    }
};

QTEST_MAIN(TestVkHost)
#include "tst_vk_host.moc"
