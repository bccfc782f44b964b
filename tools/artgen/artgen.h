// A tiny framework for the artwork generator: every art_<area>.cpp registers
// a drawing function that saves its pictures through an ArtSink.
//
// Every area runs twice: once at scale 1 and once at scale 2. Areas draw in
// logical pixels on canvases from new_canvas(), which carry the scale as
// their device pixel ratio, so the second run re-draws each picture with
// twice the pixels instead of enlarging the first. The sink saves such a
// picture as "name@2x.png" beside "name.png": Qt takes it on a screen of
// device pixel ratio 2 (style-sheet images directly; icons when the
// application uses high-DPI pixmaps).
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <functional>

class ArtSink
{
public:
    explicit ArtSink(const QString &outRoot);

    // A picture compiled into the program: relPath like "image/setting/close0.png"
    // becomes the resource ":/image/setting/close0.png". Like the two savers
    // below it adds "@2x" to the name of a picture drawn at scale 2.
    bool save_resource(const QImage &image, const QString &relPath);
    // A file of the user-data skeleton: relPath like "skin/default/skin.ini"
    // lands under <out>/skel/ and is installed into ~/.local/tarnel.
    bool save_skeleton(const QImage &image, const QString &relPath);
    bool save_skeleton_text(const QByteArray &text, const QString &relPath);
    // A file installed with the product outside the skeleton (the
    // application icon): relPath lands under <out>/package/. The icon theme
    // has folders of its own for 2x icons, so its pictures are saved as
    // drawn, under the name given.
    bool save_package_file(const QImage &image, const QString &relPath);

    // Writes <out>/resources/images.qrc listing every saved resource.
    bool write_qrc() const;
    // Removes what an earlier run wrote and this one did not (a picture that
    // was renamed or dropped), then records this run's files in
    // <out>/artgen.files. Without it a stale picture would live on in the
    // build tree and be installed into every new user's data directory.
    bool remove_stale_files();
    bool failed() const { return m_failed; }

private:
    bool save_png(const QImage &image, const QString &path);
    bool save_scaled_png(const QImage &image, const QString &path);
    void note_written(const QString &path);

    QString m_root;
    QStringList m_resources;
    QStringList m_written; // relative to m_root
    bool m_failed = false;
};

using ArtFunction = std::function<void(ArtSink &)>;

struct ArtRegistrar
{
    ArtRegistrar(const char *area, ArtFunction draw);
};

// Every registered area, in registration order.
const QList<QPair<QString, ArtFunction>> &art_areas();

// The scale the areas are drawing at (1 or 2).
int art_scale();
void set_art_scale(int scale);

// Shared drawing helpers. Sizes and rectangles are in logical pixels.
// A w x h picture at the current scale.
QImage new_canvas(int w, int h, const QColor &fill = Qt::transparent);
// The part of a picture inside a logical rectangle, at the picture's scale.
QImage crop(const QImage &image, const QRect &logical);
void draw_rounded_panel(QPainter &p, const QRectF &r, qreal radius, const QColor &fill,
                        const QColor &border, qreal borderWidth = 1.0);
void draw_centered_text(QPainter &p, const QRectF &r, const QString &text, const QColor &color,
                        int pixelSize, bool bold = false);
