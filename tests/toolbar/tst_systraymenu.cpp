// The tray icon and its menu: entries and icons, the switches (ignored in
// English mode), fcitx's status, skins and layouts, and docking into a real
// system-tray host on the test's X server.
#include "toolbar/systraymenu.h"

#include "common/datadir.h"
#include "common/globals.h"
#include "settings/settings.h"
#include "toolbar/toolbarwin.h"
#include "toolbarfixture.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <memory>

using namespace toolbar_fixture;

namespace {

// Loads the resource image, renders the action's icon at that image's size and format, and
// compares the two pixel for pixel. A missing resource gives a null image and so false, so a
// misspelt name fails the check instead of passing it.
bool shows(const QAction *action, const char *trayImage)
{
    const QImage want(QStringLiteral(":/image/traymenu/%1.png").arg(QLatin1String(trayImage)));
    return !want.isNull() &&
           action->icon().pixmap(want.size()).toImage().convertToFormat(want.format()) == want;
}

// Separators are shown as "--", so a layout with its separators can be compared as one list.
QStringList entries(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("--") : a->text());
    return out;
}

// Finds the action by object name; the result is null if no child has that name.
QAction *action(SysTrayMenu &tray, const char *name)
{
    return tray.findChild<QAction *>(QLatin1String(name));
}

// Searches only the direct entries of the tray's menu, matching by the sub-menu's object name;
// returns null when none matches.
QMenu *sub_menu(SysTrayMenu &tray, const char *name)
{
    for (QAction *a : tray.menu()->actions())
        if (a->menu() && a->menu()->objectName() == QLatin1String(name))
            return a->menu();
    return nullptr;
}

} // namespace

class TestSysTrayMenu : public QObject
{
    Q_OBJECT

private slots:
    // QSignalSpy can record enum arguments only once their types are registered.
    void initTestCase()
    {
        qRegisterMetaType<CharFontMode>("CharFontMode");
        qRegisterMetaType<VirtualKeyboardMode>("VirtualKeyboardMode");
        Settings::load_all_setting_data_from_file();
    }

    // Resets the shared state that tests change: the desktop type, installed skins, input mode and
    // current skin id. Without this, a test such as the activation test, which sets g_desktopType
    // to 2, would leak its state into the tests after it.
    void init()
    {
        g_desktopType = 0;
        QDir(testenv::data_dir() + QStringLiteral("/skin")).removeRecursively();
        ToolbarWin::set_input_mode(IM_WUBI);
        Settings::set_cur_skin_id(QStringLiteral("default"));
    }

    void menu_entries_and_start_icons()
    {
        SysTrayMenu tray;
        QCOMPARE(tray.toolTip(), QStringLiteral("青禾五笔"));
        QVERIFY(!tray.icon().isNull());
        QCOMPARE(entries(tray.menu()),
                 (QStringList{"全/半角", "中/英标点", "简/繁体", "--", "虚拟键盘开关",
                              "虚拟键盘模式", "--", "皮肤", "青禾设置", "--", "Fcitx设置"}));
        QVERIFY(shows(action(tray, "actCharWidth"), "full"));
        QVERIFY(shows(action(tray, "actMark"), "mark_cn"));
        QVERIFY(shows(action(tray, "actCharFont"), "simp"));
        QVERIFY(shows(action(tray, "actVkSwitch"), "vk"));
        QVERIFY(shows(action(tray, "actSetting"), "setting"));
        QVERIFY(action(tray, "actFcitxConfig")->icon().isNull());
        QCOMPARE(tray.menu()->styleSheet(),
                 QStringLiteral("QMenu::item{color: rgb(56, 56, 56);}QMenu::item:selected{"
                                "background-color:#DFDFDF;color: rgb(56, 56, 56)}"));
    }

    // The mode column is cast to InputMode; the rows named for English mode use 3. An empty arg
    // means the signal must not be emitted at all.
    void switch_entries_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<QString>("arg");
        const QByteArray width = SIGNAL(signal_fcitx_switch_char_width(QString));
        const QByteArray mark = SIGNAL(signal_fcitx_switch_mark(QString));
        QTest::newRow("width") << 0 << "actCharWidth" << width << "/Fcitx/fullwidth";
        QTest::newRow("punctuation") << 1 << "actMark" << mark << "/Fcitx/punc";
        QTest::newRow("width in english mode") << 3 << "actCharWidth" << width << "";
        QTest::newRow("punctuation in english mode") << 3 << "actMark" << mark << "";
        QTest::newRow("font in english mode")
            << 3 << "actCharFont" << QByteArray(SIGNAL(signal_switch_char_font(CharFontMode)))
            << "";
    }
    void switch_entries()
    {
        QFETCH(int, mode);
        QFETCH(QString, entry);
        QFETCH(QByteArray, signal);
        QFETCH(QString, arg);
        ToolbarWin::set_input_mode(InputMode(mode));
        SysTrayMenu tray;
        QSignalSpy spy(&tray, signal.constData());
        // action() takes a C string, hence the conversion of the object name.
        action(tray, entry.toLatin1().constData())->trigger();
        if (arg.isEmpty()) {
            QCOMPARE(spy.count(), 0);
        } else {
            QCOMPARE(spy.count(), 1);
            QCOMPARE(spy.at(0).at(0).toString(), arg);
        }
        // Width and punctuation icons wait for fcitx's report.
        QVERIFY(shows(action(tray, "actCharWidth"), "full"));
        QVERIFY(shows(action(tray, "actMark"), "mark_cn"));
    }

    // Unlike width and punctuation, the font entry changes its own icon at once, and a later
    // report can set it back.
    void font_entry_asks_for_the_other_font()
    {
        SysTrayMenu tray;
        QSignalSpy spy(&tray, &SysTrayMenu::signal_switch_char_font);
        action(tray, "actCharFont")->trigger();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<CharFontMode>(), FONT_TRAD);
        QVERIFY(shows(action(tray, "actCharFont"), "trad"));
        tray.slot_update_char_font_ico(FONT_SIMP);
        QVERIFY(shows(action(tray, "actCharFont"), "simp"));
    }

    // Each property string is colon-separated, with the key first. Per the rows: an inactive punc
    // gives English punctuation, an inactive fullwidth gives half width, an active chttrans gives
    // traditional; an icon field with neither word, or an /Fcitx/im key, leaves the icons at their
    // start state.
    void fcitx_status_data()
    {
        QTest::addColumn<QStringList>("props");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("font");
        QTest::newRow("english punctuation")
            << QStringList{"/Fcitx/punc:英文标点:fcitx-punc-inactive:标点"} << "full"
            << "mark_en"
            << "simp";
        QTest::newRow("half width")
            << QStringList{"/Fcitx/fullwidth:半角:fcitx-fullwidth-inactive:x"} << "half"
            << "mark_cn"
            << "simp";
        QTest::newRow("traditional")
            << QStringList{"/Fcitx/chttrans:繁:fcitx-chttrans-active:x"} << "full"
            << "mark_cn"
            << "trad";
        QTest::newRow("neither word keeps the icon")
            << QStringList{"/Fcitx/punc:?:some-icon:?", "/Fcitx/fullwidth:?:x:?"} << "full"
            << "mark_cn"
            << "simp";
        QTest::newRow("input method entries are not ours")
            << QStringList{"/Fcitx/im:fcitx-punc-inactive:x"} << "full"
            << "mark_cn"
            << "simp";
    }
    void fcitx_status()
    {
        QFETCH(QStringList, props);
        QFETCH(QString, width);
        QFETCH(QString, mark);
        QFETCH(QString, font);
        SysTrayMenu tray;
        // The property list is handed straight to the slot; the icons are then read back.
        tray.slot_kim_RegisterProperties(props);
        QVERIFY(shows(action(tray, "actCharWidth"), width.toLatin1().constData()));
        QVERIFY(shows(action(tray, "actMark"), mark.toLatin1().constData()));
        QVERIFY(shows(action(tray, "actCharFont"), font.toLatin1().constData()));
    }

    void host_service_icon_updates()
    {
        SysTrayMenu tray;
        tray.update_char_width_mode_ico(WIDTH_HALF);
        tray.update_mark_mode_ico(MARK_EN);
        QVERIFY(shows(action(tray, "actCharWidth"), "half"));
        QVERIFY(shows(action(tray, "actMark"), "mark_en"));
        // Out-of-range values 5 and −1 leave the icons as the last valid call set them.
        tray.update_char_width_mode_ico(CharWidthMode(5));
        tray.update_mark_mode_ico(MarkMode(-1));
        QVERIFY(shows(action(tray, "actCharWidth"), "half"));
        QVERIFY(shows(action(tray, "actMark"), "mark_en"));
    }

    void skins()
    {
        {
            // No skin directory at all: only the desktop's choice is offered.
            SysTrayMenu bare;
            QCOMPARE(entries(sub_menu(bare, "menuSkin")), QStringList{"跟随系统"});
            QCOMPARE(Settings::get_exist_skin(), QStringList{});
        }
        write_skin(QStringLiteral("default"), skin_ini());
        write_skin(QStringLiteral("Blue"), skin_ini());
        // A directory without skin.ini is not listed as a skin.
        QDir().mkpath(skin_dir(QStringLiteral("empty"))); // no skin.ini
        SysTrayMenu tray;
        QMenu *skinMenu = sub_menu(tray, "menuSkin");
        // The desktop's choice always comes first, followed by the installed ids in sorted order.
        QCOMPARE(entries(skinMenu), (QStringList{"跟随系统", "Blue", "default"}));
        QCOMPARE(Settings::get_exist_skin(), (QStringList{"Blue", "default"}));
        QCOMPARE(checked_texts(skinMenu), QStringList{"default"});

        QSignalSpy load(&tray, &SysTrayMenu::signal_load_skin);
        skinMenu->actions().at(1)->trigger();
        QCOMPARE(load.count(), 1);
        QCOMPARE(load.at(0).at(0).toString(), QStringLiteral("Blue"));
        QCOMPARE(checked_texts(skinMenu), QStringList{"Blue"});
        // The file is read with a separate QSettings, which proves the choice was written to disk;
        // ini.sync() below rereads it after the next choice.
        QSettings ini(config_ini_path(), QSettings::IniFormat);
        QCOMPARE(ini.value("Ui/curSkinId").toString(), QStringLiteral("Blue"));

        // Back to the desktop's choice: its reserved id is what is stored.
        skinMenu->actions().at(0)->trigger();
        QCOMPARE(load.count(), 2);
        QCOMPARE(load.at(1).at(0).toString(), QStringLiteral("follow/desktop"));
        QCOMPARE(checked_texts(skinMenu), QStringList{"跟随系统"});
        ini.sync();
        QCOMPARE(ini.value("Ui/curSkinId").toString(), QStringLiteral("follow/desktop"));

        // A current skin that is not installed marks nothing.
        Settings::set_cur_skin_id(QStringLiteral("gone"));
        // Reloading the settings is what updates the mark for the new current id.
        tray.slot_load_setting_data();
        QCOMPARE(checked_texts(skinMenu), QStringList{});

        // Installed while running: listed when the menu opens next.
        write_skin(QStringLiteral("zeta"), skin_ini());
        // Opening the top-level menu rescans the skin directory.
        emit tray.menu()->aboutToShow();
        QCOMPARE(entries(skinMenu), (QStringList{"跟随系统", "Blue", "default", "zeta"}));
    }

    void keyboard_layouts()
    {
        SysTrayMenu tray;
        QMenu *vk = sub_menu(tray, "menuVkMode");
        // 14 layouts; index 4 is Pinyin and index 13 is the user symbols layout. Choosing a layout
        // from the menu emits signal_open_vk, while a mode change reported from outside only moves
        // the mark, so the count stays at 1.
        QCOMPARE(vk->actions().size(), 14);
        QCOMPARE(vk->actions().at(4)->text(), QStringLiteral("汉语拼音"));
        QCOMPARE(checked_texts(vk), QStringList{"PC键盘"});
        QSignalSpy open(&tray, &SysTrayMenu::signal_open_vk);
        vk->actions().at(13)->trigger();
        QCOMPARE(open.count(), 1);
        QCOMPARE(open.at(0).at(0).value<VirtualKeyboardMode>(), VK_USER);
        QCOMPARE(checked_texts(vk), QStringList{"用户符号"});
        tray.slot_vk_mode_changed(VK_RUSSIAN);
        QCOMPARE(checked_texts(vk), QStringList{"俄文字母"});
        tray.slot_vk_mode_changed(VK_CUSTOM_CHAR);
        // VK_CUSTOM_CHAR has no entry in this menu, so nothing is marked.
        QCOMPARE(checked_texts(vk), QStringList{});
        QCOMPARE(open.count(), 1);

        QSignalSpy toggle(&tray, &SysTrayMenu::signal_vk_toggle);
        QSignalSpy settings(&tray, &SysTrayMenu::signal_open_setting_win);
        QSignalSpy fcitx(&tray, &SysTrayMenu::signal_fcitx_config);
        action(tray, "actVkSwitch")->trigger();
        action(tray, "actSetting")->trigger();
        action(tray, "actFcitxConfig")->trigger();
        // Three triggers give three signals in total across the three spies.
        QCOMPARE(toggle.count() + settings.count() + fcitx.count(), 3);
    }

    void activation_opens_the_menu_outside_ubuntu()
    {
        SysTrayMenu tray;
        tray.slot_systemtray_actived(QSystemTrayIcon::Trigger); // Ubuntu: nothing here
        QVERIFY(!tray.menu()->isVisible());

        // A desktop type of 2 makes the slot run the menu, and the call returns only once the menu
        // is closed.
        g_desktopType = 2;
        bool wasShown = false;
        // The timer fires from the menu's own event loop while the slot blocks; without it hiding
        // the menu, the test would hang.
        QTimer closer;
        closer.setInterval(20);
        connect(&closer, &QTimer::timeout, [&] {
            if (tray.menu()->isVisible()) {
                wasShown = true;
                tray.menu()->hide();
            }
        });
        closer.start();
        tray.slot_systemtray_actived(QSystemTrayIcon::Trigger); // returns when closed
        QVERIFY(wasShown);
    }

    // The icon in a real tray: none at first (the panel just runs on), then
    // a host appears, the icon docks, and a right click opens the menu.
    void docks_into_a_tray_host()
    {
        SysTrayMenu tray;
        // No tray host runs yet, so Qt reports no system tray; the icon is shown anyway and has to
        // dock once a host appears.
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        tray.show();
        QCoreApplication::processEvents();

        TrayHost host;
        QVERIFY(host.start());
        const QStringList docked = host.wait_line("docked");
        // The line is "docked", id, x, y, width, height; e.g. "1084 4 24 24" gives the centre
        // (1096, 16).
        QCOMPARE(docked.size(), 6);
        QVERIFY(QSystemTrayIcon::isSystemTrayAvailable());
        const QPoint center(docked.at(2).toInt() + docked.at(4).toInt() / 2,
                            docked.at(3).toInt() + docked.at(5).toInt() / 2);

        // A separate Xlib connection for XTest, closed by the unique_ptr on every return,
        // including a failed check.
        std::unique_ptr<Display, int (*)(Display *)> dpy(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(dpy);
        // Screen −1 means the current screen; a press and release of button 3 make one right
        // click, and XSync sends them before the wait.
        XTestFakeMotionEvent(dpy.get(), -1, center.x(), center.y(), 0);
        XTestFakeButtonEvent(dpy.get(), 3, True, 0);
        XTestFakeButtonEvent(dpy.get(), 3, False, 0);
        XSync(dpy.get(), False);
        QTRY_VERIFY_WITH_TIMEOUT(tray.menu()->isVisible(), 5000);
        tray.menu()->hide();

        // The host prints "undocked" only on a DestroyNotify, so hiding the icon has to destroy
        // its embedded window.
        tray.hide();
        QVERIFY(host.wait_for("undocked"));
    }

    // A panel started on a desktop whose tray is already there.
    void docks_into_a_running_tray_host()
    {
        // The host starts first here, so the tray is already announced before the icon exists;
        // QTRY_VERIFY waits until Qt has noticed it.
        TrayHost host;
        QVERIFY(host.start());
        QTRY_VERIFY(QSystemTrayIcon::isSystemTrayAvailable());
        SysTrayMenu tray;
        tray.show();
        QVERIFY(!host.wait_line("docked").isEmpty());
    }
};

// Same entry point as in the other test files; the .moc include serves the Q_OBJECT class declared
// in this file.
QTEST_MAIN(TestSysTrayMenu)
#include "tst_systraymenu.moc"
