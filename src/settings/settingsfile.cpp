// Reading and writing config.ini, the single-key writers and the lexicon and
// skin scans.
#include "settings/settings.h"

#include "common/datadir.h"
#include "settings/configinicheck.h"
#include "settings/iniutf8codec.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QSettings>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <utility>

QMutex &lexicon_name_mutex(); // settings.cpp

namespace {

// What the check before every QSettings on config.ini left: no file, the
// file as it was, the file without the lines it refused (the original kept
// as config.ini.broken), or no file that may be read or written at all.
enum class Vetted
{
    Missing,
    Clean,
    Cleaned,
    Unusable
};

QString broken_copy_path()
{
    return Settings::config_file_path() + QStringLiteral(".broken");
}

// A file that cannot be read safely is moved aside as config.ini.broken: the
// user's text is kept, and the panel starts as on a fresh account.
Vetted move_aside(const QString &why)
{
    const QString path = Settings::config_file_path();
    const QString keep = broken_copy_path();
    QFile::remove(keep);
    if (!QFile::rename(path, keep)) {
        qWarning().noquote() << QStringLiteral("\"%1\"").arg(path) << why
                             << "and cannot be moved aside; settings are not read or written";
        return Vetted::Unusable;
    }
    qWarning().noquote() << QStringLiteral("\"%1\"").arg(path) << why << "it is kept as" << keep;
    return Vetted::Missing;
}

// Runs before every QSettings on config.ini: QSettings decodes the stored
// variants of every key it parses, and a damaged one can throw out of it or
// worse (see configinicheck.h). A refused value is taken out of the file
// (its key then reads as absent), the rest of the user's text stays.
Vetted vet_config_file()
{
    const QString path = Settings::config_file_path();
    QFile file(path);
    if (!file.exists())
        return Vetted::Missing;
    if (file.size() > configini::kMaxFileSize)
        return move_aside(QStringLiteral("is too large to be a settings file!"));
    if (!file.open(QIODevice::ReadOnly))
        return Vetted::Clean; // QSettings cannot read it either
    const QByteArray text = file.read(configini::kMaxFileSize + 1);
    file.close();
    if (text.size() > configini::kMaxFileSize)
        return move_aside(QStringLiteral("is too large to be a settings file!"));

    const configini::CheckResult checked = configini::check(text);
    if (checked.unusable)
        return move_aside(QStringLiteral("holds stored values that cannot be read safely!"));
    if (checked.text == text)
        return Vetted::Clean;

    const QString keep = broken_copy_path();
    for (const QString &key : checked.refusedKeys)
        qWarning().noquote() << QStringLiteral("\"%1\"").arg(key)
                             << "value is invalid! only a colour or a character may be stored "
                                "as a variant; the key is removed";
    if (checked.removedComments > 0)
        qWarning().noquote() << QStringLiteral("\"%1\"").arg(path) << checked.removedComments
                             << "comment(s) holding a stored variant are removed";
    QFile::remove(keep);
    QFile::copy(path, keep);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(checked.text) != checked.text.size() ||
        !out.commit()) {
        out.cancelWriting();
        qWarning().noquote() << QStringLiteral("\"%1\"").arg(path)
                             << "cannot be rewritten without its invalid values; settings are "
                                "not read or written";
        return Vetted::Unusable;
    }
    qWarning().noquote() << QStringLiteral("\"%1\"").arg(path)
                         << "had invalid values! the original is kept in" << keep;
    return Vetted::Cleaned;
}

// A QSettings on config.ini as the engine expects it: INI, UTF-8. Its
// directory is made first so that the first write of a fresh account lands.
//
// Qt 5's QSettings renames its new file into place even when the last write
// into it failed (a full disk), which would leave a cut config.ini. So the
// file is checked after the write: a complete file ends with a line feed and
// holds one line per key. A cut one is replaced by the old content again.
struct ConfigIni
{
    ConfigIni()
    {
        QDir().mkpath(QFileInfo(Settings::config_file_path()).absolutePath());
        vetted = vet_config_file();
        open();
        // Every value is parsed here, inside the guard, instead of at the
        // first read or write. The check above keeps Qt's variant decoder
        // from damaged input; this is the last line of defence should it
        // still run out of memory: the file is then handled as unreadable.
        try {
            (void)ini->allKeys();
        } catch (const std::bad_alloc &) {
            ini.reset();
            vetted = move_aside(QStringLiteral("could not be read (out of memory)!"));
            open();
        }
    }
    ~ConfigIni()
    {
        ini->sync();
        const QByteArray now = read_config();
        if (now == before)
            return;
        int keyLines = 0;
        for (const QByteArray &line : now.split('\n'))
            if (!line.trimmed().isEmpty() && !line.startsWith('['))
                ++keyLines;
        if (now.endsWith('\n') && keyLines == ini->allKeys().size())
            return;
        const QString path = Settings::config_file_path();
        qWarning().noquote() << QStringLiteral("\"%1\"").arg(path) << "write failed!";
        QSaveFile back(path);
        if (before.isEmpty()) {
            QFile::remove(path); // there was none: a fresh start beats a cut file
        } else if (!back.open(QIODevice::WriteOnly) || back.write(before) != before.size() ||
                   !back.flush() || !back.commit()) {
            back.cancelWriting();
            qWarning().noquote() << QStringLiteral("\"%1\"").arg(path) << "restore failed!";
        }
    }
    ConfigIni(const ConfigIni &) = delete;
    ConfigIni &operator=(const ConfigIni &) = delete;

    void open()
    {
        before = read_config();
        // A file that may not be parsed and cannot be moved away gets a
        // QSettings that reads nothing and cannot write (a path under a
        // device file): the panel runs on its absent values.
        const QString path = vetted == Vetted::Unusable ? QStringLiteral("/dev/null/config.ini")
                                                        : Settings::config_file_path();
        ini = std::make_unique<QSettings>(path, QSettings::IniFormat);
        ini->setIniCodec(IniUtf8Codec::instance());
    }
    static QByteArray read_config()
    {
        QFile f(Settings::config_file_path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    Vetted vetted = Vetted::Missing;
    QByteArray before;
    std::unique_ptr<QSettings> ini;
};

// What config.ini held when this process last read it, with the file's
// identity at that moment. The toolbar and the keyboard store their modes at
// every start, nearly always the values the file already holds: with this
// record such a write costs one stat() instead of checking and parsing the
// whole file. Any change to the file by anybody (another program, a write of
// ours) changes its identity, and the record is then not used.
struct KnownConfig
{
    bool valid = false;
    struct stat identity;
    QHash<QString, QString> values;
};
QMutex s_knownMutex;
KnownConfig s_known;

bool same_identity(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

QHash<QString, QString> values_of(QSettings &ini)
{
    QHash<QString, QString> values;
    const QStringList keys = ini.allKeys();
    for (const QString &key : keys)
        values.insert(key, ini.value(key).toString());
    return values;
}

// Records values as what the file holds now; call once no write is pending.
void remember_config(QHash<QString, QString> values)
{
    QMutexLocker lock(&s_knownMutex);
    s_known.valid =
        ::stat(QFile::encodeName(Settings::config_file_path()).constData(), &s_known.identity) == 0;
    s_known.values = std::move(values);
}

void forget_config()
{
    QMutexLocker lock(&s_knownMutex);
    s_known.valid = false;
    s_known.values.clear();
}

// True when the file is the one last read and held text under path then.
bool known_to_hold(const QString &path, const QString &text)
{
    QMutexLocker lock(&s_knownMutex);
    if (!s_known.valid)
        return false;
    struct stat now;
    if (::stat(QFile::encodeName(Settings::config_file_path()).constData(), &now) != 0 ||
        !same_identity(now, s_known.identity))
        return false;
    const auto it = s_known.values.constFind(path);
    return it != s_known.values.constEnd() && *it == text;
}

// A hand-edited file may hold anything; every read falls back to the value a
// missing key gives and logs what it could not use.
void warn_invalid(const QSettings &ini, const QString &key, const QVariant &value)
{
    qWarning().noquote() << QStringLiteral("\"%1/%2\"").arg(ini.group(), key) << "value"
                         << value.toString() << "is invalid!";
}

bool read_bool(const QSettings &ini, const QString &key, bool absent)
{
    const QVariant v = ini.value(key);
    if (!v.isValid())
        return absent;
    if (v.type() == QVariant::Bool)
        return v.toBool();
    const QString text = v.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    warn_invalid(ini, key, v);
    return absent;
}

// Integers out of [lo, hi] are brought to the nearest bound; text that is no
// integer at all gives the absent value.
int read_int(const QSettings &ini, const QString &key, int absent, int lo, int hi)
{
    const QVariant v = ini.value(key);
    if (!v.isValid())
        return absent;
    bool ok = false;
    const qlonglong n = v.toString().trimmed().toLongLong(&ok);
    if (!ok) {
        warn_invalid(ini, key, v);
        return absent;
    }
    if (n < lo || n > hi) {
        warn_invalid(ini, key, v);
        return int(std::clamp<qlonglong>(n, lo, hi));
    }
    return int(n);
}

// Enumerations have no "nearest" value: an unknown number reads as absent.
int read_enum(const QSettings &ini, const QString &key, int absent, int count)
{
    const QVariant v = ini.value(key);
    if (!v.isValid())
        return absent;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    if (!ok || n < 0 || n >= count) {
        warn_invalid(ini, key, v);
        return absent;
    }
    return n;
}

// QSettings turns an unquoted value with commas into a list; a hand-written
// string like that is read back as the text it was.
QString read_string(const QSettings &ini, const QString &key, const QString &absent)
{
    const QVariant v = ini.value(key);
    if (!v.isValid())
        return absent;
    if (v.type() == QVariant::StringList)
        return v.toStringList().join(QStringLiteral(", "));
    if (!v.canConvert<QString>()) {
        warn_invalid(ini, key, v);
        return absent;
    }
    return v.toString();
}

QColor read_color(const QSettings &ini, const QString &key)
{
    const QVariant v = ini.value(key);
    if (!v.isValid())
        return QColor();
    // A hand-edited "@Variant(...)" may hold any bytes, and Qt's stream
    // readers store the colour model they find unchecked; copying such a
    // colour (or one converted from a damaged brush) is undefined. So only a
    // colour whose model is in range (the model is its first member) or a
    // colour name is taken.
    QColor color;
    if (v.userType() == QMetaType::QColor) {
        int colourModel = 0;
        std::memcpy(&colourModel, v.constData(), sizeof colourModel);
        if (colourModel < QColor::Invalid || colourModel > QColor::ExtendedRgb) {
            warn_invalid(ini, key, QString::fromLatin1(v.typeName()));
            return QColor();
        }
        color = *static_cast<const QColor *>(v.constData());
    } else if (v.userType() == QMetaType::QString || v.userType() == QMetaType::QByteArray) {
        color = QColor(v.toString());
    }
    if (!color.isValid())
        warn_invalid(ini, key, v);
    return color;
}

// Written as a character variant; read as its Latin-1 code, anything above
// 255 (or anything that is no character) reading as NUL. A plain one-letter
// string written by hand is accepted as that letter.
char read_char(const QSettings &ini, const QString &key)
{
    const QVariant v = ini.value(key);
    if (!v.isValid())
        return 0;
    QChar ch;
    if (v.type() == QVariant::Char)
        ch = v.toChar();
    else if (v.type() == QVariant::String && v.toString().size() == 1)
        ch = v.toString().at(0);
    else
        ch = v.toChar();
    return ch.toLatin1();
}

// "Ubuntu 14": family, one space, point size. The family may hold spaces,
// so the string is split at its last space. Anything unusable leaves the
// font as it was.
void read_font(const QSettings &ini, const QString &key, QFont &font)
{
    const QVariant v = ini.value(key);
    if (!v.isValid())
        return;
    const QString text = read_string(ini, key, QString());
    const int space = text.lastIndexOf(QLatin1Char(' '));
    if (space < 0)
        return;
    bool ok = false;
    const int size = text.mid(space + 1).toInt(&ok);
    if (!ok || size <= 0 || size > 999) {
        warn_invalid(ini, key, v);
        return;
    }
    font.setFamily(text.left(space));
    font.setPointSize(size);
}

QString font_to_string(const QFont &font)
{
    return font.family() + QLatin1Char(' ') + QString::number(font.pointSize());
}

QString lexicon_table(const QString &lexicon, const char *file)
{
    return lexicon + QLatin1Char('/') + QLatin1String(file);
}

// The lexicon in use, from the Misc group. The engine finds its tables by
// wubiTable and pinyinTable ("<lexicon>/corelex.mb"), the panel by
// curUsedLexicon; the panel always writes the three together. A name in any
// of them that leads out of data/mb/ means the file was edited by hand:
// the lexicon falls back to "default", which the next save writes into all
// three.
QString read_lexicon_name(QSettings &ini)
{
    QString lexicon = valid_data_dir_name_or_default(
        read_string(ini, QStringLiteral("curUsedLexicon"), QStringLiteral("default")),
        QStringLiteral("Misc/curUsedLexicon"));
    const std::pair<const char *, const char *> tables[] = {{"wubiTable", "corelex.mb"},
                                                            {"pinyinTable", "attach.mb"}};
    for (const auto &[key, file] : tables) {
        if (!ini.contains(QLatin1String(key)))
            continue;
        const QString value = read_string(ini, QLatin1String(key), QString());
        const QString suffix = QLatin1Char('/') + QLatin1String(file);
        const QString name = value.endsWith(suffix) ? value.chopped(suffix.size()) : value;
        // The warning names the key; the whole lexicon goes back to default.
        if (valid_data_dir_name_or_default(name, QStringLiteral("Misc/") + QLatin1String(key)) !=
            name)
            lexicon = QStringLiteral("default");
    }
    return lexicon;
}

} // namespace

QString Settings::config_file_path()
{
    return config_ini_path();
}

void Settings::read_all_groups(QSettings &ini)
{
    ini.beginGroup(QStringLiteral("Common"));
    s_common.codeRemind = read_bool(ini, QStringLiteral("codeRemind"), false);
    s_common.spaceFullWhenCharHalf = read_bool(ini, QStringLiteral("spaceFullWhenCharHalf"), false);
    s_common.wordThink = read_bool(ini, QStringLiteral("wordThink"), false);
    s_common.smartMark = read_bool(ini, QStringLiteral("smartMark"), false);
    s_common.remindExistWord = read_bool(ini, QStringLiteral("remindExistWord"), false);
    s_common.alertWhenEmptyCode = read_bool(ini, QStringLiteral("alertWhenEmptyCode"), false);
    s_common.autoAdjustFreq = read_bool(ini, QStringLiteral("autoAdjustFreq"), false);
    ini.endGroup();

    ini.beginGroup(QStringLiteral("Advanced"));
    s_advance.shiftCommitChar = read_bool(ini, QStringLiteral("shiftCommitChar"), false);
    s_advance.typeEffect = read_bool(ini, QStringLiteral("typeEffect"), false);
    s_advance.recodeCalib = read_bool(ini, QStringLiteral("recodeCalib"), false);
    s_advance.autoWordGroupOpt =
        AutoWordGroupOpt(read_enum(ini, QStringLiteral("autoWordGroupOpt"), AWG_FORBID, 3));
    ini.endGroup();

    ini.beginGroup(QStringLiteral("Others"));
    s_others.autoToEnStr = read_string(ini, QStringLiteral("autoToEnStr"), QString());
    s_others.autoToHalfMarkFlg = read_bool(ini, QStringLiteral("autoToHalfMarkFlg"), false);
    ini.endGroup();

    ini.beginGroup(QStringLiteral("Ui"));
    s_ui.curSkinId = valid_data_dir_name_or_default(
        read_string(ini, QStringLiteral("curSkinId"), QStringLiteral("default")),
        QStringLiteral("Ui/curSkinId"));
    s_ui.toolbarAutoExpand = read_bool(ini, QStringLiteral("toolbarAutoExpand"), false);
    s_ui.uiAudioEffect = read_bool(ini, QStringLiteral("uiAudioEffect"), false);
    s_ui.showRealtimeHelp = read_bool(ini, QStringLiteral("showRealtimeHelp"), false);
    s_ui.hideToolbar = read_bool(ini, QStringLiteral("hideToolbar"), false);
    s_ui.toolbarTransparency = read_int(ini, QStringLiteral("toolbarTransparency"), 0, 0, 100);
    ini.endGroup();

    ini.beginGroup(QStringLiteral("CandidateWinUi"));
    SettingCandidateWinUi &cw = s_candidateWinUi;
    cw.candiWinDispMode = CandiWinDispMode(
        read_enum(ini, QStringLiteral("candiWinDispMode"), CANDIWIN_HORIZONTAL, 2));
    cw.separateChar = read_char(ini, QStringLiteral("separateChar"));
    cw.useGradientColor = read_bool(ini, QStringLiteral("useGradientColor"), false);
    cw.useBgImage = read_bool(ini, QStringLiteral("useBgImage"), false);
    cw.enableTiled = read_bool(ini, QStringLiteral("enableTiled"), false);
    cw.radius = read_int(ini, QStringLiteral("radius"), 0, 0, 99);
    cw.transparency = read_int(ini, QStringLiteral("transparency"), 0, 0, 100);
    cw.candiWordCount = read_int(ini, QStringLiteral("candiWordCount"), 5, 1, 10);
    cw.candiCharCount = read_int(ini, QStringLiteral("candiCharCount"), 0, 0, 99);
    read_font(ini, QStringLiteral("candiTextFont"), cw.candiTextFont);
    cw.bgColor = read_color(ini, QStringLiteral("bgColor"));
    cw.gradientColor0 = read_color(ini, QStringLiteral("gradientColor0"));
    cw.gradientColor1 = read_color(ini, QStringLiteral("gradientColor1"));
    cw.borderColor = read_color(ini, QStringLiteral("borderColor"));
    cw.bgImage = read_string(ini, QStringLiteral("bgImage"), QString());
    cw.candiWordTextColor = read_color(ini, QStringLiteral("candiWordTextColor"));
    cw.candiPromptTextColor = read_color(ini, QStringLiteral("candiPromptTextColor"));
    ini.endGroup();

    ini.beginGroup(QStringLiteral("CandidateWinOptions"));
    SettingCandidateWinOption &co = s_candidateWinOption;
    co.recodeSelectKey = RcodeSelectShortcutKey(read_enum(
        ini, QStringLiteral("recodeSelectKey"), RCODE_SEMICOLON_QUOTE, RCODE_SELECT_KEY_COUNT));
    co.secondRecodeKey = read_string(ini, QStringLiteral("secondRecodeKey"), QString());
    co.thirdRecodeKey = read_string(ini, QStringLiteral("thirdRecodeKey"), QString());
    co.candiPageKey = CandiPageShortcutKey(
        read_enum(ini, QStringLiteral("candiPageKey"), PAGE_DASH_EQUAL, CANDI_PAGE_KEY_COUNT));
    co.prevPageKey = read_string(ini, QStringLiteral("prevPageKey"), QString());
    co.nextPageKey = read_string(ini, QStringLiteral("nextPageKey"), QString());
    co.cursorFollow = read_bool(ini, QStringLiteral("cursorFollow"), false);
    co.hideCandiWin = read_bool(ini, QStringLiteral("hideCandiWin"), false);
    co.showOpRemindInfo = read_bool(ini, QStringLiteral("showOpRemindInfo"), false);
    co.shiftSelectRecode = read_bool(ini, QStringLiteral("shiftSelectRecode"), false);
    ini.endGroup();

    ini.beginGroup(QStringLiteral("ShortcutKey"));
    SettingShortcutKey &sk = s_shortcutKey;
    for (int f = 0; f < CUSTOM_SHORTCUT_FUNCTION_COUNT; ++f) {
        const auto func = CustomShortcutFunction(f);
        *shortcut_field(sk, func) = convert_name_to_combineShortcutKey(
            read_string(ini, get_customShortcutFunction_key(func), QString()));
    }
    sk.tempEnglish =
        convert_name_to_singleShortcutKey(read_string(ini, QStringLiteral("tempEnglish"), {}));
    sk.shortcutInput =
        convert_name_to_singleShortcutKey(read_string(ini, QStringLiteral("shortcutInput"), {}));
    sk.tempPinyin =
        convert_name_to_singleShortcutKey(read_string(ini, QStringLiteral("tempPinyin"), {}));
    sk.cnEnSwitch =
        convert_name_to_cnEnSwitchShortcutKey(read_string(ini, QStringLiteral("cnEnSwitch"), {}));
    sk.disableFullHalfSwitch = read_bool(ini, QStringLiteral("disableFullHalfSwitch"), false);
    sk.disableAllShortcutKey = read_bool(ini, QStringLiteral("disableAllShortcutKey"), false);
    ini.endGroup();

    ini.beginGroup(QStringLiteral("CoustomChar"));
    if (ini.contains(QStringLiteral("valueList")))
        set_custom_char_value(read_string(ini, QStringLiteral("valueList"), QString()));
    ini.endGroup();

    ini.beginGroup(QStringLiteral("CoustomMark"));
    if (ini.contains(QStringLiteral("valueList")))
        set_custom_mark_value(read_string(ini, QStringLiteral("valueList"), QString()));
    ini.endGroup();

    ini.beginGroup(QStringLiteral("Misc"));
    {
        const QString lexicon = read_lexicon_name(ini);
        QMutexLocker lock(&lexicon_name_mutex());
        s_curUsedLexicon = lexicon;
    }
    s_miscSetting = read_bool(ini, QStringLiteral("enterClear"), true);
    ini.endGroup();
}

void Settings::write_all_groups(QSettings &ini)
{
    ini.beginGroup(QStringLiteral("Common"));
    ini.setValue(QStringLiteral("codeRemind"), s_common.codeRemind);
    ini.setValue(QStringLiteral("spaceFullWhenCharHalf"), s_common.spaceFullWhenCharHalf);
    ini.setValue(QStringLiteral("wordThink"), s_common.wordThink);
    ini.setValue(QStringLiteral("smartMark"), s_common.smartMark);
    ini.setValue(QStringLiteral("remindExistWord"), s_common.remindExistWord);
    ini.setValue(QStringLiteral("alertWhenEmptyCode"), s_common.alertWhenEmptyCode);
    ini.setValue(QStringLiteral("autoAdjustFreq"), s_common.autoAdjustFreq);
    ini.endGroup();
    ini.sync();

    ini.beginGroup(QStringLiteral("Advanced"));
    ini.setValue(QStringLiteral("shiftCommitChar"), s_advance.shiftCommitChar);
    ini.setValue(QStringLiteral("typeEffect"), s_advance.typeEffect);
    ini.setValue(QStringLiteral("recodeCalib"), s_advance.recodeCalib);
    ini.setValue(QStringLiteral("autoWordGroupOpt"), int(s_advance.autoWordGroupOpt));
    ini.endGroup();
    ini.sync();

    ini.beginGroup(QStringLiteral("Others"));
    ini.setValue(QStringLiteral("autoToEnStr"), s_others.autoToEnStr);
    ini.setValue(QStringLiteral("autoToHalfMarkFlg"), s_others.autoToHalfMarkFlg);
    ini.endGroup();
    ini.sync();

    ini.beginGroup(QStringLiteral("Ui"));
    ini.setValue(QStringLiteral("curSkinId"), s_ui.curSkinId);
    ini.setValue(QStringLiteral("toolbarAutoExpand"), s_ui.toolbarAutoExpand);
    ini.setValue(QStringLiteral("uiAudioEffect"), s_ui.uiAudioEffect);
    ini.setValue(QStringLiteral("showRealtimeHelp"), s_ui.showRealtimeHelp);
    ini.setValue(QStringLiteral("hideToolbar"), s_ui.hideToolbar);
    ini.setValue(QStringLiteral("toolbarTransparency"), s_ui.toolbarTransparency);
    ini.endGroup();
    ini.sync();

    ini.beginGroup(QStringLiteral("CandidateWinUi"));
    const SettingCandidateWinUi &cw = s_candidateWinUi;
    ini.setValue(QStringLiteral("candiWinDispMode"), int(cw.candiWinDispMode));
    ini.setValue(QStringLiteral("separateChar"), QVariant(QChar::fromLatin1(cw.separateChar)));
    ini.setValue(QStringLiteral("useGradientColor"), cw.useGradientColor);
    ini.setValue(QStringLiteral("useBgImage"), cw.useBgImage);
    ini.setValue(QStringLiteral("enableTiled"), cw.enableTiled);
    ini.setValue(QStringLiteral("radius"), cw.radius);
    ini.setValue(QStringLiteral("transparency"), cw.transparency);
    ini.setValue(QStringLiteral("candiWordCount"), cw.candiWordCount);
    ini.setValue(QStringLiteral("candiCharCount"), cw.candiCharCount);
    ini.setValue(QStringLiteral("candiTextFont"), font_to_string(cw.candiTextFont));
    ini.setValue(QStringLiteral("bgColor"), cw.bgColor);
    ini.setValue(QStringLiteral("gradientColor0"), cw.gradientColor0);
    ini.setValue(QStringLiteral("gradientColor1"), cw.gradientColor1);
    ini.setValue(QStringLiteral("borderColor"), cw.borderColor);
    ini.setValue(QStringLiteral("bgImage"), cw.bgImage);
    ini.setValue(QStringLiteral("candiWordTextColor"), cw.candiWordTextColor);
    ini.setValue(QStringLiteral("candiPromptTextColor"), cw.candiPromptTextColor);
    ini.endGroup();
    ini.sync();

    // shiftSelectRecode is deliberately not written: a value the user put
    // into the file by hand stays as it is.
    ini.beginGroup(QStringLiteral("CandidateWinOptions"));
    const SettingCandidateWinOption &co = s_candidateWinOption;
    ini.setValue(QStringLiteral("recodeSelectKey"), int(co.recodeSelectKey));
    ini.setValue(QStringLiteral("secondRecodeKey"), co.secondRecodeKey);
    ini.setValue(QStringLiteral("thirdRecodeKey"), co.thirdRecodeKey);
    ini.setValue(QStringLiteral("candiPageKey"), int(co.candiPageKey));
    ini.setValue(QStringLiteral("prevPageKey"), co.prevPageKey);
    ini.setValue(QStringLiteral("nextPageKey"), co.nextPageKey);
    ini.setValue(QStringLiteral("cursorFollow"), co.cursorFollow);
    ini.setValue(QStringLiteral("hideCandiWin"), co.hideCandiWin);
    ini.setValue(QStringLiteral("showOpRemindInfo"), co.showOpRemindInfo);
    ini.endGroup();
    ini.sync();

    ini.beginGroup(QStringLiteral("ShortcutKey"));
    SettingShortcutKey &sk = s_shortcutKey;
    for (int f = 0; f < CUSTOM_SHORTCUT_FUNCTION_COUNT; ++f) {
        const auto func = CustomShortcutFunction(f);
        ini.setValue(get_customShortcutFunction_key(func),
                     QStringLiteral("CTRL+") +
                         get_combineShortcutKey_name_1(*shortcut_field(sk, func)));
    }
    ini.setValue(QStringLiteral("tempEnglish"), get_singleShortcutKey_name_1(sk.tempEnglish));
    ini.setValue(QStringLiteral("shortcutInput"), get_singleShortcutKey_name_1(sk.shortcutInput));
    ini.setValue(QStringLiteral("tempPinyin"), get_singleShortcutKey_name_1(sk.tempPinyin));
    ini.setValue(QStringLiteral("cnEnSwitch"), get_cnEnSwitchShortcutKey_name_1(sk.cnEnSwitch));
    ini.setValue(QStringLiteral("disableFullHalfSwitch"), sk.disableFullHalfSwitch);
    ini.setValue(QStringLiteral("disableAllShortcutKey"), sk.disableAllShortcutKey);
    ini.endGroup();
    ini.sync();

    ini.beginGroup(QStringLiteral("CoustomChar"));
    ini.setValue(QStringLiteral("valueList"), get_custom_char_value());
    ini.endGroup();
    ini.sync();

    ini.beginGroup(QStringLiteral("CoustomMark"));
    ini.setValue(QStringLiteral("valueList"), get_custom_mark_value());
    ini.endGroup();
    ini.sync();

    const QString lexicon = get_cur_used_lexicon();
    ini.beginGroup(QStringLiteral("Misc"));
    ini.setValue(QStringLiteral("curUsedLexicon"), lexicon);
    ini.setValue(QStringLiteral("wubiTable"), lexicon_table(lexicon, "corelex.mb"));
    ini.setValue(QStringLiteral("pinyinTable"), lexicon_table(lexicon, "attach.mb"));
    ini.setValue(QStringLiteral("enterClear"), s_miscSetting);
    ini.endGroup();
    ini.sync();
}

void Settings::load_all_setting_data_from_file()
{
    const QString path = config_file_path();
    // The check runs first: a file it moves aside is no file, and the
    // account starts from the defaults.
    const Vetted vetted = vet_config_file();
    bool loaded = false;
    QHash<QString, QString> known;
    if (vetted == Vetted::Clean || vetted == Vetted::Cleaned) {
        qDebug() << "load all setting data from file!";
        ConfigIni config;
        if (config.vetted == Vetted::Clean || config.vetted == Vetted::Cleaned) {
            // QSettings reads what it can of a damaged file but writes back
            // only that; keep the user's original text beside it (unless
            // the check just kept it, before taking lines out).
            if (config.ini->status() == QSettings::FormatError && vetted != Vetted::Cleaned) {
                const QString keep = broken_copy_path();
                QFile::remove(keep);
                QFile::copy(path, keep);
                qWarning().noquote() << QStringLiteral("\"%1\"").arg(path)
                                     << "is invalid! a copy is kept in" << keep;
            }
            read_all_groups(*config.ini);
            loaded = true;
            known = values_of(*config.ini);
        }
    }
    if (loaded) {
        remember_config(std::move(known));
    } else {
        forget_config();
        slot_restore_default_all_config();
        mark_changed();
        save_all_setting_data_to_file();
    }
    save_setting_to_fcitx_config_file();
    copy_all_setting_data_to_buffer();
    // The menus replace these lists when they scan; filling them here lets
    // the engine's lexicon and skin shortcuts cycle before any menu opened.
    s_lexiconList = scan_exist_lexicon();
    s_skinList = scan_exist_skin();
}

void Settings::reload_all_setting_data_from_file()
{
    load_all_setting_data_from_file();
    emit g_settings.signal_setting_data_changed_to_local();
}

void Settings::save_all_setting_data_to_file()
{
    if (!s_settingDataIsChanged)
        return;
    s_settingDataIsChanged = false;
    copy_all_buffer_to_setting_data();
    {
        ConfigIni config;
        write_all_groups(*config.ini);
    }
    save_setting_to_fcitx_config_file();
    qDebug() << "save all setting data to file!";
    emit g_settings.signal_setting_data_changed_to_local();
    if (s_needNotifyFcitx) {
        s_needNotifyFcitx = false;
        emit g_settings.signal_setting_data_changed_to_fcitx();
        qDebug() << "notify fcitx to reload config data!";
    }
}

// ---- single-key writers ------------------------------------------------------

namespace {
void write_one(const char *group, const char *key, const QVariant &value)
{
    // The toolbar stores its modes at every start; an unchanged value would
    // cost a rewrite and an fsync of the whole file for nothing.
    const QString path = QLatin1String(group) + QLatin1Char('/') + QLatin1String(key);
    const QString text = value.toString();
    if (known_to_hold(path, text))
        return;
    QHash<QString, QString> unchanged;
    {
        ConfigIni config;
        if (config.ini->contains(path) && config.ini->value(path).toString() == text) {
            unchanged = values_of(*config.ini);
        } else {
            config.ini->beginGroup(QLatin1String(group));
            config.ini->setValue(QLatin1String(key), value);
            config.ini->endGroup();
            config.ini->sync();
        }
    }
    if (unchanged.isEmpty())
        forget_config();
    else
        remember_config(std::move(unchanged));
}
} // namespace

void Settings::save_cur_skin_id_to_file()
{
    s_ui.curSkinId = s_uiBuf.curSkinId;
    write_one("Ui", "curSkinId", s_ui.curSkinId);
    emit g_settings.signal_setting_data_changed_to_local();
}

void Settings::save_hide_toolbar_flg_to_file()
{
    s_ui.hideToolbar = s_uiBuf.hideToolbar;
    write_one("Ui", "hideToolbar", s_ui.hideToolbar);
    emit g_settings.signal_setting_data_changed_to_local();
}

void Settings::save_hide_candiwin_flg_to_file()
{
    s_candidateWinOption.hideCandiWin = s_candidateWinOptionBuf.hideCandiWin;
    write_one("CandidateWinOptions", "hideCandiWin", s_candidateWinOption.hideCandiWin);
    emit g_settings.signal_setting_data_changed_to_local();
}

void Settings::save_smart_mark_flg_to_file()
{
    s_common.smartMark = s_commonBuf.smartMark;
    write_one("Common", "smartMark", s_common.smartMark);
}

void Settings::save_recode_calib_flg_to_file()
{
    s_advance.recodeCalib = s_advanceBuf.recodeCalib;
    write_one("Advanced", "recodeCalib", s_advance.recodeCalib);
}

void Settings::save_cur_used_lexicon_to_file(const QString &requested)
{
    // The name becomes a path under data/mb/, for the panel and the engine.
    const QString name =
        valid_data_dir_name_or_default(requested, QStringLiteral("Misc/curUsedLexicon"));
    {
        QMutexLocker lock(&lexicon_name_mutex());
        s_curUsedLexicon = name;
    }
    ConfigIni config;
    config.ini->beginGroup(QStringLiteral("Misc"));
    config.ini->setValue(QStringLiteral("curUsedLexicon"), name);
    config.ini->setValue(QStringLiteral("wubiTable"), lexicon_table(name, "corelex.mb"));
    config.ini->setValue(QStringLiteral("pinyinTable"), lexicon_table(name, "attach.mb"));
    config.ini->endGroup();
    config.ini->sync();
}

void Settings::save_userWord_change_flg_to_file(int flg)
{
    write_one("Misc", "userWordFlg", flg);
}

void Settings::save_quickTable_change_flg_to_file(int flg)
{
    write_one("Misc", "quickTableFlg", flg);
}

void Settings::save_ime_table_changed_flg_to_file(int flg)
{
    qDebug() << "ime table changed flag:" << flg;
    write_one("Misc", "imeTableChanged", flg);
}

void Settings::save_inputmethod_flg_to_file(InputMode mode)
{
    write_one("Misc", "inputMethod", int(mode));
}

void Settings::save_char_trad_flg_to_file(CharFontMode mode)
{
    write_one("Misc", "simpTradFlg", int(mode));
}

void Settings::save_charSet_flg_to_file(int charSet)
{
    write_one("Misc", "charSet", charSet);
}

void Settings::save_vk_mode_flg_to_file(int vkMode)
{
    write_one("Misc", "vkMode", vkMode);
}

// ---- lexicon and skin scans --------------------------------------------------

namespace {
QStringList scan_subdirs_holding(const QString &dir, const QStringList &files)
{
    QDir base(dir);
    QStringList names = base.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    QStringList kept;
    for (const QString &name : names) {
        const bool complete = std::all_of(files.begin(), files.end(), [&](const QString &f) {
            return QFileInfo::exists(base.filePath(name + QLatin1Char('/') + f));
        });
        if (complete)
            kept << name;
    }
    return kept;
}
} // namespace

QStringList Settings::scan_exist_lexicon()
{
    return scan_subdirs_holding(lexicon_root_dir(),
                                {QStringLiteral("corelex.mb"), QStringLiteral("attach.mb")});
}

QStringList Settings::scan_exist_skin()
{
    return scan_subdirs_holding(skin_root_dir(), {QStringLiteral("skin.ini")});
}
