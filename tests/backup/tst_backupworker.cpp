/*
 * Tests the worker that writes one archive from the lexicon, code tables and settings and restores
 * files from it. Every case runs the worker on the test thread and reads the one result it
 * signals: 100 on success, -1 on failure. Backups are checked byte for byte against the fixture's
 * build_archive. Restores are checked through a snapshot of the data directory, so a failure must
 * leave every file, and every directory, as it was. Each test starts from an empty data directory
 * that holds only data/ and config/, and the archive path is cleared first.
 */
#include "backup/backupworker.h"
#include "backupfixture.h"
#include "settings/settings.h"
#include "testenv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <cerrno>
#include <cstring>

using namespace backupfixture;

namespace {
// The store no longer takes a name that leads out of data/mb/; the backup's
// own check stands behind it, so such a name is put in place here directly.
struct LexiconNamePoke : Settings
{
    static void put(const QString &name)
    {
        // Holds the same mutex as the setting itself while assigning, so no reader on another
        // thread sees a half-written name.
        QMutexLocker lock(&lexicon_name_mutex());
        g_settingLexiconName = name;
    }
};
} // namespace

class TestBackupWorker : public QObject
{
    Q_OBJECT

    QString m_archive;

    // Runs one operation on the calling thread and returns its result; the
    // result signal must come exactly once.
    static int run(int op, const QString &path)
    {
        // A fresh worker for each call, so no failure state from an earlier operation is carried
        // into this result.
        BackupWorker w;
        QSignalSpy spy(&w, &BackupWorker::signal_process_updated);
        w.set_op_param(op, path);
        w.slot_start_work();
        // Tells a missing or repeated signal apart from a real result: no signal gives -1000 and
        // two give -1002. Both lie far from 100 and -1, so a QCOMPARE against either shows what
        // went wrong.
        if (spy.count() != 1)
            return -1000 - spy.count();
        // The first signal argument echoes the operation. A mismatch returns -2000.
        if (spy.at(0).at(0).toInt() != op)
            return -2000;
        return spy.at(0).at(1).toInt();
    }

    static bool set_lexicon(const QString &name)
    {
        // The store may refuse a name. Reading it back shows whether it took, which is why every
        // caller wraps this in QVERIFY.
        Settings::save_cur_used_lexicon_to_file(name);
        return Settings::get_cur_used_lexicon() == name;
    }

    static void set_field(QByteArray &archive, int offset, qint32 value)
    {
        // QDataStream writes the qint32 big-endian at the offset, overwriting four bytes in place.
        QDataStream s(&archive, QIODevice::ReadWrite);
        s.device()->seek(offset);
        s << value;
    }

    static void clear_data_dir()
    {
        QDir(testenv::data_dir()).removeRecursively();
        // config/ has to exist again after the wipe, because a restore with no config/ fails and
        // writes nothing (see unopenable_destination_fails_and_replaces_nothing).
        QDir().mkpath(testenv::data_dir() + "/data");
        QDir().mkpath(testenv::data_dir() + "/config");
    }

private slots:
    void initTestCase()
    {
        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();
    }

    void init()
    {
        clear_data_dir();
        m_archive = testenv::scratch_dir() + "/t.bak";
        QFile::remove(m_archive);
    }

    void backup_matches_format_byte_for_byte_data()
    {
        QTest::addColumn<QString>("lexicon");
        QTest::newRow("chinese name") << QStringLiteral("我的词库");
        QTest::newRow("default") << QStringLiteral("default");
        // 127 bytes is the longest name accepted. 128 is refused both by backup and by restore in
        // the rows below.
        QTest::newRow("127 bytes") << QString(127, QLatin1Char('n'));
    }
    void backup_matches_format_byte_for_byte()
    {
        QFETCH(QString, lexicon);
        const Home h = sample_home(lexicon);
        QVERIFY(set_lexicon(lexicon));
        write_home(h);
        QCOMPARE(run(0, m_archive), 100);
        const QByteArray archive = testenv::read_file(m_archive);
        // The fixture builds the expected bytes independently of the worker, so any change to the
        // writer's layout fails here.
        QCOMPARE(archive, build_archive(lexicon.toUtf8(), h.contents()));
        // Checks the leading magic directly, so a mistake shared by build_archive and the worker
        // cannot hide it.
        QVERIFY(archive.startsWith(QByteArray::fromHex("0018B10C")));
        // The archive is 28 fixed bytes plus the UTF-8 name plus each piece. For "default" with
        // pieces totalling N, that is 35 + N.
        qint64 sum = 28 + lexicon.toUtf8().size();
        for (const QByteArray &c : h.contents())
            sum += c.size();
        QCOMPARE(archive.size(), sum);
    }

    void backup_with_missing_pieces_data()
    {
        QTest::addColumn<int>("missing");
        QTest::addColumn<int>("result");
        QTest::newRow("user words") << 2 << 100;
        QTest::newRow("quick table") << 3 << 100;
        QTest::newRow("pinyin table") << 1 << 100;
        // Only piece 0 missing makes the backup report -1. The archive is still written in full in
        // that case, as the comparison after run shows.
        QTest::newRow("wubi table") << 0 << -1;
    }
    void backup_with_missing_pieces()
    {
        QFETCH(int, missing);
        QFETCH(int, result);
        Home h = sample_home();
        QList<QByteArray> pieces = h.contents();
        // The missing piece is expected as an empty array, both in the archive and after
        // restoring.
        pieces[missing] = QByteArray();
        QVERIFY(set_lexicon(h.lexicon));
        write_home(h);
        QVERIFY(QFile::remove(testenv::data_dir() + "/" + h.relPaths().at(missing)));
        QCOMPARE(run(0, m_archive), result);
        // Complete either way, with size 0 for the missing piece...
        QCOMPARE(testenv::read_file(m_archive), build_archive(h.lexicon.toUtf8(), pieces));

        // ...and it restores the pieces it has into a fresh home.
        clear_data_dir();
        // The same archive is then restored into an emptied home. The pieces that were present
        // come back with their contents.
        QCOMPARE(run(1, m_archive), 100);
        for (int i = 0; i < pieces.size(); ++i)
            QCOMPARE(testenv::read_file(testenv::data_dir() + "/" + h.relPaths().at(i)),
                     pieces.at(i));
    }

    void backup_to_unwritable_place_fails()
    {
        QVERIFY(set_lexicon(sample_home().lexicon));
        write_home(sample_home());
        // The parent directories do not exist, so the archive cannot be created.
        QCOMPARE(run(0, testenv::scratch_dir() + "/no/such/dir/x.bak"), -1);
    }

    void backup_refuses_unrestorable_name_data()
    {
        QTest::addColumn<QString>("lexicon");
        QTest::newRow("128 bytes") << QString(128, QLatin1Char('n'));
        QTest::newRow("43 chinese characters") << QString(43, QChar(0x8BCD)); // 129 bytes
        QTest::newRow("leaves data/mb") << QStringLiteral("../x");
        QTest::newRow("dot-dot") << QStringLiteral("..");
        // A null QString puts an empty name in place, which points at data/mb/ itself.
        QTest::newRow("empty") << QString();
    }
    void backup_refuses_unrestorable_name()
    {
        QFETCH(QString, lexicon);
        // Put straight into the setting, because set_lexicon would be refused for these names.
        LexiconNamePoke::put(lexicon);
        write_home(sample_home(lexicon));
        // The name is checked before anything is written, so no archive file appears at all.
        QCOMPARE(run(0, m_archive), -1);
        QVERIFY(!QFile::exists(m_archive));
        // Resets the name so the following tests do not start with the rejected one.
        QVERIFY(set_lexicon("default"));
    }

    void restore_round_trip_replaces_files_and_creates_lexicon_dir()
    {
        const Home h = sample_home();
        QVERIFY(set_lexicon(h.lexicon));
        write_home(h);
        QCOMPARE(run(0, m_archive), 100);

        // Old versions of the files are replaced; the lexicon directory is gone.
        QDir(testenv::data_dir() + "/data/mb").removeRecursively();
        testenv::write_file(testenv::data_dir() + "/data/user_word.txt",
                            QByteArray(20000, 'o')); // longer than the new one
        // A 20000-byte old file must end up equal to the shorter new contents. A write in place
        // would leave the old tail behind.
        QCOMPARE(run(1, m_archive), 100);
        const auto files = snapshot(testenv::data_dir());
        for (int i = 0; i < 5; ++i)
            QCOMPARE(files.value(h.relPaths().at(i)), h.contents().at(i));
        // Exactly the five restored files: no temporary copy is left next to them.
        QCOMPARE(files.size(), 5); // no temporary file left behind
    }

    void backup_write_failure_is_reported_and_keeps_old_archive()
    {
        const Home h = sample_home(QStringLiteral("lex"));
        QVERIFY(set_lexicon(h.lexicon));
        write_home(h);
        QVERIFY(testenv::write_file(m_archive, "an older archive"));
        int result = 0;
        {
            // The limit lasts only for this block, so the checks below and later tests run without
            // it.
            testenv::DiskFull full(8 * 1024); // below the archive's size
            QVERIFY(full.ok());
            result = run(0, m_archive);
        }
        QCOMPARE(result, -1);
        // The old archive survives intact, so the worker must not have truncated the destination
        // before the write failed.
        QCOMPARE(testenv::read_file(m_archive), QByteArray("an older archive"));
        // No partial or temporary archive is left beside t.bak.
        QCOMPARE(QDir(testenv::scratch_dir()).entryList(QDir::Files), QStringList{"t.bak"});
    }

    void failed_write_replaces_nothing_data()
    {
        // Each row names the piece to make oversized, its size, and the file-size limit.
        QTest::addColumn<int>("piece");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("limit");
        // Far above the limit: a write of the copy fails.
        QTest::newRow("pinyin table, write fails") << 1 << 64 * 1024 << 16 * 1024;
        // Still in the file's write buffer when the copy ends: only writing
        // the buffer out fails.
        QTest::newRow("settings, last piece, flush fails") << 4 << 12 * 1024 << 8 * 1024;
    }
    void failed_write_replaces_nothing()
    {
        // A write past a file-size limit fails half-way, as on a full disk.
        QFETCH(int, piece);
        QFETCH(int, size);
        QFETCH(int, limit);
        const Home old = sample_home(QStringLiteral("lex"));
        write_home(old);
        QList<QByteArray> pieces = old.contents();
        for (QByteArray &p : pieces)
            p = p.left(limit / 2) + "new"; // each of them could be written
        pieces[piece] = QByteArray(size, 'A');
        QVERIFY(testenv::write_file(m_archive, build_archive("lex", pieces)));

        BackupWorker w;
        QSignalSpy spy(&w, &BackupWorker::signal_process_updated);
        w.set_op_param(1, m_archive);
        {
            // With the limit in place, the oversized piece fails with EFBIG, which the
            // failure_reason check below expects.
            testenv::DiskFull full{rlim_t(limit)};
            QVERIFY(full.ok());
            w.slot_start_work();
        }
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(1).toInt(), -1);
        // The failure names the destination file of the oversized piece, not any temporary copy.
        QCOMPARE(w.failed_file(), testenv::data_dir() + "/" + old.relPaths().at(piece));
        QCOMPARE(w.failure_reason(), QString::fromLocal8Bit(strerror(EFBIG)));
        // None of the pieces was swapped in, even those written before the failure.
        QCOMPARE(w.replaced_count(), 0);
        // Every file is as it was, the ones that could be written too, and
        // no temporary file is left behind.
        QMap<QString, QByteArray> expected;
        for (int i = 0; i < 5; ++i)
            expected.insert(old.relPaths().at(i), old.contents().at(i));
        QCOMPARE(snapshot(testenv::data_dir()), expected);
    }

    void restore_name_ends_at_zero_byte()
    {
        const Home h = sample_home();
        // The name field is eight bytes. The restore uses only the part before the zero, so the
        // tables land under data/mb/lex.
        QVERIFY(testenv::write_file(m_archive,
                                    build_archive(QByteArray("lex\0junk", 8), h.contents())));
        QCOMPARE(run(1, m_archive), 100);
        QCOMPARE(testenv::read_file(testenv::data_dir() + "/data/mb/lex/corelex.mb"), h.corelex);
    }

    void unopenable_destination_fails_and_replaces_nothing()
    {
        // config/ missing: the settings piece cannot be written, so neither
        // is any other, and the new lexicon directory goes again.
        const Home old = sample_home(QStringLiteral("lex"));
        write_home(old);
        QDir(testenv::data_dir() + "/config").removeRecursively();
        const auto before = snapshot(testenv::data_dir());
        const Home h = sample_home(QStringLiteral("new"));
        QVERIFY(testenv::write_file(m_archive, build_archive("new", h.contents())));

        BackupWorker w;
        QSignalSpy spy(&w, &BackupWorker::signal_process_updated);
        w.set_op_param(1, m_archive);
        w.slot_start_work();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(1).toInt(), -1);
        // The settings piece goes to config/config.ini, the only destination that cannot be opened
        // here.
        QCOMPARE(w.failed_file(), testenv::data_dir() + "/config/config.ini");
        QVERIFY(!w.failure_reason().isEmpty());
        QCOMPARE(w.replaced_count(), 0);
        QCOMPARE(snapshot(testenv::data_dir()), before);
        // The lexicon directory the restore created for "new" is removed again on failure.
        QVERIFY(!QFileInfo::exists(testenv::data_dir() + "/data/mb/new"));

        // A success clears what the failure reported.
        QVERIFY(QDir().mkpath(testenv::data_dir() + "/config"));
        // Reruns the same worker with the same parameters. The second signal is at index 1 of the
        // spy.
        w.slot_start_work();
        QCOMPARE(spy.at(1).at(1).toInt(), 100);
        // failed_file is reset by the successful run, and replaced_count now counts all five
        // pieces.
        QCOMPARE(w.failed_file(), QString());
        QCOMPARE(w.replaced_count(), 5);
    }

    void invalid_archive_writes_nothing_data()
    {
        QTest::addColumn<QByteArray>("archive");
        const QList<QByteArray> p = sample_home().contents();
        const QByteArray good = build_archive("lex", p);
        QTest::newRow("one byte appended") << good + 'x';
        QTest::newRow("one byte short") << good.left(good.size() - 1);
        QTest::newRow("changed magic") << build_archive("lex", p, 0x0018B10D);
        QTest::newRow("empty file") << QByteArray("");
        // 27 bytes is one short of the 28 fixed bytes every archive has.
        QTest::newRow("header cut") << good.left(27);
        QByteArray negName = good;
        // With QDataStream's big-endian order, a top byte of 0xff at offset 4 makes that length
        // field negative.
        negName[4] = char(0xff);
        QTest::newRow("negative name length") << negName;
        QTest::newRow("name of 128 bytes") << build_archive(QByteArray(128, 'n'), p);
        // A negative size balanced by a larger one: the total still matches.
        QByteArray negSize = good;
        // -4 plus p2+p1+4 is still p1+p2, so the totals agree and only the negative size can
        // reject this archive.
        set_field(negSize, 12, -4);
        set_field(negSize, 16, p.at(2).size() + p.at(1).size() + 4);
        QTest::newRow("negative piece size") << negSize;
        QTest::newRow("name with slash") << build_archive("../../x", p);
        QTest::newRow("name dot-dot") << build_archive("..", p);
        QTest::newRow("name dot") << build_archive(".", p);
        // data/mb/ itself is no lexicon: nothing would ever read tables there.
        QTest::newRow("empty name") << build_archive(QByteArray(), p);
        // The name ends at the zero byte, as restore_name_ends_at_zero_byte shows, so this is an
        // empty name.
        QTest::newRow("zero before the name") << build_archive(QByteArray("\0lex", 4), p);
        // The name ends at the zero byte, which leaves "..".
        QTest::newRow("dot-dot before zero") << build_archive(QByteArray("..\0abc", 6), p);
    }
    void invalid_archive_writes_nothing()
    {
        QFETCH(QByteArray, archive);
        QVERIFY(testenv::write_file(m_archive, archive));
        const Home before = sample_home();
        write_home(before);
        // Snapshots the whole home, not just the data directory, and lists directories too. A new
        // lexicon directory or a stray temporary file anywhere fails the test.
        const auto files = snapshot(testenv::home());
        const QStringList dirsBefore = dirs(testenv::home());
        QCOMPARE(run(1, m_archive), -1);
        QCOMPARE(snapshot(testenv::home()), files);
        QCOMPARE(dirs(testenv::home()), dirsBefore);
    }

    void restore_missing_archive_fails()
    {
        QCOMPARE(run(1, testenv::scratch_dir() + "/none.bak"), -1);
    }

    void default_archive_name_carries_the_time()
    {
        // Afternoon hours in 24-hour form, so two archives of one day sort.
        const QDateTime when(QDate(2026, 3, 4), QTime(17, 6, 7));
        // Each time field is zero-padded to two digits, as 06 and 07 show.
        QCOMPARE(default_archive_path(when),
                 testenv::data_dir() + "/backup/tarnel_20260304_170607.bak");
    }
};

QTEST_GUILESS_MAIN(TestBackupWorker)
#include "tst_backupworker.moc"
