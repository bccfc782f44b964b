// config.ini as a file, before and after QSettings reads it: the check that
// keeps damaged input away from Qt's variant decoder, the guard that puts a
// cut write back, and the record of what the file held when last read.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QSettings>
#include <QString>

#include <memory>

namespace configfile {

// What the check before a QSettings on config.ini left: no file, the file as
// it was, the file without the lines it refused (the original kept as
// config.ini.broken), or no file that may be read or written at all.
enum class Vetted
{
    Missing,
    Clean,
    Cleaned,
    Unusable
};

// config.ini.broken, where a file the panel could not use is kept.
QString broken_copy_path();

// QSettings decodes the stored variants of every key it parses, and a damaged
// one can throw out of it or worse (see configinicheck.h). So this runs
// before QSettings opens the file: a refused value is taken out (its key
// then reads as absent), the rest of the user's text stays; a file that
// cannot be read safely at all is moved aside as config.ini.broken.
Vetted vet();

// A QSettings on config.ini as the engine expects it: INI, UTF-8. Its
// directory is made first so that the first write of a fresh account lands.
//
// Qt 5's QSettings renames its new file into place even when the last write
// into it failed (a full disk), which would leave a cut config.ini. So the
// file is checked when the guard ends: a complete file ends with a line feed
// and holds one line per key. A cut one is replaced by the old content again.
class ConfigIni
{
public:
    // Vets the file, then opens it.
    ConfigIni();
    // Opens a file the caller vetted a moment ago with vet().
    explicit ConfigIni(Vetted vetted);
    ~ConfigIni();
    ConfigIni(const ConfigIni &) = delete;
    ConfigIni &operator=(const ConfigIni &) = delete;

    QSettings &ini() { return *m_ini; }
    // Unusable when the file could not be parsed after all: the QSettings
    // then reads nothing and writes nowhere.
    Vetted vetted() const { return m_vetted; }

private:
    void open();
    static QByteArray read_config();

    Vetted m_vetted = Vetted::Missing;
    QByteArray m_before;
    std::unique_ptr<QSettings> m_ini;
};

// Every key of ini with its value as text.
QHash<QString, QString> values_of(QSettings &ini);

// What config.ini held when this process last read it, with the file's
// identity at that moment. The toolbar and the keyboard store their modes at
// every start, nearly always the values the file already holds: with this
// record such a write costs one stat() instead of checking and parsing the
// whole file. Any change to the file by anybody (another program, a write of
// ours) changes its identity, and the record is then not used. Safe to call
// from any thread.
//
// Records values as what the file holds now; call once no write is pending.
void remember(QHash<QString, QString> values);
void forget();
// True when the file is the one last read and held text under key then.
bool known_to_hold(const QString &key, const QString &text);

} // namespace configfile
