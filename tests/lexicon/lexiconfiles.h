// What the lexicon tests read back from the files the panel writes: the
// engine's change flags in config.ini and a code table as text.
#pragma once
#include "common/datadir.h"
#include "convert/tarnelconversiontool.h"
#include "settings/settings.h"
#include "testenv.h"

#include <QByteArray>
#include <QSettings>
#include <QString>

namespace lexiconfiles {

// A flag of config.ini's [Misc] group, as the engine reads it.
inline QString flag_value(const char *key)
{
    QSettings ini(config_ini_path(), QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    return ini.value(QStringLiteral("Misc/") + key).toString();
}

// A code table's entries as text, or "<unreadable>".
inline QByteArray table_as_text(const QString &mb)
{
    const QString out = testenv::scratch_dir() + "/table_as_text.txt";
    int count = 0;
    if (!mb2txt(out.toUtf8().constData(), mb.toUtf8().constData(), &count))
        return QByteArray("<unreadable>");
    return testenv::read_file(out);
}

} // namespace lexiconfiles
