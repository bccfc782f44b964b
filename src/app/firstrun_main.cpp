// tarnel-first-run [--from DIR]
//
// Fills ~/.local/tarnel with the files of the user-data skeleton that it
// lacks (default skeleton: the installed share directory). Run at session
// start or by hand; running it again only adds what is still missing.
#include "app/firstrun.h"
#include "common/datadir.h"

#include <QCoreApplication>
#include <cstdio>

#ifndef TARNEL_SKEL_DIR
#define TARNEL_SKEL_DIR "/usr/share/tarnel/skel"
#endif

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QString source = QString::fromLocal8Bit(TARNEL_SKEL_DIR);
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--from") && i + 1 < args.size()) {
            source = args.at(++i);
        } else if (args.at(i) == QLatin1String("--help") || args.at(i) == QLatin1String("-h")) {
            std::printf("usage: tarnel-first-run [--from DIR]\n"
                        "Copies the files of the skeleton DIR (default %s) that are missing\n"
                        "from ~/.local/tarnel. Existing files are never overwritten.\n",
                        TARNEL_SKEL_DIR);
            return 0;
        } else {
            std::fprintf(stderr,
                         "tarnel-first-run: unknown argument \"%s\"\n"
                         "usage: tarnel-first-run [--from DIR]\n",
                         qPrintable(args.at(i)));
            return 2;
        }
    }
    if (qEnvironmentVariableIsEmpty("HOME")) {
        std::fprintf(stderr, "tarnel-first-run: HOME is not set\n");
        return 1;
    }

    const QString target = tarnel_data_dir();
    const FirstRunReport report = first_run_copy_skeleton(source, target);
    for (const QString &e : report.errors)
        std::fprintf(stderr, "tarnel-first-run: %s\n", qPrintable(e));
    std::printf("tarnel-first-run: %d file(s) copied, %d kept, into %s\n", report.copied,
                report.kept, qPrintable(target));
    return report.ok() ? 0 : 1;
}
