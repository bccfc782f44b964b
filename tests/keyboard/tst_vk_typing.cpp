// Typing end to end: a separate application (vk_typing_target) holds the X
// input focus and the test clicks keys of the on-screen keyboard as a user
// would; the application must receive the text. Runs against the test's
// own X server with its XTest extension, nothing is mocked.
#include "keyboard/keyboard.h"
#include "keyboard/keybutton.h"
#include "keyboard/keyinjector.h"
#include "resources/resources.h"
#include "settings/settings.h"
#include "testenv.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <X11/Xlib.h>

namespace {

constexpr int kKeyShift = 51;
constexpr int kTimeoutMs = 10000;

// Asks the server, on a fresh connection so no keymap cache is involved,
// which key code now carries the character.
int keycode_of(uint codePoint)
{
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return -1;
    const int code = XKeysymToKeycode(dpy, KeySym(0x01000000UL + codePoint));
    XCloseDisplay(dpy);
    return code;
}

} // namespace

class TestVkTyping : public QObject
{
    Q_OBJECT

    QProcess m_target;
    QString m_out;
    Keyboard *m_kb = nullptr;
    QString m_expected;

    QString received() const { return QString::fromUtf8(testenv::read_file(m_out)); }

    void click(int id) { QTest::mouseClick(m_kb->key(id), Qt::LeftButton); }

    // Clicks the keys one by one and waits until the application shows what
    // each click should have added (a user never outpaces the screen).
    bool type(const QList<int> &ids, const QString &appended)
    {
        for (int id : ids)
            click(id);
        m_expected += appended;
        return testenv::wait_until([&] { return received() == m_expected; }, kTimeoutMs);
    }

private slots:
    void initTestCase()
    {
        tarnel_init_resources();
        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();
        m_out = testenv::scratch_dir() + QStringLiteral("/received.txt");
        m_target.setProcessChannelMode(QProcess::ForwardedChannels);
        m_target.start(testenv::bin_dir() + QStringLiteral("/vk_typing_target"), {m_out});
        QVERIFY(m_target.waitForStarted());
        QVERIFY2(testenv::wait_until(
                     [&] { return QFile::exists(m_out + QStringLiteral(".focus")); }, kTimeoutMs),
                 "the receiving application never got the focus");

        m_kb = new Keyboard(VK_PC, nullptr);
        m_kb->slot_open_win(VK_PC);
        QVERIFY(QTest::qWaitForWindowExposed(m_kb));
    }

    void cleanupTestCase()
    {
        delete m_kb;
        m_target.kill();
        m_target.waitForFinished();
    }

    void plain_letter() { QVERIFY(type({10}, QStringLiteral("a"))); }

    void shift_digit()
    {
        QVERIFY(type({kKeyShift, 1}, QStringLiteral("!")));
        QVERIFY(!m_kb->shift_flg());
    }

    void shift_twice_types_nothing()
    {
        // Neither Shift click types; the digit after them is unshifted.
        QVERIFY(type({kKeyShift, kKeyShift, 2}, QStringLiteral("2")));
    }

    void greek_letter_with_shift()
    {
        m_kb->slot_open_win(VK_GREEK);
        // Letters type their normal symbol even with Shift latched.
        QVERIFY(type({kKeyShift, 10}, QStringLiteral("κ")));
        QVERIFY(!m_kb->shift_flg());
    }

    void empty_symbol_types_nothing()
    {
        // Key 1 has no symbol in the Greek layout: nothing arrives, and the
        // latch is used up (Z then types its normal symbol).
        QVERIFY(type({kKeyShift, 1, 35}, QStringLiteral("σ")));
        // An empty text handed to the injector holds no key down either.
        report_key_event_to_x11(QString(), KEY_EVENT_CLICK);
        QVERIFY(type({28}, QStringLiteral("λ")));
    }

    void user_layout_types_pc_keys()
    {
        m_kb->slot_open_win(VK_USER);
        const CustomKeyValue custom = Settings::get_custom_key_info_(SYM_KEY_A);
        QCOMPARE(m_kb->key(10)->normal_symbol(), custom.charNormal);
        QVERIFY(custom.charNormal != QStringLiteral("a"));
        QVERIFY(type({10}, QStringLiteral("a")));
        QVERIFY(type({kKeyShift, 10}, QStringLiteral("A")));
        QVERIFY(type({kKeyShift, 1}, QStringLiteral("!")));
    }

    void eleven_remapped_characters()
    {
        // Q W E R T Y U I O P [ of the Russian layout: eleven characters the
        // US keymap lacks. Ten spare key codes take turns, so the eleventh
        // re-uses the first one's key code and still types right.
        m_kb->slot_open_win(VK_RUSSIAN);
        const QList<int> keys{26, 32, 14, 27, 29, 34, 30, 18, 24, 25, 39};
        const QString letters = QStringLiteral("абвгдеёжзий");
        int firstCode = 0;
        for (int i = 0; i < keys.size(); ++i) {
            QVERIFY2(type({keys[i]}, letters.mid(i, 1)), qPrintable(letters.mid(i, 1)));
            if (i == 0) {
                firstCode = keycode_of(letters.at(0).unicode());
                QVERIFY(firstCode > 0);
            }
        }
        QCOMPARE(keycode_of(letters.at(10).unicode()), firstCode);
        QCOMPARE(keycode_of(letters.at(0).unicode()), 0);
    }

    void special_keys()
    {
        m_kb->slot_open_win(VK_PC);
        QVERIFY(type({54}, QStringLiteral(" ")));
        QVERIFY(type({11}, QStringLiteral("b")));
        click(47); // Backspace
        m_expected.chop(1);
        QVERIFY(testenv::wait_until([&] { return received() == m_expected; }, kTimeoutMs));
        QVERIFY(type({50}, QStringLiteral("\n"))); // Enter
        // Backspace after Shift is still Backspace, and uses up the latch.
        QVERIFY(type({12}, QStringLiteral("c")));
        click(kKeyShift);
        click(47);
        m_expected.chop(1);
        QVERIFY(testenv::wait_until([&] { return received() == m_expected; }, kTimeoutMs));
        QVERIFY(!m_kb->shift_flg());
    }

    void caps_lock_key()
    {
        QSignalSpy caps(m_kb, &Keyboard::signal_kb_caps_changed);
        click(49);
        QCOMPARE(Keyboard::get_caps_flg(), 1);
        // The event monitor reports the Caps Lock key code.
        m_kb->slot_key_clicked(66);
        QCOMPARE(caps.count(), 1);
        QCOMPARE(m_kb->key(49)->styleSheet(),
                 QStringLiteral("background-color: rgba(21, 151, 242, 180)"));
        QVERIFY(type({13}, QStringLiteral("D"))); // the server's Caps Lock applies
        click(49);
        QCOMPARE(Keyboard::get_caps_flg(), 0);
        m_kb->slot_key_clicked(66);
        QCOMPARE(caps.count(), 2);
        QVERIFY(type({13}, QStringLiteral("d")));
    }

    void esc_closes_without_typing()
    {
        click(55);
        QVERIFY(m_kb->isHidden());
        m_kb->slot_toggle_win();
        QVERIFY(!m_kb->isHidden());
        QVERIFY(type({15}, QStringLiteral("f")));
    }
};

QTEST_MAIN(TestVkTyping)
#include "tst_vk_typing.moc"
