// fcitx's configuration files: the line rules, the rewrite through a staging
// file, and the Settings writers built on them.
#include "settings/fcitxconfig.h"

#include "settings/settings.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace fcitxconfig {

namespace {

// fcitx's names for the switch keys, indexed by CnEnSwitchShortcutKey.
const char *const kTriggerValues[CN_EN_SWITCH_KEY_COUNT] = {
    "",           "SHIFT_LSHIFT", "SHIFT_RSHIFT",         "SHIFT_LSHIFT SHIFT_RSHIFT",
    "CTRL_LCTRL", "CTRL_RCTRL",   "CTRL_LCTRL CTRL_RCTRL"};
const char *const kSwitchValues[CN_EN_SWITCH_KEY_COUNT] = {
    "Disabled", "L_SHIFT", "R_SHIFT", "SHIFT Both", "L_CTRL", "R_CTRL", "CTRL Both"};

bool valid_switch_key(CnEnSwitchShortcutKey key)
{
    return key >= 0 && key < CN_EN_SWITCH_KEY_COUNT;
}

// Writes content to path through a temporary file in the same directory and
// a rename, so a failure leaves the old file whole.
bool replace_file(const QString &path, const QByteArray &content)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << path + QStringLiteral(" open failed!");
        return false;
    }
    out.write(content);
    if (!out.commit()) {
        qWarning().noquote() << path + QStringLiteral(" write failed!") << out.errorString();
        return false;
    }
    return true;
}

} // namespace

QByteArray trigger_key_value(CnEnSwitchShortcutKey key)
{
    return valid_switch_key(key) ? QByteArray(kTriggerValues[key]) : QByteArray();
}

QByteArray switch_key_value(CnEnSwitchShortcutKey key)
{
    return QByteArray(kSwitchValues[valid_switch_key(key) ? key : KEY_SWITCH_NONE]);
}

// First match wins, and the order matters: "FullWidthSwitchKey=" does not
// start with "SwitchKey=", so it is left to the containment test below.
QByteArray main_rule(const QByteArray &line, CnEnSwitchShortcutKey cnEnSwitch,
                     bool disableFullHalfSwitch, bool halfPuncAfterNumber)
{
    if (line.startsWith("TriggerKey=") || line.startsWith("#TriggerKey="))
        return "TriggerKey=" + trigger_key_value(cnEnSwitch);
    if (line.startsWith("SwitchKey=") || line.startsWith("#SwitchKey="))
        return "SwitchKey=" + switch_key_value(cnEnSwitch);
    if (line.contains("FullWidthSwitchKey="))
        return disableFullHalfSwitch ? QByteArray("FullWidthSwitchKey=")
                                     : QByteArray("FullWidthSwitchKey=SHIFT_SPACE");
    if (line.contains("PuncSwitchKey="))
        return "PuncSwitchKey=CTRL_.";
    if (line.contains("HalfPuncAfterNumber="))
        return halfPuncAfterNumber ? QByteArray("HalfPuncAfterNumber=True")
                                   : QByteArray("HalfPuncAfterNumber=False");
    if (line.contains("SendTextWhenSwitchEng="))
        return "SendTextWhenSwitchEng=True";
    return line;
}

// The input method converts to traditional characters by itself, so fcitx's
// own conversion stays off for it wherever the file names it.
QByteArray chttrans_rule(const QByteArray &line, bool enable)
{
    QByteArray out = line;
    if (out.contains("Hotkey="))
        out = enable ? QByteArray("Hotkey=CTRL_SHIFT_F") : QByteArray("Hotkey=None");
    out.replace("tarnel:true", "tarnel:false");
    return out;
}

QByteArray clipboard_rule(const QByteArray &line)
{
    return line.contains("TriggerKey=") ? QByteArray("TriggerKey=") : line;
}

QByteArray quickphrase_rule(const QByteArray &line)
{
    return line.contains("QuickPhraseTriggerKey=") ? QByteArray("QuickPhraseTriggerKey=None")
                                                   : line;
}

void rewrite_file(const QString &dir, const QString &fileName, const LineRule &rule)
{
    QDir().mkdir(dir);
    const QString path = dir + QLatin1Char('/') + fileName;
    const QString staging = path + QStringLiteral(".bak");

    QByteArray newText;
    const QFileInfo info(path);
    if (info.exists() && info.size() > 0) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
            qWarning().noquote() << path + QStringLiteral(" open failed!");
            return;
        }
        // Bytes, not decoded text: the rules only look at ASCII keys, and a
        // line they do not touch must come back exactly as it was.
        QList<QByteArray> lines = in.readAll().split('\n');
        in.close();
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast(); // the piece after the final newline
        for (const QByteArray &line : qAsConst(lines))
            newText += rule(line) + '\n';

        QFile out(staging);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            qWarning().noquote() << staging + QStringLiteral(" open failed!");
            return;
        }
        out.write(newText);
        out.flush();
        out.close();
    } else {
        qWarning().noquote() << path + QStringLiteral(" isn't exist!");
        QFile left(staging);
        if (!left.exists() || !left.open(QIODevice::ReadOnly)) {
            // Nothing to recreate the file from; an empty file goes away.
            QFile::remove(path);
            return;
        }
        newText = left.readAll();
    }
    replace_file(path, newText);
}

void write_empty_file(const QString &dir, const QString &fileName)
{
    QDir().mkdir(dir);
    const QString path = dir + QLatin1Char('/') + fileName;
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        qWarning().noquote() << path + QStringLiteral(" open failed!");
        return;
    }
    out.flush();
    out.close();
}

} // namespace fcitxconfig

namespace {
QString fcitx_dir(const char *sub)
{
    return QString::fromLocal8Bit(qgetenv("HOME")) + QStringLiteral("/.config/fcitx") +
           QLatin1String(sub);
}
} // namespace

void Settings::save_setting_to_fcitx_config_file()
{
    save_clipboard_disable_key_to_fcitx_config_file();
    save_common_setting_to_fcitx_config_file();
    save_autoToEnglish_str_to_fcitx_config_file();
    save_quickEenglish_shortcutKey_to_fcitx_config_file();
    save_simpTradSwitchEnable_to_fcitx_config_file(false);
}

void Settings::save_common_setting_to_fcitx_config_file()
{
    const SettingRecords &committed = setting_records(SettingCopy::Committed);
    const CnEnSwitchShortcutKey cnEnSwitch = committed.shortcutKey.cnEnSwitch;
    const bool disableFullHalf = committed.shortcutKey.disableFullHalfSwitch;
    const bool halfPunc = committed.others.autoToHalfMarkFlg;
    fcitxconfig::rewrite_file(fcitx_dir(""), QStringLiteral("config"), [=](const QByteArray &line) {
        return fcitxconfig::main_rule(line, cnEnSwitch, disableFullHalf, halfPunc);
    });
}

void Settings::save_simpTradSwitchEnable_to_fcitx_config_file(bool enable)
{
    fcitxconfig::rewrite_file(
        fcitx_dir("/conf"), QStringLiteral("fcitx-chttrans.config"),
        [enable](const QByteArray &line) { return fcitxconfig::chttrans_rule(line, enable); });
}

void Settings::save_clipboard_disable_key_to_fcitx_config_file()
{
    fcitxconfig::rewrite_file(fcitx_dir("/conf"), QStringLiteral("fcitx-clipboard.config"),
                              fcitxconfig::clipboard_rule);
}

void Settings::save_quickEenglish_shortcutKey_to_fcitx_config_file()
{
    fcitxconfig::rewrite_file(fcitx_dir("/conf"), QStringLiteral("fcitx-quickphrase.config"),
                              fcitxconfig::quickphrase_rule);
}

void Settings::save_autoToEnglish_str_to_fcitx_config_file()
{
    fcitxconfig::write_empty_file(fcitx_dir("/data"), QStringLiteral("AutoEng.dat"));
}
