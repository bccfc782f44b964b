// The toolbar, tray and context menu inside the real coordinator: the host
// service drives them over the bus, fcitx's status reaches them through the
// agent, and the display monitor closes the menu on a real key press.
#include "app/mainprogram.h"
#include "fcitxstandin.h"
#include "settings/settings.h"
#include "toolbar/systraymenu.h"
#include "toolbar/toolbarwin.h"
#include "toolbarfixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <memory>

using namespace toolbar_fixture;

namespace {

// Finds a top-level widget by object name and type, returning null when none matches.
template <typename T> T *top_level(const char *objectName)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(objectName))
            if (auto *t = qobject_cast<T *>(w))
                return t;
    return nullptr;
}

// Returns the named toolbar button's style sheet, or an empty string when no toolbar is found, so
// the contains() checks then fail.
QString style_of(const char *button)
{
    auto *toolbar = top_level<ToolbarWin>("ToolbarWin");
    return toolbar ? toolbar->findChild<QPushButton *>(QLatin1String(button))->styleSheet()
                   : QString();
}

// An action icon is rendered at the size of the expected resource image and converted to its
// format, then compared pixel for pixel. The result is false when the tray menu or the entry is
// absent.
bool tray_shows(const char *entry, const char *image)
{
    auto *menu = top_level<QMenu>("trayMenu");
    if (!menu)
        return false;
    for (QAction *a : menu->actions()) {
        if (a->objectName() == QLatin1String(entry)) {
            const QImage want(QStringLiteral(":/image/traymenu/%1.png").arg(QLatin1String(image)));
            return a->icon().pixmap(want.size()).toImage().convertToFormat(want.format()) == want;
        }
    }
    return false;
}

// Writes both lexicon files under data/mb for a name, so the coordinator has alpha and beta to
// switch between.
void make_lexicon(const QString &name)
{
    const QString dir = testenv::data_dir() + QStringLiteral("/data/mb/") + name;
    testenv::write_file(dir + QStringLiteral("/corelex.mb"), "x");
    testenv::write_file(dir + QStringLiteral("/attach.mb"), "x");
}

} // namespace

class TestToolbarWiring : public QObject
{
    Q_OBJECT

    std::unique_ptr<TrayHost> m_tray;
    std::unique_ptr<MainProgram> m_main;
    std::unique_ptr<FcitxStandIn> m_fcitx;

private slots:
    void initTestCase()
    {
        write_skin(QStringLiteral("default"), skin_ini());
        make_lexicon(QStringLiteral("alpha"));
        make_lexicon(QStringLiteral("beta"));
        Settings::load_all_setting_data_from_file();
        // alpha is current at start, so one lexicon switch later should land on beta.
        Settings::save_cur_used_lexicon_to_file(QStringLiteral("alpha"));
        // The tray host starts before the coordinator and the fcitx side after it. The checks
        // below confirm that the coordinator built the toolbar and both menus.
        m_tray = std::make_unique<TrayHost>();
        QVERIFY(m_tray->start());
        m_main = std::make_unique<MainProgram>(nullptr);
        m_fcitx = std::make_unique<FcitxStandIn>();
        QVERIFY(m_fcitx->is_connected());
        QVERIFY(top_level<ToolbarWin>("ToolbarWin"));
        QVERIFY(top_level<QMenu>("trayMenu"));
        QVERIFY(top_level<QMenu>("ContextMenu"));
    }

    void cleanupTestCase()
    {
        // Torn down in the reverse order of creation.
        m_fcitx.reset();
        m_main.reset();
        m_tray.reset();
    }

    // The engine reports itself: the tray icon docks; fcitx reports the
    // engine as current: the toolbar shows; another input method: both go.
    void engine_switch_shows_and_hides()
    {
        // Cases run in declaration order, and later ones rely on the toolbar this one leaves
        // visible.
        auto *toolbar = top_level<ToolbarWin>("ToolbarWin");
        QVERIFY(!toolbar->isVisible());
        // Argument 0 reports the engine as active and 1 as gone; each shows up as a docked or
        // undocked line from the tray host.
        m_fcitx->call_host("slot_dbus_switch_tarnel", {0});
        QVERIFY(!m_tray->wait_line("docked").isEmpty());
        QVERIFY(m_fcitx->emit_kimpanel("UpdateProperty",
                                       {QStringLiteral("/Fcitx/im:青禾五笔:tarnel:青禾五笔")}));
        QTRY_VERIFY(toolbar->isVisible());

        // One status report from fcitx reaches both the tray entry and the toolbar button.
        QVERIFY(m_fcitx->emit_kimpanel(
            "RegisterProperties", {QStringList{"/Fcitx/punc:英文标点:fcitx-punc-inactive:标点"}}));
        QTRY_VERIFY(tray_shows("actMark", "mark_en"));
        QVERIFY(style_of("btnMark").contains("en.png"));

        m_fcitx->call_host("slot_dbus_switch_tarnel", {1});
        QVERIFY(!m_tray->wait_line("undocked").isEmpty());
        // Once the engine is reported gone the toolbar is hidden at once, without waiting for
        // fcitx.
        QVERIFY(!toolbar->isVisible());
        m_fcitx->call_host("slot_dbus_switch_tarnel", {0});
        QVERIFY(m_fcitx->emit_kimpanel("UpdateProperty",
                                       {QStringLiteral("/Fcitx/im:Tarnel:tarnel:Tarnel")}));
        QTRY_VERIFY(toolbar->isVisible());
    }

    void host_methods_drive_icons()
    {
        // Width 1 is half and mark 0 is Chinese punctuation; both the toolbar styles and the tray
        // icons follow.
        m_fcitx->call_host("slot_dbus_set_charWidth_and_markMode", {1, 0});
        QVERIFY(style_of("btnCharWidth").contains("half.png"));
        QVERIFY(style_of("btnMark").contains("cn.png"));
        QVERIFY(tray_shows("actCharWidth", "half"));
        QVERIFY(tray_shows("actMark", "mark_cn"));
        // Values outside the two states change nothing.
        m_fcitx->call_host("slot_dbus_set_charWidth_and_markMode", {7, -3});
        QVERIFY(style_of("btnCharWidth").contains("half.png"));
        QVERIFY(tray_shows("actMark", "mark_cn"));

        m_fcitx->call_host("slot_dbus_switch_simp_or_trad", {1});
        QCOMPARE(ToolbarWin::get_char_font_mode(), FONT_TRAD);
        QVERIFY(style_of("btnCharFont").contains("trad.png"));
        QVERIFY(tray_shows("actCharFont", "trad"));

        // The set toggles, so the expected value and image are derived from whatever the set was
        // before the call.
        const int set = ToolbarWin::get_char_set_mode();
        m_fcitx->call_host("slot_dbus_switch_char_set");
        QCOMPARE(ToolbarWin::get_char_set_mode(), 1 - set);
        QVERIFY(style_of("btnCharSet").contains(set ? "gb.png" : "gbk.png"));

        // Mode 2 is pinyin. Its text follows the traditional font chosen above and goes back to
        // simplified with the next call.
        m_fcitx->call_host("slot_dbus_switch_internal_input_method", {2});
        auto *toolbar = top_level<ToolbarWin>("ToolbarWin");
        QCOMPARE(toolbar->findChild<QPushButton *>("btnMode")->text(), QStringLiteral("拼音輸入"));
        m_fcitx->call_host("slot_dbus_switch_simp_or_trad", {0});
        QCOMPARE(toolbar->findChild<QPushButton *>("btnMode")->text(), QStringLiteral("拼音输入"));
    }

    void host_toggles_the_toolbar()
    {
        auto *toolbar = top_level<ToolbarWin>("ToolbarWin");
        toolbar->show();
        // Each call flips the stored hide flag and the toolbar's visibility together.
        m_fcitx->call_host("slot_dbus_switch_toolbar_hide_flg");
        QVERIFY(!toolbar->isVisible());
        QVERIFY(Settings::get_hide_toolbar_flg());
        m_fcitx->call_host("slot_dbus_switch_toolbar_hide_flg");
        QVERIFY(toolbar->isVisible());
        QVERIFY(!Settings::get_hide_toolbar_flg());
    }

    void lexicon_cycle_moves_the_menu_mark()
    {
        auto *lexicons = top_level<QMenu>("ContextMenu")->findChild<QMenu *>("menuLexiconSwitch");
        QVERIFY(lexicons);
        // Only the current lexicon's action carries an icon, so after one switch exactly beta is
        // marked.
        m_fcitx->call_host("slot_dbus_switch_lexicon");
        QCOMPARE(Settings::get_cur_used_lexicon(), QStringLiteral("beta"));
        QStringList marked;
        for (QAction *a : lexicons->actions())
            if (!a->icon().isNull())
                marked << a->text();
        QCOMPARE(marked, QStringList{"beta"});
    }

    // The toolbar asks for the context menu; a real key press anywhere on
    // the display closes it through the monitor thread.
    void monitor_closes_the_menu_on_a_real_key()
    {
        auto *menu = top_level<QMenu>("ContextMenu");
        auto *toolbar = top_level<ToolbarWin>("ToolbarWin");
        // A context-menu request on the mode button opens the coordinator's context menu.
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(1, 1), QPoint(300, 300));
        QApplication::sendEvent(toolbar->findChild<QPushButton *>("btnMode"), &request);
        QTRY_VERIFY(menu->isVisible());

        std::unique_ptr<Display, int (*)(Display *)> dpy(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(dpy);
        // The monitor may still be setting up: keep typing a harmless key
        // until the menu reacts.
        QVERIFY(testenv::wait_until(
            [&] {
                XTestFakeKeyEvent(dpy.get(), 50, True, 0); // Shift_L
                XTestFakeKeyEvent(dpy.get(), 50, False, 0);
                // Each try presses and releases, so no key is left down when the loop ends. XSync
                // pushes both events out before the menu is checked.
                XSync(dpy.get(), False);
                return !menu->isVisible();
            },
            5000));
    }
};

// One QApplication hosts the coordinator, the menus and the toolbar for all cases.
QTEST_MAIN(TestToolbarWiring)
#include "tst_toolbarwiring.moc"
