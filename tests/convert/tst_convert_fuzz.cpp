// Feeds the converter thousands of damaged tables and texts. Whatever comes
// in, a call must return: either 0 with the destination untouched, or success
// with output that converts back to itself. Mutations that keep the
// checksums right reach the structural checks behind them.
// TARNEL_FUZZ_SEED picks another seed; a failure prints the seed and round.
#include "convert/crc32.h"
#include "convert/tarnelconversiontool.h"
#include "testenv.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <random>

namespace {

const QByteArray kSample = "a 工 其 戈\n"
                           "aa 式 工\n"
                           "aaaa 工 恭恭敬敬 㠭\n"
                           "ab 革\n"
                           "b 子 了\n"
                           "bb 卫\n"
                           "hello world ok!\n"
                           "zhongguo 中国 中國\n"
                           "zz 𠀀 ＃\n";

quint32 get_u32(const QByteArray &b, int at)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}
void put_u32(QByteArray &b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (8 * i));
}

// Makes a damaged table look intact to the checksums (and the size field),
// so that the checks behind them get their turn.
void reseal(QByteArray &mb, bool fixSize)
{
    if (mb.size() < 64)
        return;
    if (fixSize)
        put_u32(mb, 32, quint32(mb.size()));
    put_u32(mb, 56, tarnel::convert::crc32_update(0, mb.constData() + 64, size_t(mb.size() - 64)));
    put_u32(mb, 60, tarnel::convert::crc32_update(0, mb.constData(), 60));
}

} // namespace

class TestConvertFuzz : public QObject
{
    Q_OBJECT

    QString m_dir;
    QScopedPointer<QTemporaryDir> m_shm;
    std::mt19937 m_rng;
    quint32 m_seed = 20261216;

    QString path(const char *name) const { return m_dir + QLatin1Char('/') + name; }
    quint32 below(quint32 n) { return n ? m_rng() % n : 0; }

    int txt2mb_files(const char *txt, const char *mb)
    {
        int count = 0;
        return txt2mb(path(txt).toUtf8().constData(), path(mb).toUtf8().constData(), &count) ? count
                                                                                             : -1;
    }
    int mb2txt_files(const char *txt, const char *mb)
    {
        int count = 0;
        return mb2txt(path(txt).toUtf8().constData(), path(mb).toUtf8().constData(), &count) ? count
                                                                                             : -1;
    }

    // A produced text must be a fixed point: text -> table -> text is equal.
    bool is_round_trip(const char *txt, int count)
    {
        const QByteArray text = testenv::read_file(path(txt));
        return txt2mb_files(txt, "rt.mb") == count && mb2txt_files("rt.txt", "rt.mb") == count &&
               testenv::read_file(path("rt.txt")) == text;
    }

    QByteArray mutate_table(QByteArray mb)
    {
        switch (below(8)) {
        case 0: // cut anywhere
            mb.truncate(int(below(quint32(mb.size()))));
            break;
        case 1: // a few bit flips, checksums left wrong
            for (quint32 i = 0, n = 1 + below(4); i < n; ++i) {
                const int at = int(below(quint32(mb.size())));
                mb[at] = char(mb[at] ^ char(1u << below(8)));
            }
            break;
        case 2: { // a header field set to an edge value, header resealed
            const int field = 12 + 4 * int(below(12));
            const quint32 edges[] = {0,
                                     1,
                                     2,
                                     11,
                                     12,
                                     13,
                                     64,
                                     255,
                                     256,
                                     quint32(mb.size()),
                                     quint32(mb.size() - 1),
                                     0x7FFFFFFF,
                                     0xFFFFFFFF,
                                     quint32(m_rng())};
            put_u32(mb, field, edges[below(sizeof edges / sizeof edges[0])]);
            reseal(mb, false);
            break;
        }
        case 3: // body bytes changed, everything resealed
            for (quint32 i = 0, n = 1 + below(3); i < n; ++i)
                mb[64 + int(below(quint32(mb.size() - 64)))] = char(m_rng());
            reseal(mb, true);
            break;
        case 4: { // an index field changed, resealed
            const quint32 records = get_u32(mb, 16);
            const int at = 64 + 12 * int(below(records)) + 4 * int(below(3));
            const quint32 values[] = {0, 1, get_u32(mb, at) + 1, get_u32(mb, at) - 1,
                                      quint32(m_rng())};
            put_u32(mb, at, values[below(5)]);
            reseal(mb, true);
            break;
        }
        case 5: // bytes inserted or removed in the body, resealed
            if (below(2))
                mb.insert(64 + int(below(quint32(mb.size() - 64))),
                          QByteArray(1 + int(below(4)), char(m_rng())));
            else
                mb.remove(64 + int(below(quint32(mb.size() - 64))), 1 + int(below(4)));
            reseal(mb, true);
            break;
        case 6: // a code letter swapped for a neighbour, resealed
            mb[int(get_u32(mb, 40)) + int(below(get_u32(mb, 44)))] = char('a' + below(27) - 1);
            reseal(mb, true);
            break;
        default: // garbage appended
            mb.append(QByteArray(1 + int(below(16)), char(m_rng())));
            if (below(2))
                reseal(mb, true);
            break;
        }
        return mb;
    }

    QByteArray mutate_text(QByteArray text)
    {
        static const char *const pieces[] = {" ",
                                             "  ",
                                             "\t",
                                             "\n",
                                             "\r",
                                             "\r\n",
                                             "A",
                                             "1",
                                             "#",
                                             "=",
                                             "\xE5",
                                             "\x80",
                                             "\xF4\x90\x80\x80",
                                             "工",
                                             "\xEF\xBB\xBF",
                                             "a",
                                             "zz",
                                             "\x01",
                                             "\x7F"};
        for (quint32 i = 0, n = 1 + below(4); i < n; ++i) {
            switch (below(4)) {
            case 0:
                text.insert(int(below(quint32(text.size()) + 1)),
                            pieces[below(sizeof pieces / sizeof pieces[0])]);
                break;
            case 1:
                if (!text.isEmpty())
                    text.remove(int(below(quint32(text.size()))), 1 + int(below(3)));
                break;
            case 2: { // a line repeated elsewhere
                const QList<QByteArray> lines = text.split('\n');
                text.append(lines[int(below(quint32(lines.size())))] + '\n');
                break;
            }
            default:
                if (!text.isEmpty())
                    text[int(below(quint32(text.size())))] = char(m_rng());
                break;
            }
        }
        return text;
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet("TARNEL_FUZZ_SEED"))
            m_seed = qEnvironmentVariable("TARNEL_FUZZ_SEED").toUInt();
        qInfo("seed %u", m_seed);
        m_rng.seed(m_seed);
        // Every accepted conversion syncs its output to disk before the
        // rename; on a busy disk thousands of syncs take minutes. Memory
        // backed storage, where there is some, keeps the run to seconds.
        if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
            m_shm.reset(new QTemporaryDir(QStringLiteral("/dev/shm/tarnel-fuzz-XXXXXX")));
        m_dir = m_shm && m_shm->isValid() ? m_shm->path()
                                          : testenv::scratch_dir() + QStringLiteral("/fuzz");
        QVERIFY(QDir().mkpath(m_dir));
    }

    void damaged_tables()
    {
        QVERIFY(testenv::write_file(path("sample.txt"), kSample));
        QVERIFY(txt2mb_files("sample.txt", "sample.mb") > 0);
        const QByteArray good = testenv::read_file(path("sample.mb"));
        int accepted = 0;
        for (int round = 0; round < 3000; ++round) {
            const QByteArray mb = mutate_table(good);
            QVERIFY(testenv::write_file(path("m.mb"), mb));
            QVERIFY(testenv::write_file(path("out.txt"), "sentinel"));
            const int count = mb2txt_files("out.txt", "m.mb");
            const QByteArray msg = QByteArray("seed ") + QByteArray::number(m_seed) + " round " +
                                   QByteArray::number(round);
            if (count < 0) {
                QVERIFY2(testenv::read_file(path("out.txt")) == "sentinel", msg);
            } else {
                ++accepted;
                QVERIFY2(is_round_trip("out.txt", count), msg);
            }
        }
        // Some mutations leave a valid table (a letter swapped for itself,
        // a resealed candidate byte that stays valid UTF-8); most must not.
        qInfo("%d of 3000 damaged tables were still valid", accepted);
        QVERIFY(accepted < 3000 / 2);
        QCOMPARE(QDir(m_dir).entryList(QDir::Hidden | QDir::Files).filter(".m.mb").size(), 0);
    }

    void damaged_texts()
    {
        int accepted = 0;
        for (int round = 0; round < 2000; ++round) {
            QVERIFY(testenv::write_file(path("in.txt"), mutate_text(kSample)));
            QVERIFY(testenv::write_file(path("t.mb"), "sentinel"));
            const int count = txt2mb_files("in.txt", "t.mb");
            const QByteArray msg = QByteArray("seed ") + QByteArray::number(m_seed) + " round " +
                                   QByteArray::number(round);
            if (count < 0) {
                QVERIFY2(testenv::read_file(path("t.mb")) == "sentinel", msg);
                continue;
            }
            ++accepted;
            QVERIFY2(mb2txt_files("out.txt", "t.mb") == count, msg);
            QVERIFY2(is_round_trip("out.txt", count), msg);
        }
        qInfo("%d of 2000 damaged texts were accepted", accepted);
        QVERIFY(accepted > 0);
    }
};

QTEST_GUILESS_MAIN(TestConvertFuzz)
#include "tst_convert_fuzz.moc"
