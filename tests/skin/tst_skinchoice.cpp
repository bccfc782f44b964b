// The rule from a skin choice and the desktop's light or dark preference to
// the skin the windows load, the portal's value as it comes off the bus, and
// the reserved id of "follow the desktop" against real skin directories.
#include "common/datadir.h"
#include "skin/skin.h"
#include "skin/skinchoice.h"
#include "testenv.h"

#include <QtTest>

Q_DECLARE_METATYPE(ColorScheme)

class TestSkinChoice : public QObject
{
    Q_OBJECT

private slots:
    void skin_for_choice_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<ColorScheme>("scheme");
        QTest::addColumn<QString>("skin");

        const QString follow = follow_desktop_skin_id();
        QTest::newRow("follow, dark") << follow << ColorScheme::PreferDark << "dark";
        QTest::newRow("follow, light") << follow << ColorScheme::PreferLight << "default";
        QTest::newRow("follow, no preference") << follow << ColorScheme::NoPreference << "default";
        QTest::newRow("own skin, dark desktop") << "Blue" << ColorScheme::PreferDark << "Blue";
        QTest::newRow("dark chosen, light desktop") << "dark" << ColorScheme::PreferLight << "dark";
        QTest::newRow("default chosen, dark desktop")
            << "default" << ColorScheme::PreferDark << "default";
        // A skin a user named like the reserved id's parts is a skin.
        QTest::newRow("skin named follow") << "follow" << ColorScheme::PreferDark << "follow";
        QTest::newRow("skin named desktop") << "desktop" << ColorScheme::PreferDark << "desktop";
    }

    void skin_for_choice()
    {
        QFETCH(QString, choice);
        QFETCH(ColorScheme, scheme);
        QFETCH(QString, skin);
        QCOMPARE(::skin_for_choice(choice, scheme), skin);

        DesktopColorScheme::set(scheme);
        QCOMPARE(DesktopColorScheme::skin_for(choice), skin);
        DesktopColorScheme::set(ColorScheme::NoPreference);
    }

    void portal_value_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<ColorScheme>("scheme");

        QTest::newRow("0") << QVariant(0u) << ColorScheme::NoPreference;
        QTest::newRow("1") << QVariant(1u) << ColorScheme::PreferDark;
        QTest::newRow("2") << QVariant(2u) << ColorScheme::PreferLight;
        QTest::newRow("undefined number") << QVariant(3u) << ColorScheme::NoPreference;
        QTest::newRow("huge") << QVariant(0xffffffffu) << ColorScheme::NoPreference;
        // The portal documents a uint32; a peer sending anything else is
        // wrong, and a string "1" must not pass for dark.
        QTest::newRow("int32") << QVariant(1) << ColorScheme::NoPreference;
        QTest::newRow("string") << QVariant(QStringLiteral("1")) << ColorScheme::NoPreference;
        QTest::newRow("gsettings text")
            << QVariant(QStringLiteral("prefer-dark")) << ColorScheme::NoPreference;
        QTest::newRow("nothing") << QVariant() << ColorScheme::NoPreference;
    }

    void portal_value()
    {
        QFETCH(QVariant, value);
        QFETCH(ColorScheme, scheme);
        QCOMPARE(color_scheme_from_portal(value), scheme);
    }

    // The reserved id is never a skin: not even a directory laid out so that
    // the id read as a path would name a skin.ini is scanned under it, and it
    // survives the check that turns a bad name into "default".
    void reserved_id_never_collides()
    {
        const QString follow = follow_desktop_skin_id();
        for (const QString &id : {QStringLiteral("default"), QStringLiteral("dark"),
                                  QStringLiteral("follow"), QStringLiteral("desktop")}) {
            QDir().mkpath(skin_dir_for(id));
            QVERIFY(testenv::write_file(skin_dir_for(id) + "skin.ini", "[CandidateWin]\n"));
        }
        QDir().mkpath(skin_root_dir() + follow);
        QVERIFY(testenv::write_file(skin_root_dir() + follow + "/skin.ini", "[CandidateWin]\n"));

        const QStringList ids = scan_skin_ids();
        QCOMPARE(ids, (QStringList{"dark", "default", "desktop", "follow"}));
        QVERIFY(!ids.contains(follow));
        QVERIFY(!is_valid_data_dir_name(follow));
        QCOMPARE(skin_choices(ids), QStringList{follow} + ids);
        QCOMPARE(skin_choice_label(follow), QStringLiteral("跟随系统"));
        QCOMPARE(skin_choice_label("dark"), QStringLiteral("dark"));

        QCOMPARE(valid_skin_choice_or_default(follow, "Ui/curSkinId"), follow);
        QCOMPARE(valid_skin_choice_or_default("dark", "Ui/curSkinId"), QStringLiteral("dark"));
        testenv::MessageCapture log;
        QCOMPARE(valid_skin_choice_or_default("follow/../..", "Ui/curSkinId"),
                 QStringLiteral("default"));
        QVERIFY(log.has_problem("is invalid as Ui/curSkinId!"));
    }
};

QTEST_GUILESS_MAIN(TestSkinChoice)
#include "tst_skinchoice.moc"
