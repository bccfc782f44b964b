// The on-screen keyboard's window behaviour: layouts on the key caps,
// showing, hiding and switching with what it writes and signals, the Shift
// latch and Caps Lock tracking, dragging and the two key pickers. Typed text
// is checked against a real client in tst_vk_typing.
#include "common/datadir.h"
#include "keyboard/keyboard.h"
#include "keyboard/keybutton.h"
#include "keyboard/keyinjector.h"
#include "resources/resources.h"
#include "settings/settings.h"
#include "testenv.h"

#include <QFile>
#include <QFrame>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Reads Misc/vkMode from the config ini file on disk. The fallback -99 sets a missing entry apart
// from the two kinds of value the tests expect: -1 after the keyboard hides, and the layout number
// (0 upward) after it shows.
int stored_vk_mode()
{
    QSettings ini(config_ini_path(), QSettings::IniFormat);
    return ini.value(QStringLiteral("Misc/vkMode"), -99).toInt();
}

// Clicks the key with the given id through KeyPad::key(). Keyboard objects are passed here as
// KeyPad, so the same helper drives the shared keyboard and the pickers built in picker_modes.
void click(KeyPad &kb, int id)
{
    QTest::mouseClick(kb.key(id), Qt::LeftButton);
}

// Key ids shared by several cases. Id 10 shows "a" on the PC layout (see the "pc letter" row), 51
// is the Shift latch and 55 hides the keyboard.
constexpr int kKeyA = 10;
constexpr int kKeyShift = 51;
constexpr int kKeyEsc = 55;
// The exact style sheet a latched Shift key or an active Caps key carries. It is compared as a
// whole string, so any change to that style text must be copied here.
const QString kHighlight = QStringLiteral("background-color: rgba(21, 151, 242, 180)");

} // namespace

// One Keyboard serves every case; init() puts it back into a known state before each one.
class TestKeyboard : public QObject
{
    Q_OBJECT

    Keyboard *m_kb = nullptr;

private slots:
    // The metatypes are registered so that QSignalSpy can store these argument types and value<>()
    // can read them back. Resources and both settings steps run before the Keyboard is built; the
    // style check in starts_hidden_with_form looks for transparent.png in its sheet.
    void initTestCase()
    {
        qRegisterMetaType<VirtualKeyboardMode>();
        qRegisterMetaType<SymbolKeyIdx>();
        qRegisterMetaType<CustomKeyValue>();
        tarnel_init_resources();
        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();
        m_kb = new Keyboard(VK_PC, nullptr);
    }
    // The keyboard was created without a parent, so nothing else deletes it.
    void cleanupTestCase() { delete m_kb; }

    void init()
    {
        // Every case starts from a hidden keyboard on the PC layout.
        if (!m_kb->isHidden())
            m_kb->slot_toggle_win();
        // The layout is switched only when it differs from PC, so a case that already ends on PC
        // causes no extra switch.
        if (m_kb->work_mode() != VK_PC)
            m_kb->set_work_mode(VK_PC);
        // The Shift latch survives hiding (see shift_latch_survives_hiding). A leftover latch is
        // therefore cleared by one more click on Shift.
        if (m_kb->shift_flg())
            click(*m_kb, kKeyShift);
    }

    void starts_hidden_with_form()
    {
        QVERIFY(m_kb->isHidden());
        QCOMPARE(m_kb->objectName(), QStringLiteral("Keyboard"));
        QCOMPARE(m_kb->size(), QSize(388, 162));
        QCOMPARE(m_kb->windowTitle(), QStringLiteral("青禾软键盘"));
        const Qt::WindowFlags f = m_kb->windowFlags();
        QVERIFY(f.testFlag(Qt::Tool) && f.testFlag(Qt::FramelessWindowHint) &&
                f.testFlag(Qt::WindowStaysOnTopHint) && f.testFlag(Qt::WindowDoesNotAcceptFocus));
        QVERIFY(m_kb->findChild<QFrame *>(QStringLiteral("frame")));
        QCOMPARE(m_kb->key(0)->objectName(), QStringLiteral("btnChar0"));
        // Object names are checked exactly as the form spells them.
        QCOMPARE(m_kb->key(47)->objectName(), QStringLiteral("btnBacksapce"));
        QCOMPARE(m_kb->key(41)->get_key_name(), QStringLiteral("\\"));
        // Key 54 has an empty name; key_caps_follow_layout and shift_latch use it as the special
        // key with no symbol.
        QCOMPARE(m_kb->key(54)->get_key_name(), QString());
        // The sheet comes with the first polish, at the latest when shown.
        m_kb->ensurePolished();
        QVERIFY(m_kb->styleSheet().contains(QStringLiteral("transparent.png")));
        const QRect desk = QGuiApplication::primaryScreen()->virtualGeometry();
        // The home position is centred across the virtual desktop and sits 100 pixels above its
        // bottom. For example, a 1920x1080 desktop gives ((1920-388)/2, 1080-162-100) = (766,
        // 818).
        QCOMPARE(m_kb->home_position(),
                 QPoint((desk.width() - 388) / 2, desk.height() - 162 - 100));
    }

    // Each row gives a layout number, a key id and the symbols expected without and with Shift. An
    // empty string means the key cap shows nothing on that layout.
    void key_caps_follow_layout_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QString>("shift");
        QTest::newRow("pc letter") << 0 << kKeyA << "a"
                                   << "A";
        QTest::newRow("pc digit") << 0 << 1 << "1"
                                  << "!";
        QTest::newRow("greek") << 1 << kKeyA << QStringLiteral("κ") << QStringLiteral("Κ");
        QTest::newRow("greek empty") << 1 << 1 << ""
                                     << "";
        QTest::newRow("punctuation ascii semicolon") << 7 << 3 << ";"
                                                     << "";
        QTest::newRow("box drawing") << 11 << 36 << QStringLiteral("┌") << QStringLiteral("└");
        QTest::newRow("special") << 12 << 46 << ""
                                 << "";
        QTest::newRow("special last") << 12 << 22 << QStringLiteral("￣") << "";
    }
    void key_caps_follow_layout()
    {
        QFETCH(int, layout);
        QFETCH(int, id);
        QFETCH(QString, normal);
        QFETCH(QString, shift);
        // slot_open_win both shows the keyboard and switches its layout; the next init() hides it
        // again.
        m_kb->slot_open_win(VirtualKeyboardMode(layout));
        QCOMPARE(m_kb->key(id)->normal_symbol(), normal);
        QCOMPARE(m_kb->key(id)->shift_symbol(), shift);
        // Special keys never show a symbol.
        QCOMPARE(m_kb->key(54)->normal_symbol(), QString());
    }

    // Layouts 0 to 12 have fixed tables. Layout 13 takes its symbols from the settings and is
    // covered by user_layout_shows_custom_symbols.
    void whole_layout_matches_fixture_data()
    {
        QTest::addColumn<int>("layout");
        for (int l = 0; l <= 12; ++l)
            QTest::newRow(qPrintable(QString::number(l))) << l;
    }
    void whole_layout_matches_fixture()
    {
        // Every symbol key of a fixed layout against the reference table:
        // a key cap shows the symbols it types, so a wrong cell is a wrong
        // character in the user's text.
        QFETCH(int, layout);
        // Fixture lines are tab-separated: layout, key id, normal symbol, shift symbol. Blank
        // lines and lines starting with '#' are skipped. QStringList::value returns an empty
        // string for a missing field, so a short line expects empty symbols.
        const QStringList lines =
            QString::fromUtf8(testenv::read_file(testenv::fixture("keyboard/layouts.tsv")))
                .split(QLatin1Char('\n'));
        m_kb->slot_open_win(VirtualKeyboardMode(layout));
        QStringList wrong;
        int keys = 0;
        for (const QString &line : lines) {
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList f = line.split(QLatin1Char('\t'));
            if (f.value(0).toInt() != layout)
                continue;
            const int id = f.value(1).toInt();
            const KeyButton *key = m_kb->key(id);
            ++keys;
            if (key->normal_symbol() != f.value(2) || key->shift_symbol() != f.value(3))
                wrong << QStringLiteral("key %1: \"%2\" \"%3\", expected \"%4\" \"%5\"")
                             .arg(id)
                             .arg(key->normal_symbol(), key->shift_symbol(), f.value(2),
                                  f.value(3));
        }
        // Every fixed layout must have 47 fixture rows. A missing row or a duplicated one changes
        // this count.
        QCOMPARE(keys, 47);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    }

    void user_layout_shows_custom_symbols()
    {
        // The stored symbol must be non-empty, or the comparisons below would pass even on a blank
        // key cap.
        const CustomKeyValue v = Settings::get_custom_key_info_(SYM_KEY_A);
        QVERIFY(!v.charNormal.isEmpty());
        m_kb->slot_open_win(VK_USER);
        QCOMPARE(m_kb->key(kKeyA)->normal_symbol(), v.charNormal);
        QCOMPARE(m_kb->key(kKeyA)->shift_symbol(), v.charShift);
    }

    // Showing stores 0 (the PC layout) and hiding stores -1. Each toggle emits
    // signal_vk_flg_changed once, while the layout signal stays silent because the layout never
    // changes.
    void toggle_writes_mode_and_signals()
    {
        QSignalSpy flg(m_kb, &Keyboard::signal_vk_flg_changed);
        QSignalSpy mode(m_kb, &Keyboard::signal_vk_mode_changed);
        m_kb->slot_toggle_win();
        QVERIFY(!m_kb->isHidden());
        QCOMPARE(m_kb->pos(), m_kb->home_position());
        QCOMPARE(stored_vk_mode(), 0);
        m_kb->slot_toggle_win();
        QVERIFY(m_kb->isHidden());
        QCOMPARE(stored_vk_mode(), -1);
        QCOMPARE(flg.count(), 2);
        QCOMPARE(mode.count(), 0);
    }

    // VK_MATH is stored as 9. A second open of the same layout emits only the visibility signal.
    void open_win_signals()
    {
        QSignalSpy flg(m_kb, &Keyboard::signal_vk_flg_changed);
        QSignalSpy mode(m_kb, &Keyboard::signal_vk_mode_changed);
        m_kb->slot_open_win(VK_MATH);
        QCOMPARE(mode.count(), 1);
        QCOMPARE(mode.at(0).at(0).value<VirtualKeyboardMode>(), VK_MATH);
        QCOMPARE(flg.count(), 1);
        QCOMPARE(stored_vk_mode(), 9);
        // The layout already shown: re-opened, no layout change.
        m_kb->slot_open_win(VK_MATH);
        QCOMPARE(mode.count(), 1);
        QCOMPARE(flg.count(), 2);
        QVERIFY(!m_kb->isHidden());
    }

    // Picker modes and out-of-range numbers are refused with a warning matching "invalid".
    // ignoreMessage makes a missing warning fail the case. Afterwards the layout, the visibility,
    // the signals and key 47 must all be untouched; key 47 is one of the keys a picker disables.
    void open_win_rejects_picker_modes()
    {
        QSignalSpy flg(m_kb, &Keyboard::signal_vk_flg_changed);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("invalid")));
        m_kb->slot_open_win(VK_CUSTOM_MARK);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("invalid")));
        m_kb->slot_open_win(VirtualKeyboardMode(-3));
        QCOMPARE(m_kb->work_mode(), VK_PC);
        QVERIFY(m_kb->isHidden());
        QCOMPARE(flg.count(), 0);
        QVERIFY(m_kb->key(47)->isEnabled());
    }

    // Here 0 to 13 covers every layout the keyboard can show, the user layout included.
    void esc_hides_from_any_layout_data()
    {
        QTest::addColumn<int>("layout");
        for (int l = 0; l <= 13; ++l)
            QTest::newRow(qPrintable(QString::number(l))) << l;
    }
    void esc_hides_from_any_layout()
    {
        QFETCH(int, layout);
        m_kb->slot_open_win(VirtualKeyboardMode(layout));
        // The move stands in for a drag. Esc must hide the keyboard, and the next show must return
        // it to the home position while keeping the layout.
        m_kb->move(m_kb->home_position() + QPoint(-50, -40)); // dragged away
        QSignalSpy flg(m_kb, &Keyboard::signal_vk_flg_changed);
        click(*m_kb, kKeyEsc);
        QVERIFY(m_kb->isHidden());
        QCOMPARE(stored_vk_mode(), -1);
        QCOMPARE(flg.count(), 1);
        // Shown again: the same layout, back at the home position.
        m_kb->slot_toggle_win();
        QCOMPARE(int(m_kb->work_mode()), layout);
        QCOMPARE(m_kb->pos(), m_kb->home_position());
        QCOMPARE(stored_vk_mode(), layout);
    }

    // A direction of 0 means next and any other value means previous. Both wrap over layouts 0 to
    // 13; for example, next from 13 gives (13+1) mod 14 = 0. On a hidden keyboard, switch_vk only
    // shows the current layout and does not move.
    void switch_vk_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("to");
        QTest::newRow("next") << true << 3 << 0 << 4;
        QTest::newRow("next wraps 13 to 0") << true << 13 << 0 << 0;
        QTest::newRow("previous") << true << 5 << 1 << 4;
        QTest::newRow("previous wraps 0 to 13") << true << 0 << 1 << 13;
        QTest::newRow("any non-zero is previous") << true << 7 << -2 << 6;
        QTest::newRow("hidden shows current, next") << false << 6 << 0 << 6;
        QTest::newRow("hidden shows current, previous") << false << 0 << 1 << 0;
    }
    void switch_vk()
    {
        QFETCH(bool, shown);
        QFETCH(int, from);
        QFETCH(int, direction);
        QFETCH(int, to);
        m_kb->slot_open_win(VirtualKeyboardMode(from));
        if (!shown)
            m_kb->slot_toggle_win();
        QCOMPARE(m_kb->isHidden(), !shown);
        m_kb->switch_vk(direction);
        QVERIFY(!m_kb->isHidden());
        QCOMPARE(int(m_kb->work_mode()), to);
        QCOMPARE(stored_vk_mode(), to);
    }

    // After the listed clicks, the latch must be in the expected state. Any click following Shift
    // clears it: a symbol key, a key whose symbols are empty on that layout (layout 1, key 1), the
    // special key 54, or a key on the user layout.
    void shift_latch_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<bool>("latched");
        QTest::newRow("shift latches") << 0 << QList<int>{kKeyShift} << true;
        QTest::newRow("shift twice") << 0 << QList<int>{kKeyShift, kKeyShift} << false;
        QTest::newRow("one key clears") << 1 << QList<int>{kKeyShift, kKeyA} << false;
        QTest::newRow("empty symbol clears") << 1 << QList<int>{kKeyShift, 1} << false;
        QTest::newRow("special key clears") << 0 << QList<int>{kKeyShift, 54} << false;
        QTest::newRow("user layout clears") << 13 << QList<int>{kKeyShift, kKeyA} << false;
    }
    void shift_latch()
    {
        QFETCH(int, layout);
        QFETCH(QList<int>, clicks);
        QFETCH(bool, latched);
        m_kb->slot_open_win(VirtualKeyboardMode(layout));
        for (int id : clicks)
            click(*m_kb, id);
        QCOMPARE(m_kb->shift_flg(), latched);
        // The Shift key carries the highlight exactly while the latch is set.
        QCOMPARE(m_kb->key(kKeyShift)->styleSheet(), latched ? kHighlight : QString());
    }

    // Hiding and showing leave the latch set; init() clears it for the next case.
    void shift_latch_survives_hiding()
    {
        m_kb->slot_open_win(VK_PC);
        click(*m_kb, kKeyShift);
        m_kb->slot_toggle_win();
        m_kb->slot_toggle_win();
        QVERIFY(m_kb->shift_flg());
    }

    // Caps Lock state is kept in two places. The static get_caps_flg() changes as soon as
    // switch_caps_flg() runs. The keyboard's own caps_flg() and signal_kb_caps_changed follow only
    // after slot_key_clicked(66). The keyboard needs the X11 injector to type Caps Lock.
    void caps_lock_tracking()
    {
        QVERIFY(x11_key_injector_ready());
        QCOMPARE(Keyboard::get_caps_flg(), 0);
        QSignalSpy caps(m_kb, &Keyboard::signal_kb_caps_changed);

        // Off already: nothing is typed.
        m_kb->switch_caps_flg(0);
        QCOMPARE(Keyboard::get_caps_flg(), 0);

        // Caps Lock turned on while hidden: tracked and signalled, no style.
        m_kb->switch_caps_flg(1);
        QCOMPARE(Keyboard::get_caps_flg(), 1);
        QCOMPARE(m_kb->caps_flg(), 0); // learnt only from the next read
        m_kb->slot_key_clicked(38);    // another key: ignored
        QCOMPARE(caps.count(), 0);
        m_kb->slot_key_clicked(66);
        QCOMPARE(caps.count(), 1);
        QCOMPARE(caps.at(0).at(0).toInt(), 1);
        // Key 49 is the Caps key. While the keyboard is hidden it gets no highlight, even with
        // Caps Lock on.
        QCOMPARE(m_kb->key(49)->styleSheet(), QString());

        // Shown, the Caps key carries the highlight.
        m_kb->slot_toggle_win();
        QCOMPARE(m_kb->key(49)->styleSheet(), kHighlight);

        // On: switching it off types Caps Lock once.
        m_kb->switch_caps_flg(0);
        QCOMPARE(Keyboard::get_caps_flg(), 0);
        m_kb->slot_key_clicked(66);
        QCOMPARE(caps.count(), 2);
        QCOMPARE(caps.at(1).at(0).toInt(), 0);
        QCOMPARE(m_kb->key(49)->styleSheet(), QString());
        // A second read with no change in state emits nothing, so each listener is told only about
        // real changes.
        m_kb->slot_key_clicked(66); // unchanged: no signal
        QCOMPARE(caps.count(), 2);
    }

    void caps_lock_on_at_start_reaches_later_listeners()
    {
        // The display set-up and the first Caps Lock read wait for the event
        // loop, so whoever connects right after construction (the toolbar,
        // in the panel) still learns that Caps Lock was already on.
        m_kb->switch_caps_flg(1);
        QCOMPARE(Keyboard::get_caps_flg(), 1);
        // A second Keyboard is built while Caps Lock is on. QTRY_COMPARE runs the event loop until
        // the first state read has happened.
        Keyboard late(VK_PC, nullptr);
        QSignalSpy caps(&late, &Keyboard::signal_kb_caps_changed);
        QTRY_COMPARE(caps.count(), 1);
        QCOMPARE(caps.at(0).at(0).toInt(), 1);
        QCOMPARE(late.caps_flg(), 1);
        // Caps Lock is switched back off so later cases start from the state they assert at their
        // beginning.
        late.switch_caps_flg(0);
        QCOMPARE(Keyboard::get_caps_flg(), 0);
    }

    // The drag presses on the background at (5,3) and sends one move carrying both the local and
    // the global position with the left button held. The window must follow by exactly (30,-20),
    // and a hide and show must put it back at the home position it opened at.
    void drag_moves_until_hidden()
    {
        m_kb->slot_open_win(VK_PC);
        QVERIFY(QTest::qWaitForWindowExposed(m_kb));
        const QPoint home = m_kb->pos();
        // The background between the keys: below the Space bar's row start.
        const QPoint grip(5, 3);
        QTest::mousePress(m_kb, Qt::LeftButton, Qt::NoModifier, grip);
        QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(30, -20)),
                         QPointF(m_kb->mapToGlobal(grip) + QPoint(30, -20)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_kb, &move);
        QTest::mouseRelease(m_kb, Qt::LeftButton, Qt::NoModifier, grip + QPoint(30, -20));
        QCOMPARE(m_kb->pos(), home + QPoint(30, -20));
        m_kb->slot_toggle_win();
        m_kb->slot_toggle_win();
        QCOMPARE(m_kb->pos(), home);
    }

    // Dragged past the screen's corner, the keyboard stops at the edges
    // instead of leaving its keys where nobody can click them.
    void drag_stops_at_the_screen_edge()
    {
        m_kb->slot_open_win(VK_PC);
        QVERIFY(QTest::qWaitForWindowExposed(m_kb));
        const QPoint grip(5, 3);
        const QPoint start = m_kb->mapToGlobal(grip);
        QTest::mousePress(m_kb, Qt::LeftButton, Qt::NoModifier, grip);
        QMouseEvent move(QEvent::MouseMove, QPointF(grip - QPoint(5000, 5000)),
                         QPointF(start - QPoint(5000, 5000)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(m_kb, &move);
        // A move 5000 pixels up and left is clamped to the top-left corner (0,0).
        QCOMPARE(m_kb->pos(), QPoint(0, 0));
        QMouseEvent back(QEvent::MouseMove, QPointF(grip), QPointF(start + QPoint(5000, 5000)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_kb, &back);
        const QSize screen = QGuiApplication::primaryScreen()->availableSize();
        // The opposite move is clamped so the whole window stays inside the available screen area.
        // For example, an available area of 1920x1040 gives (1920-388, 1040-162) = (1532, 878).
        // Note that this clamp uses availableSize, while the home position uses virtualGeometry.
        QCOMPARE(m_kb->pos(),
                 QPoint(screen.width() - m_kb->width(), screen.height() - m_kb->height()));
        QTest::mouseRelease(m_kb, Qt::LeftButton, Qt::NoModifier, grip);
        m_kb->slot_toggle_win();
    }

    // The fake aplay appends the base name of its first argument to played.txt. Sounds play
    // asynchronously, so each step waits for the count to grow. Showing plays enter.wav and hiding
    // plays back.wav, including when the keyboard is hidden with Esc.
    void sounds_when_enabled()
    {
        // A stand-in player first on PATH records the files it is given.
        const QString bin = testenv::scratch_dir() + QStringLiteral("/fakebin");
        const QString record = testenv::scratch_dir() + QStringLiteral("/played.txt");
        QVERIFY(testenv::write_file(bin + QStringLiteral("/aplay"),
                                    "#!/bin/sh\nbasename \"$1\" >> '" + record.toUtf8() + "'\n"));
        QVERIFY(QFile::setPermissions(bin + QStringLiteral("/aplay"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", bin.toLocal8Bit() + ':' + oldPath);
        Settings::set_ui_audio_effect_flg(true);

        const auto played = [&] {
            return QString::fromUtf8(testenv::read_file(record))
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        };
        m_kb->slot_open_win(VK_GREEK);
        QVERIFY(testenv::wait_until([&] { return played().size() == 1; }));
        click(*m_kb, kKeyEsc);
        QVERIFY(testenv::wait_until([&] { return played().size() == 2; }));
        m_kb->slot_toggle_win();
        QVERIFY(testenv::wait_until([&] { return played().size() == 3; }));
        m_kb->slot_toggle_win();
        QVERIFY(testenv::wait_until([&] { return played().size() == 4; }));
        QCOMPARE(played(), (QStringList{QStringLiteral("enter.wav"), QStringLiteral("back.wav"),
                                        QStringLiteral("enter.wav"), QStringLiteral("back.wav")}));

        // The sound setting and PATH are restored so later cases do not start the fake player.
        Settings::set_ui_audio_effect_flg(false);
        qputenv("PATH", oldPath);
    }

    // The hand cursor is set as an application override cursor. A second Enter must not push a
    // second override, or one Leave would leave a hand behind. The last step checks that hiding
    // with Esc also removes the hand while the pointer is over the keyboard.
    void pointer_shape_over_frame()
    {
        m_kb->slot_open_win(VK_PC);
        QFrame *frame = m_kb->findChild<QFrame *>(QStringLiteral("frame"));
        QEvent enter(QEvent::Enter);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(frame, &enter);
        QApplication::sendEvent(frame, &enter); // no stacking
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
        QApplication::sendEvent(frame, &leave);
        QVERIFY(!QApplication::overrideCursor());
        // Hidden by Esc while the pointer is over it: the hand goes too.
        QApplication::sendEvent(frame, &enter);
        click(*m_kb, kKeyEsc);
        QVERIFY(!QApplication::overrideCursor());
    }

    void picker_modes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("characters") << int(VK_CUSTOM_CHAR);
        QTest::newRow("punctuation") << int(VK_CUSTOM_MARK);
    }
    void picker_modes()
    {
        // The edit goes into the working settings through set_custom_key_info. The picker must
        // show these edited symbols, not the ones read back by get_custom_key_info_.
        QFETCH(int, mode);
        // The working copy differs from the committed one: pickers show it.
        CustomKeyValue edited = Settings::get_custom_key_info(SYM_KEY_1);
        edited.charNormal = QStringLiteral("甲");
        edited.charShift = QStringLiteral("乙");
        edited.markNormal = QStringLiteral("丙");
        edited.markShift = QStringLiteral("丁");
        Settings::set_custom_key_info(SYM_KEY_1, edited);

        QWidget host;
        // Given a parent, the picker is a child widget rather than a window of its own.
        auto *picker = new KeyPad(VirtualKeyboardMode(mode), &host);
        QVERIFY(!picker->isWindow());
        picker->update_keyboard_button();
        const bool mark = mode == VK_CUSTOM_MARK;
        QCOMPARE(picker->key(1)->normal_symbol(), mark ? edited.markNormal : edited.charNormal);
        QCOMPARE(picker->key(1)->shift_symbol(), mark ? edited.markShift : edited.charShift);
        // Keys 47 to 55 are disabled in both pickers. The letter key A is enabled only in the
        // character picker, and key 36 is enabled in both.
        for (int id = 47; id <= 55; ++id)
            QVERIFY(!picker->key(id)->isEnabled());
        QCOMPARE(picker->key(kKeyA)->isEnabled(), !mark);
        QVERIFY(picker->key(36)->isEnabled());

        // A click reports the key index, the key's name ("1") and the key's full CustomKeyValue as
        // currently edited.
        QSignalSpy spy(picker, &KeyPad::signal_custom_key_clicked);
        host.show();
        click(*picker, 1);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<SymbolKeyIdx>(), SYM_KEY_1);
        QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("1"));
        QVERIFY(spy.at(0).at(2).value<CustomKeyValue>() == edited);
        // A disabled key reports nothing.
        click(*picker, 55);
        QCOMPARE(spy.count(), 1);
        QVERIFY(!picker->isHidden());

        // update_customkey_button changes the symbols on a single key cap without reloading the
        // whole pad.
        picker->update_customkey_button(SYM_KEY_1, QStringLiteral("x"), QStringLiteral("y"));
        QCOMPARE(picker->key(1)->normal_symbol(), QStringLiteral("x"));
        Settings::copy_all_setting_data_to_buffer();
    }
};

// QTEST_MAIN creates a full QApplication, which these widget tests need.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
