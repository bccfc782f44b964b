/*
 * Collects the generator's output files under one root and provides the registry of drawing areas,
 * the global drawing scale and shared painting helpers. Areas save pictures through an ArtSink,
 * which adds an "@2x" suffix to scaled pictures and remembers every file it wrote relative to the
 * root. It also keeps a separate list of resource names for the qrc file. After all areas have
 * run, write_qrc lists those resources, and remove_stale_files compares this run's files against
 * the previous manifest and deletes what is no longer produced. Any failed write sets a flag that
 * the caller checks.
 */
#include "artgen.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPainterPath>
#include <QTextStream>
#include <cstdio>

ArtSink::ArtSink(const QString &outRoot) : m_root(outRoot) {}

bool ArtSink::save_png(const QImage &image, const QString &path)
{
    // Creates any missing parent folders first, so areas can save into nested paths without
    // preparing them.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(path));
        // Stays set for the rest of the run, so one failed picture fails the whole run even though
        // the other areas keep drawing.
        m_failed = true;
        return false;
    }
    note_written(path);
    return true;
}

void ArtSink::note_written(const QString &path)
{
    // Kept relative so it can be compared with the relative names stored in the manifest.
    m_written << QDir(m_root).relativeFilePath(path);
}

// "dir/name.png" drawn at scale 2 becomes "dir/name@2x.png".
static QString name_at_scale(const QString &relPath, qreal scale)
{
    if (scale == 1.0)
        return relPath;
    const int dot = relPath.lastIndexOf('.');
    // arg() formats a qreal of 2.0 as "2", so the suffix reads "@2x".
    return relPath.left(dot) + QStringLiteral("@%1x").arg(scale) + relPath.mid(dot);
}

bool ArtSink::save_scaled_png(const QImage &image, const QString &path)
{
    return save_png(image, name_at_scale(path, image.devicePixelRatio()));
}

bool ArtSink::save_resource(const QImage &image, const QString &relPath)
{
    if (!save_scaled_png(image, m_root + QStringLiteral("/resources/") + relPath))
        return false;
    m_resources << name_at_scale(relPath, image.devicePixelRatio());
    return true;
}

bool ArtSink::save_skeleton(const QImage &image, const QString &relPath)
{
    return save_scaled_png(image, m_root + QStringLiteral("/skel/") + relPath);
}

bool ArtSink::save_package_file(const QImage &image, const QString &relPath)
{
    // Has no scale suffix, so if an area saves the same package file in both runs, the scale-2
    // drawing replaces the scale-1 file.
    return save_png(image, m_root + QStringLiteral("/package/") + relPath);
}

bool ArtSink::save_skeleton_text(const QByteArray &text, const QString &relPath)
{
    const QString path = m_root + QStringLiteral("/skel/") + relPath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A short write counts as a failure just like a failed open.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size()) {
        std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(path));
        m_failed = true;
        return false;
    }
    note_written(path);
    return true;
}

bool ArtSink::write_qrc() const
{
    QFile f(m_root + QStringLiteral("/resources/images.qrc"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&f);
    out << "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    // Sorting gives the qrc a stable order from run to run, and removeDuplicates drops a resource
    // that was saved more than once.
    QStringList sorted = m_resources;
    sorted.sort();
    sorted.removeDuplicates();
    for (const QString &r : sorted)
        out << "    <file>" << r << "</file>\n";
    out << "</qresource>\n</RCC>\n";
    return true;
}

bool ArtSink::remove_stale_files()
{
    const QString manifestPath = m_root + QStringLiteral("/artgen.files");
    QStringList previous;
    QFile manifest(manifestPath);
    if (manifest.open(QIODevice::ReadOnly)) {
        // One relative path per line, in the format written at the end of this method.
        previous = QString::fromUtf8(manifest.readAll()).split('\n', Qt::SkipEmptyParts);
        manifest.close();
    } else {
        // A tree built before the manifest existed: the folders only this
        // generator fills stand in for it (other generators and the
        // settings build write elsewhere under skel/).
        const QDir root(m_root);
        for (const char *dir : {"resources", "package", "skel/skin"}) {
            QDirIterator it(m_root + '/' + QLatin1String(dir), QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                previous << root.relativeFilePath(it.next());
        }
    }
    QStringList current = m_written;
    // The qrc is written without note_written, so it is added here to keep it from being deleted
    // as stale.
    current << QStringLiteral("resources/images.qrc");
    current.sort();
    // Each file is noted once per save, so a file written at both scales would otherwise be listed
    // twice.
    current.removeDuplicates();
    for (const QString &rel : previous) {
        // Only plain relative names inside the output root are ours to remove.
        if (rel.isEmpty() || rel.startsWith('/') || rel.contains(QLatin1String("..")) ||
            current.contains(rel))
            continue;
        QFile::remove(m_root + '/' + rel);
    }
    // The manifest is written to a ".new" file first, so a failed write leaves the old manifest in
    // place.
    QFile out(manifestPath + QStringLiteral(".new"));
    const QByteArray text = current.join('\n').toUtf8() + '\n';
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text) != text.size()) {
        std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(manifestPath));
        return false;
    }
    out.close();
    // QFile::rename does not overwrite an existing file, so the old manifest has to be removed
    // before the rename.
    QFile::remove(manifestPath);
    return QFile::rename(out.fileName(), manifestPath);
}

static QList<QPair<QString, ArtFunction>> &registry()
{
    // Built on first use, so it exists whenever a registrar runs, even during static
    // initialization of another translation unit.
    static QList<QPair<QString, ArtFunction>> areas;
    return areas;
}

ArtRegistrar::ArtRegistrar(const char *area, ArtFunction draw)
{
    registry().append(qMakePair(QString::fromLatin1(area), std::move(draw)));
}

const QList<QPair<QString, ArtFunction>> &art_areas()
{
    return registry();
}

static int g_artScale = 1;

int art_scale()
{
    return g_artScale;
}

void set_art_scale(int scale)
{
    g_artScale = scale;
}

QImage new_canvas(int w, int h, const QColor &fill)
{
    // For example, new_canvas(10, 10) at scale 2 gives a 20x20 image with device pixel ratio 2.
    QImage img(w * g_artScale, h * g_artScale, QImage::Format_ARGB32_Premultiplied);
    // A painter on the picture then draws in logical pixels.
    img.setDevicePixelRatio(g_artScale);
    img.fill(fill);
    return img;
}

QImage crop(const QImage &image, const QRect &logical)
{
    const int s = qRound(image.devicePixelRatio());
    // For example, a logical rectangle (5,5,10x10) on a ratio-2 picture copies pixels
    // (10,10,20x20).
    return image.copy(QRect(logical.topLeft() * s, logical.size() * s));
}

void draw_rounded_panel(QPainter &p, const QRectF &r, qreal radius, const QColor &fill,
                        const QColor &border, qreal borderWidth)
{
    // save/restore means the caller's pen, hints and other painter state are unchanged afterwards.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The stroke is centred on the path, so insetting by half the border width keeps the whole
    // border inside r.
    const qreal inset = borderWidth / 2.0;
    path.addRoundedRect(r.adjusted(inset, inset, -inset, -inset), radius, radius);
    p.fillPath(path, fill);
    if (borderWidth > 0) {
        p.setPen(QPen(border, borderWidth));
        p.drawPath(path);
    }
    p.restore();
}

void draw_centered_text(QPainter &p, const QRectF &r, const QString &text, const QColor &color,
                        int pixelSize, bool bold)
{
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    // The painter scales by the canvas's device pixel ratio, so this size is in logical pixels.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    p.setFont(font);
    p.setPen(color);
    p.drawText(r, Qt::AlignCenter, text);
    p.restore();
}
