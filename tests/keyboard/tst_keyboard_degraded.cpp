// The keyboard where typing is impossible: built twice, once without any X
// display and once on a server without the XTest extension. It must still
// open, show and switch layouts, type nothing, and say why once.
#include "keyboard/keyboard.h"
#include "keyboard/keybutton.h"
#include "keyboard/keyinjector.h"
#include "resources/resources.h"
#include "settings/settings.h"
#include "testenv.h"

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

class TestKeyboardDegraded : public QObject
{
    Q_OBJECT

private slots:
    void opens_and_switches_without_typing()
    {
        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();
#if DEGRADED_NO_DISPLAY
        QTest::ignoreMessage(QtWarningMsg, "failed to open x11 display!");
#else
        QTest::ignoreMessage(QtWarningMsg, "failed to init fakekey!");
#endif
        Keyboard kb(VK_PC, nullptr);
        QVERIFY(!x11_key_injector_ready());
        QCOMPARE(Keyboard::get_caps_flg(), 0);

        QSignalSpy mode(&kb, &Keyboard::signal_vk_mode_changed);
        kb.slot_open_win(VK_GREEK);
        QVERIFY(!kb.isHidden());
        QCOMPARE(kb.key(10)->normal_symbol(), QStringLiteral("κ"));
        kb.switch_vk(0);
        QCOMPARE(kb.work_mode(), VK_RUSSIAN);
        QCOMPARE(mode.count(), 2);

        // Clicks, Caps Lock included, type nothing and break nothing.
        for (int id : {10, 51, 1, 47, 49, 54})
            QTest::mouseClick(kb.key(id), Qt::LeftButton);
        kb.switch_caps_flg(1);
        kb.slot_key_clicked(66);
        QCOMPARE(kb.caps_flg(), 0);
        QTest::mouseClick(kb.key(55), Qt::LeftButton);
        QVERIFY(kb.isHidden());
    }
};

int main(int argc, char **argv)
{
#if DEGRADED_NO_DISPLAY
    qunsetenv("DISPLAY");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QProcess *xserver = nullptr;
#else
    // A server of our own that lacks XTest; Qt itself does not need it.
    auto *xserver = new QProcess;
    xserver->start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-extension"), QStringLiteral("XTEST"),
                    QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("800x600x24")});
    if (!xserver->waitForStarted(10000))
        return 1;
    QByteArray number;
    while (!number.contains('\n') && xserver->waitForReadyRead(10000))
        number += xserver->readAllStandardOutput();
    number = number.trimmed();
    if (number.isEmpty())
        return 1;
    qputenv("DISPLAY", ":" + number);
#endif
    int rc;
    {
        QApplication app(argc, argv);
        tarnel_init_resources();
        TestKeyboardDegraded test;
        rc = QTest::qExec(&test, argc, argv);
    }
    if (xserver) {
        xserver->terminate();
        xserver->waitForFinished(5000);
        delete xserver;
    }
    return rc;
}

#include "tst_keyboard_degraded.moc"
