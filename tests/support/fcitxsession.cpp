/*
 * Drives a real fcitx 4 the same way as the fcitx 5 session: each action runs the session script
 * under bash, or xdotool, through run(). run() processes events while it waits and keeps the
 * failure text in m_error. The client's text and fcitx's log are read back from files in m_dir.
 * start() sets m_started, so stop() and the destructor run the script's stop once, and only after
 * a start.
 */
#include "fcitxsession.h"

#include "testenv.h"

#include <QDir>
#include <QStandardPaths>

FcitxSession::FcitxSession(const QString &dir)
    : m_dir(dir.isEmpty() ? testenv::scratch_dir() + QStringLiteral("/fcitx-session") : dir)
{
    QDir().mkpath(m_dir);
}

FcitxSession::~FcitxSession()
{
    stop();
}

bool FcitxSession::available()
{
    // Five tools are checked, dbus-send among them, and the first one missing on PATH gives false.
    for (const char *tool : {"fcitx", "fcitx-remote", "xterm", "xdotool", "dbus-send"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    return true;
}

bool FcitxSession::run(const QString &program, const QStringList &args, int timeoutMs)
{
    // fcitx may call the panel (in this thread) while the script waits.
    return testenv::run_processing_events(program, args, timeoutMs, &m_error);
}

static QString script()
{
    return testenv::source_dir() + QStringLiteral("/tests/support/fcitx-session.sh");
}

bool FcitxSession::start(const QString &clientGeometry)
{
    m_started = true;
    QStringList args{script(), QStringLiteral("start"), m_dir};
    if (!clientGeometry.isEmpty())
        args << clientGeometry;
    // The limit is 30 s, as nothing is unpacked here, unlike the 120 s start of the fcitx 5
    // session.
    return run(QStringLiteral("bash"), args, 30000);
}

bool FcitxSession::activate()
{
    return run(QStringLiteral("bash"), {script(), QStringLiteral("activate"), m_dir}, 30000);
}

void FcitxSession::stop()
{
    if (!m_started)
        return;
    m_started = false;
    run(QStringLiteral("bash"), {script(), QStringLiteral("stop"), m_dir}, 20000);
}

bool FcitxSession::type(const QString &text)
{
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text},
               20000);
}

bool FcitxSession::key(const QString &keysyms)
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("key"), keysyms}, 20000);
}

QString FcitxSession::client_text() const
{
    return QString::fromUtf8(testenv::read_file(m_dir + QStringLiteral("/client.txt")));
}

QString FcitxSession::fcitx_log() const
{
    return QString::fromUtf8(testenv::read_file(m_dir + QStringLiteral("/fcitx.log")));
}
