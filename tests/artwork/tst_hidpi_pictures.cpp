// The pictures on a screen of device pixel ratio 2. Every picture the
// generator draws has a sibling re-drawn at twice the pixels, and each way
// the program shows a picture (an icon, a style-sheet image, a skin file,
// the keyboard's own painting) takes that sibling instead of enlarging the
// 1x picture; between 1x and 2x the sibling scaled down.
#include "common/hidpi.h"
#include "common/lazyicon.h"
#include "keyboard/keyboard.h"
#include "painted.h"
#include "resources/resources.h"
#include "settings/settings.h"
#include "settingwin/settingwin_preview.h"
#include "testenv.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QRegularExpression>
#include <QtTest>

namespace {

QString generated_dir()
{
    return testenv::build_dir() + QStringLiteral("/generated/");
}

// "a/b.png" -> "a/b@2x.png"; the icon theme keeps its 2x icons in folders
// of their own: "icons/hicolor/16x16/apps/x.png" -> ".../16x16@2/apps/x.png".
QString twice_name(const QString &path)
{
    static const QRegularExpression themeFolder(QStringLiteral("(/hicolor/\\d+x\\d+)/"));
    const QRegularExpressionMatch m = themeFolder.match(path);
    if (m.hasMatch())
        return QString(path).replace(m.capturedStart(1), m.capturedLength(1),
                                     m.captured(1) + QStringLiteral("@2"));
    return path.left(path.size() - 4) + QStringLiteral("@2x.png");
}

bool uniform(const QImage &image)
{
    const QImage a = painted::comparable(image);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != a.pixel(0, 0))
                return false;
    return true;
}

} // namespace

class TestHiDpiPictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        tarnel_init_resources();
        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();
    }

    void every_picture_has_a_2x_sibling_data()
    {
        QTest::addColumn<QString>("once");
        QTest::addColumn<QString>("twice");
        // The generator's own list of what it wrote.
        const QStringList written =
            QString::fromUtf8(testenv::read_file(generated_dir() + QStringLiteral("artgen.files")))
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        int pictures = 0;
        for (const QString &file : written) {
            if (!file.endsWith(QLatin1String(".png")) || file.contains(QLatin1String("@2")))
                continue;
            QVERIFY2(written.contains(twice_name(file)), qPrintable(twice_name(file)));
            QTest::newRow(qPrintable(file)) << file << twice_name(file);
            ++pictures;
        }
        QVERIFY(pictures > 50);
    }

    void every_picture_has_a_2x_sibling()
    {
        QFETCH(QString, once);
        QFETCH(QString, twice);
        const QImage one(generated_dir() + once);
        const QImage two(generated_dir() + twice);
        QVERIFY(!one.isNull());
        QVERIFY2(!two.isNull(), qPrintable(twice));
        QCOMPARE(two.size(), one.size() * 2);
        // Re-drawn, not enlarged: a picture with any detail differs from its
        // 1x form with every pixel doubled.
        if (!uniform(one))
            QVERIFY(painted::comparable(two) != painted::comparable(one.scaled(one.size() * 2)));
        // Compiled into the program beside its 1x form.
        if (once.startsWith(QLatin1String("resources/"))) {
            QVERIFY(QFile::exists(QStringLiteral(":/") + once.mid(10)));
            QVERIFY(QFile::exists(QStringLiteral(":/") + twice.mid(10)));
        }
    }

    void every_way_of_showing_takes_the_2x_picture_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("tray icon") << ":/image/traymenu/tarnel.png";
        QTest::newRow("menu check mark") << ":/image/toolbar/checked.png";
        QTest::newRow("close button") << ":/image/setting/close1.png";
        QTest::newRow("skin file") << generated_dir() + "skel/skin/default/full.png";
        QTest::newRow("toolbar background") << generated_dir() + "skel/skin/default/toolbar1.png";
    }

    void every_way_of_showing_takes_the_2x_picture()
    {
        QFETCH(QString, path);
        const QImage once(path);
        const QImage twice(twice_name(path));
        QVERIFY(!once.isNull() && !twice.isNull());

        // Menus and the tray show icons.
        for (const QIcon &icon : {QIcon(path), lazy_icon(path)}) {
            const QPixmap shown = icon.pixmap(once.size());
            QCOMPARE(shown.devicePixelRatio(), 2.0);
            QVERIFY(painted::comparable(shown.toImage()) == painted::comparable(twice));
        }
        // The windows show skin and button pictures through style sheets.
        for (const char *style :
             {"border-image: url(%1);", "background-image: url(%1);background-position:center;"
                                        "background-repeat:no-repeat;"}) {
            QLabel label;
            label.setFixedSize(once.size());
            label.setStyleSheet(QString::fromLatin1(style).arg(path));
            const QImage shown = painted::widget(&label);
            QCOMPARE(shown.size(), twice.size());
            QVERIFY2(painted::comparable(shown) == painted::comparable(twice), style);
        }
    }

    // Pictures the program draws itself: the settings window's logo and its
    // toolbar preview.
    void hand_drawn_pictures_take_the_2x_picture()
    {
        const QString logo = QStringLiteral(":/image/setting/logo.png");
        const QPixmap shown = pixmap_for_ratio(logo, 2.0);
        QCOMPARE(shown.devicePixelRatio(), 2.0);
        QVERIFY(painted::comparable(shown.toImage()) ==
                painted::comparable(QImage(twice_name(logo))));
        QCOMPARE(pixmap_for_ratio(logo, 1.0).devicePixelRatio(), 1.0);
        // At 150 %: the 2x picture scaled smoothly to the device pixels the
        // picture covers there, so that it is painted pixel for pixel.
        const QPixmap between = pixmap_for_ratio(logo, 1.5);
        const QSize covered = QImage(logo).size() * 1.5;
        QCOMPARE(between.devicePixelRatio(), 1.5);
        QCOMPARE(between.size(), covered);
        QVERIFY(painted::comparable(between.toImage()) ==
                painted::comparable(
                    QImage(twice_name(logo))
                        .scaled(covered, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));

        // The toolbar preview, from the shipped skin.
        const QString skel = generated_dir() + QStringLiteral("skel/skin/default/");
        const QString skin = testenv::data_dir() + QStringLiteral("/skin/default/");
        QVERIFY(QDir().mkpath(skin));
        for (const QString &file : QDir(skel).entryList(QDir::Files))
            QVERIFY(QFile::copy(skel + file, skin + file));
        const QPixmap once = compose_toolbar_preview(QStringLiteral("default"), 1.0);
        const QPixmap twice = compose_toolbar_preview(QStringLiteral("default"), 2.0);
        QVERIFY(!once.isNull());
        QCOMPARE(twice.devicePixelRatio(), 2.0);
        QCOMPARE(twice.size(), once.size() * 2);
        QVERIFY(painted::comparable(twice.toImage()) !=
                painted::comparable(once.toImage().scaled(twice.size())));
    }

    void keyboard_paints_its_2x_picture()
    {
        Keyboard keyboard(VK_PC);
        auto *frame = keyboard.findChild<QFrame *>(QStringLiteral("frame"));
        QVERIFY(frame);
        // The picture alone, without the keys painted over it.
        for (QWidget *key : frame->findChildren<QWidget *>())
            key->hide();
        const QImage shown = painted::widget(frame);
        const QImage twice(QStringLiteral(":/image/keyboard/vk@2x.png"));
        QCOMPARE(shown.size(), twice.size());
        QVERIFY(painted::comparable(shown) == painted::comparable(twice));
    }
};

int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    // Nothing else: the program starts as the panel does, with its high-DPI
    // settings (tests/support/programstart.cpp), and icons give pictures of
    // the screen's pixel ratio only with those.
    QApplication app(argc, argv);
    TestHiDpiPictures test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpi_pictures.moc"
