// The table text editor's load and save rules, free of widgets: which file
// each editing mode shows, how the code tables in use become text and back,
// and what a save checks and records before the window reports it.
#pragma once

#include "common/tarneltypes.h"

#include <QString>

// Where the text forms of the code tables are edited: a directory only the
// user can enter ($XDG_RUNTIME_DIR/tarnel, else <temp>/tarnel-<uid>), made
// with mode 0700 if missing. Empty when no such directory can be had (one
// that exists but is not a private directory of ours is refused).
QString table_text_dir();

// Writes the quick-input table's default when there is no file yet. No flag:
// the engine finds it at its next start.
void create_quick_table_file_if_missing();

// The code table in use of the current lexicon: "corelex.mb" or "attach.mb".
QString table_in_use_path(const QString &fileName);

// The code tables: true for the modes that edit the text form of the Wubi
// or pinyin table in use, which takes a conversion each way.
bool is_code_table_mode(TextEditMode mode);

// The file the editor shows and saves for mode: the user word file, the
// quick-input table, config.ini, or the text form of the table in use
// (under table_text_dir()). Empty for an unknown mode or when the code
// tables have no private directory.
QString table_edit_path(TextEditMode mode);

// Converts the code table in use of mode into its text form at textPath.
// Logs why and returns false when it cannot.
bool export_table_text(TextEditMode mode, const QString &textPath);

// Reads the whole file as text, zero bytes included (a text cut at the first
// one would lose the rest when saved). Only a file that can be opened for
// reading and writing is read; otherwise logs and returns false.
bool read_table_file(const QString &path, QString *text);

// Why a save failed: the file that could not be written and the reason, as
// the window names them to the user.
struct TableSaveFailure
{
    QString file;
    QString reason;
};

// Checks text as the file of mode and stores it at path, each file whole or
// not at all. The user word file takes only lines the engine reads as meant
// (normalised), the code tables only text the converter accepts: the table
// in use is replaced by a complete new table or left as it was. After a
// save, what the engine must reload is recorded (the quick-input table and
// code-table flags in config.ini) and a saved config.ini is loaded again.
// On failure, *failure names the file and the reason.
bool save_table_text(TextEditMode mode, const QString &path, const QString &text,
                     TableSaveFailure *failure);
