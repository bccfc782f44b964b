/*
 * Fills the process-wide platform values from uname() and DESKTOP_SESSION. The build date and time
 * are fixed from the compiler's __DATE__ and __TIME__ at static initialisation.
 */
#include "common/globals.h"

#include <QLocale>
#include <sys/utsname.h>

int g_cpuType = 0;
int g_desktopType = 0;
const QDate g_buildDate = parse_build_date(QStringLiteral(__DATE__));
const QTime g_buildTime = parse_build_time(QStringLiteral(__TIME__));

int classify_cpu_type(const QString &machine)
{
    // Checked before "aarch64", so "x86_64" and "i686" give 0, as does any other machine name.
    if (machine.contains(QLatin1String("86")))
        return 0;
    if (machine.contains(QLatin1String("aarch64")))
        return 1;
    return 0;
}

int classify_desktop_type(const QString &desktopSession)
{
    static const char *const kNames[] = {"ubuntu", "mate", "ukui", "deepin"};
    static const int kTypes[] = {0, 1, 2, 3};
    // The list is searched in order, so "ubuntu-mate" gives 0, not 1.
    for (int i = 0; i < 4; ++i) {
        if (desktopSession.contains(QLatin1String(kNames[i])))
            return kTypes[i];
    }
    return 0;
}

QString application_name_for(int desktopType)
{
    if (desktopType >= 1 && desktopType <= 3)
        return QStringLiteral("青禾五笔");
    return QStringLiteral("Tarnel");
}

QDate parse_build_date(const QString &compilerDate)
{
    QString text = compilerDate;
    // A one-digit day is padded to fit "dd": "Dec  6 2026" becomes "Dec 06 2026".
    text.replace(QLatin1String("  "), QLatin1String(" 0"));
    // An English locale, so the month abbreviation parses whatever the system locale is.
    return QLocale(QLocale::English).toDate(text, QStringLiteral("MMM dd yyyy"));
}

QTime parse_build_time(const QString &compilerTime)
{
    return QTime::fromString(compilerTime, QStringLiteral("hh:mm:ss"));
}

QString version_text()
{
    return QStringLiteral("v%1_build%2 %3")
        .arg(QLatin1String(kTarnelVersion), g_buildDate.toString(QStringLiteral("yyyy-MM-dd")),
             g_buildTime.toString(QStringLiteral("hh:mm:ss")));
}

void init_platform_types()
{
    struct utsname name;
    if (uname(&name) != 0) {
        qWarning("get cpu arch failed!");
        g_cpuType = 0;
    } else {
        g_cpuType = classify_cpu_type(QString::fromLocal8Bit(name.machine));
    }
    g_desktopType = classify_desktop_type(QString::fromLocal8Bit(qgetenv("DESKTOP_SESSION")));
}
