// Short interface sounds, played by the command-line player in the
// background so the panel never waits for one. Whether sounds are wanted is
// the caller's check (the interface-sound setting).
#pragma once

#include <QObject>
#include <QString>

enum SoundType
{
    SOUND_LETTER = 0,
    SOUND_ENTER = 1,
    SOUND_BACK = 2,
    SOUND_RECODE = 3,
    SOUND_SPACE = 4,
    SOUND_EMPTY = 5
};

class Sound : public QObject
{
    Q_OBJECT

public:
    static void play_sound(SoundType type);

    // The directory the wave files are played from. Only tests change it.
    static QString sound_dir();
    static void set_sound_dir(const QString &dir);

private:
    static const char *const s_soundData[6];
    static QString s_soundDir;
};
