// Shared set-up of the toolbar, tray and right-click menu tests: a small
// skin on disk, a stand-in "aplay" on PATH that records what it was asked
// to play, a way to move the real X pointer, the marked entries of a menu,
// and the test's tray host.
#pragma once

#include "common/sound.h"
#include "testenv.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPoint>
#include <QProcess>
#include <QString>

namespace toolbar_fixture {

// A skin with every toolbar button; flags and places as the default skin
// would have them, but with distinct image names the tests can look for.
inline QByteArray skin_ini(bool withModeButton = true, bool withSearchButton = true)
{
    QByteArray ini = "[ToolbarBg]\nsize0=@Size(200 40)\nsize1=@Size(400 40)\n"
                     "bgImg0=bg0.png\nbgImg1=bg1.png\n\n[ToolbarBtn]\n"
                     "btnLogoFlg=0\nbtnLogoGeometry=@Rect(5 6 24 28)\n"
                     "btnExtMenuFlg=1\nbtnExtMenuGeometry=@Rect(30 6 20 28)\n"
                     "btnExtMenuOpenImg=extopen.png\nbtnExtMenuClosedImg=extclosed.png\n";
    if (withModeButton)
        ini += "btnModeFlg=1\nbtnModeGeometry=@Rect(52 6 72 28)\n";
    ini += "btnCharWidthFlg=1\nbtnCharWidthGeometry=@Rect(10 2 20 20)\n"
           "btnCharWidthFullImg=full.png\nbtnCharWidthHalfImg=half.png\n"
           "btnMarkFlg=1\nbtnMarkGeometry=@Rect(158 6 28 28)\n"
           "btnMarkCnImg=cn.png\nbtnMarkEnImg=en.png\n"
           "btnSettingFlg=1\nbtnSettingGeometry=@Rect(170 6 28 28)\nbtnSettingCnImg=setting.png\n"
           "btnGenerateFlg=1\nbtnGenerateGeometry=@Rect(218 6 28 28)\nbtnGenerateImg=gen.png\n";
    if (withSearchButton)
        ini += "btnSearchFlg=1\n";
    ini += "btnSearchGeometry=@Rect(248 6 28 28)\nbtnSearchImg=search.png\n"
           "btnCharFontFlg=1\nbtnCharFontGeometry=@Rect(278 6 28 28)\n"
           "btnCharFontSimpImg=simp.png\nbtnCharFontTradImg=trad.png\n"
           "btnCharSetFlg=1\nbtnCharSetGeometry=@Rect(308 6 28 28)\n"
           "btnCharSetGbImg=gb.png\nbtnCharSetGbkImg=gbk.png\n"
           "btnKeyboardFlg=1\nbtnKeyboardGeometry=@Rect(338 6 28 28)\nbtnKeyboardImg=kb.png\n";
    return ini;
}

inline QString skin_dir(const QString &id)
{
    return testenv::data_dir() + QStringLiteral("/skin/") + id + QLatin1Char('/');
}

inline void write_skin(const QString &id, const QByteArray &ini)
{
    testenv::write_file(skin_dir(id) + QStringLiteral("skin.ini"), ini);
}

// Puts a recording "aplay" first on PATH; returns the file it appends to.
// A new, empty log for the stand-in player. The players run detached, and
// one started by an earlier click can still be writing when a test starts
// over: each writes to the log named when it was started, so a late one
// never lands in the fresh log.
inline QString start_played_log()
{
    static int serial = 0;
    const QString log = testenv::scratch_dir() + QStringLiteral("/played-%1.txt").arg(++serial);
    qputenv("TARNEL_PLAYED_LOG", log.toLocal8Bit());
    return log;
}

// Puts a stand-in "aplay" first on PATH that logs the file it was asked to
// play; returns the log (see start_played_log()).
inline QString install_fake_player()
{
    const QString bin = testenv::scratch_dir() + QStringLiteral("/bin");
    QDir().mkpath(bin);
    const QString script = bin + QStringLiteral("/aplay");
    testenv::write_file(script,
                        QByteArrayLiteral("#!/bin/sh\necho \"$1\" >> \"$TARNEL_PLAYED_LOG\"\n"));
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", bin.toLocal8Bit() + ':' + qgetenv("PATH"));
    Sound::set_sound_dir(QStringLiteral("/sounds"));
    return start_played_log();
}

// Moves the real X pointer and waits until the server reports it there.
inline bool put_pointer(const QPoint &p)
{
    QCursor::setPos(p);
    return testenv::wait_until([&] { return QCursor::pos() == p; }, 2000);
}

// The entries of a menu that carry the check mark (an icon: the menus mark
// the chosen entry with a picture, not with a checkable action).
inline QStringList checked_texts(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        if (!a->icon().isNull())
            out << a->text();
    return out;
}

// Runs the test's tray host and reads what it reports.
class TrayHost
{
public:
    bool start()
    {
        m_proc.setProgram(testenv::bin_dir() + QStringLiteral("/tarnel-trayhost"));
        m_proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_proc.start();
        return wait_for("ready");
    }
    ~TrayHost()
    {
        if (m_proc.state() != QProcess::NotRunning) {
            m_proc.kill();
            m_proc.waitForFinished(2000);
        }
    }
    // Waits for a line that starts with prefix; returns its fields.
    QStringList wait_line(const QString &prefix, int timeoutMs = 5000)
    {
        QStringList found;
        testenv::wait_until(
            [&] {
                m_buffer += QString::fromUtf8(m_proc.readAllStandardOutput());
                for (const QString &line : m_buffer.split('\n', Qt::SkipEmptyParts)) {
                    if (line.startsWith(prefix)) {
                        found = line.split(' ');
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
        return found;
    }
    bool wait_for(const QString &prefix) { return !wait_line(prefix).isEmpty(); }

private:
    QProcess m_proc;
    QString m_buffer;
};

} // namespace toolbar_fixture
