// Follows which fcitx serves the session (fcitx_flavour_of() over the names
// on the session bus): fcitx 5 owns "org.fcitx.Fcitx5", fcitx 4
// "org.fcitx.Fcitx-N". The names are read once at construction and again
// whenever "org.fcitx.Fcitx5" changes hands, so fcitx 5 replacing fcitx 4,
// going away or coming back is seen as it happens. Every read is
// asynchronous: a bus that stops answering never blocks the panel.
#pragma once

#include "fcitx/fcitxflavour.h"

#include <QObject>

class QDBusServiceWatcher;

class FcitxWatcher : public QObject
{
    Q_OBJECT

public:
    explicit FcitxWatcher(QObject *parent = nullptr);

    // None until the first answer arrives.
    FcitxFlavour flavour() const { return m_flavour; }

signals:
    // Emitted on every change, the first answer included when it is not None.
    void signal_flavour_changed(FcitxFlavour flavour);

private:
    void refresh();

    QDBusServiceWatcher *m_watcher = nullptr;
    FcitxFlavour m_flavour = FcitxFlavour::None;
};
