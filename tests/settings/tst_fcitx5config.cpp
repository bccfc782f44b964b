// The panel's fcitx settings in the form fcitx 5's controller SetConfig
// takes: which URIs, which options, and the key lists as fcitx 5 writes them.
#include "settings/fcitx5config.h"

#include <QtTest>

// Checks the pure functions that turn the panel's Chinese/English switch key and two flags into
// per-URI option maps for fcitx 5; no fcitx process runs here.
class TestFcitx5Config : public QObject
{
    Q_OBJECT

    static QVariantMap change(const QVector<Fcitx5ConfigChange> &changes, const QString &uri)
    {
        // Returns the value of the first change whose uri matches, or an empty map when none does,
        // so a missing URI shows up as a failed comparison below rather than a crash.
        for (const Fcitx5ConfigChange &c : changes)
            if (c.uri == uri)
                return c.value;
        return {};
    }

private slots:
    // Each enum value becomes its keysym names, left before right for the "both" choices. The last
    // row feeds 42, outside the enum, and expects an empty list instead of a failure.
    void switch_keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("none") << int(KEY_SWITCH_NONE) << QStringList();
        QTest::newRow("left shift") << int(KEY_LEFT_SHIFT) << QStringList{"Shift_L"};
        QTest::newRow("right shift") << int(KEY_RIGHT_SHIFT) << QStringList{"Shift_R"};
        QTest::newRow("both shifts") << int(KEY_SHIFT) << QStringList{"Shift_L", "Shift_R"};
        QTest::newRow("left ctrl") << int(KEY_LEFT_CTRL) << QStringList{"Control_L"};
        QTest::newRow("right ctrl") << int(KEY_RIGHT_CTRL) << QStringList{"Control_R"};
        QTest::newRow("both ctrls") << int(KEY_CTRL) << QStringList{"Control_L", "Control_R"};
        QTest::newRow("out of range") << 42 << QStringList();
    }
    void switch_keys()
    {
        QFETCH(int, key);
        QFETCH(QStringList, keys);
        QCOMPARE(fcitx5_switch_keys(CnEnSwitchShortcutKey(key)), keys);
    }

    void key_lists()
    {
        // An empty list becomes an empty string variant, not an empty map. A non-empty list
        // becomes a map keyed by the decimal index of each name, so {"Shift_L", "Shift_R"} gives
        // {"0": "Shift_L", "1": "Shift_R"}.
        QCOMPARE(fcitx5_key_list({}), QVariant(QString()));
        const QVariantMap two{{"0", "Shift_L"}, {"1", "Shift_R"}};
        QCOMPARE(fcitx5_key_list({"Shift_L", "Shift_R"}), QVariant(two));
    }

    void changes_data()
    {
        QTest::addColumn<int>("cnEnSwitch");
        QTest::addColumn<bool>("disableFullHalf");
        QTest::addColumn<bool>("halfPunc");
        QTest::addColumn<QVariant>("altTrigger");
        QTest::addColumn<QVariant>("fullWidthKeys");
        QTest::addColumn<QString>("halfPuncValue");
        // With left Shift, AltTriggerKeys is {"0": "Shift_L"} and the full-width hotkey is
        // Shift+space. With no switch key and full/half switching disabled, both are empty
        // strings.
        QTest::newRow("defaults") << int(KEY_LEFT_SHIFT) << false << true
                                  << QVariant(QVariantMap{{"0", "Shift_L"}})
                                  << QVariant(QVariantMap{{"0", "Shift+space"}}) << "True";
        QTest::newRow("everything off") << int(KEY_SWITCH_NONE) << true << false
                                        << QVariant(QString()) << QVariant(QString()) << "False";
    }
    void changes()
    {
        QFETCH(int, cnEnSwitch);
        QFETCH(bool, disableFullHalf);
        QFETCH(bool, halfPunc);
        QFETCH(QVariant, altTrigger);
        QFETCH(QVariant, fullWidthKeys);
        QFETCH(QString, halfPuncValue);
        const QVector<Fcitx5ConfigChange> c =
            fcitx5_config_changes(CnEnSwitchShortcutKey(cnEnSwitch), disableFullHalf, halfPunc);
        // Exactly three changes: global, the fullwidth addon and the punctuation addon. Counting
        // guards against extra URIs that change() would silently skip.
        QCOMPARE(c.size(), 3);
        // Only the options the panel owns: fcitx 5 keeps every other one.
        const QVariantMap global = change(c, "fcitx://config/global");
        QCOMPARE(global.keys(), QStringList{"Hotkey"});
        QCOMPARE(global.value("Hotkey").toMap(), (QVariantMap{{"AltTriggerKeys", altTrigger}}));
        QCOMPARE(change(c, "fcitx://config/addon/fullwidth"),
                 (QVariantMap{{"Hotkey", fullWidthKeys}}));
        const QVariantMap punc = change(c, "fcitx://config/addon/punctuation");
        // The half-punctuation flag travels as the string "True" or "False", not as a bool. The
        // punctuation hotkey is Control+period whatever the inputs are.
        QCOMPARE(punc.value("HalfWidthPuncAfterLetterOrNumber").toString(), halfPuncValue);
        QCOMPARE(punc.value("Hotkey"), QVariant(QVariantMap{{"0", "Control+period"}}));
    }
};

QTEST_GUILESS_MAIN(TestFcitx5Config)
#include "tst_fcitx5config.moc"
