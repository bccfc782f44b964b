// The atomic file writer that the converter and the panel's own files share
// (src/common/atomicfile.h): the destination is replaced whole or left as it
// was, whatever goes wrong on the way, and no temporary file stays behind.
// A full disk is a file-size limit (testenv::DiskFull).
#include "common/atomicfile.h"
#include "testenv.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>

namespace {

mode_t mode_of(const QString &path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

mode_t umask_now()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

QByteArray local(const QString &path)
{
    return QFile::encodeName(path);
}

} // namespace

class TestAtomicFile : public QObject
{
    Q_OBJECT

    QString m_dir;

    QString path(const QString &name) const { return m_dir + QLatin1Char('/') + name; }
    // Every name in the directory, hidden ones included.
    QStringList names() const
    {
        return QDir(m_dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                     QDir::Name);
    }

private slots:
    void init()
    {
        m_dir = testenv::scratch_dir() + QStringLiteral("/atomic");
        QDir(m_dir).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir));
    }

    void replace_data()
    {
        QTest::addColumn<QString>("before"); // "": no file; "dir"; "link"; else a file's mode
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("sizeLimit"); // 0: none
        QTest::addColumn<int>("expectedErrno");
        QTest::addColumn<QString>("expectedError");
        QTest::addColumn<int>("expectedMode");
        const int fresh = int(0666 & ~umask_now());
        // clang-format off
        QTest::newRow("new file")             << ""     << "t.txt" << 0 << 0 << "" << fresh;
        QTest::newRow("replaced, mode 0600")  << "0600" << "t.txt" << 0 << 0 << "" << 0600;
        QTest::newRow("replaced, mode 0444")  << "0444" << "t.txt" << 0 << 0 << "" << 0444;
        QTest::newRow("replaced, mode 0640")  << "0640" << "t.txt" << 0 << 0 << "" << 0640;
        // A link is replaced by the new file; the file it named stays.
        QTest::newRow("link replaced")        << "link" << "t.txt" << 0 << 0 << "" << fresh;
        QTest::newRow("directory missing")    << ""     << "no/such/t.txt" << 0 << ENOENT
                                              << "cannot create a file in \"%1/no/such\": " << 0;
        QTest::newRow("full disk")            << "0644" << "t.txt" << 4096 << EFBIG
                                              << "cannot write \"%1/.t.txt." << 0;
        QTest::newRow("a directory in place") << "dir"  << "t.txt" << 0 << EISDIR
                                              << "cannot replace \"%1/t.txt\": " << 0;
        QTest::newRow("names no file")        << ""     << "t.txt/" << 0 << EISDIR
                                              << "\"%1/t.txt/\" names no file" << 0;
        // clang-format on
    }
    void replace()
    {
        QFETCH(QString, before);
        QFETCH(QString, target);
        QFETCH(int, sizeLimit);
        QFETCH(int, expectedErrno);
        QFETCH(QString, expectedError);
        QFETCH(int, expectedMode);
        const QString dest = path(target);
        const QByteArray old("the old content\n");
        if (before == "dir") {
            QVERIFY(QDir().mkpath(path("t.txt/inside")));
        } else if (before == "link") {
            QVERIFY(testenv::write_file(path("elsewhere.txt"), old));
            QVERIFY(QFile::link(path("elsewhere.txt"), dest));
        } else if (!before.isEmpty()) {
            QVERIFY(testenv::write_file(dest, old));
            QCOMPARE(::chmod(QFile::encodeName(dest).constData(), before.toUInt(nullptr, 8)), 0);
        }
        const QStringList namesBefore = names();
        const QByteArray content = QByteArray(64 * 1024, 'n') + "\n";

        AtomicFile file;
        std::string err;
        bool ok = file.open(local(dest).constData(), err);
        if (ok) {
            // The limit holds for the writes only: the failure must stick
            // and keep commit() from renaming a part into place.
            testenv::DiskFull full(sizeLimit > 0 ? rlim_t(sizeLimit) : RLIM_INFINITY);
            QVERIFY(full.ok());
            file.write(content.constData(), std::size_t(content.size()));
        }
        ok = ok && file.commit(AtomicFile::Sync::ToDisk, err);

        QCOMPARE(ok, expectedErrno == 0);
        QCOMPARE(file.error_number(), expectedErrno);
        if (ok) {
            QCOMPARE(err, std::string());
            QCOMPARE(testenv::read_file(dest), content);
            QCOMPARE(int(mode_of(dest) & 07777), expectedMode);
            QVERIFY(S_ISREG(mode_of(dest)));
        } else {
            const QString message = QString::fromStdString(err);
            QVERIFY2(message.startsWith(expectedError.arg(m_dir)), qPrintable(message));
            if (before == "dir")
                QVERIFY(QFileInfo(dest).isDir());
            else if (!before.isEmpty())
                QCOMPARE(testenv::read_file(dest), old);
        }
        if (before == "link")
            QCOMPARE(testenv::read_file(path("elsewhere.txt")), old);
        // Nothing left beside the destination but what was there, and the
        // destination itself when it is new.
        QStringList expected = namesBefore;
        if (ok && before.isEmpty())
            expected << target;
        expected.sort();
        QCOMPARE(names(), expected);
    }

    // Until commit() the destination is the old file, and an object given
    // up without commit() takes its temporary file with it.
    void given_up_before_commit()
    {
        QVERIFY(testenv::write_file(path("t.txt"), "old\n"));
        {
            AtomicFile file;
            std::string err;
            QVERIFY(file.open(local(path("t.txt")).constData(), err));
            QVERIFY(file.write("new\n", 4));
            QCOMPARE(names().size(), 2);
            QVERIFY(names().first().startsWith(".t.txt."));
            QCOMPARE(testenv::read_file(path("t.txt")), QByteArray("old\n"));
        }
        QCOMPARE(names(), QStringList{"t.txt"});
        QCOMPARE(testenv::read_file(path("t.txt")), QByteArray("old\n"));
    }

    // The converter leaves room for a header, writes the body, then the
    // header at the start.
    void header_written_after_the_body()
    {
        AtomicFile file;
        std::string err;
        QVERIFY(file.open(local(path("t.mb")).constData(), err));
        QVERIFY(file.seek(4));
        QVERIFY(file.write("body", 4));
        QVERIFY(file.write_at(0, "head", 4));
        QVERIFY(file.write("tail", 4));
        QVERIFY(file.commit(AtomicFile::Sync::None, err));
        QCOMPARE(testenv::read_file(path("t.mb")), QByteArray("headbodytail"));
    }
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
