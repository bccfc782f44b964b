// A QtTest program that passes, skips or fails as TARNEL_FIXTURE_MODE says
// ("pass", "skip", "skip-and-fail"), for tst_skip_reporting.
#include <QtTest>

class SkipFixture : public QObject
{
    Q_OBJECT

private slots:
    void passes() { QVERIFY(true); }
    void meets_its_peer()
    {
        const QByteArray mode = qgetenv("TARNEL_FIXTURE_MODE");
        if (mode.startsWith("skip"))
            QSKIP("the peer is not installed");
    }
    void checks_something()
    {
        if (qgetenv("TARNEL_FIXTURE_MODE") == "skip-and-fail")
            QFAIL("a real failure");
    }
};

QTEST_GUILESS_MAIN(SkipFixture)
#include "skipfixture.moc"
