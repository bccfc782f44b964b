#include "fuzztargets.h"

#include "backup/backupworker.h"
#include "candidate/candidatelogic.h"
#include "common/datadir.h"
#include "convert/crc32.h"
#include "convert/tarnelconversiontool.h"
#include "lexicon/userwordfile.h"
#include "settings/configinicheck.h"
#include "settings/fcitxconfig.h"
#include "settings/settings.h"
#include "skin/skin.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QRegularExpression>
#include <QSettings>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray g_work; // private scratch directory, also $HOME

// A property every input must keep failed: stop here so the fuzzer keeps the
// input and the replay test fails.
[[noreturn]] void violated(const char *what)
{
    std::fprintf(stderr, "fuzz property violated: %s\n", what);
    std::abort();
}
#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond))                                                                               \
            violated(#cond);                                                                       \
    } while (0)

QByteArray scratch(const char *name)
{
    return g_work + '/' + name;
}

// Writes the bytes and gives the file a time stamp of its own: QSettings
// caches files by path, size and time, and a fuzzer writes faster than the
// clock moves.
void put_file(const QByteArray &path, const std::uint8_t *data, std::size_t size)
{
    static long s_tick = 0;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    FUZZ_CHECK(fd >= 0);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        FUZZ_CHECK(n > 0);
        done += std::size_t(n);
    }
    const timespec times[2] = {{1000000000 + ++s_tick, 0}, {1000000000 + s_tick, 0}};
    ::futimens(fd, times);
    ::close(fd);
}

QByteArray get_file(const QByteArray &path)
{
    QFile f(QString::fromLocal8Bit(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file and directory below root, by relative path; a directory maps to
// a null content.
QMap<QString, QByteArray> tree_of(const QString &root)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(root).relativeFilePath(path);
        if (it.fileInfo().isDir() && !it.fileInfo().isSymLink()) {
            entries.insert(rel, QByteArray());
        } else {
            QFile f(path);
            entries.insert(rel, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(""));
        }
    }
    return entries;
}

void quiet_messages(QtMsgType, const QMessageLogContext &, const QString &) {}

const QByteArray kSentinel = "left from before\n";

// A conversion, refused or done, leaves no temporary file (".<name>.XXXXXX")
// behind.
bool no_temporary_file()
{
    const QStringList hidden =
        QDir(QString::fromLocal8Bit(g_work)).entryList(QDir::Files | QDir::Hidden);
    return std::none_of(hidden.begin(), hidden.end(),
                        [](const QString &name) { return name.startsWith(QLatin1Char('.')); });
}

void put_u32(QByteArray &b, int at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (8 * i));
}

} // namespace

void fuzz_setup(int *argc, char ***argv)
{
    QByteArray tmp = qgetenv("TMPDIR");
    if (tmp.isEmpty())
        tmp = "/tmp";
    QByteArray templ = tmp + "/tarnel-fuzz-XXXXXX";
    if (!::mkdtemp(templ.data()))
        violated("no scratch directory");
    g_work = templ;
    qputenv("HOME", g_work);
    QDir().mkpath(QString::fromLocal8Bit(g_work + "/.local/tarnel/config"));
    QDir().mkpath(QString::fromLocal8Bit(g_work + "/.config/fcitx/conf"));
    QDir().mkpath(QString::fromLocal8Bit(g_work + "/skin"));
    if (qEnvironmentVariableIsEmpty("TARNEL_FUZZ_VERBOSE"))
        qInstallMessageHandler(quiet_messages);
    if (!QCoreApplication::instance()) {
        // Fonts and colours of the settings need a GUI application, not a
        // display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(*argc, *argv);
    }
    Settings::init_const_data_member();
}

// A binary table: either refused with the text file untouched, or read into
// a text form that is canonical: it converts to a table with the same number
// of entries, which reads back into the very same text.
int fuzz_mb2txt(const std::uint8_t *data, std::size_t size)
{
    const QByteArray mb = scratch("in.mb"), txt = scratch("out.txt"), back = scratch("back.mb"),
                     backTxt = scratch("back.txt");
    put_file(mb, data, size);
    put_file(txt, reinterpret_cast<const std::uint8_t *>(kSentinel.constData()),
             std::size_t(kSentinel.size()));
    int count = -1;
    if (!mb2txt(txt.constData(), mb.constData(), &count)) {
        FUZZ_CHECK(count == 0);
        FUZZ_CHECK(get_file(txt) == kSentinel);
        FUZZ_CHECK(std::strlen(tarnel_conversion_last_error()) > 0);
        FUZZ_CHECK(no_temporary_file());
        return 0;
    }
    int again = -1, back2 = -1;
    FUZZ_CHECK(txt2mb(txt.constData(), back.constData(), &again));
    FUZZ_CHECK(again == count);
    FUZZ_CHECK(mb2txt(backTxt.constData(), back.constData(), &back2));
    FUZZ_CHECK(back2 == count);
    FUZZ_CHECK(get_file(backTxt) == get_file(txt));
    FUZZ_CHECK(no_temporary_file());
    return 0;
}

// A binary table whose checksums are made right before it is read, so that
// damage reaches the checks behind them (regions, index records, codes,
// candidate lists) instead of stopping at a checksum, which random bytes
// almost never get right. The first byte chooses: bit 0 also sets the size
// field to the real size. Then as mb2txt above.
int fuzz_mb2txt_sealed(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    QByteArray mb(reinterpret_cast<const char *>(data + 1), int(size - 1));
    if (mb.size() >= 64) {
        using tarnel::convert::crc32_update;
        if (data[0] & 1)
            put_u32(mb, 32, std::uint32_t(mb.size()));
        put_u32(mb, 56, crc32_update(0, mb.constData() + 64, std::size_t(mb.size() - 64)));
        put_u32(mb, 60, crc32_update(0, mb.constData(), 60));
    }
    return fuzz_mb2txt(reinterpret_cast<const std::uint8_t *>(mb.constData()),
                       std::size_t(mb.size()));
}

// A text table: either refused with the binary file untouched, or converted
// into a table that reads back into the same text.
int fuzz_txt2mb(const std::uint8_t *data, std::size_t size)
{
    const QByteArray txt = scratch("in.txt"), mb = scratch("out.mb"), back = scratch("back.txt"),
                     twice = scratch("twice.mb");
    put_file(txt, data, size);
    put_file(mb, reinterpret_cast<const std::uint8_t *>(kSentinel.constData()),
             std::size_t(kSentinel.size()));
    int count = -1;
    if (!txt2mb(txt.constData(), mb.constData(), &count)) {
        FUZZ_CHECK(count == 0);
        FUZZ_CHECK(get_file(mb) == kSentinel);
        FUZZ_CHECK(no_temporary_file());
        return 0;
    }
    int back1 = -1, back2 = -1;
    FUZZ_CHECK(mb2txt(back.constData(), mb.constData(), &back1));
    FUZZ_CHECK(back1 == count);
    // The text form the table gives is canonical: it converts to the very
    // same table again.
    FUZZ_CHECK(txt2mb(back.constData(), twice.constData(), &back2));
    FUZZ_CHECK(back2 == count);
    FUZZ_CHECK(get_file(mb) == get_file(twice));
    return 0;
}

// A backup archive given to restore: any bytes, no crash, and whatever its
// lexicon name says, a restore writes only the five files of one lexicon
// under the data directory: nothing appears beside the data directory in the
// home directory, and inside it nothing but those five paths (and the
// directory of the lexicon) is new or changed.
int fuzz_restore(const std::uint8_t *data, std::size_t size)
{
    const QByteArray archive = scratch("in.bak");
    put_file(archive, data, size);
    const QString dataDir = QString::fromLocal8Bit(g_work + "/.local/tarnel");
    const QMap<QString, QByteArray> before = tree_of(dataDir);
    BackupWorker worker;
    worker.set_op_param(1, QString::fromLocal8Bit(archive));
    worker.start_restore();
    static const QStringList known = {
        QStringLiteral(".local"),   QStringLiteral(".config"), QStringLiteral("skin"),
        QStringLiteral("in.mb"),    QStringLiteral("out.txt"), QStringLiteral("back.mb"),
        QStringLiteral("in.txt"),   QStringLiteral("out.mb"),  QStringLiteral("back.txt"),
        QStringLiteral("twice.mb"), QStringLiteral("in.bak"),  QStringLiteral("user_word.txt")};
    const QStringList present =
        QDir(QString::fromLocal8Bit(g_work))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &name : present)
        FUZZ_CHECK(known.contains(name));
    static const QRegularExpression allowed(
        QStringLiteral("^(data|data/mb|data/mb/[^/]+|config|data/mb/[^/]+/(corelex|attach)\\.mb|"
                       "data/user_word\\.txt|data/quick_table\\.txt|config/config\\.ini)$"));
    const QMap<QString, QByteArray> after = tree_of(dataDir);
    for (auto it = after.begin(); it != after.end(); ++it) {
        const auto old = before.find(it.key());
        if (old == before.end() || old.value() != it.value() ||
            old.value().isNull() != it.value().isNull())
            FUZZ_CHECK(allowed.match(it.key()).hasMatch());
    }
    return 0;
}

// A batch word file: every entry is "code=word" with a code of a to z and a
// word without spaces that passes the user word rule; adding them and deleting them again leaves
// the user word file as adding nothing would.
int fuzz_batchwords(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const QStringList entries = parse_batch_word_text(text);
    static const QRegularExpression entryForm(QStringLiteral("^[a-z]+=[^ ]+$"));
    for (const QString &e : entries) {
        FUZZ_CHECK(entryForm.match(e).hasMatch());
        FUZZ_CHECK(check_user_word_line(e) == UserWordFault::None);
    }

    const QString path = QString::fromLocal8Bit(scratch("user_word.txt"));
    QFile::remove(path);
    FUZZ_CHECK(create_default_user_word_file(path));
    QStringList before;
    FUZZ_CHECK(read_text_lines(path, &before, false));
    const int added = apply_batch_words(path, entries, true);
    FUZZ_CHECK(added == entries.size());
    const int deleted = apply_batch_words(path, entries, false);
    FUZZ_CHECK(deleted >= 0);
    QStringList after;
    FUZZ_CHECK(read_text_lines(path, &after, false));
    // Deleting removes one line per entry found; what stays is the old
    // file's lines, possibly fewer where an entry equalled an old one.
    for (const QString &line : after)
        FUZZ_CHECK(line.isEmpty() || before.contains(line));
    return 0;
}

// The preedit text and caret fcitx sends: the escaped halves carry no markup
// characters, and unescaped they are the text split at the caret.
int fuzz_preedit(const std::uint8_t *data, std::size_t size)
{
    if (size < 5)
        return 0;
    std::int32_t pos;
    std::memcpy(&pos, data, 4);
    const bool externIm = data[4] & 1;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 5), int(size - 5));

    const int unit = codepoint_pos_to_utf16(text, pos);
    FUZZ_CHECK(unit >= 0 && unit <= text.size());
    FUZZ_CHECK(unit == 0 || unit == text.size() || !text.at(unit).isLowSurrogate());

    const PreeditCaretText r = escape_preedit_caret(text, pos, externIm);
    if (text.isEmpty() || text.startsWith(QLatin1Char('#'))) {
        FUZZ_CHECK(r.caretPos == -1);
        return 0;
    }
    FUZZ_CHECK(r.caretPos == r.before.size());
    const QString all = r.before + r.after;
    FUZZ_CHECK(!all.contains(QLatin1Char('<')) && !all.contains(QLatin1Char('>')));
    FUZZ_CHECK(externIm || !all.contains(QLatin1Char(' ')));
    const auto unescape = [](QString s) {
        s.replace(QLatin1String("&lt;"), QLatin1String("<"));
        s.replace(QLatin1String("&gt;"), QLatin1String(">"));
        s.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
        return s;
    };
    // Text that already holds an entity cannot be told apart after
    // escaping; the split itself must still be right.
    if (!text.contains(QLatin1Char('&'))) {
        FUZZ_CHECK(unescape(r.before) == text.left(unit));
        FUZZ_CHECK(unescape(r.after) == text.mid(unit));
    }
    (void)preedit_display_text(text);
    return 0;
}

// skin.ini as a user may have edited it: both readers take it.
int fuzz_skinini(const std::uint8_t *data, std::size_t size)
{
    const QByteArray dir = g_work + "/skin/fuzz/";
    QDir().mkpath(QString::fromLocal8Bit(dir));
    put_file(dir + "skin.ini", data, size);
    SkinInputWin win;
    SkinToolBar bar;
    FUZZ_CHECK(read_skin_input_win(QString::fromLocal8Bit(dir), &win));
    FUZZ_CHECK(read_skin_toolbar(QString::fromLocal8Bit(dir), &bar));
    return 0;
}

// config.ini as a user or the engine may have left it: loading takes it.
// A value QSettings may hand back from a checked file: text, or one of the
// forms its own syntax has for bytes, geometry and "no value", or the
// panel's colour and character. Anything else was decoded from a stored
// variant the check should have refused.
bool harmless_value(const QVariant &v)
{
    switch (v.userType()) {
    case QMetaType::UnknownType:
    case QMetaType::QString:
    case QMetaType::QStringList:
    case QMetaType::QByteArray:
    case QMetaType::QRect:
    case QMetaType::QSize:
    case QMetaType::QPoint:
    case QMetaType::QColor:
    case QMetaType::QChar:
        return true;
    case QMetaType::QVariantList: {
        const QVariantList parts = v.toList();
        return std::all_of(parts.begin(), parts.end(), harmless_value);
    }
    default:
        return false;
    }
}

int fuzz_configini(const std::uint8_t *data, std::size_t size)
{
    const QByteArray path = config_ini_path().toLocal8Bit();
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    QFile::remove(QString::fromLocal8Bit(path + ".broken"));
    // An empty input stands for a fresh account: no file, so the default
    // file is written.
    if (size == 0)
        QFile::remove(QString::fromLocal8Bit(path));
    else
        put_file(path, data, size);
    Settings::load_all_setting_data_from_file();

    // The user's text is never lost: the file is as it was, or a copy of it
    // is kept beside the file the panel goes on with.
    const QByteArray left = get_file(path);
    FUZZ_CHECK(left != "<missing>");
    if (size > 0)
        FUZZ_CHECK(left == input || get_file(path + ".broken") == input);
    // What is left passes the check as it is, and QSettings decodes nothing
    // in it beyond the panel's own forms.
    const configini::CheckResult again = configini::check(left);
    FUZZ_CHECK(!again.unusable && again.refusedKeys.isEmpty());
    // (Read from a copy: QSettings would answer from its cache of what the
    // panel wrote, with the types it wrote, instead of parsing the file.)
    const QByteArray copy = scratch("configini-check.ini");
    put_file(copy, reinterpret_cast<const std::uint8_t *>(left.constData()),
             std::size_t(left.size()));
    QSettings ini(QString::fromLocal8Bit(copy), QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    for (const QString &key : ini.allKeys())
        FUZZ_CHECK(harmless_value(ini.value(key)));
    return 0;
}

// The check of config.ini alone, without the rest of a load (which writes
// fcitx's files with a disk sync each time): fast enough to explore the INI
// syntax deeply. What the check keeps, QSettings decodes into nothing
// beyond text and the panel's own forms, and it passes the check again as
// it is.
int fuzz_configcheck(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    const configini::CheckResult checked = configini::check(input);
    if (checked.unusable)
        return 0;
    FUZZ_CHECK((checked.text == input) ==
               (checked.refusedKeys.isEmpty() && checked.removedComments == 0));
    const configini::CheckResult again = configini::check(checked.text);
    FUZZ_CHECK(!again.unusable && again.text == checked.text);
    const QByteArray copy = scratch("configcheck.ini");
    put_file(copy, reinterpret_cast<const std::uint8_t *>(checked.text.constData()),
             std::size_t(checked.text.size()));
    QSettings ini(QString::fromLocal8Bit(copy), QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    for (const QString &key : ini.allKeys())
        FUZZ_CHECK(harmless_value(ini.value(key)));
    return 0;
}

// Lines of fcitx's files: every rule keeps a line a line, and the rewrite
// leaves the file and its staging copy equal, one output line per input
// line.
int fuzz_fcitxlines(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t choice = data[0];
    const QByteArray text(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const auto key = CnEnSwitchShortcutKey(choice % 8); // 7 is out of range on purpose
    fcitxconfig::LineRule rule;
    switch ((choice >> 3) % 4) {
    case 0:
        rule = [&](const QByteArray &l) {
            return fcitxconfig::main_rule(l, key, choice & 0x20, choice & 0x40);
        };
        break;
    case 1:
        rule = [&](const QByteArray &l) { return fcitxconfig::chttrans_rule(l, choice & 0x20); };
        break;
    case 2:
        rule = fcitxconfig::clipboard_rule;
        break;
    default:
        rule = fcitxconfig::quickphrase_rule;
        break;
    }
    for (const QByteArray &line : text.split('\n'))
        FUZZ_CHECK(!rule(line).contains('\n'));

    const QString dir = QString::fromLocal8Bit(g_work + "/.config/fcitx/conf");
    const QByteArray path = g_work + "/.config/fcitx/conf/fuzz.config";
    QFile::remove(QString::fromLocal8Bit(path + ".bak"));
    put_file(path, reinterpret_cast<const std::uint8_t *>(text.constData()),
             std::size_t(text.size()));
    fcitxconfig::rewrite_file(dir, QStringLiteral("fuzz.config"), rule);
    const QByteArray out = get_file(path);
    if (text.isEmpty()) {
        FUZZ_CHECK(out == "<missing>");
        return 0;
    }
    FUZZ_CHECK(out == get_file(path + ".bak"));
    const int lines = text.count('\n') + (text.endsWith('\n') ? 0 : 1);
    FUZZ_CHECK(out.count('\n') == lines);
    return 0;
}
