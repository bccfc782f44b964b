/*
 * Tests the log module: format_log_entry builds one entry string from a timestamp, message type,
 * source location and text, and open_log_file sends Qt's message output into a file that each test
 * reads back. init points the log at a fresh log.txt in the test data directory and cleanup closes
 * it, so every test starts with no file and no open log. The cases cover the entry layout for each
 * level, the file's leading empty line, the 8 MiB size limit, re-creation of a deleted file, the
 * warning on a failed open, and whole lines from concurrent writers.
 */
#include "app/logging.h"
#include "testenv.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>
#include <thread>
#include <vector>

class TestLogging : public QObject
{
    Q_OBJECT

    QString m_path;

    static qint64 size_of(const QString &path) { return QFileInfo(path).size(); }

private slots:
    void init()
    {
        m_path = testenv::data_dir() + QStringLiteral("/log.txt");
        // Removing a leftover file makes the first entry the file's first bytes; a missing file
        // only makes remove return false.
        QFile::remove(m_path);
    }
    // Closing here lets the next test's open_log_file start from a closed log.
    void cleanup() { close_log_file(); }

    void entry_format_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("level");
        QTest::newRow("debug") << int(QtDebugMsg) << "Debug";
        QTest::newRow("info") << int(QtInfoMsg) << "Info";
        QTest::newRow("warning") << int(QtWarningMsg) << "Warning";
        QTest::newRow("critical") << int(QtCriticalMsg) << "Critical";
        QTest::newRow("fatal") << int(QtFatalMsg) << "Fatal";
    }
    void entry_format()
    {
        QFETCH(int, type);
        QFETCH(QString, level);
        // Each entry starts with a newline instead of ending with one, and "%1" in the text comes
        // out unchanged; e.g. Warning gives "\n[20261216 09:00:00 001][Warning](a.cpp:f():12) hi
        // %1".
        QCOMPARE(
            format_log_entry("20261216 09:00:00 001", QtMsgType(type), "a.cpp", "f()", 12, "hi %1"),
            "\n[20261216 09:00:00 001][" + level + "](a.cpp:f():12) hi %1");
        // The program's own messages carry no source location.
        QCOMPARE(format_log_entry("t", QtMsgType(type), nullptr, nullptr, 0, "m"),
                 QStringLiteral("\n[t][%1](::0) m").arg(level));
    }

    void writes_entries_and_file_starts_with_empty_line()
    {
        QVERIFY(open_log_file(m_path));
        qDebug("first");
        qWarning("second");
        const QByteArray text = testenv::read_file(m_path);
        QVERIFY(text.startsWith('\n'));
        QVERIFY(!text.endsWith('\n'));
        // mid(1) drops the leading newline, so splitting yields exactly one element per entry.
        const QList<QByteArray> lines = text.mid(1).split('\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY(QRegularExpression(
                    QStringLiteral(
                        "^\\[\\d{8} \\d{2}:\\d{2}:\\d{2} \\d{3}\\]\\[Debug\\]\\(.*:\\d+\\) first$"))
                    .match(QString::fromUtf8(lines[0]))
                    .hasMatch());
        QVERIFY(lines[1].contains("[Warning]"));
        QVERIFY(lines[1].endsWith(") second"));
    }

    void size_limit_data()
    {
        QTest::addColumn<qint64>("initialSize");
        QTest::addColumn<bool>("emptied");
        // 8388608 is 8 * 1024 * 1024; a file of exactly that size is appended to, while one byte
        // more is emptied before the entry is written.
        QTest::newRow("exactly 8 MiB is kept") << qint64(8388608) << false;
        QTest::newRow("one byte more is emptied") << qint64(8388609) << true;
    }
    void size_limit()
    {
        QFETCH(qint64, initialSize);
        QFETCH(bool, emptied);
        {
            QFile f(m_path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The inner block closes this file before the log opens the same path.
            QVERIFY(f.resize(initialSize));
        }
        QVERIFY(open_log_file(m_path));
        qDebug("entry");
        const qint64 after = size_of(m_path);
        if (emptied) {
            // An emptied file holds only the single new entry, far under 200 bytes.
            QVERIFY(after < 200);
            QVERIFY(testenv::read_file(m_path).startsWith("\n["));
        } else {
            QVERIFY(after > initialSize);
        }
    }

    void deleted_log_is_recreated()
    {
        QVERIFY(open_log_file(m_path));
        qDebug("before");
        // The file is removed while the log is open; the next entry must re-create it, so it holds
        // "after" but not "before".
        QVERIFY(QFile::remove(m_path));
        qDebug("after");
        const QByteArray text = testenv::read_file(m_path);
        QVERIFY(text.startsWith("\n["));
        QVERIFY(text.endsWith(") after"));
        QVERIFY(!text.contains("before"));
    }

    void open_failure_is_reported()
    {
        // ignoreMessage makes the expected warning required and keeps it out of the output.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("no/such/dir/log.txt.*open failed!")));
        QVERIFY(!open_log_file(testenv::home() + QStringLiteral("/no/such/dir/log.txt")));
    }

    // Entries from several threads at once never share a line.
    void concurrent_entries_do_not_interleave()
    {
        QVERIFY(open_log_file(m_path));
        constexpr int kThreads = 8;
        constexpr int kPerThread = 400;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([t] {
                // Each thread repeats its own letter 200 times, 'a' for thread 0 up to 'h' for
                // thread 7, so a fragment of another thread's entry breaks the pattern.
                const QString payload = QString(QLatin1Char('a' + t)).repeated(200);
                for (int i = 0; i < kPerThread; ++i)
                    qDebug("T%d #%d %s", t, i, qPrintable(payload));
            });
        }
        for (int i = 0; i < kPerThread; ++i)
            qWarning("main #%d", i);
        for (auto &th : threads)
            th.join();

        const QList<QByteArray> lines = testenv::read_file(m_path).mid(1).split('\n');
        // 8 threads * 400 Debug entries plus 400 Warning entries from the main thread gives 3600
        // lines.
        QCOMPARE(lines.size(), kThreads * kPerThread + kPerThread);
        // Group 3 captures the thread number and group 4 its letter, which the backreference
        // requires 199 more times.
        const QRegularExpression wellFormed(
            QStringLiteral("^\\[\\d{8} [\\d:]{8} \\d{3}\\]\\[(Debug|Warning)\\]\\([^)]*\\) "
                           "(T(\\d) #\\d+ ([a-h])\\4{199}|main #\\d+)$"));
        for (const QByteArray &line : lines) {
            const auto m = wellFormed.match(QString::fromUtf8(line));
            QVERIFY2(m.hasMatch(), line.left(120).constData());
            // Main-thread lines leave group 3 empty; a worker line's letter must match its number,
            // e.g. "T2" goes with 'c'.
            if (!m.captured(3).isEmpty())
                QCOMPARE(m.captured(4).at(0).toLatin1() - 'a', m.captured(3).toInt());
        }
    }
};

QTEST_GUILESS_MAIN(TestLogging)
#include "tst_logging.moc"
