/*
 * Tests the platform helpers: classify_cpu_type maps a machine string to a CPU code,
 * classify_desktop_type maps a session name to a desktop code, and application_name_for picks the
 * program name for that code. init_platform_types reads DESKTOP_SESSION into g_desktopType,
 * parse_build_date reads compiler-style dates, and version_text must show the version with the
 * build date and time.
 */
#include "common/globals.h"

#include <QtTest>

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void cpu_type_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<int>("type");
        // Only "aarch64" yields 1; 32-bit ARM, x86 and an empty string all yield 0.
        QTest::newRow("x86_64") << "x86_64" << 0;
        QTest::newRow("i686") << "i686" << 0;
        QTest::newRow("aarch64") << "aarch64" << 1;
        QTest::newRow("armv7l") << "armv7l" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void cpu_type()
    {
        QFETCH(QString, machine);
        QFETCH(int, type);
        QCOMPARE(classify_cpu_type(machine), type);
    }

    void desktop_type_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("appName");
        // "ubuntu-mate" yields 0 although it contains "mate"; matching is also case-sensitive, and
        // code 0 names the program "Tarnel" while codes 1 to 3 use the other name.
        QTest::newRow("ubuntu-mate: ubuntu wins") << "ubuntu-mate" << 0 << "Tarnel";
        QTest::newRow("mate") << "mate" << 1 << "青禾五笔";
        QTest::newRow("ukui") << "ukui" << 2 << "青禾五笔";
        QTest::newRow("deepin") << "deepin" << 3 << "青禾五笔";
        QTest::newRow("unset") << "" << 0 << "Tarnel";
        QTest::newRow("case-sensitive") << "MATE" << 0 << "Tarnel";
        QTest::newRow("unknown") << "xfce" << 0 << "Tarnel";
    }
    void desktop_type()
    {
        QFETCH(QString, session);
        QFETCH(int, type);
        QFETCH(QString, appName);
        QCOMPARE(classify_desktop_type(session), type);
        QCOMPARE(application_name_for(type), appName);
    }

    void desktop_type_from_environment()
    {
        // The variable is unset again at the end so that later tests do not see "mate".
        qunsetenv("DESKTOP_SESSION");
        init_platform_types();
        QCOMPARE(g_desktopType, 0);
        qputenv("DESKTOP_SESSION", "mate");
        init_platform_types();
        QCOMPARE(g_desktopType, 1);
        qunsetenv("DESKTOP_SESSION");
    }

    void build_stamp_data()
    {
        QTest::addColumn<QString>("compilerDate");
        QTest::addColumn<QDate>("date");
        // The C __DATE__ form pads a one-digit day with a space, giving two spaces before the 6.
        QTest::newRow("one-digit day") << "Dec  6 2026" << QDate(2026, 12, 6);
        QTest::newRow("two-digit day") << "Jan 16 2025" << QDate(2025, 1, 16);
    }
    void build_stamp()
    {
        QFETCH(QString, compilerDate);
        QFETCH(QDate, date);
        QCOMPARE(parse_build_date(compilerDate), date);
    }

    void version_text_has_stamp()
    {
        QVERIFY(g_buildDate.isValid());
        QVERIFY(g_buildTime.isValid());
        const QString text = version_text();
        // The text must be "v1.1.0_build" followed by the date and time in ISO form, e.g.
        // "v1.1.0_build2025-01-16 09:30:00".
        QVERIFY2(QRegularExpression(
                     QStringLiteral("^v1\\.1\\.0_build\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"))
                     .match(text)
                     .hasMatch(),
                 qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
