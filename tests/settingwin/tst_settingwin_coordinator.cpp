// The coordinator's wiring of the settings window: the host service's two
// methods reach it over the session bus, and the toolbar's and the context
// menu's signals open it, show the version page and refill it.
#include "app/hostservice.h"
#include "app/mainprogram.h"
#include "resources/resources.h"
#include "settings/settings.h"
#include "settingwin/settingwin.h"
#include "testenv.h"
#include "toolbar/contextmenu.h"
#include "toolbar/toolbarwin.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QListWidget>
#include <QSpinBox>
#include <QStackedWidget>
#include <QtTest>

namespace {

// Walks QApplication's current top-level widgets and returns the first one that qobject_cast
// accepts as T, including subclasses; it returns nullptr when none matches, so every caller
// QVERIFYs the result before using it.
template <typename T> T *top_level()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *t = qobject_cast<T *>(w))
            return t;
    }
    return nullptr;
}

// Sends the named method to the host service on the session bus and waits up to 10000 ms for the
// reply. It returns true only when the call finished in time and the answer is a ReplyMessage, so
// a timeout and an error reply both give false.
bool call_host(const QString &method)
{
    QDBusMessage msg = QDBusMessage::createMethodCall(QLatin1String(kHostServiceName),
                                                      QLatin1String(kHostObjectPath),
                                                      QLatin1String(kHostInterfaceName), method);
    // Asynchronous: the service answers from this very thread's event loop.
    QDBusPendingCall call = QDBusConnection::sessionBus().asyncCall(msg);
    return testenv::wait_until([&] { return call.isFinished(); }, 10000) &&
           call.reply().type() == QDBusMessage::ReplyMessage;
}

} // namespace

// QtTest runs the private slots in declaration order, and all of them share the one MainProgram
// and the settings window it created.
class TestSettingWinCoordinator : public QObject
{
    Q_OBJECT

    MainProgram *m_main = nullptr;
    SettingWin *m_win = nullptr;

private slots:
    // Resources and settings are loaded before MainProgram is built, because the settings window
    // is one of the top-level widgets it creates. The window must start hidden so that every later
    // visibility check proves a show happened.
    void initTestCase()
    {
        tarnel_init_resources();
        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();
        m_main = new MainProgram(nullptr);
        m_win = top_level<SettingWin>();
        QVERIFY(m_win);
        QVERIFY(!m_win->isVisible());
    }
    void cleanupTestCase() { delete m_main; }
    // Hiding after every test means the next test's isVisible check cannot pass on a window left
    // open by the one before.
    void cleanup() { m_win->hide(); }

    void hostOpensSettings()
    {
        QVERIFY(call_host("slot_dbus_open_ui_setting"));
        // QTRY_VERIFY keeps the event loop running until the window appears, in case it is shown
        // only after the reply has already come back.
        QTRY_VERIFY(m_win->isVisible());
        QCOMPARE(m_win->form().stackedWidget->currentWidget(), m_win->form().pageCommon);
    }

    void hostShowsVersion()
    {
        QVERIFY(call_host("slot_dbus_show_version_info"));
        QTRY_VERIFY(m_win->isVisible());
        QCOMPARE(m_win->form().stackedWidget->currentWidget(), m_win->form().pageVersionInfo);
    }

    void toolbarOpensSettings()
    {
        auto *toolbar = top_level<ToolbarWin>();
        QVERIFY(toolbar);
        // An emit in this thread reaches same-thread connections directly, so a plain QVERIFY
        // right after it is enough and no event loop is needed.
        emit toolbar->signal_open_setting_win();
        QVERIFY(m_win->isVisible());
        QCOMPARE(m_win->form().stackedWidget->currentWidget(), m_win->form().pageCommon);
    }

    void contextMenuRows()
    {
        auto *menu = top_level<ContextMenu>();
        QVERIFY(menu);
        emit menu->signal_show_version_info();
        QVERIFY(m_win->isVisible());
        QCOMPARE(m_win->form().stackedWidget->currentWidget(), m_win->form().pageVersionInfo);
        // The window is hidden between the two signals so that the next check proves
        // signal_open_setting_win shows it again, rather than finding it still open.
        m_win->hide();

        emit menu->signal_open_setting_win();
        QVERIFY(m_win->isVisible());
        QCOMPARE(m_win->form().stackedWidget->currentWidget(), m_win->form().pageCommon);

        // After restoring all settings the pages show the working copy.
        const int count = Settings::get_candidate_word_count() == 3 ? 4 : 3;
        // The count always differs from the stored one: a stored 3 becomes 4, and any other value
        // becomes 3. A spin box that was not refilled would therefore still show the old number.
        Settings::set_candidate_word_count(count);
        emit menu->signal_restore_all_settings();
        // findChild searches every descendant of the window for the spin box by its object name.
        QCOMPARE(m_win->findChild<QSpinBox *>(QStringLiteral("spbCandiItemNum"))->value(), count);
    }
};

QTEST_MAIN(TestSettingWinCoordinator)
#include "tst_settingwin_coordinator.moc"
