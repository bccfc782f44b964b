// Pictures shared by every window: the transparent filler and the close
// button of the frameless tool windows' title bars.
#include "artgen.h"

static void draw_common(ArtSink &sink)
{
    sink.save_resource(new_canvas(4, 4), QStringLiteral("image/transparent.png"));

    // close0: inactive window, close1: active window, close2: pointer over it.
    const struct
    {
        const char *name;
        QColor background;
        QColor cross;
    } states[] = {
        {"close0", QColor(200, 200, 200), QColor(60, 60, 60)},
        {"close1", QColor(10, 120, 203), QColor(255, 255, 255)},
        {"close2", QColor(232, 17, 35), QColor(255, 255, 255)},
    };
    for (const auto &s : states) {
        QImage img = new_canvas(32, 32, s.background);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(s.cross, 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(11, 11), QPointF(21, 21));
        p.drawLine(QPointF(21, 11), QPointF(11, 21));
        p.end();
        sink.save_resource(img, QStringLiteral("image/setting/%1.png").arg(QLatin1String(s.name)));
    }
}

static ArtRegistrar registrar("common", draw_common);
