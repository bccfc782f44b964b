// The real panel read by a screen reader's means: Debian's AT-SPI stack (the
// accessibility bus of at-spi2-core, its registry, Qt's bridge inside
// tarnel-panel) and pyatspi in a helper (atspi_probe.py) that reads the tree
// and listens for events, while kimpanel traffic of a keystroke or of an
// input-method switch arrives as fcitx sends it.
//
// Qt 5.15.8 switches its bridge on before the reply with the accessibility
// bus's address arrives, registers with a bus it is not connected to and
// never registers again, unless the address is already on the root window
// (AT_SPI_BUS) when it starts. A desktop keeps that property; here the bus
// launcher puts it there (the test's X server does not reset, so it stays)
// and the panel starts only once it is there.
#include "fcitxstandin.h"
#include "panelprocess.h"
#include "testenv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <csignal>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

const char *const kLauncher = "/usr/libexec/at-spi-bus-launcher";

// The accessibility bus's address as the launcher published it on the root
// window; empty while there is none.
QByteArray root_window_bus_address()
{
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return QByteArray();
    QByteArray address;
    const Atom atom = XInternAtom(dpy, "AT_SPI_BUS", True);
    if (atom != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), atom, 0, 1024, False, XA_STRING, &type,
                               &format, &count, &after, &data) == Success &&
            data) {
            address = QByteArray(reinterpret_cast<const char *>(data), int(count));
            XFree(data);
        }
    }
    XCloseDisplay(dpy);
    return address;
}

// The pyatspi helper: one command line in, one JSON line out.
class Probe
{
public:
    ~Probe()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.closeWriteChannel();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    bool start(long pid)
    {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        // Debian's Python, whose modules python3-pyatspi extends (a python3
        // of its own earlier on PATH would not have them).
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {testenv::source_dir() + QStringLiteral("/tests/e2e/atspi_probe.py"),
                         QString::number(pid)});
        return m_process.waitForStarted(10000) && read_reply(20000).value("ready").toBool();
    }

    QJsonObject ask(const QString &command, int timeoutMs = 20000)
    {
        m_process.write(command.toUtf8() + '\n');
        return read_reply(timeoutMs);
    }

    QString errors() { return QString::fromUtf8(m_process.readAllStandardError()); }

private:
    QJsonObject read_reply(int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!m_process.canReadLine()) {
            const int left = timeoutMs - int(clock.elapsed());
            if (left <= 0 || !m_process.waitForReadyRead(left))
                return QJsonObject();
        }
        return QJsonDocument::fromJson(m_process.readLine()).object();
    }

    QProcess m_process;
};

// Depth-first, the first node for which pred holds.
template <typename Pred> QJsonObject find_node(const QJsonObject &node, Pred pred)
{
    if (pred(node))
        return node;
    for (const QJsonValue &c : node.value("children").toArray()) {
        const QJsonObject hit = find_node(c.toObject(), pred);
        if (!hit.isEmpty())
            return hit;
    }
    return QJsonObject();
}

QJsonObject find_role(const QJsonObject &tree, const QString &role, const QString &name)
{
    return find_node(tree, [&](const QJsonObject &n) {
        return n.value("role").toString() == role && n.value("name").toString() == name;
    });
}

bool has_state(const QJsonObject &node, const char *state)
{
    return node.value("states").toArray().contains(QLatin1String(state));
}

QString describe(const QJsonValue &v)
{
    return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
}

} // namespace

class TestA11yAtspi : public QObject
{
    Q_OBJECT

    QProcess m_launcher;
    std::unique_ptr<PanelProcess> m_panel;
    std::unique_ptr<FcitxStandIn> m_fcitx;
    std::unique_ptr<Probe> m_probe;
    QJsonArray m_seen; // events since clear_events()

    // Everything the panel shows for one keystroke, as fcitx sends it.
    bool keystroke(const QString &preedit, const QStringList &labels, const QStringList &candidates)
    {
        QStringList attrs;
        for (int i = 0; i < labels.size(); ++i)
            attrs << QString();
        return m_fcitx->emit_kimpanel(QStringLiteral("UpdatePreeditText"), {preedit, QString()}) &&
               m_fcitx->emit_kimpanel(QStringLiteral("UpdatePreeditCaret"),
                                      {int(preedit.size())}) &&
               m_fcitx->emit_kimpanel(QStringLiteral("UpdateLookupTable"),
                                      {labels, candidates, attrs, false, true}) &&
               m_fcitx->emit_kimpanel(QStringLiteral("ShowPreedit"), {true}) &&
               m_fcitx->emit_kimpanel(QStringLiteral("ShowLookupTable"), {true}) &&
               m_fcitx->emit_kimpanel(QStringLiteral("UpdateSpotLocation"), {300, 300});
    }

    // The window's tree once pred holds for it (bounded).
    template <typename Pred> QJsonObject wait_for_tree(const QString &window, Pred pred)
    {
        QJsonObject tree;
        testenv::wait_until(
            [&] {
                tree = m_probe->ask(QStringLiteral("window ") + window).value("tree").toObject();
                return !tree.isEmpty() && pred(tree);
            },
            10000);
        return tree;
    }

    // Forgets the events so far.
    void clear_events()
    {
        m_probe->ask(QStringLiteral("events"));
        m_seen = QJsonArray();
    }

    // Waits for an event of the type from a source of the role and name,
    // among those since clear_events().
    bool wait_for_event(const QString &type, const QString &role, const QString &name,
                        int detail1 = -1)
    {
        const auto matches = [&] {
            for (const QJsonValue &v : qAsConst(m_seen)) {
                const QJsonObject e = v.toObject();
                if (e.value("type").toString() == type && e.value("role").toString() == role &&
                    e.value("name").toString() == name &&
                    (detail1 < 0 || e.value("detail1").toInt() == detail1))
                    return true;
            }
            return false;
        };
        return testenv::wait_until(
            [&] {
                for (const QJsonValue &v :
                     m_probe->ask(QStringLiteral("events")).value("events").toArray())
                    m_seen.append(v);
                return matches();
            },
            10000);
    }

    // The events read, one per line, for a failure's message.
    QString seen() const
    {
        QStringList lines;
        for (const QJsonValue &v : m_seen) {
            const QJsonObject e = v.toObject();
            lines << QStringLiteral("%1 %2 [%3] %4")
                         .arg(e.value("type").toString())
                         .arg(e.value("detail1").toInt())
                         .arg(e.value("role").toString(), e.value("name").toString());
        }
        return QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(QLatin1String(kLauncher)),
                 "at-spi2-core is not installed (scripts/install-deps.sh installs it)");
        QVERIFY(PanelProcess::install_user_data());

        // The accessibility bus on the test's own session bus.
        m_launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_launcher.start(QLatin1String(kLauncher), {QStringLiteral("--launch-immediately")});
        QVERIFY2(m_launcher.waitForStarted(10000), qPrintable(m_launcher.errorString()));
        QVERIFY2(testenv::wait_until([] { return !root_window_bus_address().isEmpty(); }, 15000),
                 "the bus launcher published no AT_SPI_BUS address on the root window");

        m_panel.reset(new PanelProcess({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"}));
        QVERIFY2(m_panel->start(), qPrintable(m_panel->error()));
        m_fcitx.reset(new FcitxStandIn);
        QVERIFY(m_fcitx->is_connected());
        QCOMPARE(m_fcitx->call_host(QStringLiteral("slot_dbus_switch_tarnel"), {0}).type(),
                 QDBusMessage::ReplyMessage);
        QVERIFY(testenv::wait_until(
            [&] { return !m_fcitx->name_owner(QStringLiteral("org.kde.impanel")).isEmpty(); },
            10000));

        m_probe.reset(new Probe);
        QVERIFY2(m_probe->start(m_panel->pid()), qPrintable(m_probe->errors()));
        QVERIFY2(testenv::wait_until(
                     [&] { return m_probe->ask(QStringLiteral("find")).value("found").toBool(); },
                     15000),
                 "the panel never appeared on the accessibility bus");
    }

    void cleanupTestCase()
    {
        m_probe.reset();
        m_fcitx.reset();
        m_panel.reset();
        if (m_launcher.state() != QProcess::NotRunning) {
            m_launcher.terminate();
            if (!m_launcher.waitForFinished(5000))
                m_launcher.kill();
            m_launcher.waitForFinished(5000);
        }
    }

    // The candidate window is a list of the shown candidates, named by
    // their words, described by key and code hint, the first one selected;
    // the preedit reads as typed; the paging buttons are named.
    void candidates_read_as_a_list()
    {
        QVERIFY(
            keystroke(QStringLiteral("ggll"), {"1.", "2.", "3."},
                      {QStringLiteral("王"), QStringLiteral("五:gg"), QStringLiteral("一:ggll")}));
        const QJsonObject tree = wait_for_tree(QStringLiteral("候选窗"), [](const QJsonObject &t) {
            return !find_role(t, QStringLiteral("list item"), QStringLiteral("一")).isEmpty();
        });
        QVERIFY2(!tree.isEmpty(), "no candidate window on the accessibility bus");
        QVERIFY2(!has_state(tree, "focused") && !has_state(tree, "active"),
                 qPrintable(describe(tree)));

        const QJsonObject list = find_role(tree, QStringLiteral("list"), QStringLiteral("候选词"));
        QVERIFY2(!list.isEmpty(), qPrintable(describe(tree)));
        const QJsonArray items = list.value("children").toArray();
        QStringList names, roles, descriptions, selected;
        for (const QJsonValue &v : items) {
            const QJsonObject item = v.toObject();
            names << item.value("name").toString();
            roles << item.value("role").toString();
            descriptions << item.value("description").toString();
            if (has_state(item, "selected"))
                selected << item.value("name").toString();
        }
        QCOMPARE(names, QStringList({"王", "五", "一", "上一页", "下一页"}));
        QCOMPARE(roles, QStringList(
                            {"list item", "list item", "list item", "push button", "push button"}));
        QCOMPARE(descriptions.mid(0, 3),
                 QStringList({"序号 1", "序号 2，编码 gg", "序号 3，编码 ggll"}));
        QCOMPARE(selected, QStringList({"王"}));
        // No previous page: the screen reader says so.
        QVERIFY(!has_state(items.at(3).toObject(), "enabled"));
        QVERIFY(has_state(items.at(4).toObject(), "enabled"));
        QVERIFY(items.at(1).toObject().value("actions").toArray().contains(QLatin1String("Press")));

        QVERIFY2(!find_role(tree, QStringLiteral("label"), QStringLiteral("ggll")).isEmpty(),
                 qPrintable(describe(tree)));
        QVERIFY(!find_role(tree, QStringLiteral("push button"), QStringLiteral("全半角：全角"))
                     .isEmpty());
        QVERIFY(!find_role(tree, QStringLiteral("push button"), QStringLiteral("标点：中文标点"))
                     .isEmpty());
    }

    // A keystroke that changes the candidates: the highlighted one says
    // its new name and that it is selected.
    void keystroke_announces_the_highlighted_candidate()
    {
        clear_events();
        QVERIFY(keystroke(QStringLiteral("aa"), {"1.", "2."},
                          {QStringLiteral("式"), QStringLiteral("工:a")}));
        QVERIFY2(wait_for_event(QStringLiteral("object:state-changed:selected"),
                                QStringLiteral("list item"), QStringLiteral("式"), 1),
                 qPrintable(seen()));
        QVERIFY2(wait_for_event(QStringLiteral("object:property-change:accessible-name"),
                                QStringLiteral("list item"), QStringLiteral("式")),
                 qPrintable(seen()));
        // And a notification says it, since screen readers follow selection
        // only where the focus is, which the candidate window never takes.
        QVERIFY2(wait_for_event(QStringLiteral("object:state-changed:showing"),
                                QStringLiteral("notification"), QStringLiteral("式，序号 1"), 1),
                 qPrintable(seen()));
        // Pressed from the screen reader, a candidate is chosen as by a click.
        m_fcitx->clear_received();
        QVERIFY(m_probe->ask(QStringLiteral("press 工")).value("pressed").toBool());
        QVERIFY(m_fcitx->wait_for_signal(QStringLiteral("SelectCandidate")));
        QCOMPARE(m_fcitx->last_args(QStringLiteral("SelectCandidate")).value(0).toInt(), 1);
    }

    void toolbar_buttons_are_named()
    {
        QVERIFY(m_fcitx->emit_kimpanel(QStringLiteral("UpdateProperty"),
                                       {QStringLiteral("/Fcitx/im:青禾五笔:tarnel:青禾五笔")}));
        const QStringList expected = {"输入模式：五笔字型", "全半角：全角", "标点：中文标点",
                                      "设置", "切换扩展菜单"};
        const QJsonObject tree =
            wait_for_tree(QStringLiteral("青禾状态栏"), [&](const QJsonObject &t) {
                return !find_role(t, QStringLiteral("push button"), expected.first()).isEmpty();
            });
        QVERIFY2(!tree.isEmpty(), "no toolbar on the accessibility bus");
        for (const QString &name : expected)
            QVERIFY2(!find_role(tree, QStringLiteral("push button"), name).isEmpty(),
                     qPrintable(name + QLatin1Char(' ') + describe(tree)));
        // Not one unnamed button.
        const QJsonObject unnamed = find_node(tree, [](const QJsonObject &n) {
            return n.value("role").toString() == QLatin1String("push button") &&
                   n.value("name").toString().isEmpty();
        });
        QVERIFY2(unnamed.isEmpty(), qPrintable(describe(tree)));
    }

    // What fcitx reports as a new state reaches the screen reader as the
    // new name of the button that shows it; switching back is said too.
    void state_change_is_announced_data()
    {
        QTest::addColumn<QString>("signal"); // how fcitx reports it
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("announced");

        QTest::newRow("to English") << "UpdateProperty"
                                    << "/Fcitx/im:键盘 - 汉语:fcitx-kbd:键盘"
                                    << "输入模式：英文";
        QTest::newRow("back to Chinese") << "UpdateProperty"
                                         << "/Fcitx/im:青禾五笔:tarnel:青禾五笔"
                                         << "输入模式：五笔字型";
        QTest::newRow("half width") << "RegisterProperties"
                                    << "/Fcitx/fullwidth:半角:fcitx-fullwidth-inactive:全角切换"
                                    << "全半角：半角";
        QTest::newRow("English punctuation") << "RegisterProperties"
                                             << "/Fcitx/punc:英文标点:fcitx-punc-inactive:标点"
                                             << "标点：英文标点";
        QTest::newRow("Chinese punctuation") << "RegisterProperties"
                                             << "/Fcitx/punc:中文标点:fcitx-punc-active:标点"
                                             << "标点：中文标点";
    }

    void state_change_is_announced()
    {
        QFETCH(QString, signal);
        QFETCH(QString, property);
        QFETCH(QString, announced);
        clear_events();
        const QVariant arg = signal == QLatin1String("RegisterProperties")
                                 ? QVariant(QStringList{property})
                                 : QVariant(property);
        QVERIFY(m_fcitx->emit_kimpanel(signal, {arg}));
        QVERIFY2(wait_for_event(QStringLiteral("object:property-change:accessible-name"),
                                QStringLiteral("push button"), announced),
                 qPrintable(seen()));
        // Said as a notification too: the button never has the focus.
        QVERIFY2(wait_for_event(QStringLiteral("object:state-changed:showing"),
                                QStringLiteral("notification"), announced, 1),
                 qPrintable(seen()));
    }

    // The mode or lexicon name the panel flashes is a notification, said
    // when it shows.
    void flashed_mode_name_is_a_notification()
    {
        clear_events();
        QVERIFY(m_fcitx->emit_kimpanel(QStringLiteral("UpdateAux"),
                                       {QStringLiteral("五笔拼音"), QString()}));
        QVERIFY(m_fcitx->emit_kimpanel(QStringLiteral("ShowAux"), {true}));
        QVERIFY2(wait_for_event(QStringLiteral("object:state-changed:showing"),
                                QStringLiteral("notification"), QStringLiteral("五笔拼音"), 1),
                 qPrintable(seen()));
    }

    // Debian's Orca, as a blind user runs it, says the highlighted
    // candidate of a keystroke and a switch to English, while the focus
    // stays where it was (nothing here has it). What Orca speaks is read
    // from its debug log ("SPEECH OUTPUT: '...'"); speech goes to
    // speech-dispatcher and espeak-ng as on a desktop.
    void orca_speaks_candidates_and_switches()
    {
        QVERIFY2(QFile::exists(QStringLiteral("/usr/bin/orca")),
                 "orca is not installed (scripts/install-deps.sh installs it)");
        const QString log = testenv::scratch_dir() + QStringLiteral("/orca.log");
        QProcess orca;
        orca.setProcessChannelMode(QProcess::MergedChannels);
        orca.setStandardOutputFile(testenv::scratch_dir() + QStringLiteral("/orca.out"));
        orca.start(QStringLiteral("/usr/bin/python3"),
                   {testenv::source_dir() + QStringLiteral("/tests/e2e/orca_logged.py"), log});
        QVERIFY2(orca.waitForStarted(10000), qPrintable(orca.errorString()));
        const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
        auto stop = qScopeGuard([&] {
            orca.terminate();
            if (!orca.waitForFinished(10000))
                orca.kill();
            orca.waitForFinished(5000);
            // Orca starts speech-dispatcher as a daemon of its own, which
            // does not end on SIGTERM; its voice module ends with it.
            const long speechd =
                testenv::read_file(runtime +
                                   QStringLiteral("/speech-dispatcher/pid/speech-dispatcher.pid"))
                    .trimmed()
                    .toLong();
            if (speechd > 0)
                ::kill(pid_t(speechd), SIGKILL);
        });
        const auto spoke = [&](const QString &text) {
            for (const QByteArray &line : testenv::read_file(log).split('\n'))
                if (line.contains("SPEECH OUTPUT:") && QString::fromUtf8(line).contains(text))
                    return true;
            return false;
        };
        QVERIFY2(
            testenv::wait_until([&] { return spoke(QStringLiteral("Screen reader on")); }, 60000),
            qPrintable(QString::fromUtf8(
                testenv::read_file(testenv::scratch_dir() + QStringLiteral("/orca.out")))));

        QVERIFY(keystroke(QStringLiteral("gd"), {"1.", "2."},
                          {QStringLiteral("天:gd"), QStringLiteral("夫")}));
        QVERIFY2(testenv::wait_until([&] { return spoke(QStringLiteral("天，序号 1，编码 gd")); },
                                     20000),
                 testenv::read_file(log).right(3000).constData());

        QVERIFY(m_fcitx->emit_kimpanel(QStringLiteral("UpdateProperty"),
                                       {QStringLiteral("/Fcitx/im:键盘 - 汉语:fcitx-kbd:键盘")}));
        QVERIFY2(
            testenv::wait_until([&] { return spoke(QStringLiteral("输入模式：英文")); }, 20000),
            testenv::read_file(log).right(3000).constData());
    }
};

QTEST_MAIN(TestA11yAtspi)
#include "tst_a11y_atspi.moc"
