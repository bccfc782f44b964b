/*
 * Maps a stored skin choice to the skin that is loaded. The reserved id "follow/desktop" resolves
 * through the desktop's colour scheme, which DesktopColorScheme holds process-wide; every other
 * choice stands for itself.
 */
#include "skin/skinchoice.h"

#include "common/datadir.h"

// Starts at NoPreference, so "follow the desktop" loads "default" until set() is called.
ColorScheme DesktopColorScheme::s_current = ColorScheme::NoPreference;

QString follow_desktop_skin_id()
{
    return QStringLiteral("follow/desktop");
}

bool is_follow_desktop_skin(const QString &choice)
{
    return choice == follow_desktop_skin_id();
}

QString skin_for_choice(const QString &choice, ColorScheme scheme)
{
    if (!is_follow_desktop_skin(choice))
        return choice;
    // Both NoPreference and PreferLight resolve to "default"; only PreferDark picks "dark".
    return scheme == ColorScheme::PreferDark ? QStringLiteral("dark") : QStringLiteral("default");
}

QString valid_skin_choice_or_default(const QString &choice, const QString &what)
{
    // The reserved id is let through before validation; every other choice goes to the
    // data-directory name check.
    if (is_follow_desktop_skin(choice))
        return choice;
    return valid_data_dir_name_or_default(choice, what);
}

QStringList skin_choices(const QStringList &installedSkins)
{
    return QStringList{follow_desktop_skin_id()} + installedSkins;
}

QString skin_choice_label(const QString &choice)
{
    return is_follow_desktop_skin(choice) ? QStringLiteral("跟随系统") : choice;
}

ColorScheme color_scheme_from_portal(const QVariant &value)
{
    // Only an exact uint passes. A uint 1 gives PreferDark and a uint 2 gives PreferLight; an int
    // 1, a string "1", or a uint 0 or 7 gives NoPreference.
    if (value.userType() != QMetaType::UInt)
        return ColorScheme::NoPreference;
    switch (value.toUInt()) {
    case 1:
        return ColorScheme::PreferDark;
    case 2:
        return ColorScheme::PreferLight;
    default:
        return ColorScheme::NoPreference;
    }
}

ColorScheme DesktopColorScheme::current()
{
    return s_current;
}

void DesktopColorScheme::set(ColorScheme scheme)
{
    s_current = scheme;
}

QString DesktopColorScheme::skin_for(const QString &choice)
{
    return skin_for_choice(choice, s_current);
}
