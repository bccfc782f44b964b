// tarnel-artgen OUTDIR: draws every picture of the program into OUTDIR.
#include "artgen.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    // Set before QGuiApplication is constructed, so the tool can run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarnel-artgen OUTDIR\n");
        return 2;
    }
    ArtSink sink(QString::fromLocal8Bit(argv[1]));
    // Every area runs at scale 1 before any area runs at scale 2.
    for (int scale : {1, 2}) {
        set_art_scale(scale);
        for (const auto &area : art_areas())
            area.second(sink);
    }
    // Short-circuits, so after any failure stale files are kept and the manifest is left
    // unchanged.
    if (!sink.write_qrc() || sink.failed() || !sink.remove_stale_files())
        return 1;
    return 0;
}
