// The panel status values: process-wide statics read by every window.
#include "common/datadir.h"
#include "settings/settings.h"
#include "status/panelstatus.h"
#include "testenv.h"

#include <QSettings>
#include <QtTest>

class TestPanelStatus : public QObject
{
    Q_OBJECT

private slots:
    // This must be the first test, because the values are shared statics and the later tests
    // change them.
    void start_values()
    {
        // Before anything else touches them: the process starts as if another
        // input method were active, everything else 0.
        QVERIFY(PanelStatus::is_extern_im());
        QCOMPARE(PanelStatus::get_input_mode(), IM_WUBI);
        QCOMPARE(PanelStatus::get_input_mode_bak(), IM_WUBI);
        QCOMPARE(PanelStatus::get_char_width_mode(), WIDTH_FULL);
        QCOMPARE(PanelStatus::get_mark_mode(), MARK_CN);
        QCOMPARE(PanelStatus::get_char_font_mode(), FONT_SIMP);
        QCOMPARE(PanelStatus::get_char_set_mode(), 0);
        QCOMPARE(PanelStatus::get_caps_flg(), 0);
    }

    void english_keeps_last_chinese_mode()
    {
        // The backup mode follows every mode other than English. Switching to English leaves it at
        // the last Chinese mode, so WBPY survives the switch to English and is then replaced by
        // PINYIN.
        PanelStatus::set_input_mode(IM_WBPY);
        PanelStatus::set_input_mode(IM_ENGLISH);
        QCOMPARE(PanelStatus::get_input_mode(), IM_ENGLISH);
        QCOMPARE(PanelStatus::get_input_mode_bak(), IM_WBPY);
        PanelStatus::set_input_mode(IM_PINYIN);
        QCOMPARE(PanelStatus::get_input_mode(), IM_PINYIN);
        QCOMPARE(PanelStatus::get_input_mode_bak(), IM_PINYIN);
    }

    void width_mark_and_extern_flag_round_trip()
    {
        PanelStatus::set_char_width_mode(WIDTH_HALF);
        PanelStatus::set_mark_mode(MARK_EN);
        PanelStatus::set_extern_im(false);
        QCOMPARE(PanelStatus::get_char_width_mode(), WIDTH_HALF);
        QCOMPARE(PanelStatus::get_mark_mode(), MARK_EN);
        QVERIFY(!PanelStatus::is_extern_im());
        PanelStatus::set_extern_im(true);
        QVERIFY(PanelStatus::is_extern_im());
    }

    // The settings are loaded first because the switch writes Misc/charSet to config.ini. The
    // stored lambda opens a new QSettings each time, so it reads what is actually on disk.
    void char_set_switch_toggles_and_stores()
    {
        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();
        const auto stored = [] {
            QSettings ini(config_ini_path(), QSettings::IniFormat);
            return ini.value(QStringLiteral("Misc/charSet")).toInt();
        };
        // The mode starts at 0 as start_values checked, so the first switch gives 1 and the second
        // brings it back to 0.
        PanelStatus::switch_char_set_mode();
        QCOMPARE(PanelStatus::get_char_set_mode(), 1);
        QCOMPARE(stored(), 1);
        PanelStatus::switch_char_set_mode();
        QCOMPARE(PanelStatus::get_char_set_mode(), 0);
        QCOMPARE(stored(), 0);
    }
};

QTEST_GUILESS_MAIN(TestPanelStatus)
#include "tst_panelstatus.moc"
