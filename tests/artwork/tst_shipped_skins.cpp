// The skins the program ships, as a new user gets them: the user-data
// skeleton copied into an empty data directory. Both are listed wherever a
// skin is chosen, every picture they name is there at 1x and 2x, and the
// dark one gives the candidate window its own, readable text colours.
#include "app/firstrun.h"
#include "candidate/candidateitem.h"
#include "candidate/inputwin.h"
#include "common/datadir.h"
#include "resources/resources.h"
#include "settings/settings.h"
#include "settingwin/settingwin.h"
#include "skin/skin.h"
#include "skin/skinchoice.h"
#include "testenv.h"
#include "toolbar/systraymenu.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

namespace {

// Compared as an ordered list against scan_skin_ids() and against the tray and settings entries,
// so "dark" must stay before "default". A skin added to the skeleton must be added here, and
// every_picture_named_is_there_data then expects its 30 picture keys as well.
const QStringList kShippedSkins = {QStringLiteral("dark"), QStringLiteral("default")};
// The first candidate's colour once a skin without colours is loaded from the tray. It is compared
// exactly, so a change to that colour in the candidate window must be repeated here.
const QColor kHighlightWithoutSkinColour(0x37, 0x7E, 0xEC);

// The colour of a "color:rgb(r,g,b)" in a style sheet, after the given
// selector text (empty: the first).
QColor sheet_colour(const QString &sheet, const QString &after = QString())
{
    // Matches only the compact form without spaces: "color: rgb(1, 2, 3)" finds nothing and gives
    // an invalid QColor. The pattern also matches inside "background-color:rgb(...)", so the first
    // such declaration after the start point is taken, whatever property it belongs to.
    static const QRegularExpression rgb(QStringLiteral("color:rgb\\((\\d+),(\\d+),(\\d+)\\)"));
    // An empty selector makes indexOf return 0, so the search runs from the start. A selector such
    // as "QLabel:hover" starts it at that rule, so the rule's colour is found, or a later rule's
    // colour if the rule has none.
    const QRegularExpressionMatch m = rgb.match(sheet, sheet.indexOf(after));
    return m.hasMatch()
               ? QColor(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt())
               : QColor();
}

// WCAG contrast ratio of two opaque colours.
qreal contrast(const QColor &a, const QColor &b)
{
    // Relative luminance from 0 for black to 1 for white. Alpha is ignored, which is why the
    // colours must be opaque.
    const auto luminance = [](const QColor &c) {
        const auto lin = [](qreal v) {
            // Linearises one sRGB channel given as 0..1: values up to 0.03928 on the straight
            // segment, the rest on the 2.4-power curve.
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    const qreal la = luminance(a), lb = luminance(b);
    // The ratio runs from 1 for equal colours to 21 for white on black, (1 + 0.05) / (0 + 0.05).
    // qMax and qMin make the order of the arguments irrelevant.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// Reads CandidateWin/<key> from the skin's skin.ini and parses it with QColor's string
// constructor. A missing key gives an empty string and so an invalid colour.
QColor ini_colour(const QString &skinId, const char *key)
{
    const QSettings ini(skin_dir_for(skinId) + QStringLiteral("skin.ini"), QSettings::IniFormat);
    return QColor(ini.value(QStringLiteral("CandidateWin/") + QLatin1String(key)).toString());
}

} // namespace

class TestShippedSkins : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Fills the empty test data directory from the generated skeleton, as a new user's first
        // start would, before any resource or settings loading below reads it.
        const FirstRunReport copied = first_run_copy_skeleton(
            testenv::build_dir() + QStringLiteral("/generated/skel"), testenv::data_dir());
        // On failure, every copy error is shown, one per line.
        QVERIFY2(copied.ok(), qPrintable(copied.errors.join('\n')));
        tarnel_init_resources();
        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();
        SysTrayMenu::set_extern_im(false);
    }

    void both_are_listed_wherever_a_skin_is_chosen()
    {
        // QStringList comparison is order-sensitive, so the scan must find exactly these two
        // skins, in this order.
        QCOMPARE(scan_skin_ids(), kShippedSkins);
        // "Follow the desktop" is offered first and stands for the two.
        const QStringList offered = QStringList{QStringLiteral("跟随系统")} + kShippedSkins;
        // For no preference, dark and light alike, the follow-desktop id must resolve to a skin
        // that is really on disk.
        for (ColorScheme scheme :
             {ColorScheme::NoPreference, ColorScheme::PreferDark, ColorScheme::PreferLight})
            QVERIFY(kShippedSkins.contains(skin_for_choice(follow_desktop_skin_id(), scheme)));

        SysTrayMenu tray;
        // The skin menu is filled only by this slot, so it runs before the menu is read.
        tray.slot_update_skin_list();
        QMenu *skinMenu = nullptr;
        // The submenu is found by its object name; if several actions carried such a menu, the
        // last would win.
        for (QAction *a : tray.menu()->actions())
            if (a->menu() && a->menu()->objectName() == QLatin1String("menuSkin"))
                skinMenu = a->menu();
        QVERIFY(skinMenu);
        QStringList inTray;
        for (const QAction *a : skinMenu->actions())
            inTray << a->text();
        // Action texts are compared in order. Any extra action fails this, including a separator,
        // which has empty text.
        QCOMPARE(inTray, offered);

        SettingWin settings;
        // Opening the window fills its skin combo box, which must offer the same entries as the
        // tray.
        settings.slot_open_win();
        const auto *choice = settings.findChild<QComboBox *>(QStringLiteral("cmbSkinSelect"));
        QVERIFY(choice);
        QStringList inSettings;
        for (int i = 0; i < choice->count(); ++i)
            inSettings << choice->itemText(i);
        QCOMPARE(inSettings, offered);
        settings.close();
    }

    void every_picture_named_is_there_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QString>("key");
        for (const QString &skin : kShippedSkins) {
            QSettings ini(skin_dir_for(skin) + QStringLiteral("skin.ini"), QSettings::IniFormat);
            int pictures = 0;
            // Every key of a picture: "...Img", "...Ico", "bgImg0", "bgImg1".
            static const QRegularExpression picture(QStringLiteral("(Img|Ico)\\d?$"));
            for (const QString &key : ini.allKeys()) {
                // Keys come back as "Group/key", and the pattern is anchored at the end only. So
                // "bgImg0" and "closeIco" match, and a key with text after "Img" does not.
                if (picture.match(key).hasMatch()) {
                    QTest::newRow(qPrintable(skin + ' ' + key)) << skin << key;
                    ++pictures;
                }
            }
            // Exactly 30 picture keys per skin: adding or dropping one in either skin.ini fails
            // here until the count is updated.
            QCOMPARE(pictures, 30);
        }
    }

    void every_picture_named_is_there()
    {
        QFETCH(QString, skin);
        QFETCH(QString, key);
        const QSettings ini(skin_dir_for(skin) + QStringLiteral("skin.ini"), QSettings::IniFormat);
        // Picture names in skin.ini are relative to the skin directory.
        const QString file = skin_dir_for(skin) + ini.value(key).toString();
        const QImage once(file);
        // chopped(4) assumes a four-character extension such as ".png".
        const QImage twice(file.chopped(4) + QStringLiteral("@2x.png"));
        QVERIFY2(!once.isNull(), qPrintable(file));
        // A missing 2x file gives a null image of size 0x0, which can never equal twice a real
        // size.
        QCOMPARE(twice.size(), once.size() * 2);
    }

    void dark_skin_names_its_text_colours()
    {
        SkinInputWin dark;
        // Parses the dark skin's candidate-window section into plain fields; the comparisons below
        // check that each colour read equals its text in skin.ini.
        QVERIFY(read_skin_input_win(skin_dir_for(QStringLiteral("dark")), &dark));
        QVERIFY(dark.candiWordTextColor.isValid());
        QCOMPARE(dark.candiWordTextColor, ini_colour("dark", "candiWordTextColor"));
        QCOMPARE(dark.candiHighlightColor, ini_colour("dark", "candiHighlightColor"));
        QCOMPARE(dark.candiPromptTextColor, ini_colour("dark", "candiPromptTextColor"));

        // Readable on its own frame.
        const QColor panel = QImage(dark.bgCenterImg).pixelColor(0, 0);
        // Lightness is on a 0..255 scale. The top-left pixel of the centre image stands for the
        // frame the text is drawn on.
        QVERIFY(panel.lightness() < 64);
        // The word text must reach 7:1, while highlight and prompt need 4.5:1.
        QVERIFY(contrast(dark.candiWordTextColor, panel) >= 7.0);
        QVERIFY(contrast(dark.candiHighlightColor, panel) >= 4.5);
        QVERIFY(contrast(dark.candiPromptTextColor, panel) >= 4.5);
        // The highlighted first candidate must differ from the other words.
        QVERIFY(dark.candiHighlightColor != dark.candiWordTextColor);

        // The default skin leaves the colours to the settings.
        SkinInputWin light;
        QVERIFY(read_skin_input_win(skin_dir_for(QStringLiteral("default")), &light));
        // Invalid colours mean the skin sets none, and the window falls back to the colour
        // settings.
        QVERIFY(!light.candiWordTextColor.isValid());
        QVERIFY(!light.candiHighlightColor.isValid());
        QVERIFY(!light.candiPromptTextColor.isValid());
    }

    void candidate_window_takes_the_colours_of_the_skin()
    {
        InputWin win;
        const auto word = [&](int row) {
            // The colour in the word label's normal rule, as opposed to its hover rule.
            return sheet_colour(win.cell(row, 0)->word_label()->styleSheet(), "QLabel{");
        };
        const auto hover = [&](int row) {
            return sheet_colour(win.cell(row, 0)->word_label()->styleSheet(), "QLabel:hover");
        };
        const auto hint = [&](int row) {
            // The first colour in the cell's own prompt label.
            return sheet_colour(win.cell(row, 0)->findChild<QLabel *>("labelPrompt")->styleSheet());
        };
        // The window's own labels, not the cells' labels of the same name.
        const auto label = [&](const char *name) {
            // Only labels whose parent is "frameText" count. An invalid colour means no such label
            // was found.
            for (const QLabel *l : win.findChildren<QLabel *>(QLatin1String(name)))
                if (l->parentWidget()->objectName() == QLatin1String("frameText"))
                    return sheet_colour(l->styleSheet());
            return QColor();
        };

        // Chosen in the settings window.
        Settings::set_cur_skin_id(QStringLiteral("dark"));
        // Reads the current skin id that Settings was just given, so it must come after
        // set_cur_skin_id.
        win.slot_load_setting_data();
        const SkinInputWin &dark = win.skin();
        QCOMPARE(win.cur_skin_id(), QStringLiteral("dark"));
        // Row 0 is the highlighted candidate, and every other row uses the word colour.
        QCOMPARE(word(0), dark.candiHighlightColor);
        QCOMPARE(word(1), dark.candiWordTextColor);
        QCOMPARE(hover(1), dark.candiHighlightColor);
        QCOMPARE(hint(1), dark.candiPromptTextColor);
        QCOMPARE(label("labelPreEdit"), dark.candiWordTextColor);
        QCOMPARE(label("labelPrompt"), dark.candiPromptTextColor);
        // The frame's style sheet names the skin's centre image path.
        QVERIFY(win.findChild<QFrame *>("frameText")->styleSheet().contains(dark.bgCenterImg));

        // Chosen from the tray: the colour settings rule again.
        win.slot_load_skin(QStringLiteral("default"));
        // Loading a skin without colours restores the fixed highlight and the colours from
        // Settings rather than keeping the dark skin's colours.
        QCOMPARE(word(0), kHighlightWithoutSkinColour);
        QCOMPARE(word(1), Settings::get_candidate_word_text_color());
        QCOMPARE(hint(1), Settings::get_candidate_prompt_text_color());
        QCOMPARE(label("labelPreEdit"), Settings::get_candidate_word_text_color());

        // And back from the tray.
        win.slot_load_skin(QStringLiteral("dark"));
        // A second switch must pick the skin's colours up again, not leave the settings colours in
        // place.
        QCOMPARE(word(1), win.skin().candiWordTextColor);
        QCOMPARE(label("labelPrompt"), win.skin().candiPromptTextColor);
    }
};

QTEST_MAIN(TestShippedSkins)
#include "tst_shipped_skins.moc"
