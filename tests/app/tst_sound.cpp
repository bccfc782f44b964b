// The sound player: which file the player is started on, that the path goes
// over as one argument (no shell), and that unknown sounds start nothing.
// A stand-in "aplay" first on PATH records its arguments, one per line.
#include "common/sound.h"
#include "testenv.h"

#include <QFile>
#include <QtTest>

class TestSound : public QObject
{
    Q_OBJECT

    QString m_record;

    QStringList recorded() const
    {
        const QString text = QString::fromUtf8(testenv::read_file(m_record));
        return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase()
    {
        const QString bin = testenv::scratch_dir() + QStringLiteral("/fakebin");
        m_record = testenv::scratch_dir() + QStringLiteral("/aplay-args.txt");
        const QByteArray script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" +
                                  m_record.toUtf8() + "'; done\n";
        QVERIFY(testenv::write_file(bin + QStringLiteral("/aplay"), script));
        QVERIFY(QFile::setPermissions(bin + QStringLiteral("/aplay"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("PATH", bin.toLocal8Bit() + ':' + qgetenv("PATH"));
    }

    void init() { QFile::remove(m_record); }

    void plays_installed_file()
    {
        QCOMPARE(Sound::sound_dir(), QStringLiteral("/usr/share/tarnel/sound"));
        Sound::play_sound(SOUND_BACK);
        QVERIFY(testenv::wait_until([&] { return !recorded().isEmpty(); }));
        QCOMPARE(recorded(), QStringList{QStringLiteral("/usr/share/tarnel/sound/back.wav")});
    }

    void unknown_sound_starts_nothing()
    {
        QTest::ignoreMessage(QtWarningMsg, "have no sound idx: 6");
        Sound::play_sound(SoundType(6));
        QTest::ignoreMessage(QtWarningMsg, "have no sound idx: -1");
        Sound::play_sound(SoundType(-1));
        // A valid sound afterwards is the only one the player ever sees.
        Sound::play_sound(SOUND_LETTER);
        QVERIFY(testenv::wait_until([&] { return !recorded().isEmpty(); }));
        QCOMPARE(recorded(), QStringList{QStringLiteral("/usr/share/tarnel/sound/letter.wav")});
    }

    void path_is_one_argument()
    {
        // Spaces and shell characters in the directory must reach the player
        // untouched, as a single argument.
        const QString oldDir = Sound::sound_dir();
        const QString odd = testenv::scratch_dir() + QStringLiteral("/my sounds;$(false)");
        Sound::set_sound_dir(odd);
        Sound::play_sound(SOUND_ENTER);
        Sound::set_sound_dir(oldDir);
        QVERIFY(testenv::wait_until([&] { return !recorded().isEmpty(); }));
        QCOMPARE(recorded(), QStringList{odd + QStringLiteral("/enter.wav")});
    }
};

QTEST_GUILESS_MAIN(TestSound)
#include "tst_sound.moc"
