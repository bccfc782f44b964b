// The candidate window on a scaled screen. fcitx reports the caret in device
// pixels while widgets move in logical ones: at any scale, whole or not
// (125 %, 150 %, 175 %), the window must open at the caret at its size times
// the scale with a crisp border, and draw the skin's 2x pictures where the
// screen is 2x.
// This program itself runs at QT_SCALE_FACTOR=2 (see CMakeLists.txt); the
// real panel is started under each way a desktop asks for a scale.
#include "candidate/inputwin.h"
#include "common/hidpi.h"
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

    // The real panel, scaled the ways a desktop asks for it, at whole and
    // at fractional factors, driven over the bus: the window opens 10
    // logical pixels below the caret, at its 1x size times the factor, and
    // its border is one device pixel on the device grid, not a blur.
    void panel_at_every_factor_data()
    {
        QTest::addColumn<QByteArray>("xftDpi");      // empty: not set
        QTest::addColumn<QByteArray>("scaleFactor"); // QT_SCALE_FACTOR, empty: not set
        QTest::addColumn<qreal>("factor");
        QTest::addColumn<QString>("skin"); // the frame from the settings, or pictures

        const QString colours = QStringLiteral("default");
        QTest::newRow("no Xft.dpi: 1x") << QByteArray() << QByteArray() << 1.0 << colours;
        QTest::newRow("Xft.dpi 96: 1x") << QByteArray("96") << QByteArray() << 1.0 << colours;
        QTest::newRow("Xft.dpi 120: 125 %") << QByteArray("120") << QByteArray() << 1.25 << colours;
        QTest::newRow("Xft.dpi 144: 150 %") << QByteArray("144") << QByteArray() << 1.5 << colours;
        QTest::newRow("Xft.dpi 168: 175 %") << QByteArray("168") << QByteArray() << 1.75 << colours;
        QTest::newRow("Xft.dpi 192: 2x") << QByteArray("192") << QByteArray() << 2.0 << colours;
        QTest::newRow("QT_SCALE_FACTOR 1.5") << QByteArray() << QByteArray("1.5") << 1.5 << colours;
        QTest::newRow("QT_SCALE_FACTOR 2") << QByteArray() << QByteArray("2") << 2.0 << colours;
        const QString pictures = QStringLiteral("dark");
        QTest::newRow("image skin, Xft.dpi 120: 125 %")
            << QByteArray("120") << QByteArray() << 1.25 << pictures;
        QTest::newRow("image skin, Xft.dpi 144: 150 %")
            << QByteArray("144") << QByteArray() << 1.5 << pictures;
        QTest::newRow("image skin, Xft.dpi 192: 2x")
            << QByteArray("192") << QByteArray() << 2.0 << pictures;
    }

    void panel_at_every_factor()
    {
        QFETCH(QByteArray, xftDpi);
        QFETCH(QByteArray, scaleFactor);
        QFETCH(qreal, factor);
        QFETCH(QString, skin);

        Settings::set_cur_skin_id(skin);
        Settings::save_cur_skin_id_to_file();
        auto resetSkin = qScopeGuard([] {
            Settings::set_cur_skin_id(QStringLiteral("default"));
            Settings::save_cur_skin_id_to_file();
        });
        if (!m_onceSizes.contains(skin)) {
            Shown once;
            show_in_panel(QByteArray("96"), QByteArray(), &once);
            if (QTest::currentTestFailed())
                return;
            m_onceSizes.insert(skin, once.rect.size());
        }
        const QSize onceSize = m_onceSizes.value(skin);
        Shown shown;
        show_in_panel(xftDpi, scaleFactor, &shown);
        if (QTest::currentTestFailed())
            return;
        const QString where = QStringLiteral("%1x%2 at %3,%4, 1x %5x%6")
                                  .arg(shown.rect.width())
                                  .arg(shown.rect.height())
                                  .arg(shown.rect.x())
                                  .arg(shown.rect.y())
                                  .arg(onceSize.width())
                                  .arg(onceSize.height());

        // The caret in device pixels, the gap below it in logical ones. A
        // logical position covers more than one device pixel at a
        // fractional factor, so the window may sit one device pixel off.
        const int slack = is_whole_ratio(factor) ? 0 : 1;
        const QPoint expected(kCaret.x(), kCaret.y() + qRound(10 * factor));
        QVERIFY2(qAbs(shown.rect.x() - expected.x()) <= slack &&
                     qAbs(shown.rect.y() - expected.y()) <= slack,
                 qPrintable(where));

        // The size: the 1x window times the factor. Text is laid out at each
        // size anew, so it may differ by a pixel or two; a factor off by
        // 4 % (a guess from the screen's millimetres) is not that close.
        const QSizeF scaled = QSizeF(onceSize) * factor;
        QVERIFY2(qAbs(shown.rect.width() - scaled.width()) <= 2 + scaled.width() * 0.01 &&
                     qAbs(shown.rect.height() - scaled.height()) <= 2 + scaled.height() * 0.01,
                 qPrintable(where));

        // The border, on the four edges, halfway along each: the outermost
        // device pixel is the border colour (the outer two at 2x, where a
        // logical pixel is two whole ones), and the next one is already the
        // background, the same as the one after it.
        const QImage &image = shown.image;
        QVERIFY2(!image.isNull(), "the window's pixels cannot be read");
        // The border colour: the settings', or the line of the skin's edge
        // picture.
        const QColor border =
            skin == QLatin1String("default")
                ? Settings::get_border_color()
                : QImage(testenv::data_dir() + "/skin/" + skin + "/left.png").pixelColor(0, 8);
        const int t = is_whole_ratio(factor) ? qRound(factor) : 1; // its width
        const int w = image.width(), h = image.height();
        const struct
        {
            const char *name;
            QPoint edge, inward; // the outermost pixel, and one step inside
        } edges[] = {
            {"left", {0, h / 2}, {1, 0}},
            {"right", {w - 1, h / 2}, {-1, 0}},
            {"top", {w / 2, 0}, {0, 1}},
            {"bottom", {w / 2, h - 1}, {0, -1}},
        };
        for (const auto &e : edges) {
            bool solid = true;
            for (int i = 0; i < t; ++i)
                solid = solid && near(image.pixelColor(e.edge + e.inward * i), border);
            const QColor outer = image.pixelColor(e.edge + e.inward * (t - 1));
            const QColor next = image.pixelColor(e.edge + e.inward * t);
            const QColor inside = image.pixelColor(e.edge + e.inward * (t + 1));
            const QString pixels = QStringLiteral("%1 edge: %2 %3 %4, border %5 (%6)")
                                       .arg(QLatin1String(e.name), outer.name(QColor::HexArgb),
                                            next.name(QColor::HexArgb),
                                            inside.name(QColor::HexArgb), border.name(), where);
            QVERIFY2(solid, qPrintable(pixels));
            QVERIFY2(!near(next, border) && near(next, inside), qPrintable(pixels));
        }
    }

private:
    static constexpr QPoint kCaret{400, 300}; // device pixels, as fcitx reports it

    struct Shown
    {
        QRect rect; // device pixels
        QImage image;
    };

    // Two colours a screen shows alike: opaque and within a step or two of
    // each other in every channel (a gradient's neighbouring rows differ by
    // that much).
    static bool near(const QColor &a, const QColor &b)
    {
        return a.alpha() == 255 && b.alpha() == 255 && qAbs(a.red() - b.red()) <= 3 &&
               qAbs(a.green() - b.green()) <= 3 && qAbs(a.blue() - b.blue()) <= 3;
    }

    // The real panel started with Xft.dpi and QT_SCALE_FACTOR as given,
    // one keystroke at the caret, and the candidate window as the server
    // shows it, once it has stopped moving.
    void show_in_panel(const QByteArray &xftDpi, const QByteArray &scaleFactor, Shown *out)
    {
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
        QVERIFY(fcitx.emit_keystroke(kCaret));
        xwindow::Shown win;
        QVERIFY(testenv::wait_until(
            [&] { return (win = xwindow::find(ulong(panel.pid()), "InputWin")).viewable; }, 10000));
        // The next keystroke leaves it where it is; the host's answer comes
        // after the panel has handled it.
        QVERIFY(fcitx.emit_keystroke(kCaret));
        QCOMPARE(fcitx.call_host(QStringLiteral("slot_dbus_test"), {QStringLiteral("x")}).type(),
                 QDBusMessage::ReplyMessage);
        QRect rect;
        QVERIFY(testenv::wait_until(
            [&] {
                const QRect before = rect;
                rect = xwindow::device_rect(win.id);
                out->image = xwindow::grab(win.id);
                return rect == before && !out->image.isNull() && out->image.size() == rect.size();
            },
            5000));
        out->rect = rect;
    }

    QHash<QString, QSize> m_onceSizes; // the candidate window at 1x by skin, device pixels
};

QTEST_MAIN(TestInputWinHiDpi)
#include "tst_inputwin_hidpi.moc"
