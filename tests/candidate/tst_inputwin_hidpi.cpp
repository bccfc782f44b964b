// The candidate window on a scaled screen. fcitx reports the caret in device
// pixels while widgets move in logical ones: at any scale the window must
// open at the caret, and draw the skin's 2x pictures where the screen is 2x.
// This program itself runs at QT_SCALE_FACTOR=2 (see CMakeLists.txt); the
// real panel is started under each way a desktop asks for a scale.
#include "candidate/inputwin.h"
#include "fcitxstandin.h"
#include "painted.h"
#include "panelprocess.h"
#include "settings/settings.h"
#include "testenv.h"
#include "toolbar/systraymenu.h"
#include "xwindow.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <memory>

namespace {

using DisplayPtr = std::unique_ptr<Display, int (*)(Display *)>;

DisplayPtr open_display()
{
    return DisplayPtr(XOpenDisplay(nullptr), XCloseDisplay);
}

// Xft.dpi as a desktop sets it: in the resource database on the root window,
// which Qt reads when it connects. Empty: not set.
void set_xft_dpi(const QByteArray &dpi)
{
    DisplayPtr dpy = open_display();
    const Window root = DefaultRootWindow(dpy.get());
    if (dpi.isEmpty()) {
        XDeleteProperty(dpy.get(), root, XA_RESOURCE_MANAGER);
    } else {
        const QByteArray db = QByteArray("Xft.dpi:\t") + dpi + '\n';
        XChangeProperty(dpy.get(), root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(db.constData()), db.size());
    }
    XSync(dpy.get(), False);
}

} // namespace

class TestInputWinHiDpi : public QObject
{
    Q_OBJECT

    InputWin *m_win = nullptr;

    void show_typing()
    {
        m_win->slot_kim_UpdatePreeditText(QStringLiteral("ggll"), QString());
        m_win->slot_kim_UpdateLookupTable({"1", "2"}, {"王", "五"}, {"", ""}, false, true);
        m_win->slot_kim_ShowLookupTable(true);
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        // The shipped skins with their 2x pictures.
        QVERIFY(PanelProcess::install_user_data());
        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();
        SysTrayMenu::set_extern_im(false);
        m_win = new InputWin;
        m_win->slot_load_setting_data();
    }

    void cleanupTestCase() { delete m_win; }

    void opens_at_the_caret()
    {
        show_typing();
        m_win->slot_kim_UpdateSpotLocation(400, 300);
        QVERIFY(QTest::qWaitForWindowExposed(m_win));
        // 10 logical pixels below the caret: 20 device pixels.
        QTRY_COMPARE(xwindow::device_pos(m_win->winId()), QPoint(400, 320));
        QCOMPARE(m_win->spot(), QPoint(200, 150));

        // A cursor rectangle 40 device pixels high whose foot is at 300.
        m_win->slot_kim_SetSpotLocation(400, 260, 2, 40);
        QTRY_COMPARE(xwindow::device_pos(m_win->winId()), QPoint(400, 320));
        QCOMPARE(m_win->spot(), QPoint(200, 150));

        // Near the screen's bottom-right corner (1280x1024 device pixels):
        // above the caret, against the right edge, and there it stays.
        m_win->slot_kim_UpdateSpotLocation(1270, 1014);
        const QPoint corner(1280 - m_win->width() * 2, 1014 - 60 - m_win->height() * 2);
        QTRY_COMPARE(xwindow::device_pos(m_win->winId()), corner);
        show_typing();
        show_typing();
        QCOMPARE(m_win->pos() * 2, corner);
    }

    void state_icons_are_sharp_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("full/half width") << "btnCharWidth";
        QTest::newRow("punctuation") << "btnMark";
    }

    void state_icons_are_sharp()
    {
        QFETCH(QString, button);
        show_typing();
        QVERIFY(QTest::qWaitForWindowExposed(m_win));
        QPushButton *b = m_win->findChild<QPushButton *>(button);
        QVERIFY(b);
        const QRegularExpressionMatch url =
            QRegularExpression(QStringLiteral("border-image: url\\((.*)\\);"))
                .match(b->styleSheet());
        QVERIFY2(url.hasMatch(), qPrintable(b->styleSheet()));
        const QString once = url.captured(1);
        const QImage twice(once.left(once.size() - 4) + QStringLiteral("@2x.png"));
        QVERIFY2(!twice.isNull(), qPrintable(once));
        const QImage shown = painted::widget(b);
        QCOMPARE(shown.size(), twice.size());
        QVERIFY(painted::comparable(shown) == painted::comparable(twice));
        // Not the 1x picture enlarged.
        QVERIFY(painted::comparable(shown) !=
                painted::comparable(QImage(once).scaled(twice.size())));
    }

    // The real panel, scaled the ways a desktop asks for it, driven over the
    // bus: the window's top-left is 10 logical pixels below the caret.
    void panel_at_the_caret_data()
    {
        QTest::addColumn<QByteArray>("xftDpi");      // empty: not set
        QTest::addColumn<QByteArray>("scaleFactor"); // QT_SCALE_FACTOR, empty: not set
        QTest::addColumn<QPoint>("expected");

        QTest::newRow("no Xft.dpi: 1x") << QByteArray() << QByteArray() << QPoint(400, 310);
        QTest::newRow("Xft.dpi 96: 1x") << QByteArray("96") << QByteArray() << QPoint(400, 310);
        QTest::newRow("Xft.dpi 120: rounded to 1x")
            << QByteArray("120") << QByteArray() << QPoint(400, 310);
        QTest::newRow("Xft.dpi 144: rounded to 2x")
            << QByteArray("144") << QByteArray() << QPoint(400, 320);
        QTest::newRow("Xft.dpi 192: 2x") << QByteArray("192") << QByteArray() << QPoint(400, 320);
        QTest::newRow("QT_SCALE_FACTOR 2") << QByteArray() << QByteArray("2") << QPoint(400, 320);
    }

    void panel_at_the_caret()
    {
        QFETCH(QByteArray, xftDpi);
        QFETCH(QByteArray, scaleFactor);
        QFETCH(QPoint, expected);

        set_xft_dpi(xftDpi);
        auto resetDpi = qScopeGuard([] { set_xft_dpi(QByteArray()); });
        PanelProcess panel({scaleFactor.isEmpty() ? QByteArray("QT_SCALE_FACTOR")
                                                  : "QT_SCALE_FACTOR=" + scaleFactor});
        QVERIFY2(panel.start(), qPrintable(panel.error()));
        FcitxStandIn fcitx;
        QVERIFY(fcitx.is_connected());
        QCOMPARE(fcitx.call_host(QStringLiteral("slot_dbus_switch_tarnel"), {0}).type(),
                 QDBusMessage::ReplyMessage);
        QVERIFY(testenv::wait_until(
            [&] { return !fcitx.name_owner(QStringLiteral("org.kde.impanel")).isEmpty(); }, 10000));
        const QPoint caret(400, 300); // device pixels, as fcitx reports it
        QVERIFY(fcitx.emit_keystroke(caret));
        xwindow::Shown win;
        QVERIFY(testenv::wait_until(
            [&] { return (win = xwindow::find(ulong(panel.pid()), "InputWin")).viewable; }, 10000));
        QVERIFY2(testenv::wait_until([&] { return xwindow::device_pos(win.id) == expected; }, 5000),
                 qPrintable(QStringLiteral("at %1,%2")
                                .arg(xwindow::device_pos(win.id).x())
                                .arg(xwindow::device_pos(win.id).y())));
        // The next keystroke leaves it there.
        QVERIFY(fcitx.emit_keystroke(caret));
        QCOMPARE(fcitx.call_host(QStringLiteral("slot_dbus_test"), {QStringLiteral("x")}).type(),
                 QDBusMessage::ReplyMessage);
        QCOMPARE(xwindow::device_pos(win.id), expected);
    }
};

QTEST_MAIN(TestInputWinHiDpi)
#include "tst_inputwin_hidpi.moc"
