#include "common/sound.h"

#include <QDebug>
#include <QProcess>

const char *const Sound::s_soundData[6] = {
    "letter.wav", "enter.wav", "back.wav", "recode.wav", "space.wav", "empty.wav",
};

QString Sound::s_soundDir = QStringLiteral("/usr/share/tarnel/sound");

QString Sound::sound_dir()
{
    return s_soundDir;
}

void Sound::set_sound_dir(const QString &dir)
{
    s_soundDir = dir;
}

void Sound::play_sound(SoundType type)
{
    const int idx = int(type);
    if (idx < 0 || idx >= int(sizeof s_soundData / sizeof s_soundData[0])) {
        qWarning("have no sound idx: %d", idx);
        return;
    }
    // Started detached with an argument list: no shell, nothing waited for,
    // a missing player or file simply means no sound.
    QProcess player;
    player.setProgram(QStringLiteral("aplay"));
    player.setArguments({s_soundDir + QLatin1Char('/') + QLatin1String(s_soundData[idx])});
    player.setStandardInputFile(QProcess::nullDevice());
    player.setStandardOutputFile(QProcess::nullDevice());
    player.setStandardErrorFile(QProcess::nullDevice());
    player.startDetached();
}
