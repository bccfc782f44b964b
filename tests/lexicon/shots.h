// With TARNEL_SCREENSHOT_DIR set, tests save a picture of the window they
// have just set up (for reviewing looks by eye); otherwise nothing happens.
#pragma once

#include <QDir>
#include <QPixmap>
#include <QWidget>

inline void maybe_screenshot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("TARNEL_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}
