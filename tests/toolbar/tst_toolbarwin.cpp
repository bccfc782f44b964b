// The status toolbar: skin application, extend and collapse, the mode text,
// its buttons with their requests and sounds, fcitx's status reports, the
// keyboard-layout menu, dragging and the hover tips.
#include "toolbar/toolbarwin.h"

#include "common/datadir.h"
#include "common/globals.h"
#include "common/placement.h"
#include "settings/settings.h"
#include "toolbar/systraymenu.h"
#include "toolbarfixture.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <memory>

using namespace toolbar_fixture;

namespace {

// Gives the tests a way back to a known status before each case.
struct StatusReset : PanelStatus
{
    // Puts the status fields back to wubi, full width, Chinese punctuation, simplified font, set 0
    // and caps off. These fields are static and keep whatever an earlier case left in them. The
    // earlier mode is reset to wubi too, so a return from English has a known target.
    static void reset()
    {
        s_inputMode = IM_WUBI;
        s_inputModeBak = IM_WUBI;
        s_charWidthMode = WIDTH_FULL;
        s_markMode = MARK_CN;
        s_charFontMode = FONT_SIMP;
        s_charSetMode = 0;
        s_capsFlg = 0;
    }
};

// Looks up a toolbar button by its object name and gives null when the window has no such child.
QPushButton *button(ToolbarWin &w, const char *name)
{
    return w.findChild<QPushButton *>(QLatin1String(name));
}

// Reads one key from the Misc group of the configuration ini, where the toolbar stores its input
// mode, font and character set.
QVariant misc_value(const char *key)
{
    QSettings ini(config_ini_path(), QSettings::IniFormat);
    return ini.value(QStringLiteral("Misc/") + QLatin1String(key));
}

} // namespace

class TestToolbarWin : public QObject
{
    Q_OBJECT

    QString m_played;

    // Returns the sounds logged since the last start_played_log, one path per line. Empty lines
    // are dropped, so an empty log gives an empty list.
    QStringList played() const
    {
        return QString::fromUtf8(testenv::read_file(m_played)).split('\n', Qt::SkipEmptyParts);
    }

private slots:
    // The enum registrations let QSignalSpy record arguments of these two types. Two skins are
    // written once: "default", and "sparse" built with both options of skin_ini off. Later cases
    // switch between them.
    void initTestCase()
    {
        qRegisterMetaType<CharFontMode>("CharFontMode");
        qRegisterMetaType<VirtualKeyboardMode>("VirtualKeyboardMode");
        m_played = install_fake_player();
        Settings::load_all_setting_data_from_file();
        write_skin(QStringLiteral("default"), skin_ini());
        write_skin(QStringLiteral("sparse"), skin_ini(false, false));
    }

    // Settings and status live for the whole process, so every case starts with the same skin and
    // status. Auto-expand, auto-locate, hiding and transparency are off, sounds and live help are
    // on, and a fresh sound log is started.
    void init()
    {
        StatusReset::reset();
        SysTrayMenu::set_extern_im(false);
        Settings::set_cur_skin_id(QStringLiteral("default"));
        Settings::set_toolbar_auto_expand_flg(false);
        Settings::set_toolbar_auto_locate_flg(false);
        Settings::set_ui_audio_effect_flg(true);
        Settings::set_show_realtime_help_flg(true);
        Settings::set_hide_toolbar_flg(false);
        Settings::set_toolbar_transparency(0);
        m_played = start_played_log();
    }

    void skin_places_and_hides_buttons()
    {
        ToolbarWin w;
        QCOMPARE(w.cur_skin_id(), QStringLiteral("default"));
        QVERIFY(w.is_extended());
        // Extended, the default skin gives 400 by 40; collapsing later halves the width to 200.
        QCOMPARE(w.size(), QSize(400, 40));
        QCOMPARE(button(w, "btnCharWidth")->geometry(), QRect(10, 2, 20, 20));
        QVERIFY(button(w, "btnCharWidth")->styleSheet().contains(skin_dir("default") + "full.png"));
        QVERIFY(w.findChild<QFrame *>("frameToolbar")->styleSheet().contains("bg1.png"));
        QVERIFY(!button(w, "btnLogo")->isVisibleTo(&w));
        QVERIFY(button(w, "btnMode")->isVisibleTo(&w));
        // The reset left the mode at wubi, so the mode button shows the wubi name.
        QCOMPARE(button(w, "btnMode")->text(), QStringLiteral("五笔字型"));

        // Without a flag for the mode button it is hidden; a zero flag keeps
        // an extended-part button hidden when extending too.
        w.slot_load_skin(QStringLiteral("sparse"));
        QVERIFY(!button(w, "btnMode")->isVisibleTo(&w));
        QVERIFY(!button(w, "btnSearch")->isVisibleTo(&w));
        QVERIFY(button(w, "btnGenerate")->isVisibleTo(&w));

        // A skin without skin.ini leaves the looks alone.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("skin file isn't exist:.*missing"));
        // An unknown skin id is still adopted as current, but the buttons keep the visibility that
        // "sparse" gave them.
        w.slot_load_skin(QStringLiteral("missing"));
        QCOMPARE(w.cur_skin_id(), QStringLiteral("missing"));
        QVERIFY(!button(w, "btnMode")->isVisibleTo(&w));
    }

    void extend_and_collapse()
    {
        ToolbarWin w; // auto-expand off: starts extended
        QVERIFY(w.is_extended());
        QFrame *frame = w.findChild<QFrame *>("frameToolbar");
        // A Leave on the frame is what collapses the toolbar when auto-expand is on; here it must
        // be ignored.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(frame, &leave);
        QVERIFY2(w.is_extended(), "without auto-expand the pointer changes nothing");

        // A click on the extend button collapses the toolbar by hand. The width halves,
        // extended-part buttons hide, the button switches to extopen.png, and one letter sound
        // plays.
        button(w, "btnMenuExtend")->click();
        QVERIFY(!w.is_extended());
        QCOMPARE(w.size(), QSize(200, 40));
        QVERIFY(!button(w, "btnKeyboard")->isVisibleTo(&w));
        QVERIFY(button(w, "btnMenuExtend")->styleSheet().contains("extopen.png"));
        // The sound reaches the log asynchronously, so QTRY polls until it matches.
        QTRY_COMPARE(played(), QStringList{"/sounds/letter.wav"});

        // The new flag only reaches the window through slot_load_setting_data. Reloading does not
        // extend the toolbar; only an Enter on the frame does, and it plays the enter sound rather
        // than the letter sound.
        Settings::set_toolbar_auto_expand_flg(true);
        w.slot_load_setting_data();
        QVERIFY(!w.is_extended());
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(frame, &enter);
        QVERIFY(w.is_extended());
        QVERIFY(button(w, "btnKeyboard")->isVisibleTo(&w));
        QTRY_COMPARE(played(), (QStringList{"/sounds/letter.wav", "/sounds/enter.wav"}));
        QApplication::sendEvent(frame, &leave);
        QVERIFY(!w.is_extended());
    }

    void caps_and_font_redraw_the_mode_text()
    {
        ToolbarWin w;
        QPushButton *mode = button(w, "btnMode");
        // Caps on replaces the mode name with the caps text.
        w.slot_kb_caps_changed(1);
        QCOMPARE(mode->text(), QStringLiteral("大写字母"));
        QSignalSpy fontReload(&w, &ToolbarWin::signal_switch_char_font);
        QSignalSpy fontChanged(&w, &ToolbarWin::signal_char_font_changed);
        // The font click switches to traditional. It redraws the caps text in traditional
        // characters, stores 1 as simpTradFlg, and emits both the reload request and the change
        // notice carrying FONT_TRAD.
        button(w, "btnCharFont")->click();
        QCOMPARE(mode->text(), QStringLiteral("大寫字母"));
        QCOMPARE(ToolbarWin::get_char_font_mode(), FONT_TRAD);
        QCOMPARE(misc_value("simpTradFlg").toInt(), 1);
        QCOMPARE(fontReload.count(), 1);
        QCOMPARE(fontChanged.count(), 1);
        QCOMPARE(fontChanged.at(0).at(0).value<CharFontMode>(), FONT_TRAD);
        QVERIFY(button(w, "btnCharFont")->styleSheet().contains("trad.png"));
        w.slot_kb_caps_changed(0);
        // With caps off the mode name comes back, now drawn in the traditional font chosen above.
        QCOMPARE(mode->text(), QStringLiteral("五筆字型"));
        w.update_input_mode_ico(InputMode(9)); // no text for it: unchanged
        QCOMPARE(mode->text(), QStringLiteral("五筆字型"));
    }

    void mode_button_data()
    {
        // Columns: the earlier mode, the current mode, the text after one click, the mode stored
        // in the ini, and whether fcitx is asked for the engine.
        QTest::addColumn<int>("bak");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("saved");
        QTest::addColumn<bool>("asksForEngine");
        // Chinese modes cycle 0 to 1 to 2 and back to 0. From English (3) a click goes back to the
        // earlier mode, here 1, and asks fcitx for /Fcitx/im/tarnel.
        QTest::newRow("wubi -> wbpy") << 0 << 0 << "五笔拼音" << 1 << false;
        QTest::newRow("wbpy -> pinyin") << 1 << 1 << "拼音输入" << 2 << false;
        QTest::newRow("pinyin -> wubi") << 2 << 2 << "五笔字型" << 0 << false;
        QTest::newRow("english -> last chinese mode") << 1 << 3 << "五笔拼音" << 1 << true;
    }
    void mode_button()
    {
        QFETCH(int, bak);
        QFETCH(int, current);
        QFETCH(QString, text);
        QFETCH(int, saved);
        QFETCH(bool, asksForEngine);
        // The two calls in this order are how the case seeds the earlier mode as well as the
        // current one before the window is built.
        ToolbarWin::set_input_mode(InputMode(bak));
        ToolbarWin::set_input_mode(InputMode(current));
        ToolbarWin w;
        QSignalSpy trigger(&w, &ToolbarWin::signal_fcitx_switch_inputmethod);
        QSignalSpy reload(&w, &ToolbarWin::signal_fcitx_switch_inputmethod_1);
        button(w, "btnMode")->click();
        QCOMPARE(button(w, "btnMode")->text(), text);
        QCOMPARE(misc_value("inputMethod").toInt(), saved);
        // Every click makes one reload request, but only the English row also asks fcitx to switch
        // input method.
        QCOMPARE(reload.count(), 1);
        QCOMPARE(trigger.count(), asksForEngine ? 1 : 0);
        if (asksForEngine)
            QCOMPARE(trigger.at(0).at(0).toString(), QStringLiteral("/Fcitx/im/tarnel"));
        // The mode itself waits for the engine's report.
        QCOMPARE(int(ToolbarWin::get_input_mode()), current);
    }

    void buttons_request_and_sound_data()
    {
        // Each row names a button and the SIGNAL() signature of the request it must emit. It also
        // gives the value every argument of that request must equal, and whether the click plays
        // the letter sound.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<QString>("arg");
        QTest::addColumn<bool>("sound");
        QTest::newRow("width") << "btnCharWidth"
                               << QByteArray(SIGNAL(signal_fcitx_switch_char_width(QString)))
                               << "/Fcitx/fullwidth" << true;
        QTest::newRow("punctuation")
            << "btnMark" << QByteArray(SIGNAL(signal_fcitx_switch_mark(QString))) << "/Fcitx/punc"
            << true;
        QTest::newRow("word") << "btnGenerate"
                              << QByteArray(
                                     SIGNAL(signal_open_generate_word_dialog(QString, QString)))
                              << "" << true;
        QTest::newRow("look-up") << "btnSearch"
                                 << QByteArray(SIGNAL(signal_open_dict_query_win(QString))) << ""
                                 << true;
        QTest::newRow("settings") << "btnSetting" << QByteArray(SIGNAL(signal_open_setting_win()))
                                  << "" << true;
        QTest::newRow("character set")
            << "btnCharSet" << QByteArray(SIGNAL(signal_switch_char_set())) << "" << true;
        QTest::newRow("input mode")
            << "btnMode" << QByteArray(SIGNAL(signal_fcitx_switch_inputmethod_1())) << "" << true;
        QTest::newRow("output font")
            << "btnCharFont" << QByteArray(SIGNAL(signal_switch_char_font())) << "" << true;
        // The keyboard button is the one row expected to click without a sound.
        QTest::newRow("keyboard is silent")
            << "btnKeyboard" << QByteArray(SIGNAL(signal_toggle_vk())) << "" << false;
    }
    void buttons_request_and_sound()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, signal);
        QFETCH(QString, arg);
        QFETCH(bool, sound);
        ToolbarWin w;
        // The spy takes the string signature, so one test body can watch a differently typed
        // signal per row.
        QSignalSpy spy(&w, signal.constData());
        button(w, name.toLatin1().constData())->click();
        QCOMPARE(spy.count(), 1);
        // For the two-string word request both arguments must be empty. Signals without arguments
        // give an empty row and skip the loop.
        for (const QVariant &v : spy.at(0))
            QCOMPARE(v.toString(), arg);
        // A stand-in player runs for every sound: wait for the expected one,
        // then make sure the silent button stayed silent.
        if (sound)
            QTRY_COMPARE(played(), QStringList{"/sounds/letter.wav"});
        else
            QVERIFY(!testenv::wait_until([&] { return !played().isEmpty(); }, 300));

        // With interface sounds off no button plays anything.
        m_played = start_played_log();
        // The log was restarted just above, so the first click's sound cannot count here. The flag
        // only takes effect after the settings are reloaded into the window.
        Settings::set_ui_audio_effect_flg(false);
        w.slot_load_setting_data();
        button(w, name.toLatin1().constData())->click();
        // 300 ms without any logged sound counts as silence.
        QVERIFY(!testenv::wait_until([&] { return !played().isEmpty(); }, 300));
    }

    void char_set_button_stores_the_set()
    {
        ToolbarWin w;
        // A click flips the set from 0 to 1, stores 1 as charSet and shows gbk.png.
        button(w, "btnCharSet")->click();
        QCOMPARE(ToolbarWin::get_char_set_mode(), 1);
        QCOMPARE(misc_value("charSet").toInt(), 1);
        QVERIFY(button(w, "btnCharSet")->styleSheet().contains("gbk.png"));
        w.switch_char_set(); // the host service's form: no reload request
        // Called directly, the switch flips the set back to 0 and the image back to gb.png.
        QCOMPARE(ToolbarWin::get_char_set_mode(), 0);
        QVERIFY(button(w, "btnCharSet")->styleSheet().contains("gb.png"));
    }

    void register_properties_data()
    {
        // Each row feeds fcitx status strings in path:label:icon:text form. It then expects the
        // width, punctuation and input mode, plus how many width and punctuation signals fire.
        QTest::addColumn<QStringList>("props");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("mark");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("widthSignals");
        QTest::addColumn<int>("markSignals");
        QTest::newRow("chttrans only changes nothing")
            << QStringList{"/Fcitx/chttrans:简繁:fcitx-chttrans-active:切换"} << 0 << 0 << 1 << 0
            << 0;
        // An inactive fullwidth entry gives half width (1) and one width signal; the punctuation
        // state is untouched.
        QTest::newRow("half width")
            << QStringList{"/Fcitx/fullwidth:半角:fcitx-fullwidth-inactive:全角"} << 1 << 0 << 1
            << 1 << 0;
        QTest::newRow("english punctuation")
            << QStringList{"/Fcitx/punc:英文标点:fcitx-punc-inactive:标点"} << 0 << 1 << 1 << 0
            << 1;
        // An unrecognised width icon leaves width at 0 but still emits the width signal once.
        QTest::newRow("unknown width icon keeps the state")
            << QStringList{"/Fcitx/fullwidth:?:other-icon:?"} << 0 << 0 << 1 << 1 << 0;
        // A keyboard entry for the input method means English (3). In the last row a later engine
        // entry returns to WBPY (1).
        QTest::newRow("plain keyboard means english")
            << QStringList{"/Fcitx/im:键盘 - 汉语:fcitx-kbd:键盘"} << 0 << 0 << 3 << 0 << 0;
        QTest::newRow("engine returns to the last mode")
            << QStringList{"/Fcitx/im:Keyboard:kbd:x", "/Fcitx/im:青禾五笔:tarnel:x"} << 0 << 0 << 1
            << 0 << 0;
    }
    void register_properties()
    {
        QFETCH(QStringList, props);
        QFETCH(int, width);
        QFETCH(int, mark);
        QFETCH(int, mode);
        QFETCH(int, widthSignals);
        QFETCH(int, markSignals);
        // Starting in WBPY lets both the return to it and the move to English be seen.
        ToolbarWin::set_input_mode(IM_WBPY);
        ToolbarWin w;
        QSignalSpy widthSpy(&w, &ToolbarWin::signal_btn_charWidth_clicked);
        QSignalSpy markSpy(&w, &ToolbarWin::signal_btn_mark_clicked);
        const QString modeText = button(w, "btnMode")->text();
        w.slot_kim_RegisterProperties(props);
        QCOMPARE(int(ToolbarWin::get_char_width_mode()), width);
        QCOMPARE(int(ToolbarWin::get_mark_mode()), mark);
        QCOMPARE(int(ToolbarWin::get_input_mode()), mode);
        QCOMPARE(widthSpy.count(), widthSignals);
        QCOMPARE(markSpy.count(), markSignals);
        // Mode 1 keeps the mode text the window started with; every other expected mode is
        // English, with the English text.
        if (mode == 1)
            QCOMPARE(button(w, "btnMode")->text(), modeText);
        else
            QCOMPARE(button(w, "btnMode")->text(), QStringLiteral("英文"));
        QVERIFY(button(w, "btnMark")->styleSheet().contains(mark ? "en.png" : "cn.png"));
    }

    void update_property_shows_and_hides()
    {
        ToolbarWin w;
        // An engine entry shows the toolbar and a keyboard entry hides it. With an external input
        // method flagged, or the hide flag set, even an engine entry leaves it hidden.
        w.slot_kim_UpdateProperty(QStringLiteral("/Fcitx/im:Tarnel:tarnel:Tarnel"));
        QVERIFY(w.isVisible());
        w.slot_kim_UpdateProperty(QStringLiteral("/Fcitx/im:us:kbd:us"));
        QVERIFY(!w.isVisible());

        SysTrayMenu::set_extern_im(true);
        w.slot_kim_UpdateProperty(QStringLiteral("/Fcitx/im:青禾五笔:tarnel:x"));
        QVERIFY2(!w.isVisible(), "another input method is active");

        SysTrayMenu::set_extern_im(false);
        Settings::set_hide_toolbar_flg(true);
        // The hide flag reaches the window only through slot_load_setting_data.
        w.slot_load_setting_data();
        w.slot_kim_UpdateProperty(QStringLiteral("/Fcitx/im:Tarnel:tarnel:Tarnel"));
        QVERIFY2(!w.isVisible(), "the user hid the toolbar");
    }

    void placement_maths_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QPoint>("in");
        QTest::addColumn<QPoint>("out");
        // Window / menu / tip of 100x40 on a 1280x1024 screen.
        QTest::newRow("drag past left and top stops at 0")
            << "keep" << QPoint(-30, -7) << QPoint(0, 0);
        // keep_inside clamps to 1280-100=1180 and 1024-40=984.
        QTest::newRow("drag past right and bottom")
            << "keep" << QPoint(1250, 1000) << QPoint(1180, 984);
        QTest::newRow("drag inside") << "keep" << QPoint(50, 60) << QPoint(50, 60);
        // Near the corner a popup moves back by its own size, 1250-100=1150 and 1000-40=960, so it
        // opens left of and above the point.
        QTest::newRow("menu near bottom-right corner")
            << "popup" << QPoint(1250, 1000) << QPoint(1150, 960);
        QTest::newRow("menu with room") << "popup" << QPoint(100, 100) << QPoint(100, 100);
        // A tip sits 10 to the right of and below the point.
        QTest::newRow("tip with room") << "tip" << QPoint(100, 100) << QPoint(110, 110);
        // At x 1200 the tip would end at 1310, so x is pulled in to 1280-100=1180.
        QTest::newRow("tip at the right edge") << "tip" << QPoint(1200, 100) << QPoint(1180, 110);
        // At y 1000 the tip would end at 1050, so it goes above the point: 1000-40-10=950.
        QTest::newRow("tip at the bottom") << "tip" << QPoint(100, 1000) << QPoint(110, 950);
        // On a screen 50 high, going above would give 30-40-10=-20, so the tip stays below at 40
        // even though it overflows.
        QTest::newRow("tip bottom, tiny screen") << "tip" << QPoint(100, 30) << QPoint(110, 40);
    }
    void placement_maths()
    {
        QFETCH(QString, kind);
        QFETCH(QPoint, in);
        QFETCH(QPoint, out);
        // The box size is fixed and the row's kind picks the function. The one tip row at y 30 is
        // checked against a screen only 50 high.
        const QSize size(100, 40);
        if (kind == "keep")
            QCOMPARE(keep_inside(in, size, QRect(0, 0, 1280, 1024)), out);
        else if (kind == "popup")
            QCOMPARE(popup_pos(in, size, QRect(0, 0, 1280, 1024)), out);
        else if (kind == "tip" && in.y() == 30)
            QCOMPARE(tip_pos(in, size, QRect(0, 0, 1280, 50), 10), out);
        else
            QCOMPARE(tip_pos(in, size, QRect(0, 0, 1280, 1024), 10), out);
    }

    // A real drag through the X server: the toolbar stops at the screen's
    // edge and the button under the pointer does not fire.
    void drag_stops_at_the_edge()
    {
        ToolbarWin w;
        // At 300,300, five steps of 100 up and left (500 in all) carry the pointer well past the
        // top-left corner.
        w.move(300, 300);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QSignalSpy setting(&w, &ToolbarWin::signal_open_setting_win);
        // A separate X connection sends input through XTest, so the window gets the events as real
        // input. The deleter closes the connection when the case ends.
        std::unique_ptr<Display, int (*)(Display *)> dpy(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(dpy);
        const QPoint start = button(w, "btnSetting")->mapToGlobal(QPoint(10, 10));
        XTestFakeMotionEvent(dpy.get(), -1, start.x(), start.y(), 0);
        XTestFakeButtonEvent(dpy.get(), 1, True, 0);
        XSync(dpy.get(), False);
        // The drag starts on the settings button, where a plain click would open the settings.
        QTRY_VERIFY(button(w, "btnSetting")->isDown());
        for (int step = 1; step <= 5; ++step) {
            XTestFakeMotionEvent(dpy.get(), -1, start.x() - step * 100, start.y() - step * 100, 0);
            XSync(dpy.get(), False);
            // qWait(0) lets Qt handle each motion before the next one is sent.
            QTest::qWait(0);
        }
        QTRY_COMPARE(w.pos(), QPoint(0, 0));
        XTestFakeButtonEvent(dpy.get(), 1, False, 0);
        XSync(dpy.get(), False);
        QTRY_VERIFY(!button(w, "btnSetting")->isDown());
        // Releasing after a drag leaves the button up without emitting the settings request, and
        // the window stays at the clamped corner.
        QCOMPARE(setting.count(), 0);
        QCOMPARE(w.pos(), QPoint(0, 0));
    }

    void keyboard_menu()
    {
        ToolbarWin w;
        w.show();
        QMenu *menu = w.findChild<QMenu *>("vkMenu");
        QVERIFY(menu);
        // The menu holds 14 layouts, and at start only the PC keyboard entry is checked.
        QCOMPARE(menu->actions().size(), 14);
        QCOMPARE(menu->actions().at(4)->text(), QStringLiteral("拼音符号"));
        QCOMPARE(checked_texts(menu), QStringList{"PC键盘"});

        // Opened near the bottom-right corner it goes left of and above the
        // pointer.
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        const QPoint corner(screen.width() - 20, screen.height() - 20);
        // The real pointer is moved to the corner too, matching the event's global position.
        QVERIFY(put_pointer(corner));
        QSignalSpy context(&w, &ToolbarWin::signal_open_context_menu);
        QContextMenuEvent onKeyboard(QContextMenuEvent::Mouse, QPoint(1, 1), corner);
        // A context-menu request on the keyboard button opens the layout menu instead of asking
        // for the panel's menu, so the context spy stays at zero.
        QApplication::sendEvent(button(w, "btnKeyboard"), &onKeyboard);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(context.count(), 0);
        QVERIFY(menu->geometry().right() < corner.x());
        QVERIFY(menu->geometry().bottom() < corner.y());

        // Choosing a layout closes the menu, moves the mark and asks for it.
        QSignalSpy open(&w, &ToolbarWin::signal_open_vk);
        // Entry 7 is the punctuation layout; triggering it emits signal_open_vk once with
        // VK_PUNCTUATION.
        menu->actions().at(7)->trigger();
        QVERIFY(!menu->isVisible());
        QCOMPARE(open.count(), 1);
        QCOMPARE(open.at(0).at(0).value<VirtualKeyboardMode>(), VK_PUNCTUATION);
        QCOMPARE(checked_texts(menu), QStringList{"标点符号"});
        // A layout change reported from elsewhere only moves the check mark and does not request
        // the layout again.
        w.slot_vk_mode_changed(VK_GREEK);
        QCOMPARE(checked_texts(menu), QStringList{"希腊字母"});
        QCOMPARE(open.count(), 1);

        // Outside keys and clicks close it; a click on its border does not.
        QApplication::sendEvent(button(w, "btnKeyboard"), &onKeyboard);
        QTRY_VERIFY(menu->isVisible());
        // A key press while the menu is open closes it.
        w.slot_key_pressed(38);
        QVERIFY(!menu->isVisible());
        QApplication::sendEvent(button(w, "btnKeyboard"), &onKeyboard);
        QTRY_VERIFY(menu->isVisible());
        const QRect g = menu->geometry();
        // A press 4 pixels left of the menu keeps it open and one 6 pixels left closes it. Presses
        // in a small margin around the geometry therefore count as on the menu.
        QVERIFY(put_pointer(QPoint(g.left() - 4, g.top())));
        w.slot_button_pressed(1);
        QVERIFY(menu->isVisible());
        QVERIFY(put_pointer(QPoint(g.left() - 6, g.top())));
        w.slot_button_pressed(1);
        QVERIFY(!menu->isVisible());

        // Anywhere else a context-menu request goes to the panel's menu.
        QContextMenuEvent elsewhere(QContextMenuEvent::Mouse, QPoint(1, 1), QPoint(10, 10));
        // On any other button the request goes out as signal_open_context_menu, and the layout
        // menu stays shut.
        QApplication::sendEvent(button(w, "btnMode"), &elsewhere);
        QCOMPARE(context.count(), 1);
        QVERIFY(!menu->isVisible());
    }

    void hover_tips()
    {
        ToolbarWin w;
        w.show();
        QWidget *tip = w.findChild<QWidget *>("tipWin");
        QLabel *label = w.findChild<QLabel *>("labelTip");
        QVERIFY(tip && label);
        QPushButton *width = button(w, "btnCharWidth");
        // A ToolTip help event at global 400,400 shows the tip window 10 pixels right and below,
        // at 410,410. It carries the button's name and shortcut.
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), QPoint(400, 400));
        QApplication::sendEvent(width, &help);
        QVERIFY(tip->isVisible());
        QCOMPARE(label->text(), QStringLiteral("字符全半角切换按钮\n快捷键：Shift+空格"));
        QCOMPARE(tip->pos(), QPoint(410, 410));
        QEvent leave(QEvent::Leave);
        // Leaving the button hides the tip.
        QApplication::sendEvent(width, &leave);
        QVERIFY(!tip->isVisible());

        QApplication::sendEvent(button(w, "btnMode"), &help);
        // Only the start of the mode tip is checked, up to its shortcut label.
        QVERIFY(label->text().startsWith(QStringLiteral("输入模式切换按钮\n快捷键：")));
        QApplication::sendEvent(button(w, "btnMode"), &leave);

        Settings::set_show_realtime_help_flg(false);
        // With live help off, reloaded into the window, help events no longer show the tip.
        w.slot_load_setting_data();
        QApplication::sendEvent(width, &help);
        QVERIFY(!tip->isVisible());
    }

    void window_flags_per_desktop_data()
    {
        QTest::addColumn<int>("desktop");
        QTest::addColumn<bool>("drawer");
        QTest::newRow("ubuntu") << 0 << false;
        QTest::newRow("mate") << 1 << true;
        // Desktop 1 gets a Drawer window left to the window manager; 0 and 3 get a Tool window
        // that bypasses it.
        QTest::newRow("deepin") << 3 << false;
    }
    void window_flags_per_desktop()
    {
        QFETCH(int, desktop);
        QFETCH(bool, drawer);
        const int saved = g_desktopType;
        // The global is changed only around construction and restored at once, so later cases see
        // the old desktop type. The flags set at construction are checked afterwards.
        g_desktopType = desktop;
        ToolbarWin w;
        g_desktopType = saved;
        const Qt::WindowFlags f = w.windowFlags();
        QCOMPARE(f & Qt::WindowType_Mask, drawer ? Qt::Drawer : Qt::Tool);
        QCOMPARE(f.testFlag(Qt::X11BypassWindowManagerHint), !drawer);
        QVERIFY(f.testFlag(Qt::FramelessWindowHint));
        QVERIFY(f.testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(f.testFlag(Qt::WindowDoesNotAcceptFocus));
        QVERIFY(w.testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(w.windowTitle(), QStringLiteral("IndicateWin"));
    }

    void settings_apply()
    {
        Settings::set_toolbar_transparency(40);
        ToolbarWin w;
        // Transparency is a percentage: 40 gives an opacity of 1 - 40/100 = 0.6.
        QCOMPARE(w.windowOpacity(), 0.6);
        w.show();
        Settings::set_hide_toolbar_flg(true);
        w.slot_load_setting_data();
        // Setting the hide flag and reloading hides a window that is already shown.
        QVERIFY(!w.isVisible());
        // Start-up stores what the toolbar believes.
        QCOMPARE(misc_value("inputMethod").toInt(), 0);
        QCOMPARE(misc_value("simpTradFlg").toInt(), 0);
        QCOMPARE(misc_value("charSet").toInt(), 0);
    }
};

// QTEST_MAIN builds the QApplication the widgets need and runs the private slots in declaration
// order.
QTEST_MAIN(TestToolbarWin)
#include "tst_toolbarwin.moc"
