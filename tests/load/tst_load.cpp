// Long runs through the real coordinator: 100 000 keystrokes of kimpanel
// traffic from a stand-in fcitx over the private session bus, and 1 000
// open/close cycles of every window the engine can open. After a warm-up the
// process must not grow: heap in use, file descriptors, X windows of the
// display and active timers stay where they were.
#include "app/mainprogram.h"
#include "fcitx/kimagent.h"
#include "fcitxstandin.h"
#include "modaldialogs.h"
#include "resources/resources.h"
#include "settings/settings.h"
#include "testenv.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QPixmapCache>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <X11/Xlib.h>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TARNEL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TARNEL_SANITIZED 1
#endif
#endif

namespace {

struct Usage
{
    qint64 heap = 0; // bytes in use by malloc
    int fds = 0;
    int xWindows = 0;
    int timers = 0;
};

int count_x_windows(Display *dpy)
{
    // Every top-level window of this display, ours and the server's.
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &n))
        return -1;
    if (children)
        XFree(children);
    return int(n);
}

int count_timers(QObject *main)
{
    QList<QObject *> objects = main->findChildren<QObject *>();
    objects << main;
    for (QWidget *w : QApplication::allWidgets())
        objects << w;
    objects << qApp;
    int n = 0;
    QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance();
    for (QObject *o : qAsConst(objects))
        n += d->registeredTimers(o).size();
    return n;
}

Usage usage(QObject *main, Display *dpy)
{
    QCoreApplication::processEvents();
    // Qt's pixmap cache fills up to its fixed limit (10 MiB) as windows are
    // drawn; it is bounded by design, so it is emptied before each figure.
    // Qt 5 keeps the string keys of the cleared entries, so a window that
    // draws under a new key every time (a palette detached anew on each
    // paint, an icon loaded anew on each opening) still shows as growth:
    // that is churn worth catching, as each such picture evicts useful ones.
    QPixmapCache::clear();
    ::malloc_trim(0);
    Usage u;
    u.heap = qint64(::mallinfo2().uordblks);
    u.fds = QDir(QStringLiteral("/proc/self/fd"))
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                .size();
    u.xWindows = count_x_windows(dpy);
    u.timers = count_timers(main);
    return u;
}

QString describe(const Usage &a, const Usage &b)
{
    return QStringLiteral("heap %1 -> %2 bytes, fds %3 -> %4, X windows %5 -> %6, timers %7 -> %8")
        .arg(a.heap)
        .arg(b.heap)
        .arg(a.fds)
        .arg(b.fds)
        .arg(a.xWindows)
        .arg(b.xWindows)
        .arg(a.timers)
        .arg(b.timers);
}

// Growth allowed after the warm-up: a few objects of caches that settle
// late, never anything per keystroke or per cycle.
bool no_growth(const Usage &a, const Usage &b)
{
#ifdef TARNEL_SANITIZED
    const bool heapOk = true; // the sanitizers' allocators report no heap figures
#else
    // Measured with glibc's per-thread caches off (see CMakeLists.txt), whose
    // filling would otherwise pass for growth.
    const bool heapOk = b.heap - a.heap < 256 * 1024; // < 256 bytes a cycle, < 3 a keystroke
#endif
    return heapOk && b.fds <= a.fds + 2 && b.xWindows <= a.xWindows + 2 && b.timers <= a.timers + 2;
}

QWidget *top_level(const char *className)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qstrcmp(w->metaObject()->className(), className) == 0)
            return w;
    return nullptr;
}

} // namespace

class TestLoad : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainProgram> m_main;
    std::unique_ptr<FcitxStandIn> m_fcitx;
    Display *m_dpy = nullptr;
    int m_preedits = 0;

    // One keystroke as fcitx sends it: the new preedit with its caret and
    // the candidates of the code typed so far.
    void keystroke(int i)
    {
        static const QStringList codes{"g", "gg", "ggl", "ggll", "a", "aa", "aaa", "aaaa"};
        static const QStringList words{"一", "王", "五", "工", "式", "其", "戈", "革", "天", "地"};
        const QString code = codes.at(i % codes.size());
        QStringList labels, texts, attrs;
        for (int k = 0; k < 5; ++k) {
            labels << QString::number(k + 1);
            texts << words.at((i + k) % words.size());
            attrs << QString();
        }
        m_fcitx->emit_kimpanel("UpdatePreeditText", {code, QString()});
        m_fcitx->emit_kimpanel("UpdatePreeditCaret", {int(code.size())});
        m_fcitx->emit_kimpanel("UpdateLookupTable", {labels, texts, attrs, false, true});
        if (i % 8 == 0) {
            m_fcitx->emit_kimpanel("ShowLookupTable", {true});
            m_fcitx->emit_kimpanel("UpdateSpotLocation", {100 + i % 300, 200 + i % 100});
        }
    }

    // Sends keystrokes [from, to) with flow control: the bus queue is never
    // allowed to run far ahead of the panel.
    bool type_keystrokes(int from, int to)
    {
        for (int i = from; i < to; ++i) {
            keystroke(i);
            if ((i + 1) % 500 == 0 &&
                !testenv::wait_until([&] { return m_preedits >= i + 1 - from; }, 30000))
                return false;
        }
        return testenv::wait_until([&] { return m_preedits >= to - from; }, 30000);
    }

private slots:
    void initTestCase()
    {
        m_dpy = XOpenDisplay(nullptr);
        QVERIFY(m_dpy);
        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();
        m_main = std::make_unique<MainProgram>(nullptr);
        m_fcitx = std::make_unique<FcitxStandIn>();
        QVERIFY(m_fcitx->is_connected());
        QCOMPARE(m_fcitx->call_host("slot_dbus_switch_tarnel", {0}).type(),
                 QDBusMessage::ReplyMessage);
        QVERIFY(m_fcitx->wait_for_signal("PanelCreated2", 1, 10000));
        connect(m_main->kim_agent(), &KimAgent::signal_UpdatePreeditText, this,
                [this] { ++m_preedits; });
    }

    void cleanupTestCase()
    {
        m_fcitx.reset();
        m_main.reset();
        if (m_dpy)
            XCloseDisplay(m_dpy);
    }

    void keystrokes_do_not_grow()
    {
        m_preedits = 0;
        QVERIFY(type_keystrokes(0, 10000)); // warm-up: caches, first windows
        const Usage before = usage(m_main.get(), m_dpy);
        m_preedits = 0;
        QVERIFY(type_keystrokes(10000, 100000));
        const Usage after = usage(m_main.get(), m_dpy);
        qInfo().noquote() << "keystrokes:" << describe(before, after);
        QVERIFY2(no_growth(before, after), qPrintable(describe(before, after)));
        m_fcitx->emit_kimpanel("ShowLookupTable", {false});
    }

    void window_cycles_do_not_grow_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *w :
             {"candidate", "settings", "dictionary", "editor", "keyboard", "toolbar"})
            QTest::newRow(w) << QString::fromLatin1(w);
    }

    void window_cycles_do_not_grow()
    {
        QFETCH(QString, window);
        // Fails the test rather than hanging it if a cycle ever asks a
        // question.
        ModalGuard modalGuard;

        KimAgent *agent = m_main->kim_agent();
        std::function<void()> open, close;
        if (window == "candidate") {
            open = [agent] {
                emit agent->signal_UpdatePreeditText(QStringLiteral("gg"), QString());
                emit agent->signal_UpdateLookupTable({"1", "2"}, {"王", "五"}, {"", ""}, false,
                                                     false);
                emit agent->signal_ShowLookupTable(true);
                emit agent->signal_ShowPreedit(true);
            };
            close = [agent] {
                emit agent->signal_ShowLookupTable(false);
                emit agent->signal_ShowPreedit(false);
            };
        } else if (window == "settings") {
            open = [this] { m_main->slot_dbus_open_ui_setting(); };
            close = [] {
                if (QWidget *w = top_level("SettingWin"))
                    w->hide();
            };
        } else if (window == "dictionary") {
            open = [this] { m_main->slot_dbus_dict_query(QStringLiteral("王")); };
            close = [] {
                if (QWidget *w = top_level("DictQueryWin"))
                    w->close();
            };
        } else if (window == "editor") {
            open = [this] { m_main->slot_dbus_edit_quick_table(); };
            close = [] {
                if (QWidget *w = top_level("TextEditWin"))
                    w->close();
            };
        } else if (window == "keyboard") {
            open = [this] { m_main->slot_dbus_switch_vk(1); };
            close = [this] { m_main->slot_dbus_close_vk(); };
        } else {
            open = [this] { m_main->slot_dbus_switch_toolbar_hide_flg(); };
            close = [this] { m_main->slot_dbus_switch_toolbar_hide_flg(); };
        }
        const auto cycle = [&](int n) {
            for (int i = 0; i < n; ++i) {
                open();
                QCoreApplication::processEvents();
                close();
                QCoreApplication::processEvents();
                // The stand-in records every signal the panel sends it (the
                // keyboard asks fcitx to reload its configuration on each
                // show and hide); that record is the test's memory, not the
                // panel's.
                m_fcitx->clear_received();
            }
        };
        cycle(50); // warm-up
        const Usage before = usage(m_main.get(), m_dpy);
        cycle(1000);
        const Usage after = usage(m_main.get(), m_dpy);
        qInfo().noquote() << window << "cycles:" << describe(before, after);
        QVERIFY2(no_growth(before, after), qPrintable(describe(before, after)));
        QCOMPARE(modalGuard.closed(), 0);
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    tarnel_init_resources();
    TestLoad test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_load.moc"
