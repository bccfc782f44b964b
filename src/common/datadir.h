// Where the panel keeps its per-user files. The HOME variable is used as is
// (not a passwd lookup) so that a session started with another HOME, and every
// test, gets its own tree.
#pragma once

#include <QString>

// $HOME + "/.local/tarnel"
QString tarnel_data_dir();
// $HOME + "/.local/tarnel/" + relative
QString tarnel_data_path(const QString &relative);

// Lexicon names (directories under data/mb/) and skin ids (directories under
// skin/) arrive from config.ini, which people edit by hand, and from backup
// archives. Such a name becomes part of a path, so it must name exactly one
// directory there: an empty name, "." or "..", or one holding "/" or a zero
// character (which ends a path handed to C) would name the base directory,
// its parent or a place anywhere else.
bool is_valid_data_dir_name(const QString &name);

// The name itself when it is valid; else "default", with a warning that
// names what the name was given for (a key such as "Misc/curUsedLexicon").
QString valid_data_dir_name_or_default(const QString &name, const QString &what);
