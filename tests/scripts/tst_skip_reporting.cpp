// The chain that keeps a skipped test from reading as passed: a QtTest
// program run through the test runner (runcore.sh), registered the way
// tarnel_add_test registers it, run by the real ctest, counted by
// scripts/lib/test-summary.py as ./test.sh does.
#include "testenv.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

namespace {

// Result of one child process: exitCode stays -1 unless the process ran to a normal exit within
// the bound, and output holds stdout and stderr interleaved.
struct Run
{
    int exitCode = -1;
    QString output;
};

// Starts program in dir with env and waits at most 50 seconds. A timeout or a failed start leaves
// the default Run (-1, empty output), so no expected status can match by accident.
Run run(const QString &program, const QStringList &args, const QString &dir,
        const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(50000))
        return r;
    // A crash also gives -1, so it can never pass for 0, 77 or 1.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromLocal8Bit(p.readAll());
    return r;
}

} // namespace

class TestSkipReporting : public QObject
{
    Q_OBJECT

private slots:
    // Expected runner status per fixture mode. With "skip", meets_its_peer calls QSKIP and nothing
    // fails, giving 77. With "skip-and-fail", the same skip happens and checks_something also
    // fails, giving 1, so a failure outranks a skip.
    void runner_reports_a_skip_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("status");
        QTest::newRow("all passed") << "pass" << 0;
        QTest::newRow("a skip and nothing failed") << "skip" << 77;
        QTest::newRow("a skip never hides a failure") << "skip-and-fail" << 1;
    }
    void runner_reports_a_skip()
    {
        QFETCH(QString, mode);
        QFETCH(int, status);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TARNEL_FIXTURE_MODE"), mode);
        // The runner gets the built fixture as its only argument and runs in the scratch dir, with
        // TARNEL_FIXTURE_MODE set for this row.
        const Run r = run(runner(), {fixture()}, testenv::scratch_dir(), env);
        QVERIFY2(r.exitCode == status, qPrintable(r.output));
        // The program's own log still reaches the runner's output.
        QVERIFY2(r.output.contains(QStringLiteral("Totals:")), qPrintable(r.output));
    }

    void summary_fails_on_a_skipped_peer_test_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("allowSkipped");
        QTest::addColumn<int>("summaryStatus");
        QTest::addColumn<QString>("countsLine");
        QTest::newRow("e2e passed") << "pass"
                                    << "e2e" << false << 0 << "e2e 1 1 0 0";
        QTest::newRow("e2e skipped") << "skip"
                                     << "e2e" << false << 1 << "e2e 0 0 0 1";
        QTest::newRow("fault skipped") << "skip"
                                       << "fault" << false << 1 << "fault 0 0 0 1";
        QTest::newRow("e2e skipped, allowed on purpose") << "skip"
                                                         << "e2e" << true << 0 << "e2e 0 0 0 1";
        QTest::newRow("core skipped: shown, not fatal") << "skip"
                                                        << "core" << false << 0 << "core 0 0 0 1";
        QTest::newRow("e2e failed") << "skip-and-fail"
                                    << "e2e" << false << 0 << "e2e 1 0 1 0";
    }
    void summary_fails_on_a_skipped_peer_test()
    {
        QFETCH(QString, mode);
        QFETCH(QString, label);
        QFETCH(bool, allowSkipped);
        QFETCH(int, summaryStatus);
        QFETCH(QString, countsLine);
        // One directory per data tag, so each row's CTestTestfile.cmake, tests.json and junit.xml
        // stay apart. Tags contain spaces and commas, and they go into the path as they are.
        const QString dir =
            testenv::scratch_dir() + QStringLiteral("/ctest-") + QTest::currentDataTag();
        QDir().mkpath(dir);
        // What tarnel_add_test registers for a core test.
        QVERIFY(testenv::write_file(
            dir + QStringLiteral("/CTestTestfile.cmake"),
            QStringLiteral("add_test(tst_fixture \"%1\" \"%2\")\n"
                           "set_tests_properties(tst_fixture PROPERTIES LABELS \"%3\" "
                           "ENVIRONMENT \"TARNEL_FIXTURE_MODE=%4\" SKIP_RETURN_CODE 77)\n")
                .arg(runner(), fixture(), label, mode)
                .toUtf8()));
        // Lists the registered test with its label without running it. The summary script reads
        // that JSON as tests.json.
        const Run list = run(QStringLiteral("ctest"), {QStringLiteral("--show-only=json-v1")}, dir);
        QCOMPARE(list.exitCode, 0);
        QVERIFY(testenv::write_file(dir + QStringLiteral("/tests.json"), list.output.toUtf8()));
        // With SKIP_RETURN_CODE 77, ctest counts the runner's 77 as skipped and still exits 0.
        // Only the failing mode must give 8.
        const Run tests =
            run(QStringLiteral("ctest"),
                {QStringLiteral("--output-junit"), dir + QStringLiteral("/junit.xml")}, dir);
        QVERIFY2(tests.exitCode == (mode == QLatin1String("skip-and-fail") ? 8 : 0),
                 qPrintable(tests.output));

        // An inherited TARNEL_ALLOW_SKIPPED is dropped, so only the row's allowSkipped column
        // decides it.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("TARNEL_ALLOW_SKIPPED"));
        if (allowSkipped)
            env.insert(QStringLiteral("TARNEL_ALLOW_SKIPPED"), QStringLiteral("1"));
        const Run summary =
            run(QStringLiteral("python3"),
                {testenv::source_dir() + QStringLiteral("/scripts/lib/test-summary.py"),
                 dir + QStringLiteral("/tests.json"), dir + QStringLiteral("/junit.xml")},
                dir, env);
        QVERIFY2(summary.exitCode == summaryStatus, qPrintable(summary.output));
        // simplified() collapses runs of blanks and newlines, so aligned columns such as "e2e   0
        // 0  0  1" match the single-spaced countsLine "e2e 0 0 0 1".
        const QString counts = summary.output.simplified();
        QVERIFY2(counts.contains(countsLine), qPrintable(summary.output));
        // The reason passed to QSKIP in the fixture must survive the runner, ctest's JUnit report
        // and the summary.
        if (mode == QLatin1String("skip")) {
            // The skipped test is named, with the reason its program gave.
            QVERIFY2(summary.output.contains(
                         QStringLiteral("skipped: tst_fixture (%1): the peer is not installed")
                             .arg(label)),
                     qPrintable(summary.output));
        }
    }

private:
    // The runner comes from the source tree, and the fixture is the skipfixture binary in the
    // build's bin dir.
    static QString runner()
    {
        return testenv::source_dir() + QStringLiteral("/tests/support/runcore.sh");
    }
    static QString fixture() { return testenv::bin_dir() + QStringLiteral("/skipfixture"); }
};

QTEST_GUILESS_MAIN(TestSkipReporting)
#include "tst_skip_reporting.moc"
