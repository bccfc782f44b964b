#include "common/datadir.h"

#include <QDebug>

QString tarnel_data_dir()
{
    return QString::fromLocal8Bit(qgetenv("HOME")) + QStringLiteral("/.local/tarnel");
}

QString tarnel_data_path(const QString &relative)
{
    return tarnel_data_dir() + QLatin1Char('/') + relative;
}

bool is_valid_data_dir_name(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

QString valid_data_dir_name_or_default(const QString &name, const QString &what)
{
    if (is_valid_data_dir_name(name))
        return name;
    // Quoted with escapes: the name may hold anything, line breaks included.
    qWarning().nospace() << name << " is invalid as " << qUtf8Printable(what)
                         << "! \"default\" is used instead";
    return QStringLiteral("default");
}
