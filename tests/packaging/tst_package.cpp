// The Debian package as a user gets it: built by cpack from this build tree,
// its control data and file list, the libraries its programs need against
// the packages it depends on, an install and removal with dpkg into a
// scratch root, and a desktop session started from its autostart entry.
#include "app/hostservice.h"
#include "testenv.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Outcome of one child process. code stays -1 when the program cannot start, times out or crashes,
// and err then holds a message naming it.
struct Run
{
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// Starts the program with the given environment and blocks until it ends, 60 s by default. stdout
// and stderr are kept apart and read only after a normal finish.
Run run(const QString &program, const QStringList &args, int timeoutMs = 60000,
        const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    Run r;
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForStarted(10000)) {
        r.err = "cannot start " + program.toLocal8Bit();
        return r;
    }
    // On timeout the child is killed and reaped for up to 5 s before returning, so it does not
    // outlive the call.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        r.err = "timed out: " + program.toLocal8Bit();
        return r;
    }
    // A crash counts as -1, not as the exit code Qt reports for it.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// Gives the multiarch directory name used under /usr/lib. It tries dpkg-architecture first, then
// gcc. If both fail the result is empty, which initTestCase rejects.
QString multiarch()
{
    const Run r =
        run(QStringLiteral("dpkg-architecture"), {QStringLiteral("-qDEB_HOST_MULTIARCH")});
    if (r.code == 0)
        return QString::fromLatin1(r.out.trimmed());
    // dpkg-dev missing: ask the compiler the same question.
    return QString::fromLatin1(
        run(QStringLiteral("gcc"), {QStringLiteral("-print-multiarch")}).out.trimmed());
}

// Package names of a Depends field, alternatives included, versions dropped.
QStringList package_names(const QString &field)
{
    // "a (>= 1), b | c" splits on ',' and '|' into "a (>= 1)", " b ", " c ". Trimming and cutting
    // at the first space gives a, b, c. Empty parts are dropped, so an empty field yields an empty
    // list.
    QStringList names;
    for (QString part : field.split(QRegularExpression(QStringLiteral("[,|]")))) {
        part = part.trimmed();
        // Cutting at the first space drops the version constraint. A part with no space is kept
        // whole.
        part = part.left(part.indexOf(QLatin1Char(' ')) < 0 ? part.size()
                                                            : part.indexOf(QLatin1Char(' ')));
        if (!part.isEmpty())
            names << part;
    }
    return names;
}

// True while the panel's host service name has an owner on the session bus. It serves as a
// wait_until predicate and as the check that the name is gone after exit.
bool host_service_up()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QLatin1String(kHostServiceName));
}

} // namespace

// initTestCase builds and unpacks the package once. Every later test reads m_deb, m_root and
// m_multiarch, so none means anything if it failed.
class TestPackage : public QObject
{
    Q_OBJECT

    QString m_deb;
    QString m_root; // the package unpacked with dpkg-deb -x
    QString m_multiarch;

    // Only stdout is used, so a missing field or a failed dpkg-deb both give an empty string.
    QString field(const QString &name) const
    {
        return QString::fromUtf8(
            run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, name}).out.trimmed());
    }

private slots:
    void initTestCase()
    {
        // As a child subreaper, this process inherits the orphans of its children. The daemon that
        // detaches from tarnel-session becomes reapable here with waitpid at the end of the last
        // test.
        QVERIFY(::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0);
        // Both paths come from the environment. Only the config file is checked to exist; a bad
        // cpack path shows up as "cannot start" in built.err.
        const QString cpack = qEnvironmentVariable("TARNEL_CPACK");
        const QString config = qEnvironmentVariable("TARNEL_CPACK_CONFIG");
        QVERIFY2(QFileInfo::exists(config), qPrintable(config));
        const QString out = testenv::scratch_dir() + QStringLiteral("/cpack");
        // Building the package gets 180 s instead of the default 60 s.
        const Run built = run(cpack,
                              {QStringLiteral("-G"), QStringLiteral("DEB"),
                               QStringLiteral("--config"), config, QStringLiteral("-B"), out},
                              180000);
        QVERIFY2(built.code == 0, built.out + built.err);
        // Exactly one matching package is expected. A second .deb in the output directory would
        // make the count 2 and fail here.
        const QStringList debs = QDir(out).entryList({QStringLiteral("tarnel-panel_*.deb")});
        QCOMPARE(debs.size(), 1);
        m_deb = out + QLatin1Char('/') + debs.first();

        m_root = testenv::scratch_dir() + QStringLiteral("/unpacked");
        // dpkg-deb -x only extracts the data files: no maintainer scripts and no dpkg database, so
        // the tree can be inspected without root.
        const Run x = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, m_root});
        QVERIFY2(x.code == 0, x.err);
        m_multiarch = multiarch();
        QVERIFY(!m_multiarch.isEmpty());
    }

    void control_fields()
    {
        QCOMPARE(field(QStringLiteral("Package")), QStringLiteral("tarnel-panel"));
        QCOMPARE(field(QStringLiteral("Version")), QStringLiteral("1.1.0"));
        const QString arch = QString::fromLatin1(
            run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).out.trimmed());
        // The package must be built for the architecture the host's dpkg reports.
        QCOMPARE(field(QStringLiteral("Architecture")), arch);
        const QStringList depends = package_names(field(QStringLiteral("Depends")));
        // Names come from package_names(), so a library package also passes when it appears only
        // as an alternative.
        for (const char *p : {"libqt5core5a", "libqt5gui5", "libqt5widgets5", "libqt5dbus5",
                              "libsqlite3-0", "libx11-6", "libxtst6", "libfakekey0"})
            QVERIFY2(depends.contains(QLatin1String(p)), p);
        const QStringList recommends = package_names(field(QStringLiteral("Recommends")));
        QVERIFY(recommends.contains(QStringLiteral("fcitx")));
        QVERIFY(recommends.contains(QStringLiteral("fcitx-module-kimpanel")));
        // fcitx 5 as the alternative, with the module that holds its kimpanel.
        const QString rec = field(QStringLiteral("Recommends"));
        // Checked on the raw text, because package_names() loses which names are alternatives of
        // one another.
        QVERIFY2(rec.contains(QStringLiteral("fcitx-module-kimpanel | fcitx5-modules")),
                 qPrintable(rec));
        // The package's own library needs the loader cache refreshed.
        const Run triggers = run(QStringLiteral("dpkg-deb"),
                                 {QStringLiteral("-I"), m_deb, QStringLiteral("triggers")});
        // The package's triggers control file must activate ldconfig.
        QVERIFY(triggers.out.contains("activate-noawait ldconfig"));
    }

    // Each row is a path relative to the unpacked root and whether it must be executable; the
    // lambda defaults to false.
    void installed_files_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("executable");
        const auto row = [](const QString &p, bool x = false) {
            QTest::newRow(qPrintable(p)) << p << x;
        };
        row(QStringLiteral("usr/bin/tarnel-panel"), true);
        row(QStringLiteral("usr/bin/tarnel-first-run"), true);
        row(QStringLiteral("usr/bin/tarnel-session"), true);
        row(QStringLiteral("etc/xdg/autostart/tarnel-panel.desktop"));
        row(QStringLiteral("usr/share/applications/tarnel-panel.desktop"));
        for (const char *s : {"letter", "enter", "back", "recode", "space", "empty"})
            row(QStringLiteral("usr/share/tarnel/sound/%1.wav").arg(QLatin1String(s)));
        for (const char *s :
             {"skin/default/skin.ini", "skin/default/full@2x.png", "skin/dark/skin.ini",
              "skin/dark/full.png", "skin/dark/full@2x.png", "data/mb/default/corelex.mb",
              "data/mb/default/attach.mb", "data/dict/青禾汉语词典.db", "help/help.html",
              "data/setting_tips.txt", "data/quick_table.txt", "data/user_word.txt"})
            row(QStringLiteral("usr/share/tarnel/skel/") + QString::fromUtf8(s));
        // Each size gives two rows, the plain directory and the "@2" one: 8 sizes, 16 files.
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            row(QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/tarnel.png").arg(size));
            row(QStringLiteral("usr/share/icons/hicolor/%1x%1@2/apps/tarnel.png").arg(size));
        }
        row(QStringLiteral("usr/share/doc/tarnel-panel/copyright"));
    }

    void installed_files()
    {
        QFETCH(QString, path);
        QFETCH(bool, executable);
        // QFileInfo follows symlinks here. The file must be non-empty and its executable bit must
        // match exactly, so a data file with the bit set fails too.
        const QFileInfo info(m_root + QLatin1Char('/') + path);
        QVERIFY2(info.isFile(), qPrintable(path));
        QVERIFY(info.size() > 0);
        QCOMPARE(info.isExecutable(), executable);
    }

    void layout_of_the_tree()
    {
        // The conversion library: the real file and its soname link.
        const QString lib = m_root + QStringLiteral("/usr/lib/") + m_multiarch +
                            QStringLiteral("/libtarnelConversionTool.so.1");
        // The .so.1 name must be a link to a real file, and readelf must show that same name as
        // the library's SONAME.
        QVERIFY2(QFileInfo(lib).isSymLink(), qPrintable(lib));
        QVERIFY(QFileInfo(QFileInfo(lib).symLinkTarget()).isFile());
        const Run soname = run(QStringLiteral("readelf"), {QStringLiteral("-d"), lib});
        QVERIFY(soname.out.contains("[libtarnelConversionTool.so.1]"));
        // The unversioned link is for building against the library, not for
        // running the panel.
        QVERIFY(!QFileInfo(lib.chopped(2)).exists() && !QFileInfo(lib.chopped(2)).isSymLink());

        // Nothing outside /usr and /etc, no build-tree leftovers, no static
        // archives, and no test or benchmark program.
        QDirIterator it(m_root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        // Walks every entry, directories and hidden files included, at any depth.
        while (it.hasNext()) {
            const QString rel = QDir(m_root).relativeFilePath(it.next());
            // Paths are relative to the root, e.g. "usr/bin/tarnel-panel", so the top-level "usr"
            // and "etc" directories pass as well.
            QVERIFY2(rel.startsWith(QLatin1String("usr")) || rel.startsWith(QLatin1String("etc")),
                     qPrintable(rel));
            QVERIFY2(!rel.endsWith(QLatin1String(".a")), qPrintable(rel));
            // Matched anywhere in the path, so a directory or file name containing "tst_" or
            // "bench" fails.
            QVERIFY2(!rel.contains(QLatin1String("tst_")) && !rel.contains(QLatin1String("bench")),
                     qPrintable(rel));
            // Only regular files are read, not links. None may contain the build tree's
            // "/generated" path, which would not exist on a user's machine.
            if (it.fileInfo().isFile() && !it.fileInfo().isSymLink())
                QVERIFY2(!testenv::read_file(it.filePath())
                              .contains(testenv::build_dir().toUtf8() + "/generated"),
                         qPrintable(rel));
        }

        // Every picture and style sheet the help page names is shipped next
        // to it (a renamed screenshot would leave a hole in the page).
        const QString help = m_root + QStringLiteral("/usr/share/tarnel/skel/help/");
        const QString page =
            QString::fromUtf8(testenv::read_file(help + QStringLiteral("help.html")));
        // Captures quoted src or href values containing no '#', ':' or quote. Anchors and
        // references with a scheme are left out; each remaining relative path must exist under
        // help/.
        const QRegularExpression ref(QStringLiteral("(?:src|href)=\"([^\"#:]+)\""));
        int refs = 0;
        for (auto m = ref.globalMatch(page); m.hasNext(); ++refs) {
            const QString file = m.next().captured(1);
            QVERIFY2(QFileInfo(help + file).isFile(), qPrintable(file));
        }
        // At least 10 references must be found, so a page without its pictures, or a pattern that
        // matches nothing, cannot pass with zero checks.
        QVERIFY(refs >= 10);

        // Both desktop entries start the launcher, which is in the package,
        // and name the icon that is.
        for (const QString &entry :
             {QStringLiteral("etc/xdg/autostart/tarnel-panel.desktop"),
              QStringLiteral("usr/share/applications/tarnel-panel.desktop")}) {
            // Read as INI; each entry's keys sit under the "Desktop Entry" group.
            QSettings desktop(m_root + QLatin1Char('/') + entry, QSettings::IniFormat);
            desktop.beginGroup(QStringLiteral("Desktop Entry"));
            QCOMPARE(desktop.value(QStringLiteral("Type")).toString(),
                     QStringLiteral("Application"));
            QCOMPARE(desktop.value(QStringLiteral("Exec")).toString(),
                     QStringLiteral("tarnel-session"));
            QCOMPARE(desktop.value(QStringLiteral("Icon")).toString(), QStringLiteral("tarnel"));
        }
    }

    void every_needed_library_comes_from_a_dependency()
    {
        // Whatever the programs link, a package listed in Depends must bring
        // it; a new library linked without updating the list fails here.
        const QStringList depends = package_names(field(QStringLiteral("Depends")));
        // Checked: the two programs and the first shared library file found under
        // usr/lib/<multiarch>.
        QStringList programs{m_root + QStringLiteral("/usr/bin/tarnel-panel"),
                             m_root + QStringLiteral("/usr/bin/tarnel-first-run")};
        programs << QDir(m_root + QStringLiteral("/usr/lib/") + m_multiarch)
                        .entryInfoList({QStringLiteral("*.so.*")}, QDir::Files)
                        .first()
                        .absoluteFilePath();
        // Uses /sbin/ldconfig when present, otherwise whatever ldconfig is on PATH.
        const QString ldconfig = QFileInfo::exists(QStringLiteral("/sbin/ldconfig"))
                                     ? QStringLiteral("/sbin/ldconfig")
                                     : QStringLiteral("ldconfig");
        // `ldconfig -p` prints the loader cache as lines of the form "\tname (flags) => path".
        const QByteArray cache = run(ldconfig, {QStringLiteral("-p")}).out;
        QSet<QString> checked;
        for (const QString &program : programs) {
            const Run elf = run(QStringLiteral("readelf"), {QStringLiteral("-d"), program});
            QVERIFY2(elf.code == 0, elf.err);
            // readelf -d prints each dependency as "(NEEDED) Shared library: [name]"; the bracket
            // content is captured.
            const QRegularExpression needed(QStringLiteral("\\(NEEDED\\).*\\[(.+)\\]"));
            auto m = needed.globalMatch(QString::fromUtf8(elf.out));
            while (m.hasNext()) {
                const QString so = m.next().captured(1);
                // Sanitizer builds link their runtimes; a release never does.
                static const QRegularExpression sanitizer(
                    QStringLiteral("^lib(a|t|l|ub|hwa)san\\.so"));
                // Skipped: the package's own library, sanitizer runtimes, and names already
                // checked. The set spans all programs, so a library they share is looked up once.
                if (so.startsWith(QLatin1String("libtarnelConversionTool")) ||
                    sanitizer.match(so).hasMatch() || checked.contains(so))
                    continue;
                checked.insert(so);
                // The library as the loader finds it, then its owner.
                const QRegularExpression line(QStringLiteral("\\t") +
                                              QRegularExpression::escape(so) +
                                              QStringLiteral(" \\(([^)]*)\\) => (\\S+)"));
                const auto hit = line.match(QString::fromUtf8(cache));
                QVERIFY2(hit.hasMatch(), qPrintable(so));
                // Resolving links gives the real file, which is what dpkg records as owned.
                const QString path = QFileInfo(hit.captured(2)).canonicalFilePath();
                Run owner = run(QStringLiteral("dpkg"), {QStringLiteral("-S"), path});
                // Where /lib is a link to /usr/lib, dpkg may have the file registered under /lib.
                // mid(4) drops the leading "/usr" and asks again.
                if (owner.code != 0 && path.startsWith(QLatin1String("/usr/lib/")))
                    owner = run(QStringLiteral("dpkg"), {QStringLiteral("-S"), path.mid(4)});
                QVERIFY2(owner.code == 0, qPrintable(so + QStringLiteral(" at ") + path));
                // dpkg -S prints "package[:arch]: path". The text before the first colon is the
                // package name.
                const QString pkg = QString::fromUtf8(owner.out).section(QLatin1Char(':'), 0, 0);
                QVERIFY2(
                    depends.contains(pkg),
                    qPrintable(
                        QStringLiteral("%1 comes from %2, which is not in Depends").arg(so, pkg)));
            }
        }
        // At least 8 distinct libraries must have been checked, so a readelf or regex failure that
        // finds nothing does not pass.
        QVERIFY(checked.size() >= 8);
    }

    // `apt-get -s` only simulates. Recommends are left out, so only Depends must resolve against
    // the host's package lists.
    void apt_accepts_the_dependencies()
    {
        // A dry run of what a user types: apt must find every dependency.
        const Run apt = run(QStringLiteral("apt-get"),
                            {QStringLiteral("install"), QStringLiteral("-s"),
                             QStringLiteral("--no-install-recommends"), m_deb},
                            120000);
        QVERIFY2(apt.code == 0, apt.out + apt.err);
        QVERIFY(apt.out.contains("tarnel-panel"));
    }

    void dpkg_installs_and_removes_cleanly()
    {
        // Without root the test is skipped, not failed.
        if (::geteuid() != 0)
            QSKIP("dpkg --root needs root: run the suite as root to install the package into a scratch root");
        // An empty dpkg database: dependencies are checked against the real
        // system by the apt dry run above, here only the unpacking counts.
        const QString root = testenv::scratch_dir() + QStringLiteral("/dpkgroot");
        // Builds the dpkg admin directory of a scratch root. Empty status and available files make
        // an empty database.
        for (const char *d :
             {"/var/lib/dpkg/info", "/var/lib/dpkg/updates", "/var/lib/dpkg/triggers"})
            QVERIFY(QDir().mkpath(root + QLatin1String(d)));
        QVERIFY(testenv::write_file(root + QStringLiteral("/var/lib/dpkg/status"), ""));
        QVERIFY(testenv::write_file(root + QStringLiteral("/var/lib/dpkg/available"), ""));
        // --force-depends because the empty database has none of the dependencies.
        // --force-script-chrootless runs the maintainer scripts without a chroot. --no-triggers
        // leaves the ldconfig trigger pending.
        const QStringList base{QStringLiteral("--root=") + root, QStringLiteral("--force-depends"),
                               QStringLiteral("--force-script-chrootless"),
                               QStringLiteral("--no-triggers")};
        const Run install =
            run(QStringLiteral("dpkg"), base + QStringList{QStringLiteral("-i"), m_deb});
        QVERIFY2(install.code == 0, install.out + install.err);
        QVERIFY(
            QFileInfo(root + QStringLiteral("/etc/xdg/autostart/tarnel-panel.desktop")).isFile());
        QVERIFY(QFileInfo(root + QStringLiteral("/usr/share/tarnel/skel/skin/default/skin.ini"))
                    .isFile());
        const Run listed =
            run(QStringLiteral("dpkg"), {QStringLiteral("--root=") + root, QStringLiteral("-L"),
                                         QStringLiteral("tarnel-panel")});
        // dpkg -L lists the files the scratch database recorded for the package.
        QVERIFY(listed.out.contains("/usr/bin/tarnel-panel"));

        const Run remove =
            run(QStringLiteral("dpkg"),
                base + QStringList{QStringLiteral("--purge"), QStringLiteral("tarnel-panel")});
        // --purge removes the package and its conffiles. The checks below cover a program, the
        // shared data directory and the autostart entry under /etc.
        QVERIFY2(remove.code == 0, remove.out + remove.err);
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/usr/bin/tarnel-panel")));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/usr/share/tarnel")));
        QVERIFY(
            !QFileInfo::exists(root + QStringLiteral("/etc/xdg/autostart/tarnel-panel.desktop")));
    }

    void session_start_from_the_autostart_entry()
    {
        // A user whose data directory is empty apart from one word of their
        // own: logging in must fill in the rest and keep that word.
        const QString data = testenv::data_dir();
        QVERIFY(testenv::write_file(data + QStringLiteral("/data/user_word.txt"), "mine\n"));

        QSettings entry(m_root + QStringLiteral("/etc/xdg/autostart/tarnel-panel.desktop"),
                        QSettings::IniFormat);
        // The Exec line of the unpacked autostart entry is run through /bin/sh -c, as a session
        // would start it.
        const QString exec = entry.value(QStringLiteral("Desktop Entry/Exec")).toString();
        QVERIFY(!exec.isEmpty());

        // The session finds the programs on PATH as it would in /usr/bin.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The unpacked bin directory goes first on PATH, and LD_LIBRARY_PATH points at the
        // unpacked library directory. The programs and the conversion library from the package are
        // used, not any installed copies.
        env.insert(QStringLiteral("PATH"),
                   m_root + QStringLiteral("/usr/bin:") + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("LD_LIBRARY_PATH"),
                   m_root + QStringLiteral("/usr/lib/") + m_multiarch);
        const Run login = run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), exec}, 60000, env);
        // The panel detaches: the session's command returns at once.
        QVERIFY2(login.code == 0, login.out + login.err);
        // The detached panel gets 15 s to register its service on the session bus.
        QVERIFY(testenv::wait_until(host_service_up, 15000));
        // Unreadable or empty pid file content converts to 0 and fails the check. kill with signal
        // 0 only tests that the process exists.
        const pid_t daemon =
            pid_t(testenv::read_file(QStringLiteral("/tmp/fcitx-tarnel.pid")).trimmed().toLong());
        QVERIFY(daemon > 0 && ::kill(daemon, 0) == 0);

        QVERIFY(QFileInfo(data + QStringLiteral("/skin/default/skin.ini")).isFile());
        QVERIFY(QFileInfo(data + QStringLiteral("/data/mb/default/corelex.mb")).isFile());
        QVERIFY(QFileInfo(data + QStringLiteral("/data/mb/default/attach.mb")).isFile());
        QVERIFY(QFileInfo(data + QStringLiteral("/help/help.html")).isFile());
        QCOMPARE(testenv::read_file(data + QStringLiteral("/data/user_word.txt")),
                 QByteArray("mine\n"));
        // The panel started on the shipped lexicon, its skin following the
        // desktop (a shipped skin either way).
        QVERIFY(testenv::wait_until(
            [&] { return QFileInfo::exists(data + QStringLiteral("/config/config.ini")); }, 10000));
        // config.ini is waited for above, because the panel writes it after the session command
        // has already returned.
        QSettings config(data + QStringLiteral("/config/config.ini"), QSettings::IniFormat);
        QCOMPARE(config.value(QStringLiteral("Ui/curSkinId")).toString(),
                 QStringLiteral("follow/desktop"));
        QCOMPARE(config.value(QStringLiteral("Misc/curUsedLexicon")).toString(),
                 QStringLiteral("default"));

        // The echo call proves the panel answers on the bus before it is told to exit.
        QDBusInterface host{QLatin1String(kHostServiceName), QLatin1String(kHostObjectPath),
                            QLatin1String(kHostInterfaceName)};
        const QDBusReply<QString> echo =
            host.call(QStringLiteral("slot_dbus_test"), QStringLiteral("up"));
        QVERIFY2(echo.isValid(), qPrintable(echo.error().message()));
        host.call(QStringLiteral("slot_dbus_panel_exit"));
        // Stays -1 until the daemon has been reaped.
        int status = -1;
        QVERIFY(testenv::wait_until(
            [&] {
                int s = 0;
                // WNOHANG keeps the predicate from blocking. The daemon can be reaped here only
                // because the subreaper set in initTestCase made it a child.
                if (::waitpid(daemon, &s, WNOHANG) != daemon)
                    return false;
                // A normal exit gives its code; death by a signal gives 128 plus the signal
                // number, e.g. 143 for SIGTERM, which fails the comparison with 0.
                status = WIFEXITED(s) ? WEXITSTATUS(s) : 128 + WTERMSIG(s);
                return true;
            },
            15000));
        QCOMPARE(status, 0);
        // After exit the service name must no longer be registered.
        QVERIFY(!host_service_up());
        const QByteArray log = testenv::read_file(data + QStringLiteral("/log.txt"));
        // The panel's log must not contain "open failed!".
        QVERIFY(!log.contains("open failed!"));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no widgets or display needed.
QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
