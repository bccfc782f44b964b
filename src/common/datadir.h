// Where the panel keeps its per-user files. The HOME variable is used as is
// (not a passwd lookup) so that a session started with another HOME, and every
// test, gets its own tree.
#pragma once

#include <QString>

// $HOME + "/.local/tarnel"
QString tarnel_data_dir();
// $HOME + "/.local/tarnel/" + relative
QString tarnel_data_path(const QString &relative);

// The panel's files, each in the one place the panel, the engine and the
// backup archives agree on.
QString config_ini_path();        // config/config.ini, read by the engine too
QString log_file_path();          // log.txt
QString user_word_file_path();    // data/user_word.txt
QString quick_table_file_path();  // data/quick_table.txt
QString setting_tips_file_path(); // data/setting_tips.txt
QString dict_db_path();           // data/dict/青禾汉语词典.db
QString help_page_path();         // help/help.html
QString backup_dir();             // backup
QString lexicon_root_dir();       // data/mb
// data/mb/<name> and a table in it ("corelex.mb", "attach.mb"). The name
// is used as given: check it with is_valid_data_dir_name() first when it
// comes from outside.
QString lexicon_dir_for(const QString &name);
QString lexicon_table_path(const QString &name, const QString &fileName);
QString skin_root_dir();                     // skin/  (ends with "/")
QString skin_dir_for(const QString &skinId); // skin/<id>/  (ends with "/")

// Lexicon names (directories under data/mb/) and skin ids (directories under
// skin/) arrive from config.ini, which people edit by hand, and from backup
// archives. Such a name becomes part of a path, so it must name exactly one
// directory there: an empty name, "." or "..", or one holding "/" or a zero
// character (which ends a path handed to C) would name the base directory,
// its parent or a place anywhere else.
bool is_valid_data_dir_name(const QString &name);

// The name of the shipped lexicon (data/mb/default/) and of the shipped light
// skin (skin/default/): what a missing or refused name falls back to.
inline constexpr char kDefaultDataDirName[] = "default";

// The name itself when it is valid; else kDefaultDataDirName, with a warning that
// names what the name was given for (a key such as "Misc/curUsedLexicon").
QString valid_data_dir_name_or_default(const QString &name, const QString &what);
