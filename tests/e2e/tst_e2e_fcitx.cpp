// End to end against a real fcitx 4 (Debian's fcitx, kimpanel module and
// Wubi table) with an xterm client, under the test's Xvfb and private
// session bus. The test plays the engine's part on the host service; the
// panel's coordinator runs in this process so that the agent's Qt signals
// can be watched. fcitx merges the updates of fast keystrokes, so every
// check waits for a state instead of counting messages.
//
// What fcitx needs, in order (see tests/support/fcitx-session.sh): fcitx
// first, on the test's bus (FCITX_NO_PRIVATE_DBUS=1) with wubi enabled in
// the profile; then the panel takes "org.kde.impanel" and emits
// PanelCreated2, after which fcitx introspects "/org/kde/impanel" and sends
// its state, using the impanel2 methods SetLookupTable/SetSpotRect; only
// then is the client focused and switched to wubi.
#include "app/mainprogram.h"
#include "fcitx/kimagent.h"
#include "fcitxsession.h"
#include "fcitxstandin.h"
#include "settings/settings.h"
#include "testenv.h"
#include "toolbar/systraymenu.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// "一团f " -> "一团": fcitx's Wubi table puts the remaining code after the word.
QString word_of(const QString &candidate)
{
    QString w = candidate;
    w.remove(QRegularExpression(QStringLiteral("[A-Za-z ]+$")));
    return w;
}

} // namespace

class TestE2eFcitx : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!FcitxSession::available())
            QSKIP("fcitx 4, xterm or xdotool not installed");
        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();
        m_fcitx = new FcitxSession;
        QVERIFY2(m_fcitx->start(), qPrintable(m_fcitx->error()));
        m_main = new MainProgram(nullptr);
        m_engine = new FcitxStandIn(QStringLiteral("engine"));
    }

    void cleanupTestCase()
    {
        delete m_engine;
        delete m_main;
        delete m_fcitx;
    }

    void panel_receives_typing_and_commits_a_candidate()
    {
        KimAgent *agent = m_main->kim_agent();
        QSignalSpy props(agent, &KimAgent::signal_RegisterProperties);
        QSignalSpy preedit(agent, &KimAgent::signal_UpdatePreeditText);
        QSignalSpy table(agent, &KimAgent::signal_SetLookupTable);
        QSignalSpy spot(agent, &KimAgent::signal_SetSpotLocation);

        QCOMPARE(m_engine->call_host(QStringLiteral("slot_dbus_switch_tarnel"), {0}).type(),
                 QDBusMessage::ReplyMessage);
        QVERIFY(!SysTrayMenu::is_extern_im());
        QCOMPARE(m_engine->name_owner(QStringLiteral("org.kde.impanel")),
                 QDBusConnection(QStringLiteral("kimpanel_bus")).baseService());
        // fcitx answers PanelCreated2 with its status properties.
        QVERIFY2(testenv::wait_until([&] { return !props.isEmpty(); }, 10000),
                 qPrintable(m_fcitx->fcitx_log()));

        QVERIFY2(m_fcitx->activate(), qPrintable(m_fcitx->error()));
        QVERIFY(m_fcitx->type(QStringLiteral("g")));

        QVERIFY(testenv::wait_until(
            [&] {
                for (const QList<QVariant> &c : preedit)
                    if (c.at(0).toString().contains(QLatin1Char('g')))
                        return true;
                return false;
            },
            10000));
        // The lookup table arrives through the impanel2 method, not the
        // UpdateLookupTable signal; the cursor is 0 on the first page.
        QStringList texts;
        QVERIFY(testenv::wait_until(
            [&] {
                if (table.isEmpty())
                    return false;
                texts = table.constLast().at(1).toStringList();
                return !texts.isEmpty();
            },
            10000));
        QCOMPARE(table.constLast().at(5).toInt(), 0);
        QVERIFY(testenv::wait_until([&] { return !spot.isEmpty(); }, 10000));

        // A click on the first cell: the candidate window's request.
        const QString word = word_of(texts.constFirst());
        QVERIFY(!word.isEmpty());
        emit agent->SelectCandidate(0);
        QVERIFY2(testenv::wait_until([&] { return m_fcitx->client_text().endsWith(word); }, 10000),
                 qPrintable(QStringLiteral("client got \"%1\", expected \"%2\"")
                                .arg(m_fcitx->client_text(), word)));
    }

    void property_trigger_toggles_in_fcitx()
    {
        // The toolbar's punctuation button sends TriggerProperty; fcitx
        // toggles and answers with a whole new property list.
        KimAgent *agent = m_main->kim_agent();
        QSignalSpy props(agent, &KimAgent::signal_RegisterProperties);
        const auto punc_icon = [](const QStringList &list) {
            for (const QString &p : list)
                if (p.startsWith(QLatin1String("/Fcitx/punc:")))
                    return p.section(QLatin1Char(':'), 2, 2);
            return QString();
        };
        emit agent->TriggerProperty(QStringLiteral("/Fcitx/punc"));
        QVERIFY(testenv::wait_until([&] { return !props.isEmpty(); }, 10000));
        const QString first = punc_icon(props.constLast().at(0).toStringList());
        QVERIFY(first == QLatin1String("fcitx-punc-active") ||
                first == QLatin1String("fcitx-punc-inactive"));

        emit agent->TriggerProperty(QStringLiteral("/Fcitx/punc"));
        QVERIFY(testenv::wait_until(
            [&] {
                const QString now = punc_icon(props.constLast().at(0).toStringList());
                return !now.isEmpty() && now != first;
            },
            10000));
    }

    void withdrawn_panel_hears_nothing_more()
    {
        KimAgent *agent = m_main->kim_agent();
        QCOMPARE(m_engine->call_host(QStringLiteral("slot_dbus_switch_tarnel"), {1}).type(),
                 QDBusMessage::ReplyMessage);
        QVERIFY(SysTrayMenu::is_extern_im());
        QVERIFY(m_engine->name_owner(QStringLiteral("org.kde.impanel")).isEmpty());

        QSignalSpy preedit(agent, &KimAgent::signal_UpdatePreeditText);
        QSignalSpy table(agent, &KimAgent::signal_SetLookupTable);
        QSignalSpy oldTable(agent, &KimAgent::signal_UpdateLookupTable);

        // fcitx is back on its own interface: a full, unique code still
        // commits by itself, and none of it reaches the panel.
        const QString before = m_fcitx->client_text();
        QVERIFY(m_fcitx->type(QStringLiteral("ggll")));
        QVERIFY2(testenv::wait_until([&] { return m_fcitx->client_text().size() > before.size(); },
                                     10000),
                 qPrintable(m_fcitx->client_text()));
        QCOMPARE(m_fcitx->client_text().mid(before.size()), QStringLiteral("一"));
        QCoreApplication::processEvents();
        QCOMPARE(preedit.count(), 0);
        QCOMPARE(table.count(), 0);
        QCOMPARE(oldTable.count(), 0);
    }

private:
    FcitxSession *m_fcitx = nullptr;
    MainProgram *m_main = nullptr;
    FcitxStandIn *m_engine = nullptr;
};

QTEST_MAIN(TestE2eFcitx)
#include "tst_e2e_fcitx.moc"
