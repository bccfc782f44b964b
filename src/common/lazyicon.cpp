/*
 * Wraps a QIcon in an engine that defers reading the file until a size, pixmap or paint is first
 * asked for. Each request after that goes to the one loaded QIcon.
 */
#include "common/lazyicon.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>

namespace {

class LazyIconEngine : public QIconEngine
{
public:
    explicit LazyIconEngine(const QString &fileName) : m_fileName(fileName) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Centred in rect, as the loaded icon paints itself.
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }

    // The copy takes the file name, the loaded flag and any icon already loaded.
    QIconEngine *clone() const override { return new LazyIconEngine(*this); }

    QString key() const override { return QStringLiteral("TarnelLazyIconEngine"); }

    void virtual_hook(int id, void *data) override
    {
        switch (id) {
        // Both size hooks forward to the icon, which is made on first use.
        case QIconEngine::AvailableSizesHook: {
            auto &arg = *static_cast<QIconEngine::AvailableSizesArgument *>(data);
            arg.sizes = icon().availableSizes(arg.mode, arg.state);
            break;
        }
        case QIconEngine::ScaledPixmapHook: {
            auto &arg = *static_cast<QIconEngine::ScaledPixmapArgument *>(data);
            arg.pixmap = icon().pixmap(arg.size, arg.mode, arg.state);
            break;
        }
        case QIconEngine::IsNullHook:
            // Asked as soon as the icon is set on a window or an action:
            // answer without decoding the picture.
            *static_cast<bool *>(data) = m_loaded ? m_icon.isNull() : !QFile::exists(m_fileName);
            break;
        default:
            QIconEngine::virtual_hook(id, data);
            break;
        }
    }

private:
    QIcon &icon()
    {
        // The flag is set before loading, so QIcon(m_fileName) is made only once. From then on
        // IsNullHook answers from the icon rather than from whether the file exists.
        if (!m_loaded) {
            m_loaded = true;
            m_icon = QIcon(m_fileName);
        }
        return m_icon;
    }

    QString m_fileName;
    bool m_loaded = false;
    QIcon m_icon;
};

} // namespace

QIcon lazy_icon(const QString &fileName)
{
    return QIcon(new LazyIconEngine(fileName));
}
