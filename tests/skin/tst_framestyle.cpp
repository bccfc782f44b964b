// The candidate frame drawn from the settings: the exact sheet the window
// (#frameBg) and the settings window's preview (#framCandidateWin) hand to
// Qt for each look, and the colour spelling every sheet shares.
#include "common/csscolor.h"
#include "settings/framelook.h"
#include "settings/settings.h"
#include "skin/framestyle.h"

#include <QtTest>

// Registers FrameLook with the meta-type system so a QTest data column can carry it by value.
Q_DECLARE_METATYPE(FrameLook)

namespace {

// Every colour has distinct channels, so each rgb() in an expected sheet traces back to exactly
// one field. The rows switch useGradient, useImage and tiled on themselves.
FrameLook base_look()
{
    FrameLook look;
    look.radius = 5;
    look.border = QColor(1, 2, 3);
    look.gradientTop = QColor(10, 20, 30);
    look.gradientBottom = QColor(40, 50, 60);
    look.image = QStringLiteral("/home/u/bg.png");
    look.background = QColor(250, 251, 252);
    return look;
}

} // namespace

class TestFrameStyle : public QObject
{
    Q_OBJECT

private slots:
    // Channels are printed as decimal integers with no spaces. In the alpha row, 0x37, 0x7E and
    // 0xEC become 55, 126 and 236, and the alpha of 10 does not appear at all.
    void css_rgb_spelling_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("css");
        QTest::newRow("black") << QColor(0, 0, 0) << "rgb(0,0,0)";
        QTest::newRow("white") << QColor(255, 255, 255) << "rgb(255,255,255)";
        QTest::newRow("alpha is dropped") << QColor(0x37, 0x7E, 0xEC, 10) << "rgb(55,126,236)";
    }
    void css_rgb_spelling()
    {
        QFETCH(QColor, color);
        QFETCH(QString, css);
        QCOMPARE(css_rgb(color), css);
    }

    void sheet_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<FrameLook>("look");
        QTest::addColumn<QString>("sheet");

        // The gradient runs vertically, from gradientTop rgb(10,20,30) at stop 0 down to
        // gradientBottom rgb(40,50,60) at stop 1.
        const QString gradient =
            QStringLiteral("background-color:qlineargradient(spread:pad,x1:0, y1:0, x2:0, y2:1,"
                           "stop:0 rgb(10,20,30),stop:1 rgb(40,50,60));");
        FrameLook look = base_look();
        // Neither the gradient flag nor the image flag is set, so the background falls back to the
        // plain background colour, rgb(250,251,252).
        QTest::newRow("plain colour")
            << "frameBg" << look
            << "#frameBg{border-width:1px;border-style:solid;border-radius:5px;"
               "border-color:rgb(1,2,3);background-color:rgb(250,251,252);}";

        look = base_look();
        look.useGradient = true;
        QTest::newRow("gradient") << "frameBg" << look
                                  << "#frameBg{border-width:1px;border-style:solid;border-radius:"
                                     "5px;border-color:rgb(1,2,3);" +
                                         gradient + "}";
        // The look still has useGradient set from the row above, and turning the tiled picture on
        // does not change the sheet at all.
        look.useImage = true;
        look.tiled = true;
        QTest::newRow("gradient wins over the picture")
            << "frameBg" << look
            << "#frameBg{border-width:1px;border-style:solid;border-radius:5px;"
               "border-color:rgb(1,2,3);" +
                   gradient + "}";

        look = base_look();
        look.useImage = true;
        look.tiled = true;
        // A tiled picture is emitted as background-image, which Qt repeats; a stretched one
        // becomes border-image, which Qt scales to fill the frame.
        QTest::newRow("picture tiled")
            << "frameBg" << look
            << "#frameBg{border-width:1px;border-style:solid;border-radius:5px;"
               "border-color:rgb(1,2,3);background-image:url(/home/u/bg.png);}";
        look.tiled = false;
        // A radius of 0 must still be written out as border-radius:0px rather than left out.
        look.radius = 0;
        QTest::newRow("picture stretched, square corners")
            << "frameBg" << look
            << "#frameBg{border-width:1px;border-style:solid;border-radius:0px;"
               "border-color:rgb(1,2,3);border-image:url(/home/u/bg.png);}";
        // A path is text from config.ini: placeholders in it stay as they are.
        look.image = QStringLiteral("/tmp/%1 %2%3.png");
        // The expected sheet keeps %1 %2%3 as written, so the path is inserted literally and is
        // not put through placeholder substitution.
        QTest::newRow("picture path holding placeholders")
            << "frameBg" << look
            << "#frameBg{border-width:1px;border-style:solid;border-radius:0px;"
               "border-color:rgb(1,2,3);border-image:url(/tmp/%1 %2%3.png);}";

        look = base_look();
        look.radius = 99;
        // The selector comes from the objectName argument, and a radius of 99 passes through
        // unchanged.
        QTest::newRow("settings preview")
            << "framCandidateWin" << look
            << "#framCandidateWin{border-width:1px;border-style:solid;border-radius:99px;"
               "border-color:rgb(1,2,3);background-color:rgb(250,251,252);}";
    }
    void sheet()
    {
        QFETCH(QString, objectName);
        QFETCH(FrameLook, look);
        QFETCH(QString, sheet);
        QCOMPARE(candidate_frame_style(objectName, look), sheet);
    }

    // This builds the look through frame_look_from_settings. With the gradient off and a tiled
    // image on, the sheet takes the background-image branch, using radius 7 and border rgb(9,8,7).
    void look_follows_the_settings()
    {
        Settings::set_radius(7);
        Settings::set_border_color(QColor(9, 8, 7));
        Settings::set_use_gradient_color_flg(false);
        Settings::set_use_bg_image_flg(true);
        Settings::set_bg_image_tiled_flg(true);
        Settings::set_bg_image(QStringLiteral("/p.png"));
        QCOMPARE(candidate_frame_style(QStringLiteral("frameBg"), frame_look_from_settings()),
                 QStringLiteral("#frameBg{border-width:1px;border-style:solid;border-radius:7px;"
                                "border-color:rgb(9,8,7);background-image:url(/p.png);}"));
    }
};

// No window is created here; only strings and colours are compared.
QTEST_GUILESS_MAIN(TestFrameStyle)
#include "tst_framestyle.moc"
