// The skin a user chooses is one installed skin or "follow the desktop",
// which stands for the shipped light skin "default" or the shipped "dark",
// whichever the desktop's light or dark preference asks for. The choice is
// what Ui/curSkinId stores and the menus mark; the windows load the skin it
// stands for now.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// The desktop's preference, numbered as the desktop portal's
// "org.freedesktop.appearance" "color-scheme" numbers it.
enum class ColorScheme
{
    NoPreference = 0,
    PreferDark = 1,
    PreferLight = 2
};

// The stored id of "follow the desktop". A skin id is the name of one
// directory under skin/, and no directory name can hold a "/": no installed
// skin can ever be scanned, listed or chosen under this id, whatever the
// user names his skins.
QString follow_desktop_skin_id();
bool is_follow_desktop_skin(const QString &choice);

// The skin a choice stands for: "follow the desktop" is "dark" when the
// desktop prefers dark and "default" otherwise (no preference, or no desktop
// that says); any other choice is itself.
QString skin_for_choice(const QString &choice, ColorScheme scheme);

// A choice read from config.ini or handed to the store: "follow the
// desktop", or a valid skin directory name; anything else is "default", with
// a warning naming `what` (the key).
QString valid_skin_choice_or_default(const QString &choice, const QString &what);

// What a skin menu offers, in order: "follow the desktop", then the
// installed skins. The engine's skin shortcut cycles through the same list.
QStringList skin_choices(const QStringList &installedSkins);
// A choice as a menu shows it: "跟随系统" for "follow the desktop", the skin
// id for a skin.
QString skin_choice_label(const QString &choice);

// The portal's color-scheme value as it came off the bus, already unwrapped
// from its variants: a uint32 of 0, 1 or 2. Anything else (another type, a
// number the portal does not define yet) is no preference.
ColorScheme color_scheme_from_portal(const QVariant &value);

// The preference the desktop last reported, for the whole process: no
// preference until a report arrives, and for good where no portal answers.
// Main thread only.
class DesktopColorScheme
{
public:
    static ColorScheme current();
    static void set(ColorScheme scheme);
    // skin_for_choice(choice, current())
    static QString skin_for(const QString &choice);

private:
    static ColorScheme s_current;
};
