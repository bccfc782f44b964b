// What the benchmarks read about the machine and a process from /proc: the
// load average they print beside every figure, and the font files a process
// has mapped (to see how many CJK faces drawing its text pulled in).
#pragma once
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>

namespace bench {

// The machine's load: "1 min, 5 min, 15 min".
inline QByteArray load_average()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return "?";
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() >= 3 ? fields[0] + ", " + fields[1] + ", " + fields[2] : "?";
}

struct MappedFonts
{
    QByteArray listing; // "    <KiB resident>  <file>" lines, or "none"/"(unreadable)"
    int cjkFiles = 0;   // how many of them are CJK faces
};

// The font files a process has mapped, with their resident KiB.
inline MappedFonts mapped_fonts(uint pid)
{
    MappedFonts result;
    QFile f(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) {
        result.listing = "    (unreadable)\n";
        return result;
    }
    QMap<QByteArray, long> rss;
    QByteArray file;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 5 && fields[0].contains('-') && !fields[0].endsWith(':')) {
            // A mapping's header line: address range, perms, offset, device,
            // inode and, for a file, its path.
            file = fields.size() >= 6 ? fields[5] : QByteArray();
            const QByteArray lower = file.toLower();
            if (lower.endsWith(".ttf") || lower.endsWith(".ttc") || lower.endsWith(".otf") ||
                lower.endsWith(".otc") || lower.endsWith(".pfb"))
                rss[file] += 0;
            else
                file.clear();
        } else if (!file.isEmpty() && fields.size() >= 2 && fields[0] == "Rss:") {
            rss[file] += fields[1].toLong();
        }
    }
    for (auto it = rss.cbegin(); it != rss.cend(); ++it) {
        result.listing += "    " + QByteArray::number(qlonglong(it.value())).rightJustified(8) +
                          " KiB  " + it.key() + "\n";
        result.cjkFiles += it.key().contains("CJK") ? 1 : 0;
    }
    if (rss.isEmpty())
        result.listing = "    none\n";
    return result;
}

} // namespace bench
