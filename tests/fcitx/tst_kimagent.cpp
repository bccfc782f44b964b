// The kimpanel agent against the test's private session bus, with the
// fcitx stand-in on a connection of its own playing fcitx (and, where
// needed, another panel that holds the name).
#include "fcitx/kimagent.h"
#include "fcitxstandin.h"
#include "testenv.h"

#include <QDBusConnection>
#include <QtTest>

namespace {

// What the agent logs, kept from the start; each test begins with an empty
// record.
testenv::MessageCapture *g_log = nullptr;

// Adds one per line that starts with the prefix, since a bool converts to 0 or 1. Example: for
// {"create panel service failed! count: 1", "x"} and the prefix "create panel service failed!", it
// returns 1.
int count_starting_with(const QStringList &lines, const QString &prefix)
{
    int n = 0;
    for (const QString &l : lines)
        n += l.startsWith(prefix);
    return n;
}

// Proves that nothing more arrives from the agent: a marker signal sent
// after the traffic in question, through a second connection, is received
// by the stand-in (and the bus has delivered everything queued before it).
bool sync_with_bus(FcitxStandIn &fcitx)
{
    // A named connection separate from both the agent's and m_fcitx's. Later calls with the same
    // name reuse the connection made by the first.
    QDBusConnection marker =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("marker"));
    // Counting from the current total lets this run several times within one test.
    const int before = fcitx.count(QStringLiteral("Marker"));
    marker.send(QDBusMessage::createSignal(QStringLiteral("/m"), QStringLiteral("org.kde.impanel"),
                                           QStringLiteral("Marker")));
    // Waits until the marker count passes its earlier value, so a marker left from an earlier call
    // cannot satisfy it.
    const bool ok = fcitx.wait_for_signal(QStringLiteral("Marker"), before + 1);
    // One more event-loop pass: signals the bus delivered earlier than the
    // marker are dispatched by now.
    QCoreApplication::processEvents();
    return ok;
}

} // namespace

// Each test gets a fresh agent and a fresh FcitxStandIn, so counts and received() start from zero
// every time.
class TestKimAgent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void create_registers_name_object_and_announces();
    void fcitx_signals_become_agent_signals_data();
    void fcitx_signals_become_agent_signals();
    void impanel2_methods_become_agent_signals();
    void requests_are_relayed_from_the_owner_data();
    void requests_are_relayed_from_the_owner();
    void delete_stops_traffic_both_ways();
    void create_delete_create_announces_again();
    void create_while_present_announces_without_subscribing_again();
    void create_fails_after_ten_attempts_while_name_taken();
    void second_create_during_waits_is_refused_and_subscribes_once();
    void delete_during_waits_cancels_creation();
    void destruction_during_waits_is_survived();
    void fcitx5_methods_become_agent_signals();
    void fcitx5_gets_its_own_property_keys_and_no_reload_signal();

private:
    // Recreated in init and deleted in cleanup; destruction_during_waits_is_survived sets it to
    // null itself.
    KimAgent *m_agent = nullptr;
    // Plays fcitx on its own bus connection, recording what it receives and emitting or calling
    // what fcitx would.
    FcitxStandIn *m_fcitx = nullptr;
};

// The capture is made once and stays for the whole run, so messages from every test pass through
// it.
void TestKimAgent::initTestCase()
{
    g_log = new testenv::MessageCapture;
}

// m_fcitx is made and checked first, so it is on the bus before the agent can announce anything.
void TestKimAgent::init()
{
    g_log->clear();
    m_fcitx = new FcitxStandIn;
    QVERIFY(m_fcitx->is_connected());
    m_agent = new KimAgent;
}

// The agent goes first, while m_fcitx is still connected. delete on a null m_agent does nothing,
// so the test that clears it needs no special case here.
void TestKimAgent::cleanup()
{
    delete m_agent;
    m_agent = nullptr;
    delete m_fcitx;
    m_fcitx = nullptr;
}

// A return value of 0 from create_fcitx_panel means success; the failing tests expect 1.
void TestKimAgent::create_registers_name_object_and_announces()
{
    QVERIFY(!m_agent->is_panel_present());
    QCOMPARE(m_agent->create_fcitx_panel(), 0);
    QVERIFY(m_agent->is_panel_present());

    const QString owner = m_fcitx->name_owner(QStringLiteral("org.kde.impanel"));
    // The agent owns the name through the connection named "kimpanel_bus", which this looks up by
    // name rather than opening anew.
    QCOMPARE(owner, QDBusConnection(QStringLiteral("kimpanel_bus")).baseService());

    // fcitx only listens to the owner, and switches to the impanel2 methods
    // when the introspection data lists SetLookupTable.
    QVERIFY(m_fcitx->wait_for_signal(QStringLiteral("PanelCreated2")));
    // Taking the first message received is valid because m_fcitx is new for this test, and the
    // announcement is expected before anything else.
    const FcitxStandIn::Received announce = m_fcitx->received().constFirst();
    QCOMPARE(announce.interface, QStringLiteral("org.kde.impanel2"));
    QCOMPARE(announce.sender, owner);

    // m_fcitx introspects the panel object the agent exported on the bus.
    const QString xml = m_fcitx->introspect_panel();
    QVERIFY2(xml.contains(QStringLiteral("<interface name=\"org.kde.impanel\">")), qPrintable(xml));
    QVERIFY(xml.contains(QStringLiteral("<interface name=\"org.kde.impanel2\">")));
    QVERIFY(xml.contains(QStringLiteral("<method name=\"SetLookupTable\">")));
    QVERIFY(xml.contains(QStringLiteral("<method name=\"SetSpotRect\">")));
    QVERIFY(xml.contains(QStringLiteral("<signal name=\"SelectCandidate\">")));
}

// Each row names a kimpanel signal that fcitx emits, its arguments, and the agent signal that must
// repeat them unchanged.
void TestKimAgent::fcitx_signals_become_agent_signals_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QByteArray>("agentSignal");

    const QStringList labels{QStringLiteral("1."), QStringLiteral("2.")};
    const QStringList texts{QStringLiteral("一团f "), QStringLiteral("五")};
    const QStringList attrs{QString(), QString()};

    QTest::newRow("Enable") << "Enable" << QVariantList{true}
                            << QByteArray(SIGNAL(signal_Enable(bool)));
    QTest::newRow("ShowPreedit") << "ShowPreedit" << QVariantList{true}
                                 << QByteArray(SIGNAL(signal_ShowPreedit(bool)));
    QTest::newRow("ShowAux") << "ShowAux" << QVariantList{false}
                             << QByteArray(SIGNAL(signal_ShowAux(bool)));
    QTest::newRow("ShowLookupTable") << "ShowLookupTable" << QVariantList{true}
                                     << QByteArray(SIGNAL(signal_ShowLookupTable(bool)));
    // -1 is included so a negative cursor is shown to pass through.
    QTest::newRow("UpdateLookupTableCursor")
        << "UpdateLookupTableCursor" << QVariantList{-1}
        << QByteArray(SIGNAL(signal_UpdateLookupTableCursor(int)));
    QTest::newRow("UpdateLookupTable")
        << "UpdateLookupTable" << QVariantList{labels, texts, attrs, false, true}
        << QByteArray(
               SIGNAL(signal_UpdateLookupTable(QStringList, QStringList, QStringList, bool, bool)));
    QTest::newRow("UpdatePreeditCaret") << "UpdatePreeditCaret" << QVariantList{3}
                                        << QByteArray(SIGNAL(signal_UpdatePreeditCaret(int)));
    QTest::newRow("UpdatePreeditText")
        << "UpdatePreeditText" << QVariantList{QStringLiteral("ggll"), QString()}
        << QByteArray(SIGNAL(signal_UpdatePreeditText(QString, QString)));
    QTest::newRow("UpdateAux") << "UpdateAux" << QVariantList{QStringLiteral("五笔拼音"), QString()}
                               << QByteArray(SIGNAL(signal_UpdateAux(QString, QString)));
    QTest::newRow("UpdateSpotLocation") << "UpdateSpotLocation" << QVariantList{120, 340}
                                        << QByteArray(SIGNAL(signal_UpdateSpotLocation(int, int)));
    QTest::newRow("UpdateScreen") << "UpdateScreen" << QVariantList{0}
                                  << QByteArray(SIGNAL(signal_UpdateScreen(int)));
    QTest::newRow("UpdateProperty")
        << "UpdateProperty"
        << QVariantList{QStringLiteral("/Fcitx/punc:Full width punct:fcitx-punc-active:x:")}
        << QByteArray(SIGNAL(signal_UpdateProperty(QString)));
    QTest::newRow("RegisterProperties")
        << "RegisterProperties"
        << QVariantList{QStringList{QStringLiteral("/Fcitx/im:Tarnel:fcitx-tarnel:Tarnel:menu")}}
        << QByteArray(SIGNAL(signal_RegisterProperties(QStringList)));
    QTest::newRow("ExecDialog") << "ExecDialog" << QVariantList{QStringLiteral("/Fcitx/logo")}
                                << QByteArray(SIGNAL(signal_ExecDialog(QString)));
    QTest::newRow("ExecMenu") << "ExecMenu" << QVariantList{QStringList{QStringLiteral("a")}}
                              << QByteArray(SIGNAL(signal_ExecMenu(QStringList)));
}

void TestKimAgent::fcitx_signals_become_agent_signals()
{
    QFETCH(QString, member);
    QFETCH(QVariantList, args);
    QFETCH(QByteArray, agentSignal);

    QCOMPARE(m_agent->create_fcitx_panel(), 0);
    // The signal is given as a SIGNAL() signature string, and isValid() confirms that KimAgent has
    // that exact signature.
    QSignalSpy spy(m_agent, agentSignal.constData());
    QVERIFY(spy.isValid());
    // From any sender: the stand-in is not the name owner of anything.
    QVERIFY(m_fcitx->emit_kimpanel(member, args));
    QVERIFY(spy.wait(5000));
    QCOMPARE(spy.count(), 1);
    // The agent signal's arguments must equal fcitx's arguments in the same order and with the
    // same types.
    QCOMPARE(spy.constFirst(), args);
}

// fcitx calls these methods on the agent's object and waits for a reply, so each call must be
// answered, not only turned into a signal.
void TestKimAgent::impanel2_methods_become_agent_signals()
{
    QCOMPARE(m_agent->create_fcitx_panel(), 0);
    QSignalSpy table(m_agent, &KimAgent::signal_SetLookupTable);
    QSignalSpy spot(m_agent, &KimAgent::signal_SetSpotLocation);

    const QStringList labels{QStringLiteral("1"), QStringLiteral("2")};
    const QStringList texts{QStringLiteral("一团f "), QStringLiteral("一f ")};
    const QStringList attrs{QString(), QString()};
    // The layout (last argument) is dropped: 0 and 1 deliver the same table.
    for (int layout : {0, 1}) {
        // Seven arguments go in, and six come out on signal_SetLookupTable.
        const QDBusMessage reply = m_fcitx->call_impanel2(
            QStringLiteral("SetLookupTable"), {labels, texts, attrs, false, true, 0, layout});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    }
    QCOMPARE(table.count(), 2);
    const QVariantList expected{labels, texts, attrs, false, true, 0};
    QCOMPARE(table.at(0), expected);
    QCOMPARE(table.at(1), expected);

    // fcitx's empty table.
    m_fcitx->call_impanel2(QStringLiteral("SetLookupTable"),
                           {QStringList(), QStringList(), QStringList(), false, false, -1, 0});
    QCOMPARE(table.count(), 3);
    // Index 5 is the cursor argument, and fcitx's -1 for "no cursor" must arrive unchanged.
    QCOMPARE(table.at(2).at(5).toInt(), -1);

    const QDBusMessage reply =
        m_fcitx->call_impanel2(QStringLiteral("SetSpotRect"), {10, 20, 1, 17});
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(spot.count(), 1);
    // The rectangle's four integers arrive unchanged on signal_SetSpotLocation.
    QCOMPARE(spot.constFirst(), (QVariantList{10, 20, 1, 17}));
}

void TestKimAgent::requests_are_relayed_from_the_owner_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QVariantList>("args");

    QTest::newRow("SelectCandidate") << "SelectCandidate"
                                     << "org.kde.impanel" << QVariantList{3};
    QTest::newRow("LookupTablePageUp") << "LookupTablePageUp"
                                       << "org.kde.impanel" << QVariantList{};
    QTest::newRow("LookupTablePageDown") << "LookupTablePageDown"
                                         << "org.kde.impanel" << QVariantList{};
    QTest::newRow("TriggerProperty")
        << "TriggerProperty"
        << "org.kde.impanel" << QVariantList{QStringLiteral("/Fcitx/punc")};
    QTest::newRow("ReloadConfig") << "ReloadConfig"
                                  << "org.kde.impanel" << QVariantList{};
    QTest::newRow("Configure") << "Configure"
                               << "org.kde.impanel" << QVariantList{};
}

// The panel asks for these actions by emitting the agent's own signals. The agent must send each
// one to fcitx from the connection that owns org.kde.impanel, because fcitx only listens to that
// owner.
void TestKimAgent::requests_are_relayed_from_the_owner()
{
    QFETCH(QString, member);
    QFETCH(QString, interface);
    QFETCH(QVariantList, args);

    QCOMPARE(m_agent->create_fcitx_panel(), 0);
    // The test waits for the announcement first, so the owner is settled before the request.
    QVERIFY(m_fcitx->wait_for_signal(QStringLiteral("PanelCreated2")));

    if (member == QLatin1String("SelectCandidate"))
        emit m_agent->SelectCandidate(3);
    else if (member == QLatin1String("LookupTablePageUp"))
        emit m_agent->LookupTablePageUp();
    else if (member == QLatin1String("LookupTablePageDown"))
        emit m_agent->LookupTablePageDown();
    else if (member == QLatin1String("TriggerProperty"))
        emit m_agent->TriggerProperty(QStringLiteral("/Fcitx/punc"));
    else if (member == QLatin1String("ReloadConfig"))
        emit m_agent->ReloadConfig();
    else if (member == QLatin1String("Configure"))
        emit m_agent->Configure();

    QVERIFY(m_fcitx->wait_for_signal(member));
    // constLast() is the relayed request, since the announcement arrived earlier.
    const FcitxStandIn::Received r = m_fcitx->received().constLast();
    QCOMPARE(r.member, member);
    QCOMPARE(r.interface, interface);
    QCOMPARE(r.args, args);
    QCOMPARE(r.sender, m_fcitx->name_owner(QStringLiteral("org.kde.impanel")));
}

// After deletion the name is released, requests from the panel are no longer relayed, and fcitx's
// signals no longer reach the agent's signals.
void TestKimAgent::delete_stops_traffic_both_ways()
{
    QCOMPARE(m_agent->create_fcitx_panel(), 0);
    QVERIFY(m_fcitx->wait_for_signal(QStringLiteral("PanelCreated2")));
    m_agent->delete_fcitx_panel();
    QVERIFY(!m_agent->is_panel_present());
    QVERIFY(m_fcitx->name_owner(QStringLiteral("org.kde.impanel")).isEmpty());

    QSignalSpy preedit(m_agent, &KimAgent::signal_UpdatePreeditText);
    emit m_agent->SelectCandidate(0);
    m_fcitx->emit_kimpanel(QStringLiteral("UpdatePreeditText"), {QStringLiteral("a"), QString()});
    // Without this sync, the two zero counts below could pass only because the traffic had not yet
    // arrived.
    QVERIFY(sync_with_bus(*m_fcitx));
    QCOMPARE(m_fcitx->count(QStringLiteral("SelectCandidate")), 0);
    QCOMPARE(preedit.count(), 0);

    // Deleting when absent is harmless.
    m_agent->delete_fcitx_panel();
    QVERIFY(!m_agent->is_panel_present());
}

// Deleting and then creating again must succeed on the first try, with no "failed" warning,
// because the name was released.
void TestKimAgent::create_delete_create_announces_again()
{
    QCOMPARE(m_agent->create_fcitx_panel(), 0);
    QVERIFY(m_fcitx->wait_for_signal(QStringLiteral("PanelCreated2")));
    m_agent->delete_fcitx_panel();

    QCOMPARE(m_agent->create_fcitx_panel(), 0);
    QCOMPARE(count_starting_with(g_log->lines(QtWarningMsg),
                                 QStringLiteral("create panel service failed!")),
             0);
    // A count of 2 means one announcement from each create.
    QVERIFY(m_fcitx->wait_for_signal(QStringLiteral("PanelCreated2"), 2));

    // Subscriptions were made again on the new connection, once.
    QSignalSpy preedit(m_agent, &KimAgent::signal_UpdatePreeditText);
    m_fcitx->emit_kimpanel(QStringLiteral("UpdatePreeditText"), {QStringLiteral("b"), QString()});
    QVERIFY(preedit.wait(5000));
    QVERIFY(sync_with_bus(*m_fcitx));
    // Exactly one signal shows that the second create subscribed once on its connection rather
    // than adding a duplicate.
    QCOMPARE(preedit.count(), 1);
}

void TestKimAgent::create_while_present_announces_without_subscribing_again()
{
    // The tray's "create" request can come while the engine already made
    // the panel present.
    QCOMPARE(m_agent->create_fcitx_panel(), 0);
    // The second create also returns 0 and announces again, as the count of 2 below shows.
    QCOMPARE(m_agent->create_fcitx_panel(), 0);
    QVERIFY(m_fcitx->wait_for_signal(QStringLiteral("PanelCreated2"), 2));

    QSignalSpy preedit(m_agent, &KimAgent::signal_UpdatePreeditText);
    m_fcitx->emit_kimpanel(QStringLiteral("UpdatePreeditText"), {QStringLiteral("d"), QString()});
    QVERIFY(preedit.wait(5000));
    QVERIFY(sync_with_bus(*m_fcitx));
    // One signal, not two: the second create added no subscription.
    QCOMPARE(preedit.count(), 1);
}

// m_fcitx holds the name first, so every attempt by the agent fails.
void TestKimAgent::create_fails_after_ten_attempts_while_name_taken()
{
    QVERIFY(m_fcitx->claim_name(QStringLiteral("org.kde.impanel")));
    QCOMPARE(m_agent->create_fcitx_panel(), 1);

    QStringList expected;
    for (int i = 1; i <= 10; ++i)
        expected << QStringLiteral("create panel service failed! count: %1").arg(i);
    // The whole warning log must be exactly these ten numbered lines, one per attempt and nothing
    // else.
    QCOMPARE(g_log->lines(QtWarningMsg), expected);
    QVERIFY(!m_agent->is_panel_present());
    // The name must still belong to m_fcitx after the agent gives up.
    QCOMPARE(m_fcitx->name_owner(QStringLiteral("org.kde.impanel")), m_fcitx->unique_name());
    QCOMPARE(m_fcitx->count(QStringLiteral("PanelCreated2")), 0);
}

// While the first request waits between attempts, a second request is refused with 1. The first
// request then succeeds on its next try once the name is freed.
void TestKimAgent::second_create_during_waits_is_refused_and_subscribes_once()
{
    QVERIFY(m_fcitx->claim_name(QStringLiteral("org.kde.impanel")));
    // Starts at -1, so a value left unchanged means the timer never ran.
    int nestedResult = -1;
    // During the first wait: a second request, then the other panel leaves.
    QTimer::singleShot(100, this, [&] {
        QVERIFY(m_agent->is_creating());
        nestedResult = m_agent->create_fcitx_panel();
        // Freeing the name lets the first request's second attempt succeed.
        m_fcitx->release_name(QStringLiteral("org.kde.impanel"));
    });
    QCOMPARE(m_agent->create_fcitx_panel(), 0);
    QCOMPARE(nestedResult, 1);
    QVERIFY(m_agent->is_panel_present());
    // One warning, from the first failed attempt only; the refused nested request logs no failure
    // of its own.
    QCOMPARE(count_starting_with(g_log->lines(QtWarningMsg),
                                 QStringLiteral("create panel service failed!")),
             1);

    QSignalSpy preedit(m_agent, &KimAgent::signal_UpdatePreeditText);
    m_fcitx->emit_kimpanel(QStringLiteral("UpdatePreeditText"), {QStringLiteral("c"), QString()});
    QVERIFY(preedit.wait(5000));
    QVERIFY(sync_with_bus(*m_fcitx));
    QCOMPARE(preedit.count(), 1);
    // The refused request neither announced nor subscribed: one announcement and one signal.
    QCOMPARE(m_fcitx->count(QStringLiteral("PanelCreated2")), 1);
}

void TestKimAgent::delete_during_waits_cancels_creation()
{
    QVERIFY(m_fcitx->claim_name(QStringLiteral("org.kde.impanel")));
    // The name is freed before the delete, so only the cancellation can stop the next attempt.
    QTimer::singleShot(100, this, [&] {
        m_fcitx->release_name(QStringLiteral("org.kde.impanel"));
        m_agent->delete_fcitx_panel();
    });
    QCOMPARE(m_agent->create_fcitx_panel(), 1);
    // Cancelled during the first wait: no further attempt was made, even
    // though the name became free.
    QCOMPARE(count_starting_with(g_log->lines(QtWarningMsg),
                                 QStringLiteral("create panel service failed!")),
             1);
    QVERIFY(!m_agent->is_panel_present());
    // The agent did not take the freed name.
    QVERIFY(m_fcitx->name_owner(QStringLiteral("org.kde.impanel")).isEmpty());
}

void TestKimAgent::destruction_during_waits_is_survived()
{
    // A teardown that runs inside the creation's nested loop.
    QVERIFY(m_fcitx->claim_name(QStringLiteral("org.kde.impanel")));
    // Captures this so the lambda can clear m_agent. The deletion happens inside
    // create_fcitx_panel's own wait.
    QTimer::singleShot(100, this, [this] {
        delete m_agent;
        m_agent = nullptr;
    });
    // Kept in a local because the timer sets m_agent to null during the call. cleanup then deletes
    // a null pointer, which does nothing.
    KimAgent *agent = m_agent;
    QCOMPARE(agent->create_fcitx_panel(), 1);
    QVERIFY(m_agent == nullptr);
    // The waits ended with the agent: no attempt after the first.
    QCOMPARE(count_starting_with(g_log->lines(QtWarningMsg),
                                 QStringLiteral("create panel service failed!")),
             1);
}

// The two fcitx 5 tests are declared in the class above, so their definitions may follow the main
// function and the moc include.
QTEST_GUILESS_MAIN(TestKimAgent)
#include "tst_kimagent.moc"

// What fcitx 5 calls besides fcitx 4's methods, once the introspection lists
// them: the table's layout hint and a caret relative to the client's window.
void TestKimAgent::fcitx5_methods_become_agent_signals()
{
    // The created panel must now advertise the fcitx 5 methods as well, so that fcitx 5 knows it
    // may call them.
    QCOMPARE(m_agent->create_fcitx_panel(), 0);
    const QString xml = m_fcitx->introspect_panel();
    QVERIFY(xml.contains(QStringLiteral("<method name=\"SetRelativeSpotRect\">")));
    QVERIFY(xml.contains(QStringLiteral("<method name=\"SetRelativeSpotRectV2\">")));

    QSignalSpy layout(m_agent, &KimAgent::signal_SetLookupTableLayout);
    QSignalSpy table(m_agent, &KimAgent::signal_SetLookupTable);
    // The last argument is the layout hint, here 2.
    m_fcitx->call_impanel2(
        QStringLiteral("SetLookupTable"),
        {QStringList{"1"}, QStringList{"一"}, QStringList{QString()}, false, false, -1, 2});
    QCOMPARE(layout.count(), 1);
    // The layout goes out on its own signal with its value unchanged, while the table signal still
    // fires once.
    QCOMPARE(layout.constFirst().at(0).toInt(), 2);
    QCOMPARE(table.count(), 1);

    QSignalSpy relative(m_agent, &KimAgent::signal_SetRelativeSpotLocation);
    QCOMPARE(m_fcitx->call_impanel2(QStringLiteral("SetRelativeSpotRect"), {5, 6, 1, 14}).type(),
             QDBusMessage::ReplyMessage);
    // The V2 method adds a fifth argument for scale.
    QCOMPARE(
        m_fcitx->call_impanel2(QStringLiteral("SetRelativeSpotRectV2"), {5, 6, 1, 14, 1.5}).type(),
        QDBusMessage::ReplyMessage);
    QCOMPARE(relative.count(), 2);
    // The call without a scale is delivered with 1.0 filled in, so both methods reach the same
    // five-argument signal.
    QCOMPARE(relative.at(0), (QVariantList{5, 6, 1, 14, 1.0}));
    QCOMPARE(relative.at(1), (QVariantList{5, 6, 1, 14, 1.5}));
}

// fcitx 5 restarts on the kimpanel ReloadConfig and names its punctuation
// action differently; fcitx 4 (and no fcitx yet) gets the traffic it always had.
void TestKimAgent::fcitx5_gets_its_own_property_keys_and_no_reload_signal()
{
    // Until set_fcitx_flavour is called, the agent behaves as it does for fcitx 4.
    QCOMPARE(m_agent->create_fcitx_panel(), 0);
    QVERIFY(m_fcitx->wait_for_signal(QStringLiteral("PanelCreated2")));

    m_agent->slot_reload_config();
    m_agent->slot_trigger_property(QStringLiteral("/Fcitx/punc"));
    QVERIFY(m_fcitx->wait_for_signal(QStringLiteral("ReloadConfig")));
    QVERIFY(m_fcitx->wait_for_signal(QStringLiteral("TriggerProperty")));
    // Under fcitx 4 the key goes out unchanged.
    QCOMPARE(m_fcitx->received().constLast().args, (QVariantList{QStringLiteral("/Fcitx/punc")}));

    // Everything below uses the fcitx 5 key mapping from tst_fcitxflavour.cpp and sends no
    // ReloadConfig.
    m_agent->set_fcitx_flavour(FcitxFlavour::Fcitx5);
    m_agent->slot_reload_config();
    // This key maps to nothing under fcitx 5, so no TriggerProperty should be sent for it.
    m_agent->slot_trigger_property(QStringLiteral("/Fcitx/im/tarnel"));
    m_agent->slot_trigger_property(QStringLiteral("/Fcitx/punc"));
    // A count of 2 means the earlier fcitx 4 trigger plus "/Fcitx/punc", which is sent as
    // "/Fcitx/punctuation".
    QVERIFY(m_fcitx->wait_for_signal(QStringLiteral("TriggerProperty"), 2));
    QCOMPARE(m_fcitx->received().constLast().args,
             (QVariantList{QStringLiteral("/Fcitx/punctuation")}));
    // After the sync, any extra ReloadConfig or TriggerProperty would already have arrived, so the
    // exact totals below prove that none was sent.
    QVERIFY(sync_with_bus(*m_fcitx));
    QCOMPARE(m_fcitx->count(QStringLiteral("ReloadConfig")), 1);
    QCOMPARE(m_fcitx->count(QStringLiteral("TriggerProperty")), 2);
}
