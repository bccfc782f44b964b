/*
 * Tests the copy of a skeleton data tree into a target directory, both through
 * first_run_copy_skeleton and through the tarnel-first-run tool. The function's report counts
 * files copied and files kept and lists errors. Files already present at the target are kept
 * untouched, and one bad source file does not stop the others. The tool is run as a separate
 * process; its combined output and exit code are checked, and its target is the test's data
 * directory.
 */
#include "app/firstrun.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

class TestFirstRun : public QObject
{
    Q_OBJECT

    QString m_skel, m_target;

    static QString run_tool(const QStringList &args, int *exitCode, const QString &cwd = {})
    {
        QProcess p;
        if (!cwd.isEmpty())
            p.setWorkingDirectory(cwd);
        p.start(testenv::bin_dir() + "/tarnel-first-run", args);
        // On timeout the exit code is left as the caller set it, which is why callers preset it.
        if (!p.waitForFinished(30000))
            return QStringLiteral("<timeout>");
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return QString::fromUtf8(p.readAllStandardError() + p.readAllStandardOutput());
    }

private slots:
    void init()
    {
        m_skel = testenv::scratch_dir() + "/skel";
        m_target = testenv::scratch_dir() + "/target";
        QDir(m_skel).removeRecursively();
        QDir(m_target).removeRecursively();
        // The skeleton holds three files and an empty backup/ directory, so a full copy counts 3.
        testenv::write_file(m_skel + "/config/config.ini", "[Misc]\n");
        testenv::write_file(m_skel + "/data/mb/default/corelex.mb", "core");
        testenv::write_file(m_skel + "/skin/default/skin.ini", "[skin]\n");
        QDir().mkpath(m_skel + "/backup");
        // The skin file is read-only, so the copy's permissions can be checked below.
        QFile::setPermissions(m_skel + "/skin/default/skin.ini",
                              QFile::ReadOwner | QFile::ReadOther);
    }

    void copies_missing_and_never_overwrites()
    {
        testenv::write_file(m_target + "/config/config.ini", "mine");
        const FirstRunReport r = first_run_copy_skeleton(m_skel, m_target);
        QVERIFY2(r.ok(), qPrintable(r.errors.join('\n')));
        // config.ini already exists at the target, so only 2 of the 3 files are copied and 1 is
        // kept.
        QCOMPARE(r.copied, 2);
        QCOMPARE(r.kept, 1);
        QCOMPARE(testenv::read_file(m_target + "/config/config.ini"), QByteArray("mine"));
        QCOMPARE(testenv::read_file(m_target + "/data/mb/default/corelex.mb"), QByteArray("core"));
        QVERIFY(QFileInfo(m_target + "/backup").isDir());
        // The user may change the copy of a read-only installed file.
        QVERIFY(QFileInfo(m_target + "/skin/default/skin.ini").permission(QFile::WriteOwner));

        // A second run finds everything in place and changes nothing.
        testenv::write_file(m_target + "/data/mb/default/corelex.mb", "edited");
        const FirstRunReport again = first_run_copy_skeleton(m_skel, m_target);
        QVERIFY(again.ok());
        QCOMPARE(again.copied, 0);
        // All three now exist, including the edited corelex.mb, which is kept rather than
        // overwritten.
        QCOMPARE(again.kept, 3);
        QCOMPARE(testenv::read_file(m_target + "/data/mb/default/corelex.mb"),
                 QByteArray("edited"));
    }

    void a_dangling_link_of_the_user_is_kept()
    {
        QDir().mkpath(m_target + "/config");
        // A link to a missing file counts as present: it is kept and not followed, so nothing is
        // created at its target.
        QVERIFY(QFile::link(m_target + "/nowhere", m_target + "/config/config.ini"));
        const FirstRunReport r = first_run_copy_skeleton(m_skel, m_target);
        QVERIFY(r.ok());
        QVERIFY(QFileInfo(m_target + "/config/config.ini").isSymLink());
        QVERIFY(!QFile::exists(m_target + "/nowhere"));
    }

    void unreadable_source_is_a_clear_error_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("missing") << "/no/such/skeleton";
        QTest::newRow("a file") << "FILE";
    }
    void unreadable_source_is_a_clear_error()
    {
        QFETCH(QString, source);
        // Replaces the marker with a plain file, so the source exists but is not a directory.
        if (source == QLatin1String("FILE")) {
            source = testenv::scratch_dir() + "/plain";
            testenv::write_file(source, "x");
        }
        const FirstRunReport r = first_run_copy_skeleton(source, m_target);
        QCOMPARE(r.errors.size(), 1);
        QVERIFY(r.errors.first().contains(source));
        QCOMPARE(r.copied, 0);

        int code = 0;
        const QString out = run_tool({"--from", source}, &code);
        // The tool exits 1 when the skeleton cannot be read.
        QCOMPARE(code, 1);
        QVERIFY2(
            out.contains(QStringLiteral("cannot read the skeleton directory \"%1\"").arg(source)),
            qPrintable(out));
    }

    void one_unreadable_file_does_not_stop_the_rest()
    {
        // A dangling link inside the skeleton cannot be read. It yields one error naming it, and
        // the other three files are still copied.
        QVERIFY(QFile::link(m_skel + "/gone", m_skel + "/data/broken.txt"));
        const FirstRunReport r = first_run_copy_skeleton(m_skel, m_target);
        QCOMPARE(r.errors.size(), 1);
        QVERIFY(r.errors.first().contains("broken.txt"));
        QCOMPARE(r.copied, 3);
    }

    void tool_fills_the_data_directory_from_the_built_skeleton()
    {
        // The skeleton generated by the build, which includes the dictionary database checked
        // below.
        const QString skel = testenv::build_dir() + "/generated/skel";
        QDir(testenv::data_dir()).removeRecursively();
        int code = -1;
        const QString out = run_tool({"--from", skel}, &code);
        QCOMPARE(code, 0);
        QVERIFY2(QFile::exists(testenv::data_dir() + "/data/dict/青禾汉语词典.db"),
                 qPrintable(out));
        for (const char *d : {"backup", "config", "data/mb", "skin"})
            QVERIFY2(QFileInfo(testenv::data_dir() + "/" + d).isDir(), d);
        // An unknown option prints usage and exits 2.
        QCOMPARE(run_tool({"--bogus"}, &code).contains("usage"), true);
        QCOMPARE(code, 2);
    }

    void tool_takes_a_source_relative_to_the_current_directory()
    {
        QDir(testenv::data_dir()).removeRecursively();
        int code = -1;
        // The relative "skel" resolves against the working directory, the scratch directory where
        // init() built the skeleton.
        const QString out = run_tool({"--from", "skel"}, &code, testenv::scratch_dir());
        QCOMPARE(code, 0);
        QVERIFY2(QFile::exists(testenv::data_dir() + "/config/config.ini"), qPrintable(out));
        QVERIFY(QFile::exists(testenv::data_dir() + "/data/mb/default/corelex.mb"));
        // The source is not resolved against the data directory, which would have created a skel/
        // there.
        QVERIFY(!QFileInfo::exists(testenv::data_dir() + "/skel"));
    }
};

QTEST_GUILESS_MAIN(TestFirstRun)
#include "tst_firstrun.moc"
