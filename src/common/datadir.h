// Where the panel keeps its per-user files. The HOME variable is used as is
// (not a passwd lookup) so that a session started with another HOME, and every
// test, gets its own tree.
#pragma once

#include <QString>

// $HOME + "/.local/tarnel"
QString tarnel_data_dir();
// $HOME + "/.local/tarnel/" + relative
QString tarnel_data_path(const QString &relative);
