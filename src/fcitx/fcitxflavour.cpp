/*
 * Decides which fcitx owns names on the session bus, and spells a trigger key the way fcitx 5
 * knows it. The fcitx 5 name is checked before any fcitx 4 name.
 */
#include "fcitx/fcitxflavour.h"

#include "fcitx/fcitxcontract.h"

using namespace fcitx_contract;

bool is_fcitx4_bus_name(const QString &name)
{
    if (!name.startsWith(kFcitx4BusNamePrefix))
        return false;
    // "org.fcitx.Fcitx-0" passes, while "org.fcitx.Fcitx-" and "org.fcitx.Fcitx-0a" fail.
    const QString display = name.mid(kFcitx4BusNamePrefix.size());
    if (display.isEmpty())
        return false;
    for (const QChar c : display) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

FcitxFlavour fcitx_flavour_of(const QStringList &busNames)
{
    if (busNames.contains(kFcitx5BusName))
        return FcitxFlavour::Fcitx5;
    for (const QString &name : busNames) {
        if (is_fcitx4_bus_name(name))
            return FcitxFlavour::Fcitx4;
    }
    return FcitxFlavour::None;
}

QString fcitx5_trigger_key(const QString &key)
{
    if (key == kTriggerPunc)
        return kTriggerPunctuation5;
    if (key == kTriggerTarnelIm)
        return QString();
    return key;
}
