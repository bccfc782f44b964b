// The developer scripts run only what scripts/install-deps.sh installs: a
// program a script calls whose Debian package is not in the list works on
// the machine that wrote the script and fails on a clean one.
#include "testenv.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The package names of the list in install-deps.sh, comments left out.
QStringList listed_packages()
{
    const QString text = QString::fromUtf8(
        testenv::read_file(testenv::source_dir() + QStringLiteral("/scripts/install-deps.sh")));
    // Every list: what run.sh needs ("packages=(") and what the tests add
    // ("test_packages=(").
    QStringList names;
    for (int open = text.indexOf(QStringLiteral("packages=(")); open >= 0;
         open = text.indexOf(QStringLiteral("packages=("), open + 10)) {
        // Comments first: one may hold a parenthesis of its own.
        const QStringList lines = text.mid(open + 10).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            const QString code = line.section(QLatin1Char('#'), 0, 0);
            const int close = code.indexOf(QLatin1Char(')'));
            names << code.left(close).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (close >= 0)
                break;
        }
    }
    return names;
}

// Every script of scripts/ and the top-level entry points, by relative path.
QMap<QString, QString> scripts()
{
    QMap<QString, QString> texts;
    const QString root = testenv::source_dir();
    QDirIterator it(root + QStringLiteral("/scripts"), QDir::Files, QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext())
        paths << it.next();
    for (const char *top : {"/run.sh", "/test.sh", "/.ci/run"})
        paths << root + QLatin1String(top);
    for (const QString &path : paths)
        texts.insert(path.mid(root.size() + 1), QString::fromUtf8(testenv::read_file(path)));
    return texts;
}

} // namespace

class TestScriptPackages : public QObject
{
    Q_OBJECT

private slots:
    void program_comes_from_listed_package_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("package");
        QTest::newRow("python3") << "python3"
                                 << "python3";
        QTest::newRow("xdotool") << "xdotool"
                                 << "xdotool";
        QTest::newRow("xwininfo") << "xwininfo"
                                  << "x11-utils";
        QTest::newRow("Xvfb") << "Xvfb"
                              << "xvfb";
        QTest::newRow("Xorg") << "Xorg"
                              << "xserver-xorg-core";
        QTest::newRow("xrandr") << "xrandr"
                                << "x11-xserver-utils";
        QTest::newRow("xrdb") << "xrdb"
                              << "x11-xserver-utils";
        QTest::newRow("xauth") << "xauth"
                               << "xauth";
        QTest::newRow("dbus-daemon") << "dbus-daemon"
                                     << "dbus";
        QTest::newRow("xterm") << "xterm"
                               << "xterm";
        QTest::newRow("xcompmgr") << "xcompmgr"
                                  << "xcompmgr";
        QTest::newRow("ImageMagick import") << "import"
                                            << "imagemagick";
        QTest::newRow("fcitx") << "fcitx"
                               << "fcitx";
        QTest::newRow("cmake") << "cmake"
                               << "cmake";
        QTest::newRow("pkg-config") << "pkg-config"
                                    << "pkg-config";
    }
    void program_comes_from_listed_package()
    {
        QFETCH(QString, program);
        QFETCH(QString, package);
        const QStringList packages = listed_packages();
        QVERIFY(packages.size() > 10);
        // The program as a command word: at a line's start or after a
        // separator, followed by a blank or the end of the line.
        const QRegularExpression call(
            QStringLiteral("(^|[\\s;|&(`'\"])%1(\\s|$)").arg(QRegularExpression::escape(program)),
            QRegularExpression::MultilineOption);
        QStringList callers;
        const QMap<QString, QString> texts = scripts();
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            if (call.match(it.value()).hasMatch())
                callers << it.key();
        if (callers.isEmpty())
            return; // nothing calls it, so no package is needed for it
        QVERIFY2(packages.contains(package),
                 qPrintable(QStringLiteral("%1 (called by %2) needs the package %3")
                                .arg(program, callers.join(QStringLiteral(", ")), package)));
    }
};

QTEST_GUILESS_MAIN(TestScriptPackages)
#include "tst_script_packages.moc"
