// Which monitor a window belongs to, spots in device pixels, and where the
// candidate window goes, on layouts of several monitors: side by side with
// different heights, one above the other, one left of the primary at
// negative x, with the gaps such layouts leave.
#include "common/placement.h"

#include <QtTest>
#include <climits>

// Registering both vector types lets QTest::addColumn and QFETCH carry them as row data; without
// this the data functions below would not compile.
Q_DECLARE_METATYPE(QVector<QRect>)
Q_DECLARE_METATYPE(QVector<ScreenScale>)

namespace {

// Available areas, the primary first.
const QVector<QRect> kSingle{QRect(0, 0, 1280, 1024)};
// The second monitor is taller: below the first one's bottom there is a gap
// 1280 wide and 56 high.
const QVector<QRect> kSideBySide{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
// The lower monitor is narrower than the upper one, which leaves a gap right of it 640 wide (x
// 1280 to 1919) and 1024 high (y 1080 to 2103).
const QVector<QRect> kAboveBelow{QRect(0, 0, 1920, 1080), QRect(0, 1080, 1280, 1024)};
// Left of the primary, 56 lower: gaps above and below it.
const QVector<QRect> kLeftOfPrimary{QRect(0, 0, 1920, 1080), QRect(-1280, 56, 1280, 1024)};

// Every expected position in candidate_window_data and resize_keeps_inside_data is worked out for
// a window of this size.
const QSize kWin(300, 100);

} // namespace

// Pure placement functions checked on fixed monitor layouts, with no real screens involved.
class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    // Each row expects a monitor index, or -1 when there is no monitor. A point outside every
    // monitor goes to the nearest one.
    void screen_rule_data()
    {
        QTest::addColumn<QVector<QRect>>("monitors");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("expected");

        QTest::newRow("no monitor") << QVector<QRect>() << QPoint(10, 10) << -1;
        QTest::newRow("single, inside") << kSingle << QPoint(640, 512) << 0;
        // A lone monitor wins however far away the point is, even at the int extremes.
        QTest::newRow("single, far off") << kSingle << QPoint(INT_MIN, INT_MAX) << 0;

        QTest::newRow("side: on the second") << kSideBySide << QPoint(2500, 500) << 1;
        QTest::newRow("side: last column of the first") << kSideBySide << QPoint(1279, 500) << 0;
        QTest::newRow("side: first column of the second") << kSideBySide << QPoint(1280, 0) << 1;
        // 27 below the first monitor's last row (1023), but 280 left of the second: the first.
        QTest::newRow("side: gap, nearer the first") << kSideBySide << QPoint(1000, 1050) << 0;
        // 47 below the first, but only 10 left of the second and within its height: the second.
        QTest::newRow("side: gap, nearer the second") << kSideBySide << QPoint(1270, 1070) << 1;
        // 5 px below the first, 5 px left of the second: the earlier wins.
        QTest::newRow("side: gap, as near to both") << kSideBySide << QPoint(1275, 1028) << 0;

        QTest::newRow("stacked: lower") << kAboveBelow << QPoint(100, 1080) << 1;
        QTest::newRow("stacked: upper's last row") << kAboveBelow << QPoint(100, 1079) << 0;
        // 421 below the upper monitor's last row (1079), but 221 right of the lower one's last
        // column (1279): the lower.
        QTest::newRow("stacked: gap right of the lower") << kAboveBelow << QPoint(1500, 1500) << 1;
        // 21 below the upper monitor, but 621 right of the lower: the upper.
        QTest::newRow("stacked: gap, just below the upper")
            << kAboveBelow << QPoint(1900, 1100) << 0;

        QTest::newRow("left: on it") << kLeftOfPrimary << QPoint(-100, 500) << 1;
        // 36 above the left monitor's top (56), but 100 left of the primary: the left monitor.
        QTest::newRow("left: gap above it") << kLeftOfPrimary << QPoint(-100, 20) << 1;
        // 5 left of the primary, but 46 above the left monitor: the primary.
        QTest::newRow("left: gap, next to the primary") << kLeftOfPrimary << QPoint(-5, 10) << 0;
        // The left monitor's last row is 1079, so it is 421 away, while the primary is 600 to the
        // left and 421 below: the left monitor.
        QTest::newRow("left: below both") << kLeftOfPrimary << QPoint(-600, 1500) << 1;
    }
    void screen_rule()
    {
        QFETCH(QVector<QRect>, monitors);
        QFETCH(QPoint, point);
        QFETCH(int, expected);
        QCOMPARE(pick_monitor(point, monitors), expected);
    }

    void device_to_logical_data()
    {
        QTest::addColumn<QVector<ScreenScale>>("screens");
        QTest::addColumn<QPoint>("device");
        QTest::addColumn<QPoint>("logical");

        // Judging by the rows, each entry holds a device rectangle, then the logical one, then the
        // ratio.
        const QVector<ScreenScale> one{{QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 1024), 1.0}};
        const QVector<ScreenScale> oneAt2{{QRect(0, 0, 2560, 1600), QRect(0, 0, 1280, 800), 2.0}};
        // Qt 5 keeps each screen's top-left and halves its size.
        const QVector<ScreenScale> twoAt2{
            {QRect(0, 0, 1280, 1024), QRect(0, 0, 640, 512), 2.0},
            {QRect(1280, 0, 1920, 1080), QRect(1280, 0, 960, 540), 2.0}};
        const QVector<ScreenScale> mixed{
            {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), 1.0},
            {QRect(1920, 0, 3840, 2160), QRect(1920, 0, 1920, 1080), 2.0}};

        QTest::newRow("no screen: unchanged")
            << QVector<ScreenScale>() << QPoint(400, 300) << QPoint(400, 300);
        QTest::newRow("scale 1: unchanged") << one << QPoint(400, 300) << QPoint(400, 300);
        QTest::newRow("scale 2: halved") << oneAt2 << QPoint(400, 300) << QPoint(200, 150);
        // 401 / 2 = 200.5 comes out as 201, and 301 as 151, so a half rounds up.
        QTest::newRow("scale 2: odd pixel") << oneAt2 << QPoint(401, 301) << QPoint(201, 151);
        QTest::newRow("two at 2: first") << twoAt2 << QPoint(1000, 800) << QPoint(500, 400);
        // 2500 is 1220 device pixels into the second screen; halved that is 610, plus its logical
        // left of 1280 gives 1890.
        QTest::newRow("two at 2: second, from its own corner")
            << twoAt2 << QPoint(2500, 500) << QPoint(1890, 250);
        // The point lies below both screens, and the first is the nearer one, so its ratio halves
        // both coordinates.
        QTest::newRow("two at 2: gap, by the nearest")
            << twoAt2 << QPoint(1000, 1050) << QPoint(500, 525);
        QTest::newRow("mixed: the unscaled one")
            << mixed << QPoint(1900, 1000) << QPoint(1900, 1000);
        // 2920 is 1000 into the scaled screen, which halves to 500, plus 1920 gives 2420. The y of
        // 1000 halves to 500.
        QTest::newRow("mixed: the scaled one") << mixed << QPoint(2920, 1000) << QPoint(2420, 500);
        QTest::newRow("no ratio: taken as 1")
            << QVector<ScreenScale>{{QRect(0, 0, 100, 100), QRect(0, 0, 100, 100), 0.0}}
            << QPoint(40, 50) << QPoint(40, 50);
        // INT_MIN / 2 is -1073741824. INT_MAX / 2 + 1 is 1073741824, which is 1073741823.5 rounded
        // up. A sum that overflowed would give something else.
        QTest::newRow("extremes: no overflow")
            << oneAt2 << QPoint(INT_MIN, INT_MAX) << QPoint(INT_MIN / 2, INT_MAX / 2 + 1);
    }
    void device_to_logical()
    {
        QFETCH(QVector<ScreenScale>, screens);
        QFETCH(QPoint, device);
        QFETCH(QPoint, logical);
        // The global qualifier is needed because this slot has the same name and would hide the
        // free function.
        QCOMPARE(::device_to_logical(device, screens), logical);
    }

    // The monitor comes from the screen rule, as the window takes it.
    void candidate_window_data()
    {
        QTest::addColumn<QVector<QRect>>("monitors");
        QTest::addColumn<QPoint>("spot");
        // With a rectangle height, the window goes 10 below the rectangle's foot, or 10 plus its
        // height above the rectangle's top. With -1 it goes 10 below the point, or 30 plus its
        // height above it.
        QTest::addColumn<int>("spotH"); // -1: UpdateSpotLocation
        QTest::addColumn<QPoint>("expected");

        // Window 300x100.
        QTest::newRow("side: on the second monitor")
            << kSideBySide << QPoint(2500, 500) << -1 << QPoint(2500, 510);
        // 1270 + 300 would overhang the first monitor's right edge at 1280, so x becomes 1280 -
        // 300 = 980.
        QTest::newRow("side: right edge of the first stays on the first")
            << kSideBySide << QPoint(1270, 500) << -1 << QPoint(980, 510);
        // Below would reach 1070 + 10 + 100 = 1180, past 1080. Above it is 1070 - 30 - 100 = 940,
        // and x is 3200 - 300 = 2900.
        QTest::newRow("side: bottom-right corner of the second, above")
            << kSideBySide << QPoint(3190, 1070) << -1 << QPoint(2900, 940);
        QTest::newRow("side: bottom-right corner of the second, rectangle")
            << kSideBySide << QPoint(3190, 1050) << 20 << QPoint(2900, 940);
        QTest::newRow("side: left edge of the second")
            << kSideBySide << QPoint(1280, 0) << -1 << QPoint(1280, 10);
        QTest::newRow("side: gap below the first")
            << kSideBySide << QPoint(1000, 1050) << -1 << QPoint(980, 920);
        // Placing it above gives 1370, still past the first monitor's bottom, so it is held at
        // 1024 - 100 = 924.
        QTest::newRow("side: gap, far below the first")
            << kSideBySide << QPoint(100, 1500) << -1 << QPoint(100, 924);

        QTest::newRow("stacked: top edge of the lower")
            << kAboveBelow << QPoint(100, 1080) << -1 << QPoint(100, 1090);
        QTest::newRow("stacked: bottom of the lower, above")
            << kAboveBelow << QPoint(100, 2090) << -1 << QPoint(100, 1960);
        // A rectangle of height 0 at the last row: above it is 2103 - 10 - 100 = 1993, not the
        // 1973 that a point spot gives.
        QTest::newRow("stacked: bottom-left corner of the lower")
            << kAboveBelow << QPoint(0, 2103) << 0 << QPoint(0, 1993);
        QTest::newRow("stacked: bottom-right corner of the upper")
            << kAboveBelow << QPoint(1919, 1079) << -1 << QPoint(1620, 949);
        // The lower monitor is picked, so x is held at its right edge: 1280 - 300 = 980.
        QTest::newRow("stacked: gap right of the lower")
            << kAboveBelow << QPoint(1500, 1500) << -1 << QPoint(980, 1510);

        QTest::newRow("left: top-left corner")
            << kLeftOfPrimary << QPoint(-1280, 56) << -1 << QPoint(-1280, 66);
        // Below the rectangle's foot: 56 + 18 + 10 = 84. On the right, the monitor ends at x 0, so
        // x is -300.
        QTest::newRow("left: top-right corner")
            << kLeftOfPrimary << QPoint(-1, 56) << 18 << QPoint(-300, 84);
        QTest::newRow("left: bottom-right corner")
            << kLeftOfPrimary << QPoint(-1, 1079) << -1 << QPoint(-300, 949);
        // 20 + 10 lies above the left monitor's top at 56, so y is raised to 56.
        QTest::newRow("left: gap above it, pushed down inside")
            << kLeftOfPrimary << QPoint(-100, 20) << -1 << QPoint(-300, 56);
        QTest::newRow("left: left of every monitor")
            << kLeftOfPrimary << QPoint(-1500, 500) << -1 << QPoint(-1280, 510);

        // No room below the cursor, nor above it: the whole window shows at
        // the top edge.
        QTest::newRow("short monitor: at the top edge")
            << QVector<QRect>{QRect(0, 0, 1280, 200)} << QPoint(100, 120) << -1 << QPoint(100, 0);
        // Wider than its monitor: the right end, where the caret is, shows.
        QTest::newRow("narrow monitor: ends at the right edge")
            << QVector<QRect>{QRect(0, 0, 200, 1024)} << QPoint(100, 100) << -1
            << QPoint(-100, 110);
    }
    void candidate_window()
    {
        QFETCH(QVector<QRect>, monitors);
        QFETCH(QPoint, spot);
        QFETCH(int, spotH);
        QFETCH(QPoint, expected);
        // Every row has at least one monitor, so the index here is never -1.
        const QRect monitor = monitors.at(pick_monitor(spot, monitors));
        const QPoint placed = candidate_window_pos(spot, spotH, kWin, monitor);
        QCOMPARE(placed, expected);

        // After the window's next resize it sits inside its monitor (when it
        // fits), and the same spot again gives the same place: nothing walks.
        const QPoint kept = keep_candidate_inside(placed, kWin, monitor);
        // Only the narrow-monitor row fails this, with 300 against 200, and that row skips the
        // containment check.
        if (monitor.width() >= kWin.width())
            QVERIFY2(monitor.contains(QRect(kept, kWin)),
                     qPrintable(QStringLiteral("%1,%2").arg(kept.x()).arg(kept.y())));
        // The same input always gives the same result, and keeping inside a second time changes
        // nothing, so repeated updates cannot make the window drift.
        QCOMPARE(candidate_window_pos(spot, spotH, kWin, monitor), placed);
        QCOMPARE(keep_candidate_inside(kept, kWin, monitor), kept);
    }

    // A window that overhangs its monitor's bottom after a resize is lifted
    // by 30, or further when 30 is not enough, whichever monitor it is on.
    void resize_keeps_inside_data()
    {
        QTest::addColumn<QRect>("monitor");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QPoint>("expected");

        // 950 + 100 overhangs 1024 by 26, and the window is lifted by 30.
        QTest::newRow("primary: lifted by 30")
            << kSingle.at(0) << QPoint(100, 950) << QPoint(100, 920);
        QTest::newRow("primary: overhanging by 10, lifted by 30 all the same")
            << kSingle.at(0) << QPoint(100, 934) << QPoint(100, 904);
        QTest::newRow("lower monitor: inside, stays")
            << kAboveBelow.at(1) << QPoint(100, 1500) << QPoint(100, 1500);
        // The window overhangs the lower monitor's bottom (2104) by 46, more than 30, so it goes
        // to 2104 - 100 = 2004.
        QTest::newRow("lower monitor: overhanging")
            << kAboveBelow.at(1) << QPoint(100, 2050) << QPoint(100, 2004);
        // The second monitor ends at 3200, so x becomes 3200 - 300.
        QTest::newRow("second monitor: past its right edge")
            << kSideBySide.at(1) << QPoint(3000, 500) << QPoint(2900, 500);
        QTest::newRow("left monitor: past its left and top edges")
            << kLeftOfPrimary.at(1) << QPoint(-1400, 0) << QPoint(-1280, 56);
        // An empty rectangle stands for an unknown monitor, and the position is returned as given.
        QTest::newRow("no monitor known: unchanged")
            << QRect() << QPoint(5000, 5000) << QPoint(5000, 5000);
    }
    void resize_keeps_inside()
    {
        QFETCH(QRect, monitor);
        QFETCH(QPoint, pos);
        QFETCH(QPoint, expected);
        QCOMPARE(keep_candidate_inside(pos, kWin, monitor), expected);
    }

    // The toolbar and the keyboard while dragged, the menus and the tips, on
    // a monitor that is not at the origin.
    void other_windows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QPoint>("in");
        QTest::addColumn<QPoint>("out");
        // 100x40 on the second monitor of kSideBySide (1280,0 1920x1080).
        QTest::newRow("drag: stops at the left edge")
            << "keep" << QPoint(1250, 100) << QPoint(1280, 100);
        QTest::newRow("drag: past the right and bottom")
            << "keep" << QPoint(3150, 1070) << QPoint(3100, 1040);
        // There is no room right of or below the point, so the menu ends at it: 3190 - 100 and
        // 1070 - 40.
        QTest::newRow("menu: near the bottom-right corner")
            << "popup" << QPoint(3190, 1070) << QPoint(3090, 1030);
        QTest::newRow("menu: with room") << "popup" << QPoint(1300, 10) << QPoint(1300, 10);
        // 10 below the point, with x held at 3200 - 100.
        QTest::newRow("tip: at the right edge") << "tip" << QPoint(3150, 100) << QPoint(3100, 110);
        // 10 right of the point. Below would reach 1060 + 10 + 40 = 1110, so the tip goes above at
        // 1060 - 10 - 40 = 1010.
        QTest::newRow("tip: at the bottom") << "tip" << QPoint(1300, 1060) << QPoint(1310, 1010);
    }
    void other_windows()
    {
        QFETCH(QString, kind);
        QFETCH(QPoint, in);
        QFETCH(QPoint, out);
        const QSize size(100, 40);
        const QRect monitor = kSideBySide.at(1);
        // Any kind other than these two is checked as a tip with an offset of 10.
        if (kind == "keep")
            QCOMPARE(keep_inside(in, size, monitor), out);
        else if (kind == "popup")
            QCOMPARE(popup_pos(in, size, monitor), out);
        else
            QCOMPARE(tip_pos(in, size, monitor, 10), out);
    }
};

// No widget or screen is created, so the test runs without a GUI.
QTEST_GUILESS_MAIN(TestPlacement)
#include "tst_placement.moc"
