// Replays the committed seed corpus of every fuzz target (corpus/<target>/)
// through the same entry points the fuzzers drive. Inputs that once found a
// fault are kept in the corpus, so this is their regression test; a broken
// property aborts the program with the input's name in the log.
#include "fuzztargets.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class TestFuzzReplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        static int argc = 1;
        static char arg0[] = "tst_fuzz_replay";
        static char *args[] = {arg0, nullptr};
        char **argv = args;
        fuzz_setup(&argc, &argv);
    }

    void replay_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("path");
        const QString root = testenv::source_dir() + QStringLiteral("/tests/fuzz/corpus/");
        for (int t = 0; t < int(std::size(kFuzzTargets)); ++t) {
            const QString dir = root + QLatin1String(kFuzzTargets[t].name);
            const QStringList files = QDir(dir).entryList(QDir::Files, QDir::Name);
            // A target without seeds would pass without testing anything.
            QVERIFY2(!files.isEmpty(), qPrintable(dir + " has no seeds"));
            for (const QString &f : files) {
                const QString tag = QLatin1String(kFuzzTargets[t].name) + QLatin1Char('/') + f;
                QTest::newRow(qPrintable(tag)) << t << dir + QLatin1Char('/') + f;
            }
        }
    }

    void replay()
    {
        QFETCH(int, target);
        QFETCH(QString, path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QCOMPARE(kFuzzTargets[target].run(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                          std::size_t(bytes.size())),
                 0);
    }
};

QTEST_APPLESS_MAIN(TestFuzzReplay)
#include "tst_fuzz_replay.moc"
