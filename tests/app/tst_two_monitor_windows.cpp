// The panel's windows on two monitors side by side (the two-monitor session:
// 1280x1024 at +0+0, primary, and 1920x1080 at +1280+0), in the real panel
// at scale 1 and at QT_SCALE_FACTOR=2: the candidate window on the monitor of
// the text cursor and inside it, the toolbar and the keyboard dragged from
// one monitor onto the other by the pointer as a hand drags, and the context
// menu at the pointer on either monitor. Everything is measured on the X
// server, in device pixels, as a user sees it; fcitx's part is played on the
// bus, and the pointer moves through XTest.
#include "fcitxstandin.h"
#include "panelprocess.h"
#include "testenv.h"
#include "xwindow.h"

#include <QtTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <memory>

namespace {

const QRect k_first(0, 0, 1280, 1024);
const QRect k_second(1280, 0, 1920, 1080);

QString text_of(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString text_of(const QPoint &p)
{
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
}

// Equal but for the one device pixel that rounding to logical pixels and
// back may cost at scale 2.
bool near(const QPoint &a, const QPoint &b, int slack)
{
    return qAbs(a.x() - b.x()) <= slack && qAbs(a.y() - b.y()) <= slack;
}

// A user's pointer and keyboard, through XTest, in device pixels.
class Hand
{
public:
    Hand() : m_dpy(XOpenDisplay(nullptr), XCloseDisplay) {}
    bool ok() const { return m_dpy != nullptr; }

    void move_to(const QPoint &p)
    {
        XTestFakeMotionEvent(m_dpy.get(), -1, p.x(), p.y(), CurrentTime);
        XSync(m_dpy.get(), False);
        m_at = p;
    }
    void button(unsigned int button, bool down)
    {
        XTestFakeButtonEvent(m_dpy.get(), button, down, CurrentTime);
        XSync(m_dpy.get(), False);
    }
    void click(const QPoint &p, unsigned int button)
    {
        move_to(p);
        this->button(button, true);
        this->button(button, false);
    }
    void key(KeySym sym)
    {
        const KeyCode code = XKeysymToKeycode(m_dpy.get(), sym);
        XTestFakeKeyEvent(m_dpy.get(), code, True, CurrentTime);
        XTestFakeKeyEvent(m_dpy.get(), code, False, CurrentTime);
        XSync(m_dpy.get(), False);
    }
    // Presses the left button at `from` and moves to `to` in steps of a few
    // pixels, as a hand drags, letting the window catch up after each one
    // (`caught_up`), then lets go.
    bool drag(const QPoint &from, const QPoint &to, const std::function<bool()> &caught_up)
    {
        move_to(from);
        button(1, true);
        const QPoint way = to - from;
        const int steps = qMax(1, qMax(qAbs(way.x()), qAbs(way.y())) / 8);
        for (int i = 1; i <= steps; ++i) {
            move_to(from + way * i / steps);
            if (!caught_up())
                return false;
        }
        button(1, false);
        return caught_up();
    }
    QPoint at() const { return m_at; }

private:
    std::unique_ptr<Display, int (*)(Display *)> m_dpy;
    QPoint m_at;
};

} // namespace

class TestTwoMonitorWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<PanelProcess> m_panel;
    int m_scale = 0;
    FcitxStandIn *m_fcitx = nullptr;
    Hand m_hand;

    // The real panel at `scale`, with the engine active; started afresh
    // unless one runs at that scale already and `fresh` is false.
    bool panel_at(int scale, bool fresh)
    {
        if (m_panel && m_scale == scale && !fresh)
            return true;
        m_panel.reset();
        m_panel = std::make_unique<PanelProcess>(
            QList<QByteArray>{"QT_SCALE_FACTOR=" + QByteArray::number(scale)});
        if (!m_panel->start()) {
            qWarning("%s", qPrintable(m_panel->error()));
            m_panel.reset();
            return false;
        }
        m_scale = scale;
        return m_fcitx->call_host(QStringLiteral("slot_dbus_switch_tarnel"), {0}).type() ==
                   QDBusMessage::ReplyMessage &&
               testenv::wait_until(
                   [&] {
                       return !m_fcitx->name_owner(QStringLiteral("org.kde.impanel")).isEmpty();
                   },
                   10000);
    }

    // The panel has handled everything sent to it before: a round trip on
    // the bus after the X server has delivered our events.
    bool caught_up()
    {
        return m_fcitx->call_host(QStringLiteral("slot_dbus_test"), {QStringLiteral("x")}).type() ==
               QDBusMessage::ReplyMessage;
    }

    xwindow::WindowId shown(const char *title)
    {
        xwindow::Shown found;
        testenv::wait_until(
            [&] { return (found = xwindow::find(ulong(m_panel->pid()), title)).viewable; }, 10000);
        return found.viewable ? found.id : 0;
    }

    // fcitx reports the engine as the current input method: the toolbar
    // shows, where the panel put it.
    xwindow::WindowId show_toolbar()
    {
        m_fcitx->emit_kimpanel(QStringLiteral("UpdateProperty"),
                               {QStringLiteral("/Fcitx/im:青禾五笔:tarnel:青禾五笔")});
        return shown("IndicateWin");
    }

    // Does `action` and returns the window of the panel it showed (menus
    // and the keyboard have no title of their own to find them by).
    xwindow::WindowId newly_shown(const std::function<void()> &action)
    {
        const QVector<xwindow::WindowId> before = xwindow::viewable(ulong(m_panel->pid()));
        action();
        xwindow::WindowId found = 0;
        testenv::wait_until(
            [&] {
                for (xwindow::WindowId w : xwindow::viewable(ulong(m_panel->pid())))
                    if (!before.contains(w))
                        found = w;
                return found != 0;
            },
            5000);
        return found;
    }

    // Drags a window by its point `grab` (device pixels from its top-left)
    // until that point is at `to`.
    bool drag_by(xwindow::WindowId win, const QPoint &grab, const QPoint &to)
    {
        return m_hand.drag(xwindow::device_pos(win) + grab, to, [this] { return caught_up(); });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_hand.ok());
        QVERIFY(PanelProcess::install_user_data());
        m_fcitx = new FcitxStandIn(QStringLiteral("fcitx"));
        QVERIFY(m_fcitx->is_connected());
    }

    void cleanupTestCase()
    {
        m_panel.reset();
        delete m_fcitx;
    }

    void candidate_window_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<QPoint>("spot"); // as fcitx sends it: device pixels
        QTest::addColumn<QRect>("monitor");
        QTest::addColumn<bool>("againstRight"); // else at the spot's x
        QTest::addColumn<bool>("above");        // else below the spot

        for (int scale : {1, 2}) {
            const auto row = [scale](const char *name) {
                return &QTest::addRow("%s, scale %d", name, scale);
            };
            // A spot on the second monitor once put the window at the first
            // monitor's right edge.
            *row("second monitor") << scale << QPoint(2500, 500) << k_second << false << false;
            *row("first monitor's right edge")
                << scale << QPoint(1274, 500) << k_first << true << false;
            *row("second monitor's left edge")
                << scale << QPoint(1280, 500) << k_second << false << false;
            *row("second monitor's bottom-right corner")
                << scale << QPoint(3190, 1070) << k_second << true << true;
            // Below the shorter first monitor, in no monitor: the nearest
            // one, the first, takes it.
            *row("gap below the first monitor")
                << scale << QPoint(600, 1050) << k_first << false << true;
        }
    }

    void candidate_window()
    {
        QFETCH(int, scale);
        QFETCH(QPoint, spot);
        QFETCH(QRect, monitor);
        QFETCH(bool, againstRight);
        QFETCH(bool, above);
        QVERIFY(panel_at(scale, false));

        QVERIFY(m_fcitx->emit_keystroke(spot));
        const xwindow::WindowId win = shown("InputWin");
        QVERIFY(win);
        const QSize size = xwindow::device_rect(win).size();
        const QPoint expected(
            againstRight ? monitor.x() + monitor.width() - size.width() : spot.x(),
            above ? spot.y() - size.height() - 30 * scale : spot.y() + 10 * scale);
        const int slack = scale - 1;
        QVERIFY2(testenv::wait_until(
                     [&] { return near(xwindow::device_pos(win), expected, slack); }, 5000),
                 qPrintable(QStringLiteral("at %1, expected %2")
                                .arg(text_of(xwindow::device_rect(win)), text_of(expected))));
        QVERIFY2(monitor.contains(xwindow::device_rect(win)),
                 qPrintable(text_of(xwindow::device_rect(win))));

        // Further keystrokes at the same spot leave it there.
        const QPoint first = xwindow::device_pos(win);
        for (int i = 0; i < 3; ++i)
            QVERIFY(m_fcitx->emit_keystroke(spot));
        QVERIFY(caught_up());
        QCOMPARE(xwindow::device_pos(win), first);
    }

    void dragged_onto_the_second_monitor_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("window");
        for (int scale : {1, 2}) {
            QTest::addRow("toolbar, scale %d", scale) << scale << QStringLiteral("toolbar");
            QTest::addRow("keyboard, scale %d", scale) << scale << QStringLiteral("keyboard");
        }
    }

    // The toolbar starts against the first monitor's right edge, the
    // keyboard in the middle of its bottom; a hand drags each by a point of
    // its background onto the second monitor, where it stays, and into that
    // monitor's far corner, where it stops at the edges.
    void dragged_onto_the_second_monitor()
    {
        QFETCH(int, scale);
        QFETCH(QString, window);
        QVERIFY(panel_at(scale, true));
        xwindow::WindowId win = 0;
        QPoint grab; // a point of the window that drags it
        if (window == QLatin1String("toolbar")) {
            win = show_toolbar();
            grab = QPoint(12, 20) * scale; // left of the first button
        } else {
            // The engine's command toggles it.
            win = newly_shown([this] { m_fcitx->call_host(QStringLiteral("slot_dbus_close_vk")); });
            grab = QPoint(2, 2) * scale; // above the first row of keys
        }
        QVERIFY(win);
        const QRect start = xwindow::device_rect(win);
        QVERIFY2(k_first.contains(start), qPrintable(text_of(start)));

        const QPoint target(2200, 500);
        QVERIFY(drag_by(win, grab, target));
        const int slack = scale - 1;
        QVERIFY2(near(xwindow::device_pos(win), target - grab, slack),
                 qPrintable(QStringLiteral("at %1 after a drag to %2")
                                .arg(text_of(xwindow::device_rect(win)), text_of(target))));
        QVERIFY(k_second.contains(xwindow::device_rect(win)));

        // It stays when the panel is told again what to show.
        const QPoint dropped = xwindow::device_pos(win);
        if (window == QLatin1String("toolbar"))
            show_toolbar();
        QVERIFY(caught_up());
        QCOMPARE(xwindow::device_pos(win), dropped);

        // Dragged past the second monitor's bottom-right corner, it stops
        // at its edges.
        QVERIFY(drag_by(win, grab, QPoint(3199, 1079)));
        const QRect cornered = xwindow::device_rect(win);
        QVERIFY2(cornered.right() == k_second.right() && cornered.bottom() == k_second.bottom(),
                 qPrintable(text_of(cornered)));
    }

    void context_menu_at_the_pointer_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<bool>("secondMonitor");
        for (int scale : {1, 2}) {
            QTest::addRow("first monitor, scale %d", scale) << scale << false;
            QTest::addRow("second monitor, scale %d", scale) << scale << true;
        }
    }

    // A right click on the toolbar opens the menu with a corner at the
    // pointer, wholly on the pointer's monitor: on the first monitor, at the
    // toolbar's place against its right edge, the menu opens to the left
    // rather than reach over onto the second monitor.
    void context_menu_at_the_pointer()
    {
        QFETCH(int, scale);
        QFETCH(bool, secondMonitor);
        QVERIFY(panel_at(scale, true));
        const xwindow::WindowId toolbar = show_toolbar();
        QVERIFY(toolbar);
        if (secondMonitor)
            QVERIFY(drag_by(toolbar, QPoint(12, 20) * scale, QPoint(2000, 300)));
        const QRect bar = xwindow::device_rect(toolbar);
        const QRect monitor = secondMonitor ? k_second : k_first;
        QVERIFY2(monitor.contains(bar), qPrintable(text_of(bar)));

        // The toolbar's background at its right end, after the last button.
        const QPoint pointer(bar.right() - 3 * scale, bar.center().y());
        const xwindow::WindowId opened = newly_shown([&] { m_hand.click(pointer, 3); });
        QVERIFY2(opened, "no menu opened");
        const QRect menu = xwindow::device_rect(opened);
        const int slack = scale - 1;
        const bool cornerAtPointer = (qAbs(menu.left() - pointer.x()) <= slack ||
                                      qAbs(menu.right() + 1 - pointer.x()) <= slack) &&
                                     (qAbs(menu.top() - pointer.y()) <= slack ||
                                      qAbs(menu.bottom() + 1 - pointer.y()) <= slack);
        QVERIFY2(cornerAtPointer && monitor.contains(menu),
                 qPrintable(QStringLiteral("menu at %1 for the pointer at %2")
                                .arg(text_of(menu), text_of(pointer))));
        if (secondMonitor) // with room right of and below the pointer
            QVERIFY(near(menu.topLeft(), pointer, slack));

        // Any key closes it.
        m_hand.key(XK_Escape);
        QVERIFY(testenv::wait_until(
            [&] { return !xwindow::viewable(ulong(m_panel->pid())).contains(opened); }, 5000));
    }
};

QTEST_MAIN(TestTwoMonitorWindows)
#include "tst_two_monitor_windows.moc"
