// The one dragger of the panel's windows, on a real window of the test's X
// server: the mouse goes through Qt's own delivery (the widget under the
// pointer, the grab of the press, propagation to the window), so what a
// grip takes and what reaches the child under it is what a hand would get.
#include "common/windowdragger.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QWidget>
#include <QWindow>
#include <QtTest>

#include <memory>

namespace {

// A frameless window with a button and a label that leaves the mouse to it.
struct Window
{
    QWidget win;
    QPushButton *button = new QPushButton(QStringLiteral("按钮"), &win);
    QLabel *label = new QLabel(QStringLiteral("标签"), &win);

    Window()
    {
        win.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        win.resize(200, 100);
        button->setGeometry(10, 10, 100, 50);
        label->setGeometry(10, 65, 80, 30);
        win.move(300, 300);
    }
    bool show()
    {
        win.show();
        return QTest::qWaitForWindowExposed(&win);
    }
    // The pointer at a place of the screen, wherever the window is by now.
    QPoint local(const QPoint &global) const { return win.windowHandle()->mapFromGlobal(global); }
    void press(const QPoint &global, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mousePress(win.windowHandle(), b, {}, local(global));
    }
    void move_to(const QPoint &global) { QTest::mouseMove(win.windowHandle(), local(global)); }
    void release(const QPoint &global, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseRelease(win.windowHandle(), b, {}, local(global));
    }
};

} // namespace

Q_DECLARE_METATYPE(WindowDragger::Grip)

class TestWindowDragger : public QObject
{
    Q_OBJECT

private slots:
    // Which grips start a drag from where, and whether the child under the
    // press still gets its click. A button where a drag began is never
    // left drawn down: the drag took the release that would have let it up.
    void grips_data()
    {
        QTest::addColumn<WindowDragger::Grip>("grip");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("travel"); // pixels right and down
        QTest::addColumn<bool>("drags");
        QTest::addColumn<int>("clicks");
        using G = WindowDragger::Grip;
        QTest::newRow("body, by a label") << G::Body << "label" << 40 << true << 0;
        QTest::newRow("body, not by a button") << G::Body << "button" << 40 << false << 1;
        QTest::newRow("children, by a button") << G::Children << "button" << 40 << true << 0;
        QTest::newRow("children, a click is a click") << G::Children << "button" << 0 << false << 1;
        QTest::newRow("children and moves, by a button")
            << G::ChildrenAndMoves << "button" << 40 << true << 0;
        QTest::newRow("children and moves, by a label")
            << G::ChildrenAndMoves << "label" << 40 << true << 0;
    }
    void grips()
    {
        QFETCH(WindowDragger::Grip, grip);
        QFETCH(QString, from);
        QFETCH(int, travel);
        QFETCH(bool, drags);
        QFETCH(int, clicks);
        Window w;
        QVector<QPoint> placed;
        WindowDragger dragger(&w.win, grip, [&](const QPoint &carried) {
            placed << carried;
            w.win.move(carried);
        });
        QVERIFY(w.show());
        QSignalSpy clicked(w.button, &QPushButton::clicked);
        QWidget *grab = from == QLatin1String("label") ? static_cast<QWidget *>(w.label) : w.button;

        const QPoint home = w.win.pos();
        const QPoint start = grab->mapToGlobal(QPoint(5, 5));
        w.press(start);
        // Two steps, the second back over the window's first place: the
        // placement is handed the window's place plus the pointer's travel.
        w.move_to(start + QPoint(travel, travel / 2));
        w.move_to(start + QPoint(travel, travel));
        QCOMPARE(dragger.dragging(), grip != WindowDragger::Grip::Body || from == "label");
        w.release(start + QPoint(travel, travel));
        QVERIFY(!dragger.dragging());

        const QVector<QPoint> expected = drags ? QVector<QPoint>{home + QPoint(travel, travel / 2),
                                                                 home + QPoint(travel, travel)}
                                               : QVector<QPoint>{};
        QCOMPARE(placed, expected);
        QCOMPARE(w.win.pos(), home + (drags ? QPoint(travel, travel) : QPoint()));
        QCOMPARE(clicked.count(), clicks);
        QVERIFY(!w.button->isDown());
    }

    // A placement that holds the window back: from the press, the window
    // comes back under the pointer as soon as the pointer returns; from the
    // window, each step carries it on from where it was held.
    void origin_data()
    {
        QTest::addColumn<bool>("fromPress");
        QTest::addColumn<QPoint>("last");
        QTest::newRow("from the press") << true << QPoint(310, 300);
        QTest::newRow("from the window") << false << QPoint(350, 300);
    }
    void origin()
    {
        QFETCH(bool, fromPress);
        QFETCH(QPoint, last);
        Window w;
        QVector<QPoint> placed;
        // Nothing left of x 300.
        WindowDragger dragger(
            &w.win, WindowDragger::Grip::Body,
            [&](const QPoint &carried) {
                placed << carried;
                w.win.move(qMax(carried.x(), 300), carried.y());
            },
            fromPress ? WindowDragger::Origin::Press : WindowDragger::Origin::Window);
        QVERIFY(w.show());
        const QPoint start = w.label->mapToGlobal(QPoint(5, 5));
        w.press(start);
        w.move_to(start - QPoint(40, 0));
        QCOMPARE(w.win.pos(), QPoint(300, 300));
        w.move_to(start + QPoint(10, 0));
        w.release(start + QPoint(10, 0));
        const QVector<QPoint> expected{QPoint(260, 300), last};
        QCOMPARE(placed, expected);
        QCOMPARE(w.win.pos(), last);
    }

    // Only the left button drags; with ChildrenAndMoves a move without the
    // left button held is no step of the drag (its release went astray).
    void other_buttons_and_lost_releases()
    {
        Window w;
        int placements = 0;
        WindowDragger dragger(&w.win, WindowDragger::Grip::ChildrenAndMoves,
                              [&](const QPoint &) { ++placements; });
        QVERIFY(w.show());
        const QPoint start = w.label->mapToGlobal(QPoint(5, 5));
        w.press(start, Qt::RightButton);
        w.move_to(start + QPoint(30, 0));
        w.release(start + QPoint(30, 0), Qt::RightButton);
        QCOMPARE(placements, 0);
        QVERIFY(!dragger.dragging());

        w.press(start);
        QVERIFY(dragger.dragging());
        QMouseEvent unheld(QEvent::MouseMove, QPointF(40, 40), QPointF(start + QPoint(50, 0)),
                           Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w.label, &unheld);
        QCOMPARE(placements, 0);
        w.move_to(start + QPoint(20, 0));
        QCOMPARE(placements, 1);
        w.release(start + QPoint(20, 0));
    }
};

QTEST_MAIN(TestWindowDragger)
#include "tst_windowdragger.moc"
