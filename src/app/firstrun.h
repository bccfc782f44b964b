// First run: fills the user's data directory from the skeleton that ships
// with the program (default skin, lexicon, word files, dictionary), copying
// only what is missing. A file the user already has is never touched.
#pragma once

#include <QString>
#include <QStringList>

struct FirstRunReport
{
    int copied = 0;      // files copied
    int kept = 0;        // files the user already had
    int dirsCreated = 0; // directories made
    QStringList errors;  // one readable line per failure
    bool ok() const { return errors.isEmpty(); }
};

// Copies every file and directory of sourceDir that targetDir lacks.
FirstRunReport first_run_copy_skeleton(const QString &sourceDir, const QString &targetDir);
