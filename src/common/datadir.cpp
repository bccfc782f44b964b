#include "common/datadir.h"

QString tarnel_data_dir()
{
    return QString::fromLocal8Bit(qgetenv("HOME")) + QStringLiteral("/.local/tarnel");
}

QString tarnel_data_path(const QString &relative)
{
    return tarnel_data_dir() + QLatin1Char('/') + relative;
}
