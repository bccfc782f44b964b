// Which fcitx serves the session, read from the names on the bus, and the
// property keys the panel's buttons send to fcitx 5.
#include "fcitx/fcitxflavour.h"

#include <QtTest>

// Registers the enum with Qt's meta-type system so it can serve as a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(FcitxFlavour)

class TestFcitxFlavour : public QObject
{
    Q_OBJECT

private slots:
    // Each row is the full list of names on the bus and the flavour expected from it, so the order
    // of names within a row should not affect the result.
    void flavour_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<FcitxFlavour>("flavour");
        QTest::newRow("nothing") << QStringList{"org.freedesktop.DBus", ":1.4"}
                                 << FcitxFlavour::None;
        QTest::newRow("fcitx 4") << QStringList{":1.2", "org.fcitx.Fcitx-0"}
                                 << FcitxFlavour::Fcitx4;
        // Any decimal display number after "Fcitx-" counts, not only 0.
        QTest::newRow("fcitx 4 on display 12")
            << QStringList{"org.fcitx.Fcitx-12"} << FcitxFlavour::Fcitx4;
        QTest::newRow("fcitx 5") << QStringList{"org.fcitx.Fcitx5"} << FcitxFlavour::Fcitx5;
        // fcitx 5's fcitx 4 frontend owns fcitx 4's names too.
        QTest::newRow("fcitx 5 with its fcitx 4 frontend")
            << QStringList{"org.fcitx.Fcitx-0", "org.fcitx.Fcitx-99", "org.fcitx.Fcitx5"}
            << FcitxFlavour::Fcitx5;
        // Every name here differs from a real one by a missing digit, a non-digit suffix, a
        // missing dash, an extra character or a leading prefix, so the names must match whole, not
        // by prefix or substring.
        QTest::newRow("look-alikes")
            << QStringList{"org.fcitx.Fcitx-",  "org.fcitx.Fcitx-0x",     "org.fcitx.Fcitx",
                           "org.fcitx.Fcitx55", "org.fcitx.Fcitx5.Extra", "xorg.fcitx.Fcitx-0"}
            << FcitxFlavour::None;
        QTest::newRow("empty") << QStringList{} << FcitxFlavour::None;
    }
    void flavour()
    {
        QFETCH(QStringList, names);
        QFETCH(FcitxFlavour, flavour);
        QCOMPARE(fcitx_flavour_of(names), flavour);
    }

    // Maps a key the panel would send to the key sent to fcitx 5; an empty result means nothing is
    // sent (see the fcitx 5 test in tst_kimagent.cpp).
    void fcitx5_trigger_key_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("key5");
        QTest::newRow("punctuation") << "/Fcitx/punc"
                                     << "/Fcitx/punctuation";
        QTest::newRow("width keeps its key") << "/Fcitx/fullwidth"
                                             << "/Fcitx/fullwidth";
        QTest::newRow("chttrans keeps its key") << "/Fcitx/chttrans"
                                                << "/Fcitx/chttrans";
        // Only this exact input-method key is dropped; the next row shows that other "/Fcitx/im/"
        // keys pass unchanged.
        QTest::newRow("the engine's input method: none") << "/Fcitx/im/tarnel"
                                                         << "";
        QTest::newRow("another input method passes") << "/Fcitx/im/wbx"
                                                     << "/Fcitx/im/wbx";
    }
    void fcitx5_trigger_key()
    {
        QFETCH(QString, key);
        QFETCH(QString, key5);
        // The leading :: is required because the slot of the same name hides the free function
        // inside the class.
        QCOMPARE(::fcitx5_trigger_key(key), key5);
    }
};

// Runs under QCoreApplication; no GUI is needed.
QTEST_GUILESS_MAIN(TestFcitxFlavour)
#include "tst_fcitxflavour.moc"
