// Which fcitx serves the session, and how the panel's requests are spelled
// for it. fcitx 4 and fcitx 5 speak the same kimpanel protocol but differ in
// a few keys, and in what the kimpanel ReloadConfig signal does (fcitx 5
// restarts on it).
#pragma once

#include <QString>
#include <QStringList>

enum class FcitxFlavour
{
    None,   // no fcitx on the bus
    Fcitx4, // "org.fcitx.Fcitx-N" alone
    Fcitx5, // "org.fcitx.Fcitx5", whatever else is there
};

// True for fcitx 4's bus name, "org.fcitx.Fcitx-" and a display number.
bool is_fcitx4_bus_name(const QString &name);

// The fcitx that owns names of `busNames`. fcitx 5 wins: its fcitx 4
// frontend owns fcitx 4's name as well.
FcitxFlavour fcitx_flavour_of(const QStringList &busNames);

// The TriggerProperty key fcitx 5 knows for one the windows send in fcitx
// 4's terms; empty when fcitx 5 has no such property (the engine's own input
// method).
QString fcitx5_trigger_key(const QString &key);
